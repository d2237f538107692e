#pragma once
// Readers of the geodesy reference tables of the data folder: every file of a
// table's layout found below geodesy/ is read, each row as named columns.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace geodesytables {

struct Row {
    QString File;
    int Line = 0;
    QStringList Header;
    QStringList Cells;

    // The named column; fails the test (and gives NaN) when it is missing or
    // not a number.
    double Num(const char* column) const;
    QString Text(const char* column) const;
    // Half a unit of the last digit the column prints (0.5e-6 for "1.234567").
    double HalfUnit(const char* column) const;
    // "file:line" for failure messages.
    std::string Where() const;
};

// Tab-separated tables: lines beginning with '#' are comments, the first other
// line names the columns. Files under <data>/geodesy matching the name pattern
// (recursively). Empty when the folder is absent.
QList<Row> ReadTables(const QString& namePattern);
// Karney's test-set layout: whitespace-separated numbers, no header; the
// columns are named lat1 lon1 azi1 lat2 lon2 azi2 s12 a12 m12 S12.
QList<Row> ReadGeodTest(const QString& namePattern);

// Files of the pattern found (for the skip message).
QStringList TableFiles(const QString& namePattern);

// Distance in metres between two nearby positions (degrees), on a local
// ellipsoidal approximation; longitudes compared the short way round.
double MetresApart(double lat1, double lon1, double lat2, double lon2);

} // namespace geodesytables

// Reads the tables of a pattern into `rows`, skipping the test when the data
// folder or every file of the layout is absent.
#define GEODESY_TABLE(rows, reader, pattern)                                               \
    const QList<::geodesytables::Row> rows = ::geodesytables::reader(pattern);             \
    if (rows.isEmpty())                                                                    \
        GTEST_SKIP() << "no table " << QString(pattern).toStdString() << " under "         \
                     << ::testsupport::DataRoot().toStdString() << "/geodesy"
