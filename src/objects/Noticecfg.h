#pragma once
// The rules of the notice dialog: the point grid (distance before bearing,
// an area's closing leg shown and counted), the cell edits, inserting and
// removing points (never below what the type needs to be drawn and hit),
// the dates, what refuses OK, and where a notice's file is written.
#include "geo/Geopoint.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class Notice;

enum NoticeColumn : int {
    NoticeColumnNumber,
    NoticeColumnLatitude,
    NoticeColumnLongitude,
    NoticeColumnDistance,
    NoticeColumnBearing,
    NoticeColumnCount
};

QStringList NoticeGridHeaders();
// One row a point: number from 1, latitude and longitude in the display form,
// then the distance and bearing to the next point ("-" for the last point,
// except in an area, whose last point leads back to the first).
std::vector<QStringList> NoticeGridRows(const std::vector<GeoPoint>& points, bool area);
// The length of the outline in the display unit, the closing leg counted for
// an area.
QString NoticeTotalText(const std::vector<GeoPoint>& points, bool area);

bool NoticeCellSelectable(int column);
// A confirmed cell edit of point index; a text that does not read changes
// nothing (false).
bool ApplyNoticeCell(std::vector<GeoPoint>& points, int index, int column, const QString& text);

// "Novo": a copy of the selected point (row from 1) inserted after it, or a
// point at 0, 0 first when no row is selected. The new point's row.
int InsertNoticePoint(std::vector<GeoPoint>& points, int row);
// "Remove": the selected point, unless the type would be left with fewer
// points than it needs (an area 3, the others 1). False when nothing went.
bool RemoveNoticePoint(std::vector<GeoPoint>& points, int row, bool area);

// Dates as the masks show them, "dd/mm/yyyy hh:nn"; a text that names no
// real date and time (31/02) does not read.
QString NoticeDateText(double days);
bool ReadNoticeDate(const QString& text, double& days);

// The number a new notice proposes: "S0001/" and the year.
QString NewNoticeNumber(const QDateTime& now);

struct NoticeCfgTyped {
    QString number;
    QString text;
    QString validFrom;
    QString validUntil;
};

struct NoticeCfgRefusal {
    QString message; // empty: accepted
    QString caption;
};

// OK's checks in order: the dates read, the number holds no blank, the start
// is not after the end, the texts fit the file's character set. Accepted,
// the dates are given back.
NoticeCfgRefusal CheckNoticeCfg(const NoticeCfgTyped& typed, double& validFrom, double& validUntil);

// The file of a notice written whole (an old file is replaced only by a
// complete new one): its own file, or for a new one a free name made of its
// number in the data folder, where the chart windows read notices from.
bool SaveNoticeFile(Notice& notice);

// A notice removed from the chart: asks whether its file goes too (else the
// next chart window reads it back) and deletes it on yes. Nothing without a
// file.
void AskToDeleteNoticeFile(const QString& file);
