#pragma once
// Points taken through GDAL's gdaltransform, "x y" a line in and out: GDAL's
// own reading of a chart or calibration, the oracle of the chart tests.
#include <QByteArray>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <utility>
#include <vector>

namespace testsupport {

// The points gdaltransform gives for the arguments (with -output_xy added);
// empty when the tool is missing or fails.
inline std::vector<std::pair<double, double>> GdalTransformPoints(QStringList args, const QByteArray& points)
{
    std::vector<std::pair<double, double>> out;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gdaltransform"));
    if (tool.isEmpty())
        return out;
    QProcess transform;
    transform.start(tool, args << QStringLiteral("-output_xy"));
    transform.write(points);
    transform.closeWriteChannel();
    if (!transform.waitForFinished(60000) || transform.exitCode() != 0)
        return out;
    for (const QByteArray& line : transform.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> xy = line.simplified().split(' ');
        if (xy.size() == 2)
            out.emplace_back(xy[0].toDouble(), xy[1].toDouble());
    }
    return out;
}

} // namespace testsupport
