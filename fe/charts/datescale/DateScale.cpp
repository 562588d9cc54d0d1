/*
 * Builds a chart's date scale and converts between positions, dates and texts on it. FindBreaks
 * marks where each year, quarter, month, week and day begins across the first series' OLE dates.
 * aggregate then folds every series over the periods of one level, and Build stores the results in
 * levels_; the points level keeps counts only. Value, XValue and PositionTable index those
 * series-major tables, while ValueAt, the position conversions and the format and parse methods
 * work on the current level_ chosen by SetLevel. Build has to run before any lookup returns data.
 */
#include "datescale/DateScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "com/FixedText.h"
#include "com/OleDate.h"
#include "format/NumberText.h"
#include "format/ValueFormat.h"
#include "format/ValueParse.h"
#include "locale/LocaleRegistry.h"

namespace dravik {
namespace {

constexpr double kEmpty = kEmptyValue;
// The float range's extremes: any real value beats the high seed under max and the low seed under
// min, and stored() turns a seed that never met a value into kEmpty.
constexpr double kHighSeed = -3.4028235e38;
constexpr double kLowSeed = 3.4028235e38;

// Whole days since 1899-12-30 of an OLE date (the time of day dropped; before 1899-12-30 the day runs
// toward zero, as the date's integer part does).
std::int64_t dayNumber(double date) {
    return static_cast<std::int64_t>(std::trunc(date));
}

// Monday = 0 ... Sunday = 6.
int weekdayFromMonday(double date) {
    // Shifts the Sunday-based weekday by six: Sunday 0 gives 6, Monday 1 gives 0.
    return (com::weekdayFromSunday0(date) + 6) % 7;
}

constexpr int kMonday = 0;
constexpr int kFriday = 4;
constexpr int kSaturday = 5;
constexpr int kSunday = 6;

// The day weeks begin on (Monday = 0): Monday, or Sunday for a run that has points on Sundays and
// none on a Friday or a Saturday (a market whose weekend is Friday and Saturday).
int firstWeekday(const double* dates, std::size_t count) {
    bool sunday = false;
    bool fridayOrSaturday = false;
    for (std::size_t i = 0; i < count; ++i) {
        const int weekday = weekdayFromMonday(dates[i]);
        sunday = sunday || weekday == kSunday;
        fridayOrSaturday = fridayOrSaturday || weekday == kFriday || weekday == kSaturday;
    }
    return sunday && !fridayOrSaturday ? kSunday : kMonday;
}

// The calendar period each of a run of points stands for, read from the nearest two of them: a day
// (also for fewer than two points), a week or a month. Points of a week or a month may be dated on
// any day of it, in its middle too.
enum class PeriodUnit { Day, Week, Month };

constexpr std::int64_t kDaysOfAWeek = 7;
constexpr std::int64_t kFewestDaysOfAMonth = 28;

PeriodUnit periodUnitOf(std::span<const double> dates) {
    if (dates.size() < 2)
        return PeriodUnit::Day;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 1; i < dates.size(); ++i) {
        // Expects ascending dates and keeps the smallest gap between neighbours. For example,
        // points 7 days apart give Week, 14 days apart also Week, and 28 to 31 days apart give
        // Month.
        nearest = std::min(nearest, dayNumber(dates[i]) - dayNumber(dates[i - 1]));
        if (nearest < kDaysOfAWeek)
            return PeriodUnit::Day;  // daily points show it at once
    }
    return nearest < kFewestDaysOfAMonth ? PeriodUnit::Week : PeriodUnit::Month;
}

// Whether two dates lie in the same day, the same week (Sunday to Saturday, as weekly points are
// grouped) or the same month.
bool samePeriod(double a, double b, PeriodUnit unit) {
    switch (unit) {
        case PeriodUnit::Day:
            return dayNumber(a) == dayNumber(b);
        case PeriodUnit::Week:
            // Subtracting the Sunday-based weekday maps each date to the day number of its week's
            // Sunday; a Wednesday on day 103 (weekday 3) maps to day 100.
            return dayNumber(a) - com::weekdayFromSunday0(a) == dayNumber(b) - com::weekdayFromSunday0(b);
        case PeriodUnit::Month: {
            const std::optional<com::CalendarTime> first = com::fromOleDate(a);
            const std::optional<com::CalendarTime> second = com::fromOleDate(b);
            // A date that cannot be converted never shares a month.
            return first && second && first->year == second->year && first->month == second->month;
        }
    }
    // Reached only for a value outside the enum.
    return false;
}

// Whether a point begins a new week: it falls on the week's first day, or more days have passed
// since the open week began than the point's day counted from that first day (the first day lay in
// a gap). Further points of the same day stay in their week.
bool beginsWeek(double date, double weekStart, int first) {
    // dayOfWeek counts days from the first weekday. With weeks beginning Monday and the open week
    // starting on Monday, day 100: Thursday, day 103 gives 3 and passed 3, so no break. Tuesday,
    // day 108, gives 1 and passed 8, so a break. A second Monday-100 point gives passed 0, so no
    // break.
    const std::int64_t dayOfWeek = (weekdayFromMonday(date) - first + 7) % 7;
    const std::int64_t passed = dayNumber(date) - dayNumber(weekStart);
    return (dayOfWeek == 0 && passed != 0) || passed > dayOfWeek;
}

enum class SeriesRole { Open, High, Low, Volume, Other };

SeriesRole roleOf(std::int32_t series, const CDateScale::PriceSeries& prices) {
    // Checked in this order, so one index named for two roles takes the first match; the -1
    // defaults never match, since series indices start at 0.
    if (series == prices.high)
        return SeriesRole::High;
    if (series == prices.low)
        return SeriesRole::Low;
    if (series == prices.volume)
        return SeriesRole::Volume;
    if (series == prices.open)
        return SeriesRole::Open;
    return SeriesRole::Other;
}

double seedOf(SeriesRole role) {
    switch (role) {
        case SeriesRole::High:
            return kHighSeed;
        case SeriesRole::Low:
            return kLowSeed;
        case SeriesRole::Volume:
            return 0.0;
        default:
            return kEmpty;
    }
}

// Open keeps its first value because its seed is kEmpty; Other keeps the latest value; Volume adds
// from a 0 seed.
double accumulate(SeriesRole role, double running, double value) {
    switch (role) {
        case SeriesRole::Open:
            return running == kEmpty ? value : running;
        case SeriesRole::High:
            return std::max(running, value);
        case SeriesRole::Low:
            return std::min(running, value);
        case SeriesRole::Volume:
            return running + value;
        default:
            return value;
    }
}

// A high or low that met no value is no value.
double stored(SeriesRole role, double running) {
    // Every value of the period was empty, so the running value is still the seed.
    if ((role == SeriesRole::High && running == kHighSeed) ||
        (role == SeriesRole::Low && running == kLowSeed))
        return kEmpty;
    return running;
}

}  // namespace

