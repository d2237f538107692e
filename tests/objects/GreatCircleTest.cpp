/*
 * Checks the great circle calculations against independent results and then the layers built on
 * them. Distances, courses and intermediate points are compared with GeographicLib on a sphere,
 * when it is compiled in, and with a table of reference pairs. The remaining tests cover the
 * spacing rules, the conversion between typed or displayed text and nautical miles, and the
 * generation of waypoints and a route into a fake target. That last step takes its spacing as
 * text, so it relies on the unit settings chosen in the test.
 */
#include "objects/DisplayTexts.h"
#include "objects/Greatcircle.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"

#include "ObjectsFixture.h"
#include "TestSupport.h"
#include "platform/Numbers.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

#ifdef VELMORA_HAVE_GEOGRAPHICLIB
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#endif

TEST(GreatCircle, PointsLieOnTheSphereLineAtEachSpacing)
{
#ifndef VELMORA_HAVE_GEOGRAPHICLIB
    // Reported as skipped instead of passing silently when the library is not compiled in.
    GTEST_SKIP() << "GeographicLib absent";
#else
    // the sphere on which a minute of arc is a nautical mile
    const double radiusM = 10800.0 / M_PI * 1852.0;
    // A flattening of 0 turns the geodesic solver into a sphere solver. Half a great circle is 180
    // * 60 = 10800 minutes, hence the radius of 10800 / pi nautical miles, converted to metres.
    const GeographicLib::Geodesic sphere(radiusM, 0.0);
    const struct {
        double lat1, lon1, lat2, lon2;
        const char* what;
    } cases[] = {
        {-30.0, -40.0, 20.0, 10.0, "across the equator"},
        {40.0, 170.0, 30.0, -150.0, "across 180"},
        {-35.0, 150.0, 35.0, -120.0, "across both"},
    };
    double worst = 0.0;
    for (const auto& c : cases) {
        const GeoPoint o(c.lat1, c.lon1);
        const GeoPoint d(c.lat2, c.lon2);
        const GreatCircleParameters p = ComputeGreatCircle(o, d);
        const GeographicLib::GeodesicLine line = sphere.InverseLine(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(p.distanceNm * 1852.0, line.Distance(), 1e-3) << c.what;
        // A round spacing that seldom divides the distance evenly, and the default one, where
        // rounding can tip the last point either way.
        for (const double spacing : {100.0, p.defaultSpacingNm}) {
            std::vector<GeoPoint> points;
            ASSERT_TRUE(GreatCirclePoints(o, d, spacing, points));
            // a fifth of the distance may leave the fifth point a hair short of the destination
            const int expected = static_cast<int>(std::ceil(p.distanceNm / spacing)) - 1;
            EXPECT_TRUE(static_cast<int>(points.size()) == expected
                        || (spacing != 100.0 && static_cast<int>(points.size()) == expected + 1))
                << c.what << " " << points.size();
            for (size_t i = 0; i < points.size(); ++i) {
                double lat = 0, lon = 0;
                // The origin is not in the list, so point i lies i + 1 spacings along the line.
                line.Position(spacing * 1852.0 * static_cast<double>(i + 1), lat, lon);
                double s12 = 0;
                // The inverse solution gives the gap in metres between the reference point and the
                // computed one. Comparing positions by distance avoids trouble with longitudes on
                // either side of 180.
                sphere.Inverse(lat, lon, points[i].Lat.Degrees(), points[i].Lon.Degrees(), s12);
                worst = std::max(worst, s12);
                EXPECT_LT(s12, 1e-3) << c.what << " point " << i;
            }
        }
    }
    std::printf("worst great-circle point: %.3g m\n", worst);
#endif
}

TEST(GreatCircle, DistanceAndCourseOfTheReferencePairs)
{
    // The macro also provides the variable folder used in the next line.
    VELMORA_REQUIRE_DATA(folder, QStringLiteral("geodesy"));
    QFile file(folder + QStringLiteral("/great_circle_sphere.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int rows = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1String("lat1")))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        // Columns 0 to 3 hold the two positions, 4 the initial course, 6 the arc in degrees and 7
        // the distance in nautical miles.
        ASSERT_GE(f.size(), 8);
        const double lat1 = f[0].toDouble(), lon1 = f[1].toDouble(), lat2 = f[2].toDouble(), lon2 = f[3].toDouble();
        if (std::fabs(lat1) > 89.9 || std::fabs(lat2) > 89.9)
            continue; // positions stop at 89.9
        const GreatCircleParameters p = ComputeGreatCircle(GeoPoint(lat1, lon1), GeoPoint(lat2, lon2));
        EXPECT_NEAR(p.distanceNm, f[7].toDouble(), 1e-6) << line.toStdString();
        double course = f[4].toDouble();
        // The table may give western courses as negative; they are brought to the 0 to 360 range
        // of the computed course.
        if (course < 0)
            course += 360.0;
        double diff = std::fabs(p.initialCourse - course);
        // Takes the shorter way round, so 359.5 against 0.5 counts as a difference of 1 and not
        // 359.
        diff = std::min(diff, 360.0 - diff);
        if (f[6].toDouble() < 179.9) { // antipodes have no single course
            EXPECT_LT(diff, 1e-6) << line.toStdString();
        }
        ++rows;
    }
    // Guards against a file that opens but has no usable rows, which would otherwise pass without
    // checking anything.
    EXPECT_GT(rows, 0);
}

TEST(GreatCircle, SpacingRulesAndNames)
{
    const GeoPoint o(-23.0, -43.0);
    GeoPoint d = o;
    // Course 0 runs along a meridian, where the rhumb line and the great circle coincide. The
    // destination is therefore 10.5 miles away and a spacing of 2 gives points at 2, 4, 6, 8 and
    // 10.
    d.RhumbDestination(10.5, 0.0);
    std::vector<GeoPoint> points;
    ASSERT_TRUE(GreatCirclePoints(o, d, 2.0, points));
    ASSERT_EQ(points.size(), 5u);
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(o.GreatCircleDistance(points[i]), 2.0 * static_cast<double>(i + 1), 1e-6);
    // Each of these is refused, and the vector, still filled by the earlier call, has to be
    // emptied as well.
    for (const double bad : {0.0, -5.0, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_FALSE(GreatCirclePoints(o, d, bad, points)) << bad;
        EXPECT_TRUE(points.empty());
    }
    GeoPoint far(10.0, 20.0);
    // A tiny spacing would need millions of points; the call still succeeds but stops at 1000, so
    // the points then do not reach the destination.
    ASSERT_TRUE(GreatCirclePoints(o, far, 0.001, points));
    EXPECT_EQ(points.size(), 1000u);
    // The ends are about 4190 miles apart, yet a spacing of 2701 yields no point while still
    // returning true. Callers cannot take an empty list to mean that the destination is nearer
    // than one spacing.
    ASSERT_TRUE(GreatCirclePoints(o, far, 2701.0, points));
    EXPECT_TRUE(points.empty());
    EXPECT_EQ(GreatCircleWaypointName(QStringLiteral("GC"), 4), QStringLiteral("GC004"));
    EXPECT_EQ(GreatCircleWaypointName(QStringLiteral("GC"), 999), QStringLiteral("GC999"));
}

TEST(GreatCircle, DisplayedTexts)
{
    DefaultObjectSettings settings;
    Settings.DistanceFactor = 1.852;
    Settings.DistancesDecPlaces = 2;
    Settings.DistanceUnitLabel = QStringLiteral("km");
    // The declination is added to the true course: 10 - 20 = -10, shown as 350.
    Settings.MagneticDeclination = -20.0;
    Settings.CourseRefLabel = QStringLiteral("M");
    EXPECT_EQ(DisplayDistanceText(10.0), DisplayDecimalPoint(QStringLiteral("18.52 km")));
    EXPECT_EQ(DisplayCourseText(10.0), QStringLiteral("350° M"));
    EXPECT_EQ(DisplayCourseText(NAN), QStringLiteral("N/A"));
    double nm = 0;
    // The displayed text can be typed back: 18.52 / 1.852 gives 10 miles again.
    ASSERT_TRUE(TypedDistanceNm(QStringLiteral("18.52 km"), nm));
    EXPECT_NEAR(nm, 10.0, 1e-12);
    EXPECT_FALSE(TypedDistanceNm(QStringLiteral("abc"), nm));
    // either decimal mark, the unit's label or none; anything else is named
    for (const char* typed : {"0,2", "0.2", "0,2 km", " 0.2 KM "}) {
        // Cleared each time so that the value left by the previous text cannot satisfy the check.
        nm = 0;
        EXPECT_TRUE(TypedDistanceNm(QString::fromUtf8(typed), nm)) << typed;
        EXPECT_NEAR(nm, 0.2 / 1.852, 1e-12) << typed;
        EXPECT_EQ(GreatCircleSpacingProblem(QString::fromUtf8(typed)), QString()) << typed;
    }
    // The label must be the one in the settings, so M is refused while km is set. A second comma,
    // trailing letters and an empty text are refused too.
    for (const char* typed : {"0,2 M", "0,2,3", "2x", ""})
        EXPECT_FALSE(TypedDistanceNm(QString::fromUtf8(typed), nm)) << typed;
    EXPECT_EQ(GreatCircleSpacingProblem(QStringLiteral("abc")),
              QStringLiteral("Distância entre wpts: \"abc\" não é um número (vírgula ou ponto como separador decimal)."));
    EXPECT_EQ(GreatCircleSpacingProblem(QStringLiteral("0")),
              QStringLiteral("Distância entre wpts: deve ser maior que zero."));
}

namespace {

// Returns null once limit waypoints exist, which lets a test run into a full list halfway through
// a generation. The default limit is far beyond what these tests create.
struct TargetFake : GreatCircleTarget {
    WayPoint* AddNamedWaypoint(double latitude, double longitude, const QString& name) override
    {
        if (static_cast<int>(waypoints.size()) >= limit)
            return nullptr;
        waypoints.push_back(std::make_unique<WayPoint>(latitude, longitude, 2, name));
        return waypoints.back().get();
    }
    bool AddRoute(std::unique_ptr<Route> route) override
    {
        routes.push_back(std::move(route));
        return true;
    }
    std::vector<std::unique_ptr<WayPoint>> waypoints;
    std::vector<std::unique_ptr<Route>> routes;
    int limit = 1000000;
};

} // namespace

TEST(GreatCircle, GenerationMakesNamedWaypointsAndTheRoute)
{
    DefaultObjectSettings settings;
    Settings.DistanceFactor = 1.0;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    GeoPoint d(-23.0, -43.0);
    d.RhumbDestination(10.5, 0.0);
    WayPoint origin(-23.0, -43.0, 2, QStringLiteral("O"));
    WayPoint destination(d.Lat.Degrees(), d.Lon.Degrees(), 2, QStringLiteral("D"));
    TargetFake target;
    EXPECT_EQ(GenerateGreatCircle(target, origin, destination, QStringLiteral("GC"), QStringLiteral("2 M"), false),
              GreatCircleResult::RouteMade);
    // As in the spacing test, 10.5 miles at 2 miles give five waypoints. Numbering starts at 000,
    // so the fifth is GC004.
    ASSERT_EQ(target.waypoints.size(), 5u);
    EXPECT_EQ(target.waypoints[4]->GetName(), QStringLiteral("GC004"));
    ASSERT_EQ(target.routes.size(), 1u);
    const Route& route = *target.routes[0];
    EXPECT_EQ(route.GetName(), QStringLiteral("GC"));
    ASSERT_EQ(route.WaypointCount(), 7);
    // The route refers to the caller's own end waypoints and not to copies, so both must outlive
    // it.
    EXPECT_EQ(route.WaypointAt(0), &origin);
    EXPECT_EQ(route.WaypointAt(6), &destination);

    // The texts nan and inf are on the list because common number parsers accept them; no waypoint
    // may be created before the spacing is found usable.
    for (const char* bad : {"0", "-5", "abc", "nan", "inf"}) {
        TargetFake none;
        EXPECT_EQ(GenerateGreatCircle(none, origin, destination, QStringLiteral("GC"), QString::fromLatin1(bad), false),
                  GreatCircleResult::Nothing)
            << bad;
        EXPECT_TRUE(none.waypoints.empty() && none.routes.empty()) << bad;
    }
    TargetFake only;
    // The last argument asks for waypoints only, and the result says so. The spacing has no unit
    // label here, which is also accepted.
    EXPECT_EQ(GenerateGreatCircle(only, origin, destination, QStringLiteral("GC"), QStringLiteral("2"), true),
              GreatCircleResult::WaypointsMade);
    EXPECT_TRUE(only.routes.empty());
    TargetFake full;
    // Five waypoints are needed and the third is refused. The generation then reports that it
    // stopped, and no partial route is added.
    full.limit = 2;
    EXPECT_EQ(GenerateGreatCircle(full, origin, destination, QStringLiteral("GC"), QStringLiteral("2"), false),
              GreatCircleResult::Stopped);
    EXPECT_TRUE(full.routes.empty());
}
