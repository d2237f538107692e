/*
 * Decodes one D800 position record from little-endian bytes at fixed offsets, turning radians into
 * degrees. The caller's record is written only once the position has proved usable, so a refused
 * one leaves it untouched.
 */
#include "links/GarminPvt.h"

#include <QtEndian>

#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double ReadDouble(const std::uint8_t* p)
{
    return std::bit_cast<double>(qFromLittleEndian<quint64>(p));
}

double ReadFloat(const std::uint8_t* p)
{
    return std::bit_cast<float>(qFromLittleEndian<quint32>(p));
}

} // namespace

bool DecodeD800(const std::vector<std::uint8_t>& data, GarminPvtRecord& out)
{
    if (data.size() < GarminPvtRecord::kMinSize)
        return false;
    const std::uint8_t* p = data.data();
    GarminPvtRecord r;
    r.Fix = qFromLittleEndian<qint16>(p + 16);
    r.Latitude = ReadDouble(p + 26) * kDegreesPerRadian;
    r.Longitude = ReadDouble(p + 34) * kDegreesPerRadian;
    r.East = ReadFloat(p + 42);
    r.North = ReadFloat(p + 46);
    // The finite test is needed because NaN > 90 is false and would pass the range check.
    if (!std::isfinite(r.Latitude) || !std::isfinite(r.Longitude) || std::fabs(r.Latitude) > 90
        || std::fabs(r.Longitude) > 180)
        return false;
    // A bad velocity costs only itself: zero replaces it and the position is kept.
    if (!std::isfinite(r.East))
        r.East = 0;
    if (!std::isfinite(r.North))
        r.North = 0;
    out = r;
    return true;
}
