// The work table step by step over the fixture market (ChartFillFixture.h).
#include <gtest/gtest.h>

#include <utility>

#include "ChartFillFixture.h"
#include "appchart/fill/FillPeriod.h"
#include "appchart/fill/TempDataTable.h"
#include "appdata/MarketQueries.h"

namespace tarnwick::chart::test {
namespace {

// Each test gets a fresh fixture and, with it, a fresh work table over the fixture market, so no
// test sees rows or scaling left by another.
class TempDataTableTest : public ChartFillTest {
protected:
    // A member initializer runs after the base class constructor, so db() already returns the
    // fixture's connection when the table is built.
    TempDataTable table{db()};
};

TEST_F(TempDataTableTest, LastDayOfTheMarket) {
    // The fixture market's last daily row falls on 8 March 2005.
    EXPECT_EQ(table.lastMarketDate(kMarket), day(2005, 3, 8));
    EnsureMarketDailyTable(db(), 4);
    // Market 4's daily table exists but holds no rows, so there is no last date and the result is
    // nullopt rather than an error.
    EXPECT_EQ(table.lastMarketDate(4), std::nullopt);
}

TEST_F(TempDataTableTest, RebuildTakesTheCompanysRowsFromTheStart) {
    addDay(day(1978, 6, 1), kCompany, 1, 1, 1, 1, 1, 1);
    // A stray row left in the work table must not survive a rebuild; the final counts only add up
    // when rebuild empties the table first.
    exec(R"(INSERT INTO "tempData" ("Date") VALUES ('1999-01-01'))");
    const db::Date last = day(2005, 3, 8);
    // The all-time period from 8 March counts 6 rows, leaving out the 1978 row just added, while a
    // start of -1 on the next line reaches it and counts 7.
    EXPECT_EQ(table.rebuild(kMarket, kCompany, kSector, PeriodStart(kPeriodAll, last)), 6);
    EXPECT_EQ(table.rebuild(kMarket, kCompany, kSector, PeriodStart(-1, last)), 7);
    // Starting on 4 March keeps only the last three days of the six.
    EXPECT_EQ(table.rebuild(kMarket, kCompany, kSector, day(2005, 3, 4)), 3);
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "tempData")"), 3);
    EXPECT_EQ(text(R"(SELECT MIN("Date") FROM "tempData")"), "2005-03-04");
}

TEST_F(TempDataTableTest, IndexClosesAndTheirScaling) {
    table.rebuild(kMarket, kCompany, kSector, day(2005, 1, 1));
    // Before scaleIndexes, index closes are copied raw, and a day with no sector row stays NULL.
    EXPECT_EQ(text(R"(SELECT "IndustryIndex" FROM "tempData" WHERE "Date" = '2005-03-02')"), "<NULL>");
    EXPECT_EQ(text(R"(SELECT "GeneralIndex" FROM "tempData" WHERE "Date" = '2005-03-02')"), "1010");
    table.addEmptyDays(day(2005, 3, 8));
    // Thirty empty days follow 8 March: 23 to the end of March plus 7 in April, ending on 7 April.
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM "tempData" WHERE "CompanyID" IS NULL)"), 30);
    EXPECT_EQ(text(R"(SELECT MAX("Date") FROM "tempData")"), "2005-04-07");

    const IndexScaling scaling = table.scaleIndexes();
    ASSERT_TRUE(scaling.sector && scaling.general);
    // The first day with both indexes has close 42, sector 100 and general 1000, which gives these
    // factors.
    EXPECT_DOUBLE_EQ(*scaling.sector, 42.0 / 100);
    EXPECT_DOUBLE_EQ(*scaling.general, 42.0 / 1000);
    const std::vector<TempDataRow> rows = table.rowsByDate();
    ASSERT_EQ(rows.size(), 36u);
    // The work table is the connection's temporary copy, so the stored table of the same name
    // stays empty.
    EXPECT_EQ(count(R"(SELECT COUNT(*) FROM main."tempData")"), 0) << "the work table's rows reach the file";
    EXPECT_DOUBLE_EQ(*rows[0].industryIndex, 42);
    EXPECT_DOUBLE_EQ(*rows[5].generalIndex, 1050 * 0.042);
    // The last row is an empty day, so it has no closing price.
    EXPECT_FALSE(rows[35].closingPrice);
}

