// The KAP header parsers (chart loading and the catalogue reader) on arbitrary
// bytes: records of any length, fields missing or junk, never out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "charts/Noaamap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = "/tmp/velmora_fuzz_kap_header_" + std::to_string(::getpid()) + ".kap";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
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
