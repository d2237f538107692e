#pragma once
// An opened BSB/KAP raster chart: its header read, its calibration built (the
// publisher's polynomials when the file has all four, and always two affine
// transforms fitted to the reference points in the plane of the chart's
// projection), and its rows decoded by its own image reader.
#include <cstdint>
#include <string>
#include <vector>

#include "charts/Imagereader.h"
#include "charts/Map.h"
#include "geo/ChartPlane.h"

// Least-squares affine transforms through the reference points, solved on
// values taken about their means (sums of raw squares lose the precision a
// small chart needs): pixelToPosition a0..a2, b0..b2 with M = a0 + a1 x + a2 y,
// L = b0 + b1 x + b2 y; positionToPixel c0..c2, d0..d2 with x = c0 + c1 M +
// c2 L, y = d0 + d1 M + d2 L, where M and L are the northing and easting of
// the chart's plane (the Mercator ordinate and the longitude in radians on a
// Mercator chart). False when fewer than three points or all of them on one
// line.
bool FitReferenceTransforms(const std::vector<ReferencePoint>& points, double pixelToPosition[6],
                            double positionToPixel[6]);
// The fitted transforms applied through the plane they were fitted in: the
// pixel of a position (not rounded) and the position of a pixel, in degrees;
// false where the plane has no value.
bool FittedPositionToPixel(const double positionToPixel[6], double latitude, double longitude,
                           double& x, double& y, const ChartPlane& plane = ChartPlane());
bool FittedPixelToPosition(const double pixelToPosition[6], double x, double y, double& latitude,
                           double& longitude, const ChartPlane& plane = ChartPlane());

// A reference point as the header gives it: pixel x, y; position in degrees.
struct ReferencePosition {
    double x, y, latitude, longitude;
};
// What a KAP header says of its projection beyond the projection code.
struct ProjectionHeader {
    std::string name;               // PR=, as written
    bool haveMeridian = false;      // PP= given
    bool haveParallels = false;     // KNQ's P2= and P3= given
};
// The plane in which a chart of the header's projection is fitted (meridian
// PP, KNQ's parallels P2 and P3 as other chart readers take them): Mercator
// for a Mercator chart or a projection the reader does not know. What the
// header leaves out is taken from the reference points: the meridian through
// their middle (a UTM chart's zone meridian), and a conic's standard parallels
// at a sixth of their span of latitude from either end, where a conic chart's
// parallels are usually drawn. A plane the projection library refuses is the
// Mercator one.
ChartPlane ChartPlaneOfHeader(const ProjectionHeader& header, double meridian, double parallel1,
                              double parallel2, const std::vector<ReferencePosition>& points);

class NoaaMap : public CalibratedMap {
public:
    NoaaMap();
    ~NoaaMap() override;

    bool Load(const char* path) override;
    bool GeoToPixel(double latitude, double longitude, double& x, double& y) override;
    bool PixelToGeo(double x, double y, double& latitude, double& longitude) override;
    bool GetDatumShift(double& latitudeShift, double& longitudeShift) override;
    bool ApplyDtmRule();

    // Image operations (Noaamapimages.cpp): windows decoded at a decimation,
    // the thumbnail, the palette of the last decode, and the whole chart
    // written to a BMP file with progress events. The kinds that decode their
    // rows otherwise override GetImage and GetPalette.
    DibBlock GetImageForArea(double west, double north, double east, double south, int left,
                             int top, int right, int bottom) override;
    DibBlock GetImage(int x0, int y0, int width, int height, int decimation) override;
    std::optional<DibBlock> GetSampledImage(int x0, int y0, int width, int height, int decimation,
                                            int count) override;
    bool GetWindowForArea(double west, double north, double east, double south, int left,
                          int top, int right, int bottom, int& x0, int& y0, int& width,
                          int& height, int& decimation) override;
    const Palette* GetPalette() override;
    DibBlock GetThumbnail(int maxWidth, int maxHeight) override;
    virtual bool SaveAsBitmap(const char* path);

    // GeoToPixel before its rounding to whole pixels.
    bool GeoToPixelUnrounded(double latitude, double longitude, double& x, double& y) const;

    // Palette entry n - 1 of the record RGB n: blue, green, red.
    std::uint8_t ColourTable[256 * 3] = {};
    int ColourCount = 0;
    int Depth = 0;
    int RowStep = 0;
    std::uint8_t PolynomialFlag = 0;
    double WPX[10] = {};
    double WPY[12] = {};
    double PWX[10] = {};
    double PWY[12] = {};
    double PixelToPositionFit[6] = {};
    double PositionToPixelFit[6] = {};
    // The plane the two fits above were made in.
    ChartPlane Plane;
    // The projection's texts of the last header read.
    ProjectionHeader ProjectionRecords;
    double LatitudeShift = 0;
    double LongitudeShift = 0;
    NoaaImageReader ImageReader;
    // Run coding of depths 7 and 8 (KapLayoutB after construction).
    KapRunLayout LayoutChoice = KapLayoutB;

protected:
    // What a header scan collects besides the chart's fields.
    struct HeaderState {
        bool haveWpx = false, haveWpy = false, havePwx = false, havePwy = false;
        bool haveSize = false;
        int lastOutline = -1;
        std::vector<ReferencePoint> refs;
        std::vector<ReferencePosition> positions; // the same points, in degrees
        bool AllPolynomials() const { return haveWpx && haveWpy && havePwx && havePwy; }
    };
    // Starts a scan: no colours, no reference points or sums.
    void ResetHeaderState(HeaderState& st);
    // One header record (not a comment). Outline points must come in
    // increasing numbers unless anyOrder, where every point numbered from 1 is
    // appended in the order read. False (outline cleared) when an outline
    // point breaks that rule or cannot be stored.
    bool ParseHeaderRecord(const char* record, HeaderState& st, bool anyOrder);
    // The values of an RGB record (entry, red, green, blue) into the colour
    // table and count; an entry outside 1..256 is not a colour of the table.
    void ReadColourRecord(const char* values);
    // Every record of the header file but its comments, through
    // ParseHeaderRecord; false when the file cannot be opened or a record fails.
    bool ScanHeaderFile(const char* path, HeaderState& st, bool anyOrder);
    // The polynomial flag, the chart's plane and the transforms fitted in it
    // to the scan's reference points; false (outline cleared) when the fit is
    // singular.
    bool FitHeaderTransforms(const HeaderState& st);

private:
    // At depths 7 and 8: the date rule's choice unless another coding is the
    // only one under which every row decodes to its width.
    void VerifyRunLayout();
};
