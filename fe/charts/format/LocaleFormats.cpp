/*
 * Holds the process-wide number format, currency format and date order of the user's default
 * locale, and reads them again when the locale registry's revision no longer matches the one
 * stored with them. Every accessor goes through readyDefaults, which compares the two revisions
 * and calls InitLocaleFormats when they differ. InitLocaleFormats fills a fresh Defaults and
 * copies it over the static one only after every item has been read. Numeric items are item text
 * cut by itemText, parsed with "." as the separator, with a fixed default for each item.
 */
#include "format/LocaleFormats.h"

#include <optional>
#include <string>

#include "format/NumberText.h"
#include "locale/LocaleFormat.h"
#include "locale/LocaleRegistry.h"

namespace dravik {
namespace {

struct Defaults {
    // The locale records' revision the records were read at; none before the first reading.
    std::optional<std::uint64_t> revision;
    NumberFormatRecord number;
    NumberFormatRecord currency;
    std::int32_t dateOrder = 0;
};

Defaults& defaults() {
    // Built on the first call with an empty revision, so the first readyDefaults always reads the
    // locale.
    static Defaults instance;
    return instance;
}

const Defaults& readyDefaults() {
    if (defaults().revision != loc::LocaleRegistry::revision())
        InitLocaleFormats();
    return defaults();
}

std::string itemText(loc::LCID locale, loc::LocaleItem item) {
    std::string text = loc::getLocaleInfo(locale, item);
    text.resize(com::utf8PrefixLength(text, 20));
    return text;
}

}  // namespace

std::int32_t GetLocaleNumber(loc::LCID locale, loc::LocaleItem item, std::int32_t defaultValue) {
    const std::string text = itemText(locale, item);
    if (text.empty())
        return defaultValue;
    const double value = ParseNumber(text, ".");
    // The test is written negated so that NaN, for which every comparison is false, also falls
    // back; so does "3000000000", which is above the int32 range.
    if (!(value >= -2147483648.0 && value <= 2147483647.0))
        return defaultValue;
    // The cast truncates toward zero: "2.9" gives 2 and "-2.9" gives -2.
    return static_cast<std::int32_t>(value);
}

void ReadNumberFormat(loc::LCID locale, NumberFormatRecord& record) {
    using loc::LocaleItem;
    record.digits = GetLocaleNumber(locale, LocaleItem::IDIGITS, 2);
    record.leadingZero = GetLocaleNumber(locale, LocaleItem::ILZERO, 0);
    record.negativeOrder = GetLocaleNumber(locale, LocaleItem::INEGNUMBER, 1);
    record.setDecimal(itemText(locale, LocaleItem::SDECIMAL));
    record.setThousand(itemText(locale, LocaleItem::STHOUSAND));
    record.grouping = GetLocaleNumber(locale, LocaleItem::SGROUPING, 3);
}

void ReadCurrencyFormat(loc::LCID locale, NumberFormatRecord& record) {
    using loc::LocaleItem;
    record.setDecimal(itemText(locale, LocaleItem::SMONDECIMALSEP));
    record.setThousand(itemText(locale, LocaleItem::SMONTHOUSANDSEP));
    record.grouping = GetLocaleNumber(locale, LocaleItem::SMONGROUPING, 3);
    record.digits = GetLocaleNumber(locale, LocaleItem::ICURRDIGITS, 2);
    record.positiveOrder = GetLocaleNumber(locale, LocaleItem::ICURRENCY, 2);
    record.negativeOrder = GetLocaleNumber(locale, LocaleItem::INEGCURR, 2);
    record.leadingZero = GetLocaleNumber(locale, LocaleItem::ILZERO, 0);
    if (record.symbol().empty())
        record.setSymbol(itemText(locale, LocaleItem::SCURRENCY));
}

void InitLocaleFormats() {
    Defaults fresh;
    // Taken before reading: a change while reading leaves the records stale, to be read again.
    fresh.revision = loc::LocaleRegistry::revision();
    ReadNumberFormat(loc::LOCALE_USER_DEFAULT, fresh.number);
    ReadCurrencyFormat(loc::LOCALE_USER_DEFAULT, fresh.currency);
    fresh.dateOrder = GetLocaleNumber(loc::LOCALE_USER_DEFAULT, loc::LocaleItem::IDATE, 0);
    // The static keeps its address, so references returned by the accessors stay valid and show
    // the new values after a re-read.
    defaults() = fresh;
}

const NumberFormatRecord& DefaultNumberRecord() {
    return readyDefaults().number;
}

const NumberFormatRecord& DefaultCurrencyRecord() {
    return readyDefaults().currency;
}

std::int32_t DefaultDateOrder() {
    return readyDefaults().dateOrder;
}

}  // namespace dravik
