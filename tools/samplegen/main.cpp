// tarnwick-samplegen <folder> [--companies=N --years=Y]
// Writes the sample market data into the folder: update-stream.txt, the update stream that a fresh
// installation processes into its first database (January 2015 to December 2024), and
// sample-data.mqd, a data file for the import that carries the following January, and
// notes_images/<id>.gif, the pictures of the notes that have one. The output is the same on every run.
// With --companies and --years it writes a larger market of the same kind for measurements: the
// sample's companies and further ones, N companies in all, trading over the Y years up to December
// 2024 (tarnwick-initdb makes a database of it).
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "NoteImage.h"
#include "PriceSeries.h"
#include "SampleMarkets.h"
#include "appdata/Schema.h"
#include "db/Connection.h"
#include "db/Transaction.h"

namespace {

using namespace samplegen;
using namespace std::chrono;

// The defaults describe the sample: 41 companies (40 plus the late-listed 221) over ten years, so
// first() is 2015-01-01. The option minimums are these same values.
constexpr int kSampleCompanies = 41;
constexpr int kSampleYears = 10;
// The stream stops at the end of 2024, and the data file carries the remaining simulated days up
// to kFileLast.
const Day kStreamLast = sys_days{2024y / December / 31d};
const Day kFileLast = sys_days{2025y / January / 31d};
// One fixed seed for the whole run, so every run writes the same output.
constexpr std::uint64_t kSeed = 20150101;

// The stream's TIME section carries kDataTag and the data file's Markets rows carry kFileDataTag;
// both carry kNotesTag.
constexpr const char* kDataTag = "20241231";
constexpr const char* kFileDataTag = "20250131";
constexpr const char* kNotesTag = "8";

// to_chars writes fixed notation with no locale, so number(10.756, 2) gives 10.76 and number(700,
// 0) gives 700.
std::string number(double value, int decimals) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return std::string(buffer, result.ptr);
}

// Year, month and day without zero padding: 5 February 2024 is written 2024-2-5.
std::string streamDate(Day day) {
    const year_month_day ymd{day};
    return std::to_string(static_cast<int>(ymd.year())) + "-" +
           std::to_string(static_cast<unsigned>(ymd.month())) + "-" +
           std::to_string(static_cast<unsigned>(ymd.day()));
}

const char* flag(bool value) {
    return value ? "YES" : "NO";
}

// The fields follow the DAILY header written by writeDaily, with deleted written as YES or NO.
std::string dailyLine(const DailyPrice& p, std::int32_t market, bool deleted = false) {
    return streamDate(p.date) + "|" + std::to_string(p.companyId) + "|" + number(p.shares, 0) + "|" +
           number(p.amount, 2) + "|" + number(p.open, 2) + "|" + number(p.high, 2) + "|" + number(p.low, 2) +
           "|" + number(p.close, 2) + "|" + flag(deleted) + "|" + std::to_string(market);
}

// Split dates fall on a trading day of the company's market.
std::vector<Split> tradingDaySplits() {
    std::vector<Split> out = Splits();
    for (Split& split : out) {
        for (const Company& c : Companies()) {
            if (c.id == split.companyId) {
                // The date moves forward a day at a time until the company's market trades.
                // Markets()[marketId - 1] relies on ids 1 and 2 standing at positions 0 and 1.
                while (!IsTradingDay(Markets()[c.marketId - 1], split.date)) {
                    split.date += days{1};
                }
            }
        }
    }
    return out;
}

// Pairs a market of Markets() with its simulated prices, ordered by date as SimulateMarket returns
// them.
struct MarketPrices {
    const Market* market;
    std::vector<DailyPrice> prices;
};

class StreamWriter {
public:
    // Binary mode keeps the \r\n ending of each line exact, with no newline translation.
    explicit StreamWriter(const std::filesystem::path& file) : out_(file, std::ios::binary) {}
    void line(const std::string& text) { out_ << text << "\r\n"; }
    // The state after every write so far; writeStream checks it once at the end, so any failed
    // write shows there.
    bool ok() const { return static_cast<bool>(out_); }

private:
    std::ofstream out_;
};

