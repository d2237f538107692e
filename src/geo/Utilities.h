#pragma once
// Utilities: stateless helpers shared by the whole program. The class has no
// data; a caller makes an instance on its stack and calls one operation. Each
// topic keeps its operations in a block of its own here and in a .cpp of its
// own (UtilitiesGeometry.cpp, ...).
#include "geo/Geopoint.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/DibBlock.h"

class DeviceContext;
class QIODevice;

// One rectangle of an area decomposition, in degrees (x eastward, y northward).
struct OverlapRect
{
    double West;
    double North;
    double East;
    double South;
};

// The 14-byte file header in front of a DIB in a BMP file.
struct BmpFileHeader
{
    uint16_t type = 0x4D42; // "BM"
    uint32_t size = 0;      // bytes of the whole file
    uint16_t reserved1 = 0;
    uint16_t reserved2 = 0;
    uint32_t offBits = 0;   // offset of the pixel rows from the start of the file
};

class Utilities
{
public:
    // ---- Plane geometry and angles (UtilitiesGeometry.cpp)
    // Screen angles: degrees counter-clockwise from +x as seen on the screen
    // (0 right, 90 up; screen y grows downward). Bearings: degrees clockwise
    // from north.

    // Clockwise angle from screen-up to the direction 1 -> 2, -180..180.
    double LineAngle(double x1, double y1, double x2, double y2) const;
    // Screen angle of the direction 1 -> 2, 0..359.
    int ScreenBearing(int x1, int y1, int x2, int y2) const;
    // Moves (x, y) by distance pixels along a screen angle (0..360; any other
    // angle leaves the point alone). Returns 0.
    int OffsetPoint(int angle, int distance, int& x, int& y) const;
    // -1, 0 or 1, with a dead band of 1e-19 around zero.
    int Sign(double value) const;
    // Region code of a point against a rectangle: 1 below, 2 above, 8 right, 4 left.
    void OutCode(double x, double y, int left, int top, int right, int bottom,
                 std::uint8_t& code) const;
    // Clips the segment to the rectangle (bounds included) in place; false when
    // nothing of it is inside.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2, int left, int top, int right,
                  int bottom) const;
    // Determinant of a 3 x 3 matrix given row by row.
    double Determinant3(const double m[9]) const;
    // Solves m * (x, y, z) = rhs by Cramer's rule. A singular matrix gives
    // x = y = z = 0 and false.
    bool SolveLinear3(double& x, double& y, double& z, const double m[9], const double rhs[3]) const;
    bool IsDegenerateRect(double x1, double y1, double x2, double y2) const;
    // Spherical Mercator ordinate (radians) of a latitude in degrees; 0 beyond +-89.9.
    double MercatorOrdinate(double latitude) const;
    // The latitude of a Mercator ordinate, found by bisection within +-89.9.
    double InverseMercator(double ordinate) const;
    double BisectMercatorLatitude(double ordinate, double low, double high) const;
    // Splits an area against a chart rectangle: the overlap first, then the
    // parts of the area the chart leaves uncovered (north, west, east, south).
    // Returns 0 when they do not overlap (parts empty), 1 when the chart lies
    // inside the area, 2 when the area lies inside the chart, 3 otherwise,
    // -1 when the parts cannot be allocated.
    int RectOverlapParts(const OverlapRect& chart, const OverlapRect& area,
                         std::vector<OverlapRect>& parts) const;
    // Rotates points about the origin in place (clockwise on the screen for a
    // positive angle), rounding to the nearest pixel.
    void RotatePoints(QPoint* points, int count, double angle) const;
    // Corners (left-top, right-top, right-bottom, left-bottom) of the rectangle
    // turned counter-clockwise on the screen about its centre.
    void RotatedCorners(double angle, int left, int top, int right, int bottom,
                        QPoint corners[4]) const;
    // Width and height of the bounding box of a rotated width x height
    // rectangle, in place; returns the height.
    int RotatedExtent(double angle, int& width, int& height) const;
    // Crossing-number test; fewer than 3 vertices are never inside.
    bool PointInPolygon(const QPointF* vertices, int count, double x, double y) const;
    bool PointInPolygonInt(const QPoint* vertices, int count, int x, int y) const;
    // Area centroid; false (output untouched) with fewer than 3 vertices, (0, 0)
    // for a polygon without area.
    bool PolygonCentroid(const QPointF* vertices, int count, double& x, double& y) const;
    bool PolygonCentroidInt(const QPoint* vertices, int count, int& x, int& y) const;
    // Bearing to a counter-clockwise angle from east, 0..360.
    double CompassToMathAngle(double bearing) const;
    // Unsigned difference of two bearings, 0..180.
    double BearingDifference(double a, double b) const;
    // Side of the shorter turn from one bearing to another: 1 clockwise,
    // 2 counter-clockwise, 0 none; the turn's size goes to difference.
    int TurnSide(double from, double to, double& difference) const;
    // Position at an offset in nautical miles from a reference, the offset's
    // signs given by a quadrant text "Q1".."Q4" (any case; anything else is Q1);
    // the inverse of GeoPoint::QuadrantOffset (departure at the mean latitude).
    void QuadrantOffsetToLatLon(double xNm, double yNm, std::string_view quadrant,
                                double referenceLatitude, double referenceLongitude,
                                double& latitude, double& longitude) const;
    double Cotangent(double radians) const;
    double ArcCotangent(double value) const;

    // ---- Bitmaps and palettes (UtilitiesBitmaps.cpp)
    // A "device bitmap" is a QImage of format RGB32 (what a DeviceContext draws
    // on and blits from); a logical palette is a Palette. Every block, image
    // and palette returned belongs to the caller; nothing is kept.

    // A height x width bitmap of the first colour of table (256 entries, as
    // 4-byte blue, green, red, reserved), black when table is null.
    QImage CreatePaletteBitmap(int height, int width, const QRgb* table) const;
    // The bitmap of a DIB block. When *palette is empty (and the DIB has a
    // colour table) it receives the DIB's palette. Null image for a block that
    // does not hold the pixels its header announces.
    QImage DibToBitmapWithPalette(const DibBlock& dib, Palette* palette) const;
    QImage DibToBitmap(const DibBlock& dib, Palette* palette) const;
    // Converts the pixels of the DIB inside area into the same pixels of
    // bitmap, which becomes a new RGB32 image of the DIB's size unless it is
    // one already; its pixels outside area are left as they were. False (the
    // bitmap untouched) for a DIB no bitmap can be made of.
    bool DibAreaToBitmap(const DibBlock& dib, QImage& bitmap, const QRect& area) const;
    // Entries of the colour table: colours used (at most 2^bits) or 2^bits;
    // 0 above 8 bits per pixel.
    int DibNumColors(const BitmapInfoHeader& header) const;
    // The palette of a block's colour table (empty above 8 bits); writes the
    // colour count back into the header's colours-used field.
    Palette DibPalette(DibBlock& dib) const;
    // A palette of count entries of a 4-byte colour table.
    Palette CreateDibPalette(const QRgb* table, int count) const;
    // Bytes of the colour table: entries x 3 for a 12-byte core header, x 4 otherwise.
    int PaletteSize(const BitmapInfoHeader& header) const;
    bool WriteBmpFileHeader(QIODevice& file, const BmpFileHeader& header) const;
    // Reads the file header; start receives the position it was read from.
    bool ReadBmpFileHeader(QIODevice& file, BmpFileHeader& header, qint64& start) const;
    // The block's header with image size and colour count completed.
    bool DibInfo(const DibBlock& dib, BitmapInfoHeader& header) const;
    // Reads a BMP (or a bare DIB) up to its pixels: a block of the 40-byte
    // header (a 12-byte core header is converted) and the colour table, the
    // device positioned on the pixels. Null for a header that is refused
    // (logged).
    DibBlock ReadDibHeader(QIODevice& file) const;
    // The DIB of a bitmap at bitCount bits per pixel (0 = 32); for 8 bits or
    // fewer the pixels take the nearest colour of palette (the default system
    // colours when null). Only uncompressed output.
    DibBlock BitmapToDib(const QImage& bitmap, uint32_t compression, int bitCount,
                         const Palette* palette) const;
    // Writes a BMP file (replacing the file whole); true when all was written.
    bool SaveDib(const QString& fileName, const DibBlock& dib) const;
    // Reads a BMP file into a bottom-up, uncompressed block; null (logged) on
    // any fault of the file.
    DibBlock ReadDibFile(const QString& fileName) const;
    // ReadDibFile on an open device.
    DibBlock ReadDib(QIODevice& file) const;
    // A width x height copy of an 8-bit DIB turned clockwise on the screen by
    // angle degrees about its centre, nearest pixel; null when the source is
    // not an 8-bit uncompressed DIB or the size is not positive.
    DibBlock RotateDib(double angle, const DibBlock& dib, int width, int height) const;
    // Replaces the first colours-important entries of the colour table (all
    // of it when that is 0) by the nearest of count colours (4-byte entries).
    bool MapPaletteToNearest(DibBlock& dib, const QRgb* colours, int count) const;

    // ---- Drawing (UtilitiesDrawing.cpp)
    // The segment 1 -> 2 clipped to the rectangle (bounds included), with the
    // device context's pen, and, when point 2 lies in the rectangle, two head
    // strokes of headLength pixels pointing back from it 30 degrees either side.
    void DrawArrow(DeviceContext& dc, int x1, int y1, int x2, int y2, int left, int top, int right, int bottom,
                   int headLength) const;

    // ---- Closest point of approach (UtilitiesCpa.cpp)
    // Courses in degrees true, speeds in knots. False when the other object
    // does not approach (or would reach its closest point more than 65535 hours
    // ahead): then only the TCPA (0) is written. Otherwise the own position at
    // the closest point, the own run to it, the present range, the distance at
    // the closest point (nautical miles, rhumb line), the present bearing and
    // the TCPA (seconds). Null outputs are skipped.
    bool ComputeCPA(GeoPoint& ownAtCpa, GeoPoint own, double ownCourse, double ownSpeed,
                    GeoPoint other, double otherCourse, double otherSpeed, double* ownRun,
                    double* range, double* cpaDistance, double* bearing, double* tcpa) const;

    // ---- Datum shift (UtilitiesDatum.cpp)
    // Three-parameter shift through geocentric coordinates between WGS-84 and a
    // datum code of DatumTable: direction non-zero from WGS-84 to the datum, 0
    // back. Code 100 (WGS-84) and codes outside the table change nothing.
    void DatumShift(int16_t direction, double& latitude, double& longitude, int datum) const;

    // ---- Text and path operations (UtilitiesText.cpp)
    // "%dd  %02d:%02d", "%02d:%02d:%02ds", "%02d:%02ds" or "%d s" by the
    // largest unit present; written to out and returned.
    QString FormatDuration(double seconds, QString& out) const;
    // Removes blanks, quotes, apostrophes, periods and degree signs before the
    // last character: a displayed coordinate becomes its compact text.
    void StripCoordinateText(QString& text) const;
    // Removes " * / : < > ? \ | from a file name; returns it.
    QString& CleanFileName(QString& name) const;
    // Folder and file name at the last separator: 0; no separator: the folder
    // is the whole path, the file name untouched, 1.
    int SplitPath(const QString& path, QString& folder, QString& fileName) const;
    // Deletes the ordinary files of a folder with an extension (without the
    // point); failures are ignored.
    void DeleteFilesByExtension(const QString& folder, const QString& extension) const;
    // The modal message window with a caption: 1 shown, 0 when a message
    // window is already open (the message is then kept and shown as soon as
    // none is: never dropped).
    int ShowMessageWindow(const QString& text, const QString& caption) const;
};
