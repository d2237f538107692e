// NOS raster header: the trailer, the header end and the text header's records
// of arbitrary file contents.
#include "charts/Softchartmap.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.nos"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    SoftChartMap chart;
    chart.Path = path.toUtf8().constData();
    chart.ReadRasterHeader();
    // the same bytes as a text header held in memory
    QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    text.append('\x1A');
    text.append('\0');
    SoftChartMap parsed;
    parsed.ParseHeaderText(text);
    return 0;
}
