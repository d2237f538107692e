#include "charts/Imagereader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include <sys/stat.h>
#include <unistd.h>

#include "config/Settings.h"
#include "geo/Bufferedfile.h"
#include "geo/Utilities.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"

namespace {

constexpr int kCaptionId = 1004;
// The reader's file buffer: rows and index are read in large blocks that
// bypass it, so it only serves the 4-byte reads.
constexpr int kFileBuffer = 512;


std::uint8_t NightScaled(std::uint8_t c, bool night, float coef)
{
    if (!night)
        return c;
    const float v = static_cast<float>(c) * coef;
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
}

} // namespace

void ShowDecodeFailure(int id)
{
    ShowMessage(LoadStr(id), LoadStr(kCaptionId), MB_OK, MB_ICONERROR);
}

void ImageReader::PrepareColours(const std::uint8_t* colourTable, int colourCount,
                                 QRgb* dibColours)
{
    const bool night = Settings.NightMode;
    const float coef = Settings.NightVisionCoef;
    if (!palette_.isEmpty() && night != nightState_)
        palette_.clear();
    colourCount = colourTable ? std::clamp(colourCount, 0, 256) : 0;
    for (int i = 0; i < colourCount; ++i)
        dibColours[i] = qRgb(NightScaled(colourTable[3 * i + 2], night, coef),
                             NightScaled(colourTable[3 * i + 1], night, coef),
                             NightScaled(colourTable[3 * i], night, coef));
    if (palette_.isEmpty()) {
        palette_ = Utilities().CreateDibPalette(dibColours, colourCount);
        nightState_ = night;
    }
}

