// The KAP header parsers (chart loading and the catalogue reader) on arbitrary
// bytes: records of any length, fields missing or junk, never out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "charts/Noaamap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzfiles::MemoryFile input("kap_header");
    if (!input.Write(data, size))
        return 0;
    const std::string& path = input.Path();
    NoaaMap chart;
    if (chart.Load(path.c_str())) {
        double x, y, lat, lon;
        chart.GeoToPixel(10, 10, x, y);
        chart.PixelToGeo(5, 5, lat, lon);
    }
    Map record;
    record.ReadKapCatalogueInfo(path.c_str());
    return 0;
}
