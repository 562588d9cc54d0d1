#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestHome.h"
#include "appdata/Compaction.h"
#include "appdata/Schema.h"
#include "db/Connection.h"
#include "db/Transaction.h"

using namespace tarnwick;

namespace {

// A market database with 2000 rows of which most are deleted again, so compaction shrinks it.
void makeDatabase(const std::filesystem::path& file) {
    db::Connection c = db::Connection::createNew(file);
    CreateMarketSchema(c);
    db::Transaction tx(c);
    c.execute("INSERT INTO WatchLists (ID, NAME) VALUES (1, 'Banks')");
    for (int i = 2; i < 2000; ++i) {
        c.execute("INSERT INTO WatchLists (ID, NAME) VALUES (?, ?)", {i, std::string(200, 'n')});
    }
    c.execute("DELETE FROM WatchLists WHERE ID > 1");
    tx.commit();
}

std::string listName(const std::filesystem::path& file) {
    return db::Connection::openReadOnly(file).query("SELECT NAME FROM WatchLists").textOrEmpty(0);
}

class CompactionTest : public ::testing::Test {
protected:
    std::filesystem::path database() const { return home / "MQMKD.mqd"; }
    std::filesystem::path backup() const { return home / "MQMKD.bak"; }

    TestHome home;
};

}  // namespace

TEST_F(CompactionTest, ReplacesTheDatabaseWithItsCompactedCopy) {
    makeDatabase(database());
    const auto before = std::filesystem::file_size(database());
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Compacted);
    EXPECT_LT(std::filesystem::file_size(database()), before);
    EXPECT_FALSE(std::filesystem::exists(backup()));
    EXPECT_EQ(listName(database()), "Banks");
}

namespace {

// Schema and every row of every table, rows sorted: a compaction may renumber hidden row ids.
std::string contentOf(const std::filesystem::path& file) {
    db::Connection c = db::Connection::openReadOnly(file);
    std::vector<std::string> lines;
    std::vector<std::string> tables;
    for (db::RowSet s = c.query("SELECT type, name, sql FROM sqlite_master"); !s.eof(); s.moveNext()) {
        lines.push_back(s.textOrEmpty(0) + " " + s.textOrEmpty(1) + " " + s.textOrEmpty(2));
        if (s.textOrEmpty(0) == "table") {
            tables.push_back(s.textOrEmpty(1));
        }
    }
    for (const std::string& table : tables) {
        for (db::RowSet rows = c.query("SELECT * FROM \"" + table + "\""); !rows.eof(); rows.moveNext()) {
            std::string line = table;
            for (int i = 0; i < rows.fieldCount(); ++i) {
                line += "|" + rows.textOrEmpty(i);
            }
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return out;
}

ino_t inodeOf(const std::filesystem::path& file) {
    struct stat status {};
    EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
    return status.st_ino;
}

}  // namespace

// With free pages the database is rebuilt and shrinks; without, the file itself stays, under one name.
// Either way its content stays and a leftover backup of an interrupted run goes first.
TEST_F(CompactionTest, CopyOrCompactionKeepsEveryRowAndRemovesALeftoverBackup) {
    for (const bool withFreePages : {true, false}) {
        std::filesystem::remove(database());
        makeDatabase(database());
        {
            db::Connection c = db::Connection::openExisting(database());
            EnsureMarketDailyTable(c, 1);
            db::Transaction tx(c);
            for (int day = 1; day <= 28; ++day) {
                for (int company = 101; company <= 120; ++company) {
                    c.execute("INSERT INTO MARKETDAILY1 VALUES (?, ?, 1000, 2500.5, 9.5, 10.25, 9, ?, 0)",
                              {"2024-02-" + std::string(day < 10 ? "0" : "") + std::to_string(day), company,
                               company + day / 100.0});
                }
            }
            tx.commit();
            if (!withFreePages) {
                c.execute("VACUUM");
            }
            // A full compaction is due from one free page in 64 on.
            ASSERT_EQ(c.freePageCount() * 64 >= c.pageCount(), withFreePages);
        }
        const std::string content = contentOf(database());
        const std::string bytes = readFile(database());
        const ino_t file = inodeOf(database());
        // Neither way writes over a file in the backup's place; at the start it is a leftover, removed first.
        writeFile(backup(), "half a backup from an interrupted run");
        EXPECT_FALSE(CompactMarketDatabase(database().string(), backup().string(), "", "", "", 0));
        EXPECT_EQ(readFile(backup()), "half a backup from an interrupted run");

        EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Compacted);
        EXPECT_FALSE(std::filesystem::exists(backup()));
        EXPECT_EQ(std::filesystem::hard_link_count(database()), 1u);
        EXPECT_EQ(contentOf(database()), content);
        EXPECT_EQ(db::Connection::openReadOnly(database()).query("PRAGMA integrity_check").textOrEmpty(0),
                  "ok");
        if (withFreePages) {
            EXPECT_LT(readFile(database()).size(), bytes.size());
        } else {
            // No copy was made: the backup was a second name of the file and went again.
            EXPECT_EQ(readFile(database()), bytes);
            EXPECT_EQ(inodeOf(database()), file);
        }
    }
}

TEST_F(CompactionTest, FailureLeavesTheDatabaseByteIdentical) {
    makeDatabase(database());
    const std::string original = readFile(database());
    const Compactor failures[] = {
        // writes part of a backup, then fails
        [](const std::string&, const std::string& destination, auto&&...) {
            writeFile(destination, "partial");
            return false;
        },
        [](auto&&...) -> bool { throw std::runtime_error("engine gone"); },
    };
    for (const Compactor& compact : failures) {
        EXPECT_EQ(CompactAtStart(home.path(), compact), CompactionResult::Failed);
        EXPECT_EQ(readFile(database()), original);
        EXPECT_FALSE(std::filesystem::exists(backup()));
    }
}

TEST_F(CompactionTest, FileThatIsNotADatabaseIsLeftAsItIs) {
    const std::string junk(4096, 'j');
    writeFile(database(), junk);
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Failed);
    EXPECT_EQ(readFile(database()), junk);
    EXPECT_FALSE(std::filesystem::exists(backup()));
}

