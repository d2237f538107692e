// The chart datum shift through geocentric coordinates.
#include "geo/Ellipsoids.h"
#include "geo/Geopoint.h"
#include "geo/Utilities.h"
#include "GeodesyTables.h"

#include <cmath>
#include <gtest/gtest.h>

using geodesytables::MetresApart;

TEST(DatumShiftTest, Wgs84AndUnknownCodesChangeNothing)
{
    // The comparisons are exact on purpose: a trip through geocentric coordinates and back could
    // change the last digits even with no shift, so these codes must leave both values untouched.
    for (const int code : {DatumWgs84, -1, 102, 5000}) {
        for (const int16_t direction : {int16_t(0), int16_t(1)}) {
            double lat = -22.9, lon = -43.2;
            Utilities().DatumShift(direction, lat, lon, code);
            EXPECT_EQ(lat, -22.9) << code;
            EXPECT_EQ(lon, -43.2) << code;
        }
    }
}

TEST(DatumShiftTest, ThereAndBackWithinACentimetre)
{
    // Corrego Alegre over Brazil, NAD-83 (an ellipsoid change alone) anywhere
    struct Area {
        int code;
        double south, north, west, east, step;
    };
    // The NAD-83 grid ends at longitude 172.5, the last step not past 179, so the antimeridian is
    // visited once, as -180.
    const Area areas[] = {{DatumCorregoAlegre, -34, 6, -74, -28, 2.5},
                          {DatumNad83, -80, 80, -180, 179, 7.5}};
    const Utilities u;
    for (const Area& a : areas) {
        for (double lat = a.south; lat <= a.north; lat += a.step) {
            for (double lon = a.west; lon <= a.east; lon += a.step) {
                double la = lat, lo = lon;
                // DatumShift changes its arguments in place, so the second call starts from the
                // first one's result, and direction 0 has to undo direction 1.
                u.DatumShift(1, la, lo, a.code);
                u.DatumShift(0, la, lo, a.code);
                EXPECT_LE(MetresApart(la, lo, lat, lon), 0.01) << a.code << " " << lat << " " << lon;
            }
        }
    }
}

TEST(DatumShiftTest, CorregoAlegreMovesAboutWhereTheMolodenskyShiftDoes)
{
    // the two ways the program converts Corrego Alegre agree within the
    // Molodensky abridgement and the two flattenings of the tables
    const Utilities u;
    for (const auto& [lat, lon] : {std::pair{-22.9, -43.2}, {-15.8, -47.9}, {-3.1, -60.0},
                                   {-30.0, -51.2}}) {
        double la = lat, lo = lon;
        u.DatumShift(1, la, lo, DatumCorregoAlegre);
        double mla = 0, mlo = 0;
        ASSERT_EQ(GeoPoint(lat, lon).FromWgs84(1, mla, mlo), 1);
        EXPECT_LE(MetresApart(la, lo, mla, mlo), 0.5) << lat;
        // Without a lower bound the comparison above would also pass if both conversions left the
        // position where it was.
        EXPECT_GE(MetresApart(la, lo, lat, lon), 30); // and it did move
    }
}

TEST(DatumShiftTest, PoleAndMeridianBranchesJoinTheirNeighbours)
{
    const Utilities u;
    struct Case {
        double lat, lon, nearLat, nearLon;
    };
    // Each point sits where a geocentric coordinate vanishes: x at longitudes 90 and -90, y at
    // 180, z on the equator, both x and y at the poles. Its neighbour is at most 1e-9 degrees
    // away, about a tenth of a millimetre, so a jump between the two results comes from the
    // calculation and not from the distance.
    const Case cases[] = {{-22.9, 90, -22.9, 90 + 1e-9},   {-22.9, -90, -22.9, -90 - 1e-9},
                          {0, -43.2, 1e-12, -43.2},       {60, 180, 60, 180 - 1e-9},
                          {90, 10, 90 - 1e-9, 10},        {-90, -120, -90 + 1e-9, -120}};
    for (const int code : {DatumCorregoAlegre, DatumNad83, 1}) {
        for (const int16_t direction : {int16_t(0), int16_t(1)}) {
            for (const Case& c : cases) {
                double la = c.lat, lo = c.lon, nla = c.nearLat, nlo = c.nearLon;
                u.DatumShift(direction, la, lo, code);
                u.DatumShift(direction, nla, nlo, code);
                // Checked first, because a division by a vanished coordinate would show up as
                // infinity or not a number.
                ASSERT_TRUE(std::isfinite(la) && std::isfinite(lo)) << c.lat << " " << c.lon;
                // 1e-7 degrees of latitude is about a centimetre, the same bound as the distance
                // check below.
                EXPECT_NEAR(la, nla, 1e-7) << code << " " << c.lat << " " << c.lon;
                if (std::fabs(c.lat) < 90) { // the longitude of a pole is anything
                    EXPECT_LE(MetresApart(la, lo, nla, nlo), 0.01)
                        << code << " " << c.lat << " " << c.lon;
                }
            }
        }
    }
}
