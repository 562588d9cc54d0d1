/*
 * Tests the market record classes against the fixture's database. Each record parses one
 * pipe-separated update line into its fields and is then stored with InsertDB, ChangeDataTag or
 * ChangeNotesTag. The tests check the stored rows and the log through the fixture's helpers
 * (count, text, exec, logRecords, logged). A record must be parsed or filled in before InsertDB is
 * called, and a second InsertDB with the same ID updates the first row instead of adding one.
 */
#include "MarketDbFixture.h"
#include "appdata/ProcNames.h"
#include "appdata/records/clsCategory.h"
#include "appdata/records/clsCompany.h"
#include "appdata/records/clsMarket.h"

using namespace tarnwick;
using namespace std::chrono;

namespace {

using MarketRecords = MarketDbTest;

// EXPECT_TRUE does not stop the test, so a failed parse is reported and the record is still
// returned for the caller's own checks.
clsCompany companyFrom(const std::string& line) {
    clsCompany company;
    EXPECT_TRUE(company.ParseParameters(line)) << line;
    return company;
}

}  // namespace

TEST_F(MarketRecords, ParseMarketLine) {
    clsMarket market;
    ASSERT_TRUE(market.ParseParameters("7|Cairo|\xD9\x85\xD8\xB5\xD8\xB1|CASE|NO"));
    EXPECT_EQ(market.ID, 7);
    EXPECT_EQ(market.Name, "Cairo");
    EXPECT_EQ(market.AName, "\u0645\u0635\u0631");
    EXPECT_EQ(market.Aprev, "CASE");
    EXPECT_FALSE(market.isDeleted);
    // Only "NO" in the last field means not deleted; an empty field counts as deleted.
    ASSERT_TRUE(market.ParseParameters("7|Cairo|x|CASE|"));
    EXPECT_TRUE(market.isDeleted);
}

TEST_F(MarketRecords, ShortAndMalformedLinesChangeNothing) {
    struct Case {
        const char* line;
        bool logs;
    };
    // Case rules: an empty line and a lone ID fail without logging. Wrong field counts (2 or 4
    // instead of 5), a non-numeric ID and an 11-digit ID fail and log one record each. A failed
    // parse leaves ID and Name as they were.
    const Case cases[] = {
        {"", false},
        {"7", false},
        {"7|Cairo", true},
        {"7|Cairo|x|y", true},
        {"x7|Cairo|a|b|NO", true},
        {"99999999999|C|a|b|NO", true},
    };
    for (const Case& tc : cases) {
        clsMarket market;
        market.ID = 1;
        market.Name = "kept";
        // The log count is taken before each case, so every case is judged by its own new records.
        const int before = logRecords();
        EXPECT_FALSE(market.ParseParameters(tc.line)) << tc.line;
        EXPECT_EQ(market.ID, 1) << tc.line;
        EXPECT_EQ(market.Name, "kept") << tc.line;
        EXPECT_EQ(logRecords() - before, tc.logs ? 1 : 0) << tc.line;
    }
    EXPECT_TRUE(logged(procname::kClsMarketParseParameters));
}

TEST_F(MarketRecords, CompanyLineOfTwoFieldsFailsAndLogsOnce) {
    clsCompany company;
    // Two fields are too few for a company: it fails with exactly one log record and leaves ID at
    // 0.
    EXPECT_FALSE(company.ParseParameters("5|ABC"));
    EXPECT_EQ(logRecords(), 1);
    EXPECT_TRUE(logged("clsComapny_ParseParameters"));
    EXPECT_EQ(company.ID, 0);
}