BreakTables CDateScale::FindBreaks(const double* dates, std::int32_t count) {
    BreakTables tables;
    if (count <= 0 || !dates)
        return tables;
    for (auto& table : tables)
        table.assign(static_cast<std::size_t>(count), 0);

    // Calendar fields up to the first date that cannot be converted.
    std::vector<com::CalendarTime> times;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto time = com::fromOleDate(dates[i]);
        // The scan stops here; the remaining entries stay 0, so those points stay in the period
        // that was open.
        if (!time)
            break;
        times.push_back(*time);
    }
    if (times.empty())
        return tables;
    // Only the converted prefix decides the week's first day.
    const int weekBegins = firstWeekday(dates, times.size());

    // Where the open period of each level began.
    std::array<std::size_t, kBreakLevelCount> start{};
    for (std::size_t i = 1; i < times.size(); ++i) {
        const com::CalendarTime& t = times[i];
        // Compares with the point that opened the level's current period, not with the previous
        // point.
        const auto differs = [&](std::int32_t level) {
            const com::CalendarTime& s = times[start[static_cast<std::size_t>(level)]];
            switch (level) {
                case DL_YEAR:
                    return t.year != s.year;
                case DL_QUARTER:
                    return t.year != s.year || (t.month - 1) / 3 != (s.month - 1) / 3;
                case DL_MONTH:
                    return t.year != s.year || t.month != s.month;
                case DL_WEEK:
                    // Weeks are judged on raw dates rather than calendar fields, so gaps across
                    // the week's first day are caught.
                    return beginsWeek(dates[i], dates[start[DL_WEEK]], weekBegins);
                default:
                    // DL_DAY.
                    return t.year != s.year || t.month != s.month || t.day != s.day;
            }
        };
        for (std::int32_t level = 0; level < kBreakLevelCount; ++level) {
            if (differs(level)) {
                tables[static_cast<std::size_t>(level)][i] = 1;
                // Example for the month level with Jan 30, Jan 31, Feb 1: the table becomes [1, 0,
                // 1], one break and two periods.
                ++tables[static_cast<std::size_t>(level)][0];
                start[static_cast<std::size_t>(level)] = i;
            }
        }
    }
    return tables;
}

