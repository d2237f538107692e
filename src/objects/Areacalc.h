#pragma once
// The topographic area of a zone's rings: every vertex projected onto the
// local plane about an origin at a mean height, the outer ring's plane area
// less its holes'. Longitudes are unwrapped from the outer ring's vertex 0, so
// a ring across 180 degrees measures as drawn.
#include "geo/Geopoint.h"

#include <QString>

#include <utility>
#include <vector>

struct AreaRings {
    std::vector<GeoPoint> vertices;
    std::vector<std::pair<int, int>> rings; // [begin, end), outer first; empty: one ring of all
};

// The centroid of the outer ring (unwrapped); false, (0, 0), with fewer than
// 3 vertices or no area.
bool ProposedAreaOrigin(const AreaRings& area, double& latitude, double& longitude);

// Square nautical miles, never negative; 0 with an outer ring under 3 vertices.
double TopographicAreaNm2(const AreaRings& area, double originLatitude, double originLongitude, double heightM);

// The result line: the area in the display unit squared ("12.34 M2"), or
// "Error" and what is wrong, in Portuguese, when an origin text or the height
// (either decimal mark) does not read (a default origin of 0, 0 would measure
// far from the zone and give a wrong area).
QString AreaResultText(const AreaRings& area, const QString& latitudeText, const QString& longitudeText,
                       const QString& heightText);
