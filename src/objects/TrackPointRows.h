#pragma once
// The points of a track as the track's points grid shows and prints them: one
// row of ten texts per record, formatted when asked for.
#include <QStringList>

class Track;
struct ListPrintGrid;

// "N", "T", "Data", "Hora", "Latitude", "Longitude", "Veloc.", "Rumo", "Info",
// "Profundidade".
QStringList TrackPointHeaders();
// Record index's row: its number from 1, then (when the record parses) kind,
// date, time, latitude, longitude, speed, course, text and depth ("-" without
// one). A date or time whose digits are not all there stays empty.
QStringList TrackPointRow(const Track& track, int index);
// The header row and one row per record.
ListPrintGrid TrackPointsGrid(const Track& track);
