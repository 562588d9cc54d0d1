// The start-up compaction when it rebuilds the market database, beside the database engine's own rebuild
// of the same file: VACUUM INTO from a read-write open, then the quick check of the copy. Each market is
// first brought to where an update leaves it after deleting companies' prices: their rows are deleted,
// company by company from the highest number down, until at least 3% of the file's pages are free (a
// full rebuild is due from one page in 64). Every round works on fresh copies of that file, the two
// sides in turns; the median of each side counts. The sample market is made by the installer's tool;
// with --database, a copy of that market database is measured beside it.
//
//   build/bin/bench_compaction [--database=FILE] [--rounds=N]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "appdata/Compaction.h"
#include "appdata/DataFolder.h"
#include "appdata/Schema.h"
#include "db/Connection.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDefaultRounds = 5;
constexpr std::int64_t kFreePercent = 3;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Prepared {
    std::int64_t companies = 0;  // whose prices were deleted
    std::int64_t pages = 0;
    std::int64_t freePages = 0;
};

// Deletes companies' prices until kFreePercent of the pages are free.
std::optional<Prepared> deletePrices(const std::filesystem::path& file) {
    db::Connection c = db::Connection::openExisting(file);
    std::vector<std::pair<std::int32_t, std::int32_t>> companies;  // company, market
    for (db::RowSet rows = c.query("SELECT ID, MARKET_ID FROM Company WHERE IS_INDEX = 0 ORDER BY ID DESC");
         !rows.eof(); rows.moveNext()) {
        companies.emplace_back(rows.int32(0), rows.int32(1));
    }
    Prepared prepared;
    for (const auto& [company, market] : companies) {
        if (c.freePageCount() * 100 >= c.pageCount() * kFreePercent) {
            break;
        }
        const std::string table = tarnwick::MarketDailyTableName(market);
        if (!c.tableExists(table)) {
            continue;
        }
        c.execute("DELETE FROM \"" + table + "\" WHERE COMPANYID = ?", {company});
        ++prepared.companies;
    }
    prepared.pages = c.pageCount();
    prepared.freePages = c.freePageCount();
    if (prepared.freePages * 100 < prepared.pages * kFreePercent) {
        return std::nullopt;
    }
    return prepared;
}

// The start-up's compaction of the database in `home`; the time, or nothing when it did not rebuild.
std::optional<double> programRebuild(const std::filesystem::path& prepared,
                                     const std::filesystem::path& home) {
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(prepared, home / tarnwick::kDatabaseFileName);
    const Clock::time_point start = Clock::now();
    const tarnwick::CompactionResult result = tarnwick::CompactAtStart(home);
    const double ms = msSince(start);
    if (result != tarnwick::CompactionResult::Compacted ||
        std::filesystem::file_size(home / tarnwick::kDatabaseFileName) >=
            std::filesystem::file_size(prepared)) {
        return std::nullopt;
    }
    return ms;
}

// The first line of the quick check: "ok" for a sound database.
std::string quickCheck(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    std::string first;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        first = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return first;
}

