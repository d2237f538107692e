// The own ship: leg geometry against GeographicLib's rhumb lines and
// geodesics, the passing of a destination, the hull centre from AIS
// distances, and the drawing angles.
#include "GoldenSection.h"
#include "geo/Sailings.h"
#include "shell/Globals.h"
#include "traffic/HullDimensions.h"
#include "traffic/Vessel.h"
#include "traffic/VesselSettings.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const GeographicLib::Geodesic& Wgs84()
{
    return GeographicLib::Geodesic::WGS84();
}

// Built once, on the first call, from the same WGS84 axis and flattening that the geodesic uses,
// so rhumb and geodesic distances refer to one ellipsoid and can be compared to fractions of a
// metre.
const GeographicLib::Rhumb& Rhumb84()
{
    static const GeographicLib::Rhumb rhumb(GeographicLib::Constants::WGS84_a(),
                                            GeographicLib::Constants::WGS84_f());
    return rhumb;
}

struct LatLonD {
    double lat;
    double lon;
};

// Signed distance (nm, positive to starboard) from v to the rhumb line through
// o and d extended both ways: the geodesic distance to its nearest point,
// found by golden-section search along the line.
double OracleXte(LatLonD o, LatLonD d, LatLonD v)
{
    double length = 0.0;
    double azimuth = 0.0;
    Rhumb84().Inverse(o.lat, o.lon, d.lat, d.lon, length, azimuth);
    const GeographicLib::RhumbLine line = Rhumb84().Line(o.lat, o.lon, azimuth);
    // Geodesic metres from the point s metres along the rhumb line to the vessel. This is the
    // function the search minimises, and golden-section search needs it to fall to a single lowest
    // point and then rise within the interval.
    const auto distanceAt = [&](double s) {
        double lat = 0.0;
        double lon = 0.0;
        line.Position(s, lat, lon);
        double metres = 0.0;
        Wgs84().Inverse(lat, lon, v.lat, v.lon, metres);
        return metres;
    };
    // The interval reaches one leg length plus 10 km before the origin and as far past the
    // destination. The grid puts ships from 0.3 leg lengths behind to 1.4 along, so the nearest
    // point lies well inside. A 1 nm leg is searched from -11852 m to 13704 m.
    const double s = GoldenSectionMinimum(distanceAt, -length - 10000.0, 2.0 * length + 10000.0, 1e-4);
    double lat = 0.0;
    double lon = 0.0;
    line.Position(s, lat, lon);
    double metres = 0.0;
    double aziLine = 0.0;
    double aziBack = 0.0;
    double toVessel = 0.0;
    // Run again at the minimum, this time for the azimuth from the line to the vessel as well,
    // which decides the side.
    Wgs84().Inverse(lat, lon, v.lat, v.lon, metres, toVessel, aziBack);
    aziLine = azimuth;
    const double side = std::sin((toVessel - aziLine) * DegToRad);
    return (side >= 0.0 ? 1.0 : -1.0) * metres / MetresPerNm;
}

struct XteCase {
    LatLonD o, d, v;
    // This and the offset say how the vessel was placed and appear only in failure messages. The
    // expected value comes from OracleXte, which works from the three positions alone.
    double along;  // fraction of the leg
    double offset; // nm, positive to starboard
};

// A negative distance runs backwards along the same line, which is how the grid gets points behind
// the origin.
LatLonD RhumbPoint(LatLonD o, double azimuth, double nm)
{
    LatLonD p{};
    Rhumb84().Direct(o.lat, o.lon, azimuth, nm * MetresPerNm, p.lat, p.lon);
    return p;
}

LatLonD GeodesicPoint(LatLonD o, double azimuth, double nm)
{
    LatLonD p{};
    Wgs84().Direct(o.lat, o.lon, azimuth, nm * MetresPerNm, p.lat, p.lon);
    return p;
}

