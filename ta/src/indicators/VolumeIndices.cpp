#include "indicators/VolumeIndices.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "core/Indicator.h"
#include "indicators/PriceColumn.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

// Sum of term(r) over the `count` records ending at `last`, oldest first (the rolling sum of the Chaikin
// money flow). Each window is summed afresh,
// so no value carries rounding from the windows before it; a count of 0 or less sums nothing.
template <typename Term>
double windowSum(int last, int count, Term&& term) {
    double sum = 0;
    if (count > 0) {
        for (const double value : term.window(last - count + 1, last))
            sum += value;
    }
    return sum;
}

// The value of `compute(row)` for rows 1..n, each computed the first time a window reaches it: windows
// overlap, so a row's prices are read once rather than once per window.
template <typename Compute>
class RowMemo {
public:
    RowMemo(int n, Compute compute)
        : values_(static_cast<std::size_t>(std::max(n, 0))), known_(values_.size()), compute_(compute) {}

    // A row outside 1..n fails as a subscript out of range.
    double operator()(int row) {
        const std::size_t index = static_cast<std::size_t>(row) - 1;
        if (index >= values_.size())
            raise(RuntimeError::SubscriptOutOfRange);
        if (!known_[index]) {
            values_[index] = compute_(row);
            known_[index] = true;
        }
        return values_[index];
    }

    // Rows first..last (first >= 1) as one block, computing the unknown ones from the oldest on.
    std::span<const double> window(int first, int last) {
        for (int row = first; row <= last; ++row)
            (*this)(row);
        return std::span<const double>(values_).subspan(static_cast<std::size_t>(first) - 1,
                                                        static_cast<std::size_t>(last - first) + 1);
    }

private:
    std::vector<double> values_;
    std::vector<unsigned char> known_;
    Compute compute_;
};

double relativeChange(double previous, double current) {
    return divide(current - previous, previous);
}

// One step of a volume trend: the value at a record from the value before, the previous and the
// current price, and the previous and the current volume.
using TrendStepFunction = double (*)(double before, double pricePrevious, double price, double volumePrevious,
                                     double volume);

double priceVolumeTrendStep(double before, double sp, double s, double, double v) {
    return relativeChange(sp, s) * v + before;
}

double positiveVolumeStep(double before, double sp, double s, double vp, double v) {
    return v > vp ? before + relativeChange(sp, s) * before : before;
}

double negativeVolumeStep(double before, double sp, double s, double vp, double v) {
    return v < vp ? before + relativeChange(sp, s) * before : before;
}

double onBalanceVolumeStep(double before, double sp, double s, double, double v) {
    return s > sp ? before + v : s < sp ? before - v : before;
}

// The window sums of the money flow index, each added oldest first as the walk adds them: from row 2
// on, the flow (typical price times volume, a volume below 1 counting as 1) of a record whose typical
// price rose (fell) from the record before. Made only when every price is one block of the library's
// own fields, where no read can fail; otherwise empty, and the walk reads row by row.
struct FlowSums {
    kernels::ScratchValues positive;
    kernels::ScratchValues negative;
};

template <typename TypicalPrice>
std::optional<FlowSums> moneyFlowSums(const PriceColumn& high, const PriceColumn& low,
                                      const PriceColumn& close, const PriceColumn& volume, int n, int periods,
                                      TypicalPrice typicalPrice) {
    const std::span<const double> h = high.block(1, n), l = low.block(1, n), c = close.block(1, n),
                                  v = volume.block(1, n);
    if (h.empty() || l.empty() || c.empty() || v.empty() || n < 2)
        return std::nullopt;
    kernels::ScratchValues rising(static_cast<std::size_t>(n - 1));
    kernels::ScratchValues falling(rising.size());
    double before = typicalPrice(h[0], l[0], c[0]);
    for (std::size_t i = 1; i < h.size(); ++i) {
        const double price = typicalPrice(h[i], l[i], c[i]);
        const double flow = price * std::max(v[i], 1.0);
        rising[i - 1] = price > before ? flow : 0.0;
        falling[i - 1] = price < before ? flow : 0.0;
        before = price;
    }
    return FlowSums{kernels::oldestFirstSums(rising, periods), kernels::oldestFirstSums(falling, periods)};
}

// The money flow index of the two flow sums: 0 (left unwritten) without a positive flow, 100 without a
// negative one.
bool moneyFlowValue(double positive, double negative, double& value) {
    if (positive == 0)
        return false;
    value = negative == 0 ? 100 : 100 - divide(100, 1 + divide(positive, negative));
    return true;
}

}  // namespace

