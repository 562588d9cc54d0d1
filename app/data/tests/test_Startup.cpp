/*
 * Tests Main, the start sequence, by replacing each window, settings and clock step with a hook
 * that records an event name, and by keeping settings in a map. StartupTest seeds a version-1
 * database in a test home and resets gArabic, gSpecial and gStarting. A test can then check which
 * steps ran and in what order, what Main saved and what the globals hold afterwards. Repeated
 * starts in one test first close the connection and release the SingleInstanceGuard, because a
 * held guard makes Main return AnotherInstanceRunning. The last test runs a probe program twice as
 * real processes to check the guard across processes.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <map>
#include <vector>

#include "TestHome.h"
#include "appdata/AppError.h"
#include "appdata/Globals.h"
#include "appdata/Schema.h"
#include "appdata/Startup.h"

using namespace tarnwick;
using namespace std::chrono;

namespace {

class MemorySettings : public StartupSettings {
public:
    // Returns nullopt for an absent key, which the cases below treat apart from an empty stored
    // value.
    std::optional<std::string> GetSetting(std::string_view key) override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    void SaveSetting(std::string_view key, std::string_view value) override {
        values[std::string(key)] = std::string(value);
    }
    std::map<std::string, std::string> values;
};

void makeVersionOneDatabase(const std::filesystem::path& file) {
    db::Connection c = db::Connection::createNew(file);
    CreateMarketSchema(c);
    // Version 1 is stored; RunsItsStepsInOrder reads it back unchanged after start.
    c.execute("INSERT INTO Settings (SettingName, VALUE) VALUES ('Version', '1')");
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeVersionOneDatabase(home / "MQMKD.mqd");
        gConnection.close();
        gArabic = false;
        gSpecial = false;
        gStarting = false;
        hooks.settings = &settings;
        // record builds one hook per name, and each hook only appends that name, so events lists
        // the hooks in the order Main called them.
        const auto record = [this](const char* name) { return [this, name] { events.push_back(name); }; };
        hooks.showLanguageWindow = record("language");
        hooks.loadLanguageStrings = record("strings");
        hooks.showSplash = record("splash");
        hooks.processEvents = record("events");
        hooks.unloadSplash = record("unsplash");
        // This hook records state as well as a name: whether the database is already open when
        // settings are read.
        hooks.readSettings = [this] {
            events.push_back(gConnection.isOpen() ? "settings(open)" : "settings(closed)");
        };
        // Also records whether gStarting is still set while the frame shows, and checks that
        // gBaseDate already equals the fixed today.
        hooks.showFrameWindow = [this] {
            events.push_back(gStarting ? "frame(starting)" : "frame");
            EXPECT_EQ(gBaseDate, (db::Date{2005y, March, 9d}));
        };
        hooks.scrollWatchListSelection = record("scroll");
        hooks.today = [] { return db::Date{2005y, March, 9d}; };
    }
    void TearDown() override { gConnection.close(); }

    StartResult start() { return Main(hooks, guard); }

    TestHome home;
    MemorySettings settings;
    StartupHooks hooks;
    SingleInstanceGuard guard;
    std::vector<std::string> events;
};

}  // namespace

// The language window and strings come before the splash, and settings are read only once the
// database is open.
TEST_F(StartupTest, RunsItsStepsInOrder) {
    EXPECT_EQ(start(), StartResult::Started);
    const std::vector<std::string> expected = {"language", "strings",        "splash",          "events",
                                               "unsplash", "settings(open)", "frame(starting)", "scroll"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(settings.values["Path"], home.path().string());
    EXPECT_TRUE(gConnection.isOpen());
    EXPECT_EQ(gConnection.query("SELECT VALUE FROM Settings").text(0), "1");
}

// Only an absent value or NONE shows the language window. Only the exact text 'True' sets Arabic,
// so 'true' and 'Arabic' leave it false without asking.
TEST_F(StartupTest, LanguageWindowOnlyWhenNoneIsChosen) {
    struct Case {
        std::optional<std::string> stored;
        bool asked;
        bool arabic;
    };
    const Case cases[] = {
        {std::nullopt, true, false}, {"NONE", true, false},    {"True", false, true},
        {"False", false, false},     {"Arabic", false, false}, {"true", false, false},
    };
    for (const Case& tc : cases) {
        events.clear();
        gConnection.close();
        guard.release();
        settings.values.erase("Language");
        if (tc.stored) {
            settings.values["Language"] = *tc.stored;
        }
        // gArabic starts as the opposite of the expected value, so a Main that left it untouched
        // fails the check; gSpecial below is set up the same way.
        gArabic = !tc.arabic;
        ASSERT_EQ(start(), StartResult::Started);
        EXPECT_EQ(events.front() == "language", tc.asked) << tc.stored.value_or("(none)");
        EXPECT_EQ(gArabic, tc.arabic) << tc.stored.value_or("(none)");
    }
}

// Special is false only for 'False', 'false' and '0'; absent, empty, '-1', 'yes' and 'True' all
// give true.
TEST_F(StartupTest, SpecialSetting) {
    struct Case {
        std::optional<std::string> stored;
        bool special;
    };
    const Case cases[] = {{std::nullopt, true}, {"False", false}, {"false", false}, {"True", true},
                          {"0", false},         {"-1", true},     {"yes", true},    {"", true}};
    for (const Case& tc : cases) {
        gConnection.close();
        guard.release();
        settings.values.erase("Special");
        if (tc.stored) {
            settings.values["Special"] = *tc.stored;
        }
        gSpecial = !tc.special;
        ASSERT_EQ(start(), StartResult::Started);
        EXPECT_EQ(gSpecial, tc.special) << tc.stored.value_or("(none)");
    }
}

TEST_F(StartupTest, FailedCompactionStillStarts) {
    // Compaction is made to fail. Main must still start, and the file must stay byte-equal, so a
    // failed compaction may not alter the database.
    hooks.compact = [](auto&&...) { return false; };
    const std::string original = readFile(home / "MQMKD.mqd");
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_TRUE(gConnection.isOpen());
    gConnection.close();
    EXPECT_EQ(readFile(home / "MQMKD.mqd"), original);
}

// Main throws an AppError naming the file; it neither creates the file nor shows the frame.
TEST_F(StartupTest, MissingDatabaseIsRefusedWithoutCreatingOne) {
    std::filesystem::remove(home / "MQMKD.mqd");
    try {
        start();
        FAIL() << "started without a database";
    } catch (const AppError& e) {
        EXPECT_NE(e.description().find("MQMKD.mqd"), std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(home / "MQMKD.mqd"));
    EXPECT_EQ(std::find(events.begin(), events.end(), "frame(starting)"), events.end());
}

// The second guard finds the first one still held, so Main returns before any hook runs or any
// setting is written.
TEST_F(StartupTest, SecondStartInTheSameFolderDoesNothing) {
    ASSERT_EQ(start(), StartResult::Started);
    events.clear();
    settings.values.clear();
    SingleInstanceGuard second;
    EXPECT_EQ(Main(hooks, second), StartResult::AnotherInstanceRunning);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(settings.values.empty());
}

// With no database in the folder named by TARNWICK_HOME, Main fills that folder from seedFolder,
// including the Documentation subfolder, and saves it as Path.
TEST_F(StartupTest, FirstStartFillsANewFolderFromTheSeed) {
    const std::filesystem::path seed = home / "seed";
    std::filesystem::create_directories(seed / "Documentation");
    std::filesystem::rename(home / "MQMKD.mqd", seed / "MQMKD.mqd");
    writeFile(seed / "Documentation" / "index.htm", "<html/>");
    const std::filesystem::path folder = home / "fresh" / "Tarnwick";
    ::setenv("TARNWICK_HOME", folder.c_str(), 1);
    hooks.seedFolder = seed;
    EXPECT_EQ(start(), StartResult::Started);
    EXPECT_TRUE(std::filesystem::exists(folder / "MQMKD.mqd"));
    EXPECT_EQ(readFile(folder / "Documentation" / "index.htm"), "<html/>");
    EXPECT_EQ(settings.values["Path"], folder.string());
}

// A database made before the daily tables carried an index by company: the tables as they were then,
// under names in the cases the program has written them.
TEST_F(StartupTest, OldDailyTablesGainTheirIndexByCompanyAtTheStart) {
    // Names in mixed case and one with a minus sign, as old databases hold them.
    const char* tables[] = {"MARKETDAILY1", "MarketDaily12", "MARKETDAILY3", "marketdaily-4"};
    {
        db::Connection c = db::Connection::openExisting(home / "MQMKD.mqd");
        for (const char* table : tables) {
            c.execute(CreateTableSql(MarketDailyTable(), table));
            c.execute(std::string("INSERT INTO \"") + table +
                      "\" VALUES ('2005-03-09', 7, 1, 2, 3, 4, 5, 6, 0)");
        }
        // Only indexes with SQL are counted, which leaves out the automatic ones SQLite makes for
        // keys; there must be none before the start.
        ASSERT_EQ(
            c.query("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL").int64(0),
            0);
    }
    for (int run = 0; run < 2; ++run) {  // the second start finds the indexes there
        gConnection.close();
        guard.release();
        ASSERT_EQ(start(), StartResult::Started);
        for (const char* table : tables) {
            // origin 'c' keeps only indexes made by CREATE INDEX, and index_info lists their
            // columns in key order, so COMPANYID,DATE names the index by company.
            db::RowSet columns = gConnection.query(
                "SELECT group_concat(i.name) FROM pragma_index_list(?) AS l, pragma_index_info(l.name) AS i"
                " WHERE l.origin = 'c'",
                {table});
            EXPECT_EQ(columns.textOrEmpty(0), "COMPANYID,DATE") << table;
        }
        EXPECT_EQ(gConnection.query("PRAGMA integrity_check").textOrEmpty(0), "ok");
        EXPECT_FALSE(std::filesystem::exists(home / "Tarnwick.log"));
    }
}

// The first probe prints 'frame' once its frame is up and keeps running. The second, started in
// the same folder, must finish on its own with status 0 and no output while the first still runs.
// Once its input is closed, the first must exit with 0.
TEST(StartupProcess, SecondProcessEndsAtOnceWithStatusZero) {
    TestHome home;
    makeVersionOneDatabase(home / "MQMKD.mqd");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TARNWICK_HOME", QString::fromStdString(home.path().string()));

    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(TARNWICK_STARTUP_PROBE, {});
    ASSERT_TRUE(first.waitForReadyRead(10000));
    EXPECT_EQ(first.readAllStandardOutput().trimmed(), "frame");

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(TARNWICK_STARTUP_PROBE, {});
    ASSERT_TRUE(second.waitForFinished(10000));  // it does not wait for the first one
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);

    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
}
