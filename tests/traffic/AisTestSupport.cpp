/*
 * Encodes AIS messages as log lines for the tests and turns logs back into whole payloads. Going
 * out, fields are laid down bit by bit, armoured six bits to a character and wrapped with a
 * checksum as one sentence. Coming in, each line must pass its checksum and field checks, and
 * fragments gather under their sequence id until the last one arrives. The joiner keeps unfinished
 * messages between calls, so one joiner must be fed the lines in log order.
 */
#include "AisTestSupport.h"

#include "links/Sentence.h"

#include <QFile>

#include <cmath>

namespace aistest {

BitWriter& BitWriter::Unsigned(int first, int width, std::uint32_t value)
{
    // The highest bit goes first and bits above the width are dropped: 5 in width 4 writes 0101. A
    // field running past the end makes at() throw.
    for (int i = 0; i < width; ++i)
        bits_.at(static_cast<std::size_t>(first + i)) =
            static_cast<char>((value >> (width - 1 - i)) & 1u);
    return *this;
}

BitWriter& BitWriter::Signed(int first, int width, std::int32_t value)
{
    // The mask cuts the two's complement pattern to the width, so -1 in 27 bits becomes 27 ones;
    // the width must stay below 32 for the shift.
    return Unsigned(first, width, static_cast<std::uint32_t>(value) & ((1u << width) - 1));
}

BitWriter& BitWriter::Text(int first, int chars, const std::string& text)
{
    for (int i = 0; i < chars; ++i) {
        const unsigned char c = i < static_cast<int>(text.size()) ? static_cast<unsigned char>(text[static_cast<std::size_t>(i)]) : '@';
        // Codes from 64 up move down by 64: 'P' (80) is stored as 16, '1' (49) stays 49, and the
        // '@' padding becomes zero bits.
        Unsigned(first + 6 * i, 6, c >= 64 ? c - 64u : c);
    }
    return *this;
}

std::string BitWriter::Payload() const
{
    std::string out;
    for (std::size_t i = 0; i < bits_.size(); i += 6) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 6; ++k)
            v = (v << 1) | (i + k < bits_.size() ? static_cast<unsigned>(bits_[i + k]) : 0u);
        out.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
    }
    return out;
}

int BitWriter::FillBits() const
{
    // 424 bits leave 4 in the last character, so 2 are fill; the outer remainder turns 6 into 0
    // when the size divides evenly.
    return (6 - Size() % 6) % 6;
}

namespace {

bool ChecksumOk(const std::string& line, std::size_t start, std::size_t star)
{
    if (star + 2 >= line.size())
        return false;
    unsigned sum = 0;
    for (std::size_t i = start + 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    bool ok = false;
    const unsigned given = QString::fromStdString(line.substr(star + 1, 2)).toUInt(&ok, 16);
    return ok && given == sum;
}

std::vector<std::string> Split(const std::string& text, char sep)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

} // namespace

bool FragmentJoiner::Feed(const std::string& line, int lineNumber, LogPayload& out)
{
    if (line.empty() || line[0] == '#')
        return false;
    // The sentence may follow a tag block; any talker (AI, BS, SA...) counts.
    std::size_t start = std::string::npos;
    for (const char* kind : {"VDM,", "VDO,"}) {
        const std::size_t at = line.find(kind);
        if (at != std::string::npos && at >= 3 && line[at - 3] == '!')
            start = std::min(start, at - 3);
    }
    if (start == std::string::npos)
        return false;
    // Searching from the sentence start passes over the '*' of a tag block's own checksum.
    const std::size_t star = line.find('*', start);
    if (star == std::string::npos || !ChecksumOk(line, start, star))
        return false;
    const std::vector<std::string> fields = Split(line.substr(start + 1, star - start - 1), ',');
    if (fields.size() < 7)
        return false;
    bool countOk = false;
    bool numberOk = false;
    bool fillOk = false;
    const int count = QString::fromStdString(fields[1]).toInt(&countOk);
    const int number = QString::fromStdString(fields[2]).toInt(&numberOk);
    const int fill = QString::fromStdString(fields[6]).toInt(&fillOk);
    if (!countOk || !numberOk || count < 1 || number < 1 || number > count)
        return false;
    const bool own = line.compare(start + 3, 3, "VDO") == 0;
    // The suffix keeps a VDM and a VDO message that share a sequence id from being joined
    // together.
    const std::string seq = fields[3] + (own ? "O" : "M");
    const std::string& payload = fields[5];
    if (count == 1) {
        out = {payload, fillOk ? fill : -1, lineNumber, own};
        return true;
    }
    if (number == 1) {
        // A new first fragment replaces an unfinished message under the same key.
        pending_[seq] = {count, 2, payload};
        return false;
    }
    const auto it = pending_.find(seq);
    // A gap, a repeat or a changed count drops the whole message: after fragments 1 and 2, a
    // second 2 meets next = 3 and erases the entry, so a later 3 gives nothing either.
    if (it == pending_.end() || it->second.count != count || it->second.next != number) {
        if (it != pending_.end())
            pending_.erase(it);
        return false;
    }
    it->second.payload += payload;
    ++it->second.next;
    if (number < count)
        return false;
    out = {it->second.payload, fillOk ? fill : -1, lineNumber, own};
    pending_.erase(it);
    return true;
}

std::vector<LogPayload> ReadLogPayloads(const QString& path)
{
    std::vector<LogPayload> payloads;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return payloads;
    FragmentJoiner joiner;
    int lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        const std::string line = file.readLine().trimmed().toStdString();
        LogPayload payload;
        if (joiner.Feed(line, lineNumber, payload))
            payloads.push_back(payload);
    }
    return payloads;
}

std::string VdmSentence(const BitWriter& bits)
{
    const std::string body = "AIVDM,1,1,,A," + bits.Payload() + "," + std::to_string(bits.FillBits());
    return "!" + body + "*" + NmeaChecksum(body);
}

std::string PositionReport(std::uint32_t mmsi, double latitude, double longitude)
{
    BitWriter bits(168);
    bits.Unsigned(0, 6, 1).Unsigned(8, 30, mmsi).Unsigned(50, 10, 52).Unsigned(116, 12, 1234);
    // Positions are stored in 1/600000 of a degree, so longitude -43 becomes -25800000; 181
    // degrees still fits the signed 28 bits.
    bits.Signed(61, 28, static_cast<std::int32_t>(std::lround(longitude * 600000)));
    bits.Signed(89, 27, static_cast<std::int32_t>(std::lround(latitude * 600000)));
    bits.Unsigned(128, 9, 511);
    return VdmSentence(bits);
}

std::string StaticData(std::uint32_t mmsi, const std::string& name)
{
    BitWriter bits(424);
    bits.Unsigned(0, 6, 5).Unsigned(8, 30, mmsi).Text(70, 7, "PU1234").Text(112, 20, name);
    return VdmSentence(bits);
}

std::string ClassBName(std::uint32_t mmsi, const std::string& name)
{
    BitWriter bits(160);
    bits.Unsigned(0, 6, 24).Unsigned(8, 30, mmsi).Unsigned(38, 2, 0).Text(40, 20, name);
    return VdmSentence(bits);
}

} // namespace aistest
