// Random positions, courses, distances, datum codes and zone texts through
// every geodesy operation: no result may be NaN, infinite or out of range.
#include <fuzzer/FuzzedDataProvider.h>

#include "geo/Ellipsoids.h"
#include "geo/Geopoint.h"
#include "geo/LocalPlane.h"
#include "geo/Mercator.h"
#include "geo/Molodensky.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "geo/Utm.h"

#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Names the line of the check that failed before stopping.
void Fail(int line)
{
    // The number printed is the line of the macro use, so a check that fails inside a helper such
    // as RequirePosition reports the helper's line, not the caller's.
    std::fprintf(stderr, "geodesy check failed at line %d\n", line);
    std::abort();
}
// This is a macro because __LINE__ has to expand where the check is written. The do/while wrapper
// makes it one statement, so it can stand under an unbraced if.
#define Require(ok)                                                                                \
    do {                                                                                           \
        if (!(ok))                                                                                 \
            Fail(__LINE__);                                                                        \
    } while (false)

bool Finite(double v)
{
    return std::isfinite(v);
}

// A GeoPoint has to stay within 89.9 degrees of latitude, the same limit Position draws from, so
// moved or converted points are held to the band they started in.
void RequirePosition(const GeoPoint& p)
{
    Require(Finite(p.Lat.Degrees()) && std::fabs(p.Lat.Degrees()) <= 89.9);
    Require(Finite(p.Lon.Degrees()) && std::fabs(p.Lon.Degrees()) <= 180.0);
}

// Plain-degree results may reach the pole itself, unlike a GeoPoint, and both 180 and -180 are
// accepted.
void RequireLatLon(double lat, double lon)
{
    Require(Finite(lat) && std::fabs(lat) <= 90.0);
    Require(Finite(lon) && lon >= -180.0 && lon <= 180.0);
}

// The range is half open: a bearing that rounds up to exactly 360 fails and has to be given as 0.
void RequireCourse(double c)
{
    Require(Finite(c) && c >= 0.0 && c < 360.0);
}

// Once the input is used up the provider returns the lower bound, so an empty input gives latitude
// -89.9 and longitude -180.
GeoPoint Position(FuzzedDataProvider& in)
{
    const double lat = in.ConsumeFloatingPointInRange(-89.9, 89.9);
    const double lon = in.ConsumeFloatingPointInRange(-180.0, 180.0);
    return GeoPoint(lat, lon);
}

} // namespace

