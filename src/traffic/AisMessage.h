#pragma once
// Decoded AIS messages (ITU-R M.1371): the common base and the messages of
// dynamic data (position reports 1, 2, 3 and 18, base station report 4,
// UTC and date response 11, SAR aircraft position report 9).
//
// Every field starts at its "not available" value; a value that is not
// available keeps that value, so users test the flag beside it.
#include "AisDecoder.h"

#include <cstdint>

class AisMessage
{
public:
    explicit AisMessage(int messageId = -1) : MessageId(messageId) {}
    virtual ~AisMessage() = default;

    // De-armours the first length characters of payload (fill bits dropped
    // from the end) and decodes them. False when the payload does not
    // de-armour, is not of this class's id, or a field fails; the message's
    // fields are then not to be used.
    bool Decode(const char* payload, int length, int fillBits = 0);
    // The same from bits already de-armoured (the factory reads the id from
    // them and hands them on, so a payload is de-armoured once).
    virtual bool DecodeBits(const AisBits& bits);

    std::uint32_t Mmsi = 0;
    std::int32_t MessageId = -1;
    std::uint32_t RepeatIndicator = 0;

protected:
    // Reads bits 0-5 and checks them against this class's id.
    bool HasOwnId(const AisBits& bits) const;
    // The repeat indicator and MMSI that follow the id in every message
    // (bits 6-37).
    bool ParseHeader(const AisBits& bits);

    [[no_unique_address]] AisDecoder Decoder;
    [[no_unique_address]] AisEncoder Encoder;
};

// Fields shared by the class A position reports and the class B report 18.
class AisMessagePositionReport : public AisMessage
{
public:
    using AisMessage::AisMessage;

    // The layout of ids 1, 2 and 3 from bit 6 on.
    bool ParsePositionReport(const AisBits& bits);
    // The class A reports 1, 2 and 3, which share that layout.
    bool DecodeBits(const AisBits& bits) override;

    std::uint32_t NavStatus = 15;
    bool NavStatusAvailable = false;
    double RateOfTurn = -128.0; // degrees per minute
    bool RateOfTurnAvailable = false;
    double SpeedOverGround = 1023.0; // knots
    bool SpeedAvailable = false;
    std::uint32_t PositionAccuracy = 0;
    bool PositionAccuracyAvailable = false;
    double Longitude = 181.0;
    double Latitude = 91.0;
    bool LatitudeAvailable = false;
    bool LongitudeAvailable = false;
    double CourseOverGround = 360.0;
    bool CourseAvailable = false;
    std::uint32_t TrueHeading = 511;
    bool HeadingAvailable = false;
    std::uint32_t TimeStamp = 60; // second of the minute; 60 = not available
    std::uint32_t Raim = 0;

protected:
    // Speed, accuracy, position, course, heading and time stamp, which the
    // class A and class B reports lay out alike from bit first on (50 and 46).
    bool ParseMotion(const AisBits& bits, int first);
    // Position and course limits beyond which a report is refused.
    bool WithinLimits() const;
};

class AisMessage1PositionReport : public AisMessagePositionReport
{
public:
    AisMessage1PositionReport() : AisMessagePositionReport(1) {}
};

class AisMessage2PositionReport : public AisMessagePositionReport
{
public:
    AisMessage2PositionReport() : AisMessagePositionReport(2) {}
};

class AisMessage3PositionReport : public AisMessagePositionReport
{
public:
    AisMessage3PositionReport() : AisMessagePositionReport(3) {}
};

// Class B position report: no navigational status and no rate of turn,
// which keep their "not available" values.
class AisMessage18PositionReport : public AisMessagePositionReport
{
public:
    AisMessage18PositionReport() : AisMessagePositionReport(18) {}
    bool DecodeBits(const AisBits& bits) override;
};

// The identical layout of the base station report (4) and the UTC and date
// response (11).
class AisMessageUtcReport : public AisMessage
{
public:
    using AisMessage::AisMessage;
    bool DecodeBits(const AisBits& bits) override;

    std::uint32_t UtcYear = 0; // 0 = not available
    std::uint32_t UtcMonth = 0;
    bool UtcMonthAvailable = false;
    std::uint32_t UtcDay = 0;
    bool UtcDayAvailable = false;
    std::uint32_t UtcHour = 24;
    bool UtcHourAvailable = false;
    std::uint32_t UtcMinute = 60;
    bool UtcMinuteAvailable = false;
    std::uint32_t UtcSecond = 60;
    bool UtcSecondAvailable = false;
    std::uint32_t PositionAccuracy = 0;
    bool PositionAccuracyAvailable = false;
    double Longitude = 181.0;
    double Latitude = 91.0;
    bool LatitudeAvailable = false;
    bool LongitudeAvailable = false;
    std::uint32_t EpfdType = 0;
    bool EpfdTypeAvailable = false;
    std::uint32_t Raim = 0;
};

class AisMessage4BaseStationReport : public AisMessageUtcReport
{
public:
    AisMessage4BaseStationReport() : AisMessageUtcReport(4) {}
};

class AisMessage11UtcAndDateResponse : public AisMessageUtcReport
{
public:
    AisMessage11UtcAndDateResponse() : AisMessageUtcReport(11) {}
};

class AisMessage9StandardSARAircraftPositionReport : public AisMessage
{
public:
    AisMessage9StandardSARAircraftPositionReport() : AisMessage(9) {}
    bool DecodeBits(const AisBits& bits) override;

    std::uint32_t PositionAccuracy = 0;
    double Longitude = 181.0;
    double Latitude = 91.0;
    bool LatitudeAvailable = false;
    bool LongitudeAvailable = false;
    std::uint32_t Altitude = 4095; // metres; 4095 = not available
    double SpeedOverGround = 1023.0; // whole knots
    double CourseOverGround = 360.0;
    bool CourseAvailable = false;
    bool SpeedAvailable = false;
};
