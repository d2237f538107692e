#pragma once
// A hull's size and the place of its AIS antenna, from the four AIS
// distances from the antenna to bow (A), stern (B), port (C) and starboard
// (D). Targets take them from messages 5 and 24, the own ship from its own
// static data; both go through here.
#include <cstdint>

struct HullDimensions
{
    std::uint32_t Length = 0; // A + B, metres
    std::uint32_t Beam = 0;   // C + D, metres
    bool HasLength = false;   // A or B given
    bool HasBeam = false;     // C or D given
    // Athwartships offset of the antenna from the centre line, positive to
    // starboard (C - beam / 2); known only when both C and D are given.
    double OffsetX = 0.0;
    bool HasOffsetX = false;
    // Fore-and-aft offset from mid-length, positive forward (B - length / 2);
    // known only when both A and B are given.
    double OffsetY = 0.0;
    bool HasOffsetY = false;
};

HullDimensions HullFromAisDistances(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