// Index closes scaled as they are copied equal, bit for bit, those scaled after the copy, whatever day
// the scaling starts on (each market below changes the one before; 10 is the company, 20 and 30 its
// sector and general index).
TEST_F(TempDataTableTest, IndexClosesScaledAsTheyAreCopiedAreThoseScaledAfter) {
    // Each change is applied on top of those before it; the first is an empty script, so the
    // market is tested as the fixture made it.
    const std::pair<const char*, const char*> markets[] = {
        {"as made", ""},
        {"no sector close on the first day",
         R"(DELETE FROM "MARKETDAILY1" WHERE "COMPANYID" = 20 AND "DATE" = '2005-03-01')"},
        {"no company close on the first day both are known",
         R"(UPDATE "MARKETDAILY1" SET "ClosingPrice" = NULL WHERE "COMPANYID" = 10 AND "DATE" = '2005-03-03')"},
        {"a second sector index",
         R"(INSERT INTO "Company" ("ID", "MARKET_ID", "CATEGORY_ID", "IS_INDEX") VALUES (25, 1, 2, 1);)"
         R"(INSERT INTO "MARKETDAILY1" ("DATE", "COMPANYID", "ClosingPrice") VALUES ('2005-03-04', 25, 555);)"
         R"(UPDATE "MARKETDAILY1" SET "ClosingPrice" = 7 WHERE "COMPANYID" = 10 AND "DATE" = '2005-03-03')"},
        {"a general index of zero", R"(UPDATE "MARKETDAILY1" SET "ClosingPrice" = 0 WHERE "COMPANYID" = 30)"},
        {"no day with both", R"(DELETE FROM "MARKETDAILY1" WHERE "COMPANYID" = 30)"},
    };
    const db::Date start = day(2005, 1, 1);
    for (const auto& [name, change] : markets) {
        db().executeScript(change);
        table.rebuild(kMarket, kCompany, kSector, start);
        const IndexScaling after = table.scaleIndexes();
        const std::vector<TempDataRow> expected = table.rowsByDate();
        // scalingAhead works out the factors before anything is copied; they must equal those that
        // scaleIndexes found over the copied rows.
        const IndexScaling ahead = table.scalingAhead(kMarket, kCompany, kSector, start);
        EXPECT_EQ(ahead.sector, after.sector) << name;
        EXPECT_EQ(ahead.general, after.general) << name;
        table.rebuild(kMarket, kCompany, kSector, start, ahead);
        // TempDataRow equality compares the doubles exactly, so scaling during the copy must round
        // the same way as scaling afterwards.
        EXPECT_EQ(table.rowsByDate(), expected) << name;
    }
}

// Index 25 has a row only on 4 March, so rows[3] takes its 555 while the other days keep index
// 20's closes (100 and 108).
TEST_F(TempDataTableTest, OfSeveralSectorIndexesTheHighestNumberWinsWhereItHasARow) {
    addCompany(25, "BN2", "Second Banks Index", kSector, true);
    addDay(day(2005, 3, 4), 25, 0, 0, 0, 555, 0, 0);
    // An index of the same sector number in another market is not the company's sector index.
    exec(
        R"(INSERT INTO "Company" ("ID", "NAME", "MARKET_ID", "CATEGORY_ID", "IS_INDEX") VALUES (26, 'x', 2, 2, 1))");
    // Index 26 has a close on 1 March, yet rows[0] keeps 100, because it belongs to market 2.
    addDay(day(2005, 3, 1), 26, 0, 0, 0, 777, 0, 0);
    table.rebuild(kMarket, kCompany, kSector, day(2005, 1, 1));
    const std::vector<TempDataRow> rows = table.rowsByDate();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(*rows[0].industryIndex, 100);
    EXPECT_EQ(*rows[3].industryIndex, 555);
    EXPECT_EQ(*rows[4].industryIndex, 108);
}

TEST_F(TempDataTableTest, ScalingWaitsForTheFirstDayBothIndexesAreKnown) {
    // With the general index missing before 4 March, 4 March is the first day both indexes are
    // known.
    exec(R"(DELETE FROM "MARKETDAILY1" WHERE "COMPANYID" = 30 AND "DATE" < '2005-03-04')");
    table.rebuild(kMarket, kCompany, kSector, day(2005, 1, 1));
    const IndexScaling scaling = table.scaleIndexes();
    // 4 March: close 24, sector 106, general 1030.
    EXPECT_DOUBLE_EQ(*scaling.sector, 24.0 / 106);
    EXPECT_DOUBLE_EQ(*scaling.general, 24.0 / 1030);
}

TEST_F(TempDataTableTest, NoDayWithBothIndexesLeavesThemUnscaled) {
    exec(R"(DELETE FROM "MARKETDAILY1" WHERE "COMPANYID" = 20)");
    table.rebuild(kMarket, kCompany, kSector, day(2005, 1, 1));
    const IndexScaling scaling = table.scaleIndexes();
    EXPECT_FALSE(scaling.sector);
    EXPECT_FALSE(scaling.general);
    // Both factors stay empty when no day has a sector close, so even the general index stays raw
    // at 1050.
    EXPECT_EQ(text(R"(SELECT "GeneralIndex" FROM "tempData" WHERE "Date" = '2005-03-08')"), "1050");
}

TEST_F(TempDataTableTest, SplitsAdjustFromTheStartOnly) {
    table.rebuild(kMarket, kCompany, kSector, day(2005, 1, 1));
    // Adjusting from 2 March leaves 1 March as stored.
    table.adjustForSplits(GetSplits(kCompany, day(2005, 3, 2), day(2005, 3, 8)), day(2005, 3, 2));
    table.addEmptyDays(day(2005, 3, 8));
    table.scaleIndexes();
    const std::vector<TempDataRow> rows = table.rowsByDate();
    ASSERT_EQ(rows.size(), 6u + kEmptyDays);
    // rowsAsAdded returns the rows in the order they were inserted; after a rebuild, that order is
    // already by date.
    EXPECT_EQ(table.rowsAsAdded(), rows) << "a rebuilt table is in date order as it stands";
    EXPECT_EQ(*rows[0].openingPrice, 40);
    EXPECT_EQ(*rows[1].openingPrice, 10.5);
    EXPECT_EQ(*rows[1].totalShares, 800);
    EXPECT_EQ(*rows[1].totalAmount, 8000);  // the amount is never adjusted
    // The split value 11 × 1.05 and ratio 2 land on 3 March, the third row.
    EXPECT_EQ(*rows[2].split, 11 * 1.05);
    EXPECT_EQ(*rows[2].splitRatio, 2);
    EXPECT_EQ(table.closesOn(day(2005, 3, 2)).close, 11);
    // closesOn gives no close for 5 March.
    EXPECT_EQ(table.closesOn(day(2005, 3, 5)).close, std::nullopt);
}

}  // namespace
}  // namespace tarnwick::chart::test
