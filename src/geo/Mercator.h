#pragma once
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
