/*
 * Computes five range- and volume-based oscillators (Williams %R, Williams
 * accumulation/distribution, a volume oscillator, Chaikin volatility and a stochastic oscillator)
 * from a price record set and the database's cursor. LazyPrices reads the High, Low and Close
 * fields only on a value's first request, and WindowRanges builds the rolling highest high and
 * lowest low for a whole span of records at its first request. walkResult creates one result
 * field, fills it from a start record to the record count through a per-record callback that may
 * read earlier results, and moves the cursor back to the first record. Moving averages come from
 * movingAverageOfType, and their fields are then looked up by alias.
 */
#include "indicators/RangeOscillators.h"

#include <optional>

#include "core/Indicator.h"
#include "indicators/Averages.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

// The "High", "Low" and "Close" fields of a price record set, looked up when a value first needs them:
// a method that computes nothing reads nothing.
class LazyPrices {
public:
    // Only the pointer is stored, and it is not owned, so the record set must outlive this object.
    // No field is read until a getter is called.
    explicit LazyPrices(_RecordSet* ohlcv) : ohlcv_(ohlcv) {}

    const Series& high() { return column(high_, u"High"); }
    const Series& low() { return column(low_, u"Low"); }
    const Series& close() { return column(close_, u"Close"); }

private:
    struct Column {
        com::ComPtr<_Field> field;
        std::optional<Series> series;
    };

    // The first call for a column looks up the field and builds its Series, and every later call
    // returns that same Series. The field pointer stays in the Column alongside the Series built
    // from it.
    const Series& column(Column& column, const char16_t* name) {
        if (!column.series) {
            column.field = fieldNamed(ohlcv_, com::Bstr(name));
            column.series.emplace(column.field.get());
        }
        return *column.series;
    }

    _RecordSet* ohlcv_;
    Column high_;
    Column low_;
    Column close_;
};

// The highest high and the lowest low of the `periods` records ending at t.
struct WindowRange {
    double highest;
    double lowest;
};

// rangeOf for every record t = first..last, the extremes of all the windows computed together when
// the first is asked for, in the order rangeOf reads (the highs, then the lows).
class WindowRanges {
public:
    WindowRanges(LazyPrices& prices, int periods, int first, int last)
        : prices_(prices), periods_(periods), first_(first), last_(last) {}

    // A window below one record raises on every call, before any price is read. The highs are
    // built and read for t before the Low field is fetched, which keeps the order in which rangeOf
    // reads.
    WindowRange at(int t) {
        if (periods_ < 1)
            raise(RuntimeError::InvalidCall);  // an empty window has no range
        if (!highest_)
            highest_.emplace(prices_.high(), first_, last_, periods_, kernels::WindowExtremes::Kind::Highest);
        const double highest = highest_->at(t);
        if (!lowest_)
            lowest_.emplace(prices_.low(), first_, last_, periods_, kernels::WindowExtremes::Kind::Lowest);
        return {highest, lowest_->at(t)};
    }

private:
    LazyPrices& prices_;
    int periods_;
    int first_;
    int last_;
    std::optional<kernels::WindowExtremes> highest_;
    std::optional<kernels::WindowExtremes> lowest_;
};

// The field `alias` of an average of kind `maType`; fails when the code computed nothing.
com::ComPtr<_Field> averageOf(int maType, _Database* data, _Field* source, int periods,
                              const com::Bstr& alias, com::ComPtr<_RecordSet>* records = nullptr) {
    // When `records` is given, the caller also receives the record set that holds the field, so it
    // can return the average itself as a result.
    com::ComPtr<_RecordSet> averaged = movingAverageOfType(maType, data, source, periods, alias);
    com::ComPtr<_Field> field = fieldNamed(averaged.get(), alias);
    if (records)
        *records = averaged;
    return field;
}

// One result field with `value(t)` at each record from `first` to the last, walked by the cursor,
// which is left at the first record.
template <typename Value>
com::ComPtr<_RecordSet> walkResult(_Database* data, const com::Bstr& name, int first, Value&& value) {
    // `value` gets the output Series as well as t, so a running total can read out.at(t - 1) while
    // it fills record t.
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    walkRecords(cursor, first, n, [&](int t) { out.set(t, value(t, out)); });
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

}  // namespace

com::ComPtr<_RecordSet> williamsPctR(_Database* data, _RecordSet* ohlcv, int periods, const com::Bstr& name) {
    LazyPrices prices(ohlcv);
    // Results start at periods + 1. With periods 14, the first value is at record 15, and its
    // window covers records 2..15.
    WindowRanges ranges(prices, periods, periods + 1, Cursor(data).recordCount());
    return walkResult(data, name, periods + 1, [&](int t, const Series&) {
        const WindowRange range = ranges.at(t);
        // For example, highest 50, lowest 40 and close 45 give (50 - 45) / 10 * -100 = -50.
        return divide(range.highest - prices.close().at(t), range.highest - range.lowest) * -100;
    });
}

