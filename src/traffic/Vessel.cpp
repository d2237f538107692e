/*
 * Keeps a ship's fix, hull and current leg, and works out steering figures from them. The leg runs
 * from the origin stored by SetLegOrigin to a destination passed in with each call, so the origin
 * must be set before the leg methods mean anything. ApplyAisDistances stores hull size and antenna
 * offsets, which ReferencePosition uses to move from the antenna to the hull's centre. Where the
 * hull's direction matters, Heading is used when valid and Course otherwise.
 */
#include "traffic/Vessel.h"

#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "objects/ObjectDialogs.h"
#include "traffic/HullDimensions.h"

#include <cmath>

namespace {

// WGS-84: the Mercator plane's scale turns its minutes into true distance.
constexpr double kEquatorialRadius = 6378137.0;
constexpr double kFlattening = 1.0 / 298.257223563;
// The ellipsoid's squared eccentricity, about 0.00669, derived from the flattening.
constexpr double kE2 = kFlattening * (2.0 - kFlattening);

// Nautical miles of true distance per minute of the Mercator plane at a latitude.
double MercatorScaleNm(double latitudeDegrees)
{
    // A minute of longitude shrinks with the cosine of latitude, and the square root corrects for
    // the ellipsoid: at 60 degrees the result is roughly half that at the equator.
    const double s = std::sin(latitudeDegrees * DegToRad);
    const double metresPerMinute = kEquatorialRadius * NmToRad * std::cos(latitudeDegrees * DegToRad) /
                                   std::sqrt(1.0 - kE2 * s * s);
    return metresPerMinute / MetresPerNm;
}

double Degrees0To360(double h)
{
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added turn to become 270;
    // 450 becomes 90.
    h = std::fmod(h, 360.0);
    return h < 0.0 ? h + 360.0 : h;
}

} // namespace

double RhumbCrossTrack(const GeoPoint& origin, const GeoPoint& destination, const GeoPoint& v)
{
    const double latO = origin.Lat.Degrees();
    const double lonO = origin.Lon.Degrees();
    // The plane's x in minutes of longitude east of the origin, the short way
    // round, so that a leg across 180 is one straight line.
    const double dx = ShortLongitudeDifference(destination.Lon.Degrees() - lonO) * 60.0;
    const double dy = MeridionalParts(destination.Lat.Degrees()) - MeridionalParts(latO);
    const double wx = ShortLongitudeDifference(v.Lon.Degrees() - lonO) * 60.0;
    const double wy = MeridionalParts(v.Lat.Degrees()) - MeridionalParts(latO);
    const double base = std::hypot(dx, dy);
    // Without a direction there are no sides, so the plain distance is returned, and the division
    // below is avoided.
    if (base == 0.0)
        return origin.RhumbDistance(v);
    // The cross product is positive for a point to port of the leg.
    const double across = (dy * wx - dx * wy) / base;
    // The scale is taken at the vessel's own latitude, where the offset is measured.
    return across * MercatorScaleNm(v.Lat.Degrees());
}

// The offsets are in metres, converted here to nautical miles. The minus signs lead back from the
// antenna: offsetX against the direction 90 degrees right of the bow, offsetY against the bow. The
// second step starts from the point the first one reached.
GeoPoint HullCentre(const GeoPoint& position, double direction, double offsetX, double offsetY)
{
    GeoPoint p = position;
    const double h = Degrees0To360(direction);
    if (offsetX != 0.0)
        p.GeodesicDestination(-offsetX / MetresPerNm, Degrees0To360(h + 90.0));
    if (offsetY != 0.0)
        p.GeodesicDestination(-offsetY / MetresPerNm, h);
    return p;
}

Vessel::Vessel()
{
    // Added first, because SetPosition refuses a vessel without points.
    Points.AddPoint(0.0, 0.0);
    GeoObject::SetPosition(-22.5, -43.0);
    Speed = 0.0;
    Course = 0.0;
    PositionMode = 2;
    VectorWidth = 5.0;
    VectorLength = 10.0;
}

