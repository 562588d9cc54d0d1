// The work table tempData as the chart fill builds it: the charted company's daily rows of the
// period, the closes of its sector index and of its market's general index beside them, empty days
// after the market's last day, prices adjusted for splits with their markers, and both index columns
// scaled to start at the company's close. Values reach SQL as bound parameters only.
//
// The table lives in the connection's temporary storage, under the name and with the columns of the
// market database's own tempData, which it stands in for: rebuilding it on every company switch
// writes no journal and no page of the market database, and waits for no disk.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "appdata/KeyedCollection.h"
#include "appdata/records/clsSplit.h"
#include "db/Value.h"

namespace db {
class Connection;
}

namespace tarnwick::chart {

// One row of tempData; an empty optional is a NULL cell.
struct TempDataRow {
    db::Date date;
    std::optional<double> totalShares, totalAmount;
    std::optional<double> openingPrice, maxPrice, minPrice, closingPrice;
    std::optional<double> industryIndex, generalIndex;
    std::optional<double> split, splitRatio;
    friend bool operator==(const TempDataRow&, const TempDataRow&) = default;
};

// The factors that brought the two index columns to the company's close; nullopt for a column
// left unscaled.
struct IndexScaling {
    std::optional<double> sector;
    std::optional<double> general;
};

// The company's close and the closes of its two indexes on one day, scaled as the table holds them;
// each nullopt without a row or a value.
struct DayCloses {
    std::optional<double> close;
    std::optional<double> sector;
    std::optional<double> general;
};

// A split day's marker rests this far above the day's adjusted opening price.
inline constexpr double kSplitMarkerFactor = 1.05;
inline constexpr int kEmptyDays = 30;

class TempDataTable {
public:
    explicit TempDataTable(db::Connection& connection) : connection_(connection) {}

    // The last day of the market's daily table; nullopt for an empty table.
    std::optional<db::Date> lastMarketDate(std::int32_t marketId);

    // Empties the table and copies the company's rows from `start` on into it, each with the close, on
    // that day, of its sector index (an index of the same market and sector) and of its market's
    // general index (the index of the market in sector 5), times the factor of `scaling`; returns how
    // many rows.
    std::int64_t rebuild(std::int32_t marketId, std::int32_t companyId, std::int32_t categoryId,
                         db::Date start, const IndexScaling& scaling = {});
    // The factors scaleIndexes() would find after rebuild(), found in the market's rows before the
    // table is filled: for a table whose prices no split adjusts, rebuild() with them copies the index
    // closes scaled, and every row is written once.
    IndexScaling scalingAhead(std::int32_t marketId, std::int32_t companyId, std::int32_t categoryId,
                              db::Date start);
    // Rows that carry only a date: the `count` calendar days after `last`.
    void addEmptyDays(db::Date last, int count = kEmptyDays);
    // Divides the prices before each split by the product of its own and every later split's ratio
    // (multiplying the volume), from `start` on, and marks each split day. Splits are oldest first. A
    // split whose ratio is not above zero is left out and logged.
    void adjustForSplits(const KeyedCollection<clsSplit>& splits, db::Date start);
    // Scales both index columns so that they start at the company's close on the first day both are
    // known.
    IndexScaling scaleIndexes();

    // Every row, by date (rows of one day in the order they were added).
    std::vector<TempDataRow> rowsByDate();
    // The same rows in the order they were added, which right after a rebuild is by date (the
    // company's rows come by date, the empty days after them, and neither a split nor the scaling
    // moves a row), without sorting them.
    std::vector<TempDataRow> rowsAsAdded();
    // The closes of the company's row of that day.
    DayCloses closesOn(db::Date date);
    // The last day the company has a row for (the empty days have none); nullopt without any.
    std::optional<db::Date> lastTradingDay();

private:
    struct CompanyDays;
    CompanyDays companyDays(std::int32_t marketId, std::int32_t companyId, std::int32_t categoryId,
                            db::Date start);
    std::vector<TempDataRow> rows(const char* order);
    // Makes the connection's work table when it has none yet; every use of the table goes through it.
    db::Connection& workTable();

    db::Connection& connection_;
    bool made_ = false;
};

}  // namespace tarnwick::chart
