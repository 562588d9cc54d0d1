#include "indicators/Momentum.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "core/Indicator.h"
#include "indicators/Averages.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

// The outline these oscillators share: one result field, `value` at each record from `first` on, the
// cursor back at the first record. A first record beyond the data computes nothing (and reads nothing).
template <typename Value>
com::ComPtr<_RecordSet> oscillate(_Database* data, const com::Bstr& name, int first, Value&& value) {
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    if (first <= n)
        walkRecords(cursor, first, n, [&](int t) { out.set(t, value(t)); });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

struct Pressure {
    double buying = 0;
    double range = 0;
};

struct PriceSeries {
    Series high;
    Series low;
    Series close;

    Pressure at(int k) const {
        const double previousClose = close.at(k - 1);
        return {close.at(k) - kernels::trueLow(low.at(k), previousClose),
                kernels::trueRange(high.at(k), low.at(k), previousClose)};
    }
};

// The pressure of every record 2..n, computed once: each window of the oscillator sums these values.
class PressureTable {
public:
    PressureTable(const PriceSeries& prices, int n)
        : size_(static_cast<std::size_t>(std::max(n, 1))), buying_(size_), range_(size_) {
        buying_[0] = 0;
        range_[0] = 0;
        for (int k = 2; k <= n; ++k) {
            const Pressure pressure = prices.at(k);
            buying_[static_cast<std::size_t>(k) - 1] = pressure.buying;
            range_[static_cast<std::size_t>(k) - 1] = pressure.range;
        }
    }

    // Buying pressure over true range, summed over the `cycle` records ending at t (from t back).
    double ratio(int t, int cycle) const {
        if (const auto found = std::find_if(windows_.begin(), windows_.end(),
                                            [cycle](const Windows& w) { return w.cycle == cycle; });
            found != windows_.end()) {
            const std::size_t o = static_cast<std::size_t>(t - found->first);
            return divide(found->buying[o], found->range[o]);
        }
        return ratioOfWindow(t, cycle);
    }

    // Makes the sums of ratio for every t = first..last and every cycle at once, newest first as ratio
    // adds them; cycles of less than one record, or windows reaching below record 2, are left to ratio.
    void sumWindows(std::span<const int> cycles, int first, int last) {
        if (cycles.empty() || *std::min_element(cycles.begin(), cycles.end()) < 1)
            return;
        const int longest = *std::max_element(cycles.begin(), cycles.end());
        if (first - longest + 1 < 2 || last < first || static_cast<std::size_t>(last) > size_)
            return;
        // From record first - longest + 1 (index first - longest) to record last.
        const std::size_t offset = static_cast<std::size_t>(first - longest);
        const std::size_t size = static_cast<std::size_t>(last - first + longest);
        std::vector<kernels::ScratchValues> buying =
            kernels::nestedNewestFirstSums(std::span<const double>(buying_.data() + offset, size), cycles);
        std::vector<kernels::ScratchValues> range =
            kernels::nestedNewestFirstSums(std::span<const double>(range_.data() + offset, size), cycles);
        for (std::size_t j = 0; j < cycles.size(); ++j)
            windows_.push_back({cycles[j], first, std::move(buying[j]), std::move(range[j])});
    }

private:
    struct Windows {
        int cycle;
        int first;
        kernels::ScratchValues buying;
        kernels::ScratchValues range;
    };

    double ratioOfWindow(int t, int cycle) const {
        Pressure sum;
        for (int k = t; k > t - cycle; --k) {
            const std::size_t index = static_cast<std::size_t>(k) - 1;
            if (index >= size_)
                throw std::out_of_range("PressureTable");
            sum.buying += buying_[index];
            sum.range += range_[index];
        }
        return divide(sum.buying, sum.range);
    }

    std::size_t size_;
    kernels::ScratchValues buying_;
    kernels::ScratchValues range_;
    std::vector<Windows> windows_;
};

// The rises and falls the oscillator sums for every record t = first..last, each window added oldest
// first as the oscillator adds it; empty when the series is not one block of the library's own field.
// A fall is taken away from its sum, which is the same to the bit as adding its negation.
struct ChangeSums {
    kernels::ScratchValues up;
    kernels::ScratchValues down;
};

ChangeSums changeSums(const Series& s, int first, int last, int periods) {
    const std::span<const double> values =
        periods >= 1 && first <= last ? s.block(first - periods, last) : std::span<const double>();
    if (values.empty())
        return {};
    kernels::ScratchValues rises(values.size() - 1);
    kernels::ScratchValues falls(rises.size());
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double change = values[i] - values[i - 1];
        rises[i - 1] = change > 0 ? change : 0.0;
        falls[i - 1] = -(change < 0 ? change : 0.0);
    }
    return {kernels::oldestFirstSums(rises, periods), kernels::oldestFirstSums(falls, periods)};
}

}  // namespace

