#include "appchart/fill/TempDataTable.h"

#include <charconv>
#include <chrono>
#include <string>

#include "appdata/ErrorLog.h"
#include "appdata/Schema.h"
#include "db/Connection.h"
#include "fill/FillProcNames.h"

namespace tarnwick::chart {

namespace {

constexpr std::int32_t kGeneralIndexCategory = 5;

// Market numbers are the only values formatted into SQL text: they name the daily table.
std::string dailyTable(std::int32_t marketId) {
    return "\"" + MarketDailyTableName(marketId) + "\"";
}

std::optional<double> optionalReal(const db::RowSet& rows, int column) {
    const db::Value& value = rows.value(column);
    if (value.isNull()) {
        return std::nullopt;
    }
    // A REAL column holds doubles; anything else is converted as the row set converts it.
    if (const auto* real = std::get_if<double>(&value.storage())) {
        return *real;
    }
    return rows.real(column);
}

// The indexes of the market in that sector, deleted ones included, by number.
std::vector<std::int32_t> indexCompanies(db::Connection& connection, std::int32_t marketId,
                                         std::int32_t categoryId) {
    std::vector<std::int32_t> ids;
    for (db::RowSet rows =
             connection.query(R"(SELECT "ID" FROM "Company" WHERE "IS_INDEX" = 1 AND "MARKET_ID" = ?)"
                              R"( AND "CATEGORY_ID" = ? ORDER BY "ID")",
                              {marketId, categoryId}, db::CursorType::ForwardOnly);
         !rows.eof(); rows.moveNext()) {
        ids.push_back(rows.int32(0));
    }
    return ids;
}

// How one index column of the work table is filled from the company's rows ("company"): the close of
// the index on the row's day, its parameters in the order of the SQL text.
struct IndexColumn {
    std::string select;                // the column's expression
    std::vector<db::Value> selectIds;  // its parameters
    std::string join;                  // a join clause, or empty
    std::vector<db::Value> joinIds;    // its parameters
};

// One index: its row of the day, joined by the daily table's key. Several (should a market have
// them): the one with the highest number that has a row that day. None: no close.
IndexColumn indexColumn(std::int32_t marketId, const std::vector<std::int32_t>& indexes, const char* alias) {
    IndexColumn column;
    if (indexes.empty()) {
        column.select = "NULL";
    } else if (indexes.size() == 1) {
        column.select = "\"" + std::string(alias) + "\".\"ClosingPrice\"";
        column.join = " LEFT JOIN " + dailyTable(marketId) + " AS \"" + alias + "\" ON \"" + alias +
                      R"("."DATE" = "company"."DATE" AND ")" + alias + R"("."COMPANYID" = ?)";
        column.joinIds.emplace_back(indexes.front());
    } else {
        std::string marks = "?";
        for (std::size_t i = 1; i < indexes.size(); ++i) {
            marks += ", ?";
        }
        column.select = "(SELECT \"ClosingPrice\" FROM " + dailyTable(marketId) +
                        R"( WHERE "DATE" = "company"."DATE" AND "COMPANYID" IN ()" + marks +
                        R"() ORDER BY "COMPANYID" DESC LIMIT 1))";
        column.selectIds.assign(indexes.begin(), indexes.end());
    }
    return column;
}

// The factors that bring the index closes of the first day both are known (close, sector index,
// general index) to the company's close. An index that stands at zero cannot be brought to the close;
// it stays as stored.
IndexScaling scalingOf(db::RowSet first) {
    IndexScaling scaling;
    if (first.eof() || first.isNull(0)) {
        return scaling;
    }
    const double close = first.real(0);
    if (const double sector = first.real(1); sector != 0) {
        scaling.sector = close / sector;
    }
    if (const double general = first.real(2); general != 0) {
        scaling.general = close / general;
    }
    return scaling;
}

void logSkippedSplit(const clsSplit& split) {
    char ratio[32];
    const auto end = std::to_chars(ratio, ratio + sizeof ratio, split.Ratio).ptr;
    WriteErrorLog("Split of " + db::formatIsoDate(split.dtDate) + " skipped: ratio " +
                      std::string(ratio, end) + " is not above zero",
                  errnum::kInvalidProcedureCall, kGetDataProc);
}

}  // namespace

db::Connection& TempDataTable::workTable() {
    if (!made_) {
        connection_.execute(CreateTemporaryTableSql(MarketTable("tempData")));
        made_ = true;
    }
    return connection_;
}

