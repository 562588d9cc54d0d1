/*
 * Window reductions over a Series by position: sums, linearly weighted sums, extremes, squared
 * deviations and absolute changes. Each free function reads one contiguous block when
 * Series::block supplies one, and otherwise reads value by value through at(). Both paths use the
 * same order, so they give the same result. WindowSums, SquaredDeviations and WindowExtremes do
 * every window of a range in their constructor, through interleavedWindowFold, into pooled
 * ScratchValues. When no block is available they keep nothing and fall back to the free functions
 * on each read. The range helpers at the end are plain scalar arithmetic.
 */
#include "indicators/kernels/Window.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <span>

namespace indikon::kernels {
namespace {

// The window newest - count + 1 .. newest as one block; empty when it is empty or not wholly inside a
// field of the library's own, and then the kernels read value by value, failing as the field reports.
std::span<const double> windowBlock(const Series& source, int newest, int count) {
    // For newest 10 and count 3, this reads block(8, 10).
    return count > 0 ? source.block(newest - count + 1, newest) : std::span<const double>();
}

// The values of every window whose newest position lies in first..last, as one block; empty as
// windowBlock is, or when there is no such window.
std::span<const double> windowsBlock(const Series& source, int first, int last, int count) {
    // For first 5, last 9 and count 3, this reads block(3, 9): seven values, which hold the five
    // windows ending at 5..9.
    return count > 0 && first <= last ? source.block(first - count + 1, last) : std::span<const double>();
}

// In a block of windows, the k-th value back from the newest of the window that starts at offset o.
struct NewestBack {
    const double* values;
    int count;
    // With count 3 and o = 0, k = 0 points at values[2] (the newest) and k = 2 points at
    // values[0].
    const double* operator()(std::size_t o, int k) const { return values + o + count - 1 - k; }
};

// Scans the window from the newest value back and keeps a value that `better` prefers.
template <typename Better>
double windowExtreme(const Series& source, int newest, int count, Better better) {
    if (const std::span<const double> block = windowBlock(source, newest, count); !block.empty()) {
        double held = block.back();
        // Visits size - 2 down to 0. Since the comparison is strict, a tie keeps the newer value
        // already held.
        for (std::size_t i = block.size() - 1; i-- > 0;) {
            if (better(block[i], held))
                held = block[i];
        }
        return held;
    }
    // With a count below 1 the block is empty and the loop below never runs, so the result is
    // source(newest) alone.
    double held = source.at(newest);
    for (int position = newest - 1; position > newest - count; --position) {
        const double value = source.at(position);
        if (better(value, held))
            held = value;
    }
    return held;
}

}  // namespace

double windowSum(const Series& source, int newest, int count) {
    double sum = 0;
    if (const std::span<const double> block = windowBlock(source, newest, count); !block.empty()) {
        // Adding newest first here, as the fallback loop does, keeps the result identical on
        // either path.
        for (std::size_t i = block.size(); i-- > 0;)
            sum += block[i];
        return sum;
    }
    for (int position = newest; position > newest - count; --position)
        sum += source.at(position);
    return sum;
}

std::vector<ScratchValues> nestedNewestFirstSums(std::span<const double> values,
                                                 std::span<const int> counts) {
    const int longest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    // For 10 values and counts {3, 5}, longest is 5 and there are 6 windows, window o ending at
    // values[4 + o].
    const std::size_t windows =
        longest > 0 && values.size() >= static_cast<std::size_t>(longest) ? values.size() - longest + 1 : 0;
    std::vector<ScratchValues> sums;
    // There is one result per entry of `counts`, duplicates included. All of them are empty when
    // no window fits.
    for (std::size_t j = 0; j < counts.size(); ++j)
        sums.emplace_back(windows);
    if (windows == 0)
        return sums;
    // The lengths at which sums are taken, shortest first.
    std::vector<int> stops(counts.begin(), counts.end());
    std::sort(stops.begin(), stops.end());
    // Sorting and removing duplicates means each distinct length is reached once as the running
    // sum grows.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    const double* newest = values.data() + (longest - 1);
    std::size_t o = 0;
    // Eight windows go at a time as four pairs. loadPair(at) holds depth k of windows o and o + 1
    // in its two lanes.
    for (; o + 8 <= windows; o += 8) {
        ValuePair a = {0, 0}, b = {0, 0}, c = {0, 0}, d = {0, 0};
        int k = 0;
        for (const int stop : stops) {
            // `k` is not reset between stops. With stops {3, 5}, k = 0..2 is copied out as the
            // 3-sums, then k = 3, 4 extend the same sums to 5.
            for (; k < stop; ++k) {
                const double* at = newest + o - k;
                a += loadPair(at);
                b += loadPair(at + 2);
                c += loadPair(at + 4);
                d += loadPair(at + 6);
            }
            for (std::size_t j = 0; j < counts.size(); ++j) {
                if (counts[j] != stop)
                    continue;
                // Each pair fills two neighbouring results. Every count equal to this stop gets
                // its own copy.
                std::memcpy(&sums[j][o], &a, sizeof a);
                std::memcpy(&sums[j][o + 2], &b, sizeof b);
                std::memcpy(&sums[j][o + 4], &c, sizeof c);
                std::memcpy(&sums[j][o + 6], &d, sizeof d);
            }
        }
    }
    // The last windows, fewer than eight, are added in the same order one by one, so they match
    // the paired lanes bit for bit.
    for (; o < windows; ++o) {
        double sum = 0;
        int k = 0;
        for (const int stop : stops) {
            for (; k < stop; ++k)
                sum += *(newest + o - k);
            for (std::size_t j = 0; j < counts.size(); ++j) {
                if (counts[j] == stop)
                    sums[j][o] = sum;
            }
        }
    }
    return sums;
}

WindowSums::WindowSums(const Series& source, int first, int last, int count, Weights weights)
    : source_(source), first_(first), count_(count), weights_(weights) {
    const std::span<const double> block = windowsBlock(source, first, last, count);
    // An empty block leaves sums_ empty, so sumAt computes each sum on its own later.
    if (block.empty())
        return;
    // Newest first: the window starting at block[o] adds block[o + count - 1] down to block[o], the
    // k-th of them weighing count - k when weighted.
    const double* values = block.data();
    const NewestBack newest{values, count};
    if (weights == Weights::Equal) {
        sums_ = interleavedWindowSums(
            block.size(), count, [&](std::size_t o, int k) { return loadPair(newest(o, k)); },
            [&](std::size_t o, int k) { return *newest(o, k); });
    } else {
        sums_ = interleavedWindowSums(
            block.size(), count,
            [&](std::size_t o, int k) {
                // k = 0 is the newest value. With count 4 the weights run 4, 3, 2, 1, matching
                // weightedWindowSum's weights and order.
                const double weight = count - k;
                return ValuePair{weight, weight} * loadPair(newest(o, k));
            },
            [&](std::size_t o, int k) { return (count - k) * *newest(o, k); });
    }
}

double WindowSums::sumAt(int newest) const {
    if (sums_.empty()) {
        return weights_ == Weights::Equal ? windowSum(source_, newest, count_)
                                          : weightedWindowSum(source_, newest, count_);
    }
    // For first 5 and newest 7 this reads sums_[2]. `newest` must lie in first..last, as nothing
    // here checks it.
    return sums_[static_cast<std::size_t>(newest - first_)];
}

SquaredDeviations::SquaredDeviations(const Series& source, const Series& means, int first, int last,
                                     int count)
    : source_(source), first_(first), count_(count) {
    const std::span<const double> block = windowsBlock(source, first, last, count);
    // centres[o] is the mean at position first + o, the newest position of window o.
    const std::span<const double> centres = means.block(first, last);
    if (block.empty() || centres.empty())
        return;
    const double* values = block.data();
    const double* mean = centres.data();
    const NewestBack newest{values, count};
    sums_ = interleavedWindowSums(
        block.size(), count,
        [&](std::size_t o, int k) {
            // loadPair(mean + o) gives the means of windows o and o + 1, one per lane, matching
            // the lanes of the values.
            const ValuePair deviation = loadPair(newest(o, k)) - loadPair(mean + o);
            return deviation * deviation;
        },
        [&](std::size_t o, int k) {
            const double deviation = *newest(o, k) - mean[o];
            return deviation * deviation;
        });
}

double SquaredDeviations::at(int newest, double mean) const {
    // The `mean` argument is used only here. Precomputed sums were taken about the values of
    // `means`.
    if (sums_.empty())
        return squaredDeviations(source_, newest, count_, mean);
    return sums_[static_cast<std::size_t>(newest - first_)];
}

WindowExtremes::WindowExtremes(const Series& source, int first, int last, int count, Kind kind)
    : source_(source), first_(first), count_(count), kind_(kind) {
    const std::span<const double> block = windowsBlock(source, first, last, count);
    if (block.empty())
        return;
    // From the newest value of each window back, a value replaces the one held only when strictly
    // greater (less): lane by lane, the same choices as windowExtreme.
    const double* values = block.data();
    const NewestBack newest{values, count};
    // The newest value starts each window, so the steps begin at k = 1 (firstStep 1).
    const auto pairStart = [&](std::size_t o) { return loadPair(newest(o, 0)); };
    const auto start = [&](std::size_t o) { return *newest(o, 0); };
    if (kind == Kind::Highest) {
        extremes_ = interleavedWindowFold(
            block.size(), count, 1, pairStart, start,
            [&](ValuePair held, std::size_t o, int k) {
                const ValuePair value = loadPair(newest(o, k));
                // The comparison and selection act lane by lane, each lane keeping its held value
                // unless strictly beaten.
                return value > held ? value : held;
            },
            [&](double held, std::size_t o, int k) { return *newest(o, k) > held ? *newest(o, k) : held; });
    } else {
        extremes_ = interleavedWindowFold(
            block.size(), count, 1, pairStart, start,
            [&](ValuePair held, std::size_t o, int k) {
                const ValuePair value = loadPair(newest(o, k));
                return value < held ? value : held;
            },
            [&](double held, std::size_t o, int k) { return *newest(o, k) < held ? *newest(o, k) : held; });
    }
}

double WindowExtremes::at(int newest) const {
    if (extremes_.empty())
        return kind_ == Kind::Highest ? windowHighest(source_, newest, count_)
                                      : windowLowest(source_, newest, count_);
    return extremes_[static_cast<std::size_t>(newest - first_)];
}

double weightedWindowSum(const Series& source, int newest, int count) {
    double sum = 0;
    if (const std::span<const double> block = windowBlock(source, newest, count); !block.empty()) {
        // block[i] weighs i + 1: the newest `count`, the oldest 1.
        for (std::size_t i = block.size(); i-- > 0;)
            sum += static_cast<int>(i + 1) * block[i];
        return sum;
    }
    for (int weight = count; weight >= 1; --weight)
        sum += weight * source.at(newest - (count - weight));
    return sum;
}

double windowHighest(const Series& source, int newest, int count) {
    return windowExtreme(source, newest, count, [](double value, double held) { return value > held; });
}

double windowLowest(const Series& source, int newest, int count) {
    return windowExtreme(source, newest, count, [](double value, double held) { return value < held; });
}

double squaredDeviations(const Series& source, int newest, int count, double mean) {
    double sum = 0;
    if (const std::span<const double> block = windowBlock(source, newest, count); !block.empty()) {
        for (std::size_t i = block.size(); i-- > 0;) {
            const double deviation = block[i] - mean;
            sum += deviation * deviation;
        }
        return sum;
    }
    for (int position = newest; position > newest - count; --position) {
        const double deviation = source.at(position) - mean;
        sum += deviation * deviation;
    }
    return sum;
}

double absoluteChangeSum(const Series& source, int newest, int count) {
    double sum = 0;
    // The window and the record before it.
    if (const std::span<const double> block =
            count > 0 ? source.block(newest - count, newest) : std::span<const double>();
        !block.empty()) {
        for (std::size_t i = block.size() - 1; i > 0; --i)
            sum += std::abs(block[i] - block[i - 1]);
        return sum;
    }
    for (int position = newest; position > newest - count; --position)
        sum += std::abs(source.at(position) - source.at(position - 1));
    return sum;
}

// Eight values at a time, two per vector compare, without branching inside a block; the block that
// holds a match is then searched value by value. The cycle analysis runs this over the rest of the
// series from every record.
std::size_t firstStrictlyBetween(std::span<const double> values, double low, double high) {
    using Pair = double __attribute__((vector_size(16)));
    // Each comparison yields a lane mask, all ones where true and 0 where false; a NaN compares
    // false and never matches.
    const Pair lows = {low, low};
    const Pair highs = {high, high};
    const auto between = [&](std::size_t at) {
        Pair pair;
        std::memcpy(&pair, values.data() + at, sizeof pair);
        return (lows < pair) & (pair < highs);
    };
    std::size_t i = 0;
    for (; i + 8 <= values.size(); i += 8) {
        // OR-ing the four masks marks whether any of the eight values matched, and the loop stops
        // at the first block that holds one.
        const auto hits = between(i) | between(i + 2) | between(i + 4) | between(i + 6);
        if ((hits[0] | hits[1]) != 0)
            break;
    }
    // This resumes at the start of that block, or at the values left over past the last full
    // eight, and returns the exact index.
    for (; i < values.size(); ++i) {
        if (low < values[i] && values[i] < high)
            return i;
    }
    return values.size();
}

double trueLow(double low, double previousClose) {
    // On a tie, either operand gives the same value.
    return low < previousClose ? low : previousClose;
}

double trueRange(double high, double low, double previousClose) {
    double range = high - low;
    // For high 10 and low 8, a previous close of 12 widens the range to 4 through the second test,
    // and a previous close of 5 widens it to 5 through the first.
    if (high - previousClose > range)
        range = high - previousClose;
    if (previousClose - low > range)
        range = previousClose - low;
    return range;
}

}  // namespace indikon::kernels
