// A tiled chart of arbitrary bytes, as the chart window opens one: its
// header file in the root's CHARTHDR folder, and the tiles its id names in
// the folder of that id, through the thumbnail and image windows. Input: the
// header's bytes and one tile's, cut by a "#~#" line (see FuzzFiles.h); the
// tile stands for the first two of the grid. Seeds (corpus/maptech_chart):
// charts written by the chart tests' fixture (tests/charts/ChartFixtures.cpp,
// WriteMaptechChart).
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <QDir>

#include "FuzzFiles.h"
#include "charts/Maptechheader.h"
#include "charts/Maptechmap.h"

namespace {

// Only an id that names a folder inside the private one gets its tiles.
bool PlainId(const QString& id)
{
    if (id.isEmpty() || id.size() > 8)
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArray> parts = fuzzfiles::Parts(data, size, 2);
    if (fuzzfiles::Folder().isEmpty() || !QDir(fuzzfiles::Folder()).mkpath(QStringLiteral("CHARTHDR")))
        return 0;
    const QString header = fuzzfiles::Put(QStringLiteral("CHARTHDR/chart.hdr"), parts[0]);
    if (header.isEmpty())
        return 0;
    MaptechHeader h;
    if (ParseMaptechHeader(parts[0], h) && PlainId(h.chartId) && QDir(fuzzfiles::Folder()).mkpath(h.chartId)) {
        fuzzfiles::Put(h.chartId + QLatin1Char('/') + h.chartId + QStringLiteral(".A01"), parts[1]);
        fuzzfiles::Put(h.chartId + QLatin1Char('/') + h.chartId + QStringLiteral(".B01"), parts[1]);
    }
    MaptechMap chart;
    if (chart.Load(header.toUtf8().constData())) {
        chart.GetPalette();
        chart.GetThumbnail(64, 64);
        chart.GetImage(0, 0, 300, 200, 1);
        chart.GetImage(600, 400, 100, 100, 1);
        chart.GetImage(0, 0, 1280, 960, 4);
    }
    // what this input wrote is gone before the next one
    QDir(fuzzfiles::Folder()).removeRecursively();
    return 0;
}
