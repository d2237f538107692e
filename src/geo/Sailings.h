#pragma once
// Rhumb-line, great-circle and geodesic computations on plain degrees:
// distances in nautical miles (minutes of arc), courses in degrees true from 0
// up to 360. The members of GeoPoint and the closest-point-of-approach
// computation are built on these.

constexpr double Pi = 3.141592653589793;
constexpr double DegToRad = Pi / 180.0;
constexpr double RadToDeg = 180.0 / Pi;
// One nautical mile is one minute of arc.
constexpr double NmToRad = Pi / 10800.0;
constexpr double MinutesPerRadian = 3437.7467707849396;
constexpr double MetresPerNm = 1852.0;
// Positions closer than this in both latitude and longitude (degrees) are one point.
constexpr double SamePointDegrees = 3.1622776601683795e-08; // sqrt(1e-15)
// The highest latitude a position holds.
constexpr double MaxLatitude = 89.9;

struct LatLon {
    double Lat = 0; // degrees
    double Lon = 0; // degrees
};

// a - b * trunc(a / b) for a >= 0, a + b * (trunc(-a / b) + 1) for a < 0.
double PositiveMod(double a, double b);
// a - b * floor(a / b).
double FloorMod(double a, double b);
// Longitude brought into -180 up to (not including) 180.
double WrapLongitude(double lon);
// A longitude difference taken the short way round (across 180 when shorter).
double ShortLongitudeDifference(double dlon);
bool SamePoint(double lat1, double lon1, double lat2, double lon2);

// Meridional parts in minutes of the ellipsoid f = 1/298.26.
double MeridionalParts(double latDeg);

double RhumbCourse(double lat1, double lon1, double lat2, double lon2);
// Minutes of latitude along the rhumb line (departure where the latitudes are equal).
double RhumbLength(double lat1, double lon1, double lat2, double lon2);
// Latitude limited to +-89.9 at the poles, longitude wrapped.
LatLon RhumbMove(double lat, double lon, double nm, double course);

// Vincenty's direct solution on WGS-84 (1 nm = 1852 m); longitude wrapped.
LatLon GeodesicMove(double lat, double lon, double nm, double course);

// Spherical great circle of radius 10800 / pi nautical miles.
double GreatCircleLength(double lat1, double lon1, double lat2, double lon2, bool longWay);
double GreatCircleCourse(double lat1, double lon1, double lat2, double lon2);
// The point nm along the great circle leaving on the course; longitude wrapped.
LatLon GreatCircleMove(double lat, double lon, double nm, double course);
