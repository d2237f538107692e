// Closest point of approach: the design's examples, and agreement with a
// step-by-step simulation of both ships on the WGS-84 ellipsoid.
#include "geo/Utilities.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kD2R = kPi / 180;

struct Cpa {
    bool ok = false;
    GeoPoint ownAtCpa;
    double run = -1, range = -1, distance = -1, bearing = -1, tcpa = -1;
};

Cpa Compute(GeoPoint own, double oc, double os, GeoPoint other, double tc, double ts)
{
    Cpa r;
    r.ok = Utilities().ComputeCPA(r.ownAtCpa, own, oc, os, other, tc, ts, &r.run, &r.range,
                                  &r.distance, &r.bearing, &r.tcpa);
    return r;
}

// A ship on the ellipsoid holding course and speed, moved in small steps.
struct Ship {
    double phi, lam; // radians
    double course;   // radians
    double knots;

    static double M(double phi)
    {
        const double e2 = 0.0066943799901413165;
        const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
        return 6378137.0 * (1 - e2) / std::pow(w, 1.5);
    }
    static double N(double phi)
    {
        const double e2 = 0.0066943799901413165;
        return 6378137.0 / std::sqrt(1 - e2 * std::sin(phi) * std::sin(phi));
    }
    void Step(double seconds)
    {
        const double m = knots * 1852.0 * seconds / 3600.0;
        const double mid = phi + 0.5 * m * std::cos(course) / M(phi);
        phi += m * std::cos(course) / M(mid);
        lam += m * std::sin(course) / (N(mid) * std::cos(mid));
    }
    // Metres apart of two nearby ships.
    static double Apart(const Ship& a, const Ship& b)
    {
        const double mid = (a.phi + b.phi) / 2;
        double dl = b.lam - a.lam;
        dl -= 2 * kPi * std::round(dl / (2 * kPi));
        return std::hypot((b.phi - a.phi) * M(mid), dl * N(mid) * std::cos(mid));
    }
};

struct Simulated {
    double range0;     // nm
    double minimum;    // nm
    double seconds;    // time of the minimum
    double closing;    // nm per second at the start (positive when approaching)
};

// Nautical miles apart after some time.
double SimulatedApart(Ship own, Ship other, double seconds)
{
    const double dt = 0.5;
    for (double t = 0; t < seconds; t += dt) {
        const double step = std::min(dt, seconds - t);
        own.Step(step);
        other.Step(step);
    }
    return Ship::Apart(own, other) / 1852;
}

Simulated Simulate(Ship own, Ship other)
{
    Simulated s{};
    s.range0 = Ship::Apart(own, other) / 1852;
    s.minimum = s.range0;
    {
        Ship a = own, b = other;
        a.Step(1);
        b.Step(1);
        s.closing = s.range0 - Ship::Apart(a, b) / 1852;
    }
    const double dt = 0.5;
    for (double t = dt; t < 36000; t += dt) {
        own.Step(dt);
        other.Step(dt);
        const double d = Ship::Apart(own, other) / 1852;
        if (d > s.minimum)
            break;
        s.minimum = d;
        s.seconds = t;
    }
    return s;
}

} // namespace

TEST(ComputeCpa, SameCourseAndSpeedMeetsNow)
{
    const GeoPoint own(-23, -43), other(-22.9, -42.9);
    const Cpa r = Compute(own, 45, 12, other, 45, 12);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.tcpa, 0);
    EXPECT_DOUBLE_EQ(r.distance, r.range);
    EXPECT_NEAR(r.range, own.RhumbDistance(other), 1e-12);
    EXPECT_NEAR(r.bearing, own.RhumbBearing(other), 1e-12);
    EXPECT_NEAR(r.run, 0, 1e-9);
}

TEST(ComputeCpa, RecedingOrTooSlowTargetsAreNotApproaching)
{
    const GeoPoint own(-23, -43);
    GeoPoint astern = own;
    astern.RhumbDestination(2, 180);
    Cpa r;
    r.ownAtCpa.Set(1, 2);
    // astern, moving away faster than the own ship follows
    r.ok = Utilities().ComputeCPA(r.ownAtCpa, own, 0, 10, astern, 180, 15, &r.run, &r.range,
                                  &r.distance, &r.bearing, &r.tcpa);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.tcpa, 0);
    EXPECT_EQ(r.run, -1);
    EXPECT_EQ(r.range, -1);
    EXPECT_EQ(r.distance, -1);
    EXPECT_EQ(r.bearing, -1);
    EXPECT_EQ(r.ownAtCpa.Lat.Degrees(), 1);
    // closing so slowly that the closest point lies beyond 65535 hours
    GeoPoint ahead = own;
    ahead.RhumbDestination(10, 0);
    r = Compute(own, 0, 1e-5, ahead, 0, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.tcpa, 0);
    // and not a number
    EXPECT_FALSE(Compute(own, 0, std::nan(""), ahead, 0, 0).ok);
}