com::ComPtr<_RecordSet> cmo(_Database* data, _Field* source, int periods, const com::Bstr& name) {
    const Series s(source);
    double last = 0;
    const ChangeSums sums = changeSums(s, periods + 1, Cursor(data).recordCount(), periods);
    return oscillate(data, name, periods + 1, [&](int t) {
        if (!sums.up.empty()) {
            const std::size_t o = static_cast<std::size_t>(t - periods - 1);
            const double up = sums.up[o];
            const double down = sums.down[o];
            if (up + down != 0)
                last = divide(100 * (up - down), up + down);
            return last;
        }
        double up = 0;
        double down = 0;
        for (int k = t - periods + 1; k <= t; ++k) {
            // Without branches, which the sign of a change would mispredict; adding or taking away
            // 0 leaves the sums as they are.
            const double change = s.at(k) - s.at(k - 1);
            up += change > 0 ? change : 0.0;
            down -= change < 0 ? change : 0.0;
        }
        if (up + down != 0)
            last = divide(100 * (up - down), up + down);
        return last;
    });
}

com::ComPtr<_RecordSet> momentum(_Database* data, _Field* source, int periods, const com::Bstr& name) {
    const Series s(source);
    return oscillate(data, name, periods + 2, [&](int t) {
        const double old = s.at(t - periods);
        return divide(s.at(t) - old, old) * 100 + 100;
    });
}

com::ComPtr<_RecordSet> trix(_Database* data, _Field* source, int periods, const com::Bstr& name) {
    const com::Bstr names[] = {com::Bstr(u"EMA1"), com::Bstr(u"EMA2"), com::Bstr(u"EMA3")};
    com::ComPtr<_Field> average(source);
    for (const com::Bstr& averageName : names) {
        const com::ComPtr<_RecordSet> records =
            exponentialMovingAverage(data, average.get(), periods, averageName);
        average = fieldNamed(records.get(), averageName);
    }
    const Series triple(average.get());
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    walkRecords(cursor, 2, n, [&](int t) {
        const double before = triple.at(t - 1);
        if (before != 0)
            out.set(t, divide(triple.at(t) - before, before) * 100);
    });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

com::ComPtr<_RecordSet> ultimateOscillator(_Database* data, _RecordSet* ohlcv, int cycle1, int cycle2,
                                           int cycle3, const com::Bstr& name) {
    const int longest = std::max({cycle1, cycle2, cycle3});
    std::optional<PressureTable> pressures;
    return oscillate(data, name, longest + 1, [&](int t) {
        // The price fields are looked up, and the pressures computed, when the first value needs them:
        // the windows of the longest cycle cover every record from 2 on.
        if (!pressures) {
            const PriceSeries prices{Series(fieldNamed(ohlcv, com::Bstr(u"High")).get()),
                                     Series(fieldNamed(ohlcv, com::Bstr(u"Low")).get()),
                                     Series(fieldNamed(ohlcv, com::Bstr(u"Close")).get())};
            const int n = Cursor(data).recordCount();
            pressures.emplace(prices, n);
            const int cycles[] = {cycle1, cycle2, cycle3};
            pressures->sumWindows(cycles, longest + 1, n);
        }
        const double first = pressures->ratio(t, cycle1);
        const double second = pressures->ratio(t, cycle2);
        const double third = pressures->ratio(t, cycle3);
        return (second * 2 + first * 4 + third) / 7 * 100;
    });
}

com::ComPtr<_RecordSet> verticalHorizontalFilter(_Database* data, _Field* source, int periods,
                                                 const com::Bstr& name) {
    const Series s(source);
    return oscillate(data, name, periods + 1, [&](int t) {
        // The extremes come from the window itself, so negative series and a window ending at the last
        // record are measured like any other.
        const double highest = periods > 0 ? kernels::windowHighest(s, t, periods) : 0;
        const double lowest = periods > 0 ? kernels::windowLowest(s, t, periods) : 0;
        return divide(std::abs(highest - lowest), kernels::absoluteChangeSum(s, t, periods));
    });
}

}  // namespace indikon
