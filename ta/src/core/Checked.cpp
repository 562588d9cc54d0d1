/*
 * Turns the error codes of the checked numeric helpers into the library's run-time errors. Each
 * function returns the helper's value, or raises Division by zero, Invalid procedure call or
 * Overflow.
 */
#include "core/Checked.h"

#include <cmath>
#include <limits>

#include "com/VbMath.h"
#include "core/Failure.h"

namespace indikon {
namespace {

template <typename T>
T valueOrRaise(const com::vb::Checked<T>& checked) {
    // Overflow, and any code the switch does not list, leaves the switch and reaches the Overflow
    // raise below.
    switch (checked.error()) {
        case com::vb::MathError::None:
            return checked.value();
        case com::vb::MathError::DivisionByZero:
            raise(RuntimeError::DivisionByZero);
        case com::vb::MathError::InvalidArgument:
            raise(RuntimeError::InvalidCall);
        case com::vb::MathError::Overflow:
            break;
    }
    raise(RuntimeError::Overflow);
}

}  // namespace

double failedDivision(double numerator, double denominator) {
    // An error that vb::divide reports is raised here; a quotient it accepts still ends in the
    // Overflow below.
    valueOrRaise(com::vb::divide(numerator, denominator));
    raise(RuntimeError::Overflow);  // divide() comes here only for a failing division
}

double exponential(double value) {
    return valueOrRaise(com::vb::exp(value));
}

void nonFiniteValue() {
    raise(RuntimeError::Overflow);
}

com::SHORT toInteger(std::int64_t value) {
    return valueOrRaise(com::vb::narrowToInt16(value));
}

com::SHORT roundToInteger(double value) {
    return valueOrRaise(com::vb::toInt16(value));
}

com::LONG roundToLong(double value) {
    return valueOrRaise(com::vb::toInt32(value));
}

double greaterOf(double a, double b) {
    return a > b ? a : b;
}

double lesserOf(double a, double b) {
    return a < b ? a : b;
}

double rangeRatio(double a, double b, double c) {
    // Equal bounds give 0 instead of a division by zero. For example a = 10, b = 0, c = 5 gives
    // 0.5.
    if (a == b)
        return 0;
    return divide(c - b, a - b);
}

}  // namespace indikon
