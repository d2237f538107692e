// UTM, band letters, the Mercator plane, the local plane and the datum types:
// the examples of the design and the faults its formulas had.
#include "geo/Ellipsoids.h"
#include "geo/LocalPlane.h"
#include "geo/Mercator.h"
#include "geo/Molodensky.h"
#include "geo/Sailings.h"
#include "geo/Utm.h"

#include <cmath>
#include <gtest/gtest.h>

// A band holds its southern edge and not its northern one: 72 is X but 71.99 is W, and -8 is M but
// -8.01 is L. The cases therefore come in pairs just either side of an edge.
TEST(Utm, BandLetters)
{
    struct Case {
        double lat;
        char letter;
    };
    const Case cases[] = {{85, 'Z'},  {80, 'X'},  {79.99, 'X'}, {72, 'X'}, {71.99, 'W'},
                          {0, 'N'},   {-1e-9, 'M'}, {-8, 'M'},  {-8.01, 'L'}, {-80, 'C'},
                          {33.3, 'S'}, {-23.5, 'K'}, {-80.01, 'A'}, {-85, 'A'}};
    for (const Case& c : cases)
        EXPECT_EQ(UtmBandLetter(c.lat), c.letter) << c.lat;
}

TEST(Utm, ZonesAndHemispheres)
{
    double n = 0, e = 0;
    QString zone;
    // 42 W is the western edge of zone 24
    ASSERT_TRUE(LatLonToUtm(23, -23.5, -42, n, e, zone));
    EXPECT_EQ(zone, QStringLiteral("24K"));
    // Zone 24 has its central meridian at 39 W, where the easting is 500000. Its western edge lies
    // 3 degrees west of that, so the easting must be smaller; the eastern edge of zone 23 would
    // give a larger one.
    EXPECT_LT(e, 500000);
    // the equator: band N, northing 0, and back to 0 (not -90)
    ASSERT_TRUE(LatLonToUtm(23, 0, -45, n, e, zone));
    EXPECT_EQ(zone, QStringLiteral("23N"));
    // Southern northings count from 10,000,000 at the equator, northern ones from 0. A northing of
    // 0 read as southern would land near the pole, so the letter N decides the result here.
    EXPECT_NEAR(n, 0, 1e-6);
    // Starting from 99 shows that the inverse really writes both results.
    double lat = 99, lon = 99;
    ASSERT_TRUE(UtmToLatLon(23, n, e, QStringLiteral("23N"), lat, lon));
    EXPECT_NEAR(lat, 0, 1e-9);
    EXPECT_NEAR(lon, -45, 1e-9);
    // a northern band reads back north
    ASSERT_TRUE(LatLonToUtm(23, 4, -40, n, e, zone));
    EXPECT_TRUE(zone.endsWith(QLatin1Char('N')));
    ASSERT_TRUE(UtmToLatLon(23, n, e, zone, lat, lon));
    EXPECT_NEAR(lat, 4, 1e-8);
    // 180 is taken as -180: zone 1
    ASSERT_TRUE(LatLonToUtm(23, 10, 180, n, e, zone));
    // Without the wrap the zone would be (180 + 180) / 6 + 1 = 61, which the inverse refuses.
    EXPECT_EQ(zone, QStringLiteral("1P"));
    // without a letter the inverse takes the south
    ASSERT_TRUE(LatLonToUtm(23, -10, -40, n, e, zone));
    ASSERT_TRUE(UtmToLatLon(23, n, e, QStringLiteral("24"), lat, lon));
    EXPECT_NEAR(lat, -10, 1e-8);
}

// The letter A must count as southern. The northing at 85 S is roughly 560,000, which read as
// northern would come back as about 5 N.
TEST(Utm, SouthOfEightyDegreesSouthReadsBackSouth)
{
    double n = 0, e = 0, lat = 0, lon = 0;
    QString zone;
    ASSERT_TRUE(LatLonToUtm(23, -85, 45, n, e, zone));
    EXPECT_EQ(zone, QStringLiteral("38A"));
    ASSERT_TRUE(UtmToLatLon(23, n, e, zone, lat, lon));
    EXPECT_NEAR(lat, -85, 1e-8);
    EXPECT_NEAR(lon, 45, 1e-8);
}

