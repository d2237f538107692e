#pragma once
// The position, velocity and time record (D800) of the Garmin position
// stream: what the stream takes from it, read only inside its data.
#include <cstdint>
#include <vector>

struct GarminPvtRecord
{
    static constexpr std::size_t kMinSize = 50;  // through the north velocity

    int Fix = 0;             // 0 unusable, 1 invalid, 2/3 2D/3D, 4/5 differential 2D/3D
    double Latitude = 0;     // degrees north
    double Longitude = 0;    // degrees east
    double East = 0;         // metres per second
    double North = 0;

    // A fix the navigator may use.
    bool HasFix() const { return Fix >= 2 && Fix <= 5; }
};

// False for a record shorter than kMinSize or holding a position that is not
// a finite latitude and longitude.
bool DecodeD800(const std::vector<std::uint8_t>& data, GarminPvtRecord& out);
