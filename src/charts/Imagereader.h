#pragma once
// Decoders that turn a rectangle of a raster chart into an 8-bit bitmap block
// for the chart view (header, 256-entry colour table, bottom-up rows padded to
// 4 bytes), with the chart's palette built for day or night vision.
#include <QRgb>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "charts/Kapformat.h"
#include "platform/DibBlock.h"

// Shows a decoder failure (string id) in the "ERRO IMAGEREADER" message box.
void ShowDecodeFailure(int id);

// Where the runs of a coded row stand every kKapMarkSpacing columns, noted
// while the row is decoded. A row has no index of its columns, so without
// them a window at the row's right end reads every run from its start.
struct KapRunMark {
    std::uint32_t Offset; // bytes from the row's first run to the run holding the column
    std::uint32_t Start;  // that run's first column
};
// Mark q stands for column q kKapMarkSpacing (the narrowest tile of the view).
using KapRowMarks = std::vector<KapRunMark>;
inline constexpr std::int64_t kKapMarkSpacing = 400;

// Expands the runs of one coded row (after its row number) from p into the
// decoder's colour indices of the window's sampled columns: output column k is
// source column x0 + k n (with count samples per step, output column
// b count + m is source column x0 + b n + m, m < count <= n), for sources
// below limit (the window's right edge or the image's, whichever is first);
// the row's other columns (left of the image or right of limit) are set to 0,
// so the row's outW bytes are all written. False when the runs end before
// limit or run past e. With marks (the row's, from earlier decodes of the
// same bytes) the runs are read from the last mark at or left of x0, and the
// marks the runs pass that are not noted yet are added.
bool ExpandKapRow(const std::uint8_t*& p, const std::uint8_t* e, int depth, KapRunLayout layout,
                  std::int64_t x0, std::int64_t limit, int n, int outW, std::uint8_t* row, int count = 1,
                  KapRowMarks* marks = nullptr);

class ImageReader {
public:
    ImageReader() = default;
    ~ImageReader() = default;

    // The palette built by the last decode (the reader keeps it); null before
    // the first decode.
    const Palette* GetPalette() const { return palette_.isEmpty() ? nullptr : &palette_; }

protected:
    // The first colourCount entries of a blue, green, red table as the image's
    // colours (scaled in night mode) into colours; rebuilds the palette when
    // there is none or the night state changed since it was built.
    void PrepareColours(const std::uint8_t* colourTable, int colourCount, QRgb* colours);

    bool nightState_ = false;
    Palette palette_;
};

class NoaaImageReader : public ImageReader {
public:
    // Failures of DecodeIndices: 0, or the string id of the cause.
    enum : int {
        DecodeOk = 0,
        ErrNoMemoryDib2 = 1006,
        ErrSeekLast = 1007,
        ErrReadLast = 1008,
        ErrNoMemoryIndex = 1009,
        ErrSeekIndex = 1010,
        ErrReadIndex = 1011,
        ErrNoMemoryRows = 1021,
        ErrSeekRows = 1031,
        ErrReadRows = 1041,
        ErrRowMismatch = 1051,
        ErrCannotOpen = -1, // no message: the chart file cannot be opened
    };

    // Image of w / n by h / n pixels of the window (x0, y0, w, h) at decimation
    // n, as a bitmap block; empty on failure (a message box tells why, except
    // when the file cannot be opened). colourTable holds colourCount entries of
    // blue, green, red. With count samples per step (1 <= count <= n) the
    // image is count times as wide and high: the count x count pixels at the
    // top-left of every n x n block, side by side (as DecodeIndices).
    DibBlock Decode(const char* path, int x0, int y0, int w, int h, int n, int depth, int rowStep,
                      int colourCount, const std::uint8_t* colourTable, int imageWidth,
                      int imageHeight, int count = 1);

    // The decoding itself: the decoder's colour indices (the value as written
    // less one at depths 2 to 8, the value itself at depth 1) of the window's
    // sampled pixels into out, output row j at out + j * stride. Pixels outside
    // the image are 0. out must be zero-filled by the caller. With count
    // samples per step (1 <= count <= n), (w / n) count columns and (h / n)
    // count rows: output row b count + m is source row y0 + b n + m, and so
    // the columns (ExpandKapRow); each source row is decoded once.
    int DecodeIndices(const char* path, int x0, int y0, int w, int h, int n, int depth, int rowStep,
                      int imageWidth, int imageHeight, std::uint8_t* out, std::ptrdiff_t stride,
                      int count = 1);

    // Run coding of depths 7 and 8 (the chart loading sets it after every load).
    KapRunLayout RunLayout = KapLayoutB;

    // Drops the cached row index and the rows' marks (the next decode reads
    // them again).
    void DiscardRowIndex()
    {
        rowIndex_.clear();
        rowMarks_.clear();
    }
    bool HasRowIndex() const { return !rowIndex_.empty(); }

private:
    // File offsets of the coded rows per index entry; the last one is where the
    // index begins (the end of the raster).
    std::vector<std::uint32_t> rowIndex_;
    // The marks of the rows decoded so far, per index entry.
    std::vector<KapRowMarks> rowMarks_;
};