TEST_F(CompactionTest, CrashBetweenCompactionAndReplacementLosesNothing) {
    // The run stopped after the old database was gone and before the backup took its place.
    makeDatabase(database());
    ASSERT_TRUE(CompactMarketDatabase(database().string(), backup().string(), "", "", "", 0));
    std::filesystem::remove(database());
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Compacted);
    EXPECT_EQ(listName(database()), "Banks");
    EXPECT_FALSE(std::filesystem::exists(backup()));
}

TEST_F(CompactionTest, DamagedBackupIsNotPutInPlaceOfAMissingDatabase) {
    writeFile(backup(), std::string(4096, 'b'));
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Missing);
    EXPECT_FALSE(std::filesystem::exists(database()));
    EXPECT_TRUE(std::filesystem::exists(backup()));  // kept for rescue
}

TEST_F(CompactionTest, NothingToCompactCreatesNothing) {
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Missing);
    EXPECT_TRUE(std::filesystem::is_empty(home.path()));
}

TEST_F(CompactionTest, CompactMarketDatabaseReportsFailureWithoutLeavingAFile) {
    makeDatabase(database());
    EXPECT_FALSE(CompactMarketDatabase((home / "none.mqd").string(), backup().string(), "", "", "", 0));
    EXPECT_FALSE(std::filesystem::exists(home / "none.mqd"));
    EXPECT_FALSE(std::filesystem::exists(backup()));
    writeFile(backup(), "x");  // never overwrites a file
    EXPECT_FALSE(CompactMarketDatabase(database().string(), backup().string(), "", "", "", 0));
    EXPECT_EQ(readFile(backup()), "x");
}

