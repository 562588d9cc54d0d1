/*
 * Formats decimal text as numbers or currency, and system times as dates or times, under a locale
 * record. Number text goes through parseDecimal, roundDecimal and body (rounding, leading zeros,
 * grouping, decimals), then a shape table places the sign, parentheses and currency symbol. Date
 * and time patterns are walked by formatPicture, which hands each run of one letter to
 * formatLetterRun and copies unknown letters and quoted text. Number routines read the record from
 * LocaleRegistry on each call unless the caller passes a format. Date and time routines share a
 * per-thread record that recordOf keeps until the lcid or the registry revision changes.
 */
#include "locale/LocaleFormat.h"

#include <array>
#include <optional>
#include <vector>

#include "com/OleDate.h"
#include "locale/LocaleRegistry.h"

namespace loc {
namespace {

// A decimal value text split into its parts; digits only, no separators.
struct DecimalText {
    // Set from a leading '-' only, so "-0" counts as negative here; callers decide after rounding
    // whether a sign is shown.
    bool negative = false;
    std::string integer;
    std::string fraction;
};

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts an optional leading '-', digits, and an optional '.' followed by digits. Anything left
// over (a '+', an exponent, spaces, separators) gives nullopt, as do "", "-" and ".". Both "5."
// and ".5" are accepted.
std::optional<DecimalText> parseDecimal(std::string_view text) {
    DecimalText out;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        out.negative = true;
        ++i;
    }
    while (i < text.size() && isDigit(text[i]))
        out.integer += text[i++];
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            out.fraction += text[i++];
    }
    if (i != text.size() || (out.integer.empty() && out.fraction.empty()))
        return std::nullopt;
    return out;
}

// Keeps `digits` decimals, rounding half away from zero on the decimal digits.
void roundDecimal(DecimalText& value, std::size_t digits) {
    // Only the first dropped digit decides: with digits 2, "1.994" truncates to "1.99" and "1.995"
    // rounds up. A fraction shorter than digits is padded with zeros.
    const bool up = value.fraction.size() > digits && value.fraction[digits] >= '5';
    value.fraction.resize(digits, '0');
    if (!up)
        return;
    // The carry runs over integer and fraction together. For "9.99" kept to 1 decimal, all is
    // "99"; both nines become zeros and a '1' is prepended, giving "100", which splits back into
    // integer "10" and fraction "0".
    std::string all = value.integer + value.fraction;
    std::size_t i = all.size();
    while (i > 0 && all[i - 1] == '9')
        all[--i] = '0';
    if (i == 0)
        all.insert(all.begin(), '1');
    else
        ++all[i - 1];
    // The last `digits` characters are the fraction; with digits 0 the fraction is empty.
    value.integer = all.substr(0, all.size() - digits);
    value.fraction = all.substr(all.size() - digits);
}

bool isZero(const DecimalText& value) {
    return value.integer.find_first_not_of('0') == std::string::npos &&
           value.fraction.find_first_not_of('0') == std::string::npos;
}

// Each decimal digit of the number is one group size, leftmost first: 3 gives {3}, 30 gives {3,0}
// and 320 gives {3,2,0}. A value of 0 gives no sizes, which groupDigits treats as no grouping.
std::optional<std::vector<std::uint32_t>> groupSizes(std::uint32_t grouping) {
    if (grouping == 0)
        return std::vector<std::uint32_t>{};
    std::vector<std::uint32_t> sizes;
    for (std::string text = std::to_string(grouping); char c : text)
        sizes.push_back(static_cast<std::uint32_t>(c - '0'));
    return sizes;
}

std::string groupDigits(const std::string& digits, std::uint32_t grouping, const std::string& separator) {
    const auto sizes = groupSizes(grouping);
    if (!sizes || sizes->empty() || separator.empty())
        return digits;
    // Sizes from the decimal point leftwards; a final 0 stops grouping, another final size repeats.
    std::vector<std::size_t> cuts;  // digit counts from the right at which a separator goes
    std::size_t position = 0;
    std::size_t index = 0;
    while (true) {
        // Past the last size the last one repeats. For "1234567", {3} cuts at 3 and 6, giving
        // "1,234,567", while {3,0} stops after the first cut, giving "1234,567".
        std::uint32_t size = index < sizes->size() ? (*sizes)[index] : sizes->back();
        if (size == 0)
            break;
        position += size;
        // No separator goes at or beyond the leftmost digit, so "123" with {3} gets none.
        if (position >= digits.size())
            break;
        cuts.push_back(position);
        ++index;
    }
    std::string out = digits;
    for (std::size_t cut : cuts)  // ascending from the right, so earlier inserts do not shift later ones
        out.insert(digits.size() - cut, separator);
    return out;
}