com::ComPtr<_RecordSet> moneyFlowIndex(_Database* data, _RecordSet* ohlcv, int periods,
                                       const com::Bstr& name) {
    Cursor cursor(data);
    const int n = cursor.recordCount();
    if (periods < 1 || periods > n)
        raiseValidation(Error::InvalidPeriods, "Index.MoneyFlowIndex");
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    const PriceColumn high(ohlcv, u"High");
    const PriceColumn low(ohlcv, u"Low");
    const PriceColumn close(ohlcv, u"Close");
    const PriceColumn volume(ohlcv, u"Volume");
    const auto typicalPrice = [](double h, double l, double c) { return (l + c + h) / 3; };
    if (const std::optional<FlowSums> flows =
            moneyFlowSums(high, low, close, volume, n, periods, typicalPrice)) {
        walkRecords(cursor, periods + 1, n, [&](int q) {
            const std::size_t o = static_cast<std::size_t>(q - periods - 1);
            double value = 0;
            if (moneyFlowValue(flows->positive[o], flows->negative[o], value))
                out.set(q, value);
        });
        cursor.moveFirst();
        return newRecordSet({result.get()});
    }
    RowMemo typical(n, [&](int p) { return typicalPrice(high.at(p), low.at(p), close.at(p)); });
    RowMemo volumeUsed(n, [&](int p) { return std::max(volume.at(p), 1.0); });
    walkRecords(cursor, periods + 1, n, [&](int q) {
        double positive = 0;
        double negative = 0;
        // prices[k] is the typical price of record q - periods + k, k = 0 the record before the window.
        const std::span<const double> prices = typical.window(q - periods, q);
        const std::span<const double> volumes = volumeUsed.window(q - periods + 1, q);
        for (std::size_t k = 1; k < prices.size(); ++k) {
            const double price = prices[k];
            const double before = prices[k - 1];
            const double flow = price * volumes[k - 1];
            // Without branches, which the direction of each change would mispredict: adding 0 leaves a
            // sum as it is (neither sum is ever -0).
            positive += price > before ? flow : 0.0;
            negative += price < before ? flow : 0.0;
        }
        double value = 0;
        if (moneyFlowValue(positive, negative, value))
            out.set(q, value);
    });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

com::ComPtr<_RecordSet> tradeVolumeIndex(_Database* data, _Field* source, _Field* volume, double minTickValue,
                                         const com::Bstr& name) {
    if (minTickValue < 0)
        raiseValidation(Error::InvalidMinTickValue, "Index.TradeVolumeIndex");
    Cursor cursor(data);
    const Series prices(source);
    const Series volumes(volume);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    int direction = 0;
    double total = 0;
    walkRecords(cursor, 2, n, [&](int p) {
        const double change = prices.at(p) - prices.at(p - 1);
        if (change > minTickValue)
            direction = 1;
        else if (change < -minTickValue)
            direction = -1;
        if (direction > 0)
            total += volumes.at(p);
        else if (direction < 0)
            total -= volumes.at(p);
        out.set(p, total);
    });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

namespace {

// The step is a template argument, chosen once per call, so the record loop computes it in line; the
// value before each record is carried from the step before rather than read back from the field.
template <TrendStepFunction Next>
com::ComPtr<_RecordSet> volumeTrendBy(double start, _Database* data, _Field* source, _Field* volume,
                                      const com::Bstr& name) {
    Cursor cursor(data);
    const Series prices(source);
    const Series volumes(volume);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    out.set(1, start);
    double before = start;
    walkRecords(cursor, 2, n, [&](int p) {
        before = Next(before, prices.at(p - 1), prices.at(p), volumes.at(p - 1), volumes.at(p));
        out.set(p, before);
    });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

}  // namespace

com::ComPtr<_RecordSet> volumeTrend(VolumeTrend kind, _Database* data, _Field* source, _Field* volume,
                                    const com::Bstr& name) {
    // Each trend's step and its value at record 1.
    switch (kind) {
        case VolumeTrend::PriceVolumeTrend:
            return volumeTrendBy<priceVolumeTrendStep>(0, data, source, volume, name);
        case VolumeTrend::PositiveVolumeIndex:
            return volumeTrendBy<positiveVolumeStep>(1, data, source, volume, name);
        case VolumeTrend::NegativeVolumeIndex:
            return volumeTrendBy<negativeVolumeStep>(1, data, source, volume, name);
        case VolumeTrend::OnBalanceVolume:
            break;
    }
    return volumeTrendBy<onBalanceVolumeStep>(0, data, source, volume, name);
}

com::ComPtr<_RecordSet> chaikinMoneyFlow(_Database* data, _RecordSet* ohlcv, int periods,
                                         const com::Bstr& name) {
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    const PriceColumn high(ohlcv, u"High");
    const PriceColumn low(ohlcv, u"Low");
    const PriceColumn close(ohlcv, u"Close");
    const PriceColumn volume(ohlcv, u"Volume");
    // Close location value times volume; a record without range or volume adds nothing.
    const auto moneyFlowVolume = [](double h, double l, double c, double v) {
        const double location = (c - l) - (h - c);
        if (location == 0 || h - l == 0 || v == 0)
            return 0.0;
        return divide(location, h - l) * v;
    };
    // Rows 2..n, the rows the windows cover when there is at least one, at once when they are blocks of
    // the library's own fields.
    const std::span<const double> h = high.block(2, n), l = low.block(2, n), c = close.block(2, n),
                                  v = volume.block(2, n);
    if (periods >= 1 && periods + 1 <= n && !h.empty() && !l.empty() && !c.empty() && !v.empty()) {
        kernels::ScratchValues flows(h.size());
        for (std::size_t i = 0; i < flows.size(); ++i)
            flows[i] = moneyFlowVolume(h[i], l[i], c[i], v[i]);
        const kernels::ScratchValues flowSums = kernels::oldestFirstSums(flows, periods);
        const kernels::ScratchValues volumeSums = kernels::oldestFirstSums(v, periods);
        for (int q = periods + 1; q <= n; ++q) {
            const std::size_t o = static_cast<std::size_t>(q - periods - 1);
            out.set(q, divide(flowSums[o], volumeSums[o]));
            yieldAfterRecord(q);
        }
        cursor.moveFirst();
        return newRecordSet({result.get()});
    }
    RowMemo flowVolume(
        n, [&](int r) { return moneyFlowVolume(high.at(r), low.at(r), close.at(r), volume.at(r)); });
    RowMemo volumes(n, [&](int r) { return volume.at(r); });
    for (int q = periods + 1; q <= n; ++q) {
        const double flows = windowSum(q, periods, flowVolume);
        out.set(q, divide(flows, windowSum(q, periods, volumes)));
        yieldAfterRecord(q);
    }
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

}  // namespace indikon
