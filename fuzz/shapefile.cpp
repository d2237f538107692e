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

#include "objects/Zone.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

namespace {

const QString& Folder()
{
    static const QString folder = [] {
        char pattern[] = "/tmp/fuzz_shapefile_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return made ? QString::fromLocal8Bit(made) : QString();
    }();
    return folder;
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (Folder().isEmpty())
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString shp = Folder() + QStringLiteral("/input.shp");
    Put(shp, bytes);
    Put(Folder() + QStringLiteral("/input.dbf"), bytes);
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
        GeoCanvas::ReadDbfName(Folder() + QStringLiteral("/input.dbf"), r, text);
    return 0;
}