std::string body(DecimalText value, std::uint32_t digits, std::uint32_t leadingZero, std::uint32_t grouping,
                 const std::string& decimalSeparator, const std::string& thousandSeparator) {
    // Rounding can carry into the integer part, so leading zeros are stripped only afterwards.
    roundDecimal(value, digits);
    std::string integer = value.integer;
    const auto first = integer.find_first_not_of('0');
    integer = first == std::string::npos ? std::string() : integer.substr(first);
    // With leadingZero 0 and decimals, a value under one has no integer digits: "0.5" with 2
    // digits gives ".50". With no decimals "0" is kept, so the text is never empty.
    if (integer.empty() && (leadingZero != 0 || digits == 0))
        integer = "0";
    std::string out = groupDigits(integer, grouping, thousandSeparator);
    if (digits > 0)
        out += decimalSeparator + value.fraction;
    return out;
}

// At most three sizes, none 0 but the last.
bool validGrouping(std::uint32_t grouping) {
    // Checked on the numeric form that groupingValue or a caller's format gives: 3, 30 and 320
    // pass, while 1000 and 302 fail.
    if (grouping >= 1000)
        return false;
    const std::string text = std::to_string(grouping);
    return text.size() == 1 || text.substr(0, text.size() - 1).find('0') == std::string::npos;
}

// Replaces '$' by the symbol, 'n' by the number and '-' by the minus sign in a shape.
std::string applyShape(std::string_view shape, const std::string& number, const std::string& symbol) {
    // Every other character of the shape, including '-', '(' and spaces, is copied unchanged.
    std::string out;
    for (char c : shape) {
        if (c == 'n')
            out += number;
        else if (c == '$')
            out += symbol;
        else
            out += c;
    }
    return out;
}

// These are indexed by the negative number order, the positive currency order and the negative
// currency order; the format routines reject an order past the end of its array before indexing.
constexpr std::array<std::string_view, 5> kNegativeNumberShapes = {"(n)", "-n", "- n", "n-", "n -"};
constexpr std::array<std::string_view, 4> kPositiveCurrencyShapes = {"$n", "n$", "$ n", "n $"};
constexpr std::array<std::string_view, 16> kNegativeCurrencyShapes = {
    "($n)", "-$n",  "$-n",  "$n-",  "(n$)", "-n$",  "n-$",   "n$-",
    "-n $", "-$ n", "n $-", "$ n-", "$ -n", "n- $", "($ n)", "(n $)"};

// Pads only single-digit values: 7 gives "07", while 12 and 123 are unchanged.
std::string twoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

enum class PictureKind { Date, Time };

// Writes one run of a pattern letter; false for a letter that this kind does not know (copied as is).
bool formatLetterRun(char letter, std::size_t run, const SystemTime& time, const LocaleInfo& info,
                     int weekday, PictureKind kind, std::string& out) {
    // Date letters are known only in date patterns and time letters only in time patterns, so 'h'
    // in a date pattern or 'd' in a time pattern is copied literally.
    if (kind == PictureKind::Date) {
        switch (letter) {
            // Runs of four or more d (and of M) write the full name. Weekday indexes from Sunday
            // as 0, and month 1 reads index 0 of the month names.
            case 'd':
                if (run == 1)
                    out += std::to_string(time.day);
                else if (run == 2)
                    out += twoDigits(time.day);
                else if (run == 3)
                    out += info.abbreviatedDayNames[static_cast<std::size_t>(weekday)];
                else
                    out += info.dayNames[static_cast<std::size_t>(weekday)];
                return true;
            case 'M':
                if (run == 1)
                    out += std::to_string(time.month);
                else if (run == 2)
                    out += twoDigits(time.month);
                else if (run == 3)
                    out += info.abbreviatedMonthNames[time.month - 1u];
                else
                    out += info.monthNames[time.month - 1u];
                return true;
            // One y writes the last two digits unpadded (2005 gives "5"), two pad them ("05"), and
            // three or more write the full year.
            case 'y':
                if (run == 1)
                    out += std::to_string(time.year % 100);
                else if (run == 2)
                    out += twoDigits(time.year % 100);
                else
                    out += std::to_string(time.year);
                return true;
            // Any run of g writes the same era text.
            case 'g':
                out += "A.D.";
                return true;
            default:
                return false;
        }
    }
    // Hours 0 and 12 both read 12 on the 12-hour clock, and 13 reads 1. The designator is AM for
    // hours 0 to 11.
    const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
    const std::string& designator = time.hour < 12 ? info.amDesignator : info.pmDesignator;
    switch (letter) {
        case 'h':
            // Any run of two or more pads to two digits, so "hhh" reads like "hh".
            out += run == 1 ? std::to_string(hour12) : twoDigits(hour12);
            return true;
        case 'H':
            out += run == 1 ? std::to_string(time.hour) : twoDigits(time.hour);
            return true;
        case 'm':
            out += run == 1 ? std::to_string(time.minute) : twoDigits(time.minute);
            return true;
        case 's':
            out += run == 1 ? std::to_string(time.second) : twoDigits(time.second);
            return true;
        case 't':
            // One t writes the first character of the designator, or nothing when the designator
            // is empty.
            if (run == 1)
                out += designator.substr(0, designator.empty() ? 0 : 1);
            else
                out += designator;
            return true;
        default:
            return false;
    }
}

