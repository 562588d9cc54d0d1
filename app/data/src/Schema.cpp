/*
 * Describes the market database as constant column lists, keys and deletion-mark columns, and
 * turns those descriptions into SQLite statements. The fixed tables in kTables and the one shared
 * daily definition both pass through tableSql, which quotes every name, adds the primary key and
 * adds WITHOUT ROWID for a composite key. Each market has its own daily table, named MARKETDAILY
 * plus the market number. Its company-first index is created with the table, or later for tables
 * that sqlite_master lists under a matching name. NextNumber hands out the next number from a
 * column's current maximum.
 */
#include "appdata/Schema.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include "appdata/AppError.h"
#include "appdata/AsciiLower.h"
#include "db/Connection.h"

namespace tarnwick {

namespace {

using enum ColumnType;

// The column order here is the order of CREATE TABLE and of InsertSql's placeholders, so a caller
// binding values by position must follow it.
constexpr Column kMarkets[] = {{"ID", Integer},         {"NAME", Text},         {"ANAME", Text},
                               {"APREV", Text},         {"isDELETED", Boolean}, {"UpdateDataTag", Text},
                               {"UpdateNotesTag", Text}};
constexpr Column kCategory[] = {
    {"ID", Integer}, {"NAME", Text}, {"ANAME", Text}, {"APREV", Text}, {"isDELETED", Boolean}};
// The deletion column is spelled IsDELETED in this table, and kTables repeats that spelling for
// Company.
constexpr Column kCompany[] = {{"ID", Integer},
                               {"TICKER", Text},
                               {"NAME", Text},
                               {"ANAME", Text},
                               {"MARKET_ID", Integer},
                               {"CATEGORY_ID", Integer},
                               {"DESCRIPTION", Text},
                               {"IS_INDEX", Boolean},
                               {"IsDELETED", Boolean},
                               {"DrawingInfo", LongText},
                               {"AnnotationInfo", LongText}};
// Daily rows have no ID; kDailyKey keys them by day and company.
constexpr Column kMarketDaily[] = {{"DATE", Date},          {"COMPANYID", Integer},   {"TotalShares", Double},
                                   {"TotalAmount", Double}, {"OpeningPrice", Double}, {"MaxPrice", Double},
                                   {"MinPrice", Double},    {"ClosingPrice", Double}, {"isDELETED", Boolean}};
// A split is identified by its day and company through kSplitKey, not by a number.
constexpr Column kSplit[] = {
    {"SPLITDATE", Date}, {"COMPANYID", Integer}, {"Ratio", Double}, {"isDELETED", Boolean}};
constexpr Column kNotes[] = {{"ID", Integer},    {"NOTEDATE", Date},    {"COMPANYID", Integer},
                             {"Text", LongText}, {"AText", LongText},   {"HasImage", Boolean},
                             {"isNew", Text},    {"isDELETED", Boolean}};
constexpr Column kWatchLists[] = {{"ID", Integer}, {"NAME", Text}};
// ORDER is an SQL keyword; quoted keeps it usable as a column name.
constexpr Column kWatchListItem[] = {{"ORDER", Integer}, {"COMPANYID", Integer}, {"WatchListID", Integer}};
constexpr Column kTemplates[] = {{"ID", Integer}, {"NAME", Text}};
constexpr Column kSettings[] = {{"SettingName", Text}, {"VALUE", Text}, {"Description", Text}};
// tempData gets an empty key in kTables, so its CREATE has no PRIMARY KEY clause and the table
// keeps a rowid.
constexpr Column kTempData[] = {{"Date", Date},           {"CompanyID", Integer},   {"TotalShares", Double},
                                {"TotalAmount", Double},  {"OpeningPrice", Double}, {"MaxPrice", Double},
                                {"MinPrice", Double},     {"ClosingPrice", Double}, {"IndustryIndex", Double},
                                {"GeneralIndex", Double}, {"Split", Double},        {"SplitRatio", Double}};

// The key lists are referenced as spans by the definitions below, so they must outlive them, which
// constexpr namespace storage does.
constexpr std::string_view kIdKey[] = {"ID"};
constexpr std::string_view kDailyKey[] = {"DATE", "COMPANYID"};
constexpr std::string_view kSplitKey[] = {"SPLITDATE", "COMPANYID"};
constexpr std::string_view kItemKey[] = {"COMPANYID", "WatchListID"};
constexpr std::string_view kSettingsKey[] = {"SettingName"};

// MarketTable and ServerSql's findTable search this list. An empty deletion column makes
// LiveRowsCondition accept every row of that table.
constexpr TableDef kTables[] = {
    {"Markets", kMarkets, kIdKey, "isDELETED"},      {"Category", kCategory, kIdKey, "isDELETED"},
    {"Company", kCompany, kIdKey, "IsDELETED"},      {"Split", kSplit, kSplitKey, "isDELETED"},
    {"Notes", kNotes, kIdKey, "isDELETED"},          {"WatchLists", kWatchLists, kIdKey, ""},
    {"WatchListItem", kWatchListItem, kItemKey, ""}, {"Templates", kTemplates, kIdKey, ""},
    {"Settings", kSettings, kSettingsKey, ""},       {"tempData", kTempData, {}, ""},
};

// Daily rows carry a deletion mark but are removed outright when the update stream deletes them.
constexpr TableDef kMarketDailyDef = {"MARKETDAILY", kMarketDaily, kDailyKey, ""};

// The key orders a market's rows by day first; the chart reads one company's rows by day, which
// without this index means reading the whole market.
constexpr std::string_view kByCompanyColumns[] = {"COMPANYID", "DATE"};
// The index name is the table name plus this suffix; for example, MARKETDAILY3 gets
// MARKETDAILY3_BY_COMPANY.
constexpr IndexDef kMarketDailyIndexes[] = {{"_BY_COMPANY", kByCompanyColumns}};

// Names come from the tables above, never from data; quoting keeps words such as ORDER and DATE usable.
std::string quoted(std::string_view name) {
    // For example, ORDER becomes "ORDER", with the double quotes included in the text.
    return "\"" + std::string(name) + "\"";
}

// Text and LongText both become TEXT COLLATE NOCASE, so comparisons and the key ignore letter
// case. A Boolean is held to 0 or 1 and defaults to 0, so an insert that leaves out the deletion
// mark gives a live row. Dates are stored as text.
std::string columnSql(const Column& column) {
    std::string sql = quoted(column.name);
    switch (column.type) {
        case Integer:
            return sql + " INTEGER";
        case Text:
        case LongText:
            return sql + " TEXT COLLATE NOCASE";
        case Boolean:
            return sql + " INTEGER NOT NULL DEFAULT 0 CHECK (" + quoted(column.name) + " IN (0, 1))";
        case Date:
            return sql + " TEXT";
        case Double:
            return sql + " REAL";
    }
    // Reached only for a value outside the enumerators, which then gets a column with no declared
    // type.
    return sql;
}

// An empty tableName selects the definition's own name, which lets the single MARKETDAILY
// definition serve every per-market table.
std::string nameOf(const TableDef& table, std::string_view tableName) {
    return quoted(tableName.empty() ? table.name : tableName);
}

// For example, DATE and COMPANYID give "DATE", "COMPANYID", with no comma before the first name.
std::string quotedList(std::span<const std::string_view> names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        list += (i > 0 ? ", " : "") + quoted(names[i]);
    }
    return list;
}

// For Split this builds CREATE TABLE IF NOT EXISTS "Split" (... , PRIMARY KEY ("SPLITDATE",
// "COMPANYID")) WITHOUT ROWID, with one column clause per Column in order.
std::string tableSql(std::string_view create, const TableDef& table, std::string_view tableName) {
    std::string sql = std::string(create) + nameOf(table, tableName) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        sql += (i > 0 ? ", " : "") + columnSql(table.columns[i]);
    }
    if (!table.key.empty()) {
        sql += ", PRIMARY KEY (" + quotedList(table.key) + ")";
    }
    sql += ")";
    // A composite key is the table's natural order; no separate row id is needed.
    if (table.key.size() > 1) {
        sql += " WITHOUT ROWID";
    }
    return sql;
}

