#pragma once
// The local topographic plane of WGS-84 about an origin, used for the areas of
// polygons: x grows westward of the origin, y northward, both in metres at
// the plane's height; no false origin.

void LocalPlaneXY(double latDeg, double lonDeg, double heightM, double originLatDeg,
                  double originLonDeg, double& x, double& y, double& azimuth);
