/*
 * Holds the bit layouts of the position, UTC and SAR aircraft messages. Decode unpacks a payload
 * and calls the virtual DecodeBits, which checks the id, reads the common header and then the
 * class's own fields. The reads are joined by &&, so the first failure ends the decoding and
 * leaves the fields read so far filled in.
 */
#include "AisMessage.h"

#include <cmath>

bool AisMessage::Decode(const char* payload, int length, int fillBits)
{
    AisBits bits;
    return Decoder.DearmourPayload(payload, length, bits, fillBits) && DecodeBits(bits);
}

// A class that does not override this has no layout, so its decoding fails for every payload.
bool AisMessage::DecodeBits(const AisBits&)
{
    return false;
}

bool AisMessage::HasOwnId(const AisBits& bits) const
{
    std::uint32_t id = 0;
    // Six bits give 0 to 63, so an object left with the default id of -1 matches no payload.
    return Decoder.GetUnsigned(bits, 0, 5, id) && static_cast<std::int32_t>(id) == MessageId;
}

bool AisMessage::ParseHeader(const AisBits& bits)
{
    return Decoder.GetUnsigned(bits, 6, 7, RepeatIndicator) && Decoder.GetMmsi(bits, 8, 37, Mmsi);
}

bool AisMessagePositionReport::WithinLimits() const
{
    // The limits themselves pass, because 181, 91 and 360 are the values sent for "not available";
    // only values beyond them refuse the report.
    return std::fabs(Longitude) <= 181.0 && std::fabs(Latitude) <= 91.0 && CourseOverGround <= 360.0;
}

bool AisMessagePositionReport::ParseMotion(const AisBits& bits, int first)
{
    return Decoder.GetSpeedOverGround(bits, first, first + 9, SpeedOverGround, SpeedAvailable) &&
           Decoder.GetFlag(bits, first + 10, first + 10, PositionAccuracy, PositionAccuracyAvailable) &&
           Decoder.GetLongitude(bits, first + 11, first + 38, Longitude, LongitudeAvailable) &&
           Decoder.GetLatitude(bits, first + 39, first + 65, Latitude, LatitudeAvailable) &&
           Decoder.GetCourseOverGround(bits, first + 66, first + 77, CourseOverGround, CourseAvailable) &&
           WithinLimits() &&
           Decoder.GetHeading(bits, first + 78, first + 86, TrueHeading, HeadingAvailable) &&
           Decoder.GetUnsigned(bits, first + 87, first + 92, TimeStamp);
}

bool AisMessagePositionReport::ParsePositionReport(const AisBits& bits)
{
    // Bits 143-147 are skipped. Reading bit 148 means that a payload of fewer than 149 bits is
    // refused.
    return ParseHeader(bits) && Decoder.GetNavStatus(bits, 38, 41, NavStatus, NavStatusAvailable) &&
           Decoder.GetRateOfTurn(bits, 42, 49, RateOfTurn, RateOfTurnAvailable) &&
           ParseMotion(bits, 50) && Decoder.GetBit(bits, 148, 148, Raim);
}

bool AisMessagePositionReport::DecodeBits(const AisBits& bits)
{
    return HasOwnId(bits) && ParsePositionReport(bits);
}

bool AisMessage18PositionReport::DecodeBits(const AisBits& bits)
{
    // Bits 38-45 lie between the header and the motion block and are not read.
    return HasOwnId(bits) && ParseHeader(bits) && ParseMotion(bits, 46) &&
           Decoder.GetBit(bits, 147, 147, Raim);
}

bool AisMessageUtcReport::DecodeBits(const AisBits& bits)
{
    // The year has no flag of its own, so 0 must be tested for directly.
    return HasOwnId(bits) && ParseHeader(bits) && Decoder.GetUnsigned(bits, 38, 51, UtcYear) &&
           Decoder.GetMonth(bits, 52, 55, UtcMonth, UtcMonthAvailable) &&
           Decoder.GetDay(bits, 56, 60, UtcDay, UtcDayAvailable) &&
           Decoder.GetHour(bits, 61, 65, UtcHour, UtcHourAvailable) &&
           Decoder.GetMinute(bits, 66, 71, UtcMinute, UtcMinuteAvailable) &&
           Decoder.GetSecond(bits, 72, 77, UtcSecond, UtcSecondAvailable) &&
           Decoder.GetFlag(bits, 78, 78, PositionAccuracy, PositionAccuracyAvailable) &&
           Decoder.GetLongitude(bits, 79, 106, Longitude, LongitudeAvailable) &&
           Decoder.GetLatitude(bits, 107, 133, Latitude, LatitudeAvailable) &&
           Decoder.GetEpfdType(bits, 134, 137, EpfdType, EpfdTypeAvailable) &&
           Decoder.GetBit(bits, 148, 148, Raim);
}

bool AisMessage9StandardSARAircraftPositionReport::DecodeBits(const AisBits& bits)
{
    std::uint32_t speed = 0;
    if (!HasOwnId(bits) || !ParseHeader(bits) || !Decoder.GetUnsigned(bits, 38, 49, Altitude) ||
        !Decoder.GetUnsigned(bits, 50, 59, speed))
        return false;
    // Whole knots here, unlike the tenths of the ship reports.
    SpeedAvailable = speed != 1023;
    // An unavailable speed is stored as 1023.0, the same as the field's starting value.
    SpeedOverGround = speed;
    // Nothing after bit 127 is read, and WithinLimits is not applied: a course code above 3600
    // only leaves CourseAvailable false.
    return Decoder.GetUnsigned(bits, 60, 60, PositionAccuracy) &&
           Decoder.GetLongitude(bits, 61, 88, Longitude, LongitudeAvailable) &&
           Decoder.GetLatitude(bits, 89, 115, Latitude, LatitudeAvailable) &&
           Decoder.GetCourseOverGround(bits, 116, 127, CourseOverGround, CourseAvailable);
}