// Lists every table in the database in name order and keeps only those whose names pass
// IsMarketDailyTableName.
std::vector<std::string> dailyTablesIn(db::Connection& connection) {
    std::vector<std::string> tables;
    for (db::RowSet rows =
             connection.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {},
                              db::CursorType::ForwardOnly);
         !rows.eof(); rows.moveNext()) {
        std::string name = rows.textOrEmpty(0);
        if (IsMarketDailyTableName(name)) {
            tables.push_back(std::move(name));
        }
    }
    return tables;
}

}  // namespace

std::span<const TableDef> MarketTables() {
    return kTables;
}

// The match is exact and case-sensitive, unlike the case-insensitive lookup in ServerSql; an
// unknown name throws invalid_argument.
const TableDef& MarketTable(std::string_view name) {
    for (const TableDef& table : kTables) {
        if (table.name == name) {
            return table;
        }
    }
    throw std::invalid_argument("no market table " + std::string(name));
}

const TableDef& MarketDailyTable() {
    return kMarketDailyDef;
}

// For example, market 12 gives MARKETDAILY12 and market -3 gives MARKETDAILY-3, which
// IsMarketDailyTableName also accepts.
std::string MarketDailyTableName(std::int32_t marketId) {
    return std::string(kMarketDailyDef.name) + std::to_string(marketId);
}

