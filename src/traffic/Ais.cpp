#include "Ais.h"

#include "AisStaticMessage.h"

namespace {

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
    if (!AisDecoder::DearmourPayload(payload, length, bits, fillBits) ||
        !AisDecoder::GetUnsigned(bits, 0, 5, id))
        return nullptr;
    std::unique_ptr<AisMessage> message = CreateMessage(id);
    if (message && !message->DecodeBits(bits))
        message.reset();
    return message;
}
