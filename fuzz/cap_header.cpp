// A CAP chart's file on arbitrary bytes: the catalogue reader and the chart
// loading of its plain header (nothing received beside it).
#include "charts/Map.h"
#include "charts/Noaacapmap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("chart.cap"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QByteArray native = path.toUtf8();
    Map record;
    record.ReadCapCatalogueInfo(native.constData());
    NoaaCapMap chart;
    if (chart.Load(native.constData())) {
        double x, y, lat, lon;
        chart.GeoToPixel(10, 10, x, y);
        chart.PixelToGeo(5, 5, lat, lon);
        chart.GetImage(0, 0, 16, 16, 1); // nothing received: no rows to decode
    }
    return 0;
}
