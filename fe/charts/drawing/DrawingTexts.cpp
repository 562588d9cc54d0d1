/*
 * Turns a drawing's anchors and prices into texts and reads them back. Dates are written in one
 * ISO form whatever the locale, and read in that form or through the date scale's locale reader;
 * CDateScale::LocateIn then maps the date to a period. While the scale has no dates, plain numbers
 * stand for 1-based point positions. Prices are written in the price axis's format. They are read
 * by trying up to three separator sets in turn (plain ".", the axis format's own, then the axis
 * locale's) after a currency symbol and one negative shape are stripped, with std::from_chars
 * parsing the rest.
 */
#include "drawing/DrawingTexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "com/OleDate.h"
#include "datescale/DateScale.h"
#include "format/ScaleRounding.h"
#include "format/ValueFormat.h"
#include "locale/LocaleInfo.h"
#include "locale/LocaleRegistry.h"
#include "state/AxisSettingsRecord.h"

namespace dravik {
namespace {

// Without a price axis: fixed decimals, at least two, "." as decimal point.
const AxisSettingsRecord& plainPriceAxis() {
    // Built once on first use and shared by every call that has no axis.
    static const AxisSettingsRecord record = [] {
        AxisSettingsRecord plain;
        plain.format = FC_PLAIN;
        plain.decimals = 2;
        return plain;
    }();
    return record;
}

// Only spaces and tabs count as blanks; an all-blank text gives an empty view.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

struct Separators {
    std::string decimal;
    std::string group;
};

// The number in `text` when all of it is one, read with `separators`.
std::optional<double> readWhole(std::string_view text, const Separators& separators) {
    // Group separators are removed only when they differ from the decimal one, or the decimal
    // point would vanish with them.
    std::string plain(text);
    if (!separators.group.empty() && separators.group != separators.decimal) {
        for (auto at = plain.find(separators.group); at != std::string::npos;
             at = plain.find(separators.group, at))
            plain.erase(at, separators.group.size());
    }
    // With a decimal other than ".", a literal "." rejects this candidate, and only the first
    // decimal separator becomes ".". With "," and ".": "1.234,75" loses its group dot to become
    // "1234,75" and then "1234.75"; "12,5,0" becomes "12.5,0", which from_chars does not read to
    // the end.
    if (!separators.decimal.empty() && separators.decimal != ".") {
        if (plain.find('.') != std::string::npos)
            return std::nullopt;
        if (const auto at = plain.find(separators.decimal); at != std::string::npos)
            plain = plain.substr(0, at) + '.' + plain.substr(at + separators.decimal.size());
    }
    std::string_view digits = plain;
    // from_chars takes a leading "-" but no "+", so one "+" is dropped here.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be consumed. Out-of-range values such as "1e999" report an error, and
    // "inf" or "nan", which from_chars accepts, fail the finite test.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Takes the first `symbol` out of `text`.
void dropSymbol(std::string& text, std::string_view symbol) {
    // An empty symbol removes nothing, since finding an empty string would match at 0.
    if (const std::size_t at = symbol.empty() ? std::string::npos : text.find(symbol);
        at != std::string::npos)
        text.erase(at, symbol.size());
}

// The unsigned number of a price written in one of the number or currency shapes ("(n)", "-n", "- n",
// "n-", "n -", and the currency shapes that add the symbol anywhere around them); `negative` tells
// whether the shape was a negative one. Nothing for a text with more than one sign.
std::optional<std::string> unsignedNumber(std::string_view text, std::string_view symbol, bool& negative) {
    std::string body(text);
    dropSymbol(body, symbol);
    body = std::string(trimBlanks(body));
    negative = false;
    // Parentheses mark a negative; a minus inside them as well, as in "(-1,200.00)", is a second
    // sign and gives nothing.
    if (body.size() >= 2 && body.front() == '(' && body.back() == ')') {
        body = std::string(trimBlanks(std::string_view(body).substr(1, body.size() - 2)));
        negative = true;
    }
    const bool leading = !body.empty() && body.front() == '-';
    // The size test keeps a lone "-" from counting as both leading and trailing.
    const bool trailing = body.size() > 1 && body.back() == '-';
    if (leading || trailing) {
        if (negative)
            return std::nullopt;
        negative = true;
        body = std::string(trimBlanks(leading ? std::string_view(body).substr(1)
                                              : std::string_view(body).substr(0, body.size() - 1)));
    }
    // A sign left after one was stripped, as in "--1,200.00" or "(+5)", fails, as does an empty
    // body such as "()".
    if (body.empty() || body.front() == '-' || (negative && body.front() == '+'))
        return std::nullopt;
    return body;
}

// A price read with `separators`, in the sign shapes of the number and currency formats.
std::optional<double> readPrice(std::string_view text, const Separators& separators,
                                std::string_view symbol) {
    bool negative = false;
    const std::optional<std::string> body = unsignedNumber(text, symbol, negative);
    if (!body)
        return std::nullopt;
    const std::optional<double> value = readWhole(*body, separators);
    if (!value)
        return std::nullopt;
    return negative ? -*value : *value;
}

// The 0-based point nearest a 1-based position, within the `count` points.
std::size_t nearestPoint(double position, std::size_t count) {
    // Rounds halves up and shifts to 0-based, so 2.5 gives 2, the third point. Zero, negatives and
    // NaN fail the test and give 0. The cap at 1e9 keeps the cast in range before min clamps to
    // count - 1, so count must be non-zero.
    const double nearest = std::floor(position + 0.5) - 1.0;
    if (!(nearest > 0.0))
        return 0;
    return std::min(count - 1, static_cast<std::size_t>(std::min(nearest, 1e9)));
}

// The date of an anchor text: the fixed form DrawingDateText writes, or a date in the locale's order
// as the date scale reads it.
std::optional<com::DATE> anchorDate(std::string_view text, loc::LCID locale) {
    // The ISO form is tried first, so a text written by DrawingDateText reads back the same
    // whatever the locale.
    if (const std::optional<com::DATE> fixed = com::parseIsoDate(text))
        return fixed;
    return CDateScale::ReadDate(text, locale);
}

}  // namespace

std::string DrawingDateText(const CDateScale& scale, double x, std::span<const double> pointDates) {
    // While the level has dates, x already is a date; otherwise x is a point position.
    if (!scale.HasXValues(scale.GetLevel())) {
        if (pointDates.empty())
            return scale.FormatValue(x, loc::LOCALE_USER_DEFAULT, false);
        x = pointDates[nearestPoint(x, pointDates.size())];
    }
    const std::optional<com::CalendarTime> time = com::fromOleDate(x);
    // A value that is not a valid OLE date gives an empty text.
    if (!time)
        return {};
    const bool midnight = time->hour == 0 && time->minute == 0 && time->second == 0;
    return midnight ? com::formatIsoDate(x) : com::formatIsoDateTime(x);
}

DrawingAnchor NearestPointAnchor(const CDateScale& scale, double position,
                                 std::span<const double> pointDates) {
    const bool dated = scale.HasXValues(scale.GetLevel());
    // A negative period count becomes 0, which leaves the position unrounded.
    const std::size_t count = dated
                                  ? static_cast<std::size_t>(std::max(0, scale.PeriodCount(scale.GetLevel())))
                                  : pointDates.size();
    double whole = position;
    if (std::isfinite(position) && count > 0)
        whole = std::clamp(std::floor(position + 0.5), 1.0, static_cast<double>(count));
    // ValueAtPosition takes a 0-based index, hence whole - 1.
    return DrawingAnchor{whole, dated ? scale.ValueAtPosition(whole - 1) : whole};
}

std::optional<DrawingAnchor> ParseDrawingDate(const CDateScale& scale, std::string_view text,
                                              loc::LCID locale, bool clamp,
                                              std::span<const double> pointDates) {
    const std::string_view trimmed = trimBlanks(text);
    const bool dated = scale.HasXValues(scale.GetLevel());
    if (!dated) {
        // Plain point numbers: the whole text may be one.
        if (const std::optional<double> number = readWhole(trimmed, {".", ""})) {
            const double x = *number;
            const std::int32_t position = std::fabs(x) < 2147483647.0 ? static_cast<std::int32_t>(x) : 0;
            return DrawingAnchor{static_cast<double>(position), x};
        }
        // Not a number and no point dates: there is nothing to look a date up in.
        if (pointDates.empty())
            return std::nullopt;
    }
    const std::optional<com::DATE> date = anchorDate(trimmed, locale);
    if (!date)
        return std::nullopt;
    std::int32_t position = -1;
    double x = 0;
    // LocateIn fills position and x; per the header, position stays -1 for a date outside the data
    // when clamp is false.
    CDateScale::LocateIn(dated ? scale.PositionTable() : pointDates, *date, position, x, clamp);
    // Without dates on the scale the anchors are the positions themselves.
    return DrawingAnchor{static_cast<double>(position), dated ? x : static_cast<double>(position)};
}

std::string DrawingPriceText(double price, const AxisSettingsRecord* priceAxis) {
    const AxisSettingsRecord& axis = priceAxis ? *priceAxis : plainPriceAxis();
    // CountDecimals takes the value and the axis minimum: the tests show 0.05 on a two-decimal
    // axis written with three decimals, as "0,050".
    const std::int32_t decimals = CountDecimals(price, axis.format, axis.decimals);
    return formatValueText(price, axis.format, decimals, axis.prepared, axis.locale);
}

std::optional<double> ParseDrawingPrice(std::string_view text, const AxisSettingsRecord* priceAxis) {
    std::string_view number = trimBlanks(text);
    double scale = 1.0;
    // The "%" is stripped, and the value scaled by 0.01, only on a percent axis.
    if (priceAxis && formatKind(priceAxis->format) == FC_PERCENT && !number.empty() && number.back() == '%') {
        number = trimBlanks(number.substr(0, number.size() - 1));
        scale = 0.01;
    }
    // Slot 0 is always plain "." with no group. Without an axis, slots 1 and 2 keep an empty
    // decimal and are skipped.
    std::array<Separators, 3> candidates{Separators{".", ""}};
    std::string symbol;
    if (priceAxis) {
        candidates[1] = {priceAxis->prepared.number.decimal(), priceAxis->prepared.number.thousand()};
        const loc::LocaleInfo locale = loc::LocaleRegistry::find(priceAxis->locale);
        candidates[2] = {locale.decimalSeparator, locale.thousandSeparator};
        // The symbol is stripped only on a currency axis, and then for every candidate.
        symbol = formatKind(priceAxis->format) == FC_CURRENCY ? priceAxis->prepared.number.symbol() : "";
    }
    // The first match wins, so on a comma axis "-3.25" reads through slot 0 as -3.25, and "1.234"
    // reads as 1.234 before the axis's group dot is tried.
    for (const Separators& separators : candidates) {
        if (separators.decimal.empty() && &separators != &candidates[0])
            continue;
        if (const std::optional<double> value = readPrice(number, separators, symbol))
            return *value * scale;
    }
    return std::nullopt;
}

}  // namespace dravik
