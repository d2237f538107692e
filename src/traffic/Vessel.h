#pragma once
// Vessel: the own ship. Besides what every chart object holds (position,
// course, speed, heading, symbol, true-scale size) it gives the geometry of
// the active navigation leg that the alarms and the autopilot read, the
// magnetic variation, the GPS antenna offsets and the two range circles.
// The chart view reads it through ViewVessel.
#include "geo/Geoobject.h"
#include "traffic/ViewVessel.h"

class Vessel : public GeoObject, public ViewVessel
{
public:
    // 22.5 S, 43.0 W, standing still, dead reckoning, 10 x 5 m.
    Vessel();

    // Clamped as GeoPoint::Set clamps; the fix state 4 (GPS) is kept, 10
    // (typed or moved by hand) leaves the state as it was.
    bool SetPosition(double latitude, double longitude, int fixState);
    using GeoObject::SetPosition;
    // 4 once a GPS fix has been applied this run, else 0: the saved position
    // and the default one are nobody's fix.
    int FixState() const { return fixState; }

    void SetLegOrigin(double latitude, double longitude);
    void ClearLegOrigin() { legOriginSet = false; }
    bool IsLegOriginSet() const { return legOriginSet; }
    GeoPoint LegOrigin() const { return legOrigin; }

    // True once the ship has crossed the perpendicular to the leg through the
    // destination (bearings from it to the ship and to the origin more than
    // 90 degrees apart).
    bool HasPassedPoint(const GeoPoint& destination) const;
    // Signed distance in nautical miles from the ship to the rhumb line from
    // the leg origin through the destination: positive to starboard of it.
    double CrossTrackError(const GeoPoint& destination) const;
    // The leg origin is the destination itself (false, 0 above).
    bool LegIsPoint(const GeoPoint& destination) const;
    // The rhumb bearing from the ship to the destination; side is 'L' when the
    // ship lies to starboard of the leg (steer to port), 'R' when to port.
    double SteerSide(const GeoPoint& destination, char& side) const;
    // Rhumb bearing of the leg, origin to destination.
    double LegBearing(const GeoPoint& destination) const;
    // The hull's centre: the antenna position moved back by the antenna
    // offsets along the heading (the course when no heading is known).
    bool ReferencePosition(GeoPoint* out) const;

    double MagneticVariation() const { return magneticVariation; }
    void SetMagneticVariation(double degrees) { magneticVariation = degrees; }
    double Circle1Radius() const { return circle1Radius; }
    double Circle2Radius() const { return circle2Radius; }
    void SetCircle1Radius(double nm) { circle1Radius = nm; }
    void SetCircle2Radius(double nm) { circle2Radius = nm; }
    double AntennaOffsetX() const { return antennaOffsetX; }
    double AntennaOffsetY() const { return antennaOffsetY; }
    void SetAntennaOffsetX(double metres) { antennaOffsetX = metres; }
    void SetAntennaOffsetY(double metres) { antennaOffsetY = metres; }
    // The own ship's AIS distances (bow, stern, port, starboard): a pair given
    // whole sets the size across it and the antenna offset along it.
    void ApplyAisDistances(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    bool FollowWaypoint() const { return followWaypoint; }
    void SetFollowWaypoint(bool on) { followWaypoint = on; }

    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    bool EditProperties(int pointIndex) override;
    // The own ship keeps no trail.
    int GetTrailCount() const override { return 0; }
    bool GetTrailPoint(int, double&, double&) const override { return false; }
    int UpdateTrail(double) override { return 0; }

    // ---- ViewVessel
    bool GetPosition(double& latitude, double& longitude) const override;
    using GeoObject::GetPosition;
    double GetSpeed() const override { return Speed; }
    double GetCourse() const override { return Course; }

private:
    GeoPoint legOrigin;
    bool legOriginSet = false;
    int fixState = 0;
    double magneticVariation = 0.0;
    double circle1Radius = 0.0;
    double circle2Radius = 0.0;
    double antennaOffsetX = 0.0;
    double antennaOffsetY = 0.0;
    bool followWaypoint = false;
};

// The hull centre of a ship whose antenna stands at position, from its
// offsets (metres: X to starboard, Y forward) and the direction it heads.
GeoPoint HullCentre(const GeoPoint& position, double direction, double offsetX, double offsetY);

// Signed distance in nautical miles from v to the rhumb line from origin
// through destination (positive to starboard of it), taken as the
// perpendicular in the Mercator plane scaled at v; a leg of no length gives
// the distance from its origin.
double RhumbCrossTrack(const GeoPoint& origin, const GeoPoint& destination, const GeoPoint& v);

// The own ship: where the boat is, for every window, alarm and instrument.
extern Vessel OwnVessel;
