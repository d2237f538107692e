// Arbitrary bytes as a shapefile and as its attribute file: both imports
// refuse or accept without reading out of bounds, and leave either every
// zone of the file or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include "FuzzFiles.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (fuzzfiles::Folder().isEmpty())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString shp = fuzzfiles::Put(QStringLiteral("input.shp"), bytes);
    if (shp.isEmpty() || fuzzfiles::Put(QStringLiteral("input.dbf"), bytes).isEmpty())
        return 0;
    GeoCanvas view{ViewServices{}};
    for (int pass = 0; pass < 2; ++pass) {
        const bool read = pass == 0 ? view.ImportShapefileLatLon(shp) : view.ImportShapefileUtm(shp, QStringLiteral("22K"));
        if (!read && ZoneList.Count() != 0)
            std::abort();
        for (int i = 0; i < ZoneList.Count(); ++i)
            ZoneList.GetAt(i)->ContainsPosition(0.5, 0.5);
        ZoneList.DeleteAll();
    }
    QString text;
    for (int r = 0; r < 4; ++r)
        GeoCanvas::ReadDbfName(fuzzfiles::Folder() + QStringLiteral("/input.dbf"), r, text);
    return 0;
}
