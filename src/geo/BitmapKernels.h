#pragma once
// The pixel kernels of the bitmap operations, shared with the chart view's
// rotation of its layer: the nearest colour of a list, and the integer walks
// that turn a picture without per-pixel trigonometry.
#include <QRgb>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "geo/Sailings.h"

namespace bitmapkernels {

// The colours Windows keeps in every palette, the fallback of BitmapToDib.
inline constexpr QRgb DefaultColours[20] = {
    qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
    qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
    qRgb(192, 220, 192), qRgb(166, 202, 240), qRgb(255, 251, 240), qRgb(160, 160, 164),
    qRgb(128, 128, 128), qRgb(255, 0, 0),     qRgb(0, 255, 0),     qRgb(255, 255, 0),
    qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255),   qRgb(255, 255, 255),
};

// Index of the colour of the list nearest to c (least sum of squared
// differences of red, green and blue; the earlier wins a tie).
inline int NearestColour(QRgb c, const QRgb* list, int count)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        const long dr = qRed(c) - qRed(list[i]);
        const long dg = qGreen(c) - qGreen(list[i]);
        const long db = qBlue(c) - qBlue(list[i]);
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0)
                break;
        }
    }
    return best;
}

// One flag per step of a walk: where the walk's major coordinate advances.
// The running sum gains `rate` per step; reaching 1 sets the flag, so a rate
// of exactly 1 advances on every step.
inline std::vector<uint8_t> StepTable(int steps, float rate)
{
    std::vector<uint8_t> flags(static_cast<size_t>(steps));
    float sum = 0.0f;
    for (int i = 0; i < steps; ++i) {
        sum += rate;
        if (sum >= 1.0f) {
            flags[i] = 1;
            sum -= 1.0f;
        }
    }
    return flags;
}

// A Bresenham walk along a direction (dx, dy), stepped only where its step
// table says so.
struct Walk {
    bool majorX;
    int sx, sy;
    int twoMin, twoMinMinusTwoMax;
    int error;

    Walk(float dx, float dy, int length)
    {
        const int ax = std::abs(static_cast<int>(length * dx));
        const int ay = std::abs(static_cast<int>(length * dy));
        majorX = ax >= ay;
        const int lo = std::min(ax, ay), hi = std::max(ax, ay);
        sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
        sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
        twoMin = 2 * lo;
        twoMinMinusTwoMax = 2 * lo - 2 * hi;
        error = 2 * lo - hi;
    }
    void Step(int& x, int& y)
    {
        if (error <= 0) {
            if (majorX)
                x += sx;
            else
                y += sy;
            error += twoMin;
        } else {
            x += sx;
            y += sy;
            error += twoMinMinusTwoMax;
        }
    }
};


// The steps of a row of a turned picture, the same for every row from its
// own start: the source position of its pixel i is the row's start moved by
// (X[i], Y[i]).
struct RowSteps {
    std::vector<int> X, Y;
};

// Walks the w x h destination of a picture of sw x sh turned by angle
// degrees (positive clockwise on the screen, the centres on each other), row
// by row from the top: row(j, x, y, first, end) gives row j, whose pixel i
// shows the source position (x + steps.X[i], y + steps.Y[i]); the pixels
// first <= i < end lie inside the source, off its first column and top row,
// the others outside (each offset only grows or only shrinks along the row,
// so the pixels inside are one run of it).
template <class RowRun>
void WalkRotationRuns(double angle, int sw, int sh, int width, int height, RowRun&& row)
{
    const double radians = angle * Pi * (1.0 / 180.0);
    const float c = static_cast<float>(std::cos(radians));
    const float s = static_cast<float>(std::sin(radians));
    const int w2 = width / 2, h2 = height / 2, sw2 = sw / 2, sh2 = sh / 2;
    const int x0 = static_cast<int>(sw2 - static_cast<float>(w2 * c) - static_cast<float>(h2 * s));
    const int y0 = static_cast<int>(sh2 - static_cast<float>(h2 * c) + static_cast<float>(w2 * s));

    // along a row the source moves by (c, -s), from row to row by (s, c)
    const std::vector<uint8_t> alongRow = StepTable(width, std::max(std::fabs(c), std::fabs(s)));
    const std::vector<uint8_t> acrossRows = StepTable(height, std::max(std::fabs(c), std::fabs(s)));

    RowSteps steps;
    steps.X.resize(static_cast<size_t>(std::max(0, width)));
    steps.Y.resize(steps.X.size());
    {
        Walk pixelWalk(c, -s, width);
        int x = 0, y = 0;
        for (int i = 0; i < width; ++i) {
            steps.X[static_cast<size_t>(i)] = x;
            steps.Y[static_cast<size_t>(i)] = y;
            if (alongRow[static_cast<size_t>(i)])
                pixelWalk.Step(x, y);
        }
    }
    // the pixels of a row whose offsets from start put them at lo <= v < hi
    const auto within = [width](const std::vector<int>& offsets, int start, int lo, int hi, int& first, int& end) {
        const bool grows = width == 0 || offsets.back() >= offsets.front();
        const auto at = [&](auto below) {
            return static_cast<int>(std::partition_point(offsets.begin(), offsets.end(), below) - offsets.begin());
        };
        if (grows) {
            first = std::max(first, at([&](int o) { return start + o < lo; }));
            end = std::min(end, at([&](int o) { return start + o < hi; }));
        } else {
            first = std::max(first, at([&](int o) { return start + o >= hi; }));
            end = std::min(end, at([&](int o) { return start + o >= lo; }));
        }
    };

    Walk rowWalk(s, c, height);
    int rowX = x0, rowY = y0;
    for (int j = 0; j < height; ++j) {
        // inside means 1 <= x < sw and 1 <= y < sh
        int first = 0, end = width;
        within(steps.X, rowX, 1, sw, first, end);
        within(steps.Y, rowY, 1, sh, first, end);
        row(j, rowX, rowY, first, std::max(first, end), std::as_const(steps));
        if (acrossRows[static_cast<size_t>(j)])
            rowWalk.Step(rowX, rowY);
    }
}

// The same walk pixel by pixel: row(j) starts row j, then pixel(i, inside, x,
// y) gives each pixel of it the source position (x, y) it shows, inside false
// where that lies outside the source or on its first column or top row.
template <class Row, class Pixel>
void WalkRotation(double angle, int sw, int sh, int width, int height, Row&& row, Pixel&& pixel)
{
    WalkRotationRuns(angle, sw, sh, width, height, [&](int j, int x, int y, int first, int end, const RowSteps& steps) {
        row(j);
        const auto at = [&](int i, bool inside) {
            pixel(i, inside, x + steps.X[static_cast<size_t>(i)], y + steps.Y[static_cast<size_t>(i)]);
        };
        for (int i = 0; i < first; ++i)
            at(i, false);
        for (int i = first; i < end; ++i)
            at(i, true);
        for (int i = end; i < width; ++i)
            at(i, false);
    });
}

} // namespace bitmapkernels
