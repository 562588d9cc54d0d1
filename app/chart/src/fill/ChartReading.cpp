/*
 * Turns the work table's rows into the chart's data set, either one point per row (daily) or one
 * point per week or month. Daily reading copies each cell, and an empty cell becomes the no-value
 * mark. Grouped reading takes the period's first open and last close, its lowest low and highest
 * high, the summed volume, the highest split marker and ratio, and the last known index closes.
 * PointDay picks the point a row belongs to and dates it. Rows must come by date, since a new
 * point opens whenever a row's period differs from the previous row's.
 */
#include "appchart/fill/ChartReading.h"

#include <algorithm>
#include <chrono>

#include "appchart/fill/FillPeriod.h"
#include "locale/LocaleFormat.h"
#include "locale/LocaleInfo.h"

namespace tarnwick::chart {

namespace {

using namespace std::chrono;

double cell(const std::optional<double>& value) {
    return value.value_or(kNoValueMark);
}

// Aggregates in the manner of SQL: empty cells are left out, an all-empty group is empty.
void keepLowest(double& into, const std::optional<double>& value) {
    // The no-value mark means nothing has been kept yet, so the first present value replaces it;
    // absent values never change the cell.
    if (value && (IsNoValueMark(into) || *value < into)) {
        into = *value;
    }
}
void keepHighest(double& into, const std::optional<double>& value) {
    if (value && (IsNoValueMark(into) || *value > into)) {
        into = *value;
    }
}
// An index the company's day lacks (the index did not trade that day) leaves the period's index value
// as the period's earlier days gave it.
void keepLast(double& into, const std::optional<double>& value) {
    if (value) {
        into = *value;
    }
}
void addTo(double& into, const std::optional<double>& value) {
    if (value) {
        // The first present volume replaces the mark instead of being added to it: 100 then 50
        // sums to 150, not to the mark plus 150.
        into = IsNoValueMark(into) ? *value : into + *value;
    }
}

void setCell(ChartDataSet& data, int column, std::int32_t point, double value) {
    data.values[static_cast<std::size_t>(column)][static_cast<std::size_t>(point)] = value;
}
double& cellRef(ChartDataSet& data, int column, std::int32_t point) {
    return data.values[static_cast<std::size_t>(column)][static_cast<std::size_t>(point)];
}

void readDaily(const ChartReading& reading, std::span<const TempDataRow> rows, ChartDataSet& data) {
    for (const TempDataRow& row : rows) {
        const std::int32_t p = data.addPoint(OleDay(row.date), reading.dayLegend(row.date));
        setCell(data, kLowColumn, p, cell(row.minPrice));
        setCell(data, kOpenColumn, p, cell(row.openingPrice));
        setCell(data, kCloseColumn, p, cell(row.closingPrice));
        setCell(data, kHighColumn, p, cell(row.maxPrice));
        // An index's points carry the traded amount in the volume column; other companies' points
        // carry the share count.
        setCell(data, kVolumeColumn, p, cell(reading.amountAsVolume ? row.totalAmount : row.totalShares));
        setCell(data, kSplitColumn, p, cell(row.split));
        setCell(data, kSectorColumn, p, cell(row.industryIndex));
        setCell(data, kGeneralColumn, p, cell(row.generalIndex));
        setCell(data, kRatioColumn, p, cell(row.splitRatio));
    }
}

std::string monthLegend(db::Date day) {
    // The day is always 15, the same day PointDay gives every monthly point.
    return "15/" + std::to_string(static_cast<unsigned>(day.month())) + "/" +
           std::to_string(static_cast<int>(day.year()));
}

void readGrouped(const ChartReading& reading, std::span<const TempDataRow> rows, ChartDataSet& data) {
    db::Date current{};
    std::int32_t p = -1;
    for (const TempDataRow& row : rows) {
        const db::Date day = PointDay(reading.interval, row.date);
        // `p < 0` opens the first point even when its day equals the default-constructed
        // `current`.
        if (p < 0 || day != current) {
            current = day;
            p = data.addPoint(OleDay(day), reading.interval == ChartInterval::Monthly
                                               ? monthLegend(day)
                                               : reading.dayLegend(day));
            // The open is written only when a point opens, so it comes from the period's first
            // row.
            setCell(data, kOpenColumn, p, cell(row.openingPrice));
        }
        keepLowest(cellRef(data, kLowColumn, p), row.minPrice);
        keepHighest(cellRef(data, kHighColumn, p), row.maxPrice);
        addTo(cellRef(data, kVolumeColumn, p), row.totalShares);
        keepHighest(cellRef(data, kSplitColumn, p), row.split);
        keepHighest(cellRef(data, kRatioColumn, p), row.splitRatio);
        // This is overwritten on every row, so the close is the last row's, and a trailing empty
        // day leaves the no-value mark.
        setCell(data, kCloseColumn, p, cell(row.closingPrice));
        keepLast(cellRef(data, kSectorColumn, p), row.industryIndex);
        keepLast(cellRef(data, kGeneralColumn, p), row.generalIndex);
    }
}

}  // namespace

ChartInterval IntervalOf(std::int16_t value) {
    switch (value) {
        // Any other value, negatives included, reads daily.
        case 1:
            return ChartInterval::Weekly;
        case 2:
            return ChartInterval::Monthly;
        default:
            return ChartInterval::Daily;
    }
}

std::string ShortDateLegend(db::Date date) {
    loc::SystemTime time;
    time.year = static_cast<std::uint16_t>(static_cast<int>(date.year()));
    time.month = static_cast<std::uint16_t>(static_cast<unsigned>(date.month()));
    time.day = static_cast<std::uint16_t>(static_cast<unsigned>(date.day()));
    // A date the locale cannot format gets an empty legend.
    return loc::formatDate(loc::LOCALE_USER_DEFAULT, loc::DateForm::Short, time, std::nullopt).value_or("");
}

db::Date PointDay(ChartInterval interval, db::Date day) {
    switch (interval) {
        case ChartInterval::Weekly: {
            // Sunday to Saturday, dated on the Thursday.
            const sys_days d{day};
            // Sunday encodes as 0, so a Saturday (6) steps back six days to Sunday and then four
            // forward to Thursday.
            const unsigned fromSunday = weekday{d}.c_encoding();
            return db::Date{d - days{fromSunday} + days{4}};
        }
        case ChartInterval::Monthly:
            return db::Date{day.year(), day.month(), std::chrono::day{15}};
        case ChartInterval::Daily:
            break;
    }
    return day;
}

ChartDataSet ChartReading::read(std::span<const TempDataRow> rows) const {
    ChartDataSet data;
    data.columnNames = {"Low",      "Open",     "Close", "High", "Volume", "Split",
                        "CatIndex", "GenIndex", "Ratio", "Date", "Legend"};
    // Only daily reading renames the split column.
    if (interval == ChartInterval::Daily) {
        data.columnNames[kSplitColumn] = "Divident";
        readDaily(*this, rows, data);
    } else {
        readGrouped(*this, rows, data);
    }
    return data;
}

}  // namespace tarnwick::chart
