/*
 * Tests CDateScale: the break tables FindBreaks builds at each date level, including how weeks are
 * cut for markets that trade on different days. They also cover the open, high, low, close and
 * volume of each period, the mapping between chart positions and dates, and texts formatted and
 * parsed under the test locales. The last groups test where LocateIn places a date among period
 * points and the day level's position table. Tests that switch the locale restore it with
 * LocaleRegistry::reset, either in the fixture's TearDown or at their own end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TestLocales.h"
#include "com/OleDate.h"
#include "datescale/DateScale.h"
#include "locale/LocaleRegistry.h"

namespace dravik {
namespace {

// The missing value; it is the same 1e308 that the value parser gives for empty text.
constexpr double E = 1e308;

double day(int y, int m, int d, int h = 0, int mi = 0) {
    // Dereferences the optional result of toOleDate, so only valid dates are passed; seconds are
    // always 0.
    return *com::toOleDate({y, m, d, h, mi, 0});
}

// The points (0-based) at which a level's periods begin, from a break table.
std::vector<int> breakPoints(const std::vector<std::int32_t>& table) {
    std::vector<int> points;
    // Starts at 1 because entry 0 of a break table holds the number of breaks, which breaksOf
    // checks.
    for (std::size_t i = 1; i < table.size(); ++i) {
        if (table[i] != 0)
            points.push_back(static_cast<int>(i));
    }
    return points;
}

std::vector<int> breaksOf(const std::vector<double>& dates, DateLevel level) {
    const BreakTables tables = CDateScale::FindBreaks(dates.data(), static_cast<std::int32_t>(dates.size()));
    const auto& table = tables[static_cast<std::size_t>(level)];
    // Entry 0 of each table must equal the number of nonzero entries after it.
    EXPECT_EQ(table.at(0), static_cast<std::int32_t>(breakPoints(table).size()));
    return breakPoints(table);
}

TEST(DateScaleBreaks, WeekAcrossAYearEndAndTheOtherLevels) {
    const std::vector<double> dates = {day(2024, 9, 30),  day(2024, 10, 1), day(2024, 12, 30),
                                       day(2024, 12, 31), day(2025, 1, 2),  day(2025, 1, 3),
                                       day(2025, 1, 6)};
    // Only 2 January 2025, at index 4, begins a new year.
    EXPECT_EQ(breaksOf(dates, DL_YEAR), (std::vector<int>{4}));
    // 1 October begins the fourth quarter at index 1, and January begins the first quarter at
    // index 4.
    EXPECT_EQ(breaksOf(dates, DL_QUARTER), (std::vector<int>{1, 4}));
    // November has no points, so the month breaks fall on October, December and January.
    EXPECT_EQ(breaksOf(dates, DL_MONTH), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(breaksOf(dates, DL_WEEK), (std::vector<int>{2, 6}));  // Dec 30 .. Jan 3 is one week
    EXPECT_EQ(breaksOf(dates, DL_DAY), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// The dates are in March 2024, where the 1st is a Friday. In the holiday case, Tuesday the 12th
// (index 2) and Monday the 18th (index 4) begin weeks. In the Sunday market, Sundays 10 and 17
// (indices 5 and 8) begin weeks.
TEST(DateScaleBreaks, WeeksOfDifferentMarkets) {
    // Friday to Tuesday with the Monday missing: the Tuesday begins a week.
    EXPECT_EQ(breaksOf({day(2024, 3, 8), day(2024, 3, 12)}, DL_WEEK), (std::vector<int>{1}));
    // Monday to Friday with a holiday Monday.
    EXPECT_EQ(
        breaksOf({day(2024, 3, 4), day(2024, 3, 8), day(2024, 3, 12), day(2024, 3, 13), day(2024, 3, 18)},
                 DL_WEEK),
        (std::vector<int>{2, 4}));
    // A market trading Sunday to Thursday keeps each Sunday with the days after it.
    EXPECT_EQ(breaksOf({day(2024, 3, 3), day(2024, 3, 4), day(2024, 3, 5), day(2024, 3, 6), day(2024, 3, 7),
                        day(2024, 3, 10), day(2024, 3, 11), day(2024, 3, 14), day(2024, 3, 17)},
                       DL_WEEK),
              (std::vector<int>{5, 8}));
    // Every day of the week traded: weeks begin on Monday.
    std::vector<double> daily;
    for (int d = 1; d <= 14; ++d)
        daily.push_back(day(2024, 3, d));  // Friday 1 .. Thursday 14
    // The Mondays 4 and 11 are at indices 3 and 10.
    EXPECT_EQ(breaksOf(daily, DL_WEEK), (std::vector<int>{3, 10}));
    // A gap of more than a week.
    EXPECT_EQ(breaksOf({day(2024, 3, 5), day(2024, 3, 20), day(2024, 3, 21)}, DL_WEEK),
              (std::vector<int>{1}));
}

TEST(DateScaleBreaks, WeeksOfSparseRuns) {
    // March 2024: Sunday 3, Monday 4, Friday 8, Sunday 10, Monday 11, Tuesday 12, Friday 15.
    struct Case {
        const char* what;
        std::vector<double> dates;
        std::vector<int> breaks;
    };
    // Each case gives its dates and the indices of the points that begin a new week. "Monday then
    // Friday" has no break because both days lie in one week. The Friday, Sunday, Monday runs
    // break at the Monday, so a lone Sunday stays in the week before it.
    const std::vector<Case> cases = {
        {"Monday to Friday, two weeks",
         {day(2024, 3, 4), day(2024, 3, 5), day(2024, 3, 6), day(2024, 3, 7), day(2024, 3, 8),
          day(2024, 3, 11), day(2024, 3, 12), day(2024, 3, 13), day(2024, 3, 14), day(2024, 3, 15)},
         {5}},
        {"Mondays and Fridays only",
         {day(2024, 3, 4), day(2024, 3, 8), day(2024, 3, 11), day(2024, 3, 15)},
         {2}},
        {"Friday then Monday", {day(2024, 3, 8), day(2024, 3, 11)}, {1}},
        {"Monday then Friday", {day(2024, 3, 4), day(2024, 3, 8)}, {}},
        {"Friday to Tuesday, Monday missing", {day(2024, 3, 8), day(2024, 3, 12)}, {1}},
        {"Tuesday to the next Monday", {day(2024, 3, 5), day(2024, 3, 11)}, {1}},
        {"Wednesday to the next Tuesday", {day(2024, 3, 6), day(2024, 3, 12)}, {1}},
        {"Sundays and Thursdays only",
         {day(2024, 3, 3), day(2024, 3, 7), day(2024, 3, 10), day(2024, 3, 14)},
         {2}},
        {"Thursday then Sunday in a Sunday market",
         {day(2024, 3, 3), day(2024, 3, 7), day(2024, 3, 10)},
         {2}},
        {"Thursday to Monday, Sunday missing", {day(2024, 3, 3), day(2024, 3, 7), day(2024, 3, 11)}, {2}},
        {"a Sunday beside a Friday keeps Monday weeks",
         {day(2024, 3, 1), day(2024, 3, 3), day(2024, 3, 4)},
         {2}},
        {"a Sunday beside a Saturday keeps Monday weeks",
         {day(2024, 3, 2), day(2024, 3, 3), day(2024, 3, 4)},
         {2}},
        {"Monday to Thursday market", {day(2024, 3, 7), day(2024, 3, 11), day(2024, 3, 14)}, {1}},
        {"several points on one Monday",
         {day(2024, 3, 4, 10), day(2024, 3, 4, 14), day(2024, 3, 5, 10), day(2024, 3, 11, 9),
          day(2024, 3, 11, 15)},
         {3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(breaksOf(c.dates, DL_WEEK), c.breaks) << c.what;
}

TEST(DateScaleBreaks, IntradayPointsAndDatesThatCannotBeRead) {
    // The points on one day form one day period; the next day, at index 2, breaks.
    EXPECT_EQ(breaksOf({day(2024, 3, 4, 10), day(2024, 3, 4, 14), day(2024, 3, 5, 10)}, DL_DAY),
              (std::vector<int>{2}));
    // The unreadable date ends the scan: the later month change is not seen.
    EXPECT_EQ(breaksOf({day(2024, 3, 4), day(2024, 3, 5), 1e10, day(2024, 4, 1)}, DL_MONTH),
              std::vector<int>{});
    // The NaN date also ends the scan, after the April break at index 1, so the May point is not
    // seen.
    EXPECT_EQ(breaksOf({day(2024, 3, 4), day(2024, 4, 5), std::nan(""), day(2024, 5, 1)}, DL_MONTH),
              (std::vector<int>{1}));
    // A null date array with a count of 3 yields an empty first table.
    EXPECT_TRUE(CDateScale::FindBreaks(nullptr, 3)[0].empty());
}

// Open, high, low, close and volume over the dates of the first test.
class DateScaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same seven dates as the first break test: one each in September and October, two in
        // December and three in January.
        dates_ = {day(2024, 9, 30), day(2024, 10, 1), day(2024, 12, 30), day(2024, 12, 31),
                  day(2025, 1, 2),  day(2025, 1, 3),  day(2025, 1, 6)};
        const std::vector<std::vector<double>> series = {
            {10, 11, E, 13, 14, 15, 16},           // open (the first December value is missing)
            {12, E, 15, 14, 18, 17, 16.5},         // high (none in October)
            {9, 10, E, 12, 13, 14, 15},            // low
            {11, 12, 13, 14, 15, 16, 17},          // close
            {100, 200, 300, 400, 500, 600, 700}};  // volume
        // The five series are laid out back to back, seven values each, and the dates repeat once
        // per series so that each series has its own x values.
        for (const auto& s : series) {
            values_.insert(values_.end(), s.begin(), s.end());
            xValues_.insert(xValues_.end(), dates_.begin(), dates_.end());
        }
        scale_.Build(5, 7, values_.data(), xValues_.data(), {0, 1, 2, 4});
    }
    // Restores the locale after the tests that switch it with useLocale.
    void TearDown() override { loc::LocaleRegistry::reset(); }

    // Open, high, low, close, volume of one period.
    std::vector<double> period(DateLevel level, int index) const {
        std::vector<double> out;
        for (int s = 0; s < 5; ++s)
            out.push_back(scale_.Value(level, s, index));
        return out;
    }

    std::vector<double> dates_, values_, xValues_;
    CDateScale scale_;
};

TEST_F(DateScaleTest, AggregatesEachLevel) {
    struct Case {
        DateLevel level;
        int index;
        std::vector<double> expected;
        double lastDate;
    };
    // Year 0 traced: open is the first open, 10; high is the largest of 12, 15 and 14, with the
    // missing value skipped; low is the smallest of 9, 10 and 12. Close is the last close, 14, and
    // volume is 100 + 200 + 300 + 400 = 1000. A period whose only value of a series is missing
    // gives E, as with October's high.
    const Case cases[] = {
        {DL_YEAR, 0, {10, 15, 9, 14, 1000}, day(2024, 12, 31)},
        {DL_YEAR, 1, {14, 18, 13, 17, 1800}, day(2025, 1, 6)},
        {DL_QUARTER, 0, {10, 12, 9, 11, 100}, day(2024, 9, 30)},
        {DL_QUARTER, 1, {11, 15, 10, 14, 900}, day(2024, 12, 31)},
        {DL_QUARTER, 2, {14, 18, 13, 17, 1800}, day(2025, 1, 6)},
        {DL_MONTH, 1, {11, E, 10, 12, 200}, day(2024, 10, 1)},  // a month without a high
        {DL_MONTH, 2, {13, 15, 12, 14, 700}, day(2024, 12, 31)},
        {DL_WEEK, 0, {10, 12, 9, 12, 300}, day(2024, 10, 1)},
        {DL_WEEK, 1, {13, 18, 12, 16, 1800}, day(2025, 1, 3)},
        {DL_WEEK, 2, {16, 16.5, 15, 17, 700}, day(2025, 1, 6)},
        {DL_DAY, 2, {E, 15, E, 13, 300}, day(2024, 12, 30)},
    };
    // The counts are two years, three quarters (Q3 and Q4 2024, Q1 2025), four months, three weeks
    // and seven days; the plain points level has one period per point.
    EXPECT_EQ(scale_.PeriodCount(DL_YEAR), 2);
    EXPECT_EQ(scale_.PeriodCount(DL_QUARTER), 3);
    EXPECT_EQ(scale_.PeriodCount(DL_MONTH), 4);
    EXPECT_EQ(scale_.PeriodCount(DL_WEEK), 3);
    EXPECT_EQ(scale_.PeriodCount(DL_DAY), 7);
    EXPECT_EQ(scale_.PeriodCount(DL_POINTS), 7);
    for (const Case& c : cases) {
        EXPECT_EQ(period(c.level, c.index), c.expected) << c.level << "/" << c.index;
        // XValue of the close series is the date of the period's last point.
        EXPECT_EQ(scale_.XValue(c.level, 3, c.index), c.lastDate) << c.level << "/" << c.index;
    }
    // A series index past the five that were built, or a period index past the two years, gives E.
    EXPECT_EQ(scale_.Value(DL_YEAR, 5, 0), E);
    EXPECT_EQ(scale_.Value(DL_YEAR, 0, 2), E);
    EXPECT_FALSE(scale_.HasXValues(DL_POINTS));
}

TEST_F(DateScaleTest, EachSeriesTakesTheDateOfItsOwnLastPoint) {
    std::vector<double> x = xValues_;
    x[7 + 3] = day(2024, 12, 31, 17);  // the high series' fourth point later in the day
    CDateScale scale;
    scale.Build(5, 7, values_.data(), x.data(), {0, 1, 2, 4});
    // Only series 1 takes the later time as its year-0 date; series 0 keeps midnight of 31
    // December.
    EXPECT_EQ(scale.XValue(DL_YEAR, 1, 0), day(2024, 12, 31, 17));
    EXPECT_EQ(scale.XValue(DL_YEAR, 0, 0), day(2024, 12, 31));
}

TEST_F(DateScaleTest, PositionsToValues) {
    // At the month level, position 2.4 gives the second month (October) and 2.6 the third
    // (December); positions 0 and 99 are held to the first and last months.
    scale_.SetLevel(DL_MONTH);
    EXPECT_EQ(scale_.ValueAt(0), day(2024, 9, 30));
    EXPECT_EQ(scale_.ValueAt(2.4), day(2024, 10, 1));
    EXPECT_EQ(scale_.ValueAt(2.6), day(2024, 12, 31));
    EXPECT_EQ(scale_.ValueAt(99), day(2025, 1, 6));
    scale_.SetLevel(DL_POINTS);
    // At the plain points level, 3.3 comes back unchanged, while 0 and 99 are held to 1 and 7.
    EXPECT_EQ(scale_.ValueAt(0), 1.0);
    EXPECT_EQ(scale_.ValueAt(3.3), 3.3);
    EXPECT_EQ(scale_.ValueAt(99), 7.0);
    scale_.SetLevel(42);
    EXPECT_EQ(scale_.GetLevel(), DL_POINTS);
}

TEST_F(DateScaleTest, TextsUnderBothLocales) {
    scale_.SetLevel(DL_POINTS);
    // A short number is padded on the left to ten characters; a longer one is not cut.
    EXPECT_EQ(scale_.FormatValue(3.14159, 0x400, false), "      3.14");
    EXPECT_EQ(scale_.FormatValue(-12345678.9, 0x400, false), "-12345678.90");
    scale_.SetLevel(DL_WEEK);
    test::useLocale(test::englishLocale());
    EXPECT_EQ(scale_.FormatValue(day(2025, 1, 3), 0x400, false), "1/3/2025");
    EXPECT_EQ(scale_.FormatValue(day(2025, 1, 3, 15, 30), 0x400, false), "1/3/2025 3:30:00 PM");
    // Passing true as the last argument drops the time of day.
    EXPECT_EQ(scale_.FormatValue(day(2025, 1, 3, 15, 30), 0x400, true), "1/3/2025");
    test::useLocale(test::commaLocale());
    EXPECT_EQ(scale_.FormatValue(day(2025, 1, 3, 15, 30), 0x400, false), "03.01.2025 15:30:00");
    char small[5];
    // The buffer form returns 4 and keeps "03.0" of "03.01.2025", with the terminator in the fifth
    // byte.
    EXPECT_EQ(scale_.FormatValue(day(2025, 1, 3), small, sizeof small, 0x400, true), 4);
    EXPECT_STREQ(small, "03.0");
}

TEST_F(DateScaleTest, ParsesDatesToPeriods) {
    test::useLocale(test::commaLocale());  // day.month.year
    scale_.SetLevel(DL_WEEK);
    struct Case {
        const char* text;
        bool clamp;
        int position;
        double value;
    };
    // The weeks end on 1 October, 3 January and 6 January, at positions 1 to 3. A date inside a
    // week takes that week's position and last date. Outside all weeks the position is -1 and the
    // value is the parsed date; with clamp, the first or last week is used instead.
    const Case cases[] = {
        {"03.01.2025", false, 2, day(2025, 1, 3)},   // an exact match
        {"02.01.2025", false, 2, day(2025, 1, 3)},   // the next period
        {"01.09.2024", false, -1, day(2024, 9, 1)},  // before the first period
        {"01.09.2024", true, 1, day(2024, 10, 1)},
        {"01.02.2025", false, -1, day(2025, 2, 1)},  // after the last
        {"01.02.2025", true, 3, day(2025, 1, 6)},
        {"06.01.2025 99:75", false, 3, day(2025, 1, 6)},  // impossible time fields become 0
    };
    for (const Case& c : cases) {
        std::int32_t position = 0;
        double value = 0;
        EXPECT_TRUE(scale_.ParseValue(c.text, position, value, 0x400, c.clamp)) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    std::int32_t position = 7;
    double value = 7;
    // 31 February does not exist, so ParseValue fails and leaves the position untouched.
    EXPECT_FALSE(scale_.ParseValue("31.02.2025", position, value, 0x400, true));
    EXPECT_EQ(position, 7);
    scale_.SetLevel(DL_POINTS);
    // At the plain points level the number is the value, and its integer part is the position.
    EXPECT_TRUE(scale_.ParseValue("12.75", position, value, 0x400, false));
    EXPECT_EQ(position, 12);
    EXPECT_EQ(value, 12.75);
}

// Points dated in their period's middle as a chart reads them: weeks from Sunday to Saturday on their
// Thursday (the week of 10 March without a point), months on their 15th, days at midnight. A date lies
// on the point whose period holds it, between periods on the next one; before the first period or after
// the last nowhere (-1), with clamp on the first or the last. A single point stands for its day.
TEST(DateScaleLocate, ADateLiesOnThePeriodThatHoldsIt) {
    const std::vector<double> weeks = {day(2024, 2, 29), day(2024, 3, 7), day(2024, 3, 21)};
    const std::vector<double> months = {day(2023, 12, 15), day(2024, 1, 15), day(2024, 2, 15)};
    const std::vector<double> days = {day(2024, 3, 7), day(2024, 3, 8), day(2024, 3, 11)};
    const std::vector<double> one = {day(2024, 3, 7)};
    struct Case {
        const std::vector<double>& points;
        double date;
        int position;
        int clamped;
    };
    // Saturday 9 March at 23:59 still lies in the second point's week (3 to 9 March). Sunday 10
    // March opens the week with no point and goes to the next point, 3. Sunday 25 February opens
    // the first week, so only 24 February lies before it.
    const Case cases[] = {
        {weeks, day(2024, 3, 9, 23, 59), 2, 2}, {weeks, day(2024, 3, 10), 3, 3},
        {weeks, day(2024, 2, 25), 1, 1},        {weeks, day(2024, 2, 24), -1, 1},
        {weeks, day(2024, 3, 23), 3, 3},        {weeks, day(2024, 3, 24), -1, 3},
        {months, day(2023, 12, 1), 1, 1},       {months, day(2024, 2, 29, 12), 3, 3},
        {months, day(2024, 3, 1), -1, 3},       {months, day(2023, 11, 30), -1, 1},
        {days, day(2024, 3, 9), 3, 3},          {days, day(2024, 3, 11, 23), 3, 3},
        {days, day(2024, 3, 6, 23), -1, 1},     {one, day(2024, 3, 8), -1, 1},
    };
    for (const Case& c : cases) {
        for (const bool clamp : {false, true}) {
            std::int32_t position = 0;
            double value = 0;
            CDateScale::LocateIn(c.points, c.date, position, value, clamp);
            const int expected = clamp ? c.clamped : c.position;
            EXPECT_EQ(position, expected) << com::formatIsoDateTime(c.date) << " clamp " << clamp;
            // A found or clamped position returns its point's date; -1 returns the date itself.
            EXPECT_EQ(value, expected > 0 ? c.points[static_cast<std::size_t>(expected - 1)] : c.date);
        }
    }
}

TEST(DateScale, PriceTexts) {
    test::useLocale(test::commaLocale());
    PreparedFormat format;
    format.number.setDecimal(",");
    format.number.setThousand(".");
    format.number.grouping = 3;
    format.number.digits = 2;
    format.number.negativeOrder = 1;
    char buffer[16];
    // -12345.625 rounds to -12345.63 and is printed with "." grouping and a "," decimal; the
    // return value is the 10 characters written.
    EXPECT_EQ(CDateScale::FormatNumberText(buffer, sizeof buffer, -12345.625, 1, 2, format, 0x400), 10);
    EXPECT_STREQ(buffer, "-12.345,63");  // an exact tie, away from zero
    double value = 0;
    // A trailing blank does not stop the number from being read.
    EXPECT_TRUE(CDateScale::ParseNumberText("12.5 ", value));
    EXPECT_EQ(value, 12.5);
    loc::LocaleRegistry::reset();
}

TEST(DateScale, EmptyAndRebuilt) {
    CDateScale scale;
    // A scale that was never built starts at the plain points level with no periods, and ValueAt
    // returns the position unchanged.
    EXPECT_EQ(scale.GetLevel(), DL_POINTS);
    EXPECT_EQ(scale.PeriodCount(DL_YEAR), 0);
    EXPECT_EQ(scale.ValueAt(5), 5.0);
    const double one[] = {1.0};
    const double date[] = {day(2024, 1, 1)};
    scale.Build(1, 1, one, date, {});
    EXPECT_EQ(scale.PeriodCount(DL_YEAR), 1);
    EXPECT_EQ(scale.Value(DL_YEAR, 0, 0), 1.0);
    // Building again with no points leaves no periods, so the earlier data is not kept.
    scale.Build(1, 0, one, date, {});
    EXPECT_EQ(scale.PeriodCount(DL_YEAR), 0);
    EXPECT_EQ(scale.Value(DL_YEAR, 0, 0), E);
}

}  // namespace
}  // namespace dravik

namespace dravik {
namespace {

// One series of four dated points (OLE dates 10, 20, 30, 40 are four different days): the day level's
// position table is 10, 20, 30, 40.
CDateScale ScaleOverTheTable10To40() {
    const double values[] = {1, 2, 3, 4};
    const double dates[] = {10, 20, 30, 40};
    CDateScale scale;
    scale.Build(1, 4, values, dates, {});
    scale.SetLevel(DL_DAY);
    return scale;
}

TEST(DateScalePositionTable, ValueAtPosition) {
    const CDateScale scale = ScaleOverTheTable10To40();
    ASSERT_EQ(scale.PositionTable().size(), 4u);
    struct Case {
        double position;
        double value;
    };
    // Positions here are 0-based. 2.5 lies halfway between 30 and 40, giving 35, and 0.25 gives 10
    // + 0.25 * 10 = 12.5. At 3.5 there is no next entry, so the result is 40; 4, negatives, huge
    // values and NaN all give -1.
    const Case cases[] = {
        {0, 10},
        {2.5, 35},
        {3, 40},
        {0.25, 12.5},  // exact entries and interpolation
        {3.5, 40},     // no next entry: the last one
        {4, -1},
        {-0.5, -1},
        {1e9, -1},  // outside the table
        {std::numeric_limits<double>::quiet_NaN(), -1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(scale.ValueAtPosition(c.position), c.value) << c.position;
}

TEST(DateScalePositionTable, PositionOfValue) {
    const CDateScale scale = ScaleOverTheTable10To40();
    struct Case {
        double value;
        double position;
    };
    // The inverse mapping: 25 lies halfway from 20 to 30, giving 1.5, and 12 gives (12 - 10) / 10
    // = 0.2. Values outside 10..40 give minus the table's size, -4.
    const Case cases[] = {
        {10, 0},  {25, 1.5},  {30, 2},  {40, 3}, {12, 0.2},  // inside: index or fraction past the entry below
        {50, -4}, {9.99, -4}, {-1, -4},                      // outside, and -1 (no value): minus the count
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(scale.PositionOfValue(c.value), c.position) << c.value;
}

TEST(DateScalePositionTable, NoTableAtTheLevelOfPlainPoints) {
    CDateScale scale = ScaleOverTheTable10To40();
    scale.SetLevel(DL_POINTS);
    // With no table, ValueAtPosition gives -1 and PositionOfValue gives 0, minus the empty table's
    // size; a scale that was never built also gives -1 from ValueAtPosition.
    EXPECT_TRUE(scale.PositionTable().empty());
    EXPECT_EQ(scale.ValueAtPosition(1), -1);
    EXPECT_EQ(scale.PositionOfValue(20), 0);
    const CDateScale empty;
    EXPECT_EQ(empty.ValueAtPosition(0), -1);
}

}  // namespace
}  // namespace dravik