void CDateScale::aggregate(Level& level, const std::vector<std::int32_t>& breaks, const double* values,
                           const double* xValues, PriceSeries prices) const {
    const std::size_t points = static_cast<std::size_t>(pointCount_);
    level.seriesCount = seriesCount_;
    // One more period than breaks. Entry 0 holds the count, and the loop below never reads it as a
    // break because it skips k == 0.
    level.periodCount = breaks[0] + 1;
    const std::size_t periods = static_cast<std::size_t>(level.periodCount);
    level.values.assign(periods * static_cast<std::size_t>(seriesCount_), 0.0);
    level.xValues.assign(periods * static_cast<std::size_t>(seriesCount_), 0.0);
    for (std::int32_t series = 0; series < seriesCount_; ++series) {
        const SeriesRole role = roleOf(series, prices);
        // Input runs series after series over points; output runs series after series over
        // periods.
        const std::size_t base = static_cast<std::size_t>(series) * points;
        const std::size_t out = static_cast<std::size_t>(series) * periods;
        std::size_t period = 0;
        double running = seedOf(role);
        for (std::size_t k = 0; k < points; ++k) {
            // A break at k closes the previous period. It stores the aggregate and, as the
            // period's X value, this series' X of point k - 1, its last point.
            if (k > 0 && breaks[k] != 0) {
                level.values[out + period] = stored(role, running);
                level.xValues[out + period] = xValues[base + k - 1];
                ++period;
                running = seedOf(role);
            }
            const double value = values[base + k];
            // Empty values are skipped, so they neither open nor end a period's aggregate.
            if (value != kEmpty)
                running = accumulate(role, running, value);
        }
        // The last period has no break after it and is closed here with the series' last X.
        level.values[out + period] = stored(role, running);
        level.xValues[out + period] = xValues[base + points - 1];
    }
}

void CDateScale::Build(std::int32_t seriesCount, std::int32_t pointCount, const double* values,
                       const double* xValues, PriceSeries prices) {
    // Clears all levels; level_ is left as it was.
    levels_ = {};
    const bool usable = seriesCount > 0 && pointCount > 0 && values && xValues;
    seriesCount_ = usable ? seriesCount : 0;
    pointCount_ = usable ? pointCount : 0;
    // Unusable input leaves an empty scale with zero counts.
    if (!usable)
        return;
    const BreakTables breaks = FindBreaks(xValues, pointCount);
    for (std::int32_t level = 0; level < kBreakLevelCount; ++level)
        aggregate(levels_[static_cast<std::size_t>(level)], breaks[static_cast<std::size_t>(level)], values,
                  xValues, prices);
    // The points as they are: positions only.
    levels_[DL_POINTS].seriesCount = seriesCount;
    levels_[DL_POINTS].periodCount = pointCount;
}

void CDateScale::SetLevel(std::int32_t level) {
    // For example, -3 becomes 0 and 9 becomes 5.
    level_ = std::clamp(level, std::int32_t{0}, kDateLevelCount - 1);
}

std::int32_t CDateScale::PeriodCount(std::int32_t level) const {
    if (level < 0 || level >= kDateLevelCount)
        return 0;
    return levels_[static_cast<std::size_t>(level)].periodCount;
}

