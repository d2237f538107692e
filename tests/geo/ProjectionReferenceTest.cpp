// UTM and datum shifts against the independent references of the geodesy
// data folder.
#include "GeodesyTables.h"
#include "TestSupport.h"
#include "geo/Ellipsoids.h"
#include "geo/Geopoint.h"
#include "geo/Molodensky.h"
#include "geo/Utm.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using geodesytables::MetresApart;

namespace {

// The zone number of a zone text such as "38n" or "38SMB4414084706", and the
// first letter after it.
int ZoneNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isDigit())
        ++i;
    return text.left(i).toInt();
}

QChar LetterAfterZone(const QString& text)
{
    int i = 0;
    while (i < text.size() && text[i].isDigit())
        ++i;
    return i < text.size() ? text[i] : QChar();
}

// The named table's row of an ellipsoid given by its semi-major axis and
// inverse flattening: the radius within a metre (the table rounds some to
// the metre) and the eccentricity squared within its printed digits.
int EllipsoidIdOf(double a, double invF)
{
    const double f = 1 / invF;
    const double e2 = 2 * f - f * f;
    for (int id = 1; id < EllipsoidCount; ++id) {
        const Ellipsoid& e = EllipsoidTable()[id];
        if (std::fabs(e.EquatorialRadius - a) < 1 && std::fabs(e.EccentricitySquared - e2) < 1e-8)
            return id;
    }
    return 0;
}

} // namespace

TEST(UtmReference, Wgs84ArithmeticZonesBothWays)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("utm_ups_wgs84*.tsv"));
    int used = 0;
    for (const auto& r : rows) {
        if (r.Text("zone_arith") == QLatin1String("n/a"))
            continue;
        ++used;
        const double lat = r.Num("lat"), lon = r.Num("lon");
        const double e = r.Num("easting_arith"), n = r.Num("northing_arith");
        // zone number of the arithmetic zone, band letter of the grid
        // reference, except beyond 80 degrees, where the grid's X runs on to
        // 84 N and ours ends in Z
        const QChar letter = std::fabs(lat) > 80 ? QLatin1Char(UtmBandLetter(lat))
                                                 : LetterAfterZone(r.Text("mgrs"));
        const QString zone =
            QStringLiteral("%1%2").arg(ZoneNumber(r.Text("zone_arith"))).arg(letter);
        double northing = 0, easting = 0;
        QString zoneText;
        ASSERT_TRUE(LatLonToUtm(23, lat, lon, northing, easting, zoneText));
        EXPECT_EQ(zoneText, zone) << r.Where();
        EXPECT_NEAR(easting, e, 0.0015) << r.Where();
        EXPECT_NEAR(northing, n, 0.0015) << r.Where();

        double backLat = 0, backLon = 0;
        ASSERT_TRUE(UtmToLatLon(23, n, e, zone, backLat, backLon)) << r.Where();
        EXPECT_LE(MetresApart(backLat, backLon, lat, lon), 0.0015)
            << r.Where() << " got " << backLat << " " << backLon;
    }
    EXPECT_GT(used, 0);
}

TEST(UtmReference, OtherEllipsoids)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("utm_other_ellipsoids*.tsv"));
    for (const auto& r : rows) {
        const double a = r.Num("a_m");
        const int id = EllipsoidIdOf(a, r.Num("inv_f"));
        ASSERT_NE(id, 0) << r.Where() << ": no such ellipsoid in the table";
        // radii the table rounds to the metre cost up to half a metre
        const double tolerance =
            EllipsoidTable()[id].EquatorialRadius == a ? 0.0015 : 0.5;
        const double lat = r.Num("lat"), lon = r.Num("lon");
        const double e = r.Num("easting"), n = r.Num("northing");
        const int zone = ZoneNumber(r.Text("zone"));
        const QString zoneText = QStringLiteral("%1%2").arg(zone).arg(QLatin1Char(UtmBandLetter(lat)));

        double northing = 0, easting = 0;
        QString ourZone;
        ASSERT_TRUE(LatLonToUtm(id, lat, lon, northing, easting, ourZone));
        // zones of 6 degrees without exceptions
        EXPECT_EQ(ZoneNumber(ourZone), int(std::trunc((lon + 180) / 6)) + 1) << r.Where();
        if (ZoneNumber(ourZone) == zone) { // else the point lies in another zone by our rule
            EXPECT_EQ(ourZone, zoneText) << r.Where();
            EXPECT_NEAR(easting, e, tolerance) << r.Where();
            EXPECT_NEAR(northing, n, tolerance) << r.Where();
        }
        double backLat = 0, backLon = 0;
        ASSERT_TRUE(UtmToLatLon(id, n, e, zoneText, backLat, backLon)) << r.Where();
        EXPECT_LE(MetresApart(backLat, backLon, lat, lon), tolerance) << r.Where();
    }
}

