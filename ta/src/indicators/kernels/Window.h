// Values over a window of records, read by position from the newest value back. A window of `count`
// records ending at `newest` covers newest - count + 1 .. newest; a count of 0 or less is empty.
// Reading outside the field fails as the field reports it.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

#include "core/Indicator.h"
#include "indicators/kernels/Scratch.h"

namespace indikon::kernels {

// Sum of the window, added from the newest value back.
double windowSum(const Series& source, int newest, int count);
// Sum with linear weights: the newest value weighs `count`, the oldest 1.
double weightedWindowSum(const Series& source, int newest, int count);
// Greatest (least) value of a window of at least one record; scanning from the newest value back,
// only a strictly greater (less) value replaces the one held.
double windowHighest(const Series& source, int newest, int count);
double windowLowest(const Series& source, int newest, int count);
// Sum of the squared deviations of the window's values from `mean`.
double squaredDeviations(const Series& source, int newest, int count, double mean);
// Sum of the absolute changes from each record of the window to the record before it (so the record
// before the window is read too).
double absoluteChangeSum(const Series& source, int newest, int count);

// Folds over the windows of `count` values that start at values[0], values[1], ..., one result for each
// window wholly inside `values` (`size` of them): the result of the window starting at o is
//   acc = start(o); acc = step(acc, o, k) for k = firstStep .. count - 1,
// and pairStart / pairStep do the same for the windows o and o + 1 at once, lane by lane. Eight
// neighbouring windows are carried together, so the steps of one window need not wait on each other's
// results in turn, yet each window takes its steps in the same order as alone: every result is the
// same to the bit as one made window by window.
using ValuePair = double __attribute__((vector_size(16)));

inline ValuePair loadPair(const double* values) {
    ValuePair pair;
    std::memcpy(&pair, values, sizeof pair);
    return pair;
}

template <typename PairStart, typename Start, typename PairStep, typename Step>
ScratchValues interleavedWindowFold(std::size_t size, int count, int firstStep, PairStart&& pairStart,
                                    Start&& start, PairStep&& pairStep, Step&& step) {
    const std::size_t windows = count > 0 && size >= static_cast<std::size_t>(count) ? size - count + 1 : 0;
    ScratchValues results(windows);
    constexpr std::size_t kLanes = 8;
    std::size_t o = 0;
    for (; o + kLanes <= windows; o += kLanes) {
        ValuePair a = pairStart(o), b = pairStart(o + 2), c = pairStart(o + 4), d = pairStart(o + 6);
        for (int k = firstStep; k < count; ++k) {
            a = pairStep(a, o, k);
            b = pairStep(b, o + 2, k);
            c = pairStep(c, o + 4, k);
            d = pairStep(d, o + 6, k);
        }
        std::memcpy(&results[o], &a, sizeof a);
        std::memcpy(&results[o + 2], &b, sizeof b);
        std::memcpy(&results[o + 4], &c, sizeof c);
        std::memcpy(&results[o + 6], &d, sizeof d);
    }
    for (; o < windows; ++o) {
        double acc = start(o);
        for (int k = firstStep; k < count; ++k)
            acc = step(acc, o, k);
        results[o] = acc;
    }
    return results;
}

// Sums from 0: sums[o] = term(o, 0) + term(o, 1) + ... + term(o, count - 1), added in that order;
// `pairTerm(o, k)` is the pair { term(o, k), term(o + 1, k) }.
template <typename PairTerm, typename Term>
ScratchValues interleavedWindowSums(std::size_t size, int count, PairTerm&& pairTerm, Term&& term) {
    return interleavedWindowFold(
        size, count, 0,
        [](std::size_t) {
            return ValuePair{0, 0};
        },
        [](std::size_t) { return 0.0; },
        [&](ValuePair sum, std::size_t o, int k) { return sum + pairTerm(o, k); },
        [&](double sum, std::size_t o, int k) { return sum + term(o, k); });
}

// sums[o] = terms[o] + terms[o + 1] + ... + terms[o + count - 1], added oldest first, for every window
// of `count` terms wholly inside `terms`.
inline ScratchValues oldestFirstSums(std::span<const double> terms, int count) {
    const double* values = terms.data();
    return interleavedWindowSums(
        terms.size(), count, [values](std::size_t o, int k) { return loadPair(values + o + k); },
        [values](std::size_t o, int k) { return values[o + k]; });
}

// Sums of windows of several lengths ending at the same values, added newest first from 0: window o
// ends at values[longest - 1 + o] (longest being the greatest count, so every window lies inside
// `values`), and sums[j][o] adds its newest counts[j] values (every count at least 1). A shorter sum
// is the longest one part way, so one pass makes them all, each the same to the bit as alone.
std::vector<ScratchValues> nestedNewestFirstSums(std::span<const double> values, std::span<const int> counts);

// The sums of windowSum (or weightedWindowSum) for every newest position first..last, computed together
// before any is read: sumAt(newest) reads them back, so the source must not change meanwhile. When the
// values they read are not one block of the library's own field, each sum is made by windowSum
// (weightedWindowSum) when it is read, failing there as that does.
class WindowSums {
public:
    enum class Weights { Equal, Linear };
    WindowSums(const Series& source, int first, int last, int count, Weights weights = Weights::Equal);
    double sumAt(int newest) const;

private:
    const Series& source_;
    int first_;
    int count_;
    Weights weights_;
    ScratchValues sums_;  // empty: read through windowSum or weightedWindowSum
};

// squaredDeviations for every newest position first..last, each window about the mean `means` holds
// at its newest position, computed together before any is read, like WindowSums. at(newest, mean)
// reads one back; when either series is not one block of the library's own field, it is made by
// squaredDeviations about `mean` then.
class SquaredDeviations {
public:
    SquaredDeviations(const Series& source, const Series& means, int first, int last, int count);
    double at(int newest, double mean) const;

private:
    const Series& source_;
    int first_;
    int count_;
    ScratchValues sums_;  // empty: read through squaredDeviations
};

// windowHighest (windowLowest) for every newest position first..last, computed together before any is
// read, like WindowSums; a count below 1 is read through windowHighest (windowLowest).
class WindowExtremes {
public:
    enum class Kind { Highest, Lowest };
    WindowExtremes(const Series& source, int first, int last, int count, Kind kind);
    double at(int newest) const;

private:
    const Series& source_;
    int first_;
    int count_;
    Kind kind_;
    ScratchValues extremes_;  // empty: read through windowHighest or windowLowest
};

// The index of the first value v of `values` with low < v < high; values.size() when there is none.
std::size_t firstStrictlyBetween(std::span<const double> values, double low, double high);

// The true low of a record: its low, or the previous close when that is lower.
double trueLow(double low, double previousClose);
// The true range: high - low, widened to the previous close when it lies outside the record's range.
double trueRange(double high, double low, double previousClose);
// The greatest of 0, high - low, |high - previousClose| and |previousClose - low|: like trueRange for a
// sound record, and never negative, even for a record whose high lies below its low.
inline double absoluteTrueRange(double high, double low, double previousClose) {
    double range = 0;
    for (const double candidate :
         {high - low, std::abs(high - previousClose), std::abs(previousClose - low)}) {
        if (candidate > range)
            range = candidate;
    }
    return range;
}

}  // namespace indikon::kernels
