// NOS calibration file readers on arbitrary file contents.
#include "charts/Nosgeo.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder serves the whole process; each run truncates and rewrites the same file in it.
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.geo"));
    {
        // The inner scope closes the file, which flushes its buffer, before the readers open it by
        // path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    NosGeoFile geo(path);
    QString text;
    QList<NosGeoVertex> vertices;
    QList<NosGeoPoint> points;
    int scale = 0;
    double skew = 0;
    // Results are ignored, since any contents may be refused.
    geo.ReadGeoId(text);
    geo.ReadGeoBitmap();
    geo.ReadGeoVertices(vertices);
    geo.ReadGeoPoints(points);
    geo.ReadGeoName(text);
    geo.ReadGeoLastUpdate();
    geo.ReadGeoScale(scale);
    geo.ReadGeoSkewAngle(skew);
    geo.ReadGeoProjection();
    geo.ReadGeoDatum();
    return 0;
}
