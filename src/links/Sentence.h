#pragma once
// NMEA 0183 sentences as the links see them: the kind codes, the event record
// a port hands to its owner, recognition of a received line by its address
// field, the checksum, and the split of a sentence into positional fields.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Event codes of a port's read thread.
constexpr int NMEA_DATA = 30000;     // a recognised sentence
constexpr int NMEA_TIMEOUT = 30001;  // no byte for the silence time-out
constexpr int NMEA_ERROR = 30002;    // the port failed to read

// Kind codes carried by NMEA_DATA.
enum SentenceKind : int {
    KIND_RMC = 0,
    KIND_VTG = 1,
    KIND_GLL = 2,
    KIND_GGA = 3,
    KIND_TLL = 4,
    KIND_TTM = 5,
    KIND_VDO = 9,
    KIND_VDM = 10,
    KIND_DPT = 11,
    KIND_DBT = 12,
    KIND_WPL = 13,
    KIND_RTE = 14,
    KIND_PFEC = 15,
    KIND_RTC = 16,
    KIND_HDM = 17,
    KIND_HDT = 18,
    KIND_OTHER = 19,
};

// Longest sentence text an event carries, CR LF included.
constexpr std::size_t kMaxSentenceText = 255;

// What a port hands to its owner. For NMEA_DATA: the kind, the sentence text
// (from the formatter on, e.g. "RMC,...*hh\r\n"; after the "$" or "!" for
// KIND_OTHER; as fed for fed sentences), the port's name (empty when fed) and
// whether it was fed. For NMEA_TIMEOUT and NMEA_ERROR only portName is set.
struct SentenceEvent
{
    int kind = KIND_OTHER;
    std::string text;
    std::string portName;
    bool fed = false;
    // The sentence from its "$" or "!" as it came, without the line end: what
    // other installations are sent, checksum and talker intact.
    std::string received;
};

// Why a received line gave no event.
enum class LineVerdict {
    Sentence,      // recognised: kind and textStart are set
    NotSentence,   // no "$" or "!" with an address
    BadChecksum,   // "*" not followed by one or two hex digits, or a mismatch
    NoCrLf,        // the line does not end in CR LF
    TooLong,       // the sentence text exceeds kMaxSentenceText
};

struct LineRecognition
{
    LineVerdict verdict = LineVerdict::NotSentence;
    int kind = KIND_OTHER;
    std::size_t textStart = 0;  // index in the line where the event text begins
};

// Recognises one received line (ending in LF). The sentence begins at the
// first "$" or "!" of the line (the checksum covers everything after it); its
// address field (talker and formatter, or a proprietary
// "P" address) gives the kind. The checksum, when present, is checked here,
// once, on the line as received.
LineRecognition RecogniseLine(std::string_view line);

// The kind of an address field ("GPRMC", "AIVDM", "PFEC"...): a five-letter
// talker-and-formatter address gives the formatter's kind, a proprietary
// address beginning with "PFEC" gives KIND_PFEC, anything else KIND_OTHER.
int KindOfAddress(std::string_view address);

// Checks the "*hh" ending of a sentence (the text from after "$" or "!" to
// the end, CR LF allowed). True when there is no "*" at all or the one or two
// hex digits (either case) after the last "*" equal the exclusive-or of the
// bytes before it; a "*" without a hex digit after it fails.
bool ChecksumMatches(std::string_view body);

// The "*hh" checksum of a sentence body (the text between "$" and "*"), as
// two upper-case hex digits.
std::string NmeaChecksum(std::string_view body);

// A sentence split at every comma, so that an empty field stays in its place
// and means "absent". The split ends at the first "*" (the checksum), CR or
// LF. Field 0 is the sentence name (the address, or the formatter when the
// text starts there).
class NmeaFields
{
public:
    static constexpr std::size_t kMaxFields = 96;

    explicit NmeaFields(std::string_view sentence);

    // False when the sentence had more fields than kMaxFields.
    bool ok() const { return ok_; }
    std::size_t count() const { return count_; }
    // Whether field i exists (empty or not).
    bool has(std::size_t i) const { return i < count_; }
    // Field i, empty when it does not exist.
    std::string_view operator[](std::size_t i) const { return i < count_ ? fields_[i] : std::string_view(); }
    // Field i exists and is not empty.
    bool present(std::size_t i) const { return i < count_ && !fields_[i].empty(); }

private:
    std::array<std::string_view, kMaxFields> fields_{};
    std::size_t count_ = 0;
    bool ok_ = true;
};

// Number fields. Each reads the whole field or fails: an empty field, a
// letter or trailing garbage never reads as zero.
bool ReadNumber(std::string_view field, double& value);
bool ReadInteger(std::string_view field, int& value);
// "ddmm.mmm" (degreeDigits 2) or "dddmm.mmm" (3): degrees plus minutes / 60,
// unsigned; false unless the degrees are digits, the minutes a number below
// 60 and the result at most limit.
bool ReadCoordinate(std::string_view field, int degreeDigits, double limit, double& value);
inline bool ReadLatitude(std::string_view field, double& value)
{
    return ReadCoordinate(field, 2, 90.0, value);
}
// "dddmm.mmm" or "ddmm.mmm": some senders drop the leading zero of the
// degrees, so the minutes are the two digits before the decimal point (or the
// field's end) and the degrees whatever two or three digits precede them.
bool ReadLongitude(std::string_view field, double& value);
// First character of a letter field, upper-cased; 0 when the field is empty.
char Letter(std::string_view field);
// An ASCII letter in upper case; any other character as it is.
inline char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
