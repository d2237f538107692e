#pragma once
// The abridged Molodensky shift (height 0) between two ellipsoids, and the two
// datums the point editor converts to and from WGS-84.
#include "geo/Geopoint.h"

// Source and target ellipsoids (semi-major axis in metres, flattening) and the
// shift in metres; writes the shifted latitude and longitude (degrees) and
// returns 1.
int MolodenskyShift(double latDeg, double lonDeg, double sourceA, double sourceF, double targetA,
                    double targetF, double dx, double dy, double dz, double& outLat,
                    double& outLon);

// The same for a position.
int MolodenskyShift(GeoPoint point, double sourceA, double sourceF, double targetA, double targetF,
                    double dx, double dy, double dz, double& outLat, double& outLon);

// Datum types: 1 Corrego Alegre, 2 the datum on the ellipsoid of 6378160 m.
// Return 1 when converted, 0 for another type (outputs untouched).
int ShiftFromWgs84(double latDeg, double lonDeg, int datumType, double& outLat, double& outLon);
int ShiftToWgs84(double latDeg, double lonDeg, int datumType, double& outLat, double& outLon);