TEST(ComputeCpa, HeadOnOnAMeridianTakesTheSameTimeAtAnyLatitude)
{
    for (const double lat : {0.0, 60.0, -70.0}) {
        const GeoPoint own(lat - 5.0 / 60, -43), other(lat + 5.0 / 60, -43);
        const Cpa r = Compute(own, 0, 10, other, 180, 10);
        ASSERT_TRUE(r.ok) << lat;
        // ten minutes of latitude closed at 20 knots of 1852 m
        const double metres = 10 * Ship::M(lat * kD2R) * kPi / 10800;
        const double seconds = metres / 1852 / 20 * 3600;
        EXPECT_NEAR(r.tcpa, seconds, 0.01 * seconds) << lat;
        EXPECT_NEAR(r.distance, 0, 1e-3) << lat;
        EXPECT_NEAR(r.bearing, 0, 1e-9);
        EXPECT_NEAR(r.ownAtCpa.Lat.Degrees(), lat, 0.01 * 10 / 60);
    }
    // the equator's example: about 1791 s
    const Cpa r = Compute(GeoPoint(-5.0 / 60, 0), 0, 10, GeoPoint(5.0 / 60, 0), 180, 10);
    EXPECT_NEAR(r.tcpa, 1791, 1);
}

TEST(ComputeCpa, ShipsEitherSideOfTheAntimeridian)
{
    const Cpa r = Compute(GeoPoint(-17, 179.95), 90, 10, GeoPoint(-17, -179.95), 270, 10);
    ASSERT_TRUE(r.ok);
    const double nm = 0.1 * 60 * std::cos(17 * kD2R);
    EXPECT_NEAR(r.range, nm, 1e-6);
    EXPECT_NEAR(r.tcpa, nm / 20 * 3600, 0.01 * nm / 20 * 3600);
    EXPECT_NEAR(r.distance, 0, 1e-3);
    EXPECT_NEAR(r.bearing, 90, 1e-9);
    EXPECT_NEAR(std::fabs(r.ownAtCpa.Lon.Degrees()), 180, 1e-3);
}

TEST(ComputeCpa, AgreesWithAStepByStepSimulationOnTheEllipsoid)
{
    std::mt19937 gen(2026);
    std::uniform_real_distribution<double> lat(-70, 70), lon(-180, 180), course(0, 360),
        speed(3, 30), range(1, 20);
    int approaching = 0;
    for (int i = 0; i < 1000; ++i) {
        const double la = lat(gen), lo = lon(gen);
        Ship own{la * kD2R, lo * kD2R, course(gen) * kD2R, speed(gen)};
        // the target placed by a short run from the own ship on a random bearing
        Ship place{own.phi, own.lam, course(gen) * kD2R, range(gen) * 3600};
        place.Step(1); // one second at range * 3600 knots: the range in nm
        Ship other{place.phi, place.lam, course(gen) * kD2R, speed(gen)};
        const Simulated sim = Simulate(own, other);
        const GeoPoint ownPos(own.phi / kD2R, own.lam / kD2R);
        // a target placed across the antimeridian comes back into -180..180
        const GeoPoint otherPos(other.phi / kD2R, std::remainder(other.lam / kD2R, 360.0));
        const Cpa r = Compute(ownPos, own.course / kD2R, own.knots, otherPos, other.course / kD2R,
                              other.knots);
        const std::string what = "case " + std::to_string(i) + " lat " + std::to_string(la) +
                                 " sim " + std::to_string(sim.seconds) + " speeds " +
                                 std::to_string(own.knots) + " " + std::to_string(other.knots);
        // Passing so nearly abeam that the range barely changes (within a
        // hundredth of the relative speed, half a degree off the beam): the
        // two models may part on which side of the turning point it lies.
        const double relative =
            std::hypot(other.knots * std::sin(other.course) - own.knots * std::sin(own.course),
                       other.knots * std::cos(other.course) - own.knots * std::cos(own.course)) /
            3600;
        const double undecided = std::max(1e-6, 0.01 * relative);
        if (sim.closing < -undecided) {
            EXPECT_FALSE(r.ok) << what;
            continue;
        }
        if (sim.closing < undecided || sim.seconds >= 35999)
            continue; // too near the turning point to call
        ASSERT_TRUE(r.ok) << what;
        ++approaching;
        EXPECT_NEAR(r.range, sim.range0, 0.01 * sim.range0) << what;
        // at the time found the ships are as close as they come
        EXPECT_LE(SimulatedApart(own, other, r.tcpa) - sim.minimum, 0.01 * sim.range0) << what;
        // and where they pass well within the present range, the time is
        // the simulation's (a pass near the present range has a flat minimum)
        if (sim.minimum < 0.5 * sim.range0) {
            EXPECT_NEAR(r.tcpa, sim.seconds, 0.01 * sim.seconds + 0.5) << what;
        }
        EXPECT_NEAR(r.distance, sim.minimum, 0.01 * sim.range0) << what;
        // also on slow encounters of hours at high latitudes, where the
        // plane's scale changes along the way
        EXPECT_NEAR(r.run, own.knots * r.tcpa / 3600, 0.01 * own.knots * r.tcpa / 3600 + 1e-6)
            << what;
    }
    EXPECT_GT(approaching, 200);
}
