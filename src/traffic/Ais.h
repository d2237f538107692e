#pragma once
// Entry point of AIS decoding: picks the message class by the id of an
// armoured payload and decodes it.
#include "AisMessage.h"

#include <memory>

class Target;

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
    // Copies a decoded message into a (scratch) target: the identity always;
    // position reports their position (only when sent), motion, status and
    // accuracy; messages 5 and 24 the static and voyage data. A value not
    // available clears its flag and leaves the value as it was. True for the
    // ids that are copied (1, 2, 3, 5, 18, 24).
    static bool UpdateTarget(const AisMessage* message, Target* target);
};