// The market to write: the sample's, or a larger one of its kind.
struct MarketSize {
    int companies = kSampleCompanies;
    int years = kSampleYears;

    // Years count back from 2025: ten years start on 1 January 2015.
    Day first() const { return sys_days{year{2025 - years} / January / 1d}; }
    // Only the default pair gives the fixed sample; any other size builds a larger market.
    bool isSample() const { return companies == kSampleCompanies && years == kSampleYears; }
};

// Writes the sections MARKET, CATEGORY, COMPANY, SPLIT and NOTES, each closed by END. Companies
// listed after the stream ends, such as 221, are left out here and come with the data file.
void writeReference(StreamWriter& w, const std::vector<Company>& companies,
                    const std::vector<Split>& splits) {
    w.line("MARKET");
    for (const Market& m : Markets()) {
        w.line(std::to_string(m.id) + "|" + m.name + "|" + m.aname + "|" + m.aprev + "|NO");
    }
    w.line("END");
    w.line("CATEGORY");
    for (const Sector& s : Sectors()) {
        w.line(std::to_string(s.id) + "|" + s.name + "|" + s.aname + "|" + s.aprev + "|NO");
    }
    w.line("END");
    w.line("COMPANY");
    for (const Company& c : companies) {
        if (c.listed <= kStreamLast) {
            w.line(std::to_string(c.id) + "|" + c.ticker + "|" + c.name + "|" + c.aname + "|" +
                   std::to_string(c.marketId) + "|" + std::to_string(c.sectorId) + "|" + c.description + "|" +
                   flag(c.isIndex) + "|NO");
        }
    }
    w.line("END");
    w.line("SPLIT");
    for (const Split& s : splits) {
        w.line(streamDate(s.date) + "|" + std::to_string(s.companyId) + "|" + number(s.ratio, 2) + "|NO");
    }
    w.line("END");
    w.line("NOTES");
    for (const Note& n : Notes()) {
        w.line(std::to_string(n.id) + "|" + std::to_string(n.companyId) + "|" + streamDate(n.date) + "|" +
               n.text + "|" + n.atext + "|" + flag(n.hasImage) + "|NO");
    }
    w.line("END");
}

// The daily section of one market. Two rows show the changed-rows part at work: a price sent with a
// slipped decimal point and corrected, and a row sent for a day without trade and deleted again.
void writeDaily(StreamWriter& w, const MarketPrices& m) {
    const std::int32_t id = m.market->id;
    w.line("DAILY");
    w.line(
        "DATE|COMPANYID|TOTALSHARES|TOTALAMOUNT|OPENINGPRICE|MAXPRICE|MINPRICE|CLOSINGPRICE|ISDELETED|"
        "MARKETID");
    // corrected points into m.prices, so the vector must not change while this runs. stray starts
    // value-initialized, and its companyId stays 0 until a stray row is made.
    const DailyPrice* corrected = nullptr;
    DailyPrice stray{};
    const std::int32_t strayCompany = id * 100 + 5;
    const DailyPrice* previousOfStray = nullptr;
    for (const DailyPrice& p : m.prices) {
        // Prices come by date, so the first day past the stream ends the section.
        if (p.date > kStreamLast) {
            break;
        }
        // The first row of company id*100+3 from March 2020 on is sent with its close ten times
        // too high and its high set to match. The true row follows in the UPDATE part.
        if (corrected == nullptr && p.companyId == id * 100 + 3 && p.date >= sys_days{2020y / March / 1d}) {
            corrected = &p;
            DailyPrice slipped = p;
            slipped.close *= 10;
            slipped.high = slipped.close;
            w.line(dailyLine(slipped, id));
            continue;
        }
        if (p.companyId == strayCompany) {
            if (previousOfStray != nullptr && stray.companyId == 0 &&
                p.date >= sys_days{2022y / January / 1d}) {
                // The first day in 2022 after which the company did not trade on the next trading day.
                Day next = previousOfStray->date + days{1};
                while (!IsTradingDay(*m.market, next)) {
                    next += days{1};
                }
                // A trading day between the previous row and this one was skipped, so a copy of
                // the previous row dated on that day is written. For example, rows on Monday and
                // Wednesday, with Tuesday a trading day, give a stray row dated Tuesday.
                if (next < p.date) {
                    stray = *previousOfStray;
                    stray.date = next;
                    w.line(dailyLine(stray, id));
                }
            }
            previousOfStray = &p;
        }
        w.line(dailyLine(p, id));
    }
    // The UPDATE part resends the corrected row with its true values and the stray row marked
    // deleted.
    w.line("UPDATE");
    if (corrected != nullptr) {
        w.line(dailyLine(*corrected, id));
    }
    if (stray.companyId != 0) {
        w.line(dailyLine(stray, id, true));
    }
    w.line("END");
}

