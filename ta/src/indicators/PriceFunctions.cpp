/*
 * Computes per-record price series, rolling extremes, rates of change, a correlation figure, a
 * standard deviation band, and the extreme of a record range. perRecord is the common path: it
 * makes a result field sized to the record count and either fills it in one pass over raw storage
 * or walks the cursor, setting one value per record. dailyPriceOf chooses the price rule as a type
 * so the loop is compiled per rule, and extremeOf scans a range with a comparison passed in. Every
 * method that walks records leaves the cursor on the first record.
 */
#include "indicators/PriceFunctions.h"

#include <cmath>
#include <span>

#include "containers/Note.h"
#include "core/Indicator.h"
#include "indicators/Averages.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

// One result field, `value` at each record from `first` on, the cursor back at the first record.
// `fill(out, first, n)` may write every value at once instead (returning true), and then the walk only
// moves the cursor.
template <typename Value, typename Fill>
com::ComPtr<_RecordSet> perRecord(_Database* data, const com::Bstr& name, int first, Value&& value,
                                  Fill&& fill) {
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    // fill is tried first; when it has written every value the walk still runs, with a lambda that
    // does nothing, so the cursor moves exactly as in the per-value walk.
    if (fill(out, first, n))
        walkRecords(cursor, first, n, [](int) {});
    else
        walkRecords(cursor, first, n, [&](int i) { out.set(i, value(i)); });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

template <typename Value>
com::ComPtr<_RecordSet> perRecord(_Database* data, const com::Bstr& name, int first, Value&& value) {
    // This overload's fill always declines, so every value goes through value(i).
    return perRecord(data, name, first, value, [](const Series&, int, int) { return false; });
}

// The price of each kind, from the high, the low and the close of a record.
struct HighMinusLowPrice {
    // When kReadsClose is false the "Close" field is never looked up, so these kinds need only
    // High and Low.
    static constexpr bool kReadsClose = false;
    double operator()(double h, double l, double) const { return h - l; }
};
struct MedianPrice {
    static constexpr bool kReadsClose = false;
    double operator()(double h, double l, double) const { return (h + l) / 2; }
};
struct TypicalPrice {
    static constexpr bool kReadsClose = true;
    double operator()(double h, double l, double c) const { return (h + l + c) / 3; }
};
struct WeightedClosePrice {
    static constexpr bool kReadsClose = true;
    // High 12, low 8 and close 10 give (12 + 8 + 20) / 4 = 10.
    double operator()(double h, double l, double c) const { return (h + l + 2 * c) / 4; }
};

// The rule is a type, chosen once per call, so the record loop computes it in line. The close is read
// first, as a price that reads no close takes 0 for it.
template <typename Price>
com::ComPtr<_RecordSet> dailyPriceOf(Price price, _Database* data, _RecordSet* ohlcv, const com::Bstr& name) {
    const com::ComPtr<_Field> highField = fieldNamed(ohlcv, com::Bstr(u"High"));
    const com::ComPtr<_Field> lowField = fieldNamed(ohlcv, com::Bstr(u"Low"));
    const com::ComPtr<_Field> closeField =
        Price::kReadsClose ? fieldNamed(ohlcv, com::Bstr(u"Close")) : nullptr;
    const Series high(highField.get());
    const Series low(lowField.get());
    // Every record at once when the prices are blocks of the library's own fields (no read can fail).
    const auto fill = [&](const Series& out, std::span<const double> closes, int n) {
        // Blocks cover records 1..n, so index k holds record k + 1 in each of them.
        const std::span<const double> highs = high.block(1, n), lows = low.block(1, n);
        const std::span<double> values = out.writableBlock(1, n);
        // Any missing block sends the caller back to the per-record walk; a kind that reads no
        // close accepts an empty close span.
        if (highs.empty() || lows.empty() || values.empty() || (Price::kReadsClose && closes.empty()))
            return false;
        for (std::size_t k = 0; k < values.size(); ++k)
            values[k] = price(highs[k], lows[k], Price::kReadsClose ? closes[k] : 0);
        return true;
    };
    // The close Series is built only in this branch, because closeField is null for kinds that
    // read no close.
    if constexpr (Price::kReadsClose) {
        const Series close(closeField.get());
        return perRecord(
            data, name, 1,
            [&](int i) {
                const double c = close.at(i);
                return price(high.at(i), low.at(i), c);
            },
            [&](const Series& out, int, int n) { return fill(out, close.block(1, n), n); });
    } else {
        return perRecord(
            data, name, 1, [&](int i) { return price(high.at(i), low.at(i), 0); },
            [&](const Series& out, int, int n) { return fill(out, {}, n); });
    }
}

template <typename Better>
com::ComPtr<_Note> extremeOf(_Field* source, int startPeriod, int endPeriod, const char* validationSource,
                             Better better) {
    // Equal start and end is a one-record range; only a reversed range raises InvalidPeriod under
    // the given source name.
    if (startPeriod > endPeriod)
        raiseValidation(Error::InvalidPeriod, validationSource);
    const Series values(source);
    int found = startPeriod;
    // The start value seeds the scan and the comparison is strict, so ties keep the earliest
    // record: for values 3, 5, 5 the maximum 5 is reported at startPeriod + 1.
    double extreme = values.at(startPeriod);
    if (const std::span<const double> block = values.block(startPeriod, endPeriod); !block.empty()) {
        // The same scan over the field's storage, without a check per value.
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (better(block[i], extreme)) {
                extreme = block[i];
                found = startPeriod + static_cast<int>(i);
            }
        }
    } else {
        for (int i = startPeriod; i <= endPeriod; ++i) {
            const double value = values.at(i);
            if (better(value, extreme)) {
                extreme = value;
                found = i;
            }
        }
    }
    // The note carries the record number of the extreme, through toInteger, and its value.
    com::ComPtr<_Note> note = com::makeComObject<Note>();
    check(note->setPeriod(toInteger(found)));
    check(note->setValue(extreme));
    return note;
}

}  // namespace

