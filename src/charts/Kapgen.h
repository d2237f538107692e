#pragma once
// Writes a BSB/KAP chart from a 24-bit BMP image and the header texts,
// reference points and outline points its caller fills in: the image's
// distinct colours are numbered, the colour depth chosen, the header records
// written in a fixed order, then the run-length coded rows and their index.
// The chart is written to a temporary file beside the output and renamed over
// it only when complete, so a failed write leaves no partial chart behind.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <limits>
#include <vector>

#include "config/FixedText.h"

class KapGen {
public:
    // Events handed to the callback.
    enum : int {
        EventTag = 20000,      // data: const char* (record tag, or the colour-scan line)
        EventRowCount = 20001, // data: const std::int32_t* (rows to write)
        EventRow = 20002,      // data: const std::int32_t* (the row just written, from 0)
        EventFailed = 20003,   // data: const KapGen::Failure*
        EventDone = 20004,     // data: const char* (the last tag)
        // Steps of an OZI conversion (no data).
        EventReadingJpeg = 20005,
        EventConvertingJpeg = 20006,
        EventSavingBitmap = 20007,
        EventReducingColours = 20008,
    };
    // Error codes (ErrorName gives their names).
    enum : int {
        Ok = 0,
        ErrCantCreateKapFile = 1,
        ErrSaving = 2,
        ErrBmpFileNotDefined = 4,
        ErrCantReadBmpFile = 5,
        ErrInvalidBitmap = 6,
        ErrCantAddColour = 7,
        ErrNoReferencePoints = 8,
        ErrNoColours = 9,
        ErrNoBoundaryPoints = 10,
        ErrNoBsbNa = 11,
        ErrNoBsbNu = 12,
        ErrNoKnpSc = 13,
        ErrNoKnpGd = 14,
        ErrNoKnpPr = 15,
        ErrNoCedSe = 22,
        ErrNoCedRe = 23,
        ErrNoCedEd = 24,
        ErrLineTooLong = 29,
        ErrUnknownColour = 30,
        ErrCantCreatePtrFile = 31,
        // The OZI conversion's.
        ErrOziNoId = 32,
        ErrOziNoTitle = 33,
        ErrOziJpegNotFound = 34,
        ErrOziCannotCreateBmp = 35,
        ErrOziCannotReadJpeg = 36,
        ErrOziCannotOpenMap = 37,
        ErrOziPointParse = 38,
        ErrOziFewPoints = 39,
        ErrOziCornerParse = 40,
        ErrOziInvalidCorners = 41,
        ErrOziNoHeader = 42,
        ErrOziUnknownDatum = 43,
        ErrOziUnknownProjection = 44,
        ErrOziDegeneratePoints = 45,
        ErrOziBadScale = 46,
        ErrOziImageTooLarge = 47,
        ErrOziImageNotJpeg = 48,
    };
    struct Failure {
        std::int32_t code;
        const char* name;
        // what the failure is about, shown to the user: the datum or
        // projection name a calibration gives, the picture it names; null
        // when there is none
        const char* subject = nullptr;
    };
    using Callback = bool (*)(void* userData, int eventId, void* data);

    struct RefPoint {
        double Latitude;
        double Longitude;
        std::int32_t X;
        std::int32_t Y;
    };
    struct PlyPoint {
        double Latitude;
        double Longitude;
    };
    static constexpr int MaxPoints = 100;
    // The most colours a chart of ours holds: a KAP raster keeps its colour
    // indices in 7 bits, and readers refuse index 128 and above.
    static constexpr int KapMaxColours = 127;

    KapGen();
    ~KapGen();
    KapGen(const KapGen&) = delete;
    KapGen& operator=(const KapGen&) = delete;

    void SetCallback(Callback callback, void* userData);
    int FireEvent(int eventId, void* data);
    // Writes the whole chart; 0 on success, else an error code. The chart is
    // renamed into place only when complete: a failure leaves nothing behind
    // and whatever stood at the path untouched, and no file stays open.
    int WriteKap(const char* outputPath);
    static const char* ErrorName(int code);

