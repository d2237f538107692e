#pragma once
// Test-only AIS helpers: a small encoder that builds armoured payloads field
// by field, and a joiner that turns the lines of a VDM/VDO log into whole
// payloads (sentence assembly proper belongs to the NMEA parser).
#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace aistest {

// Builds a payload of a given number of bits, all zero until set.
class BitWriter
{
public:
    explicit BitWriter(int bitCount) : bits_(static_cast<std::size_t>(bitCount), 0) {}

    BitWriter& Unsigned(int first, int width, std::uint32_t value);
    BitWriter& Signed(int first, int width, std::int32_t value);
    // Six-bit text of chars characters; short texts are padded with '@'.
    BitWriter& Text(int first, int chars, const std::string& text);
    // Armoured characters, the last one padded with fill bits.
    std::string Payload() const;
    int FillBits() const;
    int Size() const { return static_cast<int>(bits_.size()); }

private:
    std::vector<char> bits_;
};

// One whole payload taken from a log, with the line of its last fragment.
struct LogPayload
{
    std::string payload;
    int fillBits = 0;
    int line = 0;
    bool own = false; // a VDO sentence (own ship), else VDM
};

// Joins the fragments of multi-sentence messages by their sequence id. An
// orphan or out-of-order fragment gives nothing; sentences with a bad
// checksum are skipped like a receiver would.
class FragmentJoiner
{
public:
    // Feeds one line; returns true and fills out when it completes a payload.
    bool Feed(const std::string& line, int lineNumber, LogPayload& out);

private:
    struct Pending
    {
        int count = 0;
        int next = 0;
        std::string payload;
    };
    std::map<std::string, Pending> pending_;
};

// Every whole payload of a log file, in file order.
std::vector<LogPayload> ReadLogPayloads(const QString& path);

// One-sentence VDM lines (without line end) as a receiver sends them.
std::string VdmSentence(const BitWriter& bits);
// A class A position report; latitude 91 and longitude 181 say "no position".
std::string PositionReport(std::uint32_t mmsi, double latitude, double longitude);
// Message 5 with a call sign and a name.
std::string StaticData(std::uint32_t mmsi, const std::string& name);
// Message 24 part A: a class B vessel's name.
std::string ClassBName(std::uint32_t mmsi, const std::string& name);

} // namespace aistest
