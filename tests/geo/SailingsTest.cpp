// Rhumb line, great circle and geodesic: the examples of the design, and the
// faults its formulas had, built soundly.
#include "geo/Sailings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

TEST(Rhumb, SamePointIsZeroCourseAndDistance)
{
    EXPECT_EQ(RhumbCourse(-23, -43, -23, -43), 0.0);
    EXPECT_EQ(RhumbLength(-23, -43, -23, -43), 0.0);
}

TEST(Rhumb, TakesTheShortWayAcrossTheAntimeridian)
{
    EXPECT_DOUBLE_EQ(RhumbCourse(10, 170, 10, -170), 90.0);
    EXPECT_NEAR(RhumbLength(10, 170, 10, -170), 20 * 60 * std::cos(10 * DegToRad), 1e-9);
    const double c = RhumbCourse(10, 170, 11, -170);
    EXPECT_GT(c, 80.0);
    EXPECT_LT(c, 90.0);
    EXPECT_NEAR(RhumbCourse(60, 179.5, 60, -179.5), 90.0, 1e-12);
}

TEST(Rhumb, LatitudesOneRoundingStepApartGiveTheDeparture)
{
    // 23.5 and the next double, 1 degree of longitude apart: about 55 nm, and
    // no jump against a difference large enough for the general formula
    const double lat2 = std::nextafter(23.5, 90.0);
    const double near = RhumbLength(23.5, 0, lat2, 1);
    EXPECT_NEAR(near, 60 * std::cos(23.5 * DegToRad), 0.5);
    const double general = RhumbLength(23.5, 0, 23.5 + 2e-9, 1);
    EXPECT_NEAR(near, general, general * 1e-5);
    for (const double dlat : {1e-15, -1e-13, 5e-10, -9e-10, 1.1e-9}) {
        const double d = RhumbLength(-40, 10, -40 + dlat, 10.5);
        EXPECT_NEAR(d, 30 * std::cos(40 * DegToRad), 0.2) << dlat;
    }
}

TEST(Rhumb, WaypointsMadeOneMileApartOnAnEasterlyCourseMeasureOneMile)
{
    for (const double course : {90.0, std::nextafter(90.0, 0.0), std::nextafter(90.0, 180.0),
                                270.0, std::nextafter(270.0, 360.0), 90.0 + 1e-10}) {
        LatLon p{-23.5, -43.2};
        for (int i = 0; i < 5; ++i) {
            const LatLon q = RhumbMove(p.Lat, p.Lon, 1.0, course);
            EXPECT_NEAR(RhumbLength(p.Lat, p.Lon, q.Lat, q.Lon), 1.0, 1e-6) << course;
            EXPECT_NEAR(std::fabs(q.Lon - p.Lon) * 60 * std::cos(p.Lat * DegToRad), 1.0, 0.01)
                << course;
            p = q;
        }
    }
}

TEST(Rhumb, Destinations)
{
    // due north keeps the longitude exactly
    LatLon p = RhumbMove(-23.5, -43.25, 100, 0);
    EXPECT_EQ(p.Lon, -43.25);
    EXPECT_NEAR(p.Lat, -23.5 + 100 / 60.0, 1e-12);
    // east at 60 degrees moves twice the distance in minutes of longitude
    p = RhumbMove(60, 10, 30, 90);
    EXPECT_NEAR(p.Lon, 11.0, 1e-12);
    EXPECT_EQ(p.Lat, 60.0);
    // stops at 89.9 at the pole
    p = RhumbMove(85, 10, 600, 0);
    EXPECT_NEAR(p.Lat, 89.9, 1e-12);
    EXPECT_EQ(p.Lon, 10.0);
    // wraps across the antimeridian
    p = RhumbMove(0, 179.5, 60, 90);
    EXPECT_NEAR(p.Lon, -179.5, 1e-12);
    p = RhumbMove(0, -179.5, 60, 270);
    EXPECT_NEAR(p.Lon, 179.5, 1e-12);
    // zero distance changes nothing
    p = RhumbMove(12.3, 45.6, 0, 77);
    EXPECT_EQ(p.Lat, 12.3);
    EXPECT_EQ(p.Lon, 45.6);
}

TEST(Rhumb, MoveAndMeasureAgree)
{
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> lat(-70, 70), lon(-180, 180), course(0, 360),
        dist(0.01, 600);
    for (int i = 0; i < 2000; ++i) {
        const double la = lat(gen), lo = lon(gen), c = course(gen), d = dist(gen);
        const LatLon q = RhumbMove(la, lo, d, c);
        EXPECT_NEAR(RhumbLength(la, lo, q.Lat, q.Lon), d, d * 1e-9 + 1e-9) << la << " " << lo << " " << c;
        const double back = RhumbCourse(la, lo, q.Lat, q.Lon);
        EXPECT_NEAR(std::fabs(std::remainder(back - c, 360.0)), 0, 1e-7) << la << " " << lo << " " << c;
    }
}

TEST(Geodesic, ZeroDistanceAndOneMileNorthAtTheEquator)
{
    LatLon p = GeodesicMove(-22.9, -43.2, 0, 45);
    EXPECT_EQ(p.Lat, -22.9);
    EXPECT_EQ(p.Lon, -43.2);
    // 1852 m of meridian at the equator is 0.016749 degrees, not 1/60
    p = GeodesicMove(0, 0, 1, 0);
    EXPECT_NEAR(p.Lat, 0.016749, 1e-6);
    EXPECT_EQ(p.Lon, 0.0);
}

