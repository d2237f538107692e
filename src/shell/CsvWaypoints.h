#pragma once
// Waypoints as comma- or semicolon-separated lines for spreadsheets and other
// programs: "W", name, latitude, longitude (signed degrees, "%f"), arrival
// radius and largest cross-track error (nautical miles, "%.2f"), CR LF after
// each line, Windows-1252 on disk.
//
// Numbers never follow the process locale: a Brazilian desktop would write
// "65,071275" in the comma dialect and read "65.071275" as 65. A field that
// holds the delimiter, a '"' or a line break is enclosed in '"' with every '"'
// doubled; every other line stays as plain as spreadsheets have always read it.
#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;
class WayPoint;
template <class T>
class LinkedList;

struct CsvWaypoint {
    QString Name;
    double Latitude = 0;
    double Longitude = 0;
    double ArrivalRadius = 0;
    double MaxXte = 0;
    bool HasArrivalRadius = true; // false: the line gave none, the waypoint keeps its default
    bool HasMaxXte = true;
};

// One line without its CR LF. separator: the decimal separator the user chose;
// "." writes "W,…" with "." decimals, any other text writes "W;…" with each
// number's "." replaced by it.
QString CsvWaypointLine(const CsvWaypoint& waypoint, const QString& separator);
// The whole file: every line followed by CR LF, Windows-1252.
QByteArray CsvWaypointFile(const std::vector<CsvWaypoint>& waypoints, const QString& separator);

inline constexpr int MaxCsvRecordLength = 255;

// The waypoints of a list in its order; those without a position are left out.
std::vector<CsvWaypoint> CsvWaypointsOf(LinkedList<WayPoint>& list);

struct CsvImportResult {
    bool Read = true; // false: the file failed part way (what was read stays appended)
    int Appended = 0;
    int Skipped = 0; // lines tagged "W" that were left out: no usable position or numbers
    // The first waypoint line (1 for the file's first) with a quote that does
    // not close within MaxCsvRecordLength characters; 0: none. That line is
    // skipped and the reading goes on at the next.
    int UnclosedQuoteLine = 0;
};

// What the user reads of the lines an import left out: how many, and the
// line whose quote never closed.
QString CsvSkippedText(const CsvImportResult& result);

// Reads an opened file (Windows-1252) a block at a time and appends one new
// waypoint per waypoint record as it is read (name, position, and radius and
// cross-track limit where the line gave them). A record is a waypoint when its
// first field is "W" (quoted or not); the character after that field names the
// delimiter (',' or ';'; with ';' a ',' in a number is its decimal point).
// Empty fields keep their place. Latitude and longitude must be finite within
// ±90 and ±180, radius and cross-track limit finite and not negative (absent
// or empty: the default). Records of other tags are not waypoints and are not
// counted; a waypoint record longer than MaxCsvRecordLength is skipped.
CsvImportResult ImportCsvWaypoints(QIODevice& file, LinkedList<WayPoint>& list);
