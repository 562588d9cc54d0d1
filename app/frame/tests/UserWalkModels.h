// The user walk's own account of what the chart must show, from the database read by the test
// itself: the charted company's rows grouped as the chart groups them, the index closes beside them,
// and small models of the studies and special charts the program computes (not the libraries' code).
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "AssembledProgramFixture.h"
#include "dravik/ChartTypeInterfaces.h"

namespace userwalk {

using com::LONG;

constexpr LONG kPointFigureType = korvel::kFirstExtensionGalleryType + 0;
constexpr LONG kRenkoType = korvel::kFirstExtensionGalleryType + 1;
constexpr LONG kKagiType = korvel::kFirstExtensionGalleryType + 2;
constexpr LONG kThreeLineBreakType = korvel::kFirstExtensionGalleryType + 3;
constexpr LONG kAnalyticalType = korvel::kFirstExtensionGalleryType + 4;

// One market row as the database holds it, read by the test itself.
struct DayPrices {
    double open = 0, high = 0, low = 0, close = 0;
};

// OLE automation date (days since 30 Dec 1899) to "YYYY-MM-DD".
inline std::string isoDate(double oleDate) {
    using namespace std::chrono;
    const sys_days day = sys_days(year{1899} / December / 30) + days(static_cast<int>(std::floor(oleDate)));
    const year_month_day ymd(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return text;
}

// "YYYY-MM-DD" to an OLE automation date.
inline double oleDateOf(const std::string& iso) {
    using namespace std::chrono;
    const year_month_day ymd{year{std::stoi(iso.substr(0, 4))}, month{unsigned(std::stoi(iso.substr(5, 2)))},
                             day{unsigned(std::stoi(iso.substr(8, 2)))}};
    return static_cast<double>((sys_days(ymd) - sys_days(year{1899} / December / 30)).count());
}

// "3 Oct 2024" for "2024-10-03", as the chart's tips and values window write a date.
inline std::string shownDate(const std::string& iso) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = std::stoi(iso.substr(5, 2));
    return std::to_string(std::stoi(iso.substr(8, 2))) + " " + kMonths[month - 1] + " " + iso.substr(0, 4);
}

// The Parabolic SAR of the highs and lows, from the second period on (the first has none): the stop
// starts below the first low in a rising trend (above the first high when the second period's lows
// rose more than its highs), moves each period by the factor towards the trend's extreme, the factor
// growing by `step` with each new extreme while below `most` (ten steps of 0.02 reach 0.2, whatever
// the sum's last bit); a price beyond the stop reverses the
// trend, the stop then the old trend's extreme.
inline std::vector<std::optional<double>> ParabolicSar(const std::vector<double>& high,
                                                       const std::vector<double>& low, double step,
                                                       double most) {
    const std::size_t n = std::min(high.size(), low.size());
    std::vector<std::optional<double>> sar(n);
    if (n < 2)
        return sar;
    bool rising = !(low[1] - low[0] > high[1] - high[0]);
    double stop = rising ? low[0] : high[0], factor = step, extremeHigh = high[0], extremeLow = low[0];
    for (std::size_t i = 1; i < n; ++i) {
        const double usedFactor = factor, highBefore = extremeHigh, lowBefore = extremeLow;
        if (rising) {
            if (high[i] > extremeHigh) {
                extremeHigh = high[i];
                factor += factor < most - 1e-12 ? step : 0;
            }
            stop += usedFactor * (highBefore - stop);
            if (low[i] < stop) {
                rising = false;
                factor = step;
                stop = highBefore;
                extremeHigh = 0;
                extremeLow = low[i];
            }
        } else {
            if (low[i] < extremeLow) {
                extremeLow = low[i];
                factor += factor < most - 1e-12 ? step : 0;
            }
            stop += usedFactor * (lowBefore - stop);
            if (high[i] > stop) {
                rising = true;
                factor = step;
                stop = lowBefore;
                extremeLow = 0;
                extremeHigh = high[i];
            }
        }
        sar[i] = stop;
    }
    return sar;
}

// The relative strength index over `periods`, Wilder's averages of the gains and losses seeded by
// their plain means over the first `periods` changes; a value from the change after the seed on. With
// no gains it is 0, with gains and no losses 100.
inline std::vector<std::optional<double>> RelativeStrength(const std::vector<double>& source, int periods) {
    const std::size_t n = source.size(), p = static_cast<std::size_t>(std::max(periods, 1));
    std::vector<std::optional<double>> rsi(n);
    if (p + 1 >= n)
        return rsi;
    double gain = 0, loss = 0;
    for (std::size_t i = 1; i <= p; ++i) {
        gain += std::max(source[i] - source[i - 1], 0.0);
        loss += std::max(source[i - 1] - source[i], 0.0);
    }
    gain /= static_cast<double>(p);
    loss /= static_cast<double>(p);
    for (std::size_t i = p + 1; i < n; ++i) {
        gain = ((p - 1.0) * gain + std::max(source[i] - source[i - 1], 0.0)) / static_cast<double>(p);
        loss = ((p - 1.0) * loss + std::max(source[i - 1] - source[i], 0.0)) / static_cast<double>(p);
        rsi[i] = gain == 0 ? 0 : loss == 0 ? 100 : 100 - 100 / (1 + gain / loss);
    }
    return rsi;
}

// The bricks a Renko chart lays on the closes: a brick of `size` (per cent of the first close when
// `percent`) for each whole brick the close moves beyond the last brick's top or bottom. Each brick is
// given as the index of the close that laid it.
inline std::vector<std::size_t> RenkoBrickDays(const std::vector<double>& closes, double size, bool percent) {
    std::vector<std::size_t> bricks;
    if (closes.empty())
        return bricks;
    const double brick = percent ? size * closes.front() * 0.01 : size;
    double low = closes.front(), high = low;
    for (std::size_t day = 0; day < closes.size(); ++day) {
        const double close = closes[day];
        // Brick by brick, as they are laid: the edges are sums of bricks.
        if (const int up = close > high ? static_cast<int>((close - high) / brick) : 0; up > 0) {
            for (int b = 0; b < up; ++b, bricks.push_back(day))
                high += brick;
            low = high - brick;
        } else if (const int down = close < low ? static_cast<int>((low - close) / brick) : 0; down > 0) {
            for (int b = 0; b < down; ++b, bricks.push_back(day))
                low -= brick;
            high = low + brick;
        }
    }
    return bricks;
}
inline int RenkoBricks(const std::vector<double>& closes, double size, bool percent) {
    return static_cast<int>(RenkoBrickDays(closes, size, percent).size());
}

// The lines a Three Line Break chart draws on the closes: a line for each close beyond the last line,
// and a reversal for a close beyond the far end of the oldest of the last `breaks` lines. Each line is
// given as the index of its close.
inline std::vector<std::size_t> ThreeLineBreakLineDays(const std::vector<double>& closes, int breaks) {
    std::vector<std::pair<double, double>> window;  // the last lines, oldest first: bottom, top
    bool rising = true;
    std::vector<std::size_t> lines;
    for (std::size_t i = 1; i < closes.size(); ++i) {
        const double v = closes[i];
        if (window.empty()) {
            if (v == closes.front())
                continue;
            rising = v > closes.front();
            window.emplace_back(std::min(v, closes.front()), std::max(v, closes.front()));
            lines.push_back(i);
            continue;
        }
        const auto [bottom, top] = window.back();
        const bool further = rising ? v > top : v < bottom;
        const bool reversal = rising ? v < window.front().first : v > window.front().second;
        if (further)
            window.emplace_back(rising ? top : v, rising ? v : bottom);
        else if (reversal) {
            const std::pair<double, double> last = window.back();
            window.assign(breaks < 2 ? 0 : 1, last);
            window.emplace_back(rising ? v : top, rising ? bottom : v);
            rising = !rising;
        } else {
            continue;
        }
        if (window.size() > static_cast<std::size_t>(std::max(breaks, 1)))
            window.erase(window.begin());
        lines.push_back(i);
    }
    return lines;
}
inline int ThreeLineBreakLines(const std::vector<double>& closes, int breaks) {
    return static_cast<int>(ThreeLineBreakLineDays(closes, breaks).size());
}

// The date of the chart's point that holds `day` ("YYYY-MM-DD"): the day itself, the Thursday of its
// Sunday to Saturday week, or the 15th of its month.
inline std::string periodDate(const std::string& day, int interval) {
    using namespace std::chrono;
    if (interval == 2)
        return day.substr(0, 8) + "15";
    if (interval != 1)
        return day;
    const double date = oleDateOf(day);
    const sys_days d = sys_days(year{1899} / December / 30) + days(static_cast<int>(date));
    return isoDate(date - weekday(d).c_encoding() + 4);
}

class UserWalkModels : public AssembledProgramTest {
protected:
    void readCompanies() {
        db::RowSet rows = database().query(
            R"(SELECT "ID", "TICKER" FROM "Company" WHERE "IS_INDEX" = 0 AND "MARKET_ID" = 1 ORDER BY "ID")",
            {});
        for (; !rows.eof(); rows.moveNext())
            m_companies.emplace_back(static_cast<std::int32_t>(rows.int32(0)), *rows.text(1));
        ASSERT_GT(m_companies.size(), 4u);
    }
    std::int32_t chartedCompany() {
        com::Bstr id;
        EXPECT_EQ(chart().get_ChartCompanyID(&id), com::S_OK);
        return std::atoi(id.toUtf8().c_str());
    }
    std::int32_t marketOf(std::int32_t company) {
        db::RowSet rows = database().query(R"(SELECT "MARKET_ID" FROM "Company" WHERE "ID" = ?)", {company});
        return rows.eof() ? 1 : rows.int32(0);
    }
    std::string dailyTable(std::int32_t company) {
        return "\"MARKETDAILY" + std::to_string(marketOf(company)) + "\"";
    }
    DayPrices lastDay(std::int32_t company) {
        db::RowSet rows = database().query(
            R"(SELECT "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice" FROM )" + dailyTable(company) +
                R"( WHERE "COMPANYID" = ? AND "isDELETED" = 0 ORDER BY "DATE" DESC LIMIT 1)",
            {company});
        return rows.eof() ? DayPrices{10, 10, 10, 10}
                          : DayPrices{rows.real(0), rows.real(1), rows.real(2), rows.real(3)};
    }
    // The first day of the chosen period, counted back from the last day of the company's market.
    std::string periodStart() {
        const std::int32_t market = marketOf(chartedCompany());
        db::RowSet rows =
            database().query(R"(SELECT MAX("DATE") FROM "MARKETDAILY)" + std::to_string(market) +
                                 R"(" WHERE substr("DATE", 1, 10) <= ?)",
                             {m_chartedUpTo});
        const std::string last = rows.textOrEmpty(0);
        if (last.size() < 10)
            return "1899-12-30";
        using namespace std::chrono;
        const year_month_day day{year{std::stoi(last.substr(0, 4))},
                                 month{unsigned(std::stoi(last.substr(5, 2)))},
                                 std::chrono::day{unsigned(std::stoi(last.substr(8, 2)))}};
        const auto back = [&](months by) {
            const year_month shifted = year_month(day.year(), day.month()) - by;
            const year_month_day_last end(shifted.year(), month_day_last(shifted.month()));
            return year_month_day(shifted.year(), shifted.month(), std::min(day.day(), end.day()));
        };
        static const int kMonthsBack[] = {1, 3, 6, 0, 12, 24, 36, 60, 120};
        const int period = chartWindow().chartChoices().period;
        year_month_day start{year{1979}, November, std::chrono::day{1}};
        if (period == 3)
            start = year_month_day(day.year(), January, std::chrono::day{1});
        else if (period >= 0 && period < 9)
            start = back(months(kMonthsBack[period]));
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(start.year()),
                      static_cast<unsigned>(start.month()), static_cast<unsigned>(start.day()));
        return text;
    }
    int daysTradedSince(std::int32_t company, const std::string& start) {
        db::RowSet rows =
            database().query("SELECT COUNT(*) FROM " + dailyTable(company) +
                                 R"( WHERE "COMPANYID" = ? AND "DATE" >= ? AND substr("DATE", 1, 10) <= ?)",
                             {company, start, m_chartedUpTo});
        return rows.int32(0);
    }
    // A special chart type's box, brick or reversal as the chart type holds it now (the user may have
    // changed it on its page): its size and whether it is per cent of the first close. None for Three
    // Line Break, whose first line needs no box.
    struct FirstBox {
        double size = 0;
        bool percent = true;
    };
    std::optional<FirstBox> firstBoxOf(LONG type) {
        FirstBox box;
        com::VARIANT_BOOL percent = com::VARIANT_TRUE;
        if (com::ComPtr<dravik::IPointFigure> figure;
            type == kPointFigureType && extension().get_PointAndFigure(figure.put()) == com::S_OK) {
            figure->get_BoxSize(&box.size);
            figure->get_PercentualBox(&percent);
        } else if (com::ComPtr<dravik::IRenko> renko;
                   type == kRenkoType && extension().get_Renko(renko.put()) == com::S_OK) {
            renko->get_BoxSize(&box.size);
            renko->get_PercentualBox(&percent);
        } else if (com::ComPtr<dravik::IKagi> kagi;
                   type == kKagiType && extension().get_Kagi(kagi.put()) == com::S_OK) {
            kagi->get_ReversalAmount(&box.size);
            kagi->get_Percentual(&percent);
        } else {
            return std::nullopt;
        }
        box.percent = percent != com::VARIANT_FALSE;
        return box;
    }

    // The first charted close (of the chart's interval, adjusted or not, from the database) that moved
    // from the first close by a whole first box (any move for Three Line Break, which needs none):
    // there a special chart has its first element. Empty when none did.
    std::string firstMoveOfTheClose(LONG type) {
        const std::optional<FirstBox> unit = firstBoxOf(type);
        const std::int32_t company = chartedCompany();
        const frame::frmMain::ChartChoices& choices = chartWindow().chartChoices();
        std::optional<double> first;
        for (db::RowSet rows = database().query(
                 R"(SELECT DISTINCT substr("DATE", 1, 10) FROM )" + dailyTable(company) +
                     R"( WHERE "COMPANYID" = ? AND "isDELETED" = 0 AND substr("DATE", 1, 10) BETWEEN ? AND ?)"
                     R"( ORDER BY 1)",
                 {company, periodStart(), m_chartedUpTo});
             !rows.eof(); rows.moveNext()) {
            const std::string day = rows.textOrEmpty(0);
            const std::optional<DayPrices> group =
                groupPrices(company, oleDateOf(day), choices.interval, choices.adjusted != 0);
            if (!group)
                continue;
            if (!first) {
                first = group->close;
                continue;
            }
            const double move = std::abs(group->close - *first);
            const double box = unit && unit->percent ? unit->size * *first * 0.01 : unit ? unit->size : 0;
            if (!unit ? move != 0 : std::trunc(move / box) != 0)
                return "the close moved from " + std::to_string(*first) + " to " +
                       std::to_string(group->close) + " by " + day;
        }
        return "";
    }

    // The company's rows of the chart's group holding `date` (daily: the day; weekly: its Sunday to
    // Saturday; monthly: its month) from the period's start on: the first open, the highest high, the
    // lowest low, the last close, each day divided by the ratios of the splits of the charted period
    // after it when adjustment is on. Empty when the group has no row.
    std::optional<DayPrices> groupPrices(std::int32_t company, double oleDate, int interval, bool adjusted) {
        using namespace std::chrono;
        const sys_days day =
            sys_days(year{1899} / December / 30) + days(static_cast<int>(std::floor(oleDate)));
        sys_days from = day, to = day;
        if (interval == 1) {
            from = day - days(weekday(day).c_encoding());
            to = from + days(6);
        } else if (interval == 2) {
            const year_month_day ymd(day);
            from = sys_days(ymd.year() / ymd.month() / 1);
            to = sys_days(year_month_day_last(ymd.year(), month_day_last(ymd.month())));
        }
        const auto iso = [](sys_days d) {
            return isoDate(static_cast<double>((d - sys_days(year{1899} / December / 30)).count()));
        };
        const std::string start = std::max(iso(from), periodStart());
        db::RowSet last = database().query(R"(SELECT MAX(substr("DATE", 1, 10)) FROM )" +
                                               dailyTable(company) + R"( WHERE substr("DATE", 1, 10) <= ?)",
                                           {m_chartedUpTo});
        const std::string end = last.textOrEmpty(0);
        std::vector<std::pair<std::string, double>> splits;
        if (adjusted)
            for (
                db::RowSet rows = database().query(
                    R"(SELECT substr("SPLITDATE", 1, 10), "Ratio" FROM "Split" WHERE "COMPANYID" = ? AND "isDELETED" = 0)",
                    {company});
                !rows.eof(); rows.moveNext())
                if (rows.textOrEmpty(0) >= periodStart() && rows.textOrEmpty(0) <= end)
                    splits.emplace_back(rows.textOrEmpty(0), rows.real(1));
        std::optional<DayPrices> group;
        for (
            db::RowSet rows = database().query(
                R"(SELECT substr("DATE", 1, 10), "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice" FROM )" +
                    dailyTable(company) +
                    R"( WHERE "COMPANYID" = ? AND "isDELETED" = 0 AND substr("DATE", 1, 10) BETWEEN ? AND ?)"
                    R"( ORDER BY "DATE")",
                {company, start, std::min(iso(to), m_chartedUpTo)});
            !rows.eof(); rows.moveNext()) {
            double factor = 1;
            for (const auto& [date, ratio] : splits)
                if (rows.textOrEmpty(0) < date)
                    factor *= ratio;
            const DayPrices d{rows.real(1) / factor, rows.real(2) / factor, rows.real(3) / factor,
                              rows.real(4) / factor};
            if (!group) {
                group = d;
                continue;
            }
            group->high = std::max(group->high, d.high);
            group->low = std::min(group->low, d.low);
            group->close = d.close;
        }
        return group;
    }

    struct Period {
        std::string iso;                     // the point's date: the day, a week's Thursday, a month's 15th
        double values[5] = {0, 0, 0, 0, 0};  // open, high, low, close, volume
        // The last closes of the sector and the general index among the period's days of the company,
        // scaled to the company's close.
        std::optional<double> sector, general;
    };
    // The charted company's rows from the period's start on, grouped as the chart's interval groups
    // them (Sunday to Saturday, dated on the Thursday; a month, dated on its 15th): the first open, the
    // highest high, the lowest low, the last close and the sum of the volumes, each day's prices divided
    // and its volume multiplied by the ratios of the later splits of the period when adjustment is on.
    // An index's volume is its day's amount traded, but the sum of its shares by week and month.
    // Beside them the closes of the market's index of the company's sector and of its general index
    // (the one of the highest ID where several have a row that day), each brought to the company's
    // close on the first day both have a close.
    std::vector<Period> chartedPeriods() {
        const std::int32_t company = chartedCompany();
        const frame::frmMain::ChartChoices& choices = chartWindow().chartChoices();
        const std::string start = periodStart();
        std::vector<std::pair<std::string, double>> splits;
        if (choices.adjusted != 0)
            for (
                db::RowSet rows = database().query(
                    R"(SELECT substr("SPLITDATE", 1, 10), "Ratio" FROM "Split" WHERE "COMPANYID" = ? AND "isDELETED" = 0)",
                    {company});
                !rows.eof(); rows.moveNext())
                if (rows.textOrEmpty(0) >= start)
                    splits.emplace_back(rows.textOrEmpty(0), rows.real(1));
        db::RowSet kind = database().query(
            R"(SELECT "IS_INDEX", "MARKET_ID", "CATEGORY_ID" FROM "Company" WHERE "ID" = ?)", {company});
        const bool index = !kind.eof() && kind.int32(0) != 0;
        const auto indexClose = [&](const char* category) {
            return R"((SELECT d."ClosingPrice" FROM )" + dailyTable(company) +
                   R"( AS d JOIN "Company" AS i ON i."ID" = d."COMPANYID" WHERE i."IS_INDEX" = 1)"
                   R"( AND i."MARKET_ID" = ? AND i."CATEGORY_ID" = )" +
                   category + R"( AND d."DATE" = c."DATE" ORDER BY d."COMPANYID" DESC LIMIT 1))";
        };
        const db::Value market = kind.eof() ? db::Value(1) : db::Value(kind.int32(1));
        const db::Value category = kind.eof() ? db::Value() : db::Value(kind.int32(2));
        std::vector<Period> model;
        std::optional<std::pair<double, double>> scaling;
        for (
            db::RowSet rows = database().query(
                R"(SELECT substr("DATE", 1, 10), "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice", "TotalShares", "TotalAmount", )" +
                    indexClose("?") + ", " + indexClose("5") + " FROM " + dailyTable(company) +
                    R"( AS c WHERE "COMPANYID" = ? AND "isDELETED" = 0 AND substr("DATE", 1, 10) BETWEEN ? AND ?)"
                    R"( ORDER BY "DATE")",
                {market, category, market, company, start, m_chartedUpTo});
            !rows.eof(); rows.moveNext()) {
            const std::string day = rows.textOrEmpty(0);
            double factor = 1;
            for (const auto& [date, ratio] : splits)
                if (day < date)
                    factor *= ratio;
            const std::string iso = periodDate(day, choices.interval);
            const double open = rows.real(1) / factor, high = rows.real(2) / factor,
                         low = rows.real(3) / factor, close = rows.real(4) / factor,
                         volume = index && choices.interval == 0 ? rows.real(6) : rows.real(5) * factor;
            const std::optional<double> sector = rows.isNull(7) ? std::nullopt : std::optional(rows.real(7));
            const std::optional<double> general = rows.isNull(8) ? std::nullopt : std::optional(rows.real(8));
            // Both index lines start at the close of the first day that has both of them.
            if (!scaling && sector && general)
                scaling = {*sector != 0 ? close / *sector : 1, *general != 0 ? close / *general : 1};
            if (model.empty() || model.back().iso != iso) {
                model.push_back({iso, {open, high, low, close, volume}, sector, general});
                continue;
            }
            // A day without an index close (the index did not trade) keeps the period's earlier one.
            if (sector)
                model.back().sector = sector;
            if (general)
                model.back().general = general;
            double* v = model.back().values;
            v[1] = std::max(v[1], high);
            v[2] = std::min(v[2], low);
            v[3] = close;
            v[4] += volume;
        }
        for (Period& period : model)
            if (scaling) {
                period.sector = period.sector ? std::optional(*period.sector * scaling->first) : std::nullopt;
                period.general =
                    period.general ? std::optional(*period.general * scaling->second) : std::nullopt;
            }
        return model;
    }

    // The newest day the chart may show: an import leaves the chart as it was until the company is
    // charted anew, so the model leaves out the days it brought until then.
    std::string m_chartedUpTo = "9999-12-31";
    std::vector<std::pair<std::int32_t, std::string>> m_companies;
};

}  // namespace userwalk