TEST_F(MarketRecords, ParseCompanyLine) {
    const clsCompany c = companyFrom("12|ORWE|Oriental Weavers|\xD8\xA7|3|4|Carpets|NO|NO");
    EXPECT_EQ(c.ID, 12);
    EXPECT_EQ(c.Symbol, "ORWE");
    EXPECT_EQ(c.Name, "Oriental Weavers");
    EXPECT_EQ(c.AName, "\u0627");
    EXPECT_EQ(c.Market_ID, 3);
    EXPECT_EQ(c.Category_ID, 4);
    EXPECT_EQ(c.Description, "Carpets");
    EXPECT_FALSE(c.IS_INDEX);
    EXPECT_FALSE(c.isDeleted);
    // Empty middle fields are accepted; "YES" makes it an index, and "x" in the last field counts
    // as deleted.
    const clsCompany index = companyFrom("13|CASE30|Index||3|4||YES|x");
    EXPECT_TRUE(index.IS_INDEX);
    EXPECT_TRUE(index.isDeleted);
}

TEST_F(MarketRecords, CategoryDeletionFlagAsText) {
    struct Case {
        const char* line;
        const char* isDeleted;
        std::int64_t stored;
    };
    // isDeleted is kept as the text "False" or "True" and stored as 0 or 1. All three cases reuse
    // ID 4, so the single row left proves each InsertDB replaced the previous one.
    const Case cases[] = {
        {"4|Banks|b|BK|NO", "False", 0}, {"4|Banks|b|BK|YES", "True", 1}, {"4|Banks|b|BK|", "True", 1}};
    for (const Case& tc : cases) {
        clsCategory category;
        ASSERT_TRUE(category.ParseParameters(tc.line));
        EXPECT_EQ(category.isDeleted, tc.isDeleted);
        category.InsertDB();
        EXPECT_EQ(count(R"(SELECT isDELETED FROM Category WHERE ID = 4)"), tc.stored) << tc.line;
    }
    EXPECT_EQ(count("SELECT count(*) FROM Category"), 1);
    EXPECT_EQ(logRecords(), 0);
}

TEST_F(MarketRecords, CategoryWithANonBooleanMarkIsLoggedNotStored) {
    clsCategory category;
    category.ID = 2;
    // Because isDeleted is text, a value other than "True" or "False" can reach InsertDB. It is
    // logged and no row is written.
    category.isDeleted = "maybe";
    category.InsertDB();
    EXPECT_EQ(count("SELECT count(*) FROM Category"), 0);
    EXPECT_TRUE(logged(procname::kClsCategoryInsertDB));
}

TEST_F(MarketRecords, MarketInsertThenUpdateKeepsTheTags) {
    clsMarket market;
    ASSERT_TRUE(market.ParseParameters("12|Tadawul|t|TASI|NO"));
    market.InsertDB();
    // Storing a market also creates its daily table, named from its ID (12 gives MARKETDAILY12).
    EXPECT_TRUE(db().tableExists("MARKETDAILY12"));
    // with its index by company, so that the chart's read of a company takes only its rows
    EXPECT_EQ(text("SELECT group_concat(name) FROM pragma_index_info('MARKETDAILY12_BY_COMPANY')"),
              "COMPANYID,DATE");
    EXPECT_EQ(text("SELECT UpdateDataTag FROM Markets WHERE ID = 12"), "<NULL>");

    market.UpdateDataTag = "D-1";
    market.ChangeDataTag();
    market.UpdateNotesTag = "N-1";
    market.ChangeNotesTag();
    // The second insert with ID 12 rewrites the name fields and deletion flag ("YES" becomes 1).
    // It keeps the two tags set in between, and there is still one row.
    ASSERT_TRUE(market.ParseParameters("12|Saudi|s|SA|YES"));
    market.InsertDB();
    EXPECT_EQ(count("SELECT count(*) FROM Markets"), 1);
    EXPECT_EQ(
        text("SELECT NAME || '/' || ANAME || '/' || APREV || '/' || isDELETED || '/' || UpdateDataTag || '/' "
             "|| UpdateNotesTag FROM Markets WHERE ID = 12"),
        "Saudi/s/SA/1/D-1/N-1");
    EXPECT_EQ(logRecords(), 0);
}

