/*
 * Draws speed against record index into an image and returns the numbers and texts that its window
 * shows beside it. The constructor copies the records; the caller then sets scale, first, leftOut
 * and cursorX and calls Redraw, which clamps what it reads of them without changing them. Redraw
 * draws the axes, works out the window of records, maps the click to a record, plots the points
 * while gathering statistics, and ends with the labels.
 */
#include "objects/TrackSpeedGraph.h"

#include "objects/TrackPointsModel.h"

#include "platform/Numbers.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 20;
constexpr int kAxisX = 30;
constexpr int kPixelsPerScale = 14;

// Pixel coordinates as whole numbers; far-off values (a speed of 1e300 knots)
// are held where an int holds them and the painter clips them.
int Pixel(double value)
{
    // The clamp comes before the cast because converting a double beyond the range of int is
    // undefined.
    return static_cast<int>(std::trunc(std::clamp(value, -1.0e6, 1.0e6)));
}

QFont GraphFont(int height)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(height);
    return font;
}

void DrawTextAt(QPainter& painter, int x, int y, const QString& text)
{
    // Given a rectangle, the painter takes y as the top of the text, not as its baseline; the
    // generous size merely keeps short labels from being cut off.
    painter.drawText(QRect(x, y, 1000, 100), Qt::AlignLeft | Qt::AlignTop, text);
}

} // namespace

TrackSpeedGraph::TrackSpeedGraph(const Track& track)
{
    CopyTrackRecords(track, records_);
}

QString TrackSpeedGraph::RecordLine(int index) const
{
    char kind = 0;
    QString date, time, text, day, clock;
    double latitude = 0, longitude = 0, speed = 0, course = 0;
    // Short-circuit order matters: the date and time are converted only once ParseRecord has
    // filled them.
    if (!records_.ParseRecord(index, kind, date, time, latitude, longitude, speed, course, text)
        || !Track::RecordDateText(date, day) || !Track::RecordTimeText(time, clock))
        return QString();
    return QStringLiteral("%1  %2  %3").arg(index).arg(day, clock);
}