com::ComPtr<_RecordSet> highestHigh(_Database* data, _Field* high, int periods, const com::Bstr& name) {
    const Series highs(high);
    // The window extremes are computed once before the walk, which then only reads the value for
    // each record from periods + 1 on.
    const kernels::WindowExtremes highest(highs, periods + 1, Cursor(data).recordCount(), periods + 1,
                                          kernels::WindowExtremes::Kind::Highest);
    return perRecord(data, name, periods + 1, [&](int i) { return highest.at(i); });
}

com::ComPtr<_RecordSet> lowestLow(_Database* data, _Field* low, int periods, const com::Bstr& name) {
    const Series lows(low);
    const kernels::WindowExtremes lowest(lows, periods + 1, Cursor(data).recordCount(), periods + 1,
                                         kernels::WindowExtremes::Kind::Lowest);
    return perRecord(data, name, periods + 1, [&](int i) { return lowest.at(i); });
}

com::ComPtr<_RecordSet> dailyPrice(DailyPrice kind, _Database* data, _RecordSet* ohlcv,
                                   const com::Bstr& name) {
    // WeightedClose, and any value outside the enumeration, reach the weighted close call after
    // the switch.
    switch (kind) {
        case DailyPrice::HighMinusLow:
            return dailyPriceOf(HighMinusLowPrice(), data, ohlcv, name);
        case DailyPrice::Median:
            return dailyPriceOf(MedianPrice(), data, ohlcv, name);
        case DailyPrice::Typical:
            return dailyPriceOf(TypicalPrice(), data, ohlcv, name);
        case DailyPrice::WeightedClose:
            break;
    }
    return dailyPriceOf(WeightedClosePrice(), data, ohlcv, name);
}

com::ComPtr<_RecordSet> volumeRateOfChange(_Database* data, _Field* volume, int periods,
                                           const com::Bstr& name) {
    const Series volumes(volume);
    // change survives across records, so a zero old volume repeats the previous result (0 before
    // any): volumes 100, 150, 150, 0 with 1 period would give 50 and then 0.
    double change = 0;
    return perRecord(data, name, periods + 1, [&](int i) {
        const double old = volumes.at(i - periods);
        if (old != 0)
            change = divide(volumes.at(i) - old, old) * 100;
        return change;
    });
}

