#pragma once
// SoftChartMap: an opened NOS raster chart. The .nos file holds a text header
// (image size, depth, palette), coded rows and a row index as a BSB/KAP file
// does; the chart's identity and calibration live in the .GEO profile file
// beside it. Conversions and images are NoaaMap's.
#include <QByteArray>
#include <vector>

#include "charts/Noaamap.h"

// Fills a record from a NOS chart's .geo file, in the order the keys are read
// (Id, Bitmap, the outline vertices, the reference points, Name, Last Update,
// Scale, Skew Angle, then Projection and Datum), stopping at the first that
// fails: kind, chart id, outline, reference box and sums, title, scale, skew,
// codes, nominal pixels per radian and the path (at most 254 characters).
// refs, when given, receives the reference points for the fits. False for a
// skew angle other than 0 or reference points that span no latitude,
// longitude, pixel row or column.
bool ReadNosCalibration(Map& map, const char* nosPath, std::vector<ReferencePoint>* refs);

class SoftChartMap : public NoaaMap {
public:
    SoftChartMap() = default;

    // Calibration from the .geo file, image description from the text header;
    // false when either cannot be read, the reference points lie on one line,
    // or the file's row index and header end do not fit the file.
    bool Load(const char* path) override;
    // Skips one LF standing at the cursor, then reads as Map does.
    bool ReadHeaderLine(const char*& cursor, char* line, int capacity) override;

    bool ReadRasterHeader();
    // The row index offset (the big-endian value of the file's last 4 bytes)
    // and where those bytes stand.
    bool ReadTrailer(const char* path);
    // The header end: the first row-index entry, the offset of the first coded
    // row. 0 unless 0 < header end <= row index offset <= trailer position.
    std::uint32_t ReadHeaderLength(const char* path);
    // The text header with 0x1A and NUL after it; empty on failure.
    QByteArray ReadHeaderText(const char* path);
    bool ParseHeaderText(const QByteArray& text);
    bool ParseHeaderRecord(const char* record);
    bool ParseRasterSize(const char* record);
    static bool IsRecord(const char* record, const char* keyword);

    std::uint32_t RowIndexOffset = 0;
    std::int64_t TrailerPosition = 0;
};