TEST(Utm, RefusesWhatItCannotConvert)
{
    double lat = 1.5, lon = 2.5, n = 7, e = 8;
    QString zone = QStringLiteral("keep");
    // Valid identifiers start at 1, since row 0 is a placeholder, and 24 is one past WGS-84's 23.
    for (const int id : {-1, 0, 24, 1000}) {
        EXPECT_FALSE(LatLonToUtm(id, 10, 10, n, e, zone)) << id;
        EXPECT_FALSE(UtmToLatLon(id, 1000000, 500000, QStringLiteral("23S"), lat, lon)) << id;
    }
    // These texts have no zone number, a number outside 1 to 60, one too large for an int, or a
    // sign. Northing and easting are acceptable, so only the text can cause the refusal.
    for (const char* text : {"", "N", "0N", "61S", "99999999999999999999N", "-5N"}) {
        EXPECT_FALSE(UtmToLatLon(23, 1000000, 500000, QString::fromLatin1(text), lat, lon)) << text;
    }
    EXPECT_FALSE(UtmToLatLon(23, std::nan(""), 500000, QStringLiteral("23K"), lat, lon));
    // A refused call leaves its outputs alone, so the starting values are compared exactly.
    EXPECT_EQ(lat, 1.5);
    EXPECT_EQ(lon, 2.5);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(zone, QStringLiteral("keep"));
}

TEST(Utm, EveryNamedEllipsoidRoundTrips)
{
    for (int id = 1; id < EllipsoidCount; ++id) {
        // The latitudes lie on both sides of the equator, where the false northing changes, and
        // the longitudes include a central meridian (-177) and a zone edge (0). The 1e-7 degree
        // tolerance is about 1 cm.
        for (const double lat : {-79.0, -45.5, -0.5, 0.0, 12.0, 60.0, 83.5}) {
            for (const double lon : {-177.0, -43.2, 0.0, 2.9, 179.9}) {
                double n = 0, e = 0, la = 0, lo = 0;
                QString zone;
                ASSERT_TRUE(LatLonToUtm(id, lat, lon, n, e, zone));
                ASSERT_TRUE(UtmToLatLon(id, n, e, zone, la, lo));
                EXPECT_NEAR(la, lat, 1e-7) << id << " " << zone.toStdString();
                EXPECT_NEAR(lo, lon, 1e-7) << id << " " << zone.toStdString();
            }
        }
    }
}

TEST(Tables, EllipsoidRowsKeepTheirIdentifiersAndNames)
{
    const EllipsoidTableRows& t = EllipsoidTable();
    EXPECT_EQ(t[0].Id, -1);
    EXPECT_EQ(t[0].Name, QStringLiteral("Placeholder"));
    // Callers use an identifier directly as the row index, so reordering rows would silently
    // select another ellipsoid.
    for (int i = 1; i < EllipsoidCount; ++i)
        EXPECT_EQ(t[i].Id, i);
    EXPECT_EQ(t[4].Name, QStringLiteral("Bessel 1841 (Nambia) "));
    EXPECT_EQ(t[23].Name, QStringLiteral("WGS-84"));
    EXPECT_EQ(DatumTable[DatumCorregoAlegre].EllipsoidIndex, 14);
    EXPECT_EQ(DatumTable[DatumCorregoAlegre].Dx, -206);
    // The datum table indexes DatumEllipsoidTable, which has its own numbering: WGS-84 is row 20
    // there but 23 in EllipsoidTable.
    EXPECT_EQ(DatumTable[DatumWgs84].EllipsoidIndex, 20);
    EXPECT_EQ(DatumEllipsoidTable[20].InverseFlattening, 298.257223563);
    for (const Datum& d : DatumTable) {
        EXPECT_GE(d.EllipsoidIndex, 0);
        EXPECT_LT(d.EllipsoidIndex, DatumEllipsoidCount);
    }
}

TEST(MercatorPlane, InverseOfTheIsometricLatitude)
{
    EXPECT_NEAR(InverseIsometricLatitude(IsometricLatitude(60 * DegToRad)), 60 * DegToRad, 1e-10);
    for (double lat = -89.99; lat <= 89.99; lat += 0.37)
        EXPECT_NEAR(MercatorYToLat(LatToMercatorY(lat)), lat, std::fabs(lat) < 89.9 ? 1e-7 : 1e-6) << lat;
    EXPECT_NEAR(MercatorXToLon(LonToMercatorX(-43.2)), -43.2, 1e-12);
    // one plane unit at the equator is one nautical mile
    EXPECT_NEAR(LonToMercatorX(1.0 / 60), 6378137.0 * NmToRad / 1852, 1e-12);
    // beyond the limit: the limit, never NaN
    EXPECT_NEAR(MercatorYToLat(1e12), 89.9999, 1e-9);
    EXPECT_NEAR(MercatorYToLat(-HUGE_VAL), -89.9999, 1e-9);
    EXPECT_NEAR(LatToMercatorY(90), LatToMercatorY(89.9999), 1e-9);
    // the scale: the secant on the sphere, a little less on the ellipsoid
    EXPECT_DOUBLE_EQ(MercatorScale(0), 1.0);
    // The secant of 60 degrees is 2 and its sine squared is 0.75, so the expected scale is about
    // 1.99497.
    EXPECT_NEAR(MercatorScale(60), 2 * std::sqrt(1 - 0.006694379990141271 * 0.75), 1e-12);
}

