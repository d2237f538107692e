/*
 * Turns the fixed byte layout of a chart header into a MaptechHeader and back, and derives the
 * tile and header paths from each other. Reading goes from ReadMaptechHeader, which opens the
 * file, to ParseMaptechHeader, which works on bytes alone. EncodeMaptechHeader writes to the same
 * offsets, so a layout change belongs in both. Numbers are copied in the machine's own byte order,
 * which must be little-endian to match the file.
 */
#include "charts/Maptechheader.h"

#include "platform/Text.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <cmath>
#include <cstring>

namespace {

std::int32_t Le32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return static_cast<std::int32_t>(v);
}

// Copied with memcpy because the tile sizes sit at odd offsets (131 and 133), where a direct
// 16-bit load could be misaligned.
std::int16_t Le16(const char* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, 2);
    return static_cast<std::int16_t>(v);
}

float LeFloat(const char* p)
{
    float v;
    std::memcpy(&v, p, 4);
    return v;
}

// A fixed text field: up to its first NUL.
QString Field(const char* p, int size)
{
    int n = 0;
    while (n < size && p[n] != '\0')
        ++n;
    return FromCp1252(p, n);
}

int DigitValue(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

bool IsSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

template <typename T>
void Put(QByteArray& b, int offset, T value)
{
    std::memcpy(b.data() + offset, &value, sizeof value);
}

// Cuts the text to size bytes and pads the rest. Text that fills the field has no terminator,
// which Field allows for by stopping at size.
void PutText(QByteArray& b, int offset, int size, const QString& text, char pad)
{
    const QByteArray bytes = ToCp1252(text).left(size);
    std::memset(b.data() + offset, pad, size);
    std::memcpy(b.data() + offset, bytes.constData(), bytes.size());
}

} // namespace

bool MaptechHeader::CrossesAntimeridian() const
{
    return left > right || std::fabs(left) > 180 || std::fabs(right) > 180;
}

bool MaptechHeader::HasUsableCalibration() const
{
    // NaN differs from everything, itself included, so it would pass the inequality tests below if
    // it were not refused here.
    for (double v : {top, bottom, left, right})
        if (!std::isfinite(v))
            return false;
    return top != bottom && left != right && ImageWidth() >= 2 && ImageHeight() >= 2;
}

bool ParseMaptechHeader(const QByteArray& bytes, MaptechHeader& h)
{
    if (bytes.size() < MaptechHeader::Size)
        return false;
    const char* p = bytes.constData();
    h.scale = Le32(p + 0);
    // title: 80 bytes less trailing blanks, the first byte always stays
    int n = 80;
    while (n > 1 && (p[14 + n - 1] == ' ' || p[14 + n - 1] == '\0'))
        --n;
    h.title = Field(p + 14, std::min(n, 79));
    h.chartId = Field(p + 94, 8);
    h.editionDate = Field(p + 108, 8);
    h.edition = p[116] - '0';
    h.projection = Le16(p + 124);
    h.tileWidth = Le16(p + 131);
    h.tileHeight = Le16(p + 133);
    const char letter = p[135];
    const char upper = (letter >= 'a' && letter <= 'z') ? char(letter - 32) : letter;
    // Letter to number: 'd' becomes 'D', and 68 - 64 gives 4 columns; 26 is the most.
    h.columns = (upper >= 'A' && upper <= 'Z') ? upper - 64 : 0;
    h.rows = 10 * DigitValue(p[136]) + DigitValue(p[137]);
    h.top = LeFloat(p + 142) / 60.0;
    h.bottom = LeFloat(p + 146) / 60.0;
    // Minutes counted west positive become degrees east positive: 4230 gives -70.5.
    h.left = LeFloat(p + 150) * -1.0 / 60.0;
    h.right = LeFloat(p + 154) * -1.0 / 60.0;
    h.outlineA = LeFloat(p + 158) / 60.0;
    h.outlineB = LeFloat(p + 162) / 60.0;
    h.outlineC = LeFloat(p + 166) * -1.0 / 60.0;
    h.outlineD = LeFloat(p + 170) * -1.0 / 60.0;
    // The file's datum numbers become Map datum codes; EncodeMaptechHeader holds the reverse table
    // and must match.
    switch (Le16(p + 190)) {
    case 1: h.datumCode = 100; break;
    case 8: h.datumCode = 66; break;
    case 52: h.datumCode = 24; break;
    default: h.datumCode = 0; break;
    }
    return true;
}

bool ReadMaptechHeader(const QString& path, MaptechHeader& header)
{
    QFile file;
    if (OpenUserFile(path, FileBounds::kChart, file) != FileCheck::Ok)
        return false;
    // A file shorter than 256 bytes yields a short array, which the parser refuses.
    return ParseMaptechHeader(file.read(MaptechHeader::Size), header);
}

// The separator found is used again between the ids, so the path keeps its style:
// D:\c\CHARTHDR\12.hdr with id 12 gives D:\c\12\12.
QString MaptechTileBasePath(const QString& headerPath, const QString& chartId)
{
    int seen = 0;
    for (qsizetype i = headerPath.size() - 1; i >= 0; --i) {
        if (IsSeparator(headerPath[i]) && ++seen == 2)
            return headerPath.left(i + 1) + chartId + headerPath[i] + chartId;
    }
    return {};
}

QString MaptechHeaderPathOf(const QString& tileBasePath, const QString& chartId)
{
    int seen = 0;
    for (qsizetype i = tileBasePath.size() - 1; i >= 0; --i) {
        if (IsSeparator(tileBasePath[i]) && ++seen == 2)
            return tileBasePath.left(i + 1) + QStringLiteral("charthdr") + tileBasePath[i] + chartId
                + QStringLiteral(".hdr");
    }
    return {};
}

QByteArray EncodeMaptechHeader(const MaptechHeader& h)
{
    QByteArray b(MaptechHeader::Size, '\0');
    Put<std::int32_t>(b, 0, h.scale);
    PutText(b, 14, 80, h.title, ' ');
    PutText(b, 94, 8, h.chartId, '\0');
    PutText(b, 108, 8, h.editionDate, '\0');
    b[116] = char('0' + h.edition);
    Put<std::int16_t>(b, 124, static_cast<std::int16_t>(h.projection));
    Put<std::int16_t>(b, 131, static_cast<std::int16_t>(h.tileWidth));
    Put<std::int16_t>(b, 133, static_cast<std::int16_t>(h.tileHeight));
    // Columns must be 1 to 26 to give a letter; 0 gives '@', which parses back to 0.
    b[135] = char('A' + h.columns - 1);
    // Two digits hold 0 to 99: 7 is written as 07, and 123 would become 23.
    b[136] = char('0' + (h.rows / 10) % 10);
    b[137] = char('0' + h.rows % 10);
    Put<float>(b, 142, float(h.top * 60));
    Put<float>(b, 146, float(h.bottom * 60));
    Put<float>(b, 150, float(-h.left * 60));
    Put<float>(b, 154, float(-h.right * 60));
    Put<float>(b, 158, float(h.outlineA * 60));
    Put<float>(b, 162, float(h.outlineB * 60));
    Put<float>(b, 166, float(-h.outlineC * 60));
    Put<float>(b, 170, float(-h.outlineD * 60));
    const int code = h.datumCode == 100 ? 1 : h.datumCode == 66 ? 8 : h.datumCode == 24 ? 52 : 0;
    Put<std::int16_t>(b, 190, static_cast<std::int16_t>(code));
    return b;
}