    // ---- OZI calibrations (KapgenOzi.cpp)
    // What a .MAP file says about its image.
    struct OziCalibration {
        QString DatumName;      // as the file writes it
        QString ProjectionName; // likewise
        std::vector<RefPoint> Points; // the first MaxPoints set points
        double MinLatitude = 90, MaxLatitude = -90;
        double MinLongitude = 180, MaxLongitude = -180;
        // The projection's central meridian: a Transverse Mercator map's
        // "Projection Setup" value, a UTM map's zone meridian; NaN when the
        // file does not give it.
        double CentralMeridian = std::numeric_limits<double>::quiet_NaN();
    };
    enum class PointLine { Unset, Set, Bad };
    // A "PointNN,xy" line: pixel x, y, latitude degrees, minutes, hemisphere,
    // longitude likewise. Unset when those and the grid values are all blank;
    // Bad when some are blank (a grid-only point among them), not numbers, or
    // out of range.
    static PointLine ParseMapPoint(const QByteArray& line, RefPoint& point);
    // A "MMPLL, n, longitude, latitude" line; false when a field is missing or
    // not a number.
    static bool ParseMapCorner(const QByteArray& line, double& latitude, double& longitude);
    // The whole text of a .MAP file (lines end in LF or CR LF): 0, or the
    // error code of the first fault (38 to 45).
    static int ParseOziMap(const QByteArray& text, OziCalibration& calibration);
    // The JPEG image of a .MAP file: the picture its third line names (that
    // path, else its file name beside the .MAP, in any letter case) when it
    // is a JPEG, else the file of its folder named like it with ".jpg", in
    // any letter case; empty when there is none. `unreadable` then holds the
    // named picture when it exists but is of another kind (a ".bmp").
    static QString OziImagePath(const QString& mapPath, QString* unreadable = nullptr);
    // Converts the calibrated JPEG image of a .MAP file into a KAP chart at
    // kapPath; its bitmap goes through a temporary folder. True when the chart
    // was written; every failure is reported through EventFailed.
    bool ConvertOziMap(const QString& mapPath, const QString& kapPath, const QString& chartId,
                       const QString& comment1, const QString& comment2, const QString& title,
                       int scale, bool reduceColours);

    // The steps of WriteKap, for a caller that writes a chart piece by piece.
    // The output is a temporary file beside the path; false when it cannot be
    // made or the chart at the path is held open by a reader.
    bool CreateOutputFile(const char* path);
    // Puts what was written in place of the chart at the path (a write that
    // failed puts nothing there) and closes the output.
    void CloseFile();
    // One header record each (CR LF ended): 0, 2 when no output is open or a
    // write fails, or the code of a text the record needs that is empty.
    int WriteComment1();
    int WriteComment2();
    int WriteVersion();
    int WriteBsb();
    int WriteKnp();
    int WriteIfm(); // scans the bitmap's colours first
    int WriteCed();
    int WriteOst();
    int WriteRgb();
    int WriteRef();
    int WritePly();
    int WriteCph();
    int WriteDtm();
    // The 0x1A end of the header, the depth byte, the rows and the row index.
    int WriteRaster();
    // One run of (lengthMinus1 + 1) pixels: 0, 29 when one run cannot hold
    // it, 2 when no output is open or the write fails.
    int EncodeRun(std::uint32_t colourValue, std::uint32_t lengthMinus1, int depth);
    // A row number in 1 to 3 base-128 bytes: 0 or 2.
    int WriteRowNumber(std::uint32_t rowNumber);
    // Four bytes, most significant first: 0 or 2.
    int WriteBigEndian32(std::uint32_t value);

    // Bitmap facts: width and height (error 4 or 5), true colour or not.
    int ReadBitmapSize(std::int32_t& width, std::int32_t& height);
    bool IsTrueColourBitmap();
    bool AddColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    int ScanColours();
    // Depth for the colour count; 9 when there is no colour.
    int BitsPerPixelForColours(int& depth) const;

    // Inputs.
    FixedText<256> BitmapPath;
    FixedText<256> Comment1, Comment2;
    FixedText<256> Title, ChartNumber;
    FixedText<256> Scale, Datum, Projection, ProjectionParameter, PI, Skew, TA, DepthUnits,
        SoundingDatum;
    FixedText<256> Edition, Revision, EditionDate;
    FixedText<256> LatitudeShift, LongitudeShift;
    RefPoint RefPoints[MaxPoints] = {};
    std::int32_t RefPointCount = 0;
    PlyPoint PlyPoints[MaxPoints] = {};
    std::int32_t PlyPointCount = 0;

    // Result of the colour scan: colour value = position + 1.
    std::int32_t ColourCount = 0;
    std::uint8_t ColourTable[256][3] = {}; // red, green, blue
    std::uint16_t BitmapDepth = 0;

private:
    struct Output;
    // Writes bytes to the open output; false when none is open or it fails.
    bool WriteBytes(const void* data, std::int64_t size);
    bool WriteLine(const QString& text);
    int ColourValue(std::uint32_t rgb);

    std::unique_ptr<Output> out_;

    Callback callback_ = nullptr;
    void* userData_ = nullptr;
    std::uint32_t lastColour_ = 0xFFFFFFFFu;
    int lastValue_ = 0;
};
