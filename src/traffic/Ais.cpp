/*
 * Turns an armoured AIS payload into a message object, and copies such an object's values into a
 * Target. DecodeMessage unpacks the payload once, reads the id, lets CreateMessage pick the class
 * and hands the same bits to that class for decoding. UpdateTarget writes the identity, then sends
 * position reports, message 5 and message 24 to their own copying functions. Ids 4, 9 and 11 can
 * be decoded, but only their identity reaches the target.
 */
#include "Ais.h"

#include "AisStaticMessage.h"
#include "traffic/HullDimensions.h"
#include "traffic/Target.h"

namespace {

// An id without a class gives null, which DecodeMessage passes on. A class added here also needs a
// case in UpdateTarget before its values reach a target.
std::unique_ptr<AisMessage> CreateMessage(std::uint32_t id)
{
    switch (id) {
    case 1:
        return std::make_unique<AisMessage1PositionReport>();
    case 2:
        return std::make_unique<AisMessage2PositionReport>();
    case 3:
        return std::make_unique<AisMessage3PositionReport>();
    case 4:
        return std::make_unique<AisMessage4BaseStationReport>();
    case 5:
        return std::make_unique<AisMessage5ShipStaticAndVoyageRelated>();
    case 9:
        return std::make_unique<AisMessage9StandardSARAircraftPositionReport>();
    case 11:
        return std::make_unique<AisMessage11UtcAndDateResponse>();
    case 18:
        return std::make_unique<AisMessage18PositionReport>();
    case 24:
        return std::make_unique<AisMessage24ClassBStaticData>();
    default:
        return nullptr;
    }
}

} // namespace

std::unique_ptr<AisMessage> Ais::DecodeMessage(const char* payload, int length, int fillBits)
{
    AisBits bits;
    std::uint32_t id = 0;
    // The id takes bits 0 to 5, so one character is just enough to get past this test, and only
    // without fill bits: one fill bit leaves five bits and the read fails.
    if (!AisDecoder::DearmourPayload(payload, length, bits, fillBits) ||
        !AisDecoder::GetUnsigned(bits, 0, 5, id))
        return nullptr;
    std::unique_ptr<AisMessage> message = CreateMessage(id);
    if (message && !message->DecodeBits(bits))
        message.reset();
    return message;
}