// The order of the draws is the input format: adding, removing or moving one changes what existing
// inputs mean for the draws after it. Values drawn inside a condition, like the second position,
// shift the later ones too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const GeoPoint a = Position(in);
    const GeoPoint b = in.ConsumeBool() ? Position(in) : a; // sometimes one point
    const double course = in.ConsumeFloatingPointInRange(-720.0, 720.0);
    // One branch covers ordinary distances, past a full circle of 21600 nm; the other stays within
    // a millionth of a mile, where differences of nearly equal angles lose their digits.
    const double nm = in.ConsumeBool() ? in.ConsumeFloatingPointInRange(0.0, 30000.0)
                                       : in.ConsumeFloatingPointInRange(0.0, 1e-6);
    const double anyDouble = in.ConsumeFloatingPoint<double>();

    // the plain-degree functions under the members, and the modulos
    {
        Require(Finite(MeridionalParts(a.Lat.Degrees())));
        const LatLon g = GeodesicMove(a.Lat.Degrees(), a.Lon.Degrees(), nm, course);
        RequireLatLon(g.Lat, g.Lon);
        const LatLon c = GreatCircleMove(a.Lat.Degrees(), a.Lon.Degrees(), nm, course);
        RequireLatLon(c.Lat, c.Lon);
        // This function takes metres, hence the 1852 per nautical mile. Its longitude is only
        // required to be finite, not wrapped.
        const LatLon w = RhumbRunOnWgs84(a.Lat.Degrees(), a.Lon.Degrees(), course, nm * 1852.0);
        Require(Finite(w.Lat) && std::fabs(w.Lat) <= 89.9 && Finite(w.Lon));
        const double wrapped = WrapLongitude(anyDouble);
        // Here 180 itself is out of range, stricter than RequireLatLon, which accepts both ends.
        Require(!Finite(anyDouble) || (wrapped >= -180.0 && wrapped < 180.0));
        // Below 1e15 neighbouring doubles are at most 0.125 apart, so a remainder by 360 still
        // means something.
        if (Finite(anyDouble) && std::fabs(anyDouble) < 1e15) {
            const double pm = PositiveMod(anyDouble, 360.0);
            const double fm = FloorMod(anyDouble, 360.0);
            // The upper end is closed because of rounding: -1e-20 + 360 is exactly 360 in a
            // double.
            Require(pm >= 0.0 && pm <= 360.0 && fm >= 0.0 && fm <= 360.0);
        }
    }

    // rhumb line
    const double rd = a.RhumbDistance(b);
    Require(Finite(rd) && rd >= 0);
    RequireCourse(a.RhumbBearing(b));
    // The second course is folded into one turn, so -450 becomes 90. Due east and due west keep
    // the latitude constant, where the usual rhumb quotient of latitude difference over meridional
    // parts turns into 0/0.
    for (const double c : {course, std::fmod(std::fabs(course), 360.0), 90.0, 270.0}) {
        GeoPoint p = a;
        p.RhumbDestination(nm, c);
        RequirePosition(p);
        const LatLon q = RhumbMove(a.Lat.Degrees(), a.Lon.Degrees(), nm, c);
        RequireLatLon(q.Lat, q.Lon);
    }
    // geodesic
    {
        GeoPoint p = a;
        p.GeodesicDestination(nm, course);
        RequirePosition(p);
        GeoPoint odd = a; // distances and courses that are not numbers leave it
        odd.GeodesicDestination(anyDouble, anyDouble);
        RequirePosition(odd);
        // This move starts from wherever the previous one left the point, so the two calls are
        // checked as a chain.
        odd.RhumbDestination(anyDouble, course);
        RequirePosition(odd);
    }
    // great circle
    const double gd = a.GreatCircleDistance(b);
    // Half a great circle is 180 * 60 = 10800 nm, with a little slack for rounding; with the flag
    // set, the bound below is the whole circle, 21600.
    Require(Finite(gd) && gd >= 0 && gd <= 10800.0 + 1e-6);
    const double gl = a.GreatCircleDistance(b, true);
    Require(Finite(gl) && gl >= 0 && gl <= 21600.0);
    RequireCourse(a.GreatCircleBearing(b));
    {
        GeoPoint out;
        if (a.GreatCirclePointAt(b, nm, out))
            RequirePosition(out);
        double lat = 0, lon = 0;
        a.GreatCircleStep(b.Lat.Degrees(), b.Lon.Degrees(), lat, lon, course, nm);
        RequireLatLon(lat, lon);
        // Zero and negative leg lengths are included on purpose: the count still has to end
        // between 0 and the maximum.
        const double leg = in.ConsumeFloatingPointInRange(-10.0, 3000.0);
        // Starting at -1 makes a call that never sets the count fail the check below.
        int count = -1;
        std::vector<double> lats, lons;
        a.GreatCircleSegments(b, leg, count, lats, lons);
        Require(count >= 0 && count <= GeoPoint::MaxGreatCircleLegs);
        Require(lats.size() == size_t(count) && lons.size() == size_t(count));
        for (int i = 0; i < count; ++i)
            RequireLatLon(lats[i], lons[i]);
    }
    {
        double ew = 0, ns = 0;
        char q = '?';
        a.QuadrantOffset(b, ew, ns, q);
        Require(Finite(ew) && Finite(ns) && ew >= 0 && ns >= 0);
        // The initial '?' is accepted as well, so the call may leave the quadrant unset.
        Require(q == '?' || (q >= '1' && q <= '4'));
    }

    // UTM both ways, on every ellipsoid
    {
        double n = 0, e = 0;
        QString zone;
        a.ToUtm(n, e, zone);
        Require(Finite(n) && Finite(e) && !zone.isEmpty());
        GeoPoint back = b;
        // The zone text that ToUtm writes must be one FromUtm accepts. Only acceptance and range
        // are checked, not how close the point comes back to the original.
        Require(back.FromUtm(n, e, zone));
        RequirePosition(back);
        const int id = in.ConsumeIntegralInRange(-2, 26);
        double lat = 0, lon = 0;
        if (LatLonToUtm(id, a.Lat.Degrees(), a.Lon.Degrees(), n, e, zone)) {
            // An accepted id must be a known ellipsoid, and the inverse must then accept the same
            // numbers and zone.
            Require(IsEllipsoidId(id) && Finite(n) && Finite(e));
            Require(UtmToLatLon(id, n, e, zone, lat, lon));
            Require(Finite(lat) && Finite(lon));
        }
        // typed numbers and zone texts
        const double northing = in.ConsumeFloatingPointInRange(-1e7, 2e7);
        const double easting = in.ConsumeFloatingPointInRange(-1e7, 2e7);
        // Going through c_str ends the text at the first zero byte.
        const QString text = QString::fromUtf8(in.ConsumeRandomLengthString(12).c_str());
        if (UtmToLatLon(23, northing, easting, text, lat, lon))
            Require(Finite(lat) && Finite(lon));
        GeoPoint typed = a;
        // The result is ignored because the point must be valid whether the text is taken or
        // refused.
        typed.FromUtm(northing, easting, text);
        RequirePosition(typed);
        Require(UtmBandLetter(anyDouble) >= 'A' && UtmBandLetter(anyDouble) <= 'Z');
    }

    // local plane, datums, Mercator plane
    {
        double x = 0, y = 0, az = 0;
        a.ToLocalPlane(in.ConsumeFloatingPointInRange(-500.0, 10000.0), b.Lat.Degrees(),
                       b.Lon.Degrees(), x, y, az);
        Require(Finite(x) && Finite(y) && Finite(az));
        const int type = in.ConsumeIntegralInRange(-1, 3);
        for (const int direction : {0, 1, 2}) {
            double lat = 0, lon = 0;
            if (a.ConvertDatum(direction, type, lat, lon))
                RequireLatLon(lat, lon);
        }
        double lat = a.Lat.Degrees(), lon = a.Lon.Degrees();
        // Datum codes run three past each end of the table, and the in-place position must stay in
        // range for those too.
        Utilities().DatumShift(static_cast<int16_t>(in.ConsumeIntegral<int16_t>()), lat, lon,
                               in.ConsumeIntegralInRange(-3, DatumCount + 3));
        RequireLatLon(lat, lon);
        // the abridged shift with any ellipsoid change and shift of a few km
        const double sourceA = in.ConsumeFloatingPointInRange(6.3e6, 6.4e6);
        // With a source flattening near 0, the negative change below can make the target
        // flattening slightly negative.
        const double sourceF = in.ConsumeFloatingPointInRange(0.0, 0.01);
        const double da = in.ConsumeFloatingPointInRange(-1000.0, 1000.0);
        const double df = in.ConsumeFloatingPointInRange(-1e-4, 1e-4);
        const double dx = in.ConsumeFloatingPointInRange(-5000.0, 5000.0);
        const double dy = in.ConsumeFloatingPointInRange(-5000.0, 5000.0);
        const double dz = in.ConsumeFloatingPointInRange(-5000.0, 5000.0);
        Require(MolodenskyShift(a, sourceA, sourceF, sourceA + da, sourceF + df, dx, dy, dz, lat,
                                lon) == 1);
        // The latitude may pass 90 here, by less than half a degree: a start at 89.9 leaves little
        // room for a shift of several kilometres.
        Require(Finite(lat) && std::fabs(lat) < 90.5 && Finite(lon) && std::fabs(lon) <= 180.0);
        Require(Finite(LatToMercatorY(a.Lat.Degrees())));
        const double mx = LonToMercatorX(a.Lon.Degrees());
        // A tolerance of 1e-9 degree is about 0.1 mm at the equator.
        Require(Finite(mx) && std::fabs(MercatorXToLon(mx) - a.Lon.Degrees()) < 1e-9);
        Require(Finite(MercatorScale(anyDouble)) || std::isnan(anyDouble));
        const double y2 = MercatorYToLat(anyDouble);
        // The bound is strict, so even a huge y must not round to the pole.
        Require(std::isnan(anyDouble) || (Finite(y2) && std::fabs(y2) < 90));
    }

    // closest point of approach
    {
        const double ownCourse = in.ConsumeFloatingPointInRange(-360.0, 720.0);
        const double ownSpeed = in.ConsumeFloatingPointInRange(0.0, 100.0);
        const double otherCourse = in.ConsumeFloatingPointInRange(-360.0, 720.0);
        const double otherSpeed = in.ConsumeFloatingPointInRange(0.0, 100.0);
        GeoPoint at = b;
        // Valid results are never negative, so -1 shows an output that was not written. On failure
        // the time must be set to 0 and the run left at -1.
        double run = -1, range = -1, cpa = -1, bearing = -1, tcpa = -1;
        const bool ok = Utilities().ComputeCPA(at, a, ownCourse, ownSpeed, b, otherCourse,
                                               otherSpeed, &run, &range, &cpa, &bearing, &tcpa);
        RequirePosition(at);
        if (ok) {
            Require(Finite(run) && run >= 0 && Finite(range) && range >= 0);
            Require(Finite(cpa) && cpa >= 0);
            RequireCourse(bearing);
            Require(Finite(tcpa) && tcpa >= 0 && tcpa <= 65535.0 * 3600);
        } else {
            Require(tcpa == 0 && run == -1);
        }
    }

    // texts
    {
        QString out;
        Require(!Utilities().FormatDuration(anyDouble, out).isEmpty());
        // This takes all the bytes left, so it has to stay the last draw.
        QString text = QString::fromUtf8(in.ConsumeRemainingBytesAsString().c_str());
        QString copy = text;
        Utilities().StripCoordinateText(copy);
        Require(copy.size() <= text.size());
        // The strip worked in place, so the copy is restored before the next call.
        copy = text;
        Utilities().CleanFileName(copy);
        QString folder, file;
        const int split = Utilities().SplitPath(text, folder, file);
        Require(split == 0 || split == 1);
    }
    return 0;
}
