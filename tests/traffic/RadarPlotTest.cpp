// The target plot: range steps and texts, the square course-up geometry,
// circle and vector sizes, vectors only for a known course and speed, and
// picks that name the same target while the list changes.
#include "shell/Globals.h"
#include "view/RadarPlot.h"
#include "traffic/Target.h"

#include "ListedTargets.h"
#include "TrafficSettings.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

GeoPoint PositionOf(const Target* target)
{
    GeoPoint at;
    target->GetPosition(at);
    return at;
}

class RadarPlotTest : public ::testing::Test
{
protected:
    RadarPlotTest()
    {
        own.Valid = true;
        own.Position = GeoPoint(-23.0, -43.0);
        own.Course = 0.0;
        own.Speed = 6.0;
    }
    ~RadarPlotTest() override { TargetList.DeleteAll(); }

    // A target at a distance (nm) and true bearing from the own ship.
    Target* AddTarget(double nm, double bearing, double course = 0.0, double speed = 0.0, double length = 0.0,
                      const QString& name = QStringLiteral("ALV"))
    {
        return ListTargetFrom(own.Position, nm, bearing, course, speed, length, name);
    }
    QImage Painted(TargetHandle selected = {}) const
    {
        QImage image(side, side, QImage::Format_RGB32);
        plot.Paint(image, own, selected);
        return image;
    }

    TrafficTestSettings settings;
    RadarPlot plot;
    PlotOwnShip own;
    const int side = 321;
};

TEST_F(RadarPlotTest, RangeStepsAndTheirTexts)
{
    EXPECT_EQ(plot.RangeText(), QStringLiteral("1 M"));
    const char* inward[] = {"0.5 M", "0.25 M", "0.125 M", "0.0625 M"};
    for (const char* text : inward) {
        EXPECT_TRUE(plot.ZoomIn());
        EXPECT_EQ(plot.RangeText(), DisplayDecimalPoint(QString::fromLatin1(text)));
    }
    EXPECT_FALSE(plot.ZoomIn());
    EXPECT_EQ(plot.RangeText(), DisplayDecimalPoint(QStringLiteral("0.0625 M")));

    RadarPlot out;
    const char* outward[] = {"2 M", "4 M", "8 M", "16 M", "32 M", "64 M", "128 M", "256 M", "512 M"};
    for (const char* text : outward) {
        EXPECT_TRUE(out.ZoomOut());
        EXPECT_EQ(out.RangeText(), QString::fromLatin1(text));
    }
    EXPECT_FALSE(out.ZoomOut());
    EXPECT_EQ(out.RangeText(), QStringLiteral("512 M"));
}

TEST_F(RadarPlotTest, CircleAndVectorSizes)
{
    const std::pair<double, int> radii[] = {{0, 3}, {49, 3}, {50, 3}, {67, 4}, {100, 6}, {166, 9}, {167, 10}, {400, 10}};
    for (auto [length, radius] : radii)
        EXPECT_EQ(RadarPlot::TargetRadius(length), radius) << length << " m";
    struct Case {
        int radius;
        double knots;
        int length;
    };
    const Case vectors[] = {{3, 0.0, 0}, {3, 0.1, 1}, {3, 2.0, 3}, {6, 3.0, 9}, {3, 20.0, 15}, {10, 102.3, 15}};
    for (const Case& c : vectors)
        EXPECT_EQ(RadarPlot::VectorLength(c.radius, c.knots), c.length) << c.radius << " px at " << c.knots << " kn";
}

