// PCX tile decoder on arbitrary bytes. A tile is 640 x 480; the decoder is
// asked for 64 x 48 images instead, the same code at a hundredth of the
// expansion, so that the fuzzer explores rather than expands.
#include "charts/Pcxtile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PcxTile tile;
    if (DecodePcxImage(data, size, 64, 48, tile)) {
        unsigned sum = 0;
        for (int y = 0; y < tile.height; ++y)
            for (int x = 0; x < tile.width; ++x)
                sum += tile.At(x, y);
        (void)sum;
    }
    return 0;
}