TrackSpeedGraph::Drawn TrackSpeedGraph::Redraw(QImage& image) const
{
    Drawn out;
    out.firstMaximum = -1;
    out.leftOutMaximum = -1;
    const int w = image.width();
    const int h = image.height();
    // The scale is a divisor below, so zero, negative and non-finite values give way to the medium
    // one.
    const double s = scale > 0.0 && std::isfinite(scale) ? scale : ScaleMedium;
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawLine(kAxisX, h - kMargin, kAxisX, kMargin);
    painter.drawLine(kAxisX, h - kMargin, w - kAxisX, h - kMargin);
    painter.setFont(GraphFont(12));
    DrawTextAt(painter, 5, h - kMargin, QStringLiteral("kts"));
    // Large labels carry on where the small ones below stop: at scale 1 they read 10.0, 15.0 and
    // 20.0, at 140, 210 and 280 pixels above the axis, while the small ones run from 1.0 to 9.0.
    for (int i = 2; i <= 4; ++i) {
        const int y = h - kMargin - 5 * kPixelsPerScale * i;
        DrawTextAt(painter, 5, y, DisplayDecimalText(i * 5 * s, 1));
        painter.drawLine(28, y, 32, y);
    }
    painter.setFont(GraphFont(8));
    for (int i = 1; i <= 9; ++i) {
        const int y = h - kMargin - kPixelsPerScale * i;
        DrawTextAt(painter, 13, y, DisplayDecimalText(i * s, 1));
        painter.drawLine(28, y, 32, y);
    }
    const int count = records_.RecordCount();
    if (count < 1)
        return out;
    out.firstMaximum = count;
    out.leftOutMaximum = count - 1;
    // Both ends are clamped on their own, yet together they can still leave nothing: of 100
    // records, p = 20 and q = 30 show records 20 to 69, but p = 60 and q = 50 give n = -10,
    // reported as a window of 0.
    const int p = std::clamp(first, 0, count);
    const int q = std::clamp(leftOut, 0, count);
    const int n = count - p - q;
    out.window = std::max(n, 0);
    if (n <= 0)
        return out;
    // Truncated to a fifth of the window: 50 records give a label every 10, and fewer than 5 give
    // 0, which means no time labels.
    out.labelStep = static_cast<int>(n * 0.2);
    const double b = static_cast<double>(w - 2 * kAxisX) / n;
    out.pixelsPerRecord = b;
    // a click beyond the last record of the window is no cursor
    if (cursorX > kAxisX && b > 0.0) {
        // A record owns the pixels from its own cross up to the next one. In an image 660 wide
        // with 50 records b is 12, so a click at x = 155 gives 125 / 12, truncated to 10, the
        // eleventh record of the window.
        const double k = std::trunc((cursorX - kAxisX) / b);
        if (k >= 0 && k < n)
            out.cursorRecord = p + static_cast<int>(k);
    }
    double sum = 0.0;
    bool anyDrawn = false;
    int lastY = 0;
    for (int i = p; i < p + n; ++i) {
        char kind = 0;
        QString date, time, text;
        double latitude = 0, longitude = 0, speed = 0, course = 0;
        if (!records_.ParseRecord(i, kind, date, time, latitude, longitude, speed, course, text))
            continue;
        const int x = Pixel(kAxisX + (i - p) * b);
        // Image y grows downwards, so speed is subtracted: with h = 400, scale 1 and 5 knots, y =
        // 380 - 70 = 310.
        const int y = Pixel(h - kMargin - speed * kPixelsPerScale / s);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(x - 2, y, x + 2, y);
        painter.drawLine(x, y - 2, x, y + 2);
        if (i == out.cursorRecord) {
            painter.setPen(QPen(Qt::red, 1));
            painter.drawLine(x, y, kAxisX, y);
            painter.drawLine(x, y, x, h - kMargin);
        }
        if (anyDrawn) {
            painter.setPen(QPen(Qt::blue, 1));
            painter.drawLine(x, y, Pixel(kAxisX + (i - p - 1) * b), lastY);
        }
        sum += speed;
        // The first drawn speed replaces the initial 0.0, which would otherwise pass for the
        // minimum of every moving track.
        out.minimum = anyDrawn ? std::min(out.minimum, speed) : speed;
        out.maximum = anyDrawn ? std::max(out.maximum, speed) : speed;
        anyDrawn = true;
        ++out.drawnRecords;
        lastY = y;
        QString clock;
        // The step is tested before the remainder, as a remainder by 0 is undefined. The first
        // record gets no label here; its time goes into firstLabel.
        if (i != p && out.labelStep > 0 && (i - p) % out.labelStep == 0 && Track::RecordTimeText(time, clock)) {
            painter.setPen(Qt::black);
            painter.setFont(GraphFont(10));
            painter.drawText(QRect(x - 50, h - kMargin + 5, 100, 20), Qt::AlignHCenter | Qt::AlignTop, clock);
            out.timeLabelX.push_back(x);
        }
    }
    out.statistics = true;
    // Divided by the records drawn, not by n, so those that do not parse do not pull the mean
    // down; with none drawn, the texts show "-".
    out.mean = anyDrawn ? sum / out.drawnRecords : 0.0;
    const auto knots = [anyDrawn](double value) {
        return anyDrawn ? DisplayDecimalText(value, 1) + QStringLiteral(" kts") : QStringLiteral("-");
    };
    out.maxText = QStringLiteral("MAX = ") + knots(out.maximum);
    out.minText = QStringLiteral("MIN = ") + knots(out.minimum);
    out.meanText = QStringLiteral("MED = ") + knots(out.mean);
    out.pointsText = QStringLiteral("PTS = %1").arg(n);
    painter.setPen(Qt::black);
    painter.setFont(GraphFont(12));
    DrawTextAt(painter, w - 90, 35, out.maxText);
    DrawTextAt(painter, w - 90, 50, out.minText);
    DrawTextAt(painter, w - 90, 65, out.meanText);
    DrawTextAt(painter, w - 90, 80, out.pointsText);
    if (out.cursorRecord >= 0) {
        char kind = 0;
        QString date, time, text;
        double latitude = 0, longitude = 0, speed = 0, course = 0;
        const QString line = RecordLine(out.cursorRecord);
        if (!line.isEmpty()
            && records_.ParseRecord(out.cursorRecord, kind, date, time, latitude, longitude, speed, course, text))
            out.cursorLabel = line + QStringLiteral("  ") + DisplayDecimalText(speed, 1) + QStringLiteral(" kts");
    }
    out.firstLabel = RecordLine(p);
    out.lastLabel = RecordLine(p + n - 1);
    return out;
}
