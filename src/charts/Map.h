#pragma once
// The chart family. A plain Map is a catalogue record (what the catalogue keeps
// about a chart file without opening its image); a CalibratedMap descendant is
// an opened chart that converts between positions and image pixels and
// produces images of its raster.
#include <QPointF>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/FixedText.h"
#include "geo/Georegion.h"
#include "geo/Linkedlist.h"
#include "platform/DibBlock.h"

// Chart kinds.
enum ChartKind : int {
    KindNoaa = 0,
    KindMaptech = 1,
    KindGrid = 2,
    KindVectorCell = 3,
    KindNoaaCap = 4,
    KindSoftChart = 5,
};

// Datum, projection and depth-unit codes.
enum : int {
    DatumUnknown = 0,
    DatumCorregoAlegre = 24,
    DatumNad83 = 66,
    DatumWgs84 = 100,
    ProjectionUnknown = -1,
    ProjectionMercator = 1,
    ProjectionLambert = 2,
    // Another projection whose plane the chart's transforms are fitted in
    // (transverse Mercator, UTM, plate carree): such a chart is never quilted
    // as a north-up Mercator one, but opens alone.
    ProjectionFitted = 3,
    DepthFeet = 0,
    DepthMetres = 1,
    DepthFathoms = 2,
    DepthUnknown = -1,
};

// Name parsers of the header texts (case ignored).
int DatumCodeFromName(const char* name);
// "MERCATOR" is 1; a text containing "LAMBERT" is 2 (a conic chart, not a
// Mercator one); "TRANSVERSE MERCATOR", "UTM" and "EQUIRECTANGULAR" 3;
// anything else -1.
int ProjectionCodeFromName(const char* name);
int DepthUnitCodeFromName(const char* name);
int SoundingDatumDiffersFromMllw(const char* name);

// Replaces the region's points by the rectangle's corners (north-west,
// north-east, south-east, south-west), closed; false (region left empty) when
// a corner cannot be stored.
bool SetRectangleRegion(GeoRegion& region, double north, double west, double south, double east);

// Truncation to an int that stays defined for any value (NaN gives 0).
int TruncatedInt(double v);

// One reference point of a calibration: pixel x, y; Mercator ordinate M and
// longitude L in radians.
struct ReferencePoint {
    double x, y, M, L;
};
// The reference point of pixel (x, y) at a position in degrees.
ReferencePoint ReferencePointAt(double x, double y, double latitude, double longitude);

// Progress callback of long chart operations: (user data, event id, data).
using MapProgressCallback = int (*)(void* userData, int eventId, void* data);

// The name of a datum code ("N/A" for one not known).
const char* DatumName(int datum);

class Map {
public:
    Map();
    virtual ~Map();
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // ---- virtual operations, in slot order
    // One line of a header text held in memory, from cursor (advanced past the
    // line end), cut to capacity - 1 characters. False at the Ctrl-Z that ends
    // the header, or when no Ctrl-Z follows.
    virtual bool ReadHeaderLine(const char*& cursor, char* line, int capacity);
    virtual bool GeoToPixel(double latitude, double longitude, double& x, double& y);
    virtual bool PixelToGeo(double x, double y, double& latitude, double& longitude);
    virtual bool Load(const char* path);
    virtual DibBlock GetImageForArea(double west, double north, double east, double south, int left,
                                     int top, int right, int bottom);
    virtual DibBlock GetImage(int x0, int y0, int width, int height, int decimation);
    // The count x count pixels at the top-left of every decimation x
    // decimation block of a window, side by side in one image decoded in one
    // pass (null on failure); none for a kind that decodes no such image.
    virtual std::optional<DibBlock> GetSampledImage(int /*x0*/, int /*y0*/, int /*width*/, int /*height*/,
                                                    int /*decimation*/, int /*count*/)
    {
        return std::nullopt;
    }
    virtual bool GetWindowForArea(double west, double north, double east, double south, int left,
                                  int top, int right, int bottom, int& x0, int& y0, int& width,
                                  int& height, int& decimation);
    virtual const Palette* GetPalette();
    virtual DibBlock GetThumbnail(int maxWidth, int maxHeight);
    virtual bool GetDatumShift(double& latitudeShift, double& longitudeShift);

