// PCX tile decoder on arbitrary bytes.
#include "charts/Pcxtile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PcxTile tile;
    if (DecodePcxTile(data, size, tile)) {
        unsigned sum = 0;
        for (std::uint8_t v : tile.pixels)
            sum += v;
        (void)sum;
    }
    return 0;
}