bool Vessel::SetPosition(double latitude, double longitude, int state)
{
    if (Points.Count() == 0)
        return false;
    // State 10 moves the vessel but leaves the earlier fixState standing.
    if (state != 10)
        fixState = state;
    return SetPositionPoint(GeoPoint(latitude, longitude));
}

bool Vessel::GetPosition(double& latitude, double& longitude) const
{
    return GetPositionDegrees(latitude, longitude);
}

void Vessel::SetLegOrigin(double latitude, double longitude)
{
    legOrigin.Set(latitude, longitude);
    legOriginSet = true;
}

bool Vessel::HasPassedPoint(const GeoPoint& destination) const
{
    GeoPoint v;
    // A leg of no length (a waypoint dropped where the ship is) has no
    // direction: nothing can be passed on it.
    if (!GeoObject::GetPosition(v) || LegIsPoint(destination))
        return false;
    const Utilities u;
    // Seen from the destination, a ship still approaching lies on the origin's side. On a leg due
    // north the origin bears 180: a ship bearing 100 differs by 80 and has not passed, one bearing
    // 80 differs by 100 and has. Exactly abeam, at 90, is not yet passed.
    const double toVessel = u.CompassToMathAngle(destination.RhumbBearing(v));
    const double toOrigin = u.CompassToMathAngle(destination.RhumbBearing(legOrigin));
    return u.BearingDifference(toVessel, toOrigin) > 90.0;
}

double Vessel::CrossTrackError(const GeoPoint& destination) const
{
    GeoPoint v;
    // no track to be off on a leg of no length
    if (!GeoObject::GetPosition(v) || LegIsPoint(destination))
        return 0.0;
    return RhumbCrossTrack(legOrigin, destination, v);
}

bool Vessel::LegIsPoint(const GeoPoint& destination) const
{
    return SamePoint(legOrigin.Lat.Degrees(), legOrigin.Lon.Degrees(), destination.Lat.Degrees(),
                     destination.Lon.Degrees());
}

double Vessel::SteerSide(const GeoPoint& destination, char& side) const
{
    GeoPoint v;
    // Without a position, side is left as the caller set it.
    if (!GeoObject::GetPosition(v))
        return 0.0;
    // On a leg due north a vessel east of the line gives a positive value and so 'L', the way back
    // to the line; a vessel exactly on it gets 'L' too.
    side = RhumbCrossTrack(legOrigin, destination, v) >= 0.0 ? 'L' : 'R';
    return v.RhumbBearing(destination);
}

double Vessel::LegBearing(const GeoPoint& destination) const
{
    return legOrigin.RhumbBearing(destination);
}

bool Vessel::ReferencePosition(GeoPoint* out) const
{
    if (!out)
        return false;
    GeoPoint p;
    GeoObject::GetPosition(p);
    *out = HullCentre(p, HeadingValid ? Heading : Course, antennaOffsetX, antennaOffsetY);
    return true;
}

void Vessel::ApplyAisDistances(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    const HullDimensions hull = HullFromAisDistances(a, b, c, d);
    // Length and beam are taken separately, so a report that gives only one of them leaves the
    // other, with its offset, as it was.
    if (hull.HasOffsetY) {
        VectorLength = hull.Length;
        antennaOffsetY = hull.OffsetY;
    }
    if (hull.HasOffsetX) {
        VectorWidth = hull.Beam;
        antennaOffsetX = hull.OffsetX;
    }
}

bool Vessel::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                        double rotation)
{
    // A hidden vessel counts as drawn; false is kept for a drawing step that failed.
    if (!Visible)
        return true;
    const double symbolAngle = ScreenAngle(HeadingValid ? Heading : Course, rotation);
    // The vector follows Course even when the outline follows Heading, so the two part when the
    // ship is set sideways.
    const double vectorAngle = ScreenAngle(Course, rotation);
    if (!DrawVectorLine(dc, x, y, vectorAngle, rangePixels))
        return false;
    return DrawSymbolOutline(dc, x, y, symbolAngle, left, top, right, bottom);
}

bool Vessel::EditProperties(int)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    // False also when no dialogs are installed.
    return dialogs && dialogs->EditVessel(*this);
}

Vessel OwnVessel;
