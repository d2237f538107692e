// The chart objects' own files and KML polygons of arbitrary bytes: every
// reader refuses or accepts without reading out of bounds, and what it accepts
// can be measured and alarm-tested.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "objects/Anota.h"
#include "objects/Areacalc.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Kmlreader.h"
#include "objects/Notice.h"
#include "objects/Zone.h"
#include "platform/IniDocument.h"

// Sends input whose first non-blank byte is '<' to the KML reader; everything else is parsed once
// as an INI document, which the zone, text, notice, estimated position and icon readers each try
// in turn. No result is compared, so a fault shows as a crash or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (bytes.trimmed().startsWith('<')) {
        KmlTables tables;
        int status = 0;
        QString error;
        ReadKmlPolygons(bytes, tables, status, error);
        // Polygon numbers start at 1, so the loop includes size() itself; a polygon that yields no
        // zone is skipped.
        for (int i = 1; i <= static_cast<int>(tables.polygons.size()); ++i)
            if (auto zone = MakeKmlZone(tables, i, QStringLiteral("f")))
                zone->ContainsPosition(0.5, 0.5);
        return 0;
    }
    const IniDocument document = IniDocument::Parse(bytes);
    Zone zone;
    if (zone.FromDocument(document)) {
        zone.IsAlarmPosition(1.0, 1.0, true);
        AreaRings area;
        for (int i = 0; i < zone.VertexCount(); ++i)
            area.vertices.push_back(*zone.GetVertex(i));
        area.rings = zone.Rings();
        double lat = 0.0, lon = 0.0;
        // Must come before the measurement, which takes the lat and lon passed here as its origin.
        ProposedAreaOrigin(area, lat, lon);
        TopographicAreaNm2(area, lat, lon, 0.0);
        IniDocument back;
        zone.ToDocument(back);
    }
    Anota text;
    text.FromDocument(document);
    Notice notice;
    notice.FromDocument(document);
    EstimatedPosition epo;
    epo.FromDocument(document);
    Icone icon;
    icon.FromDocument(document);
    return 0;
}
