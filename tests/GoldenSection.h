#pragma once
// The least value of a function of one variable that falls and then rises on
// [a, b], found by golden sections until the bracket is narrower than
// tolerance: the oracles' way to the nearest point or the closest time.
#include <cmath>

template <class F>
double GoldenSectionMinimum(F f, double a, double b, double tolerance)
{
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    double c = b - g * (b - a);
    double e = a + g * (b - a);
    double fc = f(c);
    double fe = f(e);
    while (b - a > tolerance) {
        if (fc < fe) {
            b = e;
            e = c;
            fe = fc;
            c = b - g * (b - a);
            fc = f(c);
        } else {
            a = c;
            c = e;
            fc = fe;
            e = a + g * (b - a);
            fe = f(e);
        }
    }
    return (a + b) / 2.0;
}