namespace {

struct RowSpan {
    std::uint32_t start;
    std::uint32_t end;
};

// Rows of a window no further apart than this are read with the bytes between
// them, in one call, rather than one call each.
constexpr std::uint32_t kRowGapReadThrough = 4096;

// Reads length bytes at offset of the file, whatever the file's position.
bool ReadAt(int handle, std::uint8_t* into, std::size_t length, std::uint32_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        const off_t from = static_cast<off_t>(offset) + static_cast<off_t>(done);
        const ssize_t got = ::pread(handle, into + done, length - done, from);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

int NoaaImageReader::DecodeIndices(const char* path, int x0, int y0, int w, int h, int n, int depth,
                                   int rowStep, int imageWidth, int imageHeight, std::uint8_t* out,
                                   std::ptrdiff_t stride, int count)
{
    if (n < 1 || count < 1 || count > n || w < 0 || h < 0 || depth < 1 || depth > 8 || rowStep < 1
        || imageWidth < 0 || imageHeight < 0)
        return ErrRowMismatch;
    BufferedFile file(kFileBuffer);
    if (!file.Open(path, true))
        return ErrCannotOpen;
    // no overflow: count <= n
    const int outW = w / n * count;
    const int outH = h / n * count;
    const auto sourceRow = [&](int j) {
        return static_cast<std::int64_t>(y0) + static_cast<std::int64_t>(j / count) * n + j % count;
    };

    // The row index: read once per chart and kept.
    struct stat st {};
    if (::fstat(file.Handle(), &st) != 0 || st.st_size < 4)
        return ErrSeekLast;
    const std::int64_t fileSize = st.st_size;
    if (rowIndex_.empty()) {
        std::uint8_t last[4];
        if (!file.Seek(fileSize - 4))
            return ErrSeekLast;
        if (file.Read(last, 4) != 4)
            return ErrReadLast;
        const std::uint32_t indexStart = KapBigEndian32(last);
        if (indexStart > fileSize - 4)
            return ErrSeekIndex;
        const std::int64_t entries = (static_cast<std::int64_t>(imageHeight) + rowStep - 1) / rowStep;
        // The index must cover every row entry before its own final entry.
        if (entries * 4 > fileSize - 4 - indexStart)
            return ErrReadIndex;
        std::vector<std::uint8_t> raw;
        try {
            raw.resize(static_cast<size_t>(entries) * 4);
            rowIndex_.resize(static_cast<size_t>(entries) + 1);
        } catch (const std::bad_alloc&) {
            DiscardRowIndex();
            return ErrNoMemoryIndex;
        }
        if (!file.Seek(indexStart)) {
            DiscardRowIndex();
            return ErrSeekIndex;
        }
        if (file.Read(raw.data(), static_cast<int>(raw.size())) != static_cast<int>(raw.size())) {
            DiscardRowIndex();
            return ErrReadIndex;
        }
        for (std::int64_t i = 0; i < entries; ++i)
            rowIndex_[static_cast<size_t>(i)] = KapBigEndian32(raw.data() + 4 * i);
        rowIndex_.back() = indexStart; // the end of the raster
    }
    const std::uint32_t rasterEnd = rowIndex_.back();
    const size_t rowEntries = rowIndex_.size() - 1;

    // Byte range of every sampled row inside the image, and of the window.
    std::vector<RowSpan> spans(static_cast<size_t>(outH));
    std::uint32_t lo = UINT32_MAX, hi = 0;
    for (int j = 0; j < outH; ++j) {
        const std::int64_t r = sourceRow(j);
        if (r < 0 || r >= imageHeight)
            continue;
        const size_t k = static_cast<size_t>(r / rowStep);
        const std::uint32_t start = rowIndex_[k];
        const std::uint32_t end = k + 1 < rowEntries ? rowIndex_[k + 1] : rasterEnd;
        if (start >= end || end > rasterEnd) {
            DiscardRowIndex();
            return ErrRowMismatch;
        }
        spans[static_cast<size_t>(j)] = {start, end};
        lo = std::min(lo, start);
        hi = std::max(hi, end);
    }
    // rows outside the image show colour index 0
    for (int j = 0; j < outH; ++j)
        if (spans[static_cast<size_t>(j)].start >= spans[static_cast<size_t>(j)].end)
            std::memset(out + j * stride, 0, static_cast<size_t>(outW));
    if (lo >= hi)
        return DecodeOk; // nothing of the image in the window

    // The bytes of the sampled rows: rows lying close together are read in
    // one piece, and at a decimation the rows skipped between distant ones
    // are not read at all. The buffer is read over, so it is not cleared.
    std::vector<RowSpan> pieces;
    std::vector<std::size_t> at(static_cast<size_t>(outH), 0); // each row's offset in the buffer
    std::size_t total = 0;
    for (int j = 0; j < outH; ++j) {
        const RowSpan s = spans[static_cast<size_t>(j)];
        if (s.start >= s.end)
            continue;
        if (pieces.empty() || std::uint64_t(s.start) > std::uint64_t(pieces.back().end) + kRowGapReadThrough
            || s.start < pieces.back().start) {
            pieces.push_back(s);
            total += s.end - s.start;
        } else if (s.end > pieces.back().end) {
            total += s.end - pieces.back().end;
            pieces.back().end = s.end;
        }
        at[static_cast<size_t>(j)] = total - (pieces.back().end - s.start);
    }
    if (total > static_cast<std::size_t>(INT_MAX))
        return ErrNoMemoryRows;
    std::unique_ptr<std::uint8_t[]> bytes(new (std::nothrow) std::uint8_t[total]);
    if (!bytes)
        return ErrNoMemoryRows;
    std::size_t filled = 0;
    for (const RowSpan& piece : pieces) {
        const std::size_t length = piece.end - piece.start;
        if (!ReadAt(file.Handle(), bytes.get() + filled, length, piece.start)) {
            DiscardRowIndex();
            return ErrReadRows;
        }
        filled += length;
    }
    file.Close();

    // Without room for the marks the rows are read from their starts.
    if (rowMarks_.size() != rowEntries) {
        try {
            rowMarks_.assign(rowEntries, KapRowMarks());
        } catch (const std::bad_alloc&) {
            rowMarks_.clear();
        }
    }
    const std::int64_t limit = std::min<std::int64_t>(imageWidth, static_cast<std::int64_t>(x0) + w);
    for (int j = 0; j < outH; ++j) {
        const RowSpan s = spans[static_cast<size_t>(j)];
        if (s.start >= s.end)
            continue;
        const std::int64_t r = sourceRow(j);
        const std::uint8_t* p = bytes.get() + at[static_cast<size_t>(j)];
        const std::uint8_t* e = p + (s.end - s.start);
        std::uint32_t number;
        if (!KapReadBase128(p, e, number) || number != static_cast<std::uint64_t>(r) + 1) {
            DiscardRowIndex();
            return ErrRowMismatch;
        }
        KapRowMarks* marks = rowMarks_.empty() ? nullptr : &rowMarks_[static_cast<size_t>(r / rowStep)];
        if (!ExpandKapRow(p, e, depth, RunLayout, x0, limit, n, outW, out + j * stride, count, marks)) {
            // The row's runs end before its width, or run past its bytes.
            DiscardRowIndex();
            return ErrRowMismatch;
        }
    }
    return DecodeOk;
}

bool ExpandKapRow(const std::uint8_t*& p, const std::uint8_t* e, int depth, KapRunLayout layout,
                  std::int64_t x0, std::int64_t limit, int n, int outW, std::uint8_t* row, int count,
                  KapRowMarks* marks)
{
    // Output column k shows source column c; both step together beside the
    // runs, so no run costs a division.
    std::int64_t k = 0, c = x0;
    int m = 0;
    const auto next = [&] {
        ++k;
        if (++m == count) {
            m = 0;
            c += n - count + 1;
        } else {
            ++c;
        }
    };
    // columns left of the image
    while (k < outW && c < 0) {
        row[k] = 0;
        next();
    }
    const std::uint8_t* const first = p;
    std::int64_t x = 0;
    if (marks && !marks->empty() && x0 > 0) {
        const KapRunMark mark = (*marks)[static_cast<size_t>(
            std::min<std::int64_t>(x0 / kKapMarkSpacing, static_cast<std::int64_t>(marks->size()) - 1))];
        if (mark.Offset < e - first && mark.Start <= x0) {
            p = first + mark.Offset;
            x = mark.Start;
        }
    }
    const std::uint8_t subtract = depth >= 2 ? 1 : 0;
    while (x < limit) {
        const std::uint8_t* const at = p;
        KapRun run;
        if (!KapReadRun(p, e, depth, layout, run))
            return false;
        const std::int64_t runEnd = x + run.length;
        if (marks) {
            // the marks are noted in order, so this run starts at or left of the next one
            while (static_cast<std::int64_t>(marks->size()) * kKapMarkSpacing < runEnd
                   && at - first <= static_cast<std::ptrdiff_t>(UINT32_MAX))
                marks->push_back(KapRunMark{static_cast<std::uint32_t>(at - first), static_cast<std::uint32_t>(x)});
        }
        x = runEnd;
        const std::int64_t shownEnd = std::min(runEnd, limit);
        if (c >= shownEnd || k >= outW)
            continue;
        const auto v = static_cast<std::uint8_t>(run.value - subtract);
        if (n == 1) {
            const std::int64_t span = std::min<std::int64_t>(shownEnd - c, outW - k);
            std::memset(row + k, v, static_cast<size_t>(span));
            k += span;
            c += span;
        } else {
            do {
                // a long run covers whole steps, whose samples are side by side
                if (m == 0 && shownEnd - c >= 2 * n) {
                    const auto steps = static_cast<std::int64_t>(static_cast<std::uint32_t>(shownEnd - c - count)
                                                                  / static_cast<std::uint32_t>(n))
                                       + 1;
                    const std::int64_t span = std::min<std::int64_t>(steps * count, outW - k);
                    std::memset(row + k, v, static_cast<size_t>(span));
                    k += span;
                    c += span / count * n + span % count;
                    m = static_cast<int>(span % count);
                    continue;
                }
                row[k] = v;
                next();
            } while (c < shownEnd && k < outW);
        }
    }
    // columns with no source pixel: right of limit
    if (k < outW)
        std::memset(row + k, 0, static_cast<size_t>(outW - k));
    return true;
}

DibBlock NoaaImageReader::Decode(const char* path, int x0, int y0, int w, int h, int n, int depth,
                                 int rowStep, int colourCount, const std::uint8_t* colourTable,
                                 int imageWidth, int imageHeight, int count)
{
    if (n < 1 || count < 1 || count > n || w < 0 || h < 0)
        return {};
    const int outW = w / n * count;
    const int outH = h / n * count;
    // A window narrower or lower than its decimation has no pixel to show;
    // that is no failure worth a message box (the view asks for such slivers
    // at the chart's edges).
    if (outW < 1 || outH < 1)
        return {};
    QRgb colours[256] = {};
    PrepareColours(colourTable, colourCount, colours);
    // DecodeIndices writes every pixel of the window
    DibBlock dib = NewDibForOverwrite(outW, outH, 8, colours, 256);
    if (dib.isNull()) {
        ShowDecodeFailure(ErrNoMemoryDib2);
        return {};
    }
    BitmapInfoHeader header;
    DibHeaderOf(dib, header);
    header.clrImportant = static_cast<std::uint32_t>(std::clamp(colourCount, 0, 256));
    SetDibHeader(dib, header);

    // The top of the window is the last row of the block.
    ClearDibPadding(dib);
    std::uint8_t* top = DibRow(dib, 0);
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(DibRowBytes(outW, 8));
    const int err = DecodeIndices(path, x0, y0, w, h, n, depth, rowStep, imageWidth, imageHeight, top,
                                  -stride, count);
    if (err == ErrCannotOpen)
        return {};
    if (err != DecodeOk) {
        ShowDecodeFailure(err);
        return {};
    }
    return dib;
}