// Builds 10 origins x 16 courses x 4 lengths x 5 places along the leg x 11 offsets, 35200 cases.
// The origins include both hemispheres, latitudes up to 70 degrees and longitudes close to 180,
// where legs cross the date line: 50 nm east from 45 N 179.7 E covers more than a degree of
// longitude.
std::vector<XteCase> XteGrid()
{
    std::vector<XteCase> cases;
    const LatLonD origins[] = {{0.0, 10.0},    {30.0, -40.0}, {-30.0, 150.0}, {58.0, 11.5},  {-58.0, -70.0},
                               {70.0, 20.0},   {-70.0, 0.0},  {45.0, 179.7},  {-45.0, -179.7}, {58.0, 179.9}};
    const double lengths[] = {1.0, 5.0, 20.0, 50.0};
    const double alongs[] = {-0.3, 0.0, 0.5, 1.0, 1.4};
    // In nm. 0.0003 lies below the 0.0005 under which the test does not judge the side, and 0.001
    // lies just above it.
    const double offsets[] = {0.0, 0.0003, 0.001, 0.05, 0.5, 2.0};
    for (const LatLonD o : origins)
        for (int k = 0; k < 16; ++k) {
            const double course = k * 22.5;
            for (const double length : lengths) {
                const LatLonD d = RhumbPoint(o, course, length);
                for (const double along : alongs) {
                    const LatLonD foot = RhumbPoint(o, course, along * length);
                    for (const double offset : offsets)
                        for (const double sign : {1.0, -1.0}) {
                            // Zero offset to port is the same point as zero offset to starboard,
                            // so it is taken once.
                            if (offset == 0.0 && sign < 0)
                                continue;
                            // The vessel is set off at a right angle from the foot on the rhumb
                            // line, along a geodesic, the same kind of distance the oracle
                            // measures.
                            const LatLonD v = GeodesicPoint(foot, course + 90.0 * sign, offset);
                            cases.push_back({o, d, v, along, offset * sign});
                        }
                }
            }
        }
    return cases;
}

} // namespace

TEST(VesselLeg, CrossTrackErrorFollowsTheRhumbLineOnEveryLegOfTheGrid)
{
    const std::vector<XteCase> cases = XteGrid();
    int wrongSign = 0;
    int wrongLetter = 0;
    int outside = 0;
    double worst = 0.0;
    Vessel vessel;
    for (const XteCase& c : cases) {
        // One vessel serves all cases, so origin and position must both be set before it is asked,
        // or the answer would belong to the previous leg.
        vessel.SetLegOrigin(c.o.lat, c.o.lon);
        vessel.SetPosition(c.v.lat, c.v.lon, 10);
        const GeoPoint destination(c.d.lat, c.d.lon);
        const double ours = vessel.CrossTrackError(destination);
        const double oracle = OracleXte(c.o, c.d, c.v);
        const double error = std::fabs(ours - oracle);
        worst = std::max(worst, error);
        // The allowance is 1% of the distance, but not less than 0.0005 nm, about 0.9 m. The two
        // meet at 0.05 nm; at 2 nm the allowance is 0.02 nm.
        if (error > std::max(0.0005, 0.01 * std::fabs(oracle))) {
            ++outside;
            ADD_FAILURE() << "O " << c.o.lat << "," << c.o.lon << " D " << c.d.lat << "," << c.d.lon << " along "
                          << c.along << " offset " << c.offset << ": ours " << ours << " oracle " << oracle;
        }
        // Close to the line rounding alone can choose the side, so sign and letter are judged only
        // beyond 0.0005 nm.
        if (std::fabs(oracle) > 0.0005) {
            // The letter starts as neither L nor R, so a call that leaves it unset counts as
            // wrong.
            char side = '?';
            vessel.SteerSide(destination, side);
            wrongSign += (ours > 0) != (oracle > 0);
            // The letter is the way to steer back, opposite to the side the ship is on: a positive
            // error, ship to starboard, wants L.
            wrongLetter += side != (oracle > 0 ? 'L' : 'R');
        }
        // Ends the run at the 21st failure so that a general fault does not flood the log. The
        // largest difference printed below then covers only the cases reached.
        if (outside > 20)
            break;
    }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongSign, 0);
    EXPECT_EQ(wrongLetter, 0);
    std::printf("XTE grid: %zu cases, largest difference from the geodesic %.6f nm\n", cases.size(), worst);
}

TEST(VesselLeg, DegenerateLegs)
{
    Vessel vessel;
    // a leg of no length (a point dropped where the ship was): no track to
    // be off, nothing to pass, wherever the ship goes
    vessel.SetLegOrigin(10.0, 20.0);
    const GeoPoint origin(10.0, 20.0);
    for (const double away : {0.0, 1.0 / 60.0, -0.5}) {
        // The longitude is always one minute east of the origin, so even with no change of
        // latitude the ship has left the point.
        vessel.SetPosition(10.0 + away, 20.0 + 1.0 / 60.0, 10);
        EXPECT_EQ(vessel.CrossTrackError(origin), 0.0) << away;
        EXPECT_FALSE(vessel.HasPassedPoint(origin)) << away;
    }
    // on the line and on its extension past the destination
    vessel.SetLegOrigin(0.0, 0.0);
    for (const double lat : {0.5, 1.0, 3.0}) {
        vessel.SetPosition(lat, 0.0, 10);
        // The leg runs due north on the meridian and the ship stays on it, so the error must be
        // exactly zero, not merely small.
        EXPECT_EQ(vessel.CrossTrackError(GeoPoint(1.0, 0.0)), 0.0) << lat;
    }
}