// Writes the reference sections and then one DAILY section per market in the given order, followed
// by TIME, SQL, MESSAGE and EXIT. It throws if any write failed.
void writeStream(const std::filesystem::path& file, const MarketSize& size,
                 const std::vector<Company>& companies, const std::vector<MarketPrices>& markets,
                 const std::vector<Split>& splits) {
    StreamWriter w(file);
    writeReference(w, companies, splits);
    for (const MarketPrices& m : markets) {
        writeDaily(w, m);
    }
    w.line("TIME");
    for (const Market& m : Markets()) {
        w.line("MARKET|" + std::to_string(m.id) + "|" + kDataTag);
        w.line("NOTES|" + std::to_string(m.id) + "|" + kNotesTag);
    }
    w.line("END");
    w.line("SQL");
    // The watch list is always the sample's; a larger market keeps every sample company, so its
    // members are present there too.
    w.line("INSERT INTO WatchLists (ID, NAME) VALUES (1, '" + WatchListName() + "')");
    int order = 1;
    for (std::int32_t company : WatchListCompanies()) {
        w.line("INSERT INTO WatchListItem ([ORDER], COMPANYID, WatchListID) VALUES (" +
               std::to_string(order++) + ", " + std::to_string(company) + ", 1)");
    }
    w.line("END");
    w.line("MESSAGE");
    // The welcome names the first year of the written market, which is 2015 for the sample.
    w.line("Welcome to Tarnwick. The sample market data runs from January " +
           std::to_string(static_cast<int>(year_month_day{size.first()}.year())) + " to December 2024.");
    w.line("END");
    w.line("EXIT");
    if (!w.ok()) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

void writeDataFile(const std::filesystem::path& file, const std::vector<Company>& companies,
                   const std::vector<MarketPrices>& markets, const std::vector<Split>& splits) {
    // Any earlier file is removed so the database is rebuilt from nothing. MarketDaily is created
    // after the shared market schema.
    std::filesystem::remove(file);
    db::Connection c = db::Connection::createNew(file);
    tarnwick::CreateMarketSchema(c);
    c.execute(
        "CREATE TABLE MarketDaily (Date TEXT, COMPANYID INTEGER, OpeningPrice REAL, MaxPrice REAL, MinPrice "
        "REAL,"
        " ClosingPrice REAL, TotalShares REAL, TotalAmount REAL, MarketID INTEGER, IsUPDATE INTEGER)");
    // All inserts share one transaction, which commits only after the last row.
    db::Transaction transaction(c);
    for (const Market& m : Markets()) {
        c.execute("INSERT INTO Markets VALUES (?, ?, ?, ?, 0, ?, ?)",
                  {m.id, m.name, m.aname, m.aprev, kFileDataTag, kNotesTag});
    }
    for (const Sector& s : Sectors()) {
        c.execute("INSERT INTO Category VALUES (?, ?, ?, ?, 0)", {s.id, s.name, s.aname, s.aprev});
    }
    for (const Split& s : splits) {
        c.execute("INSERT INTO Split VALUES (?, ?, ?, 0)", {db::Date{s.date}, s.companyId, s.ratio});
    }
    // Every company goes in, including those listed after the stream, such as 221.
    for (const Company& co : companies) {
        c.execute(
            "INSERT INTO Company VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, NULL, NULL)",
            {co.id, co.ticker, co.name, co.aname, co.marketId, co.sectorId, co.description, co.isIndex});
    }
    const std::string insert = "INSERT INTO MarketDaily VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (const MarketPrices& m : markets) {
        const DailyPrice* lastOfStream = nullptr;
        // Only days after the stream go in. Earlier rows just track lastOfStream, the latest row
        // of company id*100+1 on or before the stream's last day.
        for (const DailyPrice& p : m.prices) {
            if (p.date <= kStreamLast) {
                lastOfStream = p.companyId == m.market->id * 100 + 1 ? &p : lastOfStream;
                continue;
            }
            c.execute(insert, {db::Date{p.date}, p.companyId, p.open, p.high, p.low, p.close, p.shares,
                               p.amount, m.market->id, false});
        }
        // A late correction of the stream's last day: the day's volume as the market finally reported it.
        if (lastOfStream != nullptr) {
            const DailyPrice& p = *lastOfStream;
            // The correction repeats that row with 1000 more shares and IsUPDATE set.
            c.execute(insert, {db::Date{p.date}, p.companyId, p.open, p.high, p.low, p.close, p.shares + 1000,
                               p.amount, m.market->id, true});
        }
    }
    transaction.commit();
}

