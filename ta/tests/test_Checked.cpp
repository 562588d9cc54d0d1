// The shared helpers every indicator builds on: checked arithmetic, 16-bit counts, the numeric helpers,
// the yield gate and the reading of numbers and columns from text.
#include <cmath>
#include <limits>
#include <vector>

#include "TestSupport.h"
#include "core/Checked.h"
#include "core/Failure.h"
#include "core/YieldGate.h"
#include "indicators/MovingAverage.h"
#include "loading/PriceTextFile.h"

namespace indikon::test {
namespace {

// Runs the call and gives the number of the Failure it throws, or 0 when the call returns
// normally; any other exception leaves the test.
template <typename Call>
std::int32_t errorNumberOf(Call&& call) {
    try {
        call();
    } catch (const Failure& failure) {
        return failure.number();
    }
    return 0;
}

// A zero divisor gives 11, even for 0 / 0. Overflow gives 6: 1e308 / 1e-308 and e^710 both exceed
// the largest double. The integer conversions refuse anything outside -32768..32767, so 32767.5,
// which rounds to the even 32768, fails too.
TEST(Checked, FailuresCarryTheLanguageErrorNumbers) {
    EXPECT_EQ(errorNumberOf([] { divide(1, 0); }), 11);
    EXPECT_EQ(errorNumberOf([] { divide(0, 0); }), 11);
    EXPECT_EQ(errorNumberOf([] { divide(1e308, 1e-308); }), 6);
    EXPECT_EQ(errorNumberOf([] { exponential(710); }), 6);
    EXPECT_EQ(errorNumberOf([] { toInteger(32768); }), 6);
    EXPECT_EQ(errorNumberOf([] { toInteger(-32769); }), 6);
    EXPECT_EQ(errorNumberOf([] { roundToInteger(32767.5); }), 6);
    // Even a value of 1e308 over a range of 1 gives a ratio without a Failure.
    EXPECT_EQ(errorNumberOf([] { rangeRatio(2, 1, 1e308); }), 0);
}

TEST(Checked, ValuesAndHalvesToEven) {
    EXPECT_EQ(divide(1, 4), 0.25);
    // A quotient is refused only when finite values overflow; an infinite or NaN operand passes on.
    EXPECT_EQ(errorNumberOf([] { divide(-1e308, 0.5); }), 6);
    EXPECT_EQ(divide(std::numeric_limits<double>::infinity(), 2), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(divide(1, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_EQ(toInteger(-32768), -32768);
    // Halves go to the even neighbour on both sides of zero: 2.5 to 2, 3.5 to 4, -2.5 to -2, and
    // 100000.5 to 100000 for the long version.
    EXPECT_EQ(roundToInteger(2.5), 2);
    EXPECT_EQ(roundToInteger(3.5), 4);
    EXPECT_EQ(roundToInteger(-2.5), -2);
    EXPECT_EQ(roundToLong(100000.5), 100000);
    EXPECT_EQ(greaterOf(5, 5), 5);
    EXPECT_EQ(lesserOf(-1, 3), -1);
    // Equal first two arguments give 0 rather than a division by zero; 10, 0 and 2.5 give 0.25.
    EXPECT_EQ(rangeRatio(4, 4, 9), 0);
    EXPECT_EQ(rangeRatio(10, 0, 2.5), 0.25);
}

TEST(YieldGate, RunsTheHookAtMostOncePerInterval) {
    int runs = 0;
    const YieldHook previous = setYieldHook([&] { ++runs; });
    // Three calls in quick succession fall inside one interval, so the hook runs once; restoring
    // the previous hook ends the counting.
    yieldToMessageLoop();
    yieldToMessageLoop();
    yieldToMessageLoop();
    setYieldHook(previous);
    EXPECT_EQ(runs, 1);
    yieldToMessageLoop();
    EXPECT_EQ(runs, 1) << "a removed hook is not called";
}

// A long indicator lets the program run now and then, with the cursor on the record it reached.
TEST(YieldGate, ALongIndicatorYieldsWithTheCursorOnTheRecordItReached) {
    // Five thousand equal closes make a run long enough to yield more than once, and each yield is
    // expected at record 2048 or 4096.
    const com::ComPtr<_Database> database = makeDatabase(std::vector<double>(5000, 100.0));
    std::vector<com::SHORT> positions;
    const YieldHook previous = setYieldHook([&] {
        com::SHORT position = 0;
        database->getPosition(&position);
        positions.push_back(position);
    });
    com::ComPtr<_RecordSet> result;
    com::Bstr alias;
    const com::HRESULT status = com::makeComObject<MovingAverage>()->SimpleMovingAverage(
        database.get(), fieldOf(database.get(), u"Close").get(), 14, &alias, result.put());
    setYieldHook(previous);
    EXPECT_EQ(status, com::S_OK);
    ASSERT_FALSE(positions.empty());
    for (const com::SHORT position : positions)
        EXPECT_TRUE(position == 2048 || position == 4096) << position;
}

TEST(LeadingNumber, ReadsAsFarAsTheNumberGoes) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"10.75", 10.75}, {"  900", 900}, {"1 615 198", 1615198},
        {"-3.5x", -3.5},  {"+2", 2},      {"1e3", 1000},
        {"2D2", 200},     {"1e", 1},      {".5", 0.5},
        {"Date", 0},      {"", 0},        {"12abc34", 12},
        {"1.2.3", 1.2},   {"-", 0},       {"1e-400", 0},
    };
    // The prefix is read as far as it forms a number. Spaces between digit groups are skipped and
    // D serves as an exponent mark. A bare e or a second point ends the number. No number, and an
    // underflow, both give 0.
    for (const auto& c : cases)
        EXPECT_EQ(leadingNumber(c.text), c.value) << c.text;
    EXPECT_EQ(errorNumberOf([] { leadingNumber("1e400"); }), 6);
}

TEST(PriceLine, SplitsOnWholeDelimitersOnly) {
    // The whole two-character delimiter separates the fields, so 10.5 keeps its point; the first
    // five fields fill the columns and the sixth is the volume.
    const PriceLine multi = splitPriceLine("2001-05-03::10::11::9::10.5::700", "::");
    EXPECT_EQ(multi.columns[0], "2001-05-03");
    EXPECT_EQ(multi.columns[1], "10");
    EXPECT_EQ(multi.columns[4], "10.5");
    EXPECT_EQ(multi.volume, "700");

    // With an empty delimiter no column is filled and the whole line lands in the volume.
    const PriceLine empty = splitPriceLine("2001-05-03,1,2", "");
    for (const auto& column : empty.columns)
        EXPECT_FALSE(column.has_value());
    EXPECT_EQ(empty.volume, "2001-05-03,1,2");
}

}  // namespace
}  // namespace indikon::test
