/*
 * Computes tide heights by summing a station's harmonic terms, and finds the station nearest to a
 * position. Times are carried as whole minutes since 1970, and the two calendar functions turn
 * them into dates and back without any library clock. PredictTides checks its interval, walks it
 * step by step and asks TideHeightAt for each value, which picks the year's constants from the
 * cell.
 */
#include "vector/TidePrediction.h"

#include <cmath>

#include "geo/Sailings.h"

namespace {

// A day of minutes is 1,441 values: far more than any table asks for.
constexpr std::int64_t MaxValues = 1000000;

int DaysInMonth(std::int64_t year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Rounds towards minus infinity, so times before 1970 fall on the right day: minute -1 gives day
// -1, -1440 also -1, and -1441 gives -2. Plain division would put minute -1 on day 0.
std::int64_t DayOfMinute(std::int64_t minutes)
{
    return minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
}

std::int64_t MinutesOf(const S57TideDate& d)
{
    return DaysFromCivil(d.Year, d.Month, d.Day) * 1440 + d.Hour * 60 + d.Minute;
}

} // namespace

// Counts years from March, so the leap day comes last and month lengths follow one formula.
// 1970-01-01 becomes year 1969, era 4, year 369 of the era and day 306 of that year; 584388 +
// 135080 - 719468 = 0.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // Howard Hinnant's days_from_civil
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yoe = year - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. Here mp counts months from March as 0, so 10 and 11 are January
// and February, which belong to the next civil year.
void CivilFromDays(std::int64_t days, std::int64_t& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2);
}

// The month must be tested before the day, since DaysInMonth uses it as a table index.
bool ValidTideDate(const S57TideDate& d)
{
    return d.Year >= -100000 && d.Year <= 100000 && d.Month >= 1 && d.Month <= 12 && d.Day >= 1 &&
           d.Day <= DaysInMonth(d.Year, d.Month) && d.Hour >= 0 && d.Hour < 24 && d.Minute >= 0 &&
           d.Minute < 60;
}

// Keeps the hour and minute. The date must be valid already; nothing is checked here.
S57TideDate NextDay(const S57TideDate& date)
{
    std::int64_t year = 0;
    S57TideDate next = date;
    CivilFromDays(DaysFromCivil(date.Year, date.Month, date.Day) + 1, year, next.Month, next.Day);
    next.Year = static_cast<std::int32_t>(year);
    return next;
}

bool TideHeightAt(const TideCell& cell, const TideStation& station, std::int64_t utcMinutes,
                  double& metres)
{
    std::int64_t year = 0;
    int month = 0, day = 0;
    CivilFromDays(DayOfMinute(utcMinutes), year, month, day);
    const std::int64_t index = year - cell.FirstYear;
    if (index < 0 || index >= cell.Years)
        return false;
    // Hours since the UTC year began, shifted to the station's meridian: 06:30 UTC on 1 January
    // with ZoneHours -3 gives 3.5.
    const double hours =
        static_cast<double>(utcMinutes - DaysFromCivil(year, 1, 1) * 1440) / 60.0 + station.ZoneHours;
    double h = station.Datum;
    for (const TideStationConstant& k : station.Constants) {
        if (k.Constituent < 0 || static_cast<std::size_t>(k.Constituent) >= cell.Constituents.size())
            return false;
        const TideConstituent& c = cell.Constituents[static_cast<std::size_t>(k.Constituent)];
        if (static_cast<std::size_t>(index) >= c.Equilibrium.size() ||
            static_cast<std::size_t>(index) >= c.NodeFactor.size())
            return false;
        const auto y = static_cast<std::size_t>(index);
        // With Speed 30, 25 hours, equilibrium 10 and epoch 40 the argument is 720, which fmod
        // reduces to 0: the term adds its full amplitude times the node factor.
        const double argument = c.Speed * hours + c.Equilibrium[y] - k.Epoch;
        h += c.NodeFactor[y] * k.Amplitude * std::cos(std::fmod(argument, 360.0) * DegToRad);
    }
    metres = h * station.ToMetres;
    return true;
}

bool PredictTides(const TideCell& cell, const TideStation& station, const S57TideDate& start,
                  const S57TideDate& end, double stepMinutes, std::vector<S57TideValue>& values,
                  TideError& error)
{
    values.clear();
    // Written as a negated comparison so that a NaN step is refused too.
    if (!ValidTideDate(start) || !ValidTideDate(end) || !(stepMinutes >= 1.0)) {
        error = TideError::BadInterval;
        return false;
    }
    const std::int64_t first = MinutesOf(start), last = MinutesOf(end);
    if (last < first ||
        static_cast<double>(last - first) / stepMinutes >= static_cast<double>(MaxValues)) {
        error = TideError::BadInterval;
        return false;
    }
    for (std::int64_t j = 0;; ++j) {
        // Each time is derived from j, not from the previous one, so rounding does not build up: a
        // step of 7.5 gives offsets 0, 8, 15, 23.
        const auto at = first + static_cast<std::int64_t>(std::llround(static_cast<double>(j) * stepMinutes));
        if (at > last)
            break;
        S57TideValue v;
        if (!TideHeightAt(cell, station, at, v.Height)) {
            values.clear();
            error = TideError::OutsideYears;
            return false;
        }
        std::int64_t year = 0;
        int month = 0, day = 0;
        CivilFromDays(DayOfMinute(at), year, month, day);
        const std::int64_t minuteOfDay = at - DaysFromCivil(year, month, day) * 1440;
        v.Year = static_cast<std::int32_t>(year);
        v.Month = month;
        v.Day = day;
        v.Hour = static_cast<std::int32_t>(minuteOfDay / 60);
        v.Minute = static_cast<std::int32_t>(minuteOfDay % 60);
        values.push_back(v);
    }
    error = TideError::None;
    return true;
}

int NearestTideStation(const TideCell& cell, double latitude, double longitude, double radiusNm,
                       double* distanceNm)
{
    int best = -1;
    double bestDistance = 0;
    for (std::size_t i = 0; i < cell.Stations.size(); ++i) {
        const TideStation& s = cell.Stations[i];
        const double d = GreatCircleLength(latitude, longitude, s.Latitude, s.Longitude, false);
        // The strict comparison keeps the earlier station on a tie; a station exactly on the
        // radius counts.
        if (d <= radiusNm && (best < 0 || d < bestDistance)) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (distanceNm && best >= 0)
        *distanceNm = bestDistance;
    return best;
}
