/*
 * Tests Connection end to end on in-memory and temporary-file databases. They cover opening rules,
 * value round trips and getter error numbers, the statement cache, row-set cursors, and closing.
 * They also cover copies made by VACUUM INTO, the defensive settings, recovery from
 * write-ahead-log mode, confined statements under a table-and-function authorizer, and work
 * limits. Each check of a failure goes through errorOf, so it reads the raised Error's kind,
 * number or text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "db/Connection.h"
#include "db/Error.h"
#include "testsupport/TempFolder.h"

using namespace std::chrono;
using testsupport::TempFolder;

namespace {

// Runs the action and returns the db::Error it raises. If nothing is raised, it records a test
// failure and returns an Error of number 0. Exceptions of other types are not caught and fail the
// test.
db::Error errorOf(auto&& action) {
    try {
        action();
    } catch (const db::Error& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return db::Error(db::ErrorKind::Provider, 0, "");
}

// Table t holds one column per value kind the tests store, with k as the integer primary key.
db::Connection tableOfValues() {
    db::Connection c = db::Connection::openInMemory();
    c.execute("CREATE TABLE t (k INTEGER PRIMARY KEY, i INTEGER, r REAL, s TEXT, d TEXT, b INTEGER)");
    return c;
}

}  // namespace

TEST(Connection, MissingFileIsRefusedAndNeverCreated) {
    TempFolder folder;
    const auto file = folder / "MQMKD.mqd";
    // Both opening functions check for a regular file first, so a missing one is refused before
    // the engine could create it.
    for (auto open : {&db::Connection::openExisting, &db::Connection::openReadOnly}) {
        const db::Error e = errorOf([&] { open(file); });
        EXPECT_EQ(e.kind(), db::ErrorKind::NotFound);
        EXPECT_NE(e.description().find("MQMKD.mqd"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(Connection, FileThatIsNotADatabaseFailsAtOpen) {
    TempFolder folder;
    const auto file = folder / "junk.mqd";
    // A text file is a regular file, so it passes the existence check. Reading the schema at open
    // then fails with a Provider error.
    std::ofstream(file) << "this is not a database file, just some text long enough to be read";
    EXPECT_EQ(errorOf([&] { db::Connection::openExisting(file); }).kind(), db::ErrorKind::Provider);
}

TEST(Connection, CreateNewRefusesAnExistingFile) {
    TempFolder folder;
    const auto file = folder / "new.mqd";
    { db::Connection::createNew(file).execute("CREATE TABLE x (a INTEGER)"); }
    // tableExists compares names case-insensitively, so "X" finds table x.
    EXPECT_TRUE(db::Connection::openExisting(file).tableExists("X"));
    errorOf([&] { db::Connection::createNew(file); });
}

TEST(Connection, ValuesRoundTripAsStored) {
    db::Connection c = tableOfValues();
    const std::string quoted = "Al \"Quds\" 'Bank'";
    // 5000000000 is above the 32-bit range, so this tests the 64-bit path. The quoted text holds
    // both kinds of quote mark.
    c.execute("INSERT INTO t VALUES (1, ?, ?, ?, ?, ?)",
              {std::int64_t{5000000000}, 1.25, quoted, db::Date{2005y, March, 9d}, true});
    c.execute("INSERT INTO t VALUES (2, ?, ?, ?, ?, ?)", {db::Null{}, db::Null{}, "", db::Null{}, false});

    db::RowSet rows = c.query("SELECT i, r, s, d, b, typeof(b) AS tb FROM t ORDER BY k");
    // Column names match case-insensitively: "I" reads column i.
    EXPECT_EQ(rows.int64("I"), 5000000000);
    EXPECT_DOUBLE_EQ(rows.real("r"), 1.25);
    EXPECT_EQ(rows.text("s"), quoted);
    EXPECT_EQ(rows.text("d"), "2005-03-09");  // dates are ISO text
    EXPECT_EQ(rows.date("d"), (db::Date{2005y, March, 9d}));
    EXPECT_EQ(rows.int32("b"), 1);  // Booleans are 0/1 integers
    EXPECT_EQ(rows.text("tb"), "integer");
    EXPECT_TRUE(rows.boolean("b"));
    rows.moveNext();
    EXPECT_TRUE(rows.isNull("i"));
    EXPECT_EQ(rows.text("i"), std::nullopt);  // NULL is told from empty text
    EXPECT_EQ(rows.text("s"), std::string());
    EXPECT_FALSE(rows.boolean("b"));
    rows.moveNext();
    EXPECT_TRUE(rows.eof());
}

TEST(Connection, GettersRaiseTheApplicationErrorNumbers) {
    db::Connection c = tableOfValues();
    // 'no date' is not a date. 3000000000 is above the int32 maximum of 2147483647, which gives
    // the overflow case below.
    c.execute("INSERT INTO t VALUES (1, NULL, 2.5, 'abc', 'no date', 3000000000)");
    db::RowSet rows = c.query("SELECT * FROM t");
    struct Case {
        const char* name;
        std::function<void()> read;
        std::int32_t number;
    };
    const Case cases[] = {
        {"null into int", [&] { rows.int32("i"); }, 94},
        {"null into date", [&] { rows.date("i"); }, 94},
        {"fraction into int", [&] { rows.int32("r"); }, 13},
        {"text into real", [&] { rows.real("s"); }, 13},
        {"bad date", [&] { rows.date("d"); }, 13},
        {"int overflow", [&] { rows.int32("b"); }, 6},
        {"unknown column", [&] { rows.value("nope"); }, 3265},
        {"column past end", [&] { rows.value(6); }, 3265},
    };
    for (const Case& tc : cases) {
        EXPECT_EQ(errorOf(tc.read).number(), tc.number) << tc.name;
    }
    // There is one row, so this move reaches the end. Reading or moving further raises.
    rows.moveNext();
    EXPECT_EQ(errorOf([&] { rows.value(0); }).number(), 3021);
    EXPECT_EQ(errorOf([&] { rows.moveNext(); }).number(), 3021);
}

TEST(Connection, DatesPastTheFourDigitYearsAreNeverStored) {
    db::Connection c = tableOfValues();
    const db::Error e = errorOf([&] {
        // A five-digit year is refused with a type-mismatch error before anything is stored.
        c.execute("INSERT INTO t (k, d) VALUES (1, ?)", {db::Date{year(20201), January, 5d}});
    });
    EXPECT_EQ(e.kind(), db::ErrorKind::TypeMismatch);
    EXPECT_EQ(e.number(), 13);
    EXPECT_EQ(errorOf([&] {
                  c.execute("INSERT INTO t (k, d) VALUES (2, ?)", {db::Date{year(99), January, 5d}});
              }).number(),
              13);
    // Both inserts failed, so the table stays empty.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM t").int32(0), 0);
}

TEST(Connection, RecordsAffectedCountsOnlyChangedRows) {
    db::Connection c = tableOfValues();
    EXPECT_EQ(c.execute("INSERT INTO t (k, i) VALUES (1, 1), (2, 1), (3, 2)"), 3);
    EXPECT_EQ(c.execute("UPDATE t SET r = 1 WHERE i = ?", {1}), 2);
    // A statement that changes no rows, such as CREATE, reports 0.
    EXPECT_EQ(c.execute("CREATE TABLE u (a INTEGER)"), 0);
    EXPECT_EQ(c.execute("DELETE FROM t WHERE i = ?", {9}), 0);
}

// The first loop alternates two texts of one length that differ in one letter. Comparing against
// the last entry must still tell them apart. The hundred distinct texts overflow the 64-entry
// cache, so it is cleared, and the b statement must be prepared again afterwards.
TEST(Connection, KeptStatementsRunTheirOwnTextThroughAFullCache) {
    db::Connection c = db::Connection::openInMemory();
    c.execute("CREATE TABLE a (n INTEGER)");
    c.execute("CREATE TABLE b (n INTEGER)");
    // Texts of one length that differ in one letter, in turn, then more texts than the cache keeps.
    for (int n = 0; n < 3; ++n) {
        c.execute("INSERT INTO a (n) VALUES (?)", {n});
        c.execute("INSERT INTO b (n) VALUES (?)", {n * 10});
    }
    for (int n = 0; n < 100; ++n) {
        c.execute("INSERT INTO a (n) VALUES (? + " + std::to_string(n) + ")", {1000});
    }
    c.execute("INSERT INTO b (n) VALUES (?)", {5});
    c.execute("INSERT INTO b (n) VALUES (?)", {7});
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM a").int32(0), 103);
    // Table a gets 0 + 1 + 2 = 3 from the first loop. The second loop adds 1000 + n for n from 0
    // to 99, which is 100 * 1000 + 4950. That makes 103 rows in all.
    EXPECT_EQ(c.query("SELECT SUM(n) FROM a").int64(0), 3 + 100 * 1000 + 4950);
    // Table b gets 0 + 10 + 20 = 30, then 5 + 7 = 12.
    EXPECT_EQ(c.query("SELECT SUM(n) FROM b").int64(0), 30 + 12);
}

TEST(Connection, DuplicateKeyIsToldApartFromOtherErrors) {
    db::Connection c = db::Connection::openInMemory();
    c.execute("CREATE TABLE d (day TEXT, id INTEGER, PRIMARY KEY (day, id))");
    c.execute("INSERT INTO d VALUES ('2005-03-09', 1)");
    const db::Error dup = errorOf([&] { c.execute("INSERT INTO d VALUES ('2005-03-09', 1)"); });
    EXPECT_TRUE(dup.isDuplicateKey());
    EXPECT_EQ(dup.number(), db::errnum::kDuplicateKey);
    EXPECT_EQ(errorOf([&] { c.execute("INSERT INTO missing VALUES (1)"); }).kind(), db::ErrorKind::Provider);
    // One value for two placeholders is raised as a Provider error, not as a duplicate key.
    EXPECT_EQ(errorOf([&] { c.execute("INSERT INTO d VALUES (?, ?)", {1}); }).kind(),
              db::ErrorKind::Provider);
}

TEST(Connection, ForwardAndStaticRowSets) {
    db::Connection c = tableOfValues();
    c.execute("INSERT INTO t (k) VALUES (1), (2), (3)");
    db::RowSet fixed = c.query("SELECT k FROM t ORDER BY k", {}, db::CursorType::Static);
    // A static row set knows its row count and can move back to the first row.
    EXPECT_EQ(fixed.recordCount(), 3);
    fixed.moveNext();
    fixed.moveNext();
    EXPECT_EQ(fixed.int32(0), 3);
    fixed.moveFirst();
    EXPECT_EQ(fixed.int32(0), 1);

    db::RowSet forward = c.query("SELECT k FROM t ORDER BY k", {}, db::CursorType::ForwardOnly);
    // A forward-only set reports -1 as its count and refuses moveFirst.
    EXPECT_EQ(forward.recordCount(), -1);
    std::vector<int> seen;
    for (; !forward.eof(); forward.moveNext()) {
        seen.push_back(forward.int32("K"));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_THROW(forward.moveFirst(), db::Error);

    // A query with no rows is at its end straight away.
    db::RowSet none = c.query("SELECT k FROM t WHERE k > 9", {}, db::CursorType::ForwardOnly);
    EXPECT_TRUE(none.eof());
}

TEST(Connection, ClosedConnectionRefusesWorkEvenThroughOldStatements) {
    db::Connection c = tableOfValues();
    db::Statement insert = c.prepare("INSERT INTO t (k) VALUES (?)");
    insert.execute({1});
    c.close();
    // A statement prepared before close shares the connection's state, so it sees the close and
    // refuses.
    EXPECT_EQ(errorOf([&] { insert.execute({2}); }).number(), db::errnum::kClosed);
    EXPECT_EQ(errorOf([&] { c.execute("SELECT 1"); }).kind(), db::ErrorKind::Closed);
    // A default-constructed connection was never opened and is refused as well.
    db::Connection never;
    EXPECT_EQ(errorOf([&] { never.query("SELECT 1"); }).number(), 3704);
}

TEST(Connection, VacuumIntoWritesACompleteCopy) {
    TempFolder folder;
    {
        db::Connection c = db::Connection::createNew(folder / "a.mqd");
        c.execute("CREATE TABLE t (k INTEGER)");
        c.execute("INSERT INTO t VALUES (1), (2)");
        c.vacuumInto(folder / "b.mqd");
        // The first call created b.mqd, so the second is refused before writing anything.
        EXPECT_THROW(c.vacuumInto(folder / "b.mqd"), db::Error);  // never overwrites
        EXPECT_THROW(c.vacuumInto(folder / "no" / "c.mqd"), db::Error);
        // The copy into a missing folder fails, and no file is left at that path.
        EXPECT_FALSE(std::filesystem::exists(folder / "no" / "c.mqd"));
    }
    // The copy is a complete database that another connection can open.
    db::Connection copy = db::Connection::openReadOnly(folder / "b.mqd");
    EXPECT_EQ(copy.query("SELECT count(*) FROM t").int32(0), 2);
    EXPECT_THROW(copy.execute("INSERT INTO t VALUES (3)"), db::Error);  // read-only stays read-only
}

TEST(Connection, TextWithASecondStatementIsRefusedWhole) {
    db::Connection c = tableOfValues();
    // Trailing comments, blanks and empty statements after the first statement are accepted.
    c.execute("INSERT INTO t (k) VALUES (1); -- a trailing comment and blanks are fine\n ;  ");
    const db::Error e = errorOf([&] { c.execute("DELETE FROM t WHERE k = 1; DROP TABLE t"); });
    EXPECT_EQ(e.kind(), db::ErrorKind::Provider);
    EXPECT_TRUE(c.tableExists("t"));
    // The whole text is refused before any part of it runs, so the DELETE has no effect either.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM t").int32(0), 1);  // the first statement did not run either
}

namespace {

// Reads the whole file as bytes. Comparing these before and after shows a refused statement wrote
// nothing.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Rows of t and u may be read and changed, with lower() and count(); nothing else.
const db::Confinement kRules{
    [](std::string_view table) { return table == "t" || table == "u"; },
    [](std::string_view function) { return function == "lower" || function == "count"; },
};

}  // namespace

// createNew opens read-write, so it also switches to a rollback journal. The journal_mode check
// expects "delete".
TEST(Connection, EveryConnectionRunsWithTheDefensiveSettings) {
    TempFolder folder;
    db::Connection c = db::Connection::createNew(folder / "a.mqd");
    c.execute("CREATE TABLE t (k INTEGER)");
    // No schema-table writes even with writable_schema, no tokenizer pointers, no extensions.
    c.execute("PRAGMA writable_schema=ON");
    EXPECT_THROW(c.execute("UPDATE sqlite_master SET rootpage = 7"), db::Error);
    EXPECT_THROW(c.execute("INSERT INTO sqlite_master VALUES ('table', 'x', 'x', 9, 'CREATE TABLE x (a)')"),
                 db::Error);
    c.execute("PRAGMA writable_schema=OFF");
    EXPECT_THROW(c.query("SELECT fts3_tokenizer('simple', x'4141414141414141')"), db::Error);
    EXPECT_THROW(c.query("SELECT load_extension('libc.so.6')"), db::Error);
    EXPECT_EQ(c.query("PRAGMA trusted_schema").int32(0), 0);
    EXPECT_EQ(c.query("PRAGMA journal_mode").textOrEmpty(0), "delete");
    EXPECT_EQ(c.query("PRAGMA integrity_check").textOrEmpty(0), "ok");
}

TEST(Connection, TextHoldingANulIsRefused) {
    db::Connection c = tableOfValues();
    c.execute("INSERT INTO t (k) VALUES (1), (2)");
    // The explicit length of 26 keeps the NUL at offset 13 and the text after it. Without the
    // length, the string would end at the NUL.
    const std::string sql("DELETE FROM t\0 WHERE k = 1", 26);
    EXPECT_EQ(errorOf([&] { c.execute(sql); }).kind(), db::ErrorKind::Refused);
    EXPECT_EQ(errorOf([&] { c.executeConfined(sql, kRules); }).kind(), db::ErrorKind::Refused);
    EXPECT_EQ(errorOf([&] { c.executeScript(sql); }).kind(), db::ErrorKind::Refused);
    // Each of the three entry points refused the text whole, so neither row was deleted.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM t").int32(0), 2);
}

TEST(Connection, DatabaseLeftInWalModeIsRecoveredIntoARollbackJournal) {
    TempFolder folder;
    const auto file = folder / "w.mqd";
    { db::Connection::createNew(file).execute("CREATE TABLE t (k INTEGER)"); }
    db::Connection writer = db::Connection::openExisting(file);
    // The writer switches to write-ahead-log mode, so its inserted rows sit in the -wal file.
    EXPECT_EQ(writer.query("PRAGMA journal_mode=WAL").textOrEmpty(0), "wal");
    writer.execute("INSERT INTO t VALUES (1), (2)");
    ASSERT_TRUE(std::filesystem::exists(folder / "w.mqd-wal"));
    // The rows live in the log only; a second connection opened meanwhile cannot take the log
    // away from the first and says so.
    EXPECT_EQ(errorOf([&] { db::Connection::openExisting(file); }).kind(), db::ErrorKind::Provider);
    // Closing the writer lets the next open switch the journal back and fold the log's rows into
    // the file.
    writer.close();

    db::Connection reopened = db::Connection::openExisting(file);
    EXPECT_EQ(reopened.query("PRAGMA journal_mode").textOrEmpty(0), "delete");
    EXPECT_FALSE(std::filesystem::exists(folder / "w.mqd-wal"));
    EXPECT_EQ(reopened.query("SELECT COUNT(*) FROM t").int32(0), 2);
}

TEST(Connection, ConfinedStatementsChangeOnlyTheAllowedTables) {
    TempFolder folder;
    const auto file = folder / "c.mqd";
    {
        db::Connection c = db::Connection::createNew(file);
        c.executeScript(
            "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT); CREATE TABLE u (a INTEGER);"
            "CREATE TABLE secret (a INTEGER); INSERT INTO t VALUES (1, 'x'), (2, 'y');"
            "INSERT INTO secret VALUES (42)");
    }
    { db::Connection::createNew(folder / "other.mqd").execute("CREATE TABLE x (a INTEGER)"); }
    // The file's bytes are taken before any confined statement runs, so the comparisons below can
    // show nothing was written to it.
    const std::string before = fileBytes(file);
    const std::string other = fileBytes(folder / "other.mqd");
    db::Connection c = db::Connection::openExisting(file);

    // ATTACH and VACUUM INTO are refused, which the unchanged other.mqd bytes and the missing
    // copy.mqd below confirm.
    const std::string attach = "ATTACH DATABASE '" + (folder / "other.mqd").string() + "' AS v";
    const std::string vacuumInto = "VACUUM INTO '" + (folder / "copy.mqd").string() + "'";
    const char* const refused[] = {
        "PRAGMA writable_schema=ON",
        "PRAGMA journal_mode=OFF",
        "PRAGMA journal_mode=WAL",
        "PRAGMA query_only=ON",
        attach.c_str(),
        "DETACH DATABASE v",
        "VACUUM",
        vacuumInto.c_str(),
        "BEGIN",
        "SAVEPOINT x",
        "COMMIT",
        "ROLLBACK",
        "CREATE TABLE n (a)",
        "CREATE TEMP TABLE n (a)",
        "DROP TABLE u",
        "ALTER TABLE t ADD COLUMN z",
        "CREATE INDEX i ON t (b)",
        "CREATE VIEW w AS SELECT * FROM t",
        "CREATE TRIGGER g AFTER INSERT ON u BEGIN DELETE FROM t; END",
        "CREATE VIRTUAL TABLE ft USING fts3(x, tokenize=simple)",
        "ANALYZE",
        "REINDEX",
        "INSERT INTO sqlite_master VALUES ('table', 'x', 'x', 9, 'CREATE TABLE x (a)')",
        "SELECT sql FROM sqlite_master",
        "SELECT * FROM secret",
        "INSERT INTO u SELECT a FROM secret",
        "DELETE FROM secret",
        "SELECT fts3_tokenizer('simple')",
        "SELECT fts3_tokenizer('simple', x'4141414141414141')",
        "SELECT load_extension('libc.so.6')",
        "SELECT upper(b) FROM t",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT count(*) FROM n",
        "EXPLAIN SELECT * FROM t",
        "DELETE FROM t WHERE a = 1; DROP TABLE u",
    };
    // Among the refused texts: sqlite_master and secret are not allowed tables, upper is not an
    // allowed function, and EXPLAIN is refused after preparation. The recursive query falls to the
    // authorizer's default denial even though count is allowed.
    for (const char* sql : refused) {
        EXPECT_EQ(errorOf([&] { c.executeConfined(sql, kRules); }).kind(), db::ErrorKind::Refused) << sql;
    }
    // The engine itself refuses these before the rules are asked.
    EXPECT_NE(errorOf([&] { c.executeConfined("UPDATE sqlite_master SET rootpage = 7", kRules); })
                  .description()
                  .find("may not be modified"),
              std::string::npos);
    // No refused statement left a transaction open or changed either file.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_FALSE(std::filesystem::exists(folder / "copy.mqd"));
    EXPECT_EQ(fileBytes(file), before);
    EXPECT_EQ(fileBytes(folder / "other.mqd"), other);

    EXPECT_EQ(c.executeConfined("INSERT INTO t VALUES (3, lower('Z'))", kRules), 1);
    // u is empty, so count(*) is 0. No row has a = 0, so no row changes.
    EXPECT_EQ(c.executeConfined("UPDATE t SET b = 'w' WHERE a IN (SELECT count(*) FROM u)", kRules), 0);
    EXPECT_EQ(c.executeConfined("DELETE FROM t WHERE a = 1", kRules), 1);
    // A SELECT is allowed but changes no rows, so it reports 0.
    EXPECT_EQ(c.executeConfined("SELECT * FROM t", kRules), 0);
    // After inserting (3, 'z') and deleting row 1, rows 2 and 3 remain.
    EXPECT_EQ(c.query("SELECT group_concat(b, ',') FROM t").textOrEmpty(0), "y,z");
    // Ordinary statements of the program itself are not confined.
    EXPECT_EQ(c.query("SELECT a FROM secret").int32(0), 42);
}

// The program's temporary table of an allowed name stands in for the stored one (a work table): a
// confined statement reaches it as it would the stored table; one of another name stays out of reach.
TEST(Connection, ConfinedStatementsReachTheProgramsTemporaryTableOfAnAllowedName) {
    db::Connection c = db::Connection::openInMemory();
    c.executeScript(
        "CREATE TABLE t (a INTEGER, b TEXT); CREATE TEMP TABLE t (a INTEGER, b TEXT);"
        "CREATE TEMP TABLE secret (a INTEGER)");
    // The temporary table t hides the stored t, so the insert goes there, and lower('X') stores
    // "x".
    EXPECT_EQ(c.executeConfined("INSERT INTO t VALUES (1, lower('X'))", kRules), 1);
    EXPECT_EQ(c.query("SELECT b FROM temp.t").textOrEmpty(0), "x");
    EXPECT_EQ(c.query("SELECT count(*) FROM main.t").int32(0), 0);
    // secret is a temporary table but not of an allowed name. Creating a temporary table is
    // refused outright.
    for (const char* sql :
         {"INSERT INTO secret VALUES (1)", "SELECT * FROM temp.secret", "CREATE TEMP TABLE u (a)"})
        EXPECT_EQ(errorOf([&] { c.executeConfined(sql, kRules); }).kind(), db::ErrorKind::Refused) << sql;
}

TEST(Connection, ConfinedStatementsNeverRunATriggerOrAView) {
    db::Connection c = tableOfValues();
    c.executeScript(
        "CREATE TABLE u (a INTEGER); INSERT INTO t (k) VALUES (1);"
        "CREATE TRIGGER g AFTER INSERT ON u BEGIN DELETE FROM t; END;"
        "CREATE VIEW w AS SELECT k FROM t");
    // The insert would fire the trigger, and any action inside a trigger is denied, so the whole
    // insert is refused.
    EXPECT_EQ(errorOf([&] { c.executeConfined("INSERT INTO u VALUES (1)", kRules); }).kind(),
              db::ErrorKind::Refused);
    EXPECT_EQ(errorOf([&] { c.executeConfined("SELECT * FROM w", kRules); }).kind(), db::ErrorKind::Refused);
    // Neither statement ran, so t keeps its row and u stays empty.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM t").int32(0), 1);
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM u").int32(0), 0);
}

// Ten rows a = 1 to 10 in u, and rules allowing t and u with a limit of a million instructions.
db::Connection tenRows(db::Confinement& rules) {
    // The rows are made through executeScript, which is not confined, so the recursive query is
    // allowed here.
    db::Connection c = tableOfValues();
    c.executeScript(
        "CREATE TABLE u (a INTEGER);"
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10) "
        "INSERT INTO u SELECT x FROM n");
    // The rules come back through the reference as a copy of kRules with a work limit of a
    // million.
    rules = kRules;
    rules.workLimit = 1'000'000;
    return c;
}

TEST(Connection, ConfinedStatementsStopAtTheirWorkLimitAndChangeNothing) {
    db::Confinement rules;
    db::Connection c = tenRows(rules);
    // 10^12 rows: each one is cheap, all of them never end.
    const std::string twelveFold =
        "SELECT * FROM u a1, u a2, u a3, u a4, u a5, u a6, u a7, u a8, u a9, u a10, u a11, u a12";
    // The twelve-fold join of ten rows gives 10^12 rows, so the limit stops it long before the
    // end.
    EXPECT_EQ(errorOf([&] { c.executeConfined(twelveFold, rules); }).kind(), db::ErrorKind::WorkLimit);
    // A million rows would go in: the statement is stopped and none of them stays.
    EXPECT_EQ(errorOf([&] {
                  // Six copies of u give 10^6 rows to insert, and the limit stops the insert
                  // first.
                  c.executeConfined("INSERT INTO u SELECT a.a FROM u a, u b, u c, u d, u e, u f", rules);
              }).kind(),
              db::ErrorKind::WorkLimit);
    // The stopped insert left none of its rows, so u still holds its ten.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM u").int32(0), 10);
    // Within the limit the same kind of statement runs.
    EXPECT_EQ(c.executeConfined("INSERT INTO u SELECT a.a FROM u a, u b", rules), 100);
    // The program's own statements have no limit: 110^3 rows take far more than a million.
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM u a, u b, u c").int64(0), 1'331'000);
}

TEST(Connection, StoppedConfinedChangeEndsTheTransactionAroundIt) {
    db::Confinement rules;
    db::Connection c = tenRows(rules);
    c.execute("SAVEPOINT a");
    c.execute("INSERT INTO t (k) VALUES (1)");
    EXPECT_EQ(errorOf([&] {
                  c.executeConfined("INSERT INTO u SELECT a.a FROM u a, u b, u c, u d, u e, u f", rules);
              }).kind(),
              db::ErrorKind::WorkLimit);
    // Stopping the confined insert ended the savepoint as well, and the earlier insert into t was
    // undone with it.
    EXPECT_FALSE(c.inTransaction());
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM t").int32(0), 0);
}

TEST(Connection, StepWorkLimitBoundsEachRowOfEveryQuery) {
    db::Connection c = tableOfValues();
    c.execute(
        "CREATE VIEW endless AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
        "SELECT x FROM n");
    c.setStepWorkLimit(1'000'000);
    // COUNT(*) over the endless view needs every row within one step, so that step hits the limit.
    EXPECT_EQ(errorOf([&] { c.query("SELECT COUNT(*) FROM endless"); }).kind(), db::ErrorKind::WorkLimit);
    // Every row of the endless view is cheap; the limit is per step, not per query.
    db::RowSet rows = c.query("SELECT x FROM endless LIMIT 100000", {}, db::CursorType::ForwardOnly);
    std::int64_t read = 0;
    for (; !rows.eof(); rows.moveNext()) {
        ++read;
    }
    // Each step yields one row cheaply, so a hundred thousand steps stay within a per-step limit.
    EXPECT_EQ(read, 100000);
    // With the limit set to 0, the count that gathers all hundred thousand rows in one step runs.
    c.setStepWorkLimit(0);
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM (SELECT x FROM endless LIMIT 100000)").int64(0), 100000);
}

TEST(Connection, InTransactionFollowsTheEngine) {
    db::Connection c = tableOfValues();
    EXPECT_FALSE(c.inTransaction());
    // A savepoint outside a transaction starts one, which the engine's autocommit flag shows.
    c.execute("SAVEPOINT a");
    EXPECT_TRUE(c.inTransaction());
    c.execute("RELEASE a");
    EXPECT_FALSE(c.inTransaction());
    // A connection that was never opened reports no transaction instead of raising.
    EXPECT_FALSE(db::Connection().inTransaction());
}
