/*
 * Moving averages written into `out` one record at a time as the cursor walks from a first
 * position to the record count. The window-based averages get all their window sums from a
 * WindowSums built before the walk. The exponential average carries its state from one record to
 * the next. Wilder's smoothing goes through wilderSmoothings without the cursor.
 */
#include "indicators/kernels/Smoothing.h"

#include "indicators/kernels/Window.h"

namespace indikon::kernels {

void rollingMean(Cursor& cursor, const Series& source, const Series& out, int first, int window) {
    const int n = cursor.recordCount();
    // All sums for first..n are made here, before the walk, so `source` must not change while the
    // walk runs.
    const WindowSums sums(source, first, n, window);
    walkRecords(cursor, first, n, [&](int i) { out.set(i, divide(sums.sumAt(i), window)); });
}

void simpleAverage(Cursor& cursor, const Series& source, const Series& out, int periods) {
    rollingMean(cursor, source, out, periods + 1, periods);
}

void exponentialAverage(Cursor& cursor, const Series& source, const Series& out, int periods) {
    // For periods 9, k = 2 / 10 = 0.2: each average is 0.8 of the one before plus 0.2 of the new
    // value.
    const double k = divide(2, periods + 1.0);
    const int n = cursor.recordCount();
    // The average before each record is carried from the step before instead of read back from `out`
    // (the same value), so no record waits on a store and load of the one before.
    bool first = true;
    double average = 0;
    walkRecords(cursor, periods + 1, n, [&](int i) {
        // Only the first record reads `out` at i - 1. After that the carried average is exactly
        // that value, so a zero average falls back to source(i - 1) at every record, not just the
        // first.
        double previous = first ? out.at(i - 1) : average;
        first = false;
        if (previous == 0)
            previous = source.at(i - 1);
        average = (1 - k) * previous + k * source.at(i);
        out.set(i, average);
    });
}

void weightedAverage(Cursor& cursor, const Series& source, const Series& out, int periods) {
    double weights = 0;
    // This is periods * (periods + 1) / 2, so periods 4 gives 10.
    for (int weight = 1; weight <= periods; ++weight)
        weights += weight;
    const int n = cursor.recordCount();
    const WindowSums sums(source, periods + 1, n, periods, WindowSums::Weights::Linear);
    walkRecords(cursor, periods + 1, n, [&](int i) { out.set(i, divide(sums.sumAt(i), weights)); });
}

void triangularAverage(Cursor& cursor, const Series& source, const Series& work, const Series& out,
                       int periods) {
    const int half = periods / 2;
    // Periods 5 gives half 2 and a = b = 3. Periods 6 gives a = 3, b = 4.
    const int a = periods % 2 != 0 ? half + 1 : half;
    const int b = half + 1;
    rollingMean(cursor, source, work, periods + 1, a);
    // This must follow the first pass, since its WindowSums reads `work` when it is built. Its
    // windows reach before periods + 1, which is why those positions of `work` must read 0.
    rollingMean(cursor, work, out, periods + 1, b);
}

void wilderSmoothing(const Series& source, const Series& out, int periods, int count) {
    wilderSmoothings<1>({&source}, {&out}, periods, count);
}

}  // namespace indikon::kernels