namespace {

// Runs `work` on a connection to the database in a child process, which then waits, the connection
// still open, until it is killed with SIGKILL: a program ended by a crash, with whatever the engine
// left beside the database.
void killAfter(const std::filesystem::path& database, const std::function<void(db::Connection&)>& work) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        // Never closed: the process ends only by the kill.
        auto* connection = new db::Connection();
        try {
            *connection = db::Connection::openExisting(database);
            work(*connection);
        } catch (...) {
            ::_exit(2);
        }
        const char done = 'x';
        if (::write(ready[1], &done, 1) != 1) {
            ::_exit(3);
        }
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char done = 0;
    const ssize_t got = ::read(ready[0], &done, 1);
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 1) << "the child did not finish its work";
    ASSERT_TRUE(WIFSIGNALED(status));
}

}  // namespace

TEST_F(CompactionTest, LiveWriteAheadLogIsCheckpointedBeforeTheCopyReplacesTheDatabase) {
    makeDatabase(database());
    killAfter(database(), [](db::Connection& c) {
        if (c.query("PRAGMA journal_mode=WAL").textOrEmpty(0) != "wal") {
            throw std::runtime_error("no WAL");
        }
        c.execute("PRAGMA wal_autocheckpoint=0");
        for (int i = 10; i < 60; ++i) {
            c.execute("INSERT INTO WatchLists (ID, NAME) VALUES (?, 'committed')", {i});
        }
    });
    ASSERT_GT(std::filesystem::file_size(home / "MQMKD.mqd-wal"), 0u);

    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Compacted);
    for (const char* side : {"MQMKD.mqd-wal", "MQMKD.mqd-shm", "MQMKD.mqd-journal"}) {
        EXPECT_FALSE(std::filesystem::exists(home / side)) << side;
    }
    db::Connection c = db::Connection::openExisting(database());
    EXPECT_EQ(c.query("PRAGMA integrity_check").textOrEmpty(0), "ok");
    EXPECT_EQ(c.query("PRAGMA journal_mode").textOrEmpty(0), "delete");
    EXPECT_EQ(c.query("SELECT COUNT(*) FROM WatchLists WHERE NAME = 'committed'").int32(0), 50);
    EXPECT_EQ(c.query("SELECT NAME FROM WatchLists WHERE ID = 1").textOrEmpty(0), "Banks");
}

TEST_F(CompactionTest, HotJournalIsRolledBackBeforeTheCopyIsMade) {
    makeDatabase(database());
    killAfter(database(), [](db::Connection& c) {
        c.execute("PRAGMA cache_size=5");  // so that the open transaction spills into the file
        c.execute("INSERT INTO WatchLists (ID, NAME) VALUES (2, 'committed')");
        c.execute("SAVEPOINT open");
        for (int i = 100; i < 2000; ++i) {
            c.execute("INSERT INTO WatchLists (ID, NAME) VALUES (?, ?)", {i, std::string(300, 'u')});
        }
    });
    ASSERT_TRUE(std::filesystem::exists(home / "MQMKD.mqd-journal"));

    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Compacted);
    EXPECT_FALSE(std::filesystem::exists(home / "MQMKD.mqd-journal"));
    db::Connection c = db::Connection::openExisting(database());
    EXPECT_EQ(c.query("PRAGMA integrity_check").textOrEmpty(0), "ok");
    EXPECT_EQ(c.query("SELECT group_concat(NAME) FROM WatchLists").textOrEmpty(0), "Banks,committed");
}

