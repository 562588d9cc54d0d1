/*
 * Tests drawing objects against a test owner. Each fixture instance builds a date scale over five
 * daily points (1 to 5 March 2004) and registers an English and a German locale. Each test then
 * asks the owner's collection for a drawing and drives it through its COM-style methods.
 * Assertions read the stored DrawingRecord directly, and the owner's counters (repaints, checks,
 * captions, refreshes, dialogs) show whether setters notify only on change. The last group,
 * without the fixture, covers lifetime: a drawing that outlives its owner, an owner released
 * inside a call, and a call made while the owner is destroyed.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "com/ComPtr.h"
#include "com/OleDate.h"
#include "drawing/DrawingTexts.h"
#include "drawing/tests/DrawingKindNumbers.h"
#include "drawing/tests/DrawingTestOwner.h"
#include "locale/LocaleRegistry.h"

namespace dravik {
namespace {

using test::DrawingTestOwner;
using test::kGann;
using test::kRetracements;
using test::kTrend;

// Registered in SetUp with "," as decimal, "." as group and day-month-year short dates.
constexpr loc::LCID kGermanLocale = 0x0407;

// OLE dates of Monday 1 March 2004 to Friday 5 March 2004 (days since 1899-12-30).
constexpr double kMarch1 = 38047;
constexpr double kMarch3 = 38049;
constexpr double kMarch4 = 38050;
constexpr double kMarch5 = 38051;

// gtest builds a new fixture, and so a new owner, for each test.
class DrawFeatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        loc::LocaleRegistry::add(0x0409, loc::LocaleInfo::english());
        loc::LocaleInfo german;
        german.decimalSeparator = ",";
        german.thousandSeparator = ".";
        german.shortDate = "dd.MM.yyyy";
        german.dateOrder = loc::DateOrder::DayMonthYear;
        loc::LocaleRegistry::add(kGermanLocale, german);
        // One series over five trading days, shown day by day.
        const std::vector<double> values{10, 11, 12, 13, 14};
        // kMarch1 + 1 is 2 March, so positions 1 to 5 are five consecutive days and 6 March lies
        // outside.
        const std::vector<double> dates{kMarch1, kMarch1 + 1, kMarch3, kMarch4, kMarch5};
        owner->scale.Build(1, 5, values.data(), dates.data(), {});
        // DL_DAY gives the scale a dated level, so anchors are dates;
        // WithoutDatesTheAnchorsArePointNumbers switches to DL_POINTS.
        owner->scale.SetLevel(DL_DAY);
    }
    // Clears the registered locales so no test sees another test's locales.
    void TearDown() override { loc::LocaleRegistry::reset(); }

    // Creates the drawing through the owner's collection with the optional argument missing;
    // attach hands the returned pointer to the ComPtr.
    com::ComPtr<IDrawFeature> make(com::LONG kind) {
        IDrawFeature* raw = nullptr;
        EXPECT_EQ(owner->features().GetDrawing(kind, com::Variant::missing(), &raw), com::S_OK);
        return com::ComPtr<IDrawFeature>::attach(raw);
    }
    // Direct access to the stored record, used both to check what a put stored and to set values a
    // get should read.
    DrawingRecord& record(int index = 0) { return *owner->list().At(index); }
    static std::string text(const com::Bstr& value) { return value.toUtf8(); }

    com::ComPtr<DrawingTestOwner> owner = com::makeComObject<DrawingTestOwner>();
};

TEST_F(DrawFeatureTest, ANewRetracementShowsItsKindsDefaults) {
    com::ComPtr<IDrawFeature> drawing = make(kRetracements);
    com::LONG color = 0;
    com::SHORT style = -1, signal = -1, width = -1, bytes = -1;
    com::LONG series = 0;
    com::VARIANT_BOOL freeDraw = -2, visible = -2, enabled = 0;
    com::Bstr name, userData;
    EXPECT_EQ(drawing->get_Color(&color), com::S_OK);
    EXPECT_EQ(color, 0xFF0000);
    EXPECT_EQ(drawing->get_LineStyle(&style), com::S_OK);
    EXPECT_EQ(style, 2);
    EXPECT_EQ(drawing->get_SignalLineStyle(&signal), com::S_OK);
    EXPECT_EQ(signal, 0);
    EXPECT_EQ(drawing->get_LineWidth(&width), com::S_OK);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(drawing->get_WorkSeries(&series), com::S_OK);
    EXPECT_EQ(series, -1);
    EXPECT_EQ(drawing->get_FreeDraw(&freeDraw), com::S_OK);
    EXPECT_EQ(freeDraw, com::VARIANT_FALSE);
    EXPECT_EQ(drawing->get_Visible(&visible), com::S_OK);
    EXPECT_EQ(visible, com::VARIANT_FALSE);
    EXPECT_EQ(drawing->get_Enable(&enabled), com::S_OK);
    EXPECT_EQ(enabled, com::VARIANT_TRUE);
    EXPECT_EQ(drawing->get_Name(&name), com::S_OK);
    EXPECT_EQ(text(name), "..Usr..");
    EXPECT_EQ(drawing->get_UserData(&userData), com::S_OK);
    // Empty user data comes back as an empty, non-null string.
    EXPECT_FALSE(userData.isNull());
    EXPECT_EQ(text(userData), "");
    EXPECT_EQ(drawing->get_ExtraBytes(&bytes), com::S_OK);
    // 144 extra bytes, so 143 is the last valid index.
    EXPECT_EQ(bytes, 144);

    // The first level's label "0%" starts at byte 8; the last level's ratio 1.0 ends the block
    // (little-endian 0x3FF0000000000000: byte 127 of the bytes is 0x3F).
    std::uint8_t byte = 0;
    EXPECT_EQ(drawing->get_ExtraByte(8, &byte), com::S_OK);
    EXPECT_EQ(byte, '0');
    EXPECT_EQ(drawing->get_ExtraByte(127, &byte), com::S_OK);
    EXPECT_EQ(byte, 0x3F);
    EXPECT_EQ(drawing->get_ExtraByte(143, &byte), com::S_OK);
    // Set non-zero to show that a failed get still zeroes the byte.
    byte = 9;
    EXPECT_EQ(drawing->get_ExtraByte(144, &byte), com::E_INVALIDARG);
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(drawing->get_ExtraByte(-1, &byte), com::E_INVALIDARG);
    // put_ExtraByte reads the current byte first, so an out-of-range position fails before any
    // write.
    EXPECT_EQ(drawing->put_ExtraByte(144, 1), com::E_INVALIDARG);
    EXPECT_EQ(drawing->get_ExtraByte(0, nullptr), com::E_POINTER);
}

TEST_F(DrawFeatureTest, ATrendLineHasNoExtraBytes) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    com::SHORT bytes = -1, style = -1, signal = -1;
    EXPECT_EQ(drawing->get_ExtraBytes(&bytes), com::S_OK);
    EXPECT_EQ(bytes, 0);
    // A trend's default pens differ from the retracement's: style 0 and signal style 2.
    drawing->get_LineStyle(&style);
    drawing->get_SignalLineStyle(&signal);
    EXPECT_EQ(style, 0);
    EXPECT_EQ(signal, 2);
    std::uint8_t byte = 0;
    // With no extra bytes, even position 0 is out of range.
    EXPECT_EQ(drawing->get_ExtraByte(0, &byte), com::E_INVALIDARG);
    EXPECT_EQ(drawing->put_ExtraByte(0, 1), com::E_INVALIDARG);
}

TEST_F(DrawFeatureTest, PenAndSeriesPutsStoreExactlyAndRepaintOnlyOnChange) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    const int repaints = owner->repaints;
    EXPECT_EQ(drawing->put_Color(0xFF0000), com::S_OK);  // the current value
    EXPECT_EQ(owner->repaints, repaints);
    // A value with the high bit set survives the casts between LONG and COLORREF in both
    // directions.
    EXPECT_EQ(drawing->put_Color(static_cast<com::LONG>(0x80000005)), com::S_OK);
    com::LONG color = 0;
    drawing->get_Color(&color);
    EXPECT_EQ(color, static_cast<com::LONG>(0x80000005));
    EXPECT_EQ(record().color, 0x80000005u);
    EXPECT_EQ(drawing->put_LineStyle(4), com::S_OK);
    EXPECT_EQ(drawing->put_LineWidth(3), com::S_OK);
    EXPECT_EQ(drawing->put_SignalLineStyle(0), com::S_OK);
    // Four changed values, four repaints.
    EXPECT_EQ(owner->repaints, repaints + 4);
    // The pens follow: style 4 is dash-dot-dot; a signal style of 0 draws as wide as the lines.
    const DrawingPens pens = record().Pens();
    EXPECT_EQ(pens.main, (DrawingPen{gdi::PS_DASHDOTDOT, 3, 0x80000005u}));
    EXPECT_EQ(pens.signal, (DrawingPen{gdi::PS_SOLID, 3, 0x80000005u}));

    EXPECT_EQ(drawing->put_WorkSeries(2), com::S_OK);
    // 32768 and -32769 lie just outside SHORT and are rejected before the record is touched, so 2
    // stays.
    EXPECT_EQ(drawing->put_WorkSeries(32768), com::E_INVALIDARG);
    EXPECT_EQ(drawing->put_WorkSeries(-32769), com::E_INVALIDARG);
    com::LONG series = 0;
    drawing->get_WorkSeries(&series);
    EXPECT_EQ(series, 2);
    // -32768 is the lowest value accepted.
    EXPECT_EQ(drawing->put_WorkSeries(-32768), com::S_OK);
    EXPECT_EQ(record().workSeries, -32768);

    // Only VARIANT_TRUE draws freely.
    com::VARIANT_BOOL freeDraw = 0;
    EXPECT_EQ(drawing->put_FreeDraw(1), com::S_OK);
    drawing->get_FreeDraw(&freeDraw);
    EXPECT_EQ(freeDraw, com::VARIANT_FALSE);
    EXPECT_EQ(drawing->put_FreeDraw(com::VARIANT_TRUE), com::S_OK);
    drawing->get_FreeDraw(&freeDraw);
    EXPECT_EQ(freeDraw, com::VARIANT_TRUE);
    EXPECT_EQ(record().freeDraw, 1);

    // Null out pointers fail before the record is looked up.
    EXPECT_EQ(drawing->get_Color(nullptr), com::E_POINTER);
    EXPECT_EQ(drawing->get_FreeDraw(nullptr), com::E_POINTER);
    EXPECT_EQ(drawing->get_Visible(nullptr), com::E_POINTER);
}

TEST_F(DrawFeatureTest, VisibleChecksTheMenuItemOfAnEnabledDrawingOnly) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    const int repaints = owner->repaints;
    EXPECT_EQ(drawing->put_Visible(1), com::S_OK);  // any non-zero value shows it
    EXPECT_EQ(record().state, kDrawingShown);
    // One menu check, keyed by the drawing's tool command.
    EXPECT_EQ(owner->checks, (std::map<std::int16_t, bool>{{162, true}}));
    EXPECT_EQ(owner->repaints, repaints + 1);
    EXPECT_EQ(drawing->put_Visible(com::VARIANT_TRUE), com::S_OK);  // unchanged
    // The unchanged put returned before any owner call, so the count stays at one.
    EXPECT_EQ(owner->commandCalls, 1);
    EXPECT_EQ(owner->repaints, repaints + 1);

    // Disabled while shown: it counts as hidden and keeps its wish for later.
    EXPECT_EQ(drawing->put_Enable(com::VARIANT_FALSE), com::S_OK);
    EXPECT_EQ(record().state, kDrawingShownByRange);
    EXPECT_EQ(record().lock, 1);
    // Disabling never refreshes; only enabling asks the chart to hide the drawing by range again.
    EXPECT_EQ(owner->refreshes, 0);
    com::VARIANT_BOOL value = 0;
    drawing->get_Visible(&value);
    EXPECT_EQ(value, com::VARIANT_FALSE);
    drawing->get_Enable(&value);
    EXPECT_EQ(value, com::VARIANT_FALSE);

    const int beforeHide = owner->repaints;
    // While the drawing is disabled, put_Visible only rewrites the kept state: no menu check and
    // no repaint.
    EXPECT_EQ(drawing->put_Visible(com::VARIANT_FALSE), com::S_OK);
    EXPECT_EQ(record().state, kDrawingHiddenByRange);
    EXPECT_EQ(owner->commandCalls, 1);
    EXPECT_EQ(owner->repaints, beforeHide);

    // Enabled again: hidden, and the chart checks the data range once.
    EXPECT_EQ(drawing->put_Enable(-5), com::S_OK);
    EXPECT_EQ(record().state, kDrawingHidden);
    EXPECT_EQ(record().lock, 0);
    EXPECT_EQ(owner->refreshes, 1);
    EXPECT_EQ(owner->repaints, beforeHide + 1);
    drawing->get_Enable(&value);
    EXPECT_EQ(value, com::VARIANT_TRUE);
    EXPECT_EQ(drawing->put_Enable(com::VARIANT_TRUE), com::S_OK);  // unchanged
    // Nothing changed, so there is no second refresh.
    EXPECT_EQ(owner->refreshes, 1);
}

TEST_F(DrawFeatureTest, NameAndUserDataKeepTheirFieldSizes) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    EXPECT_EQ(drawing->put_Name(com::Bstr::fromUtf8("Support")), com::S_OK);
    // The name becomes the caption of the drawing's command.
    EXPECT_EQ(owner->captions, (std::map<std::int16_t, std::string>{{162, "Support"}}));
    // 30 Arabic letters of two bytes each: 29 fit before the terminator.
    std::string arabic;
    for (int i = 0; i < 30; ++i)
        arabic += "\xD8\xA8";
    EXPECT_EQ(drawing->put_Name(com::Bstr::fromUtf8(arabic)), com::S_OK);
    com::Bstr name;
    drawing->get_Name(&name);
    // 29 letters of 2 bytes: 58 bytes are stored and sent as the caption.
    EXPECT_EQ(text(name), arabic.substr(0, 58));
    EXPECT_EQ(owner->captions[162], arabic.substr(0, 58));
    const int calls = owner->commandCalls;
    EXPECT_EQ(drawing->put_Name(com::Bstr::fromUtf8(arabic + "more")), com::S_OK);  // same stored name
    EXPECT_EQ(owner->commandCalls, calls);

    EXPECT_EQ(drawing->put_UserData(com::Bstr::fromUtf8("3/1/2004!3/5/2004")), com::S_OK);
    com::Bstr data;
    drawing->get_UserData(&data);
    EXPECT_EQ(text(data), "3/1/2004!3/5/2004");
    // Longer user data is cut to 255 bytes.
    EXPECT_EQ(drawing->put_UserData(com::Bstr::fromUtf8(std::string(300, 'x'))), com::S_OK);
    drawing->get_UserData(&data);
    EXPECT_EQ(text(data), std::string(255, 'x'));
    EXPECT_EQ(drawing->put_UserData(com::Bstr()), com::S_OK);  // a null string clears it
    drawing->get_UserData(&data);
    EXPECT_EQ(text(data), "");
}

TEST_F(DrawFeatureTest, DatesAreWrittenInOneFixedFormAndReadInItOrTheDateAxisLocale) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    // The third trading day gives position 3 and its own date as x.
    EXPECT_EQ(drawing->put_From(com::Bstr::fromUtf8("2004-03-03")), com::S_OK);
    EXPECT_EQ(record().from, 3.0);
    EXPECT_EQ(record().xFrom, kMarch3);
    com::Bstr from;
    EXPECT_EQ(drawing->get_From(&from), com::S_OK);
    EXPECT_EQ(text(from), "2004-03-03");

    // A Saturday after the last day: no position, the date is kept.
    EXPECT_EQ(drawing->put_To(com::Bstr::fromUtf8("2004-03-06")), com::S_OK);
    EXPECT_EQ(record().to, -1.0);
    EXPECT_EQ(record().xTo, kMarch5 + 1);
    com::Bstr to;
    drawing->get_To(&to);
    EXPECT_EQ(text(to), "2004-03-06");
    // A date before the first day has no position either.
    EXPECT_EQ(drawing->put_To(com::Bstr::fromUtf8(" 2004-02-27 ")), com::S_OK);
    EXPECT_EQ(record().to, -1.0);
    EXPECT_EQ(record().xTo, kMarch1 - 3);

    // The time shows when it is not midnight; the date axis's locale changes nothing.
    record().xTo = kMarch4 + 0.5;
    // A German date locale on the owner; the text still comes out in the ISO form.
    owner->dateLocale = kGermanLocale;
    drawing->get_To(&to);
    EXPECT_EQ(text(to), "2004-03-04 12:00:00");
    // What the object returned is taken back; a time of day lies on its own day.
    EXPECT_EQ(drawing->put_To(to), com::S_OK);
    EXPECT_EQ(record().to, 4.0);
    EXPECT_EQ(record().xTo, kMarch4) << "the day that holds 12:00 on the 4th";
    record().xTo = kMarch4;
    drawing->get_To(&to);
    EXPECT_EQ(drawing->put_To(to), com::S_OK);
    EXPECT_EQ(record().to, 4.0);
    EXPECT_EQ(record().xTo, kMarch4);

    // The date axis's locale reads its own short dates: a date of no trading day goes to the next one,
    // a time of day stays on its day.
    for (const auto& [lcid, text, position] : {std::tuple{kGermanLocale, "02.03.2004", 2.0},
                                               {kGermanLocale, "03.3.04", 3.0},
                                               {loc::LCID{0x0409}, "3/4/2004", 4.0},
                                               {loc::LCID{0x0409}, " 3/3/2004 1:30 PM ", 3.0}}) {
        owner->dateLocale = lcid;
        EXPECT_EQ(drawing->put_From(com::Bstr::fromUtf8(text)), com::S_OK) << text;
        EXPECT_EQ(record().from, position) << text;
    }

    // Texts that are no date change nothing.
    owner->dateLocale = kGermanLocale;
    EXPECT_EQ(drawing->put_From(com::Bstr::fromUtf8("2004-03-05")), com::S_OK);
    const int repaints = owner->repaints;
    // Each bad text fails in parsing, so from stays 5 and nothing repaints.
    for (const char* bad : {"", "31.02.2004", "3/5", "2004-02-31", "2004-3-5", "x"})
        EXPECT_EQ(drawing->put_From(com::Bstr::fromUtf8(bad)), com::E_INVALIDARG) << bad;
    EXPECT_EQ(record().from, 5.0);
    EXPECT_EQ(owner->repaints, repaints);
    // getDate answers a null out with E_INVALIDARG, not E_POINTER.
    EXPECT_EQ(drawing->get_From(nullptr), com::E_INVALIDARG);
}

// A drawn end snaps to the nearest whole period (halves to the later one) and takes that period's date.
TEST_F(DrawFeatureTest, ASnappedEndTakesTheDateOfItsNearestPeriod) {
    // Traced in NearestPointAnchor: 2.4 rounds to 2, 2.5 to 3, 0.2 up to 1, and 9.0 down to 5, the
    // last period.
    for (const auto& [position, whole, date] :
         {std::tuple{2.4, 2.0, kMarch1 + 1}, {2.5, 3.0, kMarch3}, {0.2, 1.0, kMarch1}, {9.0, 5.0, kMarch5}}) {
        const DrawingAnchor anchor = NearestPointAnchor(owner->scale, position);
        EXPECT_EQ(anchor.position, whole) << position;
        EXPECT_EQ(anchor.x, date) << position;
        // The text of the period shows its date.
        EXPECT_EQ(DrawingDateText(owner->scale, anchor.x), com::formatIsoDate(date)) << position;
    }
}

TEST_F(DrawFeatureTest, WithoutDatesTheAnchorsArePointNumbers) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    // A level without dates: anchors become point numbers.
    owner->scale.SetLevel(DL_POINTS);
    // The trimmed text reads as the number 4, used as both position and x.
    EXPECT_EQ(drawing->put_From(com::Bstr::fromUtf8(" 4 ")), com::S_OK);
    EXPECT_EQ(record().from, 4.0);
    EXPECT_EQ(record().xFrom, 4.0);
    com::Bstr from;
    drawing->get_From(&from);
    // Without point dates the scale formats the number itself, ten wide with two decimals.
    EXPECT_EQ(text(from), "      4.00");
    // On this level a date needs point dates, and none are given here.
    EXPECT_EQ(drawing->put_From(com::Bstr::fromUtf8("2004-03-03")), com::E_INVALIDARG);
    // No date scale at all: nothing to read the texts with.
    owner->hasScale = false;
    from = com::Bstr::fromUtf8("x");
    EXPECT_EQ(drawing->get_From(&from), com::E_FAIL);
    // The out string was cleared before the missing scale was found.
    EXPECT_TRUE(from.isNull());
    EXPECT_EQ(drawing->put_To(com::Bstr::fromUtf8("2")), com::E_FAIL);
}

TEST_F(DrawFeatureTest, PricesAreTextsOfThePriceAxisFormat) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    // Without a price axis: plain numbers with at least two decimals.
    EXPECT_EQ(drawing->put_FromPrice(com::Bstr::fromUtf8("12.5")), com::S_OK);
    EXPECT_EQ(record().fromPrice, 12.5);
    com::Bstr price;
    EXPECT_EQ(drawing->get_FromPrice(&price), com::S_OK);
    // The plain fallback axis writes two decimals.
    EXPECT_EQ(text(price), "12.50");

    // An axis with a decimal comma and two decimals: a small price gets the decimals it needs.
    owner->hasPriceAxis = true;
    owner->priceAxis.format = FC_PLAIN;
    owner->priceAxis.decimals = 2;
    owner->priceAxis.prepared.number.setDecimal(",");
    owner->priceAxis.prepared.number.setThousand(".");
    owner->priceAxis.locale = kGermanLocale;
    drawing->get_FromPrice(&price);
    EXPECT_EQ(text(price), "12,50");
    // "0,05" fails the plain candidate at the comma and reads through the axis separators.
    EXPECT_EQ(drawing->put_ToPrice(com::Bstr::fromUtf8("0,05")), com::S_OK);
    EXPECT_EQ(record().toPrice, 0.05);
    drawing->get_ToPrice(&price);
    // One decimal more than the axis minimum, as this value needs.
    EXPECT_EQ(text(price), "0,050");
    // What the axis writes reads back; "." always reads as the decimal point.
    EXPECT_EQ(drawing->put_ToPrice(com::Bstr::fromUtf8("1.234,75")), com::S_OK);
    EXPECT_EQ(record().toPrice, 1234.75);
    // Read by the plain "." candidate, which is tried first.
    EXPECT_EQ(drawing->put_ToPrice(com::Bstr::fromUtf8("-3.25")), com::S_OK);
    EXPECT_EQ(record().toPrice, -3.25);

    const int repaints = owner->repaints;
    // Each bad text returns E_INVALIDARG before putField, so neither the price nor the repaint
    // count changes.
    for (const char* bad : {"", "abc", "12abc", "1e999", "nan", "12,5,0"})
        EXPECT_EQ(drawing->put_FromPrice(com::Bstr::fromUtf8(bad)), com::E_INVALIDARG) << bad;
    EXPECT_EQ(record().fromPrice, 12.5);
    EXPECT_EQ(owner->repaints, repaints);
    // An equal value makes putField return without a repaint.
    EXPECT_EQ(drawing->put_FromPrice(com::Bstr::fromUtf8("12.5")), com::S_OK);  // unchanged
    EXPECT_EQ(owner->repaints, repaints);
}

// Every shape a number or currency axis writes a price in reads back as that price: the group
// separators, a currency symbol before or after the number (with or without a blank), and the negative
// shapes (parentheses, a minus before or after the number or the symbol).
TEST_F(DrawFeatureTest, EveryShapeOfTheAxisFormatReadsBackAsThePrice) {
    com::ComPtr<IDrawFeature> drawing = make(kTrend);
    owner->hasPriceAxis = true;
    owner->priceAxis.decimals = 2;
    owner->priceAxis.locale = 0x0409;
    NumberFormatRecord& number = owner->priceAxis.prepared.number;
    number.digits = 2;
    number.grouping = 3;
    number.setDecimal(".");
    number.setThousand(",");
    number.setSymbol("$");
    // Positive and negative prices, grouped ones, and values below 1 that exercise the
    // leading-zero setting.
    const double prices[] = {1200.0, 15000.5, -1200.0, -15000.5, 999.99, 0.5, -0.25};
    com::Bstr text;
    for (const FormatCode code : {FC_NUMBER, FC_CURRENCY}) {
        owner->priceAxis.format = code;
        // Every negative and positive order of the number and currency formats, with and without a
        // leading zero.
        for (std::int32_t negative = 0; negative < (code == FC_NUMBER ? 5 : 16); ++negative) {
            for (std::int32_t positive = 0; positive < 4; ++positive) {
                for (const std::int32_t leadingZero : {0, 1}) {
                    number.negativeOrder = negative;
                    number.positiveOrder = positive;
                    number.leadingZero = leadingZero;
                    for (const double price : prices) {
                        record().toPrice = price;
                        ASSERT_EQ(drawing->get_ToPrice(&text), com::S_OK);
                        // Reset between get and put, so a put that stores nothing shows as -1.
                        record().toPrice = -1.0;
                        EXPECT_EQ(drawing->put_ToPrice(text), com::S_OK) << this->text(text);
                        EXPECT_EQ(record().toPrice, price) << this->text(text);
                    }
                }
            }
        }
    }
    // The shapes the formats write, as written out.
    owner->priceAxis.format = FC_CURRENCY;
    for (const char* shape : {"($1,200.00)", "-$ 1,200.00", "1,200.00 $-", "(1,200.00 $)", "1,200.00-"}) {
        record().toPrice = -1.0;
        EXPECT_EQ(drawing->put_ToPrice(com::Bstr::fromUtf8(shape)), com::S_OK) << shape;
        EXPECT_EQ(record().toPrice, -1200.0) << shape;
    }
    // Each has a second sign, a lone symbol or sign, a leftover symbol, or an unclosed
    // parenthesis.
    for (const char* bad : {"--1,200.00", "(-1,200.00)", "$", "()", "-", "1,200.00$$", "(1,200.00"})
        EXPECT_EQ(drawing->put_ToPrice(com::Bstr::fromUtf8(bad)), com::E_INVALIDARG) << bad;
}

TEST_F(DrawFeatureTest, ParametersDialogOnlyForKindsWithParameters) {
    com::ComPtr<IDrawFeature> gann = make(kGann);
    com::ComPtr<IDrawFeature> trend = make(kTrend);
    // The dialog callback writes a parameter through the drawing it is given.
    owner->onParameters = [](IDrawFeature& feature) { return feature.put_ExtraByte(0, 0x11) == com::S_OK; };
    com::VARIANT_BOOL changed = 5;
    // A trend has no parameters: changed is reset from 5 to false and no dialog runs.
    EXPECT_EQ(trend->ShowParametersDlg(42, &changed), com::S_OK);
    EXPECT_EQ(changed, com::VARIANT_FALSE);
    EXPECT_EQ(owner->dialogs, 0);

    const int repaints = owner->repaints;
    EXPECT_EQ(gann->ShowParametersDlg(42, &changed), com::S_OK);
    EXPECT_EQ(changed, com::VARIANT_TRUE);
    EXPECT_EQ(owner->dialogs, 1);
    EXPECT_EQ(owner->lastParent, 42);
    EXPECT_EQ(record(0).extraBytes[0], 0x11);
    // Repainted by put_ExtraByte inside the dialog and again after the dialog reported a change.
    EXPECT_GT(owner->repaints, repaints);

    // A dialog that reports no change leaves changed false.
    owner->onParameters = [](IDrawFeature&) { return false; };
    EXPECT_EQ(gann->ShowParametersDlg(0, &changed), com::S_OK);
    EXPECT_EQ(changed, com::VARIANT_FALSE);
    EXPECT_EQ(gann->ShowParametersDlg(0, nullptr), com::E_POINTER);
}

TEST(DrawFeatureLifetime, AnObjectOutlivingItsOwnerFailsCleanly) {
    bool destroyed = false;
    com::ComPtr<DrawingTestOwner> owner = com::makeComObject<DrawingTestOwner>(&destroyed);
    IDrawFeature* raw = nullptr;
    ASSERT_EQ(owner->features().GetDrawing(kTrend, com::Variant::missing(), &raw), com::S_OK);
    com::ComPtr<IDrawFeature> drawing = com::ComPtr<IDrawFeature>::attach(raw);
    // The object holds no reference between calls: releasing the owner destroys it.
    owner.reset();
    ASSERT_TRUE(destroyed);

    com::LONG color = 3;
    // The color is zeroed before the failed lookup.
    EXPECT_EQ(drawing->get_Color(&color), com::E_FAIL);
    EXPECT_EQ(color, 0);
    com::Bstr from = com::Bstr::fromUtf8("x");
    EXPECT_EQ(drawing->get_From(&from), com::E_FAIL);
    EXPECT_TRUE(from.isNull());
    com::VARIANT_BOOL visible = -1;
    EXPECT_EQ(drawing->get_Visible(&visible), com::E_FAIL);
    EXPECT_EQ(visible, com::VARIANT_FALSE);
    // Setters fail with E_FAIL as well.
    EXPECT_EQ(drawing->put_Visible(com::VARIANT_TRUE), com::E_FAIL);
    EXPECT_EQ(drawing->put_Name(com::Bstr::fromUtf8("n")), com::E_FAIL);
    EXPECT_EQ(drawing->put_ExtraByte(0, 1), com::E_FAIL);
    com::VARIANT_BOOL changed = -1;
    EXPECT_EQ(drawing->ShowParametersDlg(0, &changed), com::E_FAIL);
    EXPECT_EQ(changed, com::VARIANT_FALSE);
}

TEST(DrawFeatureLifetime, TheOwnerLivesUntilACallThatReleasedItReturns) {
    bool destroyed = false;
    com::ComPtr<DrawingTestOwner> owner = com::makeComObject<DrawingTestOwner>(&destroyed);
    IDrawFeature* raw = nullptr;
    ASSERT_EQ(owner->features().GetDrawing(kGann, com::Variant::missing(), &raw), com::S_OK);
    com::ComPtr<IDrawFeature> drawing = com::ComPtr<IDrawFeature>::attach(raw);
    bool aliveInDialog = false;
    // The dialog's client drops the last reference on the owner while the dialog runs.
    owner->onParameters = [&](IDrawFeature&) {
        owner.reset();
        aliveInDialog = !destroyed;
        return true;
    };
    com::VARIANT_BOOL changed = 0;
    // The Call inside ShowParametersDlg holds the owner until the method returns.
    EXPECT_EQ(drawing->ShowParametersDlg(0, &changed), com::S_OK);
    EXPECT_TRUE(aliveInDialog);
    EXPECT_EQ(changed, com::VARIANT_TRUE);
    // Once the call has returned, its reference is dropped and the owner is destroyed.
    EXPECT_TRUE(destroyed);
    com::SHORT count = 5;
    EXPECT_EQ(drawing->get_ExtraBytes(&count), com::E_FAIL);
    EXPECT_EQ(count, 0);
}

TEST(DrawFeatureLifetime, ACallWhileTheOwnerIsBeingDestroyedFailsWithoutReviving) {
    bool destroyed = false;
    com::ComPtr<DrawingTestOwner> owner = com::makeComObject<DrawingTestOwner>(&destroyed);
    IDrawFeature* raw = nullptr;
    ASSERT_EQ(owner->features().GetDrawing(kTrend, com::Variant::missing(), &raw), com::S_OK);
    com::ComPtr<IDrawFeature> drawing = com::ComPtr<IDrawFeature>::attach(raw);
    com::HRESULT during = com::S_OK;
    // Runs inside the owner's destruction and calls back into the drawing.
    owner->onDestroy = [&] {
        com::SHORT width = 0;
        during = drawing->get_LineWidth(&width);
    };
    owner.reset();
    EXPECT_TRUE(destroyed);
    // The call fails rather than taking a new reference on an owner that is going away.
    EXPECT_EQ(during, com::E_FAIL);
}

}  // namespace
}  // namespace dravik