// The pictures of the notes that have one, as the data server keeps them.
void writeNoteImages(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const Note& note : Notes()) {
        if (note.hasImage) {
            const std::vector<std::uint8_t> gif = NoteImage(note.id);
            std::ofstream out(folder / (std::to_string(note.id) + ".gif"),
                              std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(gif.data()), static_cast<std::streamsize>(gif.size()));
            if (!out) {
                throw std::runtime_error("cannot write the image of note " + std::to_string(note.id));
            }
        }
    }
}

// "--name=N" with N a whole number from `least` to `most`.
bool readCount(std::string_view argument, std::string_view name, int least, int most, int& value) {
    // Returns false when the argument is another option, so the caller can try the next one. A
    // matching argument with trailing text or a value outside least..most throws, so --years=12x
    // and --years=5 are both refused.
    const std::string prefix = "--" + std::string(name) + "=";
    if (!argument.starts_with(prefix)) {
        return false;
    }
    const std::string_view digits = argument.substr(prefix.size());
    int number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec != std::errc() || end != digits.data() + digits.size() || number < least || number > most) {
        throw std::invalid_argument(std::string(argument) + ": give a whole number from " +
                                    std::to_string(least) + " to " + std::to_string(most));
    }
    value = number;
    return true;
}

MarketSize marketSize(int argc, char* argv[]) {
    MarketSize size;
    // Options start after the folder. Each must be one of the two, and a repeated option keeps its
    // last value.
    for (int i = 2; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!readCount(argument, "companies", kSampleCompanies, 100000, size.companies) &&
            !readCount(argument, "years", kSampleYears, 100, size.years)) {
            throw std::invalid_argument("unknown option " + std::string(argument));
        }
    }
    return size;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Two to four arguments, with the folder first and not starting with '-'. Usage errors return
    // 2 and failures return 1.
    if (argc < 2 || argc > 4 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: tarnwick-samplegen <folder> [--companies=N --years=Y]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        const MarketSize size = marketSize(argc, argv);
        // A larger market lists its companies from its own first day.
        const std::vector<Company> companies =
            size.isSample() ? Companies() : CompaniesOfLargeMarket(size.companies, size.first());
        const std::vector<Split> splits = tradingDaySplits();
        std::vector<MarketPrices> markets;
        // One generator serves both markets in turn, so the prices of market 2 depend on the draws
        // market 1 used.
        Random random(kSeed);
        for (const Market& m : Markets()) {
            // Each market runs through kFileLast, so the stream and the data file come from one
            // series.
            markets.push_back({&m, SimulateMarket(m, companies, size.first(), kFileLast, splits, random)});
        }
        std::filesystem::create_directories(folder);
        writeStream(folder / "update-stream.txt", size, companies, markets, splits);
        writeDataFile(folder / "sample-data.mqd", companies, markets, splits);
        writeNoteImages(folder / "notes_images");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tarnwick-samplegen: %s\n", error.what());
        return 1;
    }
    return 0;
}
