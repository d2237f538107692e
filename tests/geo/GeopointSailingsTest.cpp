// GeoPoint's measuring and moving operations: the design's examples and the
// great-circle route faults built soundly.
#include "geo/Geopoint.h"
#include "geo/Sailings.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(GeopointRhumb, MeasuresAndMovesWithinThePositionsLimits)
{
    // A zero distance has no course of its own, so the bearing from a point to itself is fixed at
    // 0.0 here.
    const GeoPoint rio(-23, -43);
    EXPECT_EQ(rio.RhumbDistance(rio), 0.0);
    EXPECT_EQ(rio.RhumbBearing(rio), 0.0);
    // From 170 to -170 the short way over 180 is 20 degrees, or 1200 minutes, shortened by the
    // cosine of the shared latitude. Going the long way would give 340 degrees.
    EXPECT_NEAR(GeoPoint(10, 170).RhumbDistance(GeoPoint(10, -170)), 1200 * std::cos(10 * DegToRad),
                1e-9);
    GeoPoint p(85, 10);
    // Ten degrees north of 85 would be 95, so the latitude stops at its limit of 89.9 and the
    // longitude stays exactly as it was.
    p.RhumbDestination(600, 0);
    EXPECT_EQ(p.Lat.Degrees(), 89.9);
    EXPECT_EQ(p.Lon.Degrees(), 10.0);
    p.Set(0, 179.5);
    // On the equator 60 miles east are one degree: 179.5 + 1 = 180.5, which wraps to -179.5.
    p.RhumbDestination(60, 90);
    EXPECT_NEAR(p.Lon.Degrees(), -179.5, 1e-12);
    p.Set(60, 10);
    // At latitude 60 the cosine is 0.5, so 30 miles east make 60 minutes of longitude, from 10 to
    // 11.
    p.RhumbDestination(30, 90);
    EXPECT_NEAR(p.Lon.Degrees(), 11, 1e-12);
}

TEST(GeopointGeodesic, MovesByTrueDistanceAndWrapsAtTheAntimeridian)
{
    GeoPoint p(-22.9, -43.2);
    // A zero distance must return the position bit for bit, whatever the course, hence the exact
    // comparisons.
    p.GeodesicDestination(0, 123);
    EXPECT_EQ(p.Lat.Degrees(), -22.9);
    EXPECT_EQ(p.Lon.Degrees(), -43.2);
    p.Set(0, 0);
    // A sphere of 60 miles to the degree would give 0.016667. The expected 0.016749 is 1852 m on
    // the ellipsoid's shorter degree of latitude at the equator, and the tolerance tells the two
    // apart.
    p.GeodesicDestination(1, 0);
    EXPECT_NEAR(p.Lat.Degrees(), 0.016749, 1e-6);
    // a course vector across 180 comes out on the other side, not at the edge
    p.Set(-17, 179.95);
    p.GeodesicDestination(12, 90);
    // Twelve miles at latitude 17 are about 0.209 degrees of longitude, so 179.95 becomes roughly
    // 180.159, that is -179.841.
    EXPECT_GT(p.Lon.Degrees(), -179.85);
    EXPECT_LT(p.Lon.Degrees(), -179.7);
}

TEST(GeopointGreatCircle, PointAtRefusesDistancesBeyondTheRouteOr2700Miles)
{
    const GeoPoint a(10, -30), b(-10, 0);
    const double whole = a.GreatCircleDistance(b);
    GeoPoint out(1, 2);
    // The full length is refused as well as anything longer: the distance must be strictly less
    // than the route.
    EXPECT_FALSE(a.GreatCirclePointAt(b, whole, out));
    EXPECT_FALSE(a.GreatCirclePointAt(b, whole + 1, out));
    // This route is 100 degrees, or 6000 miles, long, so the refusal comes from the limit on the
    // distance and not from the route's end.
    EXPECT_FALSE(GeoPoint(0, 0).GreatCirclePointAt(GeoPoint(0, 100), 2700.5, out));
    // The three refused calls must leave the caller's point alone.
    EXPECT_EQ(out.Lat.Degrees(), 1);
    EXPECT_EQ(out.Lon.Degrees(), 2);
    ASSERT_TRUE(a.GreatCirclePointAt(b, 1000, out));
    // The two checks together put the point on the arc: a point off the circle would have
    // distances that add up to more than the whole route.
    EXPECT_NEAR(a.GreatCircleDistance(out), 1000, 1e-7);
    EXPECT_NEAR(out.GreatCircleDistance(b), whole - 1000, 1e-7);
    // a polar route: beyond 90 degrees of longitude from the start
    const GeoPoint c(60, 0), d(60, 170);
    ASSERT_TRUE(c.GreatCirclePointAt(d, 2500, out));
    EXPECT_NEAR(c.GreatCircleDistance(out) + out.GreatCircleDistance(d), c.GreatCircleDistance(d),
                1e-6);
    // The route is about 3585 miles long, so 2500 miles lie beyond its middle near the pole. A
    // longitude difference taken from an arcsine alone could not exceed 90 degrees.
    EXPECT_GT(out.Lon.Degrees(), 90);
}