namespace {

// Ellipsoids of the datum table's cases, by the datum names in the case column.
struct NamedEllipsoid {
    const char* Name;
    double A;
    double F;
};
constexpr NamedEllipsoid CaseEllipsoids[] = {
    {"WGS84", 6378137.0, 1 / 298.257223563},
    {"ED50", 6378388.0, 1 / 297.0},
    {"CorregoAlegre", 6378388.0, 1 / 297.0},
    {"AGD66", 6378160.0, 1 / 298.25},
};

bool SourceEllipsoid(const QString& caseName, double& a, double& f)
{
    const QString source = caseName.section(QStringLiteral("_to_"), 0, 0);
    for (const auto& e : CaseEllipsoids) {
        if (source.endsWith(QLatin1String(e.Name))) {
            a = e.A;
            f = e.F;
            return true;
        }
    }
    return false;
}

constexpr double TableCorregoAlegreF = 0.003366994921004306;
constexpr double Wgs84F = 0.0033528106647474805;

} // namespace

TEST(DatumReference, AbridgedMolodenskyWithEachRowsParameters)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("datum_shifts*.tsv"));
    int used = 0;
    for (const auto& r : rows) {
        if (r.Text("method") != QLatin1String("molodensky_abridged"))
            continue;
        double a = 0, f = 0;
        ASSERT_TRUE(SourceEllipsoid(r.Text("case"), a, f)) << r.Where();
        ++used;
        double lat = 0, lon = 0;
        EXPECT_EQ(MolodenskyShift(r.Num("src_lat"), r.Num("src_lon"), a, f, a + r.Num("da"),
                                  f + r.Num("df"), r.Num("dx"), r.Num("dy"), r.Num("dz"), lat, lon),
                  1);
        // rows printed with fewer digits hold to their last digit
        EXPECT_NEAR(lat, r.Num("dst_lat"), std::max(1e-9, r.HalfUnit("dst_lat"))) << r.Where();
        EXPECT_NEAR(lon, r.Num("dst_lon"), std::max(1e-9, r.HalfUnit("dst_lon"))) << r.Where();
    }
    EXPECT_GT(used, 0);
}

TEST(DatumReference, CorregoAlegreWithTheTablesFlattening)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("datum_shifts*.tsv"));
    int used = 0;
    for (const auto& r : rows) {
        if (r.Text("method") != QLatin1String("molodensky_abridged") ||
            !r.Text("case").startsWith(QLatin1String("WGS84_to_CorregoAlegre")) ||
            std::fabs(r.Num("df") - (TableCorregoAlegreF - Wgs84F)) > 1e-15)
            continue;
        ++used;
        const double srcLat = r.Num("src_lat"), srcLon = r.Num("src_lon");
        const double dstLat = r.Num("dst_lat"), dstLon = r.Num("dst_lon");
        double lat = 0, lon = 0;
        EXPECT_EQ(ShiftFromWgs84(srcLat, srcLon, 1, lat, lon), 1);
        EXPECT_NEAR(lat, dstLat, 1e-9) << r.Where();
        EXPECT_NEAR(lon, dstLon, 1e-9) << r.Where();
        // the point editor's conversions: to the datum, and from the
        // reference's datum point back to its own WGS-84 point
        const GeoPoint wgs84(srcLat, srcLon);
        EXPECT_EQ(wgs84.ConvertDatum(0, 1, lat, lon), 1);
        EXPECT_NEAR(lat, dstLat, 1e-9) << r.Where();
        EXPECT_NEAR(lon, dstLon, 1e-9) << r.Where();
        EXPECT_EQ(GeoPoint(dstLat, dstLon).ConvertDatum(1, 0, lat, lon), 1);
        EXPECT_LE(MetresApart(lat, lon, srcLat, srcLon), 0.02) << r.Where();
    }
    EXPECT_GT(used, 0);
}
