#pragma once
#include "geo/Sailings.h"

// The WGS-84 Mercator plane in nautical miles (x east, y north; one unit is a
// nautical mile at the equator) and the isometric latitude behind it.

double LonToMercatorX(double lonDeg);
double LatToMercatorY(double latDeg);
double MercatorXToLon(double x);
double MercatorYToLat(double y);
// Radians in, radians out; the latitude is limited to +-89.9999 degrees.
double IsometricLatitude(double phi);
double InverseIsometricLatitude(double psi);
// Plane units per true unit of length at a latitude (degrees).
double MercatorScale(double latDeg);
// How fast the logarithm of that scale grows with the latitude (per radian).
double MercatorScaleLogSlope(double phi);
// Radius of curvature of the WGS-84 meridian (metres) at a latitude (radians).
double MeridianRadius(double phi);
// Where a run of some metres on a constant course (degrees) over the WGS-84
// ellipsoid ends: a straight line in this plane. The latitude stops at
// +-89.9; the longitude is not wrapped, so that runs stay continuous.
LatLon RhumbRunOnWgs84(double latDeg, double lonDeg, double course, double metres);
