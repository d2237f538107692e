/*
 * Draws a course-up plot of the targets around the own ship, finds the target under a point and
 * describes the selected one in a line of text. PlotOwnShipOf takes the own ship's state once, and
 * the same value is handed to Paint, Pick and StatusText so that they agree. Paint and Pick both
 * place targets through TargetCentre, so a pick matches the drawing only with the same side and
 * range. Without a valid own ship only the ring and cross are drawn, nothing can be picked and the
 * text is empty.
 */
#include "view/RadarPlot.h"

#include "config/Settings.h"
#include "geo/Utilities.h"
#include "objects/DisplayTexts.h"
#include "platform/Numbers.h"
#include "view/ApproachFollower.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double SmallestTenths = 0.625; // 0.0625 M
constexpr double LargestTenths = 5120.0; // 512 M
const QColor RingGrey(128, 128, 128);
const QColor TargetYellow(255, 255, 0);

// Plot centre and ring radius of a square image: the ring runs through the
// middle of the edge pixels.
struct Frame {
    double Centre;
    double Radius;
};

Frame FrameOf(int side)
{
    // A side of 200 gives centre 100 and radius 99.5; the clamp keeps a side of 0 from giving a
    // negative radius.
    return {side / 2.0, std::max(0.0, (side - 1) / 2.0)};
}

// Each listed target with a position, with its centre in the plot.
template <class Visit>
void ForEachPlaced(const RadarPlot& plot, const PlotOwnShip& own, int side, Visit visit)
{
    for (int i = 0; i < TargetList.Count(); ++i) {
        const Target* target = TargetList.Get(i);
        GeoPoint where;
        if (target && target->GetPosition(where))
            visit(*target, plot.TargetCentre(own, where, side));
    }
}

} // namespace

// Without a view or a vessel position, Valid keeps its default and course and speed are not read.
PlotOwnShip PlotOwnShipOf(const GeoCanvas* view)
{
    PlotOwnShip own;
    if (view && view->VesselPosition(own.Position)) {
        own.Valid = true;
        own.Course = view->VesselCourse();
        own.Speed = view->VesselSpeed();
    }
    return own;
}

bool RadarPlot::ZoomIn()
{
    // Tested before halving: 1.25 still goes to 0.625, and the next call returns false with the
    // range unchanged.
    if (!(RangeTenths > SmallestTenths))
        return false;
    RangeTenths /= 2.0;
    return true;
}

bool RadarPlot::ZoomOut()
{
    if (!(RangeTenths < LargestTenths))
        return false;
    RangeTenths *= 2.0;
    return true;
}

QString RadarPlot::RangeText() const
{
    // every range is a power of two times 0.0625: six significant digits are exact
    return DisplayDecimalPoint(QString::number(RangeTenths * 0.1, 'g', 6)) + QStringLiteral(" M");
}

QRect RadarPlot::PlotRect(int width, int height, int reserved)
{
    // The reserved strip is taken from the height and the square is centred across at the top: 500
    // by 340 with 40 reserved gives side 300 at x 100, y 0.
    const int side = std::max(0, std::min(width, height - reserved));
    return {(width - side) / 2, 0, side, side};
}

// Works out to 6 pixels per 100 metres, held between 3 and 10: 20 m gives 3, 100 m gives 6, 300 m
// gives 10.
int RadarPlot::TargetRadius(double lengthMetres)
{
    // The negated test sends NaN to the smallest radius, and the upper limit is applied before the
    // cast, so a huge length cannot overflow it.
    const double r = std::trunc(3.0 * (lengthMetres * 0.02));
    if (!(r >= 3.0))
        return 3;
    return r > 10.0 ? 10 : static_cast<int>(r);
}

int RadarPlot::VectorLength(int radius, double knots)
{
    if (knots == 0.0 || !std::isfinite(knots))
        return 0;
    // Radius 6 at 4 knots gives 12 pixels. A slow target still gets 1 pixel, since 0 means no
    // vector to Paint.
    const double length = std::trunc(radius * (knots * 0.5));
    return static_cast<int>(std::clamp(length, 1.0, 15.0));
}

