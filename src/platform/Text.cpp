/*
 * Converts between Windows-1252 bytes and Unicode text, and measures or cuts text by the bytes it
 * will take. The QString functions walk UTF-16 units and take a surrogate pair as one character,
 * just as ToCp1252 writes it, so lengths and cuts agree with the encoded result. The UTF-8
 * functions share CutPoint, which steps over whole sequences and stops at a count of sequences or
 * of bytes.
 */
#include "platform/Text.h"

#include <array>

namespace {

// Windows-1252 bytes 0x80-0x9F; the undefined ones keep their C1 code point.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char EncodeOne(char16_t c)
{
    // Here the code point is the byte itself; kHigh covers the gap. U+20AC, at index 0, gives
    // 0x80, while U+0080 is not in the table and becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte,
// which QString::fromUtf8 turns into one replacement character).
int SequenceLength(unsigned char b)
{
    if (b >= 0xF0 && b <= 0xF7)
        return 4;
    // 0xF8 to 0xFF also get here, start no sequence and count 1.
    if (b >= 0xE0)
        return b <= 0xEF ? 3 : 1;
    if (b >= 0xC0)
        return 2;
    return 1;
}

// Bytes of utf8 that make whole sequences, at most maxSequences of them and,
// when limitBytes >= 0, at most limitBytes bytes.
size_t CutPoint(std::string_view utf8, qsizetype maxSequences, qsizetype limitBytes)
{
    size_t pos = 0;
    qsizetype count = 0;
    while (pos < utf8.size() && count < maxSequences) {
        size_t len = static_cast<size_t>(SequenceLength(static_cast<unsigned char>(utf8[pos])));
        if (len > 1) {
            // a truncated or malformed sequence counts as its bytes, one by one
            size_t valid = 1;
            // For E2 82 41 this stops at 2 of 3 bytes, so E2 is passed alone and 82 is looked at
            // next.
            while (valid < len && pos + valid < utf8.size()
                   && (static_cast<unsigned char>(utf8[pos + valid]) & 0xC0) == 0x80)
                ++valid;
            if (valid < len)
                len = 1;
        }
        // Tested before pos moves, so a sequence that would pass the limit is left out whole: with
        // a limit of 3, "a€" (1 + 3 bytes) is cut at 1.
        if (limitBytes >= 0 && pos + len > static_cast<size_t>(limitBytes))
            break;
        pos += len;
        ++count;
    }
    return pos;
}

} // namespace

QString FromCp1252(const char* data, qsizetype size)
{
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        dst[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QString FromCp1252(const QByteArray& bytes)
{
    return FromCp1252(bytes.constData(), bytes.size());
}

QByteArray ToCp1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // A lone surrogate falls through to EncodeOne, which gives '?' too.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        out.append(EncodeOne(c));
    }
    return out;
}

qsizetype Cp1252Length(const QString& text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

qsizetype Cp1252Length(std::string_view utf8)
{
    qsizetype n = 0;
    // Without a byte limit CutPoint passes at least one byte of non-empty text, so the loop ends.
    for (size_t pos = 0; pos < utf8.size(); ++n)
        pos += CutPoint(utf8.substr(pos), 1, -1);
    return n;
}

QString TruncateCp1252(const QString& text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    qsizetype i = 0;
    // n counts encoded bytes and i UTF-16 units: one pair moves n by 1 and i by 2.
    for (qsizetype n = 0; i < text.size() && n < maxBytes; ++n) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            i += 2;
        else
            ++i;
    }
    return text.left(i);
}

std::string TruncateCp1252(std::string_view utf8, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return std::string();
    // One sequence encodes to one byte, so maxBytes serves as the sequence limit.
    return std::string(utf8.substr(0, CutPoint(utf8, maxBytes, -1)));
}

std::string_view TruncateUtf8(std::string_view utf8, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return std::string_view();
    if (utf8.size() <= static_cast<size_t>(maxBytes))
        return utf8;
    // There are never more sequences than bytes, so only the byte limit can stop this. The result
    // is a view into the caller's text.
    return utf8.substr(0, CutPoint(utf8, static_cast<qsizetype>(utf8.size()), maxBytes));
}
