/*
 * Turns a raw received line into a classified sentence, and sentence text into checked values.
 * RecogniseLine tests the line end, the start character, the address and the checksum before it
 * looks up the kind and the index where the text begins. NmeaFields cuts such text into views, and
 * the Read functions convert one field at a time, returning false for a field that does not fit.
 * Nothing here keeps state between calls.
 */
#include "links/Sentence.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/Numbers.h"

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view TrimLineEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// The exclusive-or of every character, as the checksum field carries it.
unsigned char XorSum(std::string_view body)
{
    unsigned char sum = 0;
    for (char c : body)
        sum ^= static_cast<unsigned char>(c);
    return sum;
}

struct FormatterKind
{
    const char* formatter;
    int kind;
};

constexpr FormatterKind kFormatters[] = {
    {"RMC", KIND_RMC}, {"VTG", KIND_VTG}, {"GLL", KIND_GLL}, {"GGA", KIND_GGA},
    {"TLL", KIND_TLL}, {"TTM", KIND_TTM}, {"VDO", KIND_VDO}, {"VDM", KIND_VDM},
    {"DPT", KIND_DPT}, {"DBT", KIND_DBT}, {"WPL", KIND_WPL}, {"RTE", KIND_RTE},
    {"HDM", KIND_HDM}, {"HDT", KIND_HDT},
};

} // namespace

int KindOfAddress(std::string_view address)
{
    if (address.empty())
        return KIND_OTHER;
    // Tested before the length, since these addresses are judged by their first four letters:
    // PFECabc is KIND_PFEC, while a five-letter PXRMC stays KIND_OTHER and does not reach the
    // formatter table.
    if (address[0] == 'P')
        return address.substr(0, 4) == "PFEC" ? KIND_PFEC : KIND_OTHER;
    if (address.size() != 5)
        return KIND_OTHER;
    const std::string_view formatter = address.substr(2);
    for (const FormatterKind& f : kFormatters)
        if (formatter == f.formatter)
            return f.kind;
    return KIND_OTHER;
}

bool ChecksumMatches(std::string_view body)
{
    body = TrimLineEnd(body);
    const std::size_t star = body.rfind('*');
    if (star == std::string_view::npos)
        return true;
    // one or two hex digits; what some talkers append after them is noise
    int expected = 0;
    std::size_t digits = 0;
    // Stops after two digits or at the first other character: *4A gives 4 * 16 + 10 = 74, and *7
    // followed by a space gives 7.
    for (std::size_t i = star + 1; i < body.size() && digits < 2; ++i, ++digits) {
        const int d = HexDigit(body[i]);
        if (d < 0)
            break;
        expected = expected * 16 + d;
    }
    if (digits == 0)
        return false;
    return XorSum(body.substr(0, star)) == expected;
}

std::string NmeaChecksum(std::string_view body)
{
    const unsigned char sum = XorSum(body);
    static const char hex[] = "0123456789ABCDEF";
    return std::string{hex[sum >> 4], hex[sum & 15]};
}

LineRecognition RecogniseLine(std::string_view line)
{
    LineRecognition r;
    if (line.size() < 2 || line[line.size() - 1] != '\n' || line[line.size() - 2] != '\r') {
        r.verdict = LineVerdict::NoCrLf;
        return r;
    }
    const std::string_view content = line.substr(0, line.size() - 2);
    const std::size_t start = content.find_first_of("$!");
    if (start == std::string_view::npos) {
        r.verdict = LineVerdict::NotSentence;
        return r;
    }
    const std::string_view body = content.substr(start + 1);
    const std::string_view address = body.substr(0, body.find_first_of(",*"));
    if (address.empty()) {
        r.verdict = LineVerdict::NotSentence;
        return r;
    }
    if (!ChecksumMatches(body)) {
        r.verdict = LineVerdict::BadChecksum;
        return r;
    }
    r.kind = KindOfAddress(address);
    // Recognised kinds carry their text from the formatter on (the talker is
    // not part of it); a proprietary or unknown sentence from after its "$".
    r.textStart = start + 1;
    // These kinds come only from five-character addresses, so the two extra characters are there
    // to skip: with $GPRMC at index 0 the text starts at 3, on RMC.
    if (r.kind != KIND_OTHER && r.kind != KIND_PFEC)
        r.textStart += 2;
    if (line.size() - r.textStart > kMaxSentenceText) {
        r.verdict = LineVerdict::TooLong;
        return r;
    }
    r.verdict = LineVerdict::Sentence;
    return r;
}

