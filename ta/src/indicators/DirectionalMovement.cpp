#include "indicators/DirectionalMovement.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>

#include "com/VbMath.h"
#include "core/Calculation.h"
#include "core/Indicator.h"
#include "indicators/Averages.h"
#include "indicators/Oscillator.h"
#include "indicators/PriceColumn.h"
#include "indicators/kernels/Smoothing.h"
#include "indicators/kernels/Window.h"

namespace indikon {
namespace {

// Visits positions first..last by position, without the cursor, yielding every kRecordsPerYield
// records.
template <typename Visit>
void eachRecord(int first, int last, Visit&& visit) {
    eachPosition(first, last, visit);
}

// Round(value, 0): whole numbers, halves to the even neighbour. It runs four times per record, once in
// the chain of the ADX where each record waits on the one before, so values of ordinary size take two
// additions instead of a library call: beside 2^52 (with the value's sign) a double holds no fraction,
// and the addition rounds to the nearest whole number, a half to the even one, exactly as the rounding
// does; taking 2^52 away again is exact. Zero keeps its sign by the library's path.
double whole(double value) {
    if (value != 0 && std::abs(value) < 0x1p52) {
        const double shift = std::copysign(0x1p52, value);
        return (value + shift) - shift;
    }
    return com::vb::roundHalfEven(value);
}

struct WorkField {
    com::ComPtr<_Field> field;
    Series series;