TEST_F(RadarPlotTest, PlotIsASquareAboveWhatIsReservedBelow)
{
    struct Case {
        int width, height, reserved;
        QRect rect;
    };
    const Case cases[] = {
        {326, 360, 40, {3, 0, 320, 320}},
        {506, 540, 40, {3, 0, 500, 500}},
        {600, 300, 40, {170, 0, 260, 260}},
        {100, 30, 40, {50, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RadarPlot::PlotRect(c.width, c.height, c.reserved), c.rect) << c.width << "x" << c.height;
}

TEST_F(RadarPlotTest, CourseUpGeometryOnOneScale)
{
    const double c = side / 2.0, ring = (side - 1) / 2.0;
    // dead ahead at half the range: straight above the centre, halfway to the ring
    QPointF at = plot.TargetCentre(own, [&] {
        GeoPoint p = own.Position;
        p.RhumbDestination(0.5, 0.0);
        return p;
    }(), side);
    EXPECT_NEAR(at.x(), c, 1e-6);
    EXPECT_NEAR(c - at.y(), ring / 2, 0.5);

    // own course 090, a target due north lies to the left of the centre
    own.Course = 90.0;
    GeoPoint north = own.Position;
    north.RhumbDestination(0.5, 0.0);
    at = plot.TargetCentre(own, north, side);
    EXPECT_LT(at.x(), c - ring / 3);
    EXPECT_NEAR(at.y(), c, 0.5);

    // abeam at the range: on the ring, either side, at any range
    for (int zoom = 0; zoom < 4; ++zoom) {
        for (double side_ : {90.0, -90.0}) {
            own.Course = 37.0;
            GeoPoint abeam = own.Position;
            abeam.RhumbDestination(plot.RangeTenths * 0.1, 37.0 + side_);
            at = plot.TargetCentre(own, abeam, side);
            EXPECT_NEAR(std::hypot(at.x() - c, at.y() - c), ring, 1.0) << plot.RangeText().toStdString();
            EXPECT_NEAR(at.y(), c, 1.0);
        }
        plot.ZoomIn();
    }
    // astern at the range: on the ring below the centre, inside the plot
    plot.RangeTenths = 10;
    GeoPoint astern = own.Position;
    astern.RhumbDestination(1.0, 37.0 + 180.0);
    at = plot.TargetCentre(own, astern, side);
    EXPECT_NEAR(at.y() - c, ring, 1.0);
    EXPECT_LT(at.y(), side);
}

TEST_F(RadarPlotTest, TheRingAndAnAbeamTargetMeetInThePicture)
{
    own.Course = 0.0;
    AddTarget(1.0, 90.0);
    const QImage image = Painted();
    const int y = side / 2;
    // the ring touches the picture's edges: its top, bottom and left pixels
    const QColor grey(128, 128, 128);
    EXPECT_EQ(image.pixelColor(y + 1, 0), grey);
    EXPECT_EQ(image.pixelColor(y + 1, side - 1), grey);
    EXPECT_EQ(image.pixelColor(0, y - 1), grey);
    // and the target at the range abeam sits on its right edge
    const QPointF centre = plot.TargetCentre(own, PositionOf(TargetList.Get(0)), side);
    EXPECT_NEAR(centre.x(), side - 0.5, 1.0);
    // yellow three pixels left of the centre: the circle of radius 3
    bool yellow = false;
    for (int x = static_cast<int>(centre.x()) - 5; x <= static_cast<int>(centre.x()) - 1; ++x)
        yellow = yellow || image.pixelColor(x, y) == QColor(255, 255, 0);
    EXPECT_TRUE(yellow);
}

TEST_F(RadarPlotTest, VectorsOnlyWithAKnownCourseAndSpeed)
{
    Target* target = AddTarget(0.5, 0.0, 90.0, 20.0);
    const QImage moving = Painted();
    target->SetSpeed(0.0);
    const QImage stopped = Painted();
    EXPECT_NE(moving, stopped) << "a moving target has a vector";
    target->SetSpeed(20.0);
    target->SpeedValid = false;
    EXPECT_EQ(Painted(), stopped) << "an unknown speed draws no vector";
    target->SpeedValid = true;
    target->CourseValid = false;
    EXPECT_EQ(Painted(), stopped) << "an unknown course draws no vector";
    target->CourseValid = true;
    // the vector of a target heading 090 with the own ship on 000 points right
    const QPointF centre = plot.TargetCentre(own, PositionOf(target), side);
    const int cy = static_cast<int>(centre.y());
    EXPECT_EQ(moving.pixelColor(static_cast<int>(centre.x()) + 12, cy), QColor(255, 255, 0));
    EXPECT_EQ(moving.pixelColor(static_cast<int>(centre.x()) - 12, cy), QColor(0, 0, 0));
    // the picked target is drawn with a thicker pen
    EXPECT_NE(Painted(target->Handle()), moving);
}

TEST_F(RadarPlotTest, PicksHoldTheTargetNotItsPlace)
{
    Target* first = AddTarget(0.5, 0.0, 0, 0, 0, QStringLiteral("FIRST"));
    Target* second = AddTarget(0.5, 90.0, 0, 0, 0, QStringLiteral("SECOND"));
    const QPointF atSecond = plot.TargetCentre(own, PositionOf(second), side);
    const TargetHandle picked = plot.Pick(own, side, atSecond + QPointF(3, 4));
    EXPECT_EQ(picked, second->Handle());
    EXPECT_TRUE(plot.StatusText(own, picked).startsWith(QStringLiteral("SECOND  ")));
    // 15 pixels away or more: nothing
    EXPECT_FALSE(plot.Pick(own, side, atSecond + QPointF(15, 0)).IsSet());
    EXPECT_TRUE(plot.Pick(own, side, atSecond + QPointF(14.9, 0)).IsSet());
    // the earlier target removed: the pick still names the second
    TargetList.Delete(0, true);
    (void)first;
    EXPECT_TRUE(plot.StatusText(own, picked).startsWith(QStringLiteral("SECOND  ")));
    // the picked one removed: the pick names none, and the place picks nothing
    TargetList.Delete(0, true);
    EXPECT_TRUE(plot.StatusText(own, picked).isEmpty());
    EXPECT_FALSE(plot.Pick(own, side, atSecond).IsSet());
    // no own position: nothing to pick
    AddTarget(0.5, 90.0);
    own.Valid = false;
    EXPECT_FALSE(plot.Pick(own, side, atSecond).IsSet());
}

TEST_F(RadarPlotTest, StatusLineOfThePickedTarget)
{
    // crossing from starboard, 1 nm due east, heading west at 10 kn
    Target* target = AddTarget(1.0, 90.0, 270.0, 10.0, 0.0, QStringLiteral("S/Y MOMO"));
    own.Course = 0.0;
    own.Speed = 0.0;
    EXPECT_EQ(plot.StatusText(own, target->Handle()),
              DisplayDecimalPoint(QStringLiteral("S/Y MOMO  1.00 M  090° T  10.0 kts   PMA = 0.00 M  TPMA = 06:00s")));
    // moving away: no closest point ahead
    target->SetCourse(90.0);
    EXPECT_EQ(plot.StatusText(own, target->Handle()),
              DisplayDecimalPoint(QStringLiteral("S/Y MOMO  1.00 M  090° T  10.0 kts   PMA = *  TPMA = *")));
    Settings.MagneticDeclination = -21.5;
    Settings.CourseRefLabel = "M";
    EXPECT_TRUE(plot.StatusText(own, target->Handle()).contains(QStringLiteral("  068° M  ")));
}

} // namespace
