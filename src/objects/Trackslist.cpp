/*
 * Builds the texts of the track list and finds a track's current place in it. TrackListRow reads
 * just the first and last records for the dates.
 */
#include "objects/Trackslist.h"

#include "objects/Track.h"


QStringList TrackListHeader()
{
    return {QStringLiteral("Nome"),     QStringLiteral("Dt.Inicial"), QStringLiteral("Hr. Inicial"),
            QStringLiteral("Dt.Final"), QStringLiteral("Hr.Final"),   QStringLiteral("NumPtos"),
            QStringLiteral("Arquivo")};
}

namespace {
void DateAndTime(const Track& track, int index, QString& day, QString& clock)
{
    char kind = 0;
    QString date, time, text;
    double latitude = 0, longitude = 0, speed = 0, course = 0;
    // A record that does not parse leaves day and clock untouched, which for TrackListRow means
    // empty cells.
    if (!track.ParseRecord(index, kind, date, time, latitude, longitude, speed, course, text))
        return;
    Track::RecordDateText(date, day);
    Track::RecordTimeText(time, clock);
}
} // namespace

QStringList TrackListRow(const Track& track)
{
    QStringList row(7, QString());
    row[0] = track.GetName();
    const int count = track.RecordCount();
    // A track with a single record shows it as both start and end.
    if (count > 0) {
        DateAndTime(track, 0, row[1], row[2]);
        DateAndTime(track, count - 1, row[3], row[4]);
    }
    row[5] = QString::number(count);
    row[6] = track.GetFileName();
    return row;
}

int TrackListIndexOf(LinkedList<Track>& tracks, const Track* track)
{
    if (!track)
        return -1;
    // Compares addresses without following the given pointer, so it may refer to a track that has
    // since been deleted.
    for (int i = 0; i < tracks.Count(); ++i)
        if (tracks.GetAt(i) == track)
            return i;
    return -1;
}
