/*
 * Turns reference table files into rows that tests query by column name, and measures how far
 * apart two positions are. Both public readers share one parser, which differs only in how it
 * splits lines and where the column names come from. Each row keeps its file and line, so a bad
 * cell is reported as a test failure at its source.
 */
#include "GeodesyTables.h"

#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace geodesytables {

namespace {

QList<Row> Read(const QString& namePattern, bool karney)
{
    QList<Row> rows;
    for (const QString& path : TableFiles(namePattern)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            ADD_FAILURE() << "cannot read " << path.toStdString();
            continue;
        }
        QTextStream in(&file);
        QStringList header;
        if (karney)
            header = QStringList{"lat1", "lon1", "azi1", "lat2", "lon2", "azi2",
                                 "s12",  "a12",  "m12",  "S12"};
        // Counts comments and blank lines as well, so that Where() gives the line an editor shows.
        int line = 0;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++line;
            if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            // Splitting at single tabs keeps empty cells, so later columns stay under their names.
            // Runs of blanks count as one separator in the other layout.
            const QStringList cells =
                karney ? text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                       : text.split(QLatin1Char('\t'));
            if (header.isEmpty()) {
                header = cells;
                continue;
            }
            rows.append(Row{path, line, header, cells});
        }
    }
    return rows;
}

} // namespace

QStringList TableFiles(const QString& namePattern)
{
    const QString dir = testsupport::DataDir(QStringLiteral("geodesy"));
    if (dir.isEmpty())
        return {};
    QStringList files;
    QDirIterator it(dir, QStringList{namePattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    // Directory iteration has no fixed order; sorting makes the rows come in the same order on
    // each run.
    files.sort();
    return files;
}

QList<Row> ReadTables(const QString& namePattern)
{
    return Read(namePattern, false);
}

QList<Row> ReadGeodTest(const QString& namePattern)
{
    return Read(namePattern, true);
}

QString Row::Text(const char* column) const
{
    const int i = Header.indexOf(QString::fromLatin1(column));
    if (i < 0 || i >= Cells.size()) {
        ADD_FAILURE() << Where() << ": no column " << column;
        return {};
    }
    return Cells[i].trimmed();
}

double Row::Num(const char* column) const
{
    bool ok = false;
    // A missing column gives empty text, which fails here as well, so both failures are reported.
    const double v = Text(column).toDouble(&ok);
    if (!ok) {
        ADD_FAILURE() << Where() << ": column " << column << " is not a number";
        return std::numeric_limits<double>::quiet_NaN();
    }
    return v;
}

double Row::HalfUnit(const char* column) const
{
    const QString text = Text(column);
    const int point = text.indexOf(QLatin1Char('.'));
    // Trailing zeros count as printed digits: "12.50" has 2 decimals and gives 0.005, while "12"
    // gives 0.5.
    const int decimals = point < 0 ? 0 : int(text.size()) - point - 1;
    return 0.5 * std::pow(10.0, -decimals);
}

std::string Row::Where() const
{
    return QStringLiteral("%1:%2").arg(File).arg(Line).toStdString();
}

double MetresApart(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double a = 6378137.0;
    constexpr double e2 = 0.0066943799901413165;
    constexpr double d2r = 3.141592653589793 / 180.0;
    double dlon = lon2 - lon1;
    // Removes whole turns: from 179.5 to -179.5 the difference is -359, which becomes 1 degree.
    dlon -= 360.0 * std::round(dlon / 360.0);
    const double phi = (lat1 + lat2) / 2 * d2r;
    const double w = 1 - e2 * std::sin(phi) * std::sin(phi);
    // Radii of curvature at the mean latitude, along the meridian (m) and across it (n). The
    // east-west part also shrinks with the cosine of the latitude.
    const double m = a * (1 - e2) / std::pow(w, 1.5);
    const double n = a / std::sqrt(w);
    return std::hypot((lat2 - lat1) * d2r * m, dlon * d2r * n * std::cos(phi));
}

} // namespace geodesytables