// The fields are views into the caller's text, which must outlive this object. RMC,,A*hh gives
// RMC, an empty field and A; an empty sentence still gives one empty field.
NmeaFields::NmeaFields(std::string_view sentence)
{
    const std::size_t end = sentence.find_first_of("*\r\n");
    if (end != std::string_view::npos)
        sentence = sentence.substr(0, end);
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = sentence.find(',', from);
        // Tested before storing, so exactly 96 fields are accepted; a 97th clears ok_ and leaves
        // the first 96 readable.
        if (count_ == kMaxFields) {
            ok_ = false;
            return;
        }
        fields_[count_++] = sentence.substr(from, comma == std::string_view::npos ? std::string_view::npos
                                                                                     : comma - from);
        if (comma == std::string_view::npos)
            return;
        from = comma + 1;
    }
}

bool ReadNumber(std::string_view field, double& value)
{
    if (field.empty())
        return false;
    std::size_t i = 0;
    if (field[0] == '+' || field[0] == '-')
        ++i;
    bool digit = false;
    bool dot = false;
    // This scan keeps exponents, blanks and words such as inf or nan away from ParseDecimal; a
    // lone sign or dot fails for want of a digit.
    for (std::size_t k = i; k < field.size(); ++k) {
        if (IsDigit(field[k]))
            digit = true;
        else if (field[k] == '.' && !dot)
            dot = true;
        else
            return false;
    }
    if (!digit)
        return false;
    return ParseDecimal(field, value);
}

bool ReadInteger(std::string_view field, int& value)
{
    if (field.empty())
        return false;
    // from_chars accepts no leading plus, so it is stepped over here.
    const char* first = field.data() + (field[0] == '+' ? 1 : 0);
    const char* last = field.data() + field.size();
    if (first == last || (*first != '-' && !IsDigit(*first)))
        return false;
    int v = 0;
    const auto res = std::from_chars(first, last, v);
    // A number beyond int sets ec, and the .5 of 12.5 leaves ptr short of last; in both cases
    // value keeps its old content.
    if (res.ec != std::errc() || res.ptr != last)
        return false;
    value = v;
    return true;
}

bool ReadCoordinate(std::string_view field, int degreeDigits, double limit, double& value)
{
    const std::size_t n = static_cast<std::size_t>(degreeDigits);
    // At least one character must follow the degrees, which makes reading minutesText[0] below
    // valid.
    if (field.size() <= n)
        return false;
    int degrees = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsDigit(field[i]))
            return false;
        degrees = degrees * 10 + (field[i] - '0');
    }
    const std::string_view minutesText = field.substr(n);
    // ReadNumber would accept a sign, but the minutes have none.
    if (minutesText[0] == '-' || minutesText[0] == '+')
        return false;
    double minutes = 0;
    if (!ReadNumber(minutesText, minutes) || minutes >= 60.0)
        return false;
    // 4807.038 with two degree digits gives 48 + 7.038 / 60 = 48.1173.
    const double v = degrees + minutes / 60.0;
    if (v > limit)
        return false;
    value = v;
    return true;
}

bool ReadLongitude(std::string_view field, double& value)
{
    // Without a point, min turns npos into the field's length. 01131.000 has its point at 5 and
    // 1131.000 at 4, so three or two degree digits are read and both give 11 + 31 / 60 = 11.5167.
    const std::size_t point = std::min(field.find('.'), field.size());
    if (point != 4 && point != 5)
        return false;
    return ReadCoordinate(field, static_cast<int>(point) - 2, 180.0, value);
}

char Letter(std::string_view field)
{
    if (field.empty())
        return 0;
    return AsciiUpper(field[0]);
}