TEST_F(CompactionTest, JournalThatCannotBeSettledSkipsTheCompactionAndSaysSo) {
    makeDatabase(database());
    const std::string original = readFile(database());
    // A log the engine can neither read nor remove: a folder in its place.
    std::filesystem::create_directory(home / "MQMKD.mqd-wal");
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Failed);
    EXPECT_EQ(readFile(database()), original);
    EXPECT_FALSE(std::filesystem::exists(backup()));
    const std::string log = readFile(home / "Tarnwick.log");
    EXPECT_NE(log.find("The market database was not compacted: \"MQMKD.mqd-wal\" is still beside it"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Function:CompactAtStart\r\n"), std::string::npos);
}

namespace {

// The installation's first database, made once for the suite from the sample's update stream; each
// test works on a copy of it.
class SampleCompactionTest : public CompactionTest {
protected:
    static void SetUpTestSuite() {
        s_seed = new testsupport::TempFolder("tarnwick-compaction-seed");
        const std::string command = std::string(TARNWICK_INITDB) + " '" + sample().string() + "' '" +
                                    TARNWICK_SAMPLE_DIR + "/update-stream.txt' > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    static void TearDownTestSuite() {
        delete s_seed;
        s_seed = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(s_seed, nullptr);
        std::filesystem::copy_file(sample(), database());
    }

    static std::filesystem::path sample() { return s_seed->path() / "MQMKD.mqd"; }
    static inline testsupport::TempFolder* s_seed = nullptr;
};

// The share of the daily tables' page space that holds nothing: a table rebuilt in key order fills
// its pages; rows put in out of order leave them split half full.
double unusedShareOfDailyPages(const std::filesystem::path& file) {
    db::Connection c = db::Connection::openReadOnly(file);
    db::RowSet pages = c.query(
        "SELECT sum(unused), sum(pgsize) FROM dbstat WHERE name LIKE 'MARKETDAILY%' AND pagetype = 'leaf'");
    return pages.real(0) / pages.real(1);
}

}  // namespace

// A damaged database whose last page is cut short and whose header counts more free pages than it
// has is sent to the rebuild, whose copy the engine writes without an error but no longer reads. The
// copy never takes the database's place: the database stays byte for byte, and nothing is left.
TEST_F(SampleCompactionTest, DamagedDatabaseIsNotReplacedByACopyThatDoesNotRead) {
    std::int64_t pages = 0;
    {
        db::Connection c = db::Connection::openReadOnly(database());
        pages = c.pageCount();
        ASSERT_EQ(c.freePageCount(), 0);
    }
    std::string bytes = readFile(database());
    bytes.resize(bytes.size() - 1000);
    const std::uint32_t counted = static_cast<std::uint32_t>(pages / 10);  // header offset 36, big-endian
    for (int i = 0; i < 4; ++i) {
        bytes[36 + i] = static_cast<char>((counted >> (8 * (3 - i))) & 0xff);
    }
    writeFile(database(), bytes);

    EXPECT_FALSE(CompactMarketDatabase(database().string(), (home / "copy.mqd").string(), "", "", "", 0));
    EXPECT_FALSE(std::filesystem::exists(home / "copy.mqd"));
    EXPECT_EQ(CompactAtStart(home.path()), CompactionResult::Failed);
    EXPECT_TRUE(readFile(database()) == bytes);  // a whole file, not printed
    EXPECT_FALSE(std::filesystem::exists(backup()));
}

// The rebuild after an update deleted companies' prices writes nothing to the database it reads, and
// its copy holds the same rows in full pages.
TEST_F(SampleCompactionTest, RebuildLeavesTheSourceAsItWasAndFillsTheCopysPages) {
    {
        db::Connection c = db::Connection::openExisting(database());
        c.execute("DELETE FROM MARKETDAILY1 WHERE COMPANYID BETWEEN 101 AND 105");
        ASSERT_GE(c.freePageCount() * 64, c.pageCount());
    }
    const std::string bytes = readFile(database());
    const std::filesystem::path copy = home / "copy.mqd";
    ASSERT_TRUE(CompactMarketDatabase(database().string(), copy.string(), "", "", "", 0));
    EXPECT_TRUE(readFile(database()) == bytes);  // a whole file, not printed
    for (const char* side : {"MQMKD.mqd-journal", "MQMKD.mqd-wal", "MQMKD.mqd-shm"}) {
        EXPECT_FALSE(std::filesystem::exists(home / side)) << side;
    }
    EXPECT_EQ(contentOf(copy), contentOf(database()));
    EXPECT_LT(unusedShareOfDailyPages(copy), 0.03);
}