    // ---- every chart
    int GetKind() const { return Kind; }
    const char* GetFilePath() const { return Path.c_str(); }
    const char* GetTitle() const { return Title.c_str(); }
    const char* GetChartId() const { return ChartId.c_str(); }
    double GetScale() const { return Scale; }
    double GetSkewAngle() const { return SkewAngle; }
    double GetLongitudeOffset() const { return LongitudeOffset; }
    int GetDatum() const { return Datum; }
    int GetProjection() const { return Projection; }
    const char* GetEditionDate() const { return EditionDate.c_str(); }
    // Comment 2 of the header, as the chart lists show it.
    const char* GetComment() const { return Comment2.c_str(); }
    double GetNominalPixelsPerRadian() const { return NominalPixelsPerRadian; }
    double GetImageWidth() const { return ImageWidth; }
    double GetImageHeight() const { return ImageHeight; }
    bool GetOutline(GeoRegion& region) const;
    bool GetOutlineBox(GeoRegion& region) const;
    bool OutlineBoxContains(double latitude, double longitude) const;
    bool IsNorthUpMercator() const;
    const char* GetProjectionName() const;
    const char* GetDatumName() const;
    const char* GetKindName() const;
    // The header file of the chart: for a Maptech chart (a tile base path
    // root/id/id) the file root/charthdr/id.hdr, for every other kind the path.
    std::string GetHeaderPath() const;
    // Fills the record from a chart file, by the file's extension.
    bool ReadCatalogueInfo(const char* path);
    bool ReadKapCatalogueInfo(const char* path);
    // A CAP chart: its plain header as a KAP one (a CPH other than 0 refused),
    // the reference box widened by the REF records of its received header.
    bool ReadCapCatalogueInfo(const char* path);
    // Widens the reference bounds by a REF record (any case); other records
    // change nothing.
    void AddRefToBounds(const char* record);
    // Widens the reference bounds by one reference point.
    void AddRefToBounds(double x, double y, double latitude, double longitude);
    // The readers of the other kinds (Mapcatalogue.cpp): a NOS chart from its
    // .geo file, a Maptech chart from its header file.
    bool ReadNosCatalogueInfo(const char* path);
    bool ReadHdrCatalogueInfo(const char* path);
    // A vector cell through a cell object loaded from the kernel's catalogue.
    bool ReadCellCatalogueInfo(const char* path);
    bool PixelsPerRadianFromBounds(double lat1, double lon1, double lat2, double lon2, int spanX,
                                   int spanY, double& result) const;

    void SetProgressCallback(void* userData, MapProgressCallback callback);
    bool RegisterProgressEvent(int eventId);
    bool IsProgressEventRegistered(int eventId);
    int FireProgressEvent(int eventId, void* data);
    void ClearProgressEvents();

    // Working area of the NOS and CAP readers.
    double RefMinX = 0, RefMaxX = 0, RefMinY = 0, RefMaxY = 0;
    double RefMinLat = 0, RefMaxLat = 0, RefMinLon = 0, RefMaxLon = 0;
    // Sums of the reference points: x, y, x², y², xy, M, xM, yM, L, xL, yL,
    // M², L², ML (pixel x, y; Mercator ordinate M; longitude L in radians).
    double RefSums[14] = {};
    int RefCount = 0;
    // Adds the point's terms to the sums and 1 to the count.
    void AddToReferenceSums(const ReferencePoint& p);

    int Kind = KindNoaa;
    FixedText<255> Path;
    FixedText<255> Title;
    FixedText<50> ChartId;
    double Scale = 0;
    double SkewAngle = 0;
    double LongitudeOffset = 0;
    int Edition = 0;
    int Revision = 0;
    FixedText<50> EditionDate;
    int Datum = DatumUnknown;
    int Projection = ProjectionUnknown;
    double ProjectionParameter = 0;
    double P2 = 0, P3 = 0;
    int DepthUnit = DepthUnknown;
    int SoundingDatumDiffers = 0;
    GeoRegion Outline;
    double NominalPixelsPerRadian = 0;
    double ImageWidth = 0, ImageHeight = 0;
    std::uint8_t QuiltFlag = 1;
    FixedText<256> Comment1;
    FixedText<256> Comment2;

protected:
    // The KAP header scan; with a CAP provider, the CAP reader's differences.
    bool ReadPlainHeaderCatalogueInfo(const char* path, class CapProvider* cap);
    // The identity records that every reader of a KAP-style header takes alike
    // (BSB title and size, KNP scale/datum/projection/skew, KNQ, CED); false for
    // any other record. The size flag is set when RA= gives a positive size.
    bool ReadKapIdentityRecord(const char* record, const char* values, bool& haveSize);
    // Appends the outline point of a PLY record's values (number, latitude,
    // longitude). Numbers must increase past lastNumber (set to the point's
    // number - 1) unless anyOrder, where every point numbered from 1 is taken
    // and others skipped. False (outline cleared) when a point breaks that
    // rule or cannot be stored.
    bool AppendOutlineRecord(const double values[3], int& lastNumber, bool anyOrder);
    // Stores the path and the chart id (the file name less its extension);
    // false when the path does not fit its field.
    bool SetPathAndId(const char* path);

private:
    MapProgressCallback progressCallback_ = nullptr;
    void* progressUserData_ = nullptr;
    LinkedList<int> progressEvents_;
};

class CalibratedMap : public Map {
public:
    CalibratedMap() = default;

    double GetPixelsPerRadian() const { return PixelsPerRadian; }
    bool ComputePixelsPerRadian(double& result);
    int PixelsForDistance(double distanceNm, double latitude, double longitude);
    double NorthAngleAt(double latitude, double longitude, double distanceNm);
    // Every region point in pixels; false (and an empty array) when one fails.
    bool RegionToPixels(const GeoRegion& region, std::vector<QPointF>& pixels);
    bool GetOutlineCentre(double& latitude, double& longitude);
    bool GetImageOutline(GeoRegion& region);
    // choice 0: the chart outline; 1: the image corners.
    bool ContainsPoint(GeoPoint point, std::uint8_t choice);

    double PixelsPerRadian = 0;
};