QPointF RadarPlot::TargetCentre(const PlotOwnShip& own, GeoPoint target, int side) const
{
    const Frame frame = FrameOf(side);
    // The distance as a fraction of the range; above 1 the centre falls outside the ring and is
    // not clipped here.
    const double k = own.Position.RhumbDistance(target) / (RangeTenths * 0.1);
    const double relative = (own.Position.RhumbBearing(target) - own.Course) * M_PI / 180.0;
    // Image y grows downwards, hence the minus. With side 200 and range 1 M, a target 0.5 M off at
    // 90 degrees relative lands at x 149.75, y 100.
    return {frame.Centre + std::sin(relative) * frame.Radius * k, frame.Centre - std::cos(relative) * frame.Radius * k};
}

void RadarPlot::Paint(QImage& image, const PlotOwnShip& own, TargetHandle selected) const
{
    image.fill(Qt::black);
    const int side = std::min(image.width(), image.height());
    const Frame frame = FrameOf(side);
    QPainter painter(&image);
    painter.setPen(RingGrey);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(frame.Centre, frame.Centre), frame.Radius, frame.Radius);
    const int middle = side / 2;
    painter.drawLine(middle, 0, middle, side);
    painter.drawLine(0, middle, side, middle);
    if (!own.Valid)
        return;
    // The filled circles hide the ring and cross lines beneath them.
    painter.setBrush(Qt::black);
    const Utilities utilities;
    ForEachPlaced(*this, own, side, [&](const Target& target, QPointF centre) {
        // Returning from the visitor skips this target only; the loop goes on with the next.
        if (!std::isfinite(centre.x()) || !std::isfinite(centre.y()))
            return;
        QPen pen(TargetYellow);
        pen.setWidth(target.Handle() == selected ? 2 : 1);
        painter.setPen(pen);
        const int r = TargetRadius(target.Length);
        painter.drawEllipse(centre, r, r);
        // the course or speed of a target not known draws no vector
        const int length = target.SpeedValid && target.CourseValid ? VectorLength(r, target.GetSpeed()) : 0;
        if (length == 0)
            return;
        // Adding 360 keeps the usual difference positive: target 10 and own 350 give 20, target
        // 350 and own 10 give 700 and so 340. The direction is in whole degrees.
        const double relative = std::fmod(std::trunc(target.GetCourse() - own.Course + 360.0), 360.0);
        if (!std::isfinite(relative))
            return;
        const int angle = static_cast<int>(utilities.CompassToMathAngle(relative < 0 ? relative + 360.0 : relative));
        // OffsetPoint moves x and y in place, so the start is kept in a point of its own.
        int x = static_cast<int>(std::trunc(centre.x())), y = static_cast<int>(std::trunc(centre.y()));
        const QPoint from(x, y);
        utilities.OffsetPoint(angle, length, x, y);
        painter.drawLine(from, QPoint(x, y));
    });
}

TargetHandle RadarPlot::Pick(const PlotOwnShip& own, int side, QPointF at) const
{
    TargetHandle best;
    if (!own.Valid)
        return best;
    // Starting from the pick limit with a strict comparison leaves out a target exactly at that
    // distance, and on a tie the one listed first wins. A NaN distance never compares as smaller.
    double nearest = PickPixels;
    ForEachPlaced(*this, own, side, [&](const Target& target, QPointF centre) {
        const double distance = std::hypot(centre.x() - at.x(), centre.y() - at.y());
        if (distance < nearest) {
            nearest = distance;
            best = target.Handle();
        }
    });
    return best;
}

QString RadarPlot::StatusText(const PlotOwnShip& own, TargetHandle selected) const
{
    // Resolved from the handle on each call, and a handle that yields no target gives an empty
    // text.
    const Target* target = ResolveTarget(selected);
    GeoPoint where;
    if (!target || !own.Valid || !target->GetPosition(where))
        return {};
    const ApproachFix fix = TargetApproach(own.Position, own.Course, own.Speed, *target);
    // The stars stay when no approach is found; one found without a known time shows its distance
    // and a star for the time.
    QString passing = QStringLiteral("*"), time = QStringLiteral("*");
    if (fix.Found) {
        passing = DisplayDistanceText(fix.PassingNm);
        if (fix.TimeKnown)
            Utilities().FormatDuration(fix.Seconds, time);
    }
    // One arg call fills all the places in a single pass, so a "%1" inside a target's name is not
    // replaced.
    return QStringLiteral("%1  %2  %3  %4 kts   PMA = %5  TPMA = %6")
        .arg(target->GetName(), DisplayDistanceText(own.Position.RhumbDistance(where)),
             DisplayCourseText(own.Position.RhumbBearing(where)),
             DisplayDecimalText(target->GetSpeed(), 1), passing, time);
}
