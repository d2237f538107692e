/*
 * Opens a NOS chart in two stages: calibration and fitted transforms first, then the image
 * description from the chart file itself. The second stage works backwards from the file's end:
 * the last four bytes locate the row index, its first entry tells where the text header ends, and
 * that text is split into records. ReadTrailer must therefore run before ReadHeaderLength or
 * ReadHeaderText, which depend on the offsets it stores.
 */
#include "charts/Softchartmap.h"

#include "charts/Headertext.h"
#include "charts/Kapformat.h"
#include "geo/Bufferedfile.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <cstring>

namespace {

// Longest text header taken: NOS headers are a few kilobytes.
constexpr std::uint32_t MaxHeaderText = 8u << 20;

// A failed seek or short read leaves value untouched, so callers must test the result.
bool ReadBigEndian32At(QFile& file, qint64 offset, std::uint32_t& value)
{
    std::uint8_t bytes[4];
    if (!file.seek(offset) || file.read(reinterpret_cast<char*>(bytes), 4) != 4)
        return false;
    value = KapBigEndian32(bytes);
    return true;
}

} // namespace

bool SoftChartMap::Load(const char* path)
{
    std::vector<ReferencePoint> refs;
    if (!ReadNosCalibration(*this, path, &refs))
        return false;
    // Reference points on one line would leave the fits to rounding noise.
    if (!FitReferenceTransforms(refs, PixelToPositionFit, PositionToPixelFit)) {
        // The calibration has already filled the outline, which must not remain on a chart that
        // failed to load.
        Outline.Clear();
        return false;
    }
    // These values are reset so that nothing from a chart loaded earlier into this object affects
    // its conversions.
    PolynomialFlag = 0;
    LongitudeOffset = 0;
    LatitudeShift = LongitudeShift = 0;
    if (!ReadRasterHeader())
        return false;
    RowStep = 1;
    ImageReader.DiscardRowIndex();
    return ComputePixelsPerRadian(PixelsPerRadian);
}

// At most one LF is skipped; a second one reaches Map's reader. The cursor may be null here.
bool SoftChartMap::ReadHeaderLine(const char*& cursor, char* line, int capacity)
{
    if (cursor && *cursor == '\n')
        ++cursor;
    return Map::ReadHeaderLine(cursor, line, capacity);
}

bool SoftChartMap::ReadTrailer(const char* path)
{
    QFile file;
    if (!path || OpenUserFile(QString::fromUtf8(path), FileBounds::kChart, file) != FileCheck::Ok || file.size() < 4)
        return false;
    TrailerPosition = file.size() - 4;
    return ReadBigEndian32At(file, TrailerPosition, RowIndexOffset);
}

std::uint32_t SoftChartMap::ReadHeaderLength(const char* path)
{
    QFile file;
    std::uint32_t end = 0;
    // The row index entry must start no later than the trailer. In a file of 1000 bytes the
    // trailer stands at 996, so an offset of 996 passes and 997 does not. Widening to 64 bits
    // first keeps the addition from wrapping.
    if (!path || OpenUserFile(QString::fromUtf8(path), FileBounds::kChart, file) != FileCheck::Ok
        || static_cast<qint64>(RowIndexOffset) + 4 > TrailerPosition + 4
        || !ReadBigEndian32At(file, RowIndexOffset, end))
        return 0;
    // The header end sizes the text read: it must lie inside the file, before
    // the row index.
    if (end == 0 || end > RowIndexOffset || end > MaxHeaderText)
        return 0;
    return end;
}

QByteArray SoftChartMap::ReadHeaderText(const char* path)
{
    const std::uint32_t end = ReadHeaderLength(path);
    if (end == 0)
        return {};
    BufferedFile file(2048);
    if (!file.Open(path, true))
        return {};
    // ReadHeaderLength has limited end to 8 MiB, so it fits the int casts below; the two extra
    // bytes hold the end marks.
    QByteArray text(static_cast<qsizetype>(end) + 2, '\0');
    if (file.Read(text.data(), static_cast<int>(end)) != static_cast<int>(end))
        return {};
    text[end] = 0x1A;
    text[end + 1] = '\0';
    return text;
}

bool SoftChartMap::ReadRasterHeader()
{
    if (!ReadTrailer(GetFilePath()))
        return false;
    // The count starts again from zero before the RGB records are read, so a repeated call does
    // not build on old colours.
    ColourCount = 0;
    const QByteArray text = ReadHeaderText(GetFilePath());
    return ParseHeaderText(text);
}

bool SoftChartMap::ParseHeaderText(const QByteArray& text)
{
    if (text.isEmpty())
        return false;
    return ForEachHeaderRecord(*this, text.constData(),
                               [this](const char* record) { ParseHeaderRecord(record); });
}

// The slash must follow directly: "NOS/" with its fields matches, "NOSX/" does not. The length
// test comes first so that record[3] lies within the text.
bool SoftChartMap::IsRecord(const char* record, const char* keyword)
{
    return std::strlen(record) > 3 && std::strncmp(record, keyword, 3) == 0 && record[3] == '/';
}

bool SoftChartMap::ParseHeaderRecord(const char* record)
{
    // Four characters cover keyword and slash, so values points at worst to the closing NUL.
    // Records of other kinds are passed over and count as success.
    if (!record || std::strlen(record) < 4)
        return false;
    const char* values = record + 4;
    if (IsRecord(record, "NOS"))
        return ParseRasterSize(record);
    if (IsRecord(record, "IFM")) {
        const char* p = values;
        int depth = 0;
        if (!KapParseInt(p, depth))
            return false;
        // Depth is assigned only after the number has parsed, so a bad IFM record keeps the former
        // value.
        Depth = depth;
    } else if (IsRecord(record, "RGB")) {
        ReadColourRecord(values);
    }
    return true;
}

// The field is a comma-separated list, each value being taken when its comma is reached. From
// "1,1,5000,4000," the first two must be 1, then the width becomes 5000 and the height 4000. The
// walk covers at most 49 characters.
bool SoftChartMap::ParseRasterSize(const char* record)
{
    const char* p = KapFindField(record, "RA=");
    if (!p)
        return false;
    char value[50];
    int length = 0, index = 0;
    for (int walked = 0; walked < 49 && *p; ++walked, ++p) {
        if (*p != ',') {
            if (length < static_cast<int>(sizeof value) - 1)
                value[length++] = *p;
            continue;
        }
        value[length] = '\0';
        length = 0;
        ++index;
        const char* v = value;
        int number = 0;
        KapParseInt(v, number);
        if ((index == 1 || index == 2) && number != 1)
            return false;
        if (index == 3)
            ImageWidth = number;
        if (index == 4) {
            ImageHeight = number;
            break;
        }
    }
    return true;
}