std::optional<db::Date> TempDataTable::lastMarketDate(std::int32_t marketId) {
    db::RowSet rows = connection_.query("SELECT MAX(\"DATE\") FROM " + dailyTable(marketId));
    if (rows.eof() || rows.isNull(0)) {
        return std::nullopt;
    }
    return rows.date(0);
}

// The company's days from `start` on with the closes of both indexes beside them: the FROM and WHERE
// clauses that the copy and the look-up of the scaling share, with their parameters.
struct TempDataTable::CompanyDays {
    IndexColumn sector;
    IndexColumn general;
    std::string from;
    std::vector<db::Value> fromParams;
};

TempDataTable::CompanyDays TempDataTable::companyDays(std::int32_t marketId, std::int32_t companyId,
                                                      std::int32_t categoryId, db::Date start) {
    CompanyDays days{
        indexColumn(marketId, indexCompanies(connection_, marketId, categoryId), "sector"),
        indexColumn(marketId, indexCompanies(connection_, marketId, kGeneralIndexCategory), "general"),
        {},
        {}};
    days.from = " FROM " + dailyTable(marketId) + R"( AS "company")" + days.sector.join + days.general.join +
                R"( WHERE "company"."COMPANYID" = ? AND "company"."DATE" >= ?)";
    days.fromParams = days.sector.joinIds;
    days.fromParams.insert(days.fromParams.end(), days.general.joinIds.begin(), days.general.joinIds.end());
    days.fromParams.emplace_back(companyId);
    days.fromParams.emplace_back(start);
    return days;
}

std::int64_t TempDataTable::rebuild(std::int32_t marketId, std::int32_t companyId, std::int32_t categoryId,
                                    db::Date start, const IndexScaling& scaling) {
    const CompanyDays days = companyDays(marketId, companyId, categoryId, start);
    // A close times 1 is the close itself, bit for bit: unscaled columns take the same statement.
    std::vector<db::Value> params = days.sector.selectIds;
    params.emplace_back(scaling.sector.value_or(1.0));
    params.insert(params.end(), days.general.selectIds.begin(), days.general.selectIds.end());
    params.emplace_back(scaling.general.value_or(1.0));
    params.insert(params.end(), days.fromParams.begin(), days.fromParams.end());

    workTable().execute(R"(DELETE FROM "tempData")");
    // One pass over the company's rows by day; each index close is found by its day and company.
    return connection_.execute(
        R"(INSERT INTO "tempData" ("Date", "CompanyID", "TotalShares", "TotalAmount", "OpeningPrice", "MaxPrice",)"
        R"( "MinPrice", "ClosingPrice", "IndustryIndex", "GeneralIndex") SELECT "company"."DATE",)"
        R"( "company"."COMPANYID", "company"."TotalShares", "company"."TotalAmount", "company"."OpeningPrice",)"
        R"( "company"."MaxPrice", "company"."MinPrice", "company"."ClosingPrice", )" +
            days.sector.select + " * ?, " + days.general.select + " * ?" + days.from +
            R"( ORDER BY "company"."DATE")",
        params);
}

IndexScaling TempDataTable::scalingAhead(std::int32_t marketId, std::int32_t companyId,
                                         std::int32_t categoryId, db::Date start) {
    const CompanyDays days = companyDays(marketId, companyId, categoryId, start);
    std::vector<db::Value> params = days.sector.selectIds;
    params.insert(params.end(), days.general.selectIds.begin(), days.general.selectIds.end());
    params.insert(params.end(), days.fromParams.begin(), days.fromParams.end());
    params.insert(params.end(), days.sector.selectIds.begin(), days.sector.selectIds.end());
    params.insert(params.end(), days.general.selectIds.begin(), days.general.selectIds.end());
    return scalingOf(connection_.query(R"(SELECT "company"."ClosingPrice", )" + days.sector.select + ", " +
                                           days.general.select + days.from + " AND " + days.sector.select +
                                           " IS NOT NULL AND " + days.general.select +
                                           R"( IS NOT NULL ORDER BY "company"."DATE" LIMIT 1)",
                                       params));
}

void TempDataTable::addEmptyDays(db::Date last, int count) {
    db::Statement insert = workTable().prepare(R"(INSERT INTO "tempData" ("Date") VALUES (?))");
    for (int d = 1; d <= count; ++d) {
        insert.execute({db::Date{std::chrono::sys_days{last} + std::chrono::days{d}}});
    }
}

