#include "indicators/Regression.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/Indicator.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

struct WindowSums {
    double x = 0;
    double y = 0;
    double xx = 0;
    double yy = 0;
    double xy = 0;
};

// Sums over the window of `periods` values ending at `newest`, x = 1 (oldest) .. periods. Each x * x
// is an Integer product, so a window of 182 or more overflows.
WindowSums windowSums(const Series& source, int newest, int periods) {
    WindowSums sums;
    for (int x = 1; x <= periods; ++x) {
        const double y = source.at(newest - periods + x);
        sums.x += x;
        sums.y += y;
        sums.xx += toInteger(x * x);
        sums.yy += y * y;
        sums.xy += x * y;
    }
    return sums;
}

// The sums of windowSums for every window ending at first..last, computed together when the values
// form one block of the library's own field; otherwise each is made by windowSums when it is asked for.
// The sums over x alone are the same for every window, and are made as the first window makes them.
class RegressionSums {
public:
    RegressionSums(const Series& source, int first, int last, int periods)
        : source_(source), first_(first), periods_(periods) {
        const std::span<const double> block =
            last >= first ? source.block(first - periods + 1, last) : std::span<const double>();
        if (block.empty())
            return;
        const double* v = block.data();
        // Oldest first: the k-th value of the window starting at v[o] is v[o + k], at x = k + 1.
        y_ = kernels::interleavedWindowSums(
            block.size(), periods, [&](std::size_t o, int k) { return kernels::loadPair(v + o + k); },
            [&](std::size_t o, int k) { return v[o + k]; });
        yy_ = kernels::interleavedWindowSums(
            block.size(), periods,
            [&](std::size_t o, int k) {
                const kernels::ValuePair y = kernels::loadPair(v + o + k);
                return y * y;
            },
            [&](std::size_t o, int k) { return v[o + k] * v[o + k]; });
        xy_ = kernels::interleavedWindowSums(
            block.size(), periods,
            [&](std::size_t o, int k) {
                const double x = k + 1;
                return kernels::ValuePair{x, x} * kernels::loadPair(v + o + k);
            },
            [&](std::size_t o, int k) { return (k + 1) * v[o + k]; });
    }

    WindowSums at(int newest) {
        if (y_.empty())
            return windowSums(source_, newest, periods_);
        if (!xSums_) {
            WindowSums x;
            for (int k = 1; k <= periods_; ++k) {
                x.x += k;
                x.xx += toInteger(k * k);
            }
            xSums_ = x;
        }
        const std::size_t o = static_cast<std::size_t>(newest - first_);
        return {xSums_->x, y_[o], xSums_->xx, yy_[o], xy_[o]};
    }

private:
    const Series& source_;
    int first_;
    int periods_;
    kernels::ScratchValues y_, yy_, xy_;  // empty: made by windowSums
    std::optional<WindowSums> xSums_;
};

struct Line {
    double slope = 0;
    double intercept = 0;
    double forecast = 0;
};

struct RegressionOutput {
    Series slope;
    Series intercept;
    Series forecast;
    Series rSquared;
};

}  // namespace

com::ComPtr<_RecordSet> regression(_Database* data, _Field* source, int periods) {
    Cursor cursor(data);
    const Series values(source);
    const int n = cursor.recordCount();
    const com::ComPtr<_Field> slopeField = newField(n, com::Bstr(u"Slope"));
    const com::ComPtr<_Field> interceptField = newField(n, com::Bstr(u"Intercept"));
    const com::ComPtr<_Field> forecastField = newField(n, com::Bstr(u"Forecast"));
    const com::ComPtr<_Field> rSquaredField = newField(n, com::Bstr(u"RSquared"));
    const RegressionOutput out{Series(slopeField.get()), Series(interceptField.get()),
                               Series(forecastField.get()), Series(rSquaredField.get())};
    cursor.moveFirst();

    // Carried from record to record: a window without a defined R-squared repeats the last one.
    double rSquared = 0;
    const double p = periods;
    if (periods <= n) {
        RegressionSums sums(values, periods, n, periods);
        const int middle = roundToInteger(p / 2);
        // The sums over x, and so sxx, are the same in every window: its division (and that of 1 by p)
        // is made in the first window, where it stands in the order of the others, and kept.
        std::optional<double> sxxOfEvery;
        std::optional<double> reciprocal;
        walkRecords(cursor, periods, n, [&](int r) {
            const WindowSums s = sums.at(r);
            const double sxy = s.xy - divide(s.x * s.y, p);
            if (!sxxOfEvery)
                sxxOfEvery = s.xx - divide(s.x * s.x, p);
            const double sxx = *sxxOfEvery;
            const double syy = s.yy - divide(s.y * s.y, p);
            Line line;
            line.slope = divide(sxy, sxx);
            if (!reciprocal)
                reciprocal = divide(1, p);
            line.intercept = *reciprocal * s.y - middle * line.slope;
            line.forecast = p * line.slope + line.intercept;
            if (sxy * sxy != 0 && syy * sxx != 0)
                rSquared = divide(sxy * sxy, syy * sxx);
            out.slope.set(r, line.slope);
            out.intercept.set(r, line.intercept);
            out.forecast.set(r, line.forecast);
            out.rSquared.set(r, rSquared);
        });
    }
    cursor.moveFirst();
    return newRecordSet({slopeField.get(), interceptField.get(), forecastField.get(), rSquaredField.get()});
}

com::ComPtr<_RecordSet> timeSeriesForecast(_Database* data, _Field* source, int periods,
                                           const com::Bstr& name) {
    const com::ComPtr<_RecordSet> records = regression(data, source, periods);
    check(records->renameField(com::Bstr(u"Forecast"), name));
    for (const char16_t* unused : {u"Slope", u"Intercept", u"RSquared"})
        check(records->removeField(com::Bstr(unused)));
    Cursor(data).moveFirst();
    return records;
}

com::SHORT cycleLength(_Field* source) {
    const Series series(source);
    com::SHORT n = 0;
    check(source->getRecordCount(&n));
    // The search for a return looks ahead over the rest of the series; read it once.
    std::vector<double> s(static_cast<std::size_t>(n > 0 ? n : 0) + 1);
    for (int i = 1; i <= n; ++i)
        s[static_cast<std::size_t>(i)] = series.at(i);

    // The distances of a series of n records add up to at most about n * n / 2: a 16-bit total
    // would overflow on any real series of a few hundred records, so it is kept in 64 bits; the
    // mean returned is at most n and fits the 16-bit result.
    std::int64_t total = 0;
    for (int i = 2; i <= n - 1; ++i) {
        const double previous = s[static_cast<std::size_t>(i - 1)];
        const double next = s[static_cast<std::size_t>(i + 1)];
        int distance = 0;
        bool found = false;
        // Only falling neighbours leave room for a value strictly between them.
        if (next < previous) {
            // Positions i + 2 .. n.
            const std::span<const double> rest(s.data() + i + 2, static_cast<std::size_t>(n - i - 1));
            if (const std::size_t k = kernels::firstStrictlyBetween(rest, next, previous); k < rest.size()) {
                distance = static_cast<int>(k) + 1;
                found = true;
            }
        }
        if (!found && previous == 0)
            distance = n - i;
        total += distance;
        yieldToMessageLoop();
    }
    return roundToInteger(divide(static_cast<double>(total), n - 2));
}

}  // namespace indikon