double CDateScale::Value(std::int32_t level, std::int32_t series, std::int32_t period) const {
    // Only the aggregated levels 0..4 carry values; the points level and any bad index give
    // kEmpty.
    if (level < 0 || level >= kBreakLevelCount || series < 0 || series >= seriesCount_ || period < 0 ||
        period >= PeriodCount(level))
        return kEmpty;
    const Level& l = levels_[static_cast<std::size_t>(level)];
    return l.values[static_cast<std::size_t>(series) * static_cast<std::size_t>(l.periodCount) +
                    static_cast<std::size_t>(period)];
}

double CDateScale::XValue(std::int32_t level, std::int32_t series, std::int32_t period) const {
    // False for the points level and for a scale with nothing built.
    if (!HasXValues(level) || series < 0 || series >= seriesCount_ || period < 0 ||
        period >= PeriodCount(level))
        return kEmpty;
    const Level& l = levels_[static_cast<std::size_t>(level)];
    return l.xValues[static_cast<std::size_t>(series) * static_cast<std::size_t>(l.periodCount) +
                     static_cast<std::size_t>(period)];
}

bool CDateScale::HasXValues(std::int32_t level) const {
    return level >= 0 && level < kDateLevelCount && !levels_[static_cast<std::size_t>(level)].xValues.empty();
}

std::span<const double> CDateScale::PositionTable() const {
    // Uses series 0's slice, the first periodCount X values.
    if (!HasXValues(level_) || seriesCount_ <= 0)
        return {};
    const Level& l = levels_[static_cast<std::size_t>(level_)];
    return std::span<const double>(l.xValues.data(), static_cast<std::size_t>(l.periodCount));
}