TEST(GeopointGreatCircle, RouteLegsFollowTheCircleToTheEnd)
{
    struct Route {
        GeoPoint start, end;
    };
    const Route routes[] = {
        {GeoPoint(10, -30), GeoPoint(-10, 0)},       // across the equator
        {GeoPoint(-23, -43), GeoPoint(38.7, -9.1)},  // a 2062 nm route and more
        {GeoPoint(10, 20), GeoPoint(40, 20)},        // a meridian
        {GeoPoint(0, -20), GeoPoint(0, 15)},         // the equator
        {GeoPoint(50, 170), GeoPoint(40, -120)},     // across 180
    };
    for (const Route& r : routes) {
        const double whole = r.start.GreatCircleDistance(r.end);
        for (const int parts : {1, 3, 7}) {
            // The leg is a hair shorter than an equal part, so whole / leg comes out just above a
            // whole number. The tiny remainder must not become an extra leg.
            const double leg = whole / parts - 1e-9;
            int count = 0;
            std::vector<double> lats, lons;
            r.start.GreatCircleSegments(r.end, leg, count, lats, lons);
            ASSERT_EQ(count, parts);
            ASSERT_EQ(lats.size(), size_t(parts));
            for (int i = 0; i < count; ++i) {
                // The check has to come before the GeoPoint is built, because a coordinate refuses
                // NaN and would show a plain number instead.
                ASSERT_TRUE(std::isfinite(lats[i]) && std::isfinite(lons[i]));
                const GeoPoint p(lats[i], lons[i]);
                // Point i closes leg i + 1, so the start itself is not in the lists.
                EXPECT_NEAR(r.start.GreatCircleDistance(p), leg * (i + 1), 1e-6) << i;
                EXPECT_NEAR(p.GreatCircleDistance(r.end), whole - leg * (i + 1), 1e-6) << i;
            }
            // the last leg ends on the end point
            EXPECT_NEAR(GeoPoint(lats.back(), lons.back()).GreatCircleDistance(r.end), 0, 1e-6);
        }
    }
}

TEST(GeopointGreatCircle, SegmentsWithALegLongerThanTheRouteOrNoLeg)
{
    const GeoPoint a(-23, -43), b(-22, -41);
    int count = -1;
    std::vector<double> lats, lons;
    // The route is only about 126 miles long, so the single leg is cut at the end point rather
    // than run on for 5000 miles.
    a.GreatCircleSegments(b, 5000, count, lats, lons);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(GeoPoint(lats[0], lons[0]).GreatCircleDistance(b), 0, 1e-9);
    // The lists still hold the point from the call above, so an unusable leg must also empty them.
    // A leg of 1e-7 miles would ask for more than a billion points.
    for (const double leg : {0.0, -10.0, std::nan(""), 1e-7}) {
        a.GreatCircleSegments(b, leg, count, lats, lons);
        EXPECT_EQ(count, 0) << leg;
        EXPECT_TRUE(lats.empty());
    }
}

TEST(GeopointGreatCircle, StepIsTheSphericalDirectSolution)
{
    const GeoPoint start(10, -30);
    double lat = 0, lon = 0;
    // from the start of a route northern, onto the southern hemisphere
    start.GreatCircleStep(-5, -10, lat, lon, 135, 600);
    EXPECT_LT(lat, -5);
    // The step is measured from the position passed in, (-5, -10), and not from the object's own
    // (10, -30).
    EXPECT_NEAR(GeoPoint(-5, -10).GreatCircleDistance(GeoPoint(lat, lon)), 600, 1e-7);
    // Due east on the equator 120 miles are two degrees: 179 + 2 = 181, which comes out as -179.
    start.GreatCircleStep(0, 179, lat, lon, 90, 120);
    EXPECT_NEAR(lat, 0, 1e-12);
    EXPECT_NEAR(lon, -179, 1e-9);
}