// VACUUM INTO the file, its name bound as a value.
bool vacuumInto(sqlite3* db, const std::filesystem::path& copy) {
    sqlite3_stmt* statement = nullptr;
    const bool done = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &statement, nullptr) == SQLITE_OK &&
                      sqlite3_bind_text(statement, 1, copy.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                      sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

// The engine alone: VACUUM INTO from a read-write open, then the quick check of the copy.
std::optional<double> engineRebuild(const std::filesystem::path& prepared,
                                    const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = folder / "source.mqd";
    const std::filesystem::path copy = folder / "copy.mqd";
    std::filesystem::copy_file(prepared, source);

    const Clock::time_point start = Clock::now();
    sqlite3* db = nullptr;
    bool done = sqlite3_open_v2(source.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                vacuumInto(db, copy);
    sqlite3_close(db);
    db = nullptr;
    done = done && sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
           quickCheck(db) == "ok";
    sqlite3_close(db);
    const double ms = msSince(start);
    return done ? std::optional<double>(ms) : std::nullopt;
}

struct Figures {
    Prepared prepared;
    double programMs = 0;
    double engineMs = 0;
    double megabytes = 0;
};

std::optional<Figures> measure(const std::filesystem::path& folder, int rounds) {
    const std::filesystem::path prepared = folder / "prepared.mqd";
    const std::optional<Prepared> deleted = deletePrices(prepared);
    if (!deleted) {
        std::fprintf(stderr, "%s: too few pages free after deleting every company's prices\n",
                     folder.c_str());
        return std::nullopt;
    }
    std::vector<double> program, engine;
    for (int round = 0; round < rounds; ++round) {
        // In turns, so that neither side always finds what the other left in the caches.
        const bool programFirst = round % 2 == 0;
        std::optional<double> p, e;
        if (programFirst) {
            p = programRebuild(prepared, folder / "home");
        }
        e = engineRebuild(prepared, folder / "engine");
        if (!programFirst) {
            p = programRebuild(prepared, folder / "home");
        }
        if (!p || !e) {
            std::fprintf(stderr, "%s: the %s rebuild failed\n", folder.c_str(), p ? "engine's" : "program's");
            return std::nullopt;
        }
        program.push_back(*p);
        engine.push_back(*e);
    }
    return Figures{*deleted, median(program), median(engine),
                   static_cast<double>(std::filesystem::file_size(prepared)) / (1024.0 * 1024.0)};
}

bool makeSample(const std::filesystem::path& file) {
    const std::string made = std::string(TARNWICK_INITDB) + " '" + file.string() + "' '" +
                             TARNWICK_SAMPLE_DIR + "/update-stream.txt' > /dev/null";
    return std::system(made.c_str()) == 0;
}

void print(const std::string& name, const Figures& f) {
    std::printf("%-36s %9.1f %6lld %8.1f%% %11.1f ms %11.1f ms %6.2fx\n", name.c_str(), f.megabytes,
                static_cast<long long>(f.prepared.companies),
                100.0 * static_cast<double>(f.prepared.freePages) / static_cast<double>(f.prepared.pages),
                f.programMs, f.engineMs, f.programMs / f.engineMs);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path database;
    int rounds = kDefaultRounds;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg.starts_with("--database=")) {
            database = std::string(arg.substr(11));
        } else if (arg.starts_with("--rounds=")) {
            rounds = std::max(1, std::atoi(argv[i] + 9));
        } else {
            std::fprintf(stderr, "usage: bench_compaction [--database=FILE] [--rounds=N]\n");
            return 2;
        }
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-compaction-XXXXXX").string();
    const std::filesystem::path folder = ::mkdtemp(pattern.data());
    std::filesystem::create_directories(folder / "sample");
    std::error_code ec;
    int status = 0;
    if (!makeSample(folder / "sample" / "prepared.mqd") ||
        (!database.empty() &&
         (!std::filesystem::create_directories(folder / "market", ec) ||
          !std::filesystem::copy_file(database, folder / "market" / "prepared.mqd", ec)))) {
        std::fprintf(stderr, "cannot make the market databases\n");
        status = 1;
    } else {
        std::printf(
            "median of %d rounds each; the engine's own: VACUUM INTO from a read-write open and the "
            "quick check of the copy\n",
            rounds);
        std::printf("%-36s %9s %6s %9s %14s %14s %7s\n", "database", "MB", "prices", "free", "start-up",
                    "engine's own", "ratio");
        const std::optional<Figures> sample = measure(folder / "sample", rounds);
        const std::optional<Figures> market =
            database.empty() ? std::nullopt : measure(folder / "market", rounds);
        if (!sample || (!database.empty() && !market)) {
            status = 1;
        } else {
            print("sample", *sample);
            if (market) {
                print(database.string(), *market);
            }
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
