// Garmin USB packet assembly fed the input as interrupt chunks whose sizes
// the first byte chooses, and as one bulk read: whatever the headers claim,
// a packet holds exactly the data its header announces, never more than the
// packet limit, and the assembler never keeps more than that limit.
#include "links/GarminPvt.h"
#include "links/GarminUsbPacket.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t piece = 1 + data[0] % 64;
    const std::uint8_t* bytes = data + 1;
    const std::size_t count = size - 1;

    GarminUsbAssembler assembler;
    for (std::size_t at = 0; at < count; at += piece) {
        const std::size_t n = std::min(piece, count - at);
        if (assembler.Append(bytes + at, n) == GarminUsbAssembler::Result::Complete) {
            const GarminUsbPacket p = assembler.Take();
            if (p.Data.size() > GarminUsbPacket::kMaxData)
                std::abort();
            GarminPvtRecord r;
            DecodeD800(p.Data, r);
        }
        if (assembler.Pending() > GarminUsbPacket::kMaxPacket)
            std::abort();
    }

    GarminUsbPacket p;
    std::size_t used = 0;
    if (ParseGarminUsbPacket(bytes, count, p, used) == GarminUsbParse::Complete) {
        if (used != GarminUsbPacket::kHeaderSize + p.Data.size() || used > count
            || p.Data.size() > GarminUsbPacket::kMaxData)
            std::abort();
        // the packet written out again is the bytes it came from
        const std::vector<std::uint8_t> wire = p.Bytes();
        if (!std::equal(wire.begin() + 4, wire.begin() + 6, bytes + 4) || wire[0] != bytes[0]
            || !std::equal(wire.begin() + 8, wire.end(), bytes + 8))
            std::abort();
    }
    return 0;
}
