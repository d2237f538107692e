// Every Garmin record parser on any record bytes; a waypoint that parses is
// built again in its layout and must read back.
#include "links/GarminRecords.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace garmin;
    const std::span<const std::uint8_t> record(data, size);
    for (const auto layout : {WaypointLayout::Garmin, WaypointLayout::Etrex, WaypointLayout::D109,
                              WaypointLayout::D110}) {
        const auto w = ParseWaypointRecord(layout, record);
        if (w && !ParseWaypointRecord(layout, BuildWaypointRecord(layout, *w)))
            __builtin_trap();
    }
    ParseRouteHeader(record);
    ParseTrackPointRecord(record);
    if (size >= 4) {
        QString date, time;
        GarminTimeTexts(ReadRecordUInt32(data), date, time);
    }
    return 0;
}
