/*
 * Computes price bands around a moving average, each check on the arguments coming before any
 * field is made. BandChecks raises the first failed argument check under the method's name, and
 * averageOrMAError turns any failure inside the average into that method's ".MAError" validation
 * error. BandPair owns the top and bottom fields and writes middle plus and minus a width into
 * them. Bollinger and envelope bands add the two bands to the record set the average came back in;
 * the other two methods build a fresh record set from the fields they need.
 */
#include "indicators/PriceBands.h"

#include <cmath>
#include <string>
#include <string_view>

#include "core/Indicator.h"
#include "indicators/Averages.h"
#include "indicators/DirectionalMovement.h"
#include "indicators/PriceColumn.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

// The scale handed to vidya for all three high-low lines, where keltner passes kVidyaScale
// instead.
constexpr double kHighLowVidyaScale = 0.8;

// The argument checks of a band method, raised in the order they are made.
class BandChecks {
public:
    // Each check returns this object so checks chain; the first that fails raises, and the checks
    // after it are never evaluated.
    explicit BandChecks(std::string_view source) : source_(source) {}

    const BandChecks& kind(int maType) const {
        return require(isMovingAverageType(maType), Error::InvalidMovingAverageType);
    }
    const BandChecks& periods(int periods, int recordCount) const {
        return require(periods >= 1 && periods <= recordCount, Error::InvalidPeriods);
    }
    // A NaN parameter fails too: it would make every band NaN.
    const BandChecks& within(double value, double lowest, double highest, Error error) const {
        return require(value >= lowest && value <= highest, error);
    }

private:
    const BandChecks& require(bool holds, Error error) const {
        if (!holds)
            raiseValidation(error, std::string(source_));
        return *this;
    }

    std::string_view source_;
};

// Runs the computation of an average; any failure in it becomes 1104 "<source>.MAError".
template <typename Compute>
com::ComPtr<_RecordSet> averageOrMAError(std::string_view source, Compute&& compute) {
    // Whatever was thrown, its own kind and message are dropped: only the error code and
    // "<source>.MAError" reach the caller.
    try {
        return compute();
    } catch (...) {
        raiseValidation(Error::MovingAverageError, std::string(source) + ".MAError");
    }
}

// top and bottom are declared before upper and lower, and members are built in declaration order,
// so each Series wraps a field that already exists.
struct BandPair {
    com::ComPtr<_Field> top;
    com::ComPtr<_Field> bottom;
    Series upper;
    Series lower;

    BandPair(int recordCount, const char16_t* topName, const char16_t* bottomName)
        : top(newField(recordCount, com::Bstr(topName))),
          bottom(newField(recordCount, com::Bstr(bottomName))),
          upper(top.get()),
          lower(bottom.get()) {}

    // Each band passes through finiteValue on its own; for example middle 10 and width 2 give 12
    // and 8.
    void set(int position, double middle, double width) const {
        upper.set(position, finiteValue(middle + width));
        lower.set(position, finiteValue(middle - width));
    }
};

}  // namespace

com::ComPtr<_RecordSet> bollingerBands(_Database* data, _Field* source, int periods, int standardDeviations,
                                       int maType) {
    constexpr std::string_view method = "Bands.BollingerBands";
    Cursor cursor(data);
    const int n = cursor.recordCount();
    BandChecks(method)
        .kind(maType)
        .periods(periods, n)
        .within(standardDeviations, 0, 100, Error::InvalidStandardDeviations);
    const BandPair bands(n, u"BollingerBandsTop", u"BollingerBandsBottom");

    const com::Bstr medianName(u"BollingerBandsMedian");
    // The median stays in the returned record set, and the two bands are added beside it.
    const com::ComPtr<_RecordSet> records = averageOrMAError(
        method, [&] { return movingAverageOfType(maType, data, source, periods, medianName); });
    const Series median(fieldNamed(records.get(), medianName).get());
    const Series values(source);

    // Every deviation of the window is taken from the median at the window's newest record. Like the
    // standard deviation, the band loop does not yield.
    const kernels::SquaredDeviations deviations(values, median, periods + 1, n, periods);
    cursor.setPosition(periods + 1);
    for (int p = periods + 1; p <= n; ++p) {
        const double middle = median.at(p);
        // With squared deviations summing to 8 over 2 periods the spread is sqrt(4) = 2, and 2
        // standard deviations make a width of 4 on each side.
        const double spread = std::sqrt(divide(deviations.at(p, middle), periods));
        bands.set(p, middle, standardDeviations * spread);
        // The cursor advances one record per band but never past the last record, so moveFirst
        // below starts from record n.
        if (p < n)
            cursor.moveNext();
    }
    check(records->addField(bands.top.get()));
    check(records->addField(bands.bottom.get()));
    cursor.moveFirst();
    return records;
}