// IF NOT EXISTS makes repeated calls harmless, but a table that already exists keeps its old
// columns.
std::string CreateTableSql(const TableDef& table, std::string_view tableName) {
    return tableSql("CREATE TABLE IF NOT EXISTS ", table, tableName);
}

std::string CreateTemporaryTableSql(const TableDef& table) {
    return tableSql("CREATE TEMP TABLE IF NOT EXISTS ", table, {});
}

// Compares in lower case after the prefix, then allows one optional minus sign and requires at
// least one digit. MarketDaily7 passes; marketdaily, marketdaily- and marketdaily7a do not. The
// size check guarantees that number.front() has a character to read.
bool IsMarketDailyTableName(std::string_view name) {
    constexpr std::string_view prefix = "marketdaily";
    const std::string low = AsciiLower(name);
    if (low.size() <= prefix.size() || !low.starts_with(prefix)) {
        return false;
    }
    std::string_view number = std::string_view(low).substr(prefix.size());
    if (number.front() == '-') {
        number.remove_prefix(1);
    }
    return !number.empty() && std::ranges::all_of(number, [](char c) { return c >= '0' && c <= '9'; });
}

// Because the index name includes the table name, each daily table gets a distinct index, and IF
// NOT EXISTS skips an index already made.
std::string CreateIndexSql(const IndexDef& index, std::string_view tableName) {
    const std::string indexName = std::string(tableName) + std::string(index.nameSuffix);
    return "CREATE INDEX IF NOT EXISTS " + quoted(std::string_view(indexName)) + " ON " + quoted(tableName) +
           " (" + quotedList(index.columns) + ")";
}

// Settings, for example, gives INSERT INTO "Settings" ("SettingName", "VALUE", "Description")
// VALUES (?, ?, ?), with one mark per column of the definition.
std::string InsertSql(const TableDef& table, std::string_view tableName) {
    std::string columns;
    std::string marks;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        columns += (i > 0 ? ", " : "") + quoted(table.columns[i].name);
        marks += i > 0 ? ", ?" : "?";
    }
    return "INSERT INTO " + nameOf(table, tableName) + " (" + columns + ") VALUES (" + marks + ")";
}

// A table with no deletion mark gets the always-true condition "1", so callers can always put the
// result after WHERE.
std::string LiveRowsCondition(const TableDef& table) {
    return table.deletedColumn.empty() ? std::string("1") : quoted(table.deletedColumn) + " = 0";
}

// Only the fixed tables are created here; a market's daily table comes from
// EnsureMarketDailyTable.
void CreateMarketSchema(db::Connection& connection) {
    for (const TableDef& table : kTables) {
        connection.execute(CreateTableSql(table));
    }
}

// For a market whose table already exists, this call only adds an index that is missing.
void EnsureMarketDailyTable(db::Connection& connection, std::int32_t marketId) {
    const std::string name = MarketDailyTableName(marketId);
    connection.execute(CreateTableSql(kMarketDailyDef, name));
    for (const IndexDef& index : kMarketDailyIndexes) {
        connection.execute(CreateIndexSql(index, name));
    }
}

// Adds the index to daily tables that already exist, for example in a database created before the
// index was defined.
void IndexMarketDailyTables(db::Connection& connection) {
    for (const std::string& table : dailyTablesIn(connection)) {
        for (const IndexDef& index : kMarketDailyIndexes) {
            connection.execute(CreateIndexSql(index, table));
        }
    }
}

// MAX over a table with no rows is NULL, which gives 1; otherwise, a maximum of 41 gives 42.
// Deleted-marked rows count too, since no condition filters them.
std::int32_t NextNumber(db::Connection& connection, const TableDef& table, std::string_view column) {
    db::RowSet rows = connection.query("SELECT MAX(" + quoted(column) + ") FROM " + nameOf(table, {}));
    return rows.isNull(0) ? 1 : rows.int32(0) + 1;
}

// The same as the overload above, but the maximum is taken only over rows whose groupColumn equals
// the bound group value, so a group with no rows starts at 1.
std::int32_t NextNumber(db::Connection& connection, const TableDef& table, std::string_view column,
                        std::string_view groupColumn, std::int32_t group) {
    db::RowSet rows = connection.query("SELECT MAX(" + quoted(column) + ") FROM " + nameOf(table, {}) +
                                           " WHERE " + quoted(groupColumn) + " = ?",
                                       {group});
    return rows.isNull(0) ? 1 : rows.int32(0) + 1;
}

}  // namespace tarnwick
