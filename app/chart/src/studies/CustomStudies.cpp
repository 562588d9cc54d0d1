/*
 * Computes a Parabolic SAR and an RSI for the points of a chart through the Indikon components,
 * which it creates over COM, and writes the results into the chart's two study series.
 * CalculateCustomStudies opens an Indikon database over a view of the chart, passing a trim of
 * trailing points. It reads the study settings and price series numbers from the chart, and
 * computeStudies builds one result record set per study. Only points before the trim are written
 * back. Errors thrown by chart calls are swallowed one statement at a time, so a failed read
 * leaves a default value and the run goes on.
 */
#include "appchart/studies/CustomStudies.h"

#include <optional>

#include "appdata/Globals.h"
#include "com/Activation.h"
#include "indikon/Indikon.h"
#include "studies/StudyChartView.h"

namespace tarnwick::chart {

namespace {

// Counts the runs that passed the two-point check, including those whose database could not be
// created.
std::uint64_t g_calculations = 0;

// A statement whose failure is ignored: the procedure runs on with the next one.
template <class Body>
void ignoringErrors(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

// A null record set gives an empty field, which resultAt reads as having no value.
com::ComPtr<indikon::_Field> fieldOf(indikon::_RecordSet* records, const char16_t* name) {
    com::ComPtr<indikon::_Field> field;
    if (records) {
        records->getField(com::Bstr(name), field.put());
    }
    return field;
}

// Any code other than -4, -3 or -2 falls to Close; for example, -1 or 5 both read Close.
const char16_t* rsiSourceName(std::int16_t workSeries) {
    switch (workSeries) {
        case -4:
            return u"Open";
        case -3:
            return u"High";
        case -2:
            return u"Low";
        default:
            return u"Close";
    }
}

// The value of a result's field at a chart point, when it has one; rows are numbered from 1.
std::optional<double> resultAt(indikon::_Field* field, std::int32_t point) {
    // Point 0 reads row 1. Because the row is passed as a SHORT, points from 32767 on always give
    // no value.
    const std::int32_t row = point + 1;
    double value = 0;
    if (!field || row > INT16_MAX || com::FAILED(field->getValue(static_cast<com::SHORT>(row), &value))) {
        return std::nullopt;
    }
    return value;
}

// Either set stays empty when its Indikon component cannot be created, and its points are then
// left unwritten.
struct StudyResults {
    com::ComPtr<indikon::_RecordSet> sar;
    com::ComPtr<indikon::_RecordSet> rsi;
};

StudyResults computeStudies(indikon::_Database* database, const StudySettings& settings) {
    StudyResults results;
    com::ComPtr<indikon::_RecordSet> records;
    database->getRecordset(records.put());
    const auto high = fieldOf(records.get(), u"High");
    const auto low = fieldOf(records.get(), u"Low");
    const auto source = fieldOf(records.get(), rsiSourceName(settings.rsiWorkSeries));

    com::ComPtr<indikon::_Oscillator> oscillator;
    if (com::SUCCEEDED(com::createInstance("Indikon.Oscillator", oscillator))) {
        com::Bstr noName;
        // sarPeriods is read in hundredths: a setting of 2 gives a step of 0.02, so from a low of
        // 9.5 and a high of 11 the next SAR is 9.5 + 0.02 × 1.5 = 9.53.
        oscillator->ParabolicSAR(database, high.get(), low.get(), settings.sarPeriods / 100.0,
                                 kSarMaxAcceleration, &noName, results.sar.put());
    }
    com::ComPtr<indikon::_Index> index;
    if (com::SUCCEEDED(com::createInstance("Indikon.Index", index))) {
        // The alias names the result field that CalculateCustomStudies looks up as "Rsi".
        com::Bstr alias(u"Rsi");
        index->RelativeStrengthIndex(database, source.get(), settings.rsiPeriods, &alias, results.rsi.put());
    }
    return results;
}

// Writes a study value into the point when the point has a close and the value is not 0.
void writeValue(StudyChart& chart, std::int16_t closeSeries, std::int16_t series, std::int32_t point,
                std::optional<double> value) {
    ignoringErrors([&] {
        // A result of exactly 0 counts as none. A point without a close value, such as an empty
        // day, gets no study value.
        if (value && *value != 0 && IsChartValue(chart.valueAt(closeSeries, point))) {
            chart.setValueAt(series, point, *value);
        }
    });
}

}  // namespace

void CalculateCustomStudies(StudyChart& chart, std::int32_t TrimDays) {
    std::int32_t points = 0;
    // If the count cannot be read, points stays 0 and the run ends here.
    ignoringErrors([&] { points = chart.pointCount(); });
    if (points < 2) {
        return;
    }
    ++g_calculations;
    // The trim applies only when gSpecial is set, and a TrimDays of 0 selects kDefaultTrimDays.
    const std::int32_t trim = !gSpecial ? 0 : (TrimDays == 0 ? kDefaultTrimDays : TrimDays);

    com::ComPtr<indikon::_Database> database;
    if (com::FAILED(com::createInstance("Indikon.Database", database))) {
        return;
    }
    const com::ComPtr<StudyChartView> view = com::makeComObject<StudyChartView>(chart);
    database->OpenDatabaseFX(view.get(), trim);

    StudySettings settings;
    PriceSeriesNumbers prices;
    ignoringErrors([&] { settings = chart.studySettings(); });
    ignoringErrors([&] { prices = chart.priceSeries(); });
    const StudyResults results = computeStudies(database.get(), settings);

    // The count is read again after the database is opened, because the loop below uses it.
    ignoringErrors([&] { points = chart.pointCount(); });
    const auto sar = fieldOf(results.sar.get(), u"ParabolicSAR");
    const auto rsi = fieldOf(results.rsi.get(), u"Rsi");
    // With 36 points and a trim of 30, only points 0 to 5 get values.
    for (std::int32_t i = 0; i < points - trim; ++i) {
        writeValue(chart, prices.close, settings.sarSeries, i, resultAt(sar.get(), i));
        writeValue(chart, prices.close, settings.rsiSeries, i, resultAt(rsi.get(), i));
    }
    database->CloseDatabase();
}

std::uint64_t CustomStudiesCalculationCount() {
    return g_calculations;
}

}  // namespace tarnwick::chart
