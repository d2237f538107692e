/*
 * Formats the records of a track as ten-column rows of display text. TrackPointsGrid stacks the
 * header and one row per record for printing, and the table model takes its cells from the same
 * TrackPointRow, so screen and paper show the same texts. Columns are tied to the headers by
 * position alone: a change to the order in one function has to be made in the other.
 */
#include "objects/TrackPointRows.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "objects/DisplayTexts.h"
#include "objects/ListPrintForms.h"
#include "objects/Track.h"
#include "platform/Numbers.h"

QStringList TrackPointHeaders()
{
    return {QStringLiteral("N"),        QStringLiteral("T"),         QStringLiteral("Data"),
            QStringLiteral("Hora"),     QStringLiteral("Latitude"),  QStringLiteral("Longitude"),
            QStringLiteral("Veloc."),   QStringLiteral("Rumo"),      QStringLiteral("Info"),
            QStringLiteral("Profundidade")};
}

QStringList TrackPointRow(const Track& track, int index)
{
    // Ten empty cells are laid out first, so a record that does not parse still gives a
    // full-length row holding just its number, and callers can index every column.
    QStringList row(10, QString());
    row[0] = QString::number(index + 1);
    char kind = 0;
    QString date, time, text;
    double latitude = 0, longitude = 0, speed = 0, course = 0;
    if (!track.ParseRecord(index, kind, date, time, latitude, longitude, speed, course, text))
        return row;
    row[1] = QString(QLatin1Char(kind));
    Track::RecordDateText(date, row[2]);
    Track::RecordTimeText(time, row[3]);
    row[4] = DisplayCoordinate(Latitude(latitude), Settings.CoordinatesDecPlaces);
    row[5] = DisplayCoordinate(Longitude(longitude), Settings.CoordinatesDecPlaces);
    row[6] = DisplayDecimalText(speed * Settings.SpeedFactor, 1) + QLatin1Char(' ') + Settings.SpeedUnitLabel.toQString();
    row[7] = DisplayCourseText(course);
    row[8] = text;
    double depth = 0;
    row[9] = track.RecordDepth(index, depth) ? DisplayDecimalText(depth, 1) + QStringLiteral(" m") : QStringLiteral("-");
    return row;
}

ListPrintGrid TrackPointsGrid(const Track& track)
{
    ListPrintGrid grid;
    grid.rows.reserve(track.RecordCount() + 1);
    grid.rows.append(TrackPointHeaders());
    for (int i = 0; i < track.RecordCount(); ++i)
        grid.rows.append(TrackPointRow(track, i));
    return grid;
}
