/*
 * Converts between automation DATE values (whole days from 1899-12-30, with the time of day as the
 * fraction) and calendar times, and writes and reads them as ISO text. A DATE is split into a day
 * number and whole seconds of that day. The day is shifted by kEpochDays to a day count from
 * 1970-01-01, and civilFromDays turns that count into year, month and day. The reverse path goes
 * through daysFromCivil and join. Invalid calendar fields, DATEs outside the valid range and
 * roundings past the last valid second all give nullopt. The weekday, month arithmetic and ISO
 * formatting are all built on fromOleDate and toOleDate.
 */
#include "com/OleDate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace com {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // January and February count as the last months of the previous year, so a leap day falls at
    // the end of the counted year.
    y -= m <= 2 ? 1 : 0;
    // C++ division truncates toward zero, so subtracting 399 first makes the division floor. Year
    // -1 then lands in era -1, not era 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, CalendarTime& out) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    out.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    out.year = static_cast<int>(yoe + era * 400 + (out.month <= 2 ? 1 : 0));
}

// Day 0 of a DATE counted from 1970-01-01. Since 1970-01-01 is DATE 25569, this is -25569. Adding
// it turns a DATE day into a civil day count; subtracting it does the reverse.
const std::int64_t kEpochDays = daysFromCivil(1899, 12, 30);

// A DATE as a day number (0 = 1899-12-30) and whole seconds into that day.
struct SplitDate {
    std::int64_t day = 0;
    std::int64_t seconds = 0;
};

std::optional<SplitDate> split(DATE date) {
    if (!isValidOleDate(date))
        return std::nullopt;
    // The day is truncated toward zero and the fraction is taken by absolute value, so the time
    // always counts forward from that day's midnight: -1.25 is day -1 at 21600 seconds, 1899-12-29
    // 06:00.
    const double whole = std::trunc(date);
    SplitDate s{static_cast<std::int64_t>(whole),
                static_cast<std::int64_t>(std::llround(std::fabs(date - whole) * kSecondsPerDay))};
    // llround gives 86400 for a time within half a second of the next midnight. For example, 36526
    // + 86399.7/86400 becomes day 36527 at second 0. For -1 - 86399.7/86400 the day becomes 0,
    // 1899-12-30.
    if (s.seconds >= kSecondsPerDay) {  // rounded up to the next midnight
        s.seconds -= kSecondsPerDay;
        ++s.day;
    }
    return s;
}

DATE join(std::int64_t day, std::int64_t seconds) {
    const double time = static_cast<double>(seconds) / kSecondsPerDay;
    // Inverse of split: below zero the time is subtracted so that the fraction grows away from
    // zero. Day -1 with 21600 seconds gives -1.25, while day 0 with 21600 gives +0.25.
    return day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
}

// Expects only digits; the callers pass only spans of at most four characters that matchesPattern
// has checked.
int toInt(std::string_view text) {
    int value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return value;
}