double CDateScale::ValueAtPosition(double position) const {
    const std::span<const double> table = PositionTable();
    // NaN fails every comparison: refuse it with the positions outside the table.
    if (!(position >= 0.0) || position >= static_cast<double>(table.size()))
        return -1.0;
    // Position 2.25 gives index 2 and fraction 0.25, so the result is t[2] + (t[3] - t[2]) × 0.25.
    // A fraction on the last entry returns that entry, because nothing follows it.
    const auto index = static_cast<std::size_t>(position);
    const double fraction = position - static_cast<double>(index);
    if (fraction == 0.0 || index + 1 >= table.size())
        return table[index];
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

double CDateScale::PositionOfValue(double value) const {
    const std::span<const double> table = PositionTable();
    const double outside = -static_cast<double>(table.size());
    // -1 is the value ValueAtPosition returns on refusal, so it maps back to outside.
    if (table.empty() || value == -1.0 || !(value >= table.front() && value <= table.back()))
        return outside;
    // Since value ≤ back, lower_bound always finds an entry. With table [10, 20, 30] and value 25
    // it finds index 2, and the result is (25 - 20) / (30 - 20) + 1 = 1.5.
    const auto found = std::lower_bound(table.begin(), table.end(), value);
    const auto index = static_cast<std::size_t>(found - table.begin());
    // Index 0 here means the value equals the first entry.
    if (*found == value || index == 0)
        return static_cast<double>(index);
    const double previous = table[index - 1];
    return (value - previous) / (*found - previous) + static_cast<double>(index - 1);
}

double CDateScale::ValueAt(double position) const {
    const std::int32_t periods = PeriodCount(level_);
    if (periods <= 0 || std::isnan(position))
        return position;
    const double clamped = std::clamp(position, 1.0, static_cast<double>(periods));
    if (!HasXValues(level_))
        return clamped;
    // Rounds the 1-based position to the nearest whole period and makes it 0-based: 2.4 gives
    // period 1, and 2.5 gives period 2.
    const auto period = static_cast<std::int32_t>(std::floor(clamped + 0.5)) - 1;
    return XValue(level_, 0, std::clamp(period, 0, periods - 1));
}

std::string CDateScale::FormatValue(double value, loc::LCID locale, bool dateOnly) const {
    if (!HasXValues(level_)) {
        // Right-aligned to ten characters: "3.14" gets six leading spaces.
        std::string text = formatDoubleText(value, 2, ".", false);
        if (text.size() < 10)
            text.insert(0, 10 - text.size(), ' ');
        return text;
    }
    loc::SystemTime time;
    // An empty string when the value is not a convertible date.
    if (!VariantTimeToSystemTimeHelper(value, time))
        return {};
    const bool midnight = time.hour == 0 && time.minute == 0 && time.second == 0;
    // A time of exactly midnight is shown as a date alone.
    return formatSystemTimeText(time, std::nullopt, dateOnly || midnight ? FC_DATE : FC_DATETIME, locale);
}

int CDateScale::FormatValue(double value, char* buffer, std::size_t size, loc::LCID locale,
                            bool dateOnly) const {
    // Returns the length copyToFixed reports for the text copied into the buffer.
    return static_cast<int>(com::copyToFixed(FormatValue(value, locale, dateOnly), buffer, size).length);
}

bool CDateScale::ParseValue(std::string_view text, std::int32_t& position, double& value, loc::LCID locale,
                            bool clamp) const {
    if (!HasXValues(level_)) {
        const double number = ParseNumber(text, ".");
        value = number;
        position =
            std::isfinite(number) && std::fabs(number) < 2147483647.0 ? static_cast<std::int32_t>(number) : 0;
        return true;
    }
    const std::optional<com::DATE> date = ReadDate(text, locale);
    if (!date)
        return false;
    LocateDate(*date, position, value, clamp);
    return true;
}

std::optional<com::DATE> CDateScale::ReadDate(std::string_view text, loc::LCID locale) {
    const auto order = static_cast<std::int32_t>(loc::LocaleRegistry::find(locale).dateOrder);
    loc::SystemTime time = ParseDateText(locale, text, false, order);
    // Out-of-range fields are zeroed before conversion, so an odd clock part does not by itself
    // stop the date.
    if (time.dayOfWeek > 7)
        time.dayOfWeek = 0;
    if (time.hour > 23)
        time.hour = 0;
    if (time.minute >= 60)
        time.minute = 0;
    if (time.second >= 60)
        time.second = 0;
    com::DATE date = 0;
    if (!SystemTimeToVariantTimeHelper(time, date))
        return std::nullopt;
    return date;
}

void CDateScale::LocateDate(double date, std::int32_t& position, double& value, bool clamp) const {
    // With no table the result is position -1 and the date itself.
    LocateIn(PositionTable(), date, position, value, clamp);
}

void CDateScale::LocateIn(std::span<const double> dates, double date, std::int32_t& position, double& value,
                          bool clamp) {
    position = -1;
    value = date;
    if (dates.empty())
        return;
    const PeriodUnit unit = periodUnitOf(dates);
    const auto holds = [&](std::size_t period) { return samePeriod(dates[period], date, unit); };
    const std::size_t count = dates.size();
    // The first period dated on or after the date.
    std::size_t period =
        static_cast<std::size_t>(std::lower_bound(dates.begin(), dates.end(), date) - dates.begin());
    // With monthly points dated Jan 15 and Feb 15, a date of Feb 3 finds Feb 15 at index 1, which
    // holds it, so the position is 2. A date of Jan 20 also finds index 1, but February does not
    // hold it, so it falls back to Jan 15 and position 1.
    if (period < count && (dates[period] == date || holds(period))) {
        // On the period's dated day, or before it within the period.
    } else if (period > 0 && holds(period - 1)) {
        --period;  // after the period's dated day, still within the period
    } else if (period == 0 || period == count) {
        // Before the first period or after the last.
        if (!clamp)
            return;
        // Clamped to the nearer end.
        period = period == 0 ? 0 : count - 1;
    }
    // Otherwise the date lies between two periods (a holiday, a week without trading): the next one.
    position = static_cast<std::int32_t>(period) + 1;
    value = dates[period];
}

}  // namespace dravik

namespace dravik {

int CDateScale::FormatNumberText(char* buffer, std::size_t size, double value, std::int32_t code,
                                 std::int32_t decimals, const PreparedFormat& format, loc::LCID locale) {
    // Qualified so that lookup reaches the namespace-scope FormatValue rather than the member
    // overloads that would hide it.
    return dravik::FormatValue(buffer, size, value, code, decimals, format, locale);
}

bool CDateScale::ParseNumberText(std::string_view text, double& value) {
    // Reports success whatever the text holds.
    value = ParseNumber(text, ".");
    return true;
}

}  // namespace dravik