namespace {

// Texts the decoder gives are at most 20 characters; the target holds 255.
std::string Limited(const std::string& text)
{
    return text.substr(0, 255);
}

// The course, speed and heading flags are rewritten by every report, but the value beside each
// changes only when the report carries one. A reused target may thus hold an old course with
// CourseValid false.
void TakePositionReport(const AisMessagePositionReport& m, Target& t)
{
    if (m.MessageId == 18)
        t.IsClassB = true;
    t.PositionValid = m.LatitudeAvailable && m.LongitudeAvailable;
    if (t.PositionValid)
        t.SetPosition(m.Latitude, m.Longitude);
    t.CourseValid = m.CourseAvailable;
    if (m.CourseAvailable)
        t.SetReportedCourse(m.CourseOverGround);
    t.SpeedValid = m.SpeedAvailable;
    if (m.SpeedAvailable)
        t.SetReportedSpeed(m.SpeedOverGround);
    t.HeadingValid = m.HeadingAvailable;
    if (m.HeadingAvailable)
        t.SetReportedHeading(static_cast<double>(m.TrueHeading));
    // Report 18 carries neither a rate of turn nor a navigational status; its decoder leaves both
    // flags false, so the first two calls mark them not valid on the target.
    TakeIfAvailable(m.RateOfTurnAvailable, m.RateOfTurn, t.RateOfTurn, t.RateOfTurnValid);
    TakeIfAvailable(m.NavStatusAvailable, m.NavStatus, t.NavStatus, t.NavStatusValid);
    TakeIfAvailable(m.PositionAccuracyAvailable, m.PositionAccuracy, t.PositionAccuracy, t.PositionAccuracyValid);
    t.Raim = m.Raim;
}

// Length and beam when both are known, and each antenna offset whose two
// distances are both given.
void TakeHull(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, bool beamValid,
              bool lengthValid, std::uint32_t beam, std::uint32_t length, Target& t)
{
    t.DimensionA = a;
    t.DimensionB = b;
    t.DimensionC = c;
    t.DimensionD = d;
    t.BeamValid = beamValid;
    t.LengthValid = lengthValid;
    if (!beamValid || !lengthValid)
        return;
    t.Beam = beam;
    t.Length = length;
    const HullDimensions hull = HullFromAisDistances(a, b, c, d);
    if (hull.HasOffsetY)
        t.AntennaOffsetY = hull.OffsetY;
    if (hull.HasOffsetX)
        t.AntennaOffsetX = hull.OffsetX;
}

void TakeStaticAndVoyage(const AisMessage5ShipStaticAndVoyageRelated& m, Target& t)
{
    TakeIfAvailable(m.NameAvailable, Limited(m.Name), t.AisName, t.AisNameValid);
    TakeIfAvailable(m.CallSignAvailable, Limited(m.CallSign), t.CallSign, t.CallSignValid);
    TakeIfAvailable(m.DestinationAvailable, Limited(m.Destination), t.Destination, t.DestinationValid);
    TakeIfAvailable(m.ShipTypeAvailable, m.ShipType, t.ShipType, t.ShipTypeValid);
    TakeIfAvailable(m.ImoAvailable, m.ImoNumber, t.ImoNumber, t.ImoValid);
    TakeIfAvailable(m.DraughtAvailable, m.Draught, t.Draught, t.DraughtValid);
    TakeIfAvailable(m.EpfdTypeAvailable, m.EpfdType, t.EpfdType, t.EpfdTypeValid);
    // The four Eta fields share one flag and are copied even when EtaAvailable is false, so they
    // mean something only while EtaValid is true.
    t.EtaMonth = m.EtaMonth;
    t.EtaDay = m.EtaDay;
    t.EtaHour = m.EtaHour;
    t.EtaMinute = m.EtaMinute;
    t.EtaValid = m.EtaAvailable;
    TakeHull(m.DimensionA, m.DimensionB, m.DimensionC, m.DimensionD, m.BeamAvailable, m.LengthAvailable, m.Beam,
             m.Length, t);
}

bool TakeClassBStatic(const AisMessage24ClassBStaticData& m, Target& t)
{
    t.IsClassB = true;
    // Each part fills only its own fields: part 0 the name, part 1 the vendor id, call sign, ship
    // type and hull. The other part's fields are left alone, so the two may arrive in either
    // order.
    if (m.PartNumber == 0) {
        TakeIfAvailable(m.NameAvailable, Limited(m.Name), t.AisName, t.AisNameValid);
        return true;
    }
    if (m.PartNumber != 1)
        return false;
    TakeIfAvailable(m.VendorIdAvailable, Limited(m.VendorId), t.VendorId, t.VendorIdValid);
    TakeIfAvailable(m.CallSignAvailable, Limited(m.CallSign), t.CallSign, t.CallSignValid);
    TakeIfAvailable(m.ShipTypeAvailable, m.ShipType, t.ShipType, t.ShipTypeValid);
    TakeHull(m.DimensionA, m.DimensionB, m.DimensionC, m.DimensionD, m.BeamAvailable, m.LengthAvailable, m.Beam,
             m.Length, t);
    return true;
}

} // namespace

bool Ais::UpdateTarget(const AisMessage* message, Target* target)
{
    if (!message || !target)
        return false;
    // The identity is written before the id is looked at. A false result for message 4, for
    // example, still leaves a new Identifier and Mmsi in the target; only a null argument changes
    // nothing.
    target->Identifier = QString::number(message->Mmsi);
    target->Mmsi = message->Mmsi;
    switch (message->MessageId) {
    case 1:
    case 2:
    case 3:
    case 18:
        // MessageId is a public field that need not agree with the object's class, so the cast
        // checks the real type; a mismatch gives null and the result is false.
        if (const auto* report = dynamic_cast<const AisMessagePositionReport*>(message)) {
            TakePositionReport(*report, *target);
            return true;
        }
        return false;
    case 5:
        if (const auto* report = dynamic_cast<const AisMessage5ShipStaticAndVoyageRelated*>(message)) {
            TakeStaticAndVoyage(*report, *target);
            return true;
        }
        return false;
    case 24:
        if (const auto* report = dynamic_cast<const AisMessage24ClassBStaticData*>(message))
            return TakeClassBStatic(*report, *target);
        return false;
    default:
        return false;
    }
}
