// The KML polygon reader on arbitrary bytes: any nesting, any number of rings
// in a boundary, junk coordinates; never out of bounds, every ring kept in
// range, no polygon with more holes than a zone holds, and each polygon makes
// a zone.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArray>
#include <QString>

#include "objects/Kmlreader.h"
#include "objects/Zone.h"

namespace {

void CheckRing(const KmlRing& ring)
{
    if (ring.latitudes.size() != ring.longitudes.size())
        std::abort();
    for (size_t i = 0; i < ring.latitudes.size(); ++i)
        if (!(std::fabs(ring.latitudes[i]) <= 90) || !(std::fabs(ring.longitudes[i]) <= 180))
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    KmlTables tables;
    int status = -1;
    QString error;
    const bool read = ReadKmlPolygons(bytes, tables, status, error);
    if (read != (status == 0) || tables.droppedPolygons < 0 || tables.droppedRings < 0)
        std::abort();
    for (size_t i = 0; i < tables.polygons.size(); ++i) {
        const KmlPolygon& polygon = tables.polygons[i];
        if (polygon.inner.size() > static_cast<size_t>(KmlTables::MaxInnerRings)
            || polygon.style >= static_cast<int>(tables.styles.size()))
            std::abort();
        CheckRing(polygon.outer);
        for (const KmlRing& hole : polygon.inner)
            CheckRing(hole);
        if (!MakeKmlZone(tables, static_cast<int>(i) + 1, QStringLiteral("f")))
            std::abort();
    }
    return 0;
}