TEST(VesselLeg, AbeamOfTheDestinationIsNotPassedAHairBeyondIs)
{
    Vessel vessel;
    const GeoPoint destination(10.0, 20.0);
    vessel.SetLegOrigin(9.0, 20.0); // bearing from the destination 180
    GeoPoint abeam = destination;
    abeam.RhumbDestination(1.0, 90.0);
    vessel.SetPosition(abeam.Lat.Degrees(), abeam.Lon.Degrees(), 10);
    // Checks the construction first: if the bearing were not 90, the next expectation would say
    // nothing about the limit itself.
    ASSERT_DOUBLE_EQ(destination.RhumbBearing(abeam), 90.0);
    EXPECT_FALSE(vessel.HasPassedPoint(destination));
    GeoPoint beyond = destination;
    beyond.RhumbDestination(1.0, 89.9999);
    vessel.SetPosition(beyond.Lat.Degrees(), beyond.Lon.Degrees(), 10);
    ASSERT_NEAR(destination.RhumbBearing(beyond), 89.9999, 1e-7);
    EXPECT_TRUE(vessel.HasPassedPoint(destination));
    vessel.SetPosition(9.5, 20.0, 10);
    EXPECT_FALSE(vessel.HasPassedPoint(destination));
}

TEST(VesselHull, AisDistancesGiveSizeAndOffsetsPairByPair)
{
    // Distances from the antenna to bow, stern, port and starboard, then the expected hull. Length
    // is a + b and beam c + d; the offsets place the antenna relative to the centre, x = (c - d) /
    // 2 and y = (b - a) / 2. The first row gives (1 - 2) / 2 = -0.5 and (1 - 10) / 2 = -4.5.
    struct Row {
        unsigned a, b, c, d;
        unsigned length, beam;
        bool hasX, hasY;
        double x, y;
    };
    const Row rows[] = {
        {10, 1, 1, 2, 11, 3, true, true, -0.5, -4.5},     // the Hakefjord own ship
        {100, 20, 5, 5, 120, 10, true, true, 0.0, -40.0},
        {100, 20, 0, 10, 120, 10, false, true, 0.0, -40.0}, // port distance not given
        {0, 0, 0, 0, 0, 0, false, false, 0.0, 0.0},
    };
    for (const Row& r : rows) {
        const HullDimensions h = HullFromAisDistances(r.a, r.b, r.c, r.d);
        EXPECT_EQ(h.Length, r.length);
        EXPECT_EQ(h.Beam, r.beam);
        EXPECT_EQ(h.HasOffsetX, r.hasX);
        EXPECT_EQ(h.HasOffsetY, r.hasY);
        // An offset is compared only when its flag is set, so the zeros in rows without one are
        // not expectations. A missing port distance drops x but leaves the beam and y.
        if (r.hasX) {
            EXPECT_DOUBLE_EQ(h.OffsetX, r.x);
        }
        if (r.hasY) {
            EXPECT_DOUBLE_EQ(h.OffsetY, r.y);
        }
    }
}

TEST(VesselHull, ReferencePositionLiesAheadAndToStarboardOfTheAntenna)
{
    Vessel vessel;
    vessel.SetPosition(57.98495, 11.73906, 4);
    vessel.ApplyAisDistances(10, 1, 1, 2);
    EXPECT_DOUBLE_EQ(vessel.GetVectorHeightMeters(), 11.0);
    EXPECT_DOUBLE_EQ(vessel.GetVectorWidthMeters(), 3.0);
    EXPECT_DOUBLE_EQ(vessel.AntennaOffsetY(), -4.5);
    EXPECT_DOUBLE_EQ(vessel.AntennaOffsetX(), -0.5);
    for (const double course : {0.0, 33.0, 200.0, 359.5}) {
        vessel.SetHeading(0.0, false); // no heading: the course leads
        vessel.SetCourse(course);
        GeoPoint centre;
        // The antenna offsets are negative, to port and aft of the centre, so the centre lies the
        // other way, and the result must agree within a millimetre.
        ASSERT_TRUE(vessel.ReferencePosition(&centre));
        // The oracle: 0.5 m to starboard, then 4.5 m ahead.
        LatLonD p = GeodesicPoint({57.98495, 11.73906}, course + 90.0, 0.5 / MetresPerNm);
        p = GeodesicPoint(p, course, 4.5 / MetresPerNm);
        double metres = 0.0;
        Wgs84().Inverse(p.lat, p.lon, centre.Lat.Degrees(), centre.Lon.Degrees(), metres);
        EXPECT_LT(metres, 0.001) << course;
    }
    GeoPoint none;
    EXPECT_FALSE(vessel.ReferencePosition(nullptr));
    Vessel plain;
    // Without hull distances the reference position is the vessel's own position, here the
    // starting one.
    ASSERT_TRUE(plain.ReferencePosition(&none));
    EXPECT_DOUBLE_EQ(none.Lat.Degrees(), -22.5);
    EXPECT_DOUBLE_EQ(none.Lon.Degrees(), -43.0);
}