// A '9' in the pattern stands for any ASCII digit, and every other character must match exactly.
// Because the lengths must be equal, surrounding spaces or a missing field are refused.
bool matchesPattern(std::string_view text, std::string_view pattern) {
    if (text.size() != pattern.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i])
            return false;
    }
    return true;
}

}  // namespace

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidCalendarTime(const CalendarTime& t) {
    return t.year >= kMinOleYear && t.year <= kMaxOleYear && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

bool isValidOleDate(DATE date) {
    // Both bounds are exclusive and lie one day beyond the first and last valid day, so fractions
    // of those days pass. NaN fails both comparisons and is refused.
    return date > kFirstOleDay - 1.0 && date < kLastOleDay + 1.0;
}

std::optional<DATE> toOleDate(const CalendarTime& t) {
    if (!isValidCalendarTime(t))
        return std::nullopt;
    const std::int64_t day = daysFromCivil(t.year, t.month, t.day) - kEpochDays;
    return join(day, (t.hour * 60 + t.minute) * 60 + t.second);
}

std::optional<CalendarTime> fromOleDate(DATE date) {
    const auto s = split(date);
    if (!s)
        return std::nullopt;
    CalendarTime t;
    civilFromDays(s->day + kEpochDays, t);
    t.hour = static_cast<int>(s->seconds / 3600);
    t.minute = static_cast<int>(s->seconds / 60 % 60);
    t.second = static_cast<int>(s->seconds % 60);
    // 9999-12-31 23:59:59.6 rounds past the last valid second.
    if (!isValidCalendarTime(t))
        return std::nullopt;
    return t;
}

int weekday(DATE date) {
    return weekdayFromSunday0(date) + 1;
}

int weekdayFromSunday0(DATE date) {
    const auto t = fromOleDate(date);
    if (!t)
        return -1;
    // Day 0, 1899-12-30, was a Saturday.
    const std::int64_t day = daysFromCivil(t->year, t->month, t->day) - kEpochDays;
    // Adding 6 maps Saturday, day 0, to 6. The second modulo keeps negative days in 0..6: day -7
    // gives ((-1 % 7) + 7) % 7 = 6, a Saturday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

std::optional<DATE> addMonths(DATE date, int months) {
    auto t = fromOleDate(date);
    if (!t)
        return std::nullopt;
    // Months counted from year 0, with a floor division for negative indexes. For example, 2024-01
    // minus 13 gives 24275, which is year 2022 and month 24275 - 24264 + 1 = 12.
    const std::int64_t index = static_cast<std::int64_t>(t->year) * 12 + (t->month - 1) + months;
    const std::int64_t year = index >= 0 ? index / 12 : (index - 11) / 12;
    if (year < kMinOleYear || year > kMaxOleYear)
        return std::nullopt;
    t->year = static_cast<int>(year);
    t->month = static_cast<int>(index - year * 12) + 1;
    // The day is clamped to the target month's end, so 2024-01-31 plus one month is 2024-02-29.
    if (t->day > daysInMonth(t->year, t->month))
        t->day = daysInMonth(t->year, t->month);
    return toOleDate(*t);
}

std::optional<DATE> addYears(DATE date, int years) {
    return addMonths(date,
                     static_cast<int>(std::clamp<std::int64_t>(std::int64_t{years} * 12, -200000, 200000)));
}

std::string formatIsoDate(DATE date) {
    const auto t = fromOleDate(date);
    if (!t)
        return {};
    // Years are 100 to 9999, so every part has its fixed width: written digit by digit (a chart's
    // dates are formatted by the thousand).
    std::string text = "0000-00-00";
    // Writes the last `width` digits of value right to left, ending before index `end`. For
    // example, put(7, 2, 3) writes "03" into positions 5 and 6.
    const auto put = [&text](std::size_t end, std::size_t width, int value) {
        for (std::size_t i = end; i > end - width; value /= 10)
            text[--i] = static_cast<char>('0' + value % 10);
    };
    put(4, 4, t->year);
    put(7, 2, t->month);
    put(10, 2, t->day);
    return text;
}

std::string formatIsoDateTime(DATE date) {
    const auto t = fromOleDate(date);
    if (!t)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t->year, t->month, t->day, t->hour,
                  t->minute, t->second);
    return text;
}

std::optional<DATE> parseIsoDate(std::string_view text) {
    CalendarTime t;
    // Only the full date-time form or the date alone is accepted. For the date alone, the time
    // fields keep CalendarTime's defaults.
    if (matchesPattern(text, "9999-99-99 99:99:99")) {
        t.hour = toInt(text.substr(11, 2));
        t.minute = toInt(text.substr(14, 2));
        t.second = toInt(text.substr(17, 2));
    } else if (!matchesPattern(text, "9999-99-99")) {
        return std::nullopt;
    }
    t.year = toInt(text.substr(0, 4));
    t.month = toInt(text.substr(5, 2));
    t.day = toInt(text.substr(8, 2));
    // Range and calendar checks are left to toOleDate, so "2023-02-29" or "0099-12-31" fit the
    // pattern yet give nullopt.
    return toOleDate(t);
}

}  // namespace com
