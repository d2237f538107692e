#include "config/Settings.h"

#include <algorithm>
#include <string>

SettingsRecord Settings;

int CoordinateDecimals(const SettingsRecord& settings)
{
    return std::clamp(settings.CoordinatesDecPlaces, 0, kMaxCoordinatesDecPlaces);
}

void BuildEditMasks(SettingsRecord& settings)
{
    // Input-mask syntax of the edits: ">" upper-cases what follows, "0" a
    // digit, "L" the hemisphere letter, ";0" keeps the literals out of the
    // value and "_" is the blank.
    const bool seconds = settings.CoordinateFormat == 1;
    std::string lat = seconds ? ">00°00'00" : ">00°00";
    std::string lon = seconds ? ">000°00'00" : ">000°00";
    const int decimals = CoordinateDecimals(settings);
    if (decimals > 0) {
        const std::string fraction = "." + std::string(static_cast<std::size_t>(decimals), '0');
        lat += fraction;
        lon += fraction;
    }
    const char* tail = seconds ? "\" L;0;_" : "' L;0;_";
    lat += tail;
    lon += tail;
    settings.LatEditMask = lat;
    settings.LonEditMask = lon;
}
