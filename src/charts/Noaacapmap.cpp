/*
 * Opens a CAP chart from its plain header and the parts a provider delivers, and decodes windows
 * of its image. Load reads the plain header first, lets a received header replace the calibration
 * points, and hands the row index to the reader. Decode then joins each row's head from memory
 * with the remainder read from the file and expands it into one line of the bitmap. The depth, row
 * step and colours it uses come from the header fields that Load filled.
 */
#include "charts/Noaacapmap.h"

#include "charts/Headertext.h"
#include "charts/Kapformat.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <climits>
#include <cstring>
#include <utility>

DibBlock NoaaCapImageReader::Decode(const char* path, int x0, int y0, int w, int h, int n,
                                    int depth, int rowStep, int colourCount,
                                    const std::uint8_t* colourTable, int imageWidth,
                                    int imageHeight)
{
    // At least two offsets are needed for one row, and rowStep is a divisor below, so both are
    // checked before the file is opened.
    if (!HasRowIndex() || !path || n < 1 || w < 0 || h < 0 || depth < 1 || depth > 8
        || rowStep < 1)
        return {};
    QFile file;
    if (OpenUserFile(QString::fromUtf8(path), FileBounds::kChart, file) != FileCheck::Ok)
        return {};
    const int outW = w / n, outH = h / n;
    QRgb colours[256] = {};
    PrepareColours(colourTable, colourCount, colours);
    // every row is decoded or cleared below
    DibBlock dib = NewDibForOverwrite(outW, outH, 8, colours, 256);
    if (dib.isNull()) {
        ShowDecodeFailure(1006);
        return {};
    }
    // The bitmap starts uninitialised, and the loop below writes just the outW pixels of a row,
    // not the bytes that pad it.
    ClearDibPadding(dib);
    const std::size_t k = static_cast<std::size_t>(index_.headLength);
    // The extra last offset is the end of the final row.
    const std::size_t rows = index_.offsets.size() - 1;
    // depth 7 always continues its colour over several bytes
    const KapRunLayout layout = KapLayoutB;
    // Added in 64 bits, since x0 + w may exceed an int.
    const std::int64_t limit = std::min<std::int64_t>(imageWidth, static_cast<std::int64_t>(x0) + w);
    std::vector<std::uint8_t> bytes;
    for (int j = 0; j < outH; ++j) {
        const std::int64_t r = static_cast<std::int64_t>(y0) + static_cast<std::int64_t>(j) * n;
        if (r < 0 || r >= imageHeight) {
            std::memset(DibRow(dib, j), 0, static_cast<std::size_t>(outW));
            continue;
        }
        const std::size_t e = static_cast<std::size_t>(r / rowStep);
        if (e >= rows || (e + 1) * k > static_cast<std::size_t>(index_.heads.size())) {
            ShowDecodeFailure(1051);
            return {};
        }
        const std::uint32_t start = index_.offsets[e], end = index_.offsets[e + 1];
        const std::uint64_t tailStart = static_cast<std::uint64_t>(start) + k;
        // A row may end within its head. With k = 16 and start 1000, an end of 1100 leaves 84
        // bytes to read, while an end of 1010 leaves none.
        const std::uint64_t tail = end > tailStart ? end - tailStart : 0;
        if (tail > MaxRowTail) {
            // left blank; the rows after it keep their places
            std::memset(DibRow(dib, j), 0, static_cast<std::size_t>(outW));
            continue;
        }
        // Head and tail are joined in one buffer because the row is expanded from a contiguous
        // range.
        bytes.assign(index_.heads.constData() + e * k, index_.heads.constData() + (e + 1) * k);
        if (tail > 0) {
            bytes.resize(k + tail);
            if (!file.seek(static_cast<qint64>(tailStart))
                || file.read(reinterpret_cast<char*>(bytes.data() + k), static_cast<qint64>(tail))
                    != static_cast<qint64>(tail)) {
                ShowDecodeFailure(1041);
                return {};
            }
        }
        const std::uint8_t* p = bytes.data();
        const std::uint8_t* pe = bytes.data() + bytes.size();
        std::uint32_t number = 0;
        // A row begins with its own number, counted from 1. A mismatch means the index or the data
        // points at some other row, and the whole image is given up.
        if (!KapReadBase128(p, pe, number) || number != static_cast<std::uint64_t>(r) + 1
            || !ExpandKapRow(p, pe, depth, layout, x0, limit, n, outW, DibRow(dib, j))) {
            ShowDecodeFailure(1051);
            return {};
        }
    }
    return dib;
}

bool NoaaCapMap::ParseReceivedHeader(const QByteArray& text)
{
    HeaderState st;
    // The plain header's colours and projection stay: a received header
    // without RGB or KNP records would otherwise leave the chart with none.
    const int colours = ColourCount;
    ProjectionHeader projection = ProjectionRecords;
    // Drops the plain header's reference points and sums, so the fit below rests on the received
    // points alone. The outline is not cleared here.
    ResetHeaderState(st);
    ColourCount = colours;
    ProjectionRecords = std::move(projection);
    bool ok = true;
    ForEachHeaderRecord(*this, text.constData(), [&](const char* record) {
        // After a refused record the flag turns the remaining calls into no-ops.
        if (ok && record[0] != '!')
            ok = ParseHeaderRecord(record, st, true);
    });
    return ok && FitHeaderTransforms(st);
}

bool NoaaCapMap::Load(const char* path)
{
    Outline.Clear();
    HeaderState st;
    ResetHeaderState(st);
    // Set before the scan, so a header without an OST record keeps a step of 1.
    RowStep = 1;
    if (!ScanHeaderFile(path, st, true) || !SetPathAndId(path))
        return false;

    const QString capPath = QString::fromUtf8(path);
    QByteArray text;
    switch (provider_->ReceivedHeader(capPath, text)) {
    case CapProvider::Result::Failed: return false;
    case CapProvider::Result::Ready:
        if (!ParseReceivedHeader(text))
            return false;
        break;
    case CapProvider::Result::None:
        // no received header: the plain header's reference points calibrate
        if (!FitHeaderTransforms(st))
            return false;
        break;
    }
    CapRowIndex index;
    switch (provider_->ReceivedRowIndex(capPath, index)) {
    case CapProvider::Result::Failed: return false;
    case CapProvider::Result::Ready: CapReader.SetRowIndex(std::move(index)); break;
    // The chart still opens without an index; Decode returns an empty image as long as the reader
    // holds none.
    case CapProvider::Result::None: break;
    }
    // Closed only now, because PLY records of the received header may still have added points.
    Outline.SetClosed();
    Kind = KindNoaaCap;
    return ComputePixelsPerRadian(PixelsPerRadian);
}

DibBlock NoaaCapMap::GetImage(int x0, int y0, int width, int height, int decimation)
{
    return CapReader.Decode(GetFilePath(), x0, y0, width, height, decimation, Depth, RowStep,
                            ColourCount, ColourTable, static_cast<int>(ImageWidth),
                            static_cast<int>(ImageHeight));
}

const Palette* NoaaCapMap::GetPalette()
{
    return CapReader.GetPalette();
}