    WorkField(int recordCount, const char16_t* name)
        : field(newField(recordCount, com::Bstr(name))), series(field.get()) {}
};

// The directional movement of record p against p - 1: the larger of the rise of the high and the fall
// of the low, when it is positive; nothing on a tie.
struct Movement {
    double up = 0;
    double down = 0;
};

Movement movementAt(const PriceColumn& high, const PriceColumn& low, int p) {
    const double up = high.at(p) - high.at(p - 1);
    const double down = low.at(p - 1) - low.at(p);
    if ((up < 0 && down < 0) || up == down)
        return {};
    if (up > down)
        return {up, 0};
    return {0, down};
}

// Where aroon finds the extreme of each window ending at p = first..last: it holds record p, then scans
// p - periods .. p - 1 from the oldest, and a value that `better` prefers (strictly) takes its place.
// Eight windows are scanned at once, each lane making the same choices as the scan alone. `values[0]`
// is record 1; `positions[p - first]` receives the record.
template <typename Better>
void extremePositions(const double* values, int first, int last, int periods, double* positions,
                      Better better) {
    using kernels::loadPair;
    using kernels::ValuePair;
    constexpr int kPairs = 4;
    int p = first;
    for (; p + 2 * kPairs - 1 <= last; p += 2 * kPairs) {
        ValuePair held[kPairs];
        ValuePair at[kPairs];
        for (int l = 0; l < kPairs; ++l) {
            held[l] = loadPair(values + p + 2 * l - 1);
            at[l] = ValuePair{double(p + 2 * l), double(p + 2 * l + 1)};
        }
        for (int back = periods; back >= 1; --back) {
            for (int l = 0; l < kPairs; ++l) {
                const int record = p + 2 * l - back;
                const ValuePair value = loadPair(values + record - 1);
                const auto takes = better(value, held[l]);
                held[l] = takes ? value : held[l];
                at[l] = takes ? ValuePair{double(record), double(record + 1)} : at[l];
            }
        }
        for (int l = 0; l < kPairs; ++l)
            std::memcpy(positions + (p - first) + 2 * l, &at[l], sizeof at[l]);
    }
    for (; p <= last; ++p) {
        double held = values[p - 1];
        int at = p;
        for (int record = p - periods; record <= p - 1; ++record) {
            if (better(values[record - 1], held)) {
                held = values[record - 1];
                at = record;
            }
        }
        positions[p - first] = at;
    }
}

}  // namespace

com::ComPtr<_RecordSet> trueRange(_Database* data, _RecordSet* ohlcv, const com::Bstr& name) {
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const PriceColumn high(ohlcv, u"High");
    const PriceColumn low(ohlcv, u"Low");
    const PriceColumn close(ohlcv, u"Close");
    const com::ComPtr<_Field> result = newField(n, name);
    const Series out(result.get());
    const std::span<const double> highs = high.block(1, n), lows = low.block(1, n),
                                  closes = close.block(1, n);
    if (!highs.empty() && !lows.empty() && !closes.empty()) {
        // The same values from the fields' storage, without a check per read.
        eachRecord(2, n, [&](int p) {
            const std::size_t k = static_cast<std::size_t>(p) - 1;
            out.set(p, finiteValue(kernels::absoluteTrueRange(highs[k], lows[k], closes[k - 1])));
        });
    } else {
        eachRecord(2, n, [&](int p) {
            out.set(p, finiteValue(kernels::absoluteTrueRange(high.at(p), low.at(p), close.at(p - 1))));
        });
    }
    cursor.moveFirst();
    return newRecordSet({result.get()});
}

com::ComPtr<_RecordSet> averageTrueRange(_Database* data, _RecordSet* ohlcv, int periods,
                                         const com::Bstr& name) {
    const com::Bstr rangeName(u"TR");
    const com::ComPtr<_RecordSet> ranges = trueRange(data, ohlcv, rangeName);
    const com::Bstr averageName(u"A");
    const com::ComPtr<_RecordSet> averaged =
        simpleMovingAverage(data, fieldNamed(ranges.get(), rangeName).get(), periods, averageName);
    const com::ComPtr<_Field> average = fieldNamed(averaged.get(), averageName);
    check(average->setName(name));
    Cursor(data).moveFirst();
    return newRecordSet({average.get()});
}

com::ComPtr<_RecordSet> directionalMovementSystem(_Database* data, _RecordSet* ohlcv, int periods) {
    Cursor cursor(data);
    const int n = cursor.recordCount();
    const com::Bstr rangeName(u"TR");
    const com::ComPtr<_RecordSet> ranges = trueRange(data, ohlcv, rangeName);
    const com::ComPtr<_Field> rangeField = fieldNamed(ranges.get(), rangeName);
    const Series trueRanges(rangeField.get());
    com::SHORT rangeCount = 0;
    check(rangeField->getRecordCount(&rangeCount));

    const PriceColumn high(ohlcv, u"High");
    const PriceColumn low(ohlcv, u"Low");
    const WorkField upMove(n, u"UpDMI");
    const WorkField downMove(n, u"DnDMI");
    const WorkField diMinus(n, u"DI-");
    const WorkField diPlus(n, u"DI+");
    eachRecord(2, n, [&](int p) {
        const Movement movement = movementAt(high, low, p);
        upMove.series.set(p, movement.up);
        downMove.series.set(p, movement.down);
    });

    // Wilder's smoothing of the true range and of both movements, side by side.
    const WorkField trSumWork(rangeCount, u"TRSum");
    const WorkField upSumWork(rangeCount, u"DM+Sum");
    const WorkField downSumWork(rangeCount, u"DM-Sum");
    kernels::wilderSmoothings<3>({&trueRanges, &upMove.series, &downMove.series},
                                 {&trSumWork.series, &upSumWork.series, &downSumWork.series}, periods,
                                 rangeCount);
    const com::ComPtr<_Field> trSumField = trSumWork.field;
    const Series& trSum = trSumWork.series;
    const Series& upSum = upSumWork.series;
    const Series& downSum = downSumWork.series;
    eachRecord(2, n, [&](int p) {
        const double range = trSum.at(p);
        diPlus.series.set(p, whole(divide(upSum.at(p) * 100, range)));
        diMinus.series.set(p, whole(divide(downSum.at(p) * 100, range)));
    });

    const WorkField dx(n, u"DX");
    eachRecord(2, n, [&](int p) {
        const double plus = diPlus.series.at(p);
        const double minus = diMinus.series.at(p);
        const double difference = std::abs(plus - minus);
        const double sum = plus + minus;
        if (difference > 0 && sum > 0)
            dx.series.set(p, whole(difference / sum * 100));
    });

    // ADX(periods) is the 0 the average grows from; ADXR averages two neighbouring ADX values.
    const WorkField adx(n, u"ADX");
    // Each ADX waits on the one before: it is carried rather than read back from the field it was
    // written to (the same value).
    bool firstAdx = true;
    double lastAdx = 0;
    eachRecord(periods + 1, n, [&](int p) {
        const double before = firstAdx ? adx.series.at(p - 1) : lastAdx;
        firstAdx = false;
        lastAdx = whole(divide((periods - 1) * before + dx.series.at(p), periods));
        adx.series.set(p, lastAdx);
    });
    const WorkField adxr(n, u"ADXR");
    eachRecord(periods + 1, n,
               [&](int p) { adxr.series.set(p, whole((adx.series.at(p - 1) + adx.series.at(p)) / 2)); });

    cursor.moveFirst();
    return newRecordSet({adx.field.get(), adxr.field.get(), dx.field.get(), trSumField.get(),
                         diMinus.field.get(), diPlus.field.get()});
}

com::ComPtr<_RecordSet> aroon(_Database* data, _RecordSet* ohlcv, int periods) {
    const int n = Cursor(data).recordCount();
    const PriceColumn high(ohlcv, u"High");
    const PriceColumn low(ohlcv, u"Low");
    const WorkField up(n, u"Aroon Up");
    const WorkField down(n, u"Aroon Down");
    const WorkField oscillator(n, u"Aroon Oscillator");
    const auto recency = [&](int p, int extreme) { return divide(periods - (p - extreme), periods) * 100; };
    // Both scans at once when the prices are blocks of the library's own fields.
    const std::span<const double> highs = high.block(1, n);
    const std::span<const double> lows = low.block(1, n);
    if (periods >= 1 && periods + 1 <= n && !highs.empty() && !lows.empty()) {
        const std::size_t windows = static_cast<std::size_t>(n - periods);
        kernels::ScratchValues highestAt(windows);
        kernels::ScratchValues lowestAt(windows);
        extremePositions(highs.data(), periods + 1, n, periods, highestAt.data(),
                         [](auto value, auto held) { return value > held; });
        extremePositions(lows.data(), periods + 1, n, periods, lowestAt.data(),
                         [](auto value, auto held) { return value < held; });
        for (int p = periods + 1; p <= n; ++p) {
            const std::size_t o = static_cast<std::size_t>(p - periods - 1);
            up.series.set(p, recency(p, static_cast<int>(highestAt[o])));
            down.series.set(p, recency(p, static_cast<int>(lowestAt[o])));
            oscillator.series.set(p, up.series.at(p) - down.series.at(p));
        }
        return newRecordSet({up.field.get(), down.field.get(), oscillator.field.get()});
    }
    for (int p = periods + 1; p <= n; ++p) {
        double highest = high.at(p);
        double lowest = low.at(p);
        int highestAt = p;
        int lowestAt = p;
        for (int j = p - periods; j <= p - 1; ++j) {
            if (const double h = high.at(j); h > highest) {
                highest = h;
                highestAt = j;
            }
            if (const double l = low.at(j); l < lowest) {
                lowest = l;
                lowestAt = j;
            }
        }
        up.series.set(p, recency(p, highestAt));
        down.series.set(p, recency(p, lowestAt));
        oscillator.series.set(p, up.series.at(p) - down.series.at(p));
    }
    return newRecordSet({up.field.get(), down.field.get(), oscillator.field.get()});
}

com::HRESULT Oscillator::AverageTrueRange(_Database* data, _RecordSet* ohlcv, com::SHORT periods,
                                          com::Bstr* alias, _RecordSet** result) {
    return runIndicator({"Oscillator.AverageTrueRange", u"ATR"}, alias, result,
                        [&](const com::Bstr& name) { return averageTrueRange(data, ohlcv, periods, name); });
}

com::HRESULT Oscillator::TrueRange(_Database* data, _RecordSet* ohlcv, com::Bstr* alias,
                                   _RecordSet** result) {
    return runIndicator({"Oscillator.TrueRange", u"TR"}, alias, result,
                        [&](const com::Bstr& name) { return trueRange(data, ohlcv, name); });
}

com::HRESULT Oscillator::DirectionalMovementSystem(_Database* data, _RecordSet* ohlcv, com::SHORT periods,
                                                   _RecordSet** result) {
    return runCalculation("Oscillator.DirectionalMovementSystem", result,
                          [&] { return directionalMovementSystem(data, ohlcv, periods); });
}

com::HRESULT Oscillator::Aroon(_Database* data, _RecordSet* ohlcv, com::SHORT periods, _RecordSet** result) {
    return runCalculation("Oscillator.Aroon", result, [&] { return aroon(data, ohlcv, periods); });
}

}  // namespace indikon
