// Rhumb line, great circle and geodesic against the independent references of
// the geodesy data folder.
#include "GeodesyTables.h"
#include "TestSupport.h"
#include "geo/Geopoint.h"
#include "geo/Sailings.h"

#include <cmath>
#include <gtest/gtest.h>

using geodesytables::MetresApart;

namespace {

double AngleDiff(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return std::fabs(d);
}

void ExpectDirect(const geodesytables::Row& r, double lat1, double lon1, double azi1, double s12,
                  double lat2, double lon2)
{
    // through the position, as the program moves one
    GeoPoint p(lat1, lon1);
    p.GeodesicDestination(s12 / MetresPerNm, azi1);
    const double lat = p.Lat.Degrees(), lon = p.Lon.Degrees();
    EXPECT_LE(MetresApart(lat, lon, lat2, lon2), 0.01)
        << r.Where() << " got " << lat << " " << lon << " want " << lat2 << " " << lon2;
    // the free function wraps the same way (no longitude held at +-180)
    const LatLon q = GeodesicMove(lat1, lon1, s12 / MetresPerNm, azi1);
    EXPECT_LE(MetresApart(q.Lat, q.Lon, lat2, lon2), 0.01) << r.Where();
    EXPECT_GE(q.Lon, -180.0) << r.Where();
    EXPECT_LT(q.Lon, 180.0) << r.Where();
}

} // namespace

TEST(GeodesicReference, KarneyTestSetWithinOneCentimetre)
{
    GEODESY_TABLE(rows, ReadGeodTest, QStringLiteral("GeodTest*.dat"));
    int used = 0;
    for (const auto& r : rows) {
        const double lat1 = r.Num("lat1"), lat2 = r.Num("lat2");
        if (std::fabs(lat1) > MaxLatitude || std::fabs(lat2) > MaxLatitude)
            continue; // a position holds no latitude beyond 89.9
        ++used;
        ExpectDirect(r, lat1, r.Num("lon1"), r.Num("azi1"), r.Num("s12"), lat2, r.Num("lon2"));
    }
    EXPECT_GT(used, 0);
}

TEST(GeodesicReference, DirectProblemsWithinOneCentimetre)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("geodesic_direct*.tsv"));
    for (const auto& r : rows)
        ExpectDirect(r, r.Num("lat1"), r.Num("lon1"), r.Num("azi1_deg"), r.Num("s12_m"),
                     r.Num("lat2"), r.Num("lon2"));
}

TEST(GeodesicReference, InverseSolutionsReadBackAsDirectProblems)
{
    // the reference's course and length from the first point reach the
    // second, also on the near-antipodal lines where an inverse iteration
    // fails
    QList<geodesytables::Row> rows = geodesytables::ReadTables(QStringLiteral("geodesic_inverse*.tsv"));
    rows += geodesytables::ReadTables(QStringLiteral("vincenty_failure*.tsv"));
    if (rows.isEmpty())
        GTEST_SKIP() << "no inverse tables under " << testsupport::DataRoot().toStdString();
    for (const auto& r : rows)
        ExpectDirect(r, r.Num("lat1"), r.Num("lon1"), r.Num("azi1_deg"), r.Num("s12_m"),
                     r.Num("lat2"), r.Num("lon2"));
}

TEST(GreatCircleReference, DistanceAndInitialCourseOnTheSphere)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("great_circle*.tsv"));
    for (const auto& r : rows) {
        const GeoPoint p1(r.Num("lat1"), r.Num("lon1"));
        const GeoPoint p2(r.Num("lat2"), r.Num("lon2"));
        EXPECT_NEAR(p1.GreatCircleDistance(p2), r.Num("arc_nm"), 1e-6) << r.Where();
        if (r.Num("a12_deg") == 180.0)
            continue; // exact antipodes have no defined course
        const double course = p1.GreatCircleBearing(p2);
        EXPECT_LE(AngleDiff(course, r.Num("azi1_deg")), 1e-9) << r.Where() << " got " << course;
        EXPECT_GE(course, 0.0);
        EXPECT_LT(course, 360.0);
    }
}

TEST(RhumbReference, CourseAndDistanceOnTheMeridionalPartsEllipsoid)
{
    GEODESY_TABLE(rows, ReadTables, QStringLiteral("rhumb_inverse*.tsv"));
    int used = 0;
    for (const auto& r : rows) {
        if (r.Text("ellipsoid") != QLatin1String("f=1/298.26"))
            continue;
        ++used;
        const double lat1 = r.Num("lat1"), lon1 = r.Num("lon1");
        const double lat2 = r.Num("lat2"), lon2 = r.Num("lon2");
        const double azi = r.Num("azi12_deg");
        const GeoPoint p1(lat1, lon1), p2(lat2, lon2);
        const double course = p1.RhumbBearing(p2);
        EXPECT_LE(AngleDiff(course, azi), 1e-8) << r.Where() << " got " << course;
        if (lat1 == lat2)
            continue; // the length in minutes of latitude is 0 / 0 there
        // minutes of latitude over |cos course|, the plotter's own nautical mile
        const double want = std::fabs(lat2 - lat1) * 60.0 / std::fabs(std::cos(azi * DegToRad));
        EXPECT_NEAR(p1.RhumbDistance(p2), want, want * 1e-9) << r.Where();
    }
    EXPECT_GT(used, 0);
}
