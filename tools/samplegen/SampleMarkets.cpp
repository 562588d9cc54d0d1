/*
 * Builds the fixed reference data of the sample and the trading calendar. Every accessor keeps its
 * data in a function-local static, built on the first call and shared afterwards. Companies calls
 * makeCompanies, which reads Markets and Sectors and combines the eight places with the five
 * company kinds. CompaniesOfLargeMarket starts from a copy of Companies and adds generated
 * companies. IsTradingDay decides the calendar that the price simulation follows.
 */
#include "SampleMarkets.h"

#include <algorithm>
#include <array>

namespace samplegen {

using namespace std::chrono;

namespace {

// English name, Arabic name and the code that starts the ticker.
struct Place {
    const char* name;
    const char* aname;
    const char* code;
};

// Four places name the companies of each sector of a market: the first four in market 1, the
// others in market 2.
constexpr std::array<Place, 8> kPlaces = {{
    {"Al Noor", "النور", "NOR"},
    {"Al Amal", "الأمل", "AML"},
    {"Al Fajr", "الفجر", "FJR"},
    {"Al Rayan", "الريان", "RYN"},
    {"Al Waha", "الواحة", "WAH"},
    {"Al Yarmouk", "اليرموك", "YRM"},
    {"Al Jazeera", "الجزيرة", "JZR"},
    {"Al Sharq", "الشرق", "SHQ"},
}};

// One kind per company sector; price and shares are the values for a kind's first place, raised
// for the later places.
struct CompanyKind {
    std::int32_t sectorId;
    const char* suffix;   // English name: place + suffix
    const char* aprefix;  // Arabic name: prefix + place + asuffix
    const char* asuffix;
    const char* tickerLetter;
    const char* activity;
    double price;
    double shares;
};

// Sector 5 is absent because it belongs to the general indices alone.
constexpr std::array<CompanyKind, 5> kKinds = {{
    {1, " Bank", "بنك ", "", "B", "a commercial bank", 18.0, 400000},
    {2, " Industries", "شركة ", " للصناعات", "I", "a maker of building materials", 9.5, 900000},
    {3, " Services", "شركة ", " للخدمات", "S", "a transport and services group", 4.2, 1500000},
    {4, " Insurance", "شركة ", " للتأمين", "N", "an insurer", 12.0, 250000},
    {6, " Real Estate", "شركة ", " العقارية", "R", "a property developer", 6.8, 1200000},
}};

Day date(int y, unsigned m, unsigned d) {
    return sys_days{year{y} / month{m} / day{d}};
}

// Companies that start trading after the sample begins.
Day listingOf(std::int32_t id) {
    // Every other company gets 2015-01-01, the sample's first day, which CompaniesOfLargeMarket
    // reads back through listingOf(0).
    switch (id) {
        case 119:
            return date(2019, 4, 1);
        case 219:
            return date(2021, 10, 3);
        default:
            return date(2015, 1, 1);
    }
}

std::vector<Company> makeCompanies() {
    std::vector<Company> out;
    for (const Market& market : Markets()) {
        // Companies take base + 1 to base + 20, kind by kind and place by place. In market 2,
        // Industries with p = 1 gives number 6 and id 206. That is place 5 (Al Yarmouk) with
        // ticker YRMI, price 9.5 × 1.15 = 10.925 and shares 900000 × 1.3 = 1170000.
        const std::int32_t base = market.id * 100;
        int number = 1;
        for (const CompanyKind& kind : kKinds) {
            for (int p = 0; p < 4; ++p, ++number) {
                // Market ids 1 and 2 pick places 0 to 3 and 4 to 7.
                const Place& place = kPlaces[(market.id - 1) * 4 + p];
                const std::int32_t id = base + number;
                out.push_back(
                    {id, std::string(place.code) + kind.tickerLetter, std::string(place.name) + kind.suffix,
                     std::string(kind.aprefix) + place.aname + kind.asuffix, market.id, kind.sectorId,
                     std::string(place.name) + kind.suffix + " is " + kind.activity + " listed on the " +
                         market.name + ".",
                     false, listingOf(id), kind.price * (1.0 + 0.15 * p), kind.shares * (1.0 + 0.3 * p)});
            }
        }
    }
    // Listed after the update stream ends: it arrives with the data file.
    out.push_back({221, "SHLS", "Al Sahel Logistics", "شركة الساحل للخدمات اللوجستية", 2, 3,
                   "Al Sahel Logistics is a freight company listed on the Levant Stock Exchange.", false,
                   date(2025, 1, 12), 5.0, 800000});
    // Indices follow all companies. A general index takes the market's base id (100, 200), and
    // each other sector takes base + 50 + its id, such as 151; none of these meet a company id.
    for (const Market& market : Markets()) {
        const std::int32_t base = market.id * 100;
        out.push_back({base, market.aprev + "GI", market.aprev + " General Index",
                       "المؤشر العام ل" + market.aname, market.id, kGeneralSector,
                       "The general index of the " + market.name + ".", true, date(2015, 1, 1), 5000.0, 0});
        for (const Sector& sector : Sectors()) {
            if (sector.id == kGeneralSector) {
                continue;
            }
            out.push_back({base + 50 + sector.id, market.aprev + sector.aprev,
                           market.aprev + " " + sector.name + " Index", "مؤشر " + sector.aname, market.id,
                           sector.id, "The " + sector.name + " sector index of the " + market.name + ".",
                           true, date(2015, 1, 1), 1000.0, 0});
        }
    }
    return out;
}

}  // namespace

std::vector<Company> CompaniesOfLargeMarket(int companies, Day listed) {
    std::vector<Company> out = Companies();
    // The sample's companies that trade from its first day trade from the larger market's first day.
    for (Company& c : out) {
        // listingOf(0) is the default 2015-01-01, so the late-listed companies keep their own
        // dates.
        if (c.listed == listingOf(0)) {
            c.listed = listed;
        }
    }
    // When the sample already has as many trading companies as asked, the loop below adds none.
    const auto trading = std::count_if(out.begin(), out.end(), [](const Company& c) { return !c.isIndex; });
    // Numbers from 1000 on stay clear of the sample's, which are the market's number times 100 and up.
    for (int k = 0; k < companies - static_cast<int>(trading); ++k) {
        // k alternates the markets and moves to the next kind every two steps. k = 0 is a bank in
        // market 1, k = 1 a bank in market 2 and k = 2 an Industries company in market 1. Prices
        // vary in 5 percent steps by k % 7.
        const Market& market = Markets()[static_cast<std::size_t>(k) % Markets().size()];
        const CompanyKind& kind = kKinds[static_cast<std::size_t>(k / 2) % kKinds.size()];
        const std::string number = std::to_string(1000 + k);
        const std::string name = "Company " + number + kind.suffix;
        out.push_back({1000 + k, "C" + number, name, std::string(kind.aprefix) + number + kind.asuffix,
                       market.id, kind.sectorId,
                       name + " is " + kind.activity + " listed on the " + market.name + ".", false, listed,
                       kind.price * (1.0 + 0.05 * (k % 7)), kind.shares});
    }
    return out;
}

// Each id equals its position plus one, which the writer relies on when it reads
// Markets()[marketId - 1].
const std::vector<Market>& Markets() {
    static const std::vector<Market> markets = {
        {1, "Gulf Securities Market", "سوق الخليج للأوراق المالية", "GSM", Friday, Saturday, December / 2},
        {2, "Levant Stock Exchange", "بورصة المشرق", "LVX", Saturday, Sunday, May / 25},
    };
    return markets;
}

const std::vector<Sector>& Sectors() {
    static const std::vector<Sector> sectors = {
        {1, "Banks", "البنوك", "BNK"},         {2, "Industry", "الصناعة", "IND"},
        {3, "Services", "الخدمات", "SRV"},     {4, "Insurance", "التأمين", "INS"},
        {5, "General", "المؤشر العام", "GEN"}, {6, "Real Estate", "العقارات", "RES"},
    };
    return sectors;
}

const std::vector<Company>& Companies() {
    static const std::vector<Company> companies = makeCompanies();
    return companies;
}

// Calendar dates; before use, the writer moves each to a trading day of its company's market.
const std::vector<Split>& Splits() {
    static const std::vector<Split> splits = {
        {104, date(2017, 5, 14), 2.0},
        {207, date(2019, 9, 2), 2.0},
        {214, date(2021, 3, 15), 1.25},
        {117, date(2024, 6, 10), 1.5},
    };
    return splits;
}

const std::vector<Note>& Notes() {
    static const std::vector<Note> notes = {
        {1, 101, date(2024, 2, 12), "Board proposes a cash dividend of 10 percent.",
         "مجلس الادارة يقترح توزيع ارباح نقدية", true},
        {2, 102, date(2024, 4, 22), "Quarterly results above expectations.", "نتائج ربعية افضل من المتوقع",
         false},
        {3, 205, date(2024, 5, 7), "Capital increase approved by shareholders.",
         "المساهمون يوافقون على زيادة رأس المال", true},
        {4, 110, date(2024, 2, 4), "Trading suspended pending an announcement.",
         "تعليق التداول بانتظار اعلان", false},
        {5, 212, date(2024, 8, 19), "New chief executive appointed.", "تعيين رئيس تنفيذي جديد", false},
        {6, 117, date(2024, 6, 10), "Share split of 3 for 2 takes effect today.", "تجزئة السهم تبدأ اليوم",
         true},
        {7, 203, date(2024, 10, 1), "Annual general meeting date set.", "تحديد موعد الجمعية العامة", false},
        {8, 108, date(2024, 11, 27), "Credit rating raised.", "رفع التصنيف الائتماني", false},
    };
    return notes;
}

// tradingDays counts trading days from first, which must itself be a trading day for the
// suspension to start.
const std::vector<Suspension>& Suspensions() {
    static const std::vector<Suspension> suspensions = {
        {110, date(2024, 2, 5), 12},
        {209, date(2018, 7, 2), 20},
    };
    return suspensions;
}

const std::string& WatchListName() {
    static const std::string name = "Banks";
    return name;
}

const std::vector<std::int32_t>& WatchListCompanies() {
    static const std::vector<std::int32_t> ids = {101, 102, 103, 104, 201, 202};
    return ids;
}

bool IsTradingDay(const Market& market, Day day) {
    // A day is closed on either weekend day, on the national day, on 1 January in market 2 alone,
    // and during the two feasts.
    const weekday wd{day};
    if (wd == market.weekend1 || wd == market.weekend2) {
        return false;
    }
    const year_month_day ymd{day};
    const int y = static_cast<int>(ymd.year());
    if (month_day{ymd.month(), ymd.day()} == market.nationalDay) {
        return false;
    }
    if (market.id == 2 && ymd.month() == January && ymd.day() == 1d) {
        return false;
    }
    // Two feasts a year, eleven days earlier every year as the lunar calendar moves.
    const days shift{11 * (y - 2015)};
    // In 2016 the shift is 11 days, so the first feast closes 6 to 9 July and the second 12 to 14
    // September.
    const Day feast1 = date(y, 7, 17) - shift;
    const Day feast2 = date(y, 9, 23) - shift;
    return !(day >= feast1 && day < feast1 + days{4}) && !(day >= feast2 && day < feast2 + days{3});
}

}  // namespace samplegen
