#pragma once
// The rules of the coordinate picker: the sources (the waypoints, then each
// track), the entries of a source, the picked list and the positions it gives.
// An entry keeps what it stands for (the waypoint itself, or the record
// index): names repeat, and a waypoint removed meanwhile gives no position.
#include "geo/Geopoint.h"
#include "geo/ObjectHold.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Track;
class WayPoint;

class WaypointPickModel
{
public:
    struct Entry {
        QString text;
        std::shared_ptr<ObjectHold<WayPoint>> waypoint; // source "Wpts"
        int record = -1;                                // a track's record
    };

    // The sources: "Wpts", then the file-name part of each track's file.
    QStringList Sources() const;
    // Fills the available entries of a source (0 the waypoints, k track k-1)
    // and empties the picked list; an unknown source lists nothing.
    void Choose(int source);
    int Source() const { return source_; }

    const std::vector<Entry>& Available() const { return available_; }
    const std::vector<Entry>& Picked() const { return picked_; }
    // Appends the available entries at the rows given (top to bottom; an
    // entry may be picked more than once).
    void Pick(const std::vector<int>& rows);
    // Removes the picked entries at the rows given.
    void Unpick(const std::vector<int>& rows);
    void Reverse();

    // One position per picked entry still standing for one, in picked order:
    // a waypoint that still exists, a record of the chosen track (looked up
    // again in the track list) whose position reads.
    std::vector<GeoPoint> ExtractPoints() const;

    // "12 - 16/11/2010  14:30:05": a record's entry text; a record that does
    // not parse shows its index alone.
    static QString RecordText(const Track& track, int index);

private:
    int source_ = -1;
    ObjectHold<Track> track_;
    std::vector<Entry> available_;
    std::vector<Entry> picked_;
};
