// The Garmin serial frame reader on any received bytes (started anywhere in a
// stream), with every record parser on each sound frame it hands out.
#include "links/GarminFrame.h"
#include "links/GarminRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace garmin;
    GarminFrameReader reader;
    std::size_t kept = 0;
    reader.SetCapture([&kept](const std::uint8_t*, std::size_t n) { kept += n; });
    for (std::size_t i = 0; i < size; ++i) {
        if (reader.Feed(data[i]) != GarminFrameReader::Result::Frame)
            continue;
        const GarminPacket& p = reader.Packet();
        if (reader.Kept().size() > kMaxFrameBytes || p.data.size() + 6 != reader.Kept().size())
            __builtin_trap();
        for (const auto layout : {WaypointLayout::Garmin, WaypointLayout::Etrex, WaypointLayout::D109,
                                  WaypointLayout::D110})
            ParseWaypointRecord(layout, p.data);
        ParseRouteHeader(p.data);
        ParseTrackPointRecord(p.data);
        if (BuildFrame(p.id, p.data).size() < p.data.size() + 6)
            __builtin_trap();
    }
    return 0;
}
