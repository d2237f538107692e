// Maptech header parser and the paths built from its id.
#include "charts/Maptechheader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    MaptechHeader h;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (ParseMaptechHeader(bytes, h)) {
        (void)h.HasUsableCalibration();
        (void)h.CrossesAntimeridian();
        (void)MaptechTileBasePath(QStringLiteral("/r/CHARTHDR/x.hdr"), h.chartId);
    }
    return 0;
}
