#pragma once
// Harmonic tide heights from a tide cell. Every time is UTC and every date
// step is calendar arithmetic: the local time zone never enters.
//
//   h(t) = Z0 + sum f_i A_i cos(w_i (t - Y0 + zone) + (V0+u)_i - kappa_i)
//
// t and Y0 (00:00 UTC on 1 January of t's own year) in hours, f and V0+u of
// t's year, w in degrees per hour, zone the station's meridian in hours;
// heights in feet are turned into metres.
#include <cstdint>
#include <vector>

#include "vector/TideCell.h"

struct S57TideDate {
    std::int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
};

// One predicted value, the height in metres.
struct S57TideValue {
    std::int32_t Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0;
    double Height = 0;
};

// Why a tide operation failed (the kernel's last error).
enum class TideError : unsigned {
    None = 0,
    NoCell = 0x101,       // no tide cell mapped
    NoStation = 0x102,    // no station within the radius
    BadInterval = 0x103,  // a date that is not one, or an end before the start
    OutsideYears = 0x104, // a value's year has no constants in the file
};

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day);
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day);
bool ValidTideDate(const S57TideDate& date);
// The date one calendar day later (31 December -> 1 January of the next year).
S57TideDate NextDay(const S57TideDate& date);

// The height in metres at utcMinutes after 1970-01-01 00:00 UTC; false when
// the file has no constants for that year.
bool TideHeightAt(const TideCell& cell, const TideStation& station, std::int64_t utcMinutes,
                  double& metres);

// The values from start to end (both included) every stepMinutes; false
// (values empty) with the reason when a date is not one, the interval is
// empty or too long, or any value's year lies outside the file.
bool PredictTides(const TideCell& cell, const TideStation& station, const S57TideDate& start,
                  const S57TideDate& end, double stepMinutes, std::vector<S57TideValue>& values,
                  TideError& error);

// The index of the station nearest to the position within radiusNm nautical
// miles along the great circle, -1 when none.
int NearestTideStation(const TideCell& cell, double latitude, double longitude, double radiusNm,
                       double* distanceNm = nullptr);