std::string formatPicture(std::string_view picture, const SystemTime& time, const LocaleInfo& info,
                          int weekday, PictureKind kind) {
    std::string out;
    for (std::size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        // Checked before the quoted-text branch, which would otherwise open and close an empty
        // quotation and write nothing.
        if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
        }
        if (c == '\'') {
            // Quoted text; '' inside it is one quote.
            ++i;
            // An unterminated quote takes the rest of the pattern as text.
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += picture[i++];
            }
            continue;
        }
        // A run is consecutive copies of one character, so "dd/MM" yields "dd", "/" and "MM".
        // Characters that are not letters of this kind, such as '/', are copied whole.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        if (!formatLetterRun(c, run, time, info, weekday, kind, out))
            out.append(picture.substr(i, run));
        i += run;
    }
    return out;
}

// The day is checked against daysInMonth of that year, so February 29 passes only in a leap year.
bool validDate(const SystemTime& time) {
    return time.year >= com::kMinOleYear && time.year <= com::kMaxOleYear && time.month >= 1 &&
           time.month <= 12 && time.day >= 1 && time.day <= com::daysInMonth(time.year, time.month);
}

bool validTime(const SystemTime& time) {
    return time.hour <= 23 && time.minute <= 59 && time.second <= 59 && time.milliseconds <= 999;
}

// The record of `lcid`, kept until the records change: a chart's dates, formatted one after another,
// read it once. Valid until the next call on this thread.
const LocaleInfo& recordOf(LCID lcid) {
    // Each thread keeps its own copy, so threads do not share this cached record.
    thread_local struct {
        LCID lcid = 0;
        std::uint64_t revision = 0;
        std::optional<LocaleInfo> info;
    } kept;
    const std::uint64_t revision = LocaleRegistry::revision();
    // Reloads when nothing is kept yet, when the lcid differs, or when the registry revision has
    // moved; calls that alternate between two lcids reload every time.
    if (!kept.info || kept.lcid != lcid || kept.revision != revision) {
        kept.info = LocaleRegistry::find(lcid);
        kept.lcid = lcid;
        kept.revision = revision;
    }
    // formatDate and formatTime take string_views into this record; these stay valid because
    // nothing calls recordOf again before those routines return.
    return *kept.info;
}

}  // namespace

std::string getLocaleInfo(LCID lcid, LocaleItem item) {
    // Reads the registry on every call, without the recordOf cache.
    return localeItemText(LocaleRegistry::find(lcid), item);
}

std::uint32_t groupingValue(const std::string& text) {
    std::uint32_t value = 0;
    bool endsWithZero = false;
    std::size_t count = 0;
    // Each digit character is one size and other characters are skipped, so at most three sizes
    // are read; "3;2;0" gives 32.
    for (std::size_t i = 0; i < text.size() && count < 3;) {
        if (!isDigit(text[i])) {
            ++i;
            continue;
        }
        const std::uint32_t size = static_cast<std::uint32_t>(text[i] - '0');
        ++i;
        ++count;
        endsWithZero = size == 0;
        if (size != 0)
            value = value * 10 + size;
    }
    // "3;0" repeats the 3 (value 3); "3" alone is one group of three (value 30).
    if (value != 0 && !endsWithZero)
        value *= 10;
    return value;
}

NumberFormat numberFormatOf(const LocaleInfo& info) {
    NumberFormat format;
    // A negative record value becomes a large unsigned value here, which formatNumber then
    // rejects: digits -1 becomes 4294967295, which is above 9.
    format.digits = static_cast<std::uint32_t>(info.digits);
    format.leadingZero = static_cast<std::uint32_t>(info.leadingZero);
    format.grouping = groupingValue(info.grouping);
    format.decimalSeparator = info.decimalSeparator;
    format.thousandSeparator = info.thousandSeparator;
    format.negativeOrder = static_cast<std::uint32_t>(info.negativeNumberOrder);
    return format;
}

