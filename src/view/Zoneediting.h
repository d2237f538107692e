#pragma once
// What the zone editors and the zone list run without a window: ring-aware
// vertex editing of a zone's copy (a hole stays a hole of at least three
// vertices, edits stay in the ring of the row they start from), the grid's
// texts, the length of each closed ring and the area, the transparency
// percent, the pen couplings, the circle's radius text and the list's rows.
#include "objects/ObjectDialogs.h"

#include <QString>

#include <utility>
#include <vector>

class GeoCanvas;
class Zone;

// [begin, end) of each ring, the outer ring first.
std::vector<std::pair<int, int>> EditRings(const ZoneEdit& edit);
// The ring holding the vertex; -1 when out of range.
int RingOfVertex(const ZoneEdit& edit, int index);

// A new vertex after the given one, in its ring (-1: before vertex 0; an
// empty zone takes it as its first); false when the index is out of range.
bool InsertVertexAfter(ZoneEdit& edit, int index, const GeoPoint& point);
// Refused when it would leave a holed zone's ring under three vertices.
bool RemoveVertex(ZoneEdit& edit, int index);
bool MoveVertex(ZoneEdit& edit, int index, const GeoPoint& point);
bool MoveVertexLatitude(ZoneEdit& edit, int index, double latitude);
bool MoveVertexLongitude(ZoneEdit& edit, int index, double longitude);
// Positions added at the end of the outer ring, in order.
void AppendToOuterRing(ZoneEdit& edit, const std::vector<GeoPoint>& points);

// One grid row of the polygon editor.
struct PolyEditRow {
    QString number, latitude, longitude, distance, bearing;
};
// Distance and bearing to the next vertex of the row's ring: its first vertex
// after its last when closed, "-" for the last of an open polyline.
std::vector<PolyEditRow> PolyEditRows(const ZoneEdit& edit);
// Nautical miles: every ring's legs, its closing leg when closed.
double PolyEditLengthNm(const ZoneEdit& edit);
// Square nautical miles: the outer ring less its holes.
double PolyEditAreaNm2(const ZoneEdit& edit);
// "12.345 M" and "1.234 M2" in the user's unit.
QString PolyEditLengthText(const ZoneEdit& edit);
QString PolyEditAreaText(const ZoneEdit& edit);

// Transparency: the percent box shows trunc(alpha / 256 * 100 + 0.5); a
// percent gives 255 at 100, else trunc(percent * 0.01 * 256).
int AlphaPercent(int alpha);
int PercentAlpha(int percent);

// Fill choice 0 none, 1 hatch, 2 transparent, 3 solid.
int FillChoice(const ZoneEdit& edit);
// Any fill closes the zone; no fill leaves it as it is.
void ChooseFill(ZoneEdit& edit, int choice);
// Unclosed: no fill and no alarm.
void ChooseClosed(ZoneEdit& edit, bool closed);
// Dashed forces width 1; a width above 1 forces solid.
void ChoosePenStyle(ZoneEdit& edit, int style);
void ChoosePenWidth(ZoneEdit& edit, int width);

// A name without the characters * / < > ? and backslash.
QString ZoneNameTyped(const QString& text);

// "1.50 M": the radius in the user's unit, two decimals.
QString CircleRadiusText(double radiusNm);
// The radius typed back (the whole entry, "," or "." as the decimal mark, the
// unit's label may follow), in nautical miles; false, nothing changed, for
// anything else or a number not above zero.
bool CircleRadiusTyped(const QString& text, double& radiusNm);
// OK of the circle dialog: what is wrong with its centre or its edited
// radius, in the dialog's words; empty when both read.
QString CircleEditRefusal(const QString& latitude, const QString& longitude, const QString& radius,
                          const QString& openedRadius);

// The zone list's cells: saved mark, name, kind, vertices, holes.
struct ZoneListRow {
    QString saved, name, kind, points, holes;
};
ZoneListRow ZoneListCells(const Zone& zone);
// The file name proposed by "Salva": the zone's own, else its name made fit
// to be a file name with ".zon".
QString ZoneSaveName(const Zone& zone);

// A new polygon zone from the editor's copy, for "Nova" and the typed entry:
// nothing without a vertex; a name already used asks first (only Yes adds).
// The alarm is on with either choice, and "se fora" passes as the zone's last
// flag. True when the zone was added.
bool AddNewPolygonZone(GeoCanvas& view, const ZoneEdit& edit);
