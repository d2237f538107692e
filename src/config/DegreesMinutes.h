#pragma once
// Coordinates in files and sentences are degrees and decimal minutes whatever
// the user shows: the coordinate format is 0 while one of these lives, and
// the user's format comes back when it goes.
#include "config/Settings.h"

#include <cstdint>

class DegreesMinutes
{
public:
    DegreesMinutes() : saved_(Settings.CoordinateFormat) { Settings.CoordinateFormat = 0; }
    ~DegreesMinutes() { Settings.CoordinateFormat = saved_; }
    DegreesMinutes(const DegreesMinutes&) = delete;
    DegreesMinutes& operator=(const DegreesMinutes&) = delete;

private:
    std::int32_t saved_;
};
