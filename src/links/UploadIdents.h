#pragma once
// Names as a unit stores them. Sentences carry names in upper case and in
// Windows-1252, cut to a few bytes; the characters that delimit a sentence
// ("," "*" "$" "!" "\" "^" "~") and controls would end a field early or break
// the checksum, so they travel as "-". Cutting names to six bytes makes
// different waypoints share one ident ("Boia 1", "Boia 10"); a unit keeps
// only one of them and the routes point at it, so every waypoint of a
// transfer gets an ident of its own. The objects keep their names.
#include "geo/Linkedlist.h"

#include <QByteArray>
#include <QString>
#include <unordered_map>

class WayPoint;
class Route;

// Upper case, delimiters and controls as "-", Windows-1252, at most width
// bytes. Not padded.
QByteArray UploadField(const QString& text, int width);
// The field padded with blanks to width bytes.
QByteArray PaddedField(const QByteArray& field, int width);

class UploadIdents
{
public:
    // Every waypoint of the list and of the routes (in that order) gets an
    // ident of at most width bytes, no trailing blank, different from every
    // other waypoint's. A waypoint whose cut name no other waypoint shares
    // keeps it; the others get the cut name with a number at its end.
    UploadIdents(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes, int width);

    // The waypoint's ident; an empty one for a waypoint not seen at
    // construction.
    QByteArray Ident(const WayPoint* waypoint) const;

private:
    std::unordered_map<const WayPoint*, QByteArray> idents_;
};
