/*
 * Decodes AIS messages 5 and 24 from fixed bit ranges into public fields, mostly paired with an
 * availability flag. Each DecodeBits first checks that the message is its own and reads the
 * header, then reads the fields in one chain that stops at the first failure. After that come the
 * steps that need the whole message: beam and length from the four distances, and the removal of
 * padding spaces. A false return can leave fields partly filled, so callers must use the result
 * only after true.
 */
#include "AisStaticMessage.h"

#include <algorithm>

namespace {

// Beam and length from the four distances; all four 0 means no size given.
void ApplySizeRule(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                   std::uint32_t& beam, bool& beamAvailable, std::uint32_t& length,
                   bool& lengthAvailable)
{
    if (a == 0 && b == 0 && c == 0 && d == 0) {
        beam = 0;
        length = 0;
        beamAvailable = false;
        lengthAvailable = false;
        return;
    }
    // One non-zero distance is enough to mark both sizes as given: 100, 20, 8, 10 gives length 120
    // and beam 18.
    beam = c + d;
    length = a + b;
    beamAvailable = true;
    lengthAvailable = true;
}

// Auxiliary craft of a mother ship (MMSI 98XXXYYYY) send the mother ship's
// MMSI where others send their dimensions.
bool IsAuxiliaryCraft(std::uint32_t mmsi)
{
    // The division drops the last seven of nine digits, so 982345678 gives 98.
    return mmsi / 10000000 == 98;
}

} // namespace

bool AisMessage5ShipStaticAndVoyageRelated::DecodeBits(const AisBits& bits)
{
    // At the minimum of 70 characters (420 bits) the destination still has bits 302 to 419, which
    // hold 19 whole six-bit characters.
    if (bits.Characters() < MinCharacters || !HasOwnId(bits))
        return false;
    // Local flags, because the message keeps only one flag for the whole arrival time.
    bool monthAvailable = false;
    bool dayAvailable = false;
    bool hourAvailable = false;
    bool minuteAvailable = false;
    if (!(ParseHeader(bits) && Decoder.GetImoNumber(bits, 40, 69, ImoNumber, ImoAvailable) &&
          Decoder.GetCallSign(bits, 70, 111, CallSign, CallSignAvailable) &&
          Decoder.GetShipName(bits, 112, 231, Name, NameAvailable) &&
          Decoder.GetShipType(bits, 232, 239, ShipType, ShipTypeAvailable) &&
          Decoder.GetUnsigned(bits, 240, 248, DimensionA) &&
          Decoder.GetUnsigned(bits, 249, 257, DimensionB) &&
          Decoder.GetUnsigned(bits, 258, 263, DimensionC) &&
          Decoder.GetUnsigned(bits, 264, 269, DimensionD) &&
          Decoder.GetEpfdType(bits, 270, 273, EpfdType, EpfdTypeAvailable) &&
          Decoder.GetMonth(bits, 274, 277, EtaMonth, monthAvailable) &&
          Decoder.GetDay(bits, 278, 282, EtaDay, dayAvailable) &&
          Decoder.GetHour(bits, 283, 287, EtaHour, hourAvailable) &&
          Decoder.GetMinute(bits, 288, 293, EtaMinute, minuteAvailable) &&
          Decoder.GetDraught(bits, 294, 301, Draught, DraughtAvailable) &&
          // A short message keeps the whole characters of the destination
          // it carries; bits after the field are not read.
          Decoder.GetDestination(bits, 302, std::min(421, bits.Size() - 1), Destination,
                                 DestinationAvailable)))
        return false;
    ApplySizeRule(DimensionA, DimensionB, DimensionC, DimensionD, Beam, BeamAvailable, Length,
                  LengthAvailable);
    // One missing part makes the arrival time unavailable as a whole.
    EtaAvailable = monthAvailable && dayAvailable && hourAvailable && minuteAvailable;
    Decoder.StripTrailing(CallSign, ' ');
    Decoder.StripTrailing(Name, ' ');
    Decoder.StripTrailing(Destination, ' ');
    return true;
}

bool AisMessage24ClassBStaticData::DecodeBits(const AisBits& bits)
{
    if (!(HasOwnId(bits) && ParseHeader(bits) &&
          Decoder.GetPartNumber(bits, 38, 39, PartNumber, PartNumberAvailable)))
        return false;
    // Part A ends here with the name alone; size, call sign and vendor stay as they were.
    if (PartNumber == 0) {
        if (!Decoder.GetShipName(bits, 40, 159, Name, NameAvailable))
            return false;
        Decoder.StripTrailing(Name, ' ');
        return true;
    }
    // The two-bit part number can also be 2 or 3, which have no layout here.
    if (PartNumber != 1)
        return false;
    // Read into locals first, so that the fields change only once the sender is known to send
    // dimensions.
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    std::uint32_t d = 0;
    if (!(Decoder.GetShipType(bits, 40, 47, ShipType, ShipTypeAvailable) &&
          Decoder.GetVendorId(bits, 48, 89, VendorId, VendorIdAvailable) &&
          Decoder.GetCallSign(bits, 90, 131, CallSign, CallSignAvailable) &&
          Decoder.GetUnsigned(bits, 132, 140, a) && Decoder.GetUnsigned(bits, 141, 149, b) &&
          Decoder.GetUnsigned(bits, 150, 155, c) && Decoder.GetUnsigned(bits, 156, 161, d)))
        return false;
    // For an auxiliary craft the fields keep their initial 0 in a fresh message, and the size rule
    // below then reports no size.
    if (!IsAuxiliaryCraft(Mmsi)) {
        DimensionA = a;
        DimensionB = b;
        DimensionC = c;
        DimensionD = d;
    }
    ApplySizeRule(DimensionA, DimensionB, DimensionC, DimensionD, Beam, BeamAvailable, Length,
                  LengthAvailable);
    Decoder.StripTrailing(VendorId, ' ');
    Decoder.StripTrailing(CallSign, ' ');
    return true;
}
