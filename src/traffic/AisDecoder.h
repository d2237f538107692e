#pragma once
// Six-bit armouring of AIS payloads (IEC 61162-1) and typed field readers
// (ITU-R M.1371). This is the only place where AIS bits are handled.
//
// A payload is de-armoured once into a packed bit buffer (AisBits); every
// field is then read straight out of that buffer. Each reader checks its bit
// range against the number of bits present, so no read ever passes the end
// of the payload.
#include <cstdint>
#include <string>

// The bits of one de-armoured payload, most significant bit of the first
// payload character first (bit 0).
class AisBits
{
public:
    // A payload may hold at most 5110 bits, that is 851 characters.
    static constexpr int MaxBits = 5110;
    static constexpr int MaxCharacters = MaxBits / 6;

    AisBits() = default;

    // Number of data bits (the payload's bits less its fill bits).
    int Size() const { return size_; }
    // Number of payload characters the bits came from.
    int Characters() const { return characters_; }

private:
    friend class AisDecoder;
    // Reads width (1..32) bits from first as an unsigned number, most
    // significant bit first. Only the decoder's readers call it, after
    // checking the range against Size().
    std::uint32_t Field(int first, int width) const;

    // Eight spare zero bytes after the last data byte let Field load eight
    // bytes at once without reading past the buffer.
    static constexpr int ByteCapacity = (MaxBits + 7) / 8 + 8;

    unsigned char bytes_[ByteCapacity];
    int size_ = 0;
    int characters_ = 0;
};

// Base of the decoder and of the encoder; neither has state.
class AisEncoderDecoder
{
};

// The AIS message classes carry one beside their decoder; only decoding
// exists.
class AisEncoder : public AisEncoderDecoder
{
};

// Readers of AIS payloads. Every operation depends only on its arguments;
// false means failure and the outputs are then not to be used.
class AisDecoder : public AisEncoderDecoder
{
public:
    // Six-bit value of one armoured character: codes 32..94 and 96..122 are
    // accepted ('0'..'W' give 0..39, '`'..'w' give 40..63, the others the
    // same rule modulo 64); '_' and every other code are refused.
    static bool DearmourChar(char c, std::uint8_t& value);

    // De-armours the first count characters of payload. The fill bits that
    // pad the last character (0..5, from the sentence) are dropped from the
    // end. Fails at the first refused character (a count beyond a
    // NUL-terminated text therefore fails at its NUL), when the payload
    // exceeds 851 characters, and when fillBits is outside 0..5 or exceeds
    // the payload's bits. A count of 0 gives an empty buffer and succeeds.
    static bool DearmourPayload(const char* payload, int count, AisBits& bits, int fillBits = 0);

    // Fields are at most 30 bits wide; first..last are inclusive bit numbers.
    static bool GetUnsigned(const AisBits& bits, int first, int last, std::uint32_t& value);
    // Two's complement of the field's width.
    static bool GetSigned(const AisBits& bits, int first, int last, std::int32_t& value);
    // Six-bit ASCII text: groups of six bits from first; a trailing group of
    // fewer than six bits is ignored; more than maxChars groups fail.
    static bool GetText(const AisBits& bits, int first, int last, std::string& text, int maxChars);

    // Typed readers: each checks that the range has its width.
    static bool GetMmsi(const AisBits& bits, int first, int last, std::uint32_t& value);
    static bool GetImoNumber(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetPartNumber(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetFlag(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetBit(const AisBits& bits, int first, int last, std::uint32_t& value);
    static bool GetNavStatus(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetEpfdType(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetMonth(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetDay(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetHour(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetMinute(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetSecond(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetShipType(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetDraught(const AisBits& bits, int first, int last, double& value, bool& available);
    static bool GetHeading(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available);
    static bool GetSpeedOverGround(const AisBits& bits, int first, int last, double& value, bool& available);
    static bool GetCourseOverGround(const AisBits& bits, int first, int last, double& value, bool& available);
    static bool GetRateOfTurn(const AisBits& bits, int first, int last, double& value, bool& available);
    static bool GetLatitude(const AisBits& bits, int first, int last, double& value, bool& available);
    static bool GetLongitude(const AisBits& bits, int first, int last, double& value, bool& available);

    // Text readers: the text ends before its first '@' (the padding) and is
    // cleaned of blanks and control characters at both ends. A text left
    // empty is not available; the read still succeeds, so a blank text never
    // costs the rest of a message.
    static bool GetCallSign(const AisBits& bits, int first, int last, std::string& text, bool& available);
    static bool GetVendorId(const AisBits& bits, int first, int last, std::string& text, bool& available);
    static bool GetShipName(const AisBits& bits, int first, int last, std::string& text, bool& available);
    // Normally 120 bits; a shorter range (the end of a short message 5) reads
    // the whole characters it holds.
    static bool GetDestination(const AisBits& bits, int first, int last, std::string& text, bool& available);

    // Degrees per minute of a raw rate of turn -127..127: the square of
    // raw / 4.733, with the sign of raw.
    static double RateOfTurnFromRaw(int raw);

    // The character of a six-bit value (0 is '@', 1..26 'A'..'Z', 32 space).
    static char SixBitToChar(std::uint8_t value);
    // Removes trailing occurrences of c in place.
    static void StripTrailing(std::string& text, char c);
    // True when every character is c (also for an empty text).
    static bool AllCharsAre(const std::string& text, char c);

private:
    static bool RangeOk(const AisBits& bits, int first, int last);
    static bool CleanText(const AisBits& bits, int first, int last, int maxChars, std::string& text,
                          bool& available);
};