TEST(LocalPlaneTest, AxesScaleAndOrigin)
{
    double x = 1, y = 1, az = 1;
    LocalPlaneXY(-22.9, -43.2, 0, -22.9, -43.2, x, y, az);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(az, 0); // not 0 / 0
    // 1 km east and north of the origin (geodesic): x grows westward
    const LatLon east = GeodesicMove(-22.9, -43.2, 1000 / MetresPerNm, 90);
    LocalPlaneXY(east.Lat, east.Lon, 0, -22.9, -43.2, x, y, az);
    EXPECT_NEAR(x, -1000, 0.05);
    // A geodesic that starts due east bends towards the equator, leaving the parallel by about 3
    // cm after 1 km here, so y is not held to exactly 0.
    EXPECT_NEAR(y, 0, 0.2);
    const LatLon north = GeodesicMove(-22.9, -43.2, 1000 / MetresPerNm, 0);
    LocalPlaneXY(north.Lat, north.Lon, 0, -22.9, -43.2, x, y, az);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 1000, 0.05);
    EXPECT_NEAR(az, 0, 1e-9);
    // a plane 1000 m up is larger by (R + h) / R
    double xh = 0, yh = 0;
    LocalPlaneXY(north.Lat, north.Lon, 1000, -22.9, -43.2, xh, yh, az);
    // The expected ratio is about 1.000157, or 16 cm on 1 km. That is far above the tolerance, so
    // ignoring the height would fail.
    EXPECT_NEAR(yh / y, 1 + 1000 / 6372000.0, 2e-6);
}

TEST(DatumTypes, UnknownTypesConvertNothing)
{
    double lat = 5, lon = 6;
    // Types 1 and 2 are the ones that convert. For others the return is 0 and the outputs keep
    // their values.
    for (const int type : {0, 3, -1}) {
        EXPECT_EQ(ShiftFromWgs84(-22, -43, type, lat, lon), 0);
        EXPECT_EQ(ShiftToWgs84(-22, -43, type, lat, lon), 0);
    }
    EXPECT_EQ(lat, 5);
    EXPECT_EQ(lon, 6);
    // type 2 there and back
    double a = 0, b = 0, c = 0, d = 0;
    EXPECT_EQ(ShiftFromWgs84(-37.8, 144.97, 2, a, b), 1);
    EXPECT_EQ(ShiftToWgs84(a, b, 2, c, d), 1);
    EXPECT_NEAR(c, -37.8, 2e-7);
    EXPECT_NEAR(d, 144.97, 2e-7);
}

TEST(DatumTypes, CorregoAlegreThereAndBackOverBrazil)
{
    // the point editor's two conversions undo each other within the
    // abridgement of the shift
    for (double lat = -34; lat <= 6; lat += 2.5) {
        for (double lon = -74; lon <= -28; lon += 2.5) {
            const GeoPoint wgs84(lat, lon);
            double caLat = 0, caLon = 0, backLat = 0, backLon = 0;
            ASSERT_EQ(wgs84.ConvertDatum(0, 1, caLat, caLon), 1);
            ASSERT_EQ(GeoPoint(caLat, caLon).ConvertDatum(1, 0, backLat, backLon), 1);
            // The shift must exceed roughly 1 m, at 111000 m per degree. Otherwise two conversions
            // that did nothing would pass the round trip below.
            EXPECT_GT(std::hypot(caLat - lat, caLon - lon) * 111000, 1) << lat << " " << lon;
            // The cosine shrinks the longitude error to its true length on the ground, so the 2 cm
            // limit means the same at every latitude of the grid.
            EXPECT_LE(std::hypot(backLat - lat, (backLon - lon) * std::cos(lat * DegToRad)) * 111000,
                      0.02)
                << lat << " " << lon;
        }
    }
}