TEST_F(MarketRecords, QuotesAreStoredAsTyped) {
    clsMarket market;
    // Quotes, and a tag shaped like SQL, must come back exactly as typed.
    ASSERT_TRUE(market.ParseParameters(R"(1|Bob's "Big" Board|a'b|"|NO)"));
    market.InsertDB();
    EXPECT_EQ(text("SELECT NAME FROM Markets WHERE ID = 1"), R"(Bob's "Big" Board)");
    EXPECT_EQ(text("SELECT APREV FROM Markets WHERE ID = 1"), R"(")");
    market.UpdateDataTag = R"(x" WHERE 1=1; --)";
    market.ChangeDataTag();
    EXPECT_EQ(text("SELECT UpdateDataTag FROM Markets WHERE ID = 1"), R"(x" WHERE 1=1; --)");
    EXPECT_EQ(logRecords(), 0);
}

TEST_F(MarketRecords, StoringAnExistingCompanyKeepsItsDrawings) {
    companyFrom("5|ABC|Abc Co|a|1|2|first|NO|NO").InsertDB();
    exec("UPDATE Company SET DrawingInfo = 'lines', AnnotationInfo = 'notes' WHERE ID = 5");
    // The update line carries no drawing or annotation fields, so re-storing company 5 must leave
    // those two columns untouched.
    companyFrom(R"(5|ABD|Abd "Co"|b|3|4|second|YES|YES)").InsertDB();
    EXPECT_EQ(count("SELECT count(*) FROM Company"), 1);
    EXPECT_EQ(
        text("SELECT TICKER || '/' || NAME || '/' || ANAME || '/' || MARKET_ID || '/' || CATEGORY_ID || '/' "
             "|| DESCRIPTION || '/' || IS_INDEX || '/' || IsDELETED || '/' || DrawingInfo || '/' || "
             "AnnotationInfo FROM Company"),
        R"(ABD/Abd "Co"/b/3/4/second/1/1/lines/notes)");
}

TEST_F(MarketRecords, CompanyInsertErrorsReachTheCaller) {
    // With the connection closed, the error comes out of InsertDB as db::Error and, unlike parse
    // failures, nothing is logged.
    db().close();
    clsCompany company;
    EXPECT_THROW(company.InsertDB(), db::Error);
    EXPECT_EQ(logRecords(), 0);
}

TEST_F(MarketRecords, GetNotesNewestFirstInTheDisplayLanguage) {
    exec("INSERT INTO Notes VALUES (1, '2005-01-02', 5, 'old', NULL, 0, 'N', 0)");
    exec("INSERT INTO Notes VALUES (2, '2006-01-02', 5, NULL, 'arabic', 1, NULL, 1)");
    exec("INSERT INTO Notes VALUES (3, '2007-01-02', 6, 'other company', 'x', 0, 'N', 0)");
    clsCompany company;
    company.ID = 5;
    // Notes 1 and 2 belong to company 5; note 3 belongs to company 6 and is excluded. Note 2
    // (2006) comes before note 1 (2005). Its NULL text and NULL isNew read as empty strings, and
    // its HasImage comes from the stored 1.
    auto notes = company.GetNotes();
    ASSERT_EQ(notes.count(), 2u);
    EXPECT_EQ(notes.at(0).ID, 2);  // deleted notes are listed too
    EXPECT_EQ(notes.at(0).Text, "");
    EXPECT_EQ(notes.at(0).isNew, "");
    EXPECT_TRUE(notes.at(0).HasImage);
    EXPECT_EQ(notes.item("ID_1").Text, "old");
    EXPECT_EQ(notes.item("ID_1").NoteDate, (year_month_day{2005y, January, 2d}));
    EXPECT_EQ(notes.item("ID_1").isNew, "N");

    // gArabic makes Text read the Arabic column, so note 1, whose Arabic text is NULL, now shows
    // an empty string.
    gArabic = true;
    notes = company.GetNotes();
    EXPECT_EQ(notes.item("ID_2").Text, "arabic");
    EXPECT_EQ(notes.item("ID_1").Text, "");
    EXPECT_EQ(logRecords(), 0);
}
