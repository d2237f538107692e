#pragma once
// The rows of the chart plotter's waypoint spreadsheet: one per exported
// waypoint, columns A..N as texts. Pure: the export window and its tests
// build rows through here, the workbook writer only stores them.
#include <QString>

#include <array>
#include <vector>

inline constexpr int kSpreadsheetColumns = 14; // A..N

struct SpreadsheetRow {
    std::array<QString, kSpreadsheetColumns> cells; // empty cells are not written
};

struct SpreadsheetWaypoint {
    QString name;
    QString comment;
    double latitude = 0;
    double longitude = 0;
    double timeDays = 0; // the object's time stamp
};

struct SpreadsheetRowOptions {
    bool numberedNames = false; // "Waypoint n" instead of the name
    bool comments = false;
    QString group;              // column N
    QChar separator = QLatin1Char('.');
};

// Whole degrees and minutes with three decimals of |degrees|, rounded as a
// whole before they are split, so 22.9999995 gives 23 and "0.000".
struct DegreesMinutes {
    int degrees = 0;
    int thousandths = 0; // of a minute, 0..59999
};
DegreesMinutes SplitDegrees(double degrees);
QString MinutesText(const DegreesMinutes& value, QChar separator);

// The separator of the minutes: "," when the text is ",", else ".". Spreadsheets
// read nothing else, and an empty one would join the digits.
QChar SpreadsheetSeparator(const QString& text);

// sequence: the row's number among the exported ones, from 1.
SpreadsheetRow BuildSpreadsheetRow(const SpreadsheetWaypoint& waypoint, int sequence,
                                   const SpreadsheetRowOptions& options);