CurrencyFormat currencyFormatOf(const LocaleInfo& info) {
    CurrencyFormat format;
    format.digits = static_cast<std::uint32_t>(info.currencyDigits);
    // Currency uses the number record's leadingZero, since the record has no currency field for
    // it.
    format.leadingZero = static_cast<std::uint32_t>(info.leadingZero);
    format.grouping = groupingValue(info.monetaryGrouping);
    format.decimalSeparator = info.monetaryDecimalSeparator;
    format.thousandSeparator = info.monetaryThousandSeparator;
    format.negativeOrder = static_cast<std::uint32_t>(info.negativeCurrencyOrder);
    format.positiveOrder = static_cast<std::uint32_t>(info.positiveCurrencyOrder);
    format.currencySymbol = info.currencySymbol;
    return format;
}

std::optional<std::string> formatNumber(LCID lcid, std::string_view value, const NumberFormat* format) {
    // A caller's format replaces the whole record; lcid is then not read.
    const NumberFormat own = format ? *format : numberFormatOf(LocaleRegistry::find(lcid));
    const auto decimal = parseDecimal(value);
    if (!decimal || own.digits > 9 || own.negativeOrder >= kNegativeNumberShapes.size() ||
        !validGrouping(own.grouping)) {
        return std::nullopt;
    }
    // The rounded copy only decides the sign: "-0.004" with 2 digits rounds to zero and prints
    // "0.00" without a minus. body rounds its own copy.
    DecimalText rounded = *decimal;
    roundDecimal(rounded, own.digits);
    const std::string number = body(*decimal, own.digits, own.leadingZero, own.grouping, own.decimalSeparator,
                                    own.thousandSeparator);
    if (!decimal->negative || isZero(rounded))
        return number;
    // With the default record, "-1234.567" takes digits 2 and grouping 3, giving "1,234.57", and
    // shape "-n" makes it "-1,234.57".
    return applyShape(kNegativeNumberShapes[own.negativeOrder], number, {});
}

std::optional<std::string> formatCurrency(LCID lcid, std::string_view value, const CurrencyFormat* format) {
    const CurrencyFormat own = format ? *format : currencyFormatOf(LocaleRegistry::find(lcid));
    const auto decimal = parseDecimal(value);
    if (!decimal || own.digits > 9 || own.negativeOrder >= kNegativeCurrencyShapes.size() ||
        own.positiveOrder >= kPositiveCurrencyShapes.size() || !validGrouping(own.grouping)) {
        return std::nullopt;
    }
    DecimalText rounded = *decimal;
    roundDecimal(rounded, own.digits);
    const std::string number = body(*decimal, own.digits, own.leadingZero, own.grouping, own.decimalSeparator,
                                    own.thousandSeparator);
    // The same zero rule as formatNumber applies: "-0.001" with 2 digits takes the positive shape.
    const bool negative = decimal->negative && !isZero(rounded);
    const std::string_view shape =
        negative ? kNegativeCurrencyShapes[own.negativeOrder] : kPositiveCurrencyShapes[own.positiveOrder];
    // With the default record, "-5" takes negative order 0, "($n)", and gives "($5.00)".
    return applyShape(shape, number, own.currencySymbol);
}

std::optional<std::string> formatDate(LCID lcid, DateForm form, const SystemTime& time,
                                      std::optional<std::string_view> picture) {
    if (!validDate(time))
        return std::nullopt;
    const LocaleInfo& info = recordOf(lcid);
    // Only the date part is converted, to find the day of the week; if the conversion fails the
    // weekday falls back to 0, Sunday.
    const auto date = com::toOleDate({time.year, time.month, time.day, 0, 0, 0});
    const int weekday = date ? com::weekdayFromSunday0(*date) : 0;
    // A given picture wins over the form, even when it is empty; an empty picture yields "".
    const std::string_view pattern = picture                  ? *picture
                                     : form == DateForm::Long ? std::string_view(info.longDate)
                                                              : std::string_view(info.shortDate);
    return formatPicture(pattern, time, info, weekday, PictureKind::Date);
}

std::optional<std::string> formatTime(LCID lcid, const SystemTime& time,
                                      std::optional<std::string_view> picture) {
    if (!validTime(time))
        return std::nullopt;
    const LocaleInfo& info = recordOf(lcid);
    const std::string_view pattern = picture ? *picture : std::string_view(info.timeFormat);
    // Time letters never read the weekday, so 0 is passed.
    return formatPicture(pattern, time, info, 0, PictureKind::Time);
}

}  // namespace loc
