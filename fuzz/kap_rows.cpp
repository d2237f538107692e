// The KAP row decoder on arbitrary raster bytes, row indexes and windows:
// whatever the bytes, it reads and writes only inside its buffers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "charts/Imagereader.h"

// Input: 13 bytes of parameters, then the chart file's bytes.
//   0 depth, 1 run layout, 2-3 image width, 4-5 image height (big-endian),
//   6 decimation (its high bits: samples per step), 7 x0, 8 y0 (signed), 9-10 window width, 11-12 window height.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 13)
        return 0;
    const int depth = 1 + data[0] % 8;
    const auto layout = static_cast<KapRunLayout>(data[1] % 3);
    const int width = ((data[2] << 8) | data[3]) % 4096;
    const int height = ((data[4] << 8) | data[5]) % 4096;
    const int n = 1 + data[6] % 8;
    const int x0 = static_cast<int8_t>(data[7]);
    const int y0 = static_cast<int8_t>(data[8]);
    // windows of a few hundred pixels reach every path of the decoder cheaply
    const int w = ((data[9] << 8) | data[10]) % 640;
    const int h = ((data[11] << 8) | data[12]) % 640;

    static const fuzzfiles::MemoryFile input("kap_rows");
    if (!input.Write(data + 13, size - 13))
        return 0;
    const std::string& path = input.Path();

    NoaaImageReader reader;
    reader.RunLayout = layout;
    const int ow = w / n, oh = h / n;
    std::vector<std::uint8_t> out(static_cast<size_t>(ow) * static_cast<size_t>(oh) + 1, 0);
    reader.DecodeIndices(path.c_str(), x0, y0, w, h, n, depth, 1, width, height, out.data(), ow);
    // A second window reuses the cached index.
    reader.DecodeIndices(path.c_str(), 0, 0, w, h, n, depth, 1, width, height, out.data(), ow);
    // Several samples of every n pixels each way, from the decimation byte's
    // high bits.
    const int count = 1 + (data[6] >> 3) % n;
    std::vector<std::uint8_t> samples(static_cast<size_t>(ow * count) * static_cast<size_t>(oh * count) + 1, 0);
    reader.DecodeIndices(path.c_str(), x0, y0, w, h, n, depth, 1, width, height, samples.data(), ow * count,
                         count);
    // A window further right starts at the marks the rows' earlier decodes
    // left, wherever they stand.
    reader.DecodeIndices(path.c_str(), static_cast<uint8_t>(data[7]) * 16, y0, w, h, n, depth, 1, width, height,
                         samples.data(), ow * count, count);
    return 0;
}
