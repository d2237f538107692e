#pragma once
// Entry point of AIS decoding: picks the message class by the id of an
// armoured payload and decodes it.
#include "AisMessage.h"

#include <memory>

class Ais
{
public:
    // Decodes the first length characters of an armoured payload whose
    // fragments are already joined; fillBits is the sentence's fill-bit
    // count (0..5). Returns the message of id 1, 2, 3, 4, 5, 9, 11, 18 or 24,
    // owned by the caller, or null for any other id and for a payload that
    // fails to decode.
    static std::unique_ptr<AisMessage> DecodeMessage(const char* payload, int length,
                                                     int fillBits = 0);
};