com::ComPtr<_RecordSet> williamsAccumulationDistribution(_Database* data, _RecordSet* ohlcv,
                                                         const com::Bstr& name) {
    LazyPrices prices(ohlcv);
    // The walk starts at record 2 because each step reads the previous close. Each value is the
    // one before it plus this record's move, so a close equal to the previous close leaves the
    // total unchanged.
    return walkResult(data, name, 2, [&](int t, const Series& out) {
        const double previousClose = prices.close().at(t - 1);
        const double close = prices.close().at(t);
        const double trueHigh = greaterOf(prices.high().at(t), previousClose);
        const double trueLow = kernels::trueLow(prices.low().at(t), previousClose);
        double move = 0;
        if (close > previousClose)
            move = close - trueLow;
        else if (close < previousClose)
            move = close - trueHigh;
        return out.at(t - 1) + move;
    });
}

com::ComPtr<_RecordSet> volumeOscillator(_Database* data, _Field* volume, int shortTerm, int longTerm,
                                         int maType, int pointsOrPercent, const com::Bstr& name) {
    const com::Bstr shortName(u"MA1");
    const com::Bstr longName(u"MA2");
    const com::ComPtr<_RecordSet> shortAverage =
        movingAverageOfType(maType, data, volume, shortTerm, shortName);
    const com::ComPtr<_RecordSet> longAverage = movingAverageOfType(maType, data, volume, longTerm, longName);
    // pointsOrPercent is cast to VolumeDifference without any check. Both averages are computed
    // before the walk, whatever the mode.
    const auto mode = static_cast<VolumeDifference>(pointsOrPercent);
    const bool readsAverages = mode == VolumeDifference::Points || mode == VolumeDifference::Percent;
    // The averages are read only by the two modes, so an unknown kind fails only there.
    com::ComPtr<_Field> shortField;
    com::ComPtr<_Field> longField;
    std::optional<Series> shortSeries;
    std::optional<Series> longSeries;
    double last = 0;
    return walkResult(data, name, 1, [&](int t, const Series&) {
        if (!readsAverages)
            return 0.0;
        // The averages' fields are looked up at the first record the walk visits, and only in the
        // Points and Percent modes.
        if (!shortField) {
            shortField = fieldNamed(shortAverage.get(), shortName);
            longField = fieldNamed(longAverage.get(), longName);
            shortSeries.emplace(shortField.get());
            longSeries.emplace(longField.get());
        }
        const double shortValue = shortSeries->at(t);
        const double longValue = longSeries->at(t);
        if (mode == VolumeDifference::Points)
            return shortValue - longValue;
        // When the long average is not positive, Percent repeats the last value, which starts at
        // 0. For example, short 120 and long 100 give 20 in both modes.
        if (longValue > 0)
            last = divide(shortValue - longValue, longValue) * 100;
        return last;
    });
}

com::ComPtr<_RecordSet> chaikinVolatility(_Database* data, _RecordSet* ohlcv, int periods, int roc,
                                          int maType, const com::Bstr& name) {
    const int n = Cursor(data).recordCount();
    LazyPrices prices(ohlcv);
    const com::ComPtr<_Field> range = newField(n, com::Bstr(u"HL"));
    const Series hl(range.get());
    // The HL range covers all records 1..n, so the average sees every record.
    for (int t = 1; t <= n; ++t)
        hl.set(t, prices.high().at(t) - prices.low().at(t));
    const com::ComPtr<_Field> averaged = averageOf(maType, data, range.get(), periods, com::Bstr(u"HLMA"));
    const Series average(averaged.get());
    double last = 0;
    // Each value compares the average with the one `roc` records earlier. For example, older 10
    // and newer 12 give (10 - 12) / 10 * -100 = 20. When either is 0, the last value repeats.
    return walkResult(data, name, roc + 1, [&](int t, const Series&) {
        const double older = average.at(t - roc);
        const double newer = average.at(t);
        if (older != 0 && newer != 0)
            last = divide(older - newer, older) * -100;
        return last;
    });
}

com::ComPtr<_RecordSet> stochasticOscillator(_Database* data, _RecordSet* ohlcv, int kPeriods,
                                             int kSlowingPeriods, int dPeriods, int maType) {
    const com::Bstr kName(u"%K");
    const com::Bstr dName(u"%D");
    const int n = Cursor(data).recordCount();
    LazyPrices prices(ohlcv);
    const com::ComPtr<_Field> raw = newField(n, kName);
    const Series rawK(raw.get());
    WindowRanges ranges(prices, kPeriods, kPeriods + 1, n);
    // For example, close 45 in a window with low 40 and high 50 gives a raw %K of 50.
    for (int t = kPeriods + 1; t <= n; ++t) {
        const WindowRange range = ranges.at(t);
        rawK.set(t, divide(prices.close().at(t) - range.lowest, range.highest - range.lowest) * 100);
    }

    com::ComPtr<_RecordSet> result;
    com::ComPtr<_Field> k = raw;
    // With slowing below 2, the raw field is the %K. Otherwise an average named %K replaces it,
    // and the average's own record set becomes the result.
    if (kSlowingPeriods < 2)
        result = newRecordSet({raw.get()});
    else
        k = averageOf(maType, data, raw.get(), kSlowingPeriods, kName, &result);
    // %D is always averaged from whichever %K was chosen, then added to that result.
    const com::ComPtr<_Field> d = averageOf(maType, data, k.get(), dPeriods, dName);
    check(result->addField(d.get()));
    Cursor(data).moveFirst();
    return result;
}

}  // namespace indikon