TEST(GeopointQuadrant, OffsetsAndQuadrants)
{
    const GeoPoint a(-23, -43);
    double ew = -1, ns = -1;
    char q = 'x';
    // The odd starting values of ew, ns and q show that each output is written even when both
    // points are the same.
    a.QuadrantOffset(a, ew, ns, q);
    EXPECT_EQ(ew, 0);
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(q, '1') << "no quadrant is left over from an earlier reading";
    struct Case {
        double lat, lon;
        char quadrant;
    };
    // Quadrants run clockwise from north-east: 1 NE, 2 SE, 3 SW, 4 NW. On the axes, due east
    // counts as 2 and due north as 4.
    const Case cases[] = {{-22, -42, '1'}, {-24, -42, '2'}, {-23, -42, '2'},
                          {-24, -44, '3'}, {-22, -44, '4'}, {-22, -43, '4'}};
    for (const Case& c : cases) {
        a.QuadrantOffset(GeoPoint(c.lat, c.lon), ew, ns, q);
        EXPECT_EQ(q, c.quadrant) << c.lat << " " << c.lon;
        // Offsets are sizes without a sign; the direction is carried by the quadrant alone.
        EXPECT_GE(ew, 0);
        EXPECT_GE(ns, 0);
    }
    a.QuadrantOffset(GeoPoint(-22, -42), ew, ns, q);
    EXPECT_NEAR(ns, 60, 1e-9);
    // The east-west offset is scaled at the mean latitude, here -22.5, halfway between -23 and
    // -22.
    EXPECT_NEAR(ew, 60 * std::cos(-22.5 * DegToRad), 1e-9);
    // across 180 the short way
    GeoPoint(0, 179.5).QuadrantOffset(GeoPoint(0.5, -179.5), ew, ns, q);
    EXPECT_EQ(q, '1');
    EXPECT_NEAR(ew, 60 * std::cos(0.25 * DegToRad), 1e-9);
}

TEST(GeopointProjections, UtmBothWaysAndDatumDirections)
{
    double n = 0, e = 0;
    QString zone;
    // Longitude 45 gives zone 38, as (45 + 180) / 6 = 37.5 and zones count from 1. The latitude
    // lies south of band C, so the letter is A, and the way back must accept it.
    GeoPoint(-85, 45).ToUtm(n, e, zone);
    EXPECT_EQ(zone, QStringLiteral("38A"));
    GeoPoint back;
    ASSERT_TRUE(back.FromUtm(n, e, zone));
    EXPECT_NEAR(back.Lat.Degrees(), -85, 1e-8);
    GeoPoint(33.3, 44.4).ToUtm(n, e, zone);
    EXPECT_EQ(zone, QStringLiteral("38S"));
    // without a letter FromUtm takes the north
    ASSERT_TRUE(back.FromUtm(n, e, QStringLiteral("38")));
    EXPECT_NEAR(back.Lat.Degrees(), 33.3, 1e-8);
    EXPECT_NEAR(back.Lon.Degrees(), 44.4, 1e-8);
    // A zone without a number is refused, and the position read before stays in place.
    EXPECT_FALSE(back.FromUtm(n, e, QStringLiteral("S")));
    EXPECT_NEAR(back.Lat.Degrees(), 33.3, 1e-8);
    // The lower edge of a band belongs to it: -80 is already C.
    EXPECT_EQ(GeoPoint::UtmBandLetter(-80), 'C');

    const GeoPoint rio(-22.9, -43.2);
    double lat = 7, lon = 8;
    // The first argument is the direction and the second the datum type. An unknown type or
    // direction returns 0 and leaves lat and lon at their markers.
    EXPECT_EQ(rio.ConvertDatum(0, 9, lat, lon), 0);
    EXPECT_EQ(rio.ConvertDatum(2, 1, lat, lon), 0);
    EXPECT_EQ(lat, 7);
    EXPECT_EQ(lon, 8);
    // direction 1 is Corrego Alegre to WGS-84 whatever the type
    double lat1 = 0, lon1 = 0;
    EXPECT_EQ(rio.ConvertDatum(1, 0, lat, lon), 1);
    EXPECT_EQ(rio.ToWgs84(1, lat1, lon1), 1);
    // Exact equality holds because both routes must run the same conversion; a tolerance would
    // hide a different one.
    EXPECT_EQ(lat, lat1);
    EXPECT_EQ(lon, lon1);
    EXPECT_EQ(rio.ConvertDatum(0, 1, lat, lon), 1);
    EXPECT_EQ(rio.FromWgs84(1, lat1, lon1), 1);
    EXPECT_EQ(lat, lat1);
}