void TempDataTable::adjustForSplits(const KeyedCollection<clsSplit>& splits, db::Date start) {
    db::Statement divide = workTable().prepare(
        R"(UPDATE "tempData" SET "MinPrice" = "MinPrice" / ?, "MaxPrice" = "MaxPrice" / ?,)"
        R"( "OpeningPrice" = "OpeningPrice" / ?, "ClosingPrice" = "ClosingPrice" / ?,)"
        R"( "TotalShares" = "TotalShares" * ? WHERE "Date" < ? AND "Date" >= ?)");
    db::Statement mark = connection_.prepare(
        R"(UPDATE "tempData" SET "Split" = "OpeningPrice" * ?, "SplitRatio" = ? WHERE "Date" = ?)");
    double r = 1;
    for (std::size_t k = splits.count(); k-- > 0;) {
        const clsSplit& split = splits.at(k);
        const db::Date from = k == 0 ? start : splits.at(k - 1).dtDate;
        // A ratio of zero or less would turn the prices into nonsense or NULL; leaving the split out
        // keeps the rows before it adjusted for the later ones.
        const bool valid = split.Ratio > 0;
        if (valid) {
            r *= split.Ratio;
        } else {
            logSkippedSplit(split);
        }
        divide.execute({r, r, r, r, r, split.dtDate, from});
        if (valid) {
            mark.execute({kSplitMarkerFactor, split.Ratio, split.dtDate});
        }
    }
}

IndexScaling TempDataTable::scaleIndexes() {
    const IndexScaling scaling = scalingOf(workTable().query(
        R"(SELECT "ClosingPrice", "IndustryIndex", "GeneralIndex" FROM "tempData")"
        R"( WHERE "IndustryIndex" IS NOT NULL AND "GeneralIndex" IS NOT NULL ORDER BY "Date" LIMIT 1)"));
    if (scaling.sector || scaling.general) {
        connection_.execute(
            R"(UPDATE "tempData" SET "IndustryIndex" = "IndustryIndex" * ?, "GeneralIndex" = "GeneralIndex" * ?)",
            {scaling.sector.value_or(1.0), scaling.general.value_or(1.0)});
    }
    return scaling;
}

std::vector<TempDataRow> TempDataTable::rowsByDate() {
    return rows(R"( ORDER BY "Date", rowid)");
}

std::vector<TempDataRow> TempDataTable::rowsAsAdded() {
    return rows(" ORDER BY rowid");
}

std::vector<TempDataRow> TempDataTable::rows(const char* order) {
    std::vector<TempDataRow> result;
    db::RowSet rows = workTable().query(
        std::string(
            R"(SELECT "Date", "TotalShares", "TotalAmount", "OpeningPrice", "MaxPrice", "MinPrice",)"
            R"( "ClosingPrice", "IndustryIndex", "GeneralIndex", "Split", "SplitRatio" FROM "tempData")") +
            order,
        {}, db::CursorType::ForwardOnly);
    for (; !rows.eof(); rows.moveNext()) {
        result.push_back({rows.date(0), optionalReal(rows, 1), optionalReal(rows, 2), optionalReal(rows, 3),
                          optionalReal(rows, 4), optionalReal(rows, 5), optionalReal(rows, 6),
                          optionalReal(rows, 7), optionalReal(rows, 8), optionalReal(rows, 9),
                          optionalReal(rows, 10)});
    }
    return result;
}

DayCloses TempDataTable::closesOn(db::Date date) {
    db::RowSet rows =
        workTable().query(R"(SELECT "ClosingPrice", "IndustryIndex", "GeneralIndex" FROM "tempData")"
                          R"( WHERE "Date" = ? AND "CompanyID" IS NOT NULL)",
                          {date});
    if (rows.eof()) {
        return {};
    }
    return {optionalReal(rows, 0), optionalReal(rows, 1), optionalReal(rows, 2)};
}

std::optional<db::Date> TempDataTable::lastTradingDay() {
    db::RowSet rows =
        workTable().query(R"(SELECT MAX("Date") FROM "tempData" WHERE "CompanyID" IS NOT NULL)");
    if (rows.eof() || rows.isNull(0)) {
        return std::nullopt;
    }
    return rows.date(0);
}

}  // namespace tarnwick::chart