TEST(VesselDrawing, ScreenAnglesAreBroughtIntoTheCircle)
{
    struct Row {
        double direction, rotation, angle;
    };
    // The angle is 90 - direction - rotation, brought into 0 to 360. The first row gives 90 - 200
    // - 270 = -380, which needs 360 added twice to reach 340.
    const Row rows[] = {{200.0, 270.0, 340.0}, {0.0, 0.0, 90.0}, {90.0, 0.0, 0.0},
                        {80.0, 0.0, 10.0},     {359.0, 0.0, 91.0}, {350.0, 120.0, 340.0}};
    for (const Row& r : rows)
        EXPECT_NEAR(ScreenAngle(r.direction, r.rotation), r.angle, 1e-12) << r.direction << " " << r.rotation;
}

TEST(VesselGlobals, OwnShipStartsWhereTheDesignPutsIt)
{
    // Read from a new Vessel rather than the global one, whose state another test may have
    // changed.
    const Vessel fresh;
    double lat = 0.0;
    double lon = 0.0;
    ASSERT_TRUE(fresh.GetPosition(lat, lon));
    EXPECT_DOUBLE_EQ(lat, -22.5);
    EXPECT_DOUBLE_EQ(lon, -43.0);
    EXPECT_EQ(fresh.GetPositionMode(), 2);
    EXPECT_EQ(fresh.GetTrailCount(), 0);
    EXPECT_FALSE(OwnVessel.EditProperties(0));
    EXPECT_EQ(CpaMarker.GetPointCount(), 1);
}

TEST(VesselSettingsPort, WritesAndReadsTheOwnShip)
{
    Vessel ship;
    // The port works on the ship it is given: values written through it are read back below partly
    // from the port and partly from the ship itself.
    VesselSettings port(ship);
    EXPECT_TRUE(port.HasPosition());
    EXPECT_DOUBLE_EQ(port.Latitude(), -22.5);
    port.SetMode(4);
    port.SetContact(QStringLiteral("PY2 VHF"));
    port.SetOrientedSymbol(true);
    port.SetProtectedSymbol(false);
    port.SetSymbolZoom(1.5);
    port.SetVectorSize(4.2, 12.5);
    port.SetAntennaOffsetX(-0.5);
    port.SetAntennaOffsetY(-4.5);
    port.SetPosition(95.0, -181.0); // limited as every position is
    port.SetMagneticVariation(21.5);
    EXPECT_EQ(ship.GetPositionMode(), 4);
    EXPECT_EQ(port.Contact(), QStringLiteral("PY2 VHF"));
    EXPECT_TRUE(port.OrientedSymbol());
    EXPECT_FALSE(port.ProtectedSymbol());
    EXPECT_DOUBLE_EQ(port.SymbolZoom(), 1.5);
    EXPECT_DOUBLE_EQ(ship.GetVectorWidthMeters(), 4.2);
    EXPECT_DOUBLE_EQ(port.VectorHeight(), 12.5);
    EXPECT_DOUBLE_EQ(ship.AntennaOffsetX(), -0.5);
    EXPECT_DOUBLE_EQ(port.AntennaOffsetY(), -4.5);
    // Out-of-range positions are held at the limit, not wrapped: 95 becomes 89.9, and -181 becomes
    // -180 rather than 179.
    EXPECT_DOUBLE_EQ(port.Latitude(), 89.9);
    EXPECT_DOUBLE_EQ(port.Longitude(), -180.0);
    EXPECT_DOUBLE_EQ(ship.MagneticVariation(), 21.5);
}
