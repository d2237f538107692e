#pragma once
// The rules of the track list: the texts of a row, and the track a row
// stood for found again after a question or a dialog ran the event loop (the
// cycle may have removed or reordered tracks meanwhile).
#include <QStringList>

#include "geo/Linkedlist.h"

class Track;

// "Nome", "Dt.Inicial", "Hr. Inicial", "Dt.Final", "Hr.Final", "NumPtos", "Arquivo".
QStringList TrackListHeader();
// Name, first record's date and time, last record's date and time ("/" and
// ":" always; empty when the record or its digits are not there), the count
// of records in memory and the file name.
QStringList TrackListRow(const Track& track);

// The index the track now has in the list, -1 when it is no longer there.
int TrackListIndexOf(LinkedList<Track>& tracks, const Track* track);
