/*
 * Turns label and edit-field texts back into values. ParseValueText gives the empty value for
 * empty text, sends the date kinds through ParseDateText and an OLE date conversion, reads the
 * other kinds as numbers, and then scales the result. ParseDateText first writes the earliest
 * locale month name as its number. It then reads three date fields in the given order, widens a
 * two-digit year, reads up to three clock fields and applies the PM or AM designator.
 */
#include "format/ValueParse.h"

#include <cctype>
#include <string>

#include "format/NumberText.h"
#include "format/ValueFormat.h"
#include "locale/LocaleRegistry.h"

namespace dravik {
namespace {

std::string_view skipBlanks(std::string_view text) {
    // Only spaces and tabs count as blanks.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // An empty prefix never matches, so an empty name or designator never counts as present.
    if (prefix.empty() || text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

std::uint16_t clamp16(unsigned value) {
    // For example, 70000 becomes 65535; values up to 65535 pass unchanged.
    return static_cast<std::uint16_t>(value > 0xFFFF ? 0xFFFF : value);
}

std::string designator(loc::LCID locale, loc::LocaleItem item, const char* fallback) {
    std::string text = loc::getLocaleInfo(locale, item);
    return text.empty() ? std::string(fallback) : text;
}

// The text with its first month name in the locale (full or abbreviated, the longest that matches)
// written as the month's number, so that a short date such as "6 Oct 2024" reads in the locale's order
// as its numbers do.
std::string withMonthNumber(std::string_view text, loc::LCID locale) {
    const loc::LocaleInfo info = loc::LocaleRegistry::find(locale);
    // Positions are tried from left to right, and the first position where any name matches wins.
    // With "Oct" among the abbreviated names, "6 Oct 2024" matches at position 2 and becomes "6 10
    // 2024".
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::size_t length = 0;
        std::size_t month = 0;
        for (const auto* names : {&info.monthNames, &info.abbreviatedMonthNames})
            for (std::size_t m = 0; m < names->size(); ++m)
                if ((*names)[m].size() > length && startsWithNoCase(text.substr(at), (*names)[m])) {
                    length = (*names)[m].size();
                    month = m + 1;
                }
        if (length > 0)
            return std::string(text.substr(0, at)) + std::to_string(month) +
                   std::string(text.substr(at + length));
    }
    return std::string(text);
}

}  // namespace

loc::SystemTime ParseDateText(loc::LCID locale, std::string_view text, bool timeOnly,
                              std::int32_t dateOrder) {
    loc::SystemTime time;
    // Holds the text `text` reads from while a month name is replaced by its number.
    std::string numbers;
    if (timeOnly) {
        time.year = 1980;
        time.month = 1;
        time.day = 1;
    } else {
        numbers = withMonthNumber(text, locale);
        text = numbers;
        unsigned fields[3] = {};
        bool given[3] = {};
        for (int i = 0; i < 3; ++i) {
            const std::string_view rest = skipBlanks(text);
            // A digit after the blanks, not the parsed number, decides whether a field was typed.
            // So a typed "0" year becomes 2000, while a missing year stays 0.
            given[i] = !rest.empty() && rest.front() >= '0' && rest.front() <= '9';
            text = ParseUnsigned(text, fields[i]);
        }
        // Order 0, and any order other than 1 or 2, reads month/day/year.
        unsigned month = fields[0], day = fields[1], year = fields[2];
        bool yearGiven = given[2];
        // With order 1, "03.01.2025" gives day 3, month 1 and year 2025.
        if (dateOrder == 1) {
            day = fields[0];
            month = fields[1];
        } else if (dateOrder == 2) {
            year = fields[0];
            month = fields[1];
            day = fields[2];
            yearGiven = given[0];
        }
        // A year typed with two digits; a year not typed at all stays 0 and makes no date.
        if (!yearGiven)
            year = 0;
        else if (year < 30)
            year += 2000;
        else if (year < 100)
            year += 1900;
        // After widening, "24" is 2024 and "85" is 1985; three or more digits stay as typed.
        time.year = clamp16(year);
        time.month = clamp16(month);
        time.day = clamp16(day);
    }
    // The clock fields continue where the date fields stopped, or from the start of the text with
    // timeOnly.
    unsigned clock[3] = {};
    for (unsigned& field : clock)
        text = ParseUnsigned(text, field);
    time.hour = clamp16(clock[0]);
    time.minute = clamp16(clock[1]);
    time.second = clamp16(clock[2]);
    time.milliseconds = 0;

    text = skipBlanks(text);
    // PM is tested before AM: "3:30 PM" gives hour 15, "12 PM" stays 12, and "12 AM" becomes 0.
    if (startsWithNoCase(text, designator(locale, loc::LocaleItem::S2359, "PM"))) {
        if (time.hour < 12)
            time.hour = static_cast<std::uint16_t>(time.hour + 12);
    } else if (startsWithNoCase(text, designator(locale, loc::LocaleItem::S1159, "AM"))) {
        if (time.hour > 11)
            time.hour = static_cast<std::uint16_t>(time.hour - 12);
    }
    return time;
}

bool ParseValueText(std::string_view text, FormatCode code, double& value, double scaleUnit,
                    std::int32_t dateOrder, loc::LCID locale) {
    if (text.empty()) {
        // Empty text counts as success and gives the empty value.
        value = kEmptyValue;
        return true;
    }
    double result = 0.0;
    if (isDateKind(code)) {
        const loc::SystemTime time = ParseDateText(locale, text, formatKind(code) == FC_TIME, dateOrder);
        // A date that does not exist, such as 31 February, fails and leaves the empty value.
        if (!SystemTimeToVariantTimeHelper(time, result)) {
            value = kEmptyValue;
            return false;
        }
    } else {
        result = ParseNumber(text, ".");
        // For example, "50" gives 0.5 before scaling.
        if (formatKind(code) == FC_PERCENT)
            result *= 0.01;
    }
    // Dates are scaled as well as numbers.
    value = result * scaleUnit;
    return true;
}

}  // namespace dravik
