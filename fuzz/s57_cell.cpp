// Bytes as an ENC cell, through everything that reads a cell: its data set
// identification, the catalogue, the depth under a point, the guard zone, the
// cell opened as a chart and the drawing of the view.
#include <cstddef>
#include <cstdint>
#include <string>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include "FuzzFiles.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "charts/Dencmap.h"
#include "vector/S57DataSetId.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

namespace {

bool Started()
{
    static const bool started = [] {
        // the drawing measures its texts with the application's fonts
        static int argc = 1;
        static char name[] = "fuzz_s57_cell";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // kept for the whole run, with the font caches it holds
        static QGuiApplication* app = new QGuiApplication(argc, argv);
        (void)app;
        if (!S57Kernel.LoadModule() || !S57Kernel.LoadProcs())
            return false;
        S57KernelActive = true;
        S57KernelStart();
        return S57Kernel.Dictionary;
    }();
    return started;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // the identification read before updates are applied
    S57DataSetId id;
    ReadS57DataSetId(data, size, id);
    if (!Started())
        return 0;
    const QString path = fuzzfiles::Folder() + QStringLiteral("/FUZZ0001.000");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    S57FreeCatalogues();
    S57Kernel.Forget(path.toStdString());
    S57Kernel.Facts.clear();
    if (!S57ReadCatalogue(fuzzfiles::Folder().toUtf8().constData()) || S57CatalogueCellCount(0) != 1)
        return 0;
    S57CellEntry* entry = nullptr;
    if (!S57GetCellEntry(0, 0, entry) || !entry)
        return 0;
    const double lat = (entry->South + entry->North) / 2, lon = (entry->West + entry->East) / 2;
    double depth = 0;
    S57DepthAt(lat, lon, entry->South, entry->West, entry->North, entry->East, 0.5, depth);
    S57CheckGuardZone(lat, lon, 45, 1, 10, 10, 40);
    S57CatalogueRecord record;
    S57ReadCellHeader(entry->Path.c_str(), record);
    // the cell as a chart, as the chart window opens it
    DENCMap chart;
    if (chart.Load(entry->Path.c_str())) {
        double x = 0, y = 0, backLat = 0, backLon = 0;
        chart.GeoToPixel(lat, lon, x, y);
        chart.PixelToGeo(x, y, backLat, backLon);
    }
    DeviceContext dc(64, 48);
    S57DrawView(dc, 64, 48, lat, lon, std::max(0.01, (entry->North - entry->South) * 30), 30, 3);
    return 0;
}
