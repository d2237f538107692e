#pragma once
// The rules of the local XY entry: the reference point dialog's results, the
// typed XY distances and the name of the waypoint they make.
#include <QString>

class GeoPoint;

// The reference point dialog's results: OK, "Cancela" (and the close box),
// "Cancela exibição XY".
enum RefPtResult : int { RefPtOk = 1, RefPtCancel = 2, RefPtHideXY = 3 };
// Whether the XY display is on after the dialog closed with the result: OK
// turns it on, "Cancela exibição XY" off, anything else leaves it.
bool XYDisplayAfter(int result, bool wasOn);

// The reference point's OK: each mask text that reads (minutes and seconds
// below 60) replaces its coordinate; one that does not leaves it.
void ApplyReferencePoint(GeoPoint& point, const QString& latText, const QString& lonText);

// A typed XY distance in the user's unit to nautical miles, as a magnitude
// (the quadrant gives the direction): the whole entry, the unit's label
// allowed after the number; false for anything else.
bool ReadXYDistance(const QString& text, double& nm);

// OK of the XY dialog: what is wrong with the distances or the name, in the
// dialog's words; empty when the waypoint can be made.
QString XYEntryRefusal(const QString& xText, const QString& yText, const QString& name);

// The name of an XY waypoint: the typed name without the characters names
// drop, cut to the 79 characters a name holds.
QString XYWaypointName(const QString& text);

// The quadrant text "Q1".."Q4" of the quadrant box's item.
QString XYQuadrantText(int item);