com::ComPtr<_RecordSet> priceRateOfChange(_Database* data, _Field* source, int periods,
                                          const com::Bstr& name) {
    const Series prices(source);
    // Old 50 and new 55 give 10; a zero old price is handed to divide unguarded.
    return perRecord(data, name, periods + 1, [&](int i) {
        const double old = prices.at(i - periods);
        return divide(prices.at(i) - old, old) * 100;
    });
}

double correlationAnalysis(_Field* source1, _Field* source2) {
    const Series first(source1);
    const Series second(source2);
    com::SHORT n = 0;
    // The count comes from the first field alone; the second is read at the same records.
    check(source1->getRecordCount(&n));
    double sum = 0;
    const std::span<const double> a = first.block(1, n);
    const std::span<const double> b = second.block(1, n);
    if (!a.empty() && !b.empty()) {
        // The same sum over the fields' storage, without a check per value.
        eachPosition(2, n, [&](int i) {
            const std::size_t k = static_cast<std::size_t>(i) - 1;
            sum += std::abs(a[k] - a[k - 1]) * std::abs(b[k] - b[k - 1]);
        });
    } else {
        for (int i = 2; i <= n; ++i) {
            sum += std::abs(first.at(i) - first.at(i - 1)) * std::abs(second.at(i) - second.at(i - 1));
            yieldAfterRecord(i);
        }
    }
    // For changes 1, 2 in the first field and 3, 1 in the second, over three records, the sum is 3
    // + 2 = 5 and the result is 1 - 5 / 1 = -4.
    return 1 - divide(sum, n - 2);
}

com::ComPtr<_RecordSet> standardDeviation(_Database* data, _Field* source, int periods,
                                          int standardDeviations, int maType, const com::Bstr& name) {
    Cursor cursor(data);
    const Series values(source);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());

    const com::Bstr averageName(u"Temp");
    com::ComPtr<_RecordSet> records;
    try {
        // The average is computed with kVidyaScale, and any failure inside it becomes
        // StandardDeviationMAError.
        records = movingAverageOfType(maType, data, source, periods, averageName, kVidyaScale);
    } catch (...) {
        raiseValidation(Error::StandardDeviationMAError, "General.StandardDeviation.MAError");
    }
    if (!records)
        raise(RuntimeError::ObjectNotSet);  // a kind outside 1..7: there is no average to read
    const Series average(fieldNamed(records.get(), averageName).get());

    // The one calculation of the library that does not yield per record.
    const kernels::SquaredDeviations deviations(values, average, periods + 1, n, periods);
    cursor.setPosition(periods + 1);
    for (int i = periods + 1; i <= n; ++i) {
        const double mean = average.at(i);
        const double spread = deviations.at(i, mean);
        // With squared deviations of 18 over 2 periods the spread is sqrt(9) = 3, and 2 standard
        // deviations make 6.
        out.set(i, standardDeviations * std::sqrt(divide(spread, periods)));
        if (i < n)
            cursor.moveNext();
    }
    // The temporary average is removed and the result added, so the returned set holds the
    // deviation field in its place.
    check(records->removeField(averageName));
    check(records->addField(result.get()));
    cursor.moveFirst();
    return records;
}

com::ComPtr<_Note> maxValue(_Field* source, int startPeriod, int endPeriod) {
    // The comparison is strict, so the first of several equal maxima is reported.
    return extremeOf(source, startPeriod, endPeriod, "MaxValue",
                     [](double value, double held) { return value > held; });
}

com::ComPtr<_Note> minValue(_Field* source, int startPeriod, int endPeriod) {
    // As in maxValue, the strict comparison keeps the earliest of equal minima.
    return extremeOf(source, startPeriod, endPeriod, "MinValue",
                     [](double value, double held) { return value < held; });
}

}  // namespace indikon
