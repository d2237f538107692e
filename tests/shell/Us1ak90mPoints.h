#pragma once
// The point features of the vector cell US1AK90M that carry an object name,
// as ogrinfo lists them (updates applied): 193 real positions, 189 names.
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <vector>

struct NamedPoint {
    QString Name;
    double Latitude = 0;
    double Longitude = 0;
};

// dataRoot: the outside data's root (tests and benchmarks each know theirs).
// Empty when the cell or ogrinfo is absent.
inline std::vector<NamedPoint> US1AK90MNamedPointsUnder(const QString& dataRoot)
{
    std::vector<NamedPoint> points;
    const QString cell = dataRoot + QStringLiteral("/s57/noaa/ENC_ROOT/US1AK90M");
    if (dataRoot.isEmpty() || !QFileInfo(cell).isDir() || QStandardPaths::findExecutable("ogrinfo").isEmpty())
        return points;
    QProcess ogr;
    ogr.start("ogrinfo", {"-ro", "-al", "-q", cell + "/US1AK90M.000"});
    if (!ogr.waitForFinished(120000))
        return points;
    static const QRegularExpression point(QStringLiteral("^\\s+POINT \\((\\S+) (\\S+)\\)"));
    const QByteArray key = "OBJNAM (String) = ";
    QString name;
    for (const QByteArray& line : ogr.readAllStandardOutput().split('\n')) {
        if (line.startsWith("OGRFeature"))
            name.clear();
        else if (const qsizetype at = line.indexOf(key); at >= 0)
            name = QString::fromUtf8(line.mid(at + key.size()));
        else if (const auto m = point.match(QString::fromUtf8(line)); m.hasMatch() && !name.isEmpty())
            points.push_back({name, m.captured(2).toDouble(), m.captured(1).toDouble()});
    }
    return points;
}