TEST(Geodesic, WrapsTheLongitudeAcrossTheAntimeridian)
{
    const LatLon east = GeodesicMove(0, 179.9, 60, 90);
    EXPECT_NEAR(east.Lon, -179.1, 0.01);
    const LatLon west = GeodesicMove(-40, -179.95, 10, 270);
    EXPECT_GT(west.Lon, 179.7);
    EXPECT_LT(west.Lon, 180.0);
    // a ring about a point near the antimeridian keeps its shape
    for (int c = 0; c < 360; c += 15) {
        const LatLon p = GeodesicMove(10, 179.99, 2, c);
        EXPECT_NEAR(std::fabs(std::remainder(p.Lon - 179.99, 360.0)) * 60 * std::cos(10 * DegToRad),
                    std::fabs(2 * std::sin(c * DegToRad)), 0.02)
            << c;
    }
}

TEST(GreatCircle, CourseOfPointsOneMetreApartIsANumber)
{
    std::mt19937 gen(3);
    std::uniform_real_distribution<double> lat(-89, 89), lon(-180, 180), course(0, 360);
    for (int i = 0; i < 20000; ++i) {
        const double la = lat(gen), lo = lon(gen), c = course(gen);
        const LatLon q = GreatCircleMove(la, lo, 1.0 / 1852, c);
        const double back = GreatCircleCourse(la, lo, q.Lat, q.Lon);
        ASSERT_TRUE(std::isfinite(back)) << la << " " << lo << " " << c;
        const double d = GreatCircleLength(la, lo, q.Lat, q.Lon, false);
        ASSERT_TRUE(std::isfinite(d));
        if (!SamePoint(la, lo, q.Lat, q.Lon)) {
            EXPECT_NEAR(d, 1.0 / 1852, 1e-9);
            EXPECT_NEAR(std::fabs(std::remainder(back - c, 360.0)), 0, 1e-3);
        }
    }
}

TEST(GreatCircle, MoveAndMeasureAgreeOnLongAndPolarRoutes)
{
    // a point beyond 90 degrees of longitude from the start (a polar route)
    // lies on the circle at the distance and course it was made with
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> lat(-85, 85), lon(-180, 180), course(0, 360),
        dist(1, 10000);
    for (int i = 0; i < 5000; ++i) {
        const double la = lat(gen), lo = lon(gen), c = course(gen), d = dist(gen);
        const LatLon q = GreatCircleMove(la, lo, d, c);
        EXPECT_NEAR(GreatCircleLength(la, lo, q.Lat, q.Lon, false), d, 1e-7);
        EXPECT_NEAR(std::fabs(std::remainder(GreatCircleCourse(la, lo, q.Lat, q.Lon) - c, 360.0)), 0,
                    1e-7);
        EXPECT_GE(q.Lon, -180.0);
        EXPECT_LT(q.Lon, 180.0);
    }
    // along the meridian and the equator
    LatLon p = GreatCircleMove(10, 20, 600, 0);
    EXPECT_NEAR(p.Lat, 20, 1e-12);
    EXPECT_NEAR(p.Lon, 20, 1e-12);
    p = GreatCircleMove(0, 20, 600, 90);
    EXPECT_NEAR(p.Lat, 0, 1e-12);
    EXPECT_NEAR(p.Lon, 30, 1e-12);
}

TEST(GreatCircle, LongWayFlag)
{
    const double shortWay = GreatCircleLength(0, 100, 0, -100, false);
    EXPECT_NEAR(shortWay, 160 * 60, 1e-9);
    EXPECT_NEAR(GreatCircleLength(0, 100, 0, -100, true), 21600 - shortWay, 1e-9);
}

TEST(Mods, PositiveAndFloorMod)
{
    EXPECT_DOUBLE_EQ(PositiveMod(370, 360), 10);
    EXPECT_DOUBLE_EQ(PositiveMod(-10, 360), 350);
    EXPECT_DOUBLE_EQ(FloorMod(-10, 360), 350);
    EXPECT_DOUBLE_EQ(FloorMod(725, 360), 5);
    // a zero modulus leaves the value as it is instead of dividing by zero
    EXPECT_EQ(FloorMod(5, 0), 5);
    EXPECT_EQ(PositiveMod(-5, 0), -5);
    EXPECT_EQ(WrapLongitude(180.0), -180.0);
    EXPECT_EQ(WrapLongitude(-180.0), -180.0);
    EXPECT_DOUBLE_EQ(WrapLongitude(540.5), -179.5);
    EXPECT_LT(WrapLongitude(-1e-300 - 180.0), 180.0);
    // whole turns of a large value are taken off exactly
    for (const double lon : {360.0 * 1099511627776.0 + 90.0, -1e300, 1e300, 7.3e19, -181.0}) {
        const double w = WrapLongitude(lon);
        EXPECT_GE(w, -180.0) << lon;
        EXPECT_LT(w, 180.0) << lon;
    }
    EXPECT_EQ(WrapLongitude(360.0 * 1099511627776.0 + 90.0), 90.0);
}
