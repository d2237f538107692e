#include "links/GarminPvt.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

std::uint64_t ReadLe(const std::uint8_t* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

double ReadDouble(const std::uint8_t* p)
{
    return std::bit_cast<double>(ReadLe(p, 8));
}

double ReadFloat(const std::uint8_t* p)
{
    return std::bit_cast<float>(static_cast<std::uint32_t>(ReadLe(p, 4)));
}

} // namespace

bool DecodeD800(const std::vector<std::uint8_t>& data, GarminPvtRecord& out)
{
    if (data.size() < GarminPvtRecord::kMinSize)
        return false;
    const std::uint8_t* p = data.data();
    GarminPvtRecord r;
    r.Fix = static_cast<std::int16_t>(ReadLe(p + 16, 2));
    r.Latitude = ReadDouble(p + 26) * kDegreesPerRadian;
    r.Longitude = ReadDouble(p + 34) * kDegreesPerRadian;
    r.East = ReadFloat(p + 42);
    r.North = ReadFloat(p + 46);
    if (!std::isfinite(r.Latitude) || !std::isfinite(r.Longitude) || std::fabs(r.Latitude) > 90
        || std::fabs(r.Longitude) > 180)
        return false;
    if (!std::isfinite(r.East))
        r.East = 0;
    if (!std::isfinite(r.North))
        r.North = 0;
    out = r;
    return true;
}
