// The D800 position record decoder on any data: it reads only inside the
// record and gives a finite position within the globe or nothing.
#include "links/GarminPvt.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // an exact-size copy, so that a read past the record is caught
    const std::vector<std::uint8_t> record(data, data + size);
    GarminPvtRecord r;
    if (!DecodeD800(record, r))
        return 0;
    if (size < GarminPvtRecord::kMinSize || !std::isfinite(r.Latitude) || !std::isfinite(r.Longitude)
        || std::fabs(r.Latitude) > 90 || std::fabs(r.Longitude) > 180 || !std::isfinite(r.East)
        || !std::isfinite(r.North))
        std::abort();
    return 0;
}
