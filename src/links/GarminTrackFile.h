#pragma once
// The track file of a track log received from a Garmin unit: one point
// record per track point ("G", local date and time, the position in degrees
// and decimal minutes with at least 3 decimals whatever the display format,
// speed and course 0), read back by the track file reader.
//
// The file is written beside its name and takes that name only once it is
// whole, so a reception that fails, or a disk that fills, leaves the file
// that was there as it was.
#include "links/GarminRecords.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace garmin {

// The line of a track point, CR LF included. Reads the settings: call it on
// the user-interface thread.
QByteArray TrackPointLine(const TrackPointRecord& point);

// Writes the lines of the points as the file's whole content; false (the
// old file untouched) when it cannot be written.
bool WriteTrackFile(const QString& path, const std::vector<TrackPointRecord>& points);

} // namespace garmin
