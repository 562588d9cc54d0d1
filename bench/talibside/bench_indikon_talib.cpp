// Indikon beside TA-Lib on the same 32,767 records: each method Indikon shares with TA-Lib is timed on
// both sides, in turns, and the best time per call of each side is printed with their ratio, then the
// totals and the geometric mean of the ratios. Indikon is called through the interfaces a program
// calls (its record sets included); TA-Lib computes into arrays allocated beforehand, as its callers
// do. A failing call on either side stops the run.
//
//   bench_indikon_talib [--rounds=N] [--filter=TEXT]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BenchPrices.h"
#include "indicators/Bands.h"
#include "indicators/General.h"
#include "indicators/Index.h"
#include "indicators/LinearRegression.h"
#include "indicators/MovingAverage.h"
#include "indicators/Oscillator.h"
#include "ta_libc.h"

namespace {

using indikon::bench::kRecords;
using indikon::bench::wanderingClose;

// The window given to most methods on both sides; the few calls that take other windows pass them
// as literals.
constexpr int kPeriods = 14;

// Daily ranges and a volume that both vary, so volume-weighted methods see every kind of record.
indikon::bench::Prices makeMarket() {
    // Each lambda gives one price for record index i, offsetting the shared close by sines and
    // cosines of different periods so the daily range changes from record to record; at i = 0, for
    // example, high minus low is (close + 1) minus (close - 1 - 0.4) = 2.4, and volume is 100000,
    // and volume always stays between 60000 and 146000.
    return indikon::bench::makePrices({
        .open = [](int i) { return wanderingClose(i) + 0.3 * std::sin(i / 3.0); },
        .high = [](int i) { return wanderingClose(i) + 1 + 0.5 * std::sin(i / 5.0); },
        .low = [](int i) { return wanderingClose(i) - 1 - 0.4 * std::cos(i / 6.0); },
        .close = wanderingClose,
        .volume = [](int i) { return 100000 + 40000 * std::sin(i / 11.0) + 1000 * (i % 7); },
    });
}

// Copies the field's values into a vector of its own, so TA-Lib reads plain contiguous arrays
// holding the same numbers the Indikon fields hold.
std::vector<double> valuesOf(indikon::_Field* field) {
    const std::span<double> values = indikon::Field::own(field)->values();
    return {values.begin(), values.end()};
}

// The same records as plain arrays for TA-Lib, and the arrays its outputs go to.
struct Arrays {
    std::vector<double> open, high, low, close, volume;
    // Each output array holds kRecords values, enough for a call over every record; a TA-Lib call
    // with several outputs writes each to a different array.
    std::vector<std::vector<double>> out{6, std::vector<double>(kRecords)};
    // Receive TA-Lib's first output index and output count; every call overwrites them.
    int begin = 0;
    int count = 0;
};

struct Market {
    // Must stay declared before arrays: members are initialised in declaration order, and the
    // initialiser of arrays reads the fields of prices.
    indikon::bench::Prices prices = makeMarket();
    Arrays arrays{valuesOf(prices.open.get()), valuesOf(prices.high.get()), valuesOf(prices.low.get()),
                  valuesOf(prices.close.get()), valuesOf(prices.volume.get())};
};

using Call = std::function<bool(Market&)>;

// The two names appear in the table, and the Indikon name is what --filter matches; the two calls
// are what get timed.
struct Pair {
    const char* indikon;
    const char* talib;
    Call indikonCall;
    Call talibCall;
};

// An Indikon method returning a record set: true when it succeeds and hands one out.
template <typename Object, typename Invoke>
Call indikonCall(Invoke invoke) {
    // A new COM object is made on every call, so its creation is part of the timed cost, and the
    // record set handed out is released when result leaves scope at the end of each call.
    return [invoke](Market& m) {
        const com::ComPtr<Object> object = com::makeComObject<Object>();
        com::ComPtr<indikon::_RecordSet> result;
        // Success needs both a zero HRESULT and a non-null record set.
        return invoke(*object, m.prices, result.put()) == 0 && result;
    };
}

// One or more TA-Lib calls over every record: true when all succeed.
template <typename... Invoke>
Call talibCall(Invoke... invoke) {
    // The && fold runs the TA-Lib calls in order and stops at the first failing one; last is
    // kRecords - 1 because TA-Lib takes an inclusive end index, so 0 to 32766 covers all 32,767
    // records.
    return [=](Market& m) { return ((invoke(m.arrays, kRecords - 1) == TA_SUCCESS) && ...); };
}

using P = indikon::bench::Prices;
using R = indikon::_RecordSet**;

// Adapts methods taking a database, one field and a period: they get the close field and kPeriods,
// and the alias they write is dropped when the call ends.
template <typename Object>
auto closeMethod(com::HRESULT (Object::*method)(indikon::_Database*, indikon::_Field*, com::SHORT, com::Bstr*,
                                                R)) {
    return indikonCall<Object>([method](Object& o, const P& p, R r) {
        com::Bstr alias;
        return (o.*method)(p.database.get(), p.close.get(), kPeriods, &alias, r);
    });
}

// Adapts methods taking the whole record set and no period.
template <typename Object>
auto pricesMethod(com::HRESULT (Object::*method)(indikon::_Database*, indikon::_RecordSet*, com::Bstr*, R)) {
    return indikonCall<Object>([method](Object& o, const P& p, R r) {
        com::Bstr alias;
        return (o.*method)(p.database.get(), p.records.get(), &alias, r);
    });
}

// Adapts methods taking the whole record set and a period, given kPeriods.
template <typename Object>
auto pricesPeriodMethod(com::HRESULT (Object::*method)(indikon::_Database*, indikon::_RecordSet*, com::SHORT,
                                                       com::Bstr*, R)) {
    return indikonCall<Object>([method](Object& o, const P& p, R r) {
        com::Bstr alias;
        return (o.*method)(p.database.get(), p.records.get(), kPeriods, &alias, r);
    });
}

// An Indikon method whose result is a number or a note: true when it succeeds.
Call valueCall(std::function<com::HRESULT(const P&)> invoke) {
    // Only the HRESULT is checked; the number or note the method writes is not looked at.
    return [invoke](Market& m) { return invoke(m.prices) == 0; };
}

// Builds a captureless lambda over the arrays and the inclusive last index; OUT(k) is the k-th
// output array. Both macros are undefined once pairs() is written.
#define TA(expression) [](Arrays& a, int last) { return expression; }
#define OUT(k) a.out[k].data()

std::vector<Pair> pairs() {
    using indikon::Bands;
    using indikon::General;
    using indikon::Index;
    using indikon::LinearRegression;
    using indikon::MovingAverage;
    using indikon::Oscillator;
    // The order of this list is the order of the table and the order in which each round times the
    // methods.
    return {
        {"SimpleMovingAverage", "SMA", closeMethod(&MovingAverage::SimpleMovingAverage),
         talibCall(TA(TA_SMA(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"ExponentialMovingAverage", "EMA", closeMethod(&MovingAverage::ExponentialMovingAverage),
         talibCall(TA(TA_EMA(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"WeightedMovingAverage", "WMA", closeMethod(&MovingAverage::WeightedMovingAverage),
         talibCall(TA(TA_WMA(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"TriangularMovingAverage", "TRIMA", closeMethod(&MovingAverage::TriangularMovingAverage),
         talibCall(TA(TA_TRIMA(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"TimeSeriesMovingAverage", "LINEARREG", closeMethod(&MovingAverage::TimeSeriesMovingAverage),
         talibCall(TA(TA_LINEARREG(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"TimeSeriesForecast", "TSF", closeMethod(&LinearRegression::TimeSeriesForecast),
         talibCall(TA(TA_TSF(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"ParabolicSAR", "SAR", indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             com::Bstr alias;
             // The same two SAR parameters, 0.02 and 0.2, go to both sides.
             return o.ParabolicSAR(p.database.get(), p.high.get(), p.low.get(), 0.02, 0.2, &alias, r);
         }),
         talibCall(TA(TA_SAR(0, last, a.high.data(), a.low.data(), 0.02, 0.2, &a.begin, &a.count, OUT(0))))},
        {"CMO", "CMO", closeMethod(&Oscillator::CMO),
         talibCall(TA(TA_CMO(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"Momentum", "MOM", closeMethod(&Oscillator::Momentum),
         talibCall(TA(TA_MOM(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"TRIX", "TRIX", closeMethod(&Oscillator::TRIX),
         talibCall(TA(TA_TRIX(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"UltimateOscillator", "ULTOSC", indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             com::Bstr alias;
             // The three periods 7, 14 and 28 go to both sides in the same order.
             return o.UltimateOscillator(p.database.get(), p.records.get(), 7, 14, 28, &alias, r);
         }),
         talibCall(TA(TA_ULTOSC(0, last, a.high.data(), a.low.data(), a.close.data(), 7, 14, 28, &a.begin,
                                &a.count, OUT(0))))},
        {"WilliamsPctR", "WILLR", pricesPeriodMethod(&Oscillator::WilliamsPctR),
         talibCall(TA(TA_WILLR(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, &a.begin,
                               &a.count, OUT(0))))},
        {"StochasticOscillator", "STOCH", indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             return o.StochasticOscillator(p.database.get(), p.records.get(), kPeriods, 3, 3, 1, r);
         }),
         talibCall(TA(TA_STOCH(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, 3,
                               TA_MAType_SMA, 3, TA_MAType_SMA, &a.begin, &a.count, OUT(0), OUT(1))))},
        {"PriceOscillator", "APO", indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             com::Bstr alias;
             // The same two windows, 28 and 14, are given to the two sides in opposite order, each
             // in the order its own method takes them.
             return o.PriceOscillator(p.database.get(), p.close.get(), 2 * kPeriods, kPeriods, 1, &alias, r);
         }),
         talibCall(TA(TA_APO(0, last, a.close.data(), kPeriods, 2 * kPeriods, TA_MAType_SMA, &a.begin,
                             &a.count, OUT(0))))},
        {"MACD", "MACD", indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             com::Bstr alias;
             // Indikon is given only the 9; TA-Lib gets 12, 26 and 9 explicitly.
             return o.MACD(p.database.get(), p.records.get(), 9, &alias, r);
         }),
         talibCall(
             TA(TA_MACD(0, last, a.close.data(), 12, 26, 9, &a.begin, &a.count, OUT(0), OUT(1), OUT(2))))},
        {"AverageTrueRange", "ATR", pricesPeriodMethod(&Oscillator::AverageTrueRange),
         talibCall(TA(TA_ATR(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, &a.begin,
                             &a.count, OUT(0))))},
        {"TrueRange", "TRANGE", pricesMethod(&Oscillator::TrueRange),
         talibCall(TA(
             TA_TRANGE(0, last, a.high.data(), a.low.data(), a.close.data(), &a.begin, &a.count, OUT(0))))},
        {"DirectionalMovementSystem", "ADXR+PLUS_DI+MINUS_DI",
         indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             // One Indikon call is set against three TA-Lib calls; talibCall runs them one after
             // another, so their times add up within one timed call.
             return o.DirectionalMovementSystem(p.database.get(), p.records.get(), kPeriods, r);
         }),
         talibCall(TA(TA_ADXR(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, &a.begin,
                              &a.count, OUT(0))),
                   TA(TA_PLUS_DI(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, &a.begin,
                                 &a.count, OUT(1))),
                   TA(TA_MINUS_DI(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, &a.begin,
                                  &a.count, OUT(2))))},
        {"Aroon", "AROON+AROONOSC", indikonCall<Oscillator>([](Oscillator& o, const P& p, R r) {
             return o.Aroon(p.database.get(), p.records.get(), kPeriods, r);
         }),
         talibCall(
             TA(TA_AROON(0, last, a.high.data(), a.low.data(), kPeriods, &a.begin, &a.count, OUT(0), OUT(1))),
             TA(TA_AROONOSC(0, last, a.high.data(), a.low.data(), kPeriods, &a.begin, &a.count, OUT(2))))},
        {"MoneyFlowIndex", "MFI", pricesPeriodMethod(&Index::MoneyFlowIndex),
         talibCall(TA(TA_MFI(0, last, a.high.data(), a.low.data(), a.close.data(), a.volume.data(), kPeriods,
                             &a.begin, &a.count, OUT(0))))},
        {"RelativeStrengthIndex", "RSI", closeMethod(&Index::RelativeStrengthIndex),
         talibCall(TA(TA_RSI(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"OnBalanceVolume", "OBV", indikonCall<Index>([](Index& o, const P& p, R r) {
             com::Bstr alias;
             return o.OnBalanceVolume(p.database.get(), p.close.get(), p.volume.get(), &alias, r);
         }),
         talibCall(TA(TA_OBV(0, last, a.close.data(), a.volume.data(), &a.begin, &a.count, OUT(0))))},
        {"ChaikinMoneyFlow", "AD", pricesPeriodMethod(&Index::ChaikinMoneyFlow),
         talibCall(TA(TA_AD(0, last, a.high.data(), a.low.data(), a.close.data(), a.volume.data(), &a.begin,
                            &a.count, OUT(0))))},
        {"CommodityChannelIndex", "CCI", pricesPeriodMethod(&Index::CommodityChannelIndex),
         talibCall(TA(TA_CCI(0, last, a.high.data(), a.low.data(), a.close.data(), kPeriods, &a.begin,
                             &a.count, OUT(0))))},
        {"HHV", "MAX", indikonCall<General>([](General& o, const P& p, R r) {
             com::Bstr alias;
             // TA-Lib's MAX beside this is given a window of kPeriods + 1, that is 15, against
             // Indikon's 14; LLV and MIN below are paired the same way.
             return o.HHV(p.database.get(), p.high.get(), kPeriods, &alias, r);
         }),
         talibCall(TA(TA_MAX(0, last, a.high.data(), kPeriods + 1, &a.begin, &a.count, OUT(0))))},
        {"LLV", "MIN", indikonCall<General>([](General& o, const P& p, R r) {
             com::Bstr alias;
             return o.LLV(p.database.get(), p.low.get(), kPeriods, &alias, r);
         }),
         talibCall(TA(TA_MIN(0, last, a.low.data(), kPeriods + 1, &a.begin, &a.count, OUT(0))))},
        {"HighMinusLow", "SUB", pricesMethod(&General::HighMinusLow),
         talibCall(TA(TA_SUB(0, last, a.high.data(), a.low.data(), &a.begin, &a.count, OUT(0))))},
        {"MedianPrice", "MEDPRICE", pricesMethod(&General::MedianPrice),
         talibCall(TA(TA_MEDPRICE(0, last, a.high.data(), a.low.data(), &a.begin, &a.count, OUT(0))))},
        {"TypicalPrice", "TYPPRICE", pricesMethod(&General::TypicalPrice),
         talibCall(TA(
             TA_TYPPRICE(0, last, a.high.data(), a.low.data(), a.close.data(), &a.begin, &a.count, OUT(0))))},
        {"WeightedClose", "WCLPRICE", pricesMethod(&General::WeightedClose),
         talibCall(TA(
             TA_WCLPRICE(0, last, a.high.data(), a.low.data(), a.close.data(), &a.begin, &a.count, OUT(0))))},
        {"PriceROC", "ROC", closeMethod(&General::PriceROC),
         talibCall(TA(TA_ROC(0, last, a.close.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"VolumeROC", "ROC", indikonCall<General>([](General& o, const P& p, R r) {
             com::Bstr alias;
             // Paired with the same TA-Lib ROC as PriceROC, but over volume, so ROC appears twice
             // in the table.
             return o.VolumeROC(p.database.get(), p.volume.get(), kPeriods, &alias, r);
         }),
         talibCall(TA(TA_ROC(0, last, a.volume.data(), kPeriods, &a.begin, &a.count, OUT(0))))},
        {"StandardDeviation", "STDDEV", indikonCall<General>([](General& o, const P& p, R r) {
             com::Bstr alias;
             return o.StandardDeviation(p.database.get(), p.close.get(), kPeriods, 2, 1, &alias, r);
         }),
         talibCall(TA(TA_STDDEV(0, last, a.close.data(), kPeriods, 2, &a.begin, &a.count, OUT(0))))},
        {"BollingerBands", "BBANDS", indikonCall<Bands>([](Bands& o, const P& p, R r) {
             // TA-Lib's BBANDS gets 2 deviations both above and below, over a simple moving
             // average.
             return o.BollingerBands(p.database.get(), p.close.get(), kPeriods, 2, 1, r);
         }),
         talibCall(TA(TA_BBANDS(0, last, a.close.data(), kPeriods, 2, 2, TA_MAType_SMA, &a.begin, &a.count,
                                OUT(0), OUT(1), OUT(2))))},
        {"CorrelationAnalysis", "CORREL(all records)", valueCall([](const P& p) {
             double result = 0;
             // TA-Lib's CORREL beside this is given a window of last + 1, the whole series, so it
             // yields one value, as this call does.
             return com::makeComObject<General>()->CorrelationAnalysis(p.close.get(), p.open.get(), &result);
         }),
         talibCall(
             TA(TA_CORREL(0, last, a.close.data(), a.open.data(), last + 1, &a.begin, &a.count, OUT(0))))},
        {"MaxValue", "MAX(all records)", valueCall([](const P& p) {
             com::ComPtr<indikon::_Note> note;
             // Records 1 to kRecords span the whole series; the note is released when the lambda
             // returns.
             return com::makeComObject<General>()->MaxValue(p.close.get(), 1, kRecords, note.put());
         }),
         talibCall(TA(TA_MAX(0, last, a.close.data(), last + 1, &a.begin, &a.count, OUT(0))))},
        {"MinValue", "MIN(all records)", valueCall([](const P& p) {
             com::ComPtr<indikon::_Note> note;
             return com::makeComObject<General>()->MinValue(p.close.get(), 1, kRecords, note.put());
         }),
         talibCall(TA(TA_MIN(0, last, a.close.data(), last + 1, &a.begin, &a.count, OUT(0))))},
    };
}

#undef TA
#undef OUT

using Clock = std::chrono::steady_clock;

// Seconds per call over one round of calls lasting at least kRoundSeconds; NaN when a call fails.
constexpr double kRoundSeconds = 0.02;

// The do-while makes at least one call even if the first already exceeds the round; e.g. 50 calls
// ending at 0.0201 s give 0.000402 s per call. The clock is read after every call, so its cost is
// included.
double timeRound(const Call& call, Market& market) {
    int calls = 0;
    const Clock::time_point start = Clock::now();
    double elapsed = 0;
    do {
        // The first failing call ends the round at once with NaN, which timePair checks for.
        if (!call(market))
            return std::nan("");
        ++calls;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < kRoundSeconds);
    return elapsed / calls;
}

struct Timing {
    // Start at infinity so the first round's time always replaces them under std::min.
    double indikon = INFINITY;
    double talib = INFINITY;
};

// One round of a method on each side, the sides taking turns; keeps the best time of each.
bool timePair(const Pair& pair, Market& market, Timing& timing) {
    // Within each round Indikon is timed first, then TA-Lib, both on the one shared market.
    const double indikon = timeRound(pair.indikonCall, market);
    const double talib = timeRound(pair.talibCall, market);
    if (std::isnan(indikon) || std::isnan(talib)) {
        std::fprintf(stderr, "%s failed on the %s side\n", pair.indikon,
                     std::isnan(indikon) ? "Indikon" : "TA-Lib");
        return false;
    }
    timing.indikon = std::min(timing.indikon, indikon);
    timing.talib = std::min(timing.talib, talib);
    return true;
}

// Takes the first argument starting with name; std::atoi gives 0 for text that is not a number,
// which main raises to 1 rounds.
int optionValue(int argc, char** argv, std::string_view name, int fallback) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(name))
            return std::atoi(argv[i] + name.size());
    }
    return fallback;
}

// The returned pointer points into argv, so it lives as long as the program; with no match it is
// empty and the filter selects every method.
const char* optionText(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]).starts_with(name))
            return argv[i] + name.size();
    }
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = std::max(1, optionValue(argc, argv, "--rounds=", 5));
    const std::string_view filter = optionText(argc, argv, "--filter=");
    // TA-Lib must be initialised before any of its calls; on failure nothing is timed.
    if (TA_Initialize() != TA_SUCCESS) {
        std::fprintf(stderr, "TA-Lib did not initialise\n");
        return 1;
    }
    // Built once and shared by every call of every round; TA-Lib's outputs overwrite the same
    // arrays each time.
    Market market;
    std::printf("records: %d, periods: %d, best of %d rounds of at least %.0f ms per side\n", kRecords,
                kPeriods, rounds, kRoundSeconds * 1000);
    std::printf("%-26s %-22s %12s %12s %8s\n", "Indikon", "TA-Lib", "Indikon ms", "TA-Lib ms", "ratio");
    std::vector<Pair> selected;
    // The filter is a case-sensitive substring of the Indikon name: --filter=Moving, for example,
    // selects the five moving-average methods. Elements are moved out of the temporary list, which
    // lives until the loop ends.
    for (Pair& pair : pairs()) {
        if (filter.empty() || std::string_view(pair.indikon).find(filter) != std::string_view::npos)
            selected.push_back(std::move(pair));
    }
    // Every round times every method once, so a busy spell of the machine spoils one round of each
    // method rather than every round of a few.
    std::vector<Timing> timings(selected.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < selected.size(); ++i) {
            // A failure ends the run with status 1 before any row of the table is printed, since
            // rows come only after every round.
            if (!timePair(selected[i], market, timings[i]))
                return 1;
        }
    }
    double indikonTotal = 0;
    double talibTotal = 0;
    double logRatios = 0;
    int measured = 0;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        const Timing& timing = timings[i];
        // Above 1 means Indikon takes longer per call: 0.3 ms against 0.1 ms prints 3.00.
        const double ratio = timing.indikon / timing.talib;
        std::printf("%-26s %-22s %12.4f %12.4f %8.2f\n", selected[i].indikon, selected[i].talib,
                    timing.indikon * 1000, timing.talib * 1000, ratio);
        indikonTotal += timing.indikon;
        talibTotal += timing.talib;
        // The sum of logs, divided by the count and exponentiated, gives the geometric mean:
        // ratios 2 and 0.5 give logs that cancel, a mean of 1.00, so no single method outweighs
        // the others.
        logRatios += std::log(ratio);
        ++measured;
    }
    // Reached with zero when the filter matches no method; returning here avoids dividing by zero
    // in the summary.
    if (measured == 0)
        return 0;
    // The ratio of the totals is weighted toward the slowest methods, unlike the geometric mean
    // printed beside it.
    std::printf(
        "total over %d methods: Indikon %.3f ms, TA-Lib %.3f ms, ratio %.2f; geometric mean of the "
        "ratios %.2f\n",
        measured, indikonTotal * 1000, talibTotal * 1000, indikonTotal / talibTotal,
        std::exp(logRatios / measured));
    // Called after TA-Lib's last call, at the end of a run that completed.
    TA_Shutdown();
    return 0;
}
