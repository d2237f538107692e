#pragma once
// Decoded AIS messages of a vessel's identity, size and voyage: ship static
// and voyage related data of class A (5) and the class B static data report
// (24, sent as part A with the name and part B with the rest).
#include "AisMessage.h"

#include <cstdint>
#include <string>

class AisMessage5ShipStaticAndVoyageRelated : public AisMessage
{
public:
    AisMessage5ShipStaticAndVoyageRelated() : AisMessage(5) {}
    bool DecodeBits(const AisBits& bits) override;

    // Messages of fewer characters are refused. The format has 71 (424 bits
    // and 2 fill bits), but many transmitters send 420 or 422 bits.
    static constexpr int MinCharacters = 70;

    std::uint32_t ImoNumber = 0;
    bool ImoAvailable = false;
    std::string CallSign; // up to 7 characters
    bool CallSignAvailable = false;
    std::string Name; // up to 20 characters
    bool NameAvailable = false;
    std::uint32_t ShipType = 0; // type of ship and cargo
    bool ShipTypeAvailable = false;
    // Distances from the reference point to bow, stern, port and starboard,
    // metres.
    std::uint32_t DimensionA = 0;
    std::uint32_t DimensionB = 0;
    std::uint32_t DimensionC = 0;
    std::uint32_t DimensionD = 0;
    std::uint32_t Beam = 0; // C + D
    bool BeamAvailable = false;
    std::uint32_t Length = 0; // A + B
    bool LengthAvailable = false;
    std::uint32_t EpfdType = 0;
    bool EpfdTypeAvailable = false;
    std::uint32_t EtaMonth = 0;
    std::uint32_t EtaDay = 0;
    std::uint32_t EtaHour = 24;
    std::uint32_t EtaMinute = 60;
    bool EtaAvailable = false;
    double Draught = 0.0; // metres
    bool DraughtAvailable = false;
    std::string Destination; // up to 20 characters
    bool DestinationAvailable = false;
};

class AisMessage24ClassBStaticData : public AisMessage
{
public:
    AisMessage24ClassBStaticData() : AisMessage(24) {}
    bool DecodeBits(const AisBits& bits) override;

    std::uint32_t PartNumber = 0; // 0 = part A, 1 = part B
    bool PartNumberAvailable = false;
    std::string CallSign;
    bool CallSignAvailable = false;
    std::string Name;
    bool NameAvailable = false;
    std::string VendorId;
    bool VendorIdAvailable = false;
    std::uint32_t ShipType = 0;
    bool ShipTypeAvailable = false;
    std::uint32_t DimensionA = 0;
    std::uint32_t DimensionB = 0;
    std::uint32_t DimensionC = 0;
    std::uint32_t DimensionD = 0;
    std::uint32_t Beam = 0;
    bool BeamAvailable = false;
    std::uint32_t Length = 0;
    bool LengthAvailable = false;
};