// shift is used as a fraction of the average, not as a percent: middle 200 with shift 0.1 gives
// 220 and 180.
com::ComPtr<_RecordSet> movingAverageEnvelope(_Database* data, _Field* source, int periods, int maType,
                                              double shift) {
    constexpr std::string_view method = "Bands.MovingAverageEnvelope";
    Cursor cursor(data);
    const int n = cursor.recordCount();
    BandChecks(method).kind(maType).periods(periods, n).within(shift, 0, 100, Error::InvalidShift);
    const BandPair bands(n, u"EnvelopeTop", u"EnvelopeBottom");

    const com::Bstr averageName(u"Temp");
    const com::ComPtr<_RecordSet> records = averageOrMAError(
        method, [&] { return movingAverageOfType(maType, data, source, periods, averageName); });
    const Series average(fieldNamed(records.get(), averageName).get());
    // Unlike the Bollinger bands, every record from 1 on gets a value, including the ones before
    // the average is defined.
    walkRecords(cursor, 1, n, [&](int p) {
        const double middle = average.at(p);
        bands.set(p, middle, finiteValue(middle * shift));
    });
    check(records->addField(bands.top.get()));
    check(records->addField(bands.bottom.get()));
    // The intermediate "Temp" average is removed, so only the two envelope fields are returned.
    check(records->removeField(averageName));
    cursor.moveFirst();
    return records;
}

com::ComPtr<_RecordSet> highLowBands(_Database* data, _Field* highPrice, _Field* lowPrice, _Field* closePrice,
                                     int periods) {
    constexpr std::string_view method = "Bands.HighLowBands";
    Cursor cursor(data);
    // periods must lie between 6 and the record count, both ends allowed.
    BandChecks(method).within(periods, 6, cursor.recordCount(), Error::InvalidBandPeriods);

    const com::Bstr names[] = {com::Bstr(u"HighLowBandsTop"), com::Bstr(u"HighLowBandsMedian"),
                               com::Bstr(u"HighLowBandsBottom")};
    const struct {
        _Field* source;
        int periods;
    } lines[] = {{highPrice, periods}, {closePrice, roundToInteger(periods / 2.0)}, {lowPrice, periods}};
    com::ComPtr<_Field> fields[3];
    for (int k = 0; k < 3; ++k) {
        // Each line comes from its own vidya call and record set; only the named field is kept
        // from each.
        const com::ComPtr<_RecordSet> averaged = averageOrMAError(method, [&] {
            return vidya(data, lines[k].source, lines[k].periods, kHighLowVidyaScale, names[k]);
        });
        fields[k] = fieldNamed(averaged.get(), names[k]);
    }
    cursor.moveFirst();
    return newRecordSet({fields[0].get(), fields[1].get(), fields[2].get()});
}

// No argument checks are made here; the bands span records periods..count, where count is the
// close field's own record count, not the cursor's.
com::ComPtr<_RecordSet> keltner(_Database* data, _RecordSet* ohlcv, int periods, double factor) {
    const com::Bstr rangeName(u"ATR");
    // The average true range is read through PriceColumn, so its field is looked up by name once.
    const PriceColumn range(averageTrueRange(data, ohlcv, periods, rangeName).get(), rangeName.view());
    const com::ComPtr<_Field> close = fieldNamed(ohlcv, com::Bstr(u"Close"));
    const com::Bstr medianName(u"Keltner Median");
    const com::ComPtr<_Field> medianField =
        fieldNamed(vidya(data, close.get(), periods, kVidyaScale, medianName).get(), medianName);
    const Series median(medianField.get());

    com::SHORT count = 0;
    check(close->getRecordCount(&count));
    const BandPair bands(count, u"Keltner Top", u"Keltner Bottom");
    for (int p = periods; p <= count; ++p)
        bands.set(p, median.at(p), finiteValue(range.at(p) * factor));
    return newRecordSet({medianField.get(), bands.top.get(), bands.bottom.get()});
}

}  // namespace indikon
