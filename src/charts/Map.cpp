/*
 * Reads identity, scale and outline data from chart headers and answers geometric questions about
 * the chart. ReadCatalogueInfo picks a reader from the end of the path; the KAP and CAP readers
 * share ReadPlainHeaderCatalogueInfo, which fills the identity fields, the outline and the bounds
 * of the reference points, then derives the nominal scale from those bounds. The coordinate and
 * image methods of Map itself just report failure, and CalibratedMap builds its measurements on
 * GeoToPixel and PixelToGeo, so they need overrides that work. Outline is shared by both classes
 * and must be filled before a box, centre or containment is asked for.
 */
#include "charts/Map.h"

#include <QtGlobal>
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>

#include "charts/Capsource.h"
#include "charts/Headertext.h"
#include "charts/Kapformat.h"
#include "charts/Maptechheader.h"
#include "geo/Bufferedfile.h"
#include "geo/Utilities.h"

namespace {

bool EqualsNoCase(const char* a, const char* b)
{
    return qstricmp(a, b) == 0;
}

// The suffix is compared without a dot, so "KAP" matches "a.kap" and also a name that merely ends
// in those letters. The length test comes first, because text + n - m would point before the text
// if the suffix were longer.
bool EndsWithNoCase(const char* text, const char* suffix)
{
    const size_t n = std::strlen(text), m = std::strlen(suffix);
    return n >= m && qstricmp(text + n - m, suffix) == 0;
}

constexpr double kPi = 3.14159265358979323846;

} // namespace

// Converting a double outside the int range, or a NaN, is undefined in C++, so those cases are
// settled before the cast: NaN gives 0 and large values stop at the int limits. Otherwise the
// fraction is dropped towards zero: 3.9 gives 3 and -3.9 gives -3.
int TruncatedInt(double v)
{
    // NaN is the one value that does not equal itself.
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// ---- name parsers

int DatumCodeFromName(const char* name)
{
    if (!name)
        return DatumUnknown;
    if (EqualsNoCase(name, "NAD83") || EqualsNoCase(name, "NAD-83"))
        return DatumNad83;
    if (EqualsNoCase(name, "WGS84") || EqualsNoCase(name, "WGS-84"))
        return DatumWgs84;
    if (EqualsNoCase(name, "CORREGO ALEGRE"))
        return DatumCorregoAlegre;
    return DatumUnknown;
}

// The Lambert test looks for the word anywhere, so "Lambert Conformal Conic" is accepted, while
// the other names must match in full. The name is upper-cased first because QByteArray comparisons
// are case-sensitive.
int ProjectionCodeFromName(const char* name)
{
    if (!name)
        return ProjectionUnknown;
    const QByteArray upper = QByteArray(name).toUpper();
    if (upper == "MERCATOR")
        return ProjectionMercator;
    if (upper.contains("LAMBERT"))
        return ProjectionLambert;
    if (upper == "TRANSVERSE MERCATOR" || upper == "UTM"
        || upper == "UNIVERSAL TRANSVERSE MERCATOR" || upper == "EQUIRECTANGULAR")
        return ProjectionFitted;
    return ProjectionUnknown;
}

int DepthUnitCodeFromName(const char* name)
{
    if (!name)
        return DepthUnknown;
    if (EqualsNoCase(name, "FEET"))
        return DepthFeet;
    if (EqualsNoCase(name, "METERS") || EqualsNoCase(name, "METER") || EqualsNoCase(name, "METRES"))
        return DepthMetres;
    if (EqualsNoCase(name, "FATOMS") || EqualsNoCase(name, "FATOM"))
        return DepthFathoms;
    return DepthUnknown;
}

// A null or unrecognised name counts as different and gives 1; one exact name, in any letter case,
// gives 0.
int SoundingDatumDiffersFromMllw(const char* name)
{
    return name && EqualsNoCase(name, "MEAN LOWER LOW WATER") ? 0 : 1;
}

// ---- Map

Map::Map() = default;

Map::~Map()
{
    ClearProgressEvents();
}

// Copies one line into the buffer and moves the caller's cursor past it. Text beyond the capacity
// is consumed but not stored: with capacity 4, "ABCDEF" is stored as "ABC" and the next call
// starts on the following line. A line longer than kMaxLine is handed out in pieces, the rest
// coming with the next call.
bool Map::ReadHeaderLine(const char*& cursor, char* line, int capacity)
{
    if (!cursor || !line || capacity <= 0)
        return false;
    line[0] = '\0';
    // A 0x1A byte must still lie ahead of the cursor, otherwise no line is given out, even if
    // complete lines remain.
    if (!std::strchr(cursor, 0x1A))
        return false;
    constexpr int kMaxLine = 1024;
    int copied = 0, stored = 0;
    while (*cursor != '\r' && *cursor != '\0' && *cursor != 0x1A && copied < kMaxLine) {
        // The last place in the buffer is kept for the terminating NUL.
        if (stored < capacity - 1)
            line[stored++] = *cursor;
        ++cursor;
        ++copied;
    }
    line[stored] = '\0';
    // Text found just before the terminator stays in the buffer although the result is false. The
    // cursor rests on the terminator, so a further call gives an empty line and false again.
    if (*cursor == 0x1A || *cursor == '\0')
        return false; // the end of the header (a NUL ends the text as well)
    // Past the CR and the LF after it (each only when it is there).
    if (*cursor == '\r')
        ++cursor;
    if (*cursor == '\n')
        ++cursor;
    return true;
}

// Defaults for a chart that has no calibration or image: they report failure or return an empty
// result and leave the output arguments untouched.
bool Map::GeoToPixel(double, double, double&, double&) { return false; }
bool Map::PixelToGeo(double, double, double&, double&) { return false; }
bool Map::Load(const char*) { return false; }
DibBlock Map::GetImageForArea(double, double, double, double, int, int, int, int) { return {}; }
DibBlock Map::GetImage(int, int, int, int, int) { return {}; }
bool Map::GetWindowForArea(double, double, double, double, int, int, int, int, int&, int&, int&,
                           int&, int&)
{
    return false;
}
const Palette* Map::GetPalette() { return nullptr; }
DibBlock Map::GetThumbnail(int, int) { return {}; }

// The shifts are zeroed even though the result is false, so a caller that ignores the result still
// adds nothing to its coordinates.
bool Map::GetDatumShift(double& latitudeShift, double& longitudeShift)
{
    latitudeShift = 0;
    longitudeShift = 0;
    return false;
}

bool Map::GetOutline(GeoRegion& region) const
{
    return Outline.CopyTo(region);
}

// Replaces the region with a closed rectangle, its corners running north-west, north-east,
// south-east, south-west. If a corner cannot be added the region is left empty, not half built.
bool SetRectangleRegion(GeoRegion& region, double north, double west, double south, double east)
{
    region.Clear();
    const double corners[4][2] = {{north, west}, {north, east}, {south, east}, {south, west}};
    for (const auto& c : corners) {
        if (region.AppendPoint(GeoPoint(c[0], c[1])) < 0) {
            region.Clear();
            return false;
        }
    }
    region.SetClosed();
    return true;
}

// The first point seeds the four limits and the loop runs until GetPoint refuses an index, so the
// number of points need not be known. An outline without points gives false and leaves the region
// as it was.
bool Map::GetOutlineBox(GeoRegion& region) const
{
    double lat, lon;
    if (!Outline.GetPoint(0, lat, lon))
        return false;
    double north = lat, south = lat, west = lon, east = lon;
    for (int i = 1; Outline.GetPoint(i, lat, lon); ++i) {
        north = std::max(north, lat);
        south = std::min(south, lat);
        east = std::max(east, lon);
        west = std::min(west, lon);
    }
    return SetRectangleRegion(region, north, west, south, east);
}

// A coarse test against the bounding rectangle, edges included. A point can pass it and still lie
// outside the outline; CalibratedMap::ContainsPoint tests the polygon itself.
bool Map::OutlineBoxContains(double latitude, double longitude) const
{
    GeoRegion box;
    double north, west, south, east;
    if (!GetOutlineBox(box) || !box.GetCorners(north, west, south, east))
        return false;
    return west <= longitude && longitude <= east && south <= latitude && latitude <= north;
}

// The comparisons with 0.0 are exact, so even a tiny skew or longitude offset makes the answer
// false.
bool Map::IsNorthUpMercator() const
{
    return Projection == ProjectionMercator && SkewAngle == 0.0 && LongitudeOffset == 0.0;
}

const char* Map::GetProjectionName() const
{
    switch (Projection) {
    case ProjectionMercator: return "Mercator";
    case ProjectionLambert: return "Lambert";
    default: return "desconhecida";
    }
}

const char* DatumName(int datum)
{
    switch (datum) {
    case DatumCorregoAlegre: return "Corrego Alegre";
    case DatumNad83: return "NAD-83";
    case DatumWgs84: return "WGS-84";
    default: return "N/A";
    }
}

const char* Map::GetDatumName() const
{
    return DatumName(Datum);
}

const char* Map::GetKindName() const
{
    switch (Kind) {
    case KindNoaa: return "NOAA";
    case KindMaptech: return "Maptech";
    case KindGrid: return "GRID";
    case KindVectorCell: return "Vector";
    default: return "desconhecido";
    }
}

// Charts of the Maptech kind can have their header in another file, looked up from the image path
// and the chart id. When that lookup yields nothing, the chart's own path is returned.
std::string Map::GetHeaderPath() const
{
    const std::string path = Path.c_str();
    if (Kind != KindMaptech)
        return path;
    const QString header =
        MaptechHeaderPathOf(QString::fromUtf8(Path.c_str()), QString::fromUtf8(ChartId.c_str()));
    return header.isEmpty() ? path : header.toStdString();
}

// Stores the path and derives the chart id from the file name: "charts/11451_1.KAP" gives
// "11451_1". Too long a path is refused before anything changes, but a path without a folder is
// already stored in Path when false is returned, with ChartId unchanged.
bool Map::SetPathAndId(const char* path)
{
    if (!path || std::strlen(path) > FixedText<255>::MaxChars)
        return false;
    Path = path;
    // The file name: after the last separator of either kind.
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/')
            name = p + 1;
    if (name == path)
        return false; // no folder in the path
    std::string id(name);
    // Drops the last four characters, meant for a dot and a three-letter extension; shorter names
    // are kept whole.
    if (id.size() > 3)
        id.resize(id.size() - 4);
    ChartId = id;
    return true;
}

// Pairs a pixel position with its Mercator ordinate and its longitude in radians, the form
// AddToReferenceSums takes. A longitude of -90 becomes about -1.5708.
ReferencePoint ReferencePointAt(double x, double y, double latitude, double longitude)
{
    return {x, y, Utilities().MercatorOrdinate(latitude), longitude * kPi / 180};
}

// Adds one point to running sums, so points can be fed one at a time without being stored.
// Starting from zero, points with x = 1 and x = 3 leave 4 in RefSums[0] and 10 in RefSums[2].
void Map::AddToReferenceSums(const ReferencePoint& p)
{
    const double x = p.x, y = p.y, M = p.M, L = p.L;
    // The position of a term here is its index in RefSums, so reordering the list changes what
    // each sum means.
    const double terms[14] = {x, y, x * x, y * y, x * y, M, x * M,
                              y * M, L, x * L, y * L, M * M, L * L, M * L};
    for (int i = 0; i < 14; ++i)
        RefSums[i] += terms[i];
    ++RefCount;
}

// Averages the vertical and horizontal scales. One degree of longitude is about 0.01745 radians,
// so a spanX of 1000 pixels gives about 57296 pixels per radian across. The differences are
// absolute, so the order of the two corners does not matter.
bool Map::PixelsPerRadianFromBounds(double lat1, double lon1, double lat2, double lon2, int spanX,
                                    int spanY, double& result) const
{
    const Utilities u;
    const double dM = std::fabs(u.MercatorOrdinate(lat1) - u.MercatorOrdinate(lat2));
    const double dL = std::fabs(lon1 - lon2) * kPi / 180.0;
    // Zero extents would divide by zero, and zero spans would give a meaningless scale.
    if (dM == 0 || dL == 0 || spanX == 0 || spanY == 0)
        return false;
    result = (spanY / dM + spanX / dL) / 2;
    return true;
}

bool Map::ReadCatalogueInfo(const char* path)
{
    if (!path)
        return false;
    if (EndsWithNoCase(path, "KAP"))
        return ReadKapCatalogueInfo(path);
    if (EndsWithNoCase(path, "CAP"))
        return ReadCapCatalogueInfo(path);
    if (EndsWithNoCase(path, "NOS"))
        return ReadNosCatalogueInfo(path);
    if (EndsWithNoCase(path, "HDR"))
        return ReadHdrCatalogueInfo(path);
    if (EndsWithNoCase(path, "7CB"))
        return ReadCellCatalogueInfo(path);
    return false;
}

bool Map::ReadKapCatalogueInfo(const char* path)
{
    return ReadPlainHeaderCatalogueInfo(path, nullptr);
}

// Takes a record of the form REF/number,x,y,latitude,longitude. The number is parsed but not used,
// and a record that lacks any of the five values is skipped without an error.
void Map::AddRefToBounds(const char* record)
{
    double v[5];
    if (qstrnicmp(record, "REF", 3) != 0 || std::strlen(record) < 4
        || KapParseReals(record + 4, v, 5) != 5)
        return;
    AddRefToBounds(v[1], v[2], v[3], v[4]);
}

void Map::AddRefToBounds(double x, double y, double latitude, double longitude)
{
    RefMinX = std::min(RefMinX, x);
    RefMaxX = std::max(RefMaxX, x);
    RefMinY = std::min(RefMinY, y);
    RefMaxY = std::max(RefMaxY, y);
    RefMinLat = std::min(RefMinLat, latitude);
    RefMaxLat = std::max(RefMaxLat, latitude);
    RefMinLon = std::min(RefMinLon, longitude);
    RefMaxLon = std::max(RefMaxLon, longitude);
}

// Adds one numbered outline point. In strict mode the numbers must rise: 1, 2, 5 is accepted, but
// a repeat or a step back empties the outline and fails. With anyOrder, a number below 1 is
// skipped as a success and the others are taken in the order they arrive.
bool Map::AppendOutlineRecord(const double values[3], int& lastNumber, bool anyOrder)
{
    const double n = values[0] - 1;
    if (anyOrder && !(values[0] >= 1))
        return true;
    // Written as a negated comparison so that a NaN number is refused too. The INT_MAX limit keeps
    // the cast to lastNumber defined.
    if ((!anyOrder && !(n > lastNumber)) || n > INT_MAX
        || Outline.AppendPoint(GeoPoint(values[1], values[2])) < 0) {
        Outline.Clear();
        return false;
    }
    lastNumber = static_cast<int>(n);
    return true;
}

// Returns true when the keyword belongs to this method, even if none of its fields were usable, so
// the caller does not try the record again. A field that is absent leaves its member unchanged.
bool Map::ReadKapIdentityRecord(const char* record, const char* values, bool& haveSize)
{
    char text[256];
    auto is = [&](const char* keyword) { return qstrnicmp(record, keyword, 3) == 0; };
    if (is("BSB")) {
        KapCopyField(values, "NA=", text, sizeof text);
        Title = text;
        const char* p = KapFindField(values, "RA=");
        int w = 0, h = 0;
        // The size is taken as a pair: "RA=1200,900" sets 1200 by 900, while a missing comma or a
        // value of zero or less leaves both members and haveSize alone.
        if (p && KapParseInt(p, w) && *p == ',' && KapParseInt(++p, h) && w > 0 && h > 0) {
            ImageWidth = w;
            ImageHeight = h;
            haveSize = true;
        }
    } else if (is("KNP")) {
        if (const char* p = KapFindField(values, "SC="))
            KapParseReal(p, Scale);
        if (KapCopyField(values, "GD=", text, sizeof text))
            Datum = DatumCodeFromName(text);
        if (KapCopyField(values, "PR=", text, sizeof text))
            Projection = ProjectionCodeFromName(text);
        if (const char* p = KapFindField(values, "PP="))
            KapParseReal(p, ProjectionParameter);
        if (const char* p = KapFindField(values, "SK="))
            KapParseReal(p, SkewAngle);
    } else if (is("KNQ")) {
        if (const char* p = KapFindField(values, "P2="))
            KapParseReal(p, P2);
        if (const char* p = KapFindField(values, "P3="))
            KapParseReal(p, P3);
    } else if (is("CED")) {
        if (const char* p = KapFindField(values, "SE="))
            KapParseInt(p, Edition);
        if (const char* p = KapFindField(values, "RE="))
            KapParseInt(p, Revision);
        if (KapCopyField(values, "ED=", text, sizeof text))
            EditionDate = text;
    } else {
        return false;
    }
    return true;
}

// Scans the header once and then computes the nominal scale. A null cap means a KAP chart;
// otherwise the CAP rules and the provider's extra header apply. Fields are written as they are
// read, so after a false result the object may hold part of this chart's data and should not be
// used as a complete entry.
bool Map::ReadPlainHeaderCatalogueInfo(const char* path, CapProvider* cap)
{
    Outline.Clear();
    // The limits start inside out, so the first reference point replaces both ends. If none
    // arrives, RefMinX stays above RefMaxX, which the check after the scan relies on.
    RefMinX = RefMinY = RefMinLat = RefMinLon = DBL_MAX;
    RefMaxX = RefMaxY = RefMaxLat = RefMaxLon = -DBL_MAX;
    if (cap && !SetPathAndId(path))
        return false;
    // Starting at -1 lets the first outline point carry number 1, which AppendOutlineRecord
    // compares as 0.
    int lastOutline = -1, comments = 0;
    bool haveSize = false;
    BufferedFile file(512);
    if (!file.Open(path, true))
        return false;
    char record[1024];
    while (file.ReadHeaderLine(record, sizeof record) != 0) {
        if (record[0] == '!') {
            if (comments == 0)
                Comment1 = record + 1;
            else if (comments == 1)
                Comment2 = record + 1;
            ++comments;
            continue;
        }
        // Header records begin with a three-letter keyword and a separator; lines that do not
        // start with a capital or are too short are skipped, so record + 4 stays within the
        // string.
        if (record[0] < 'A' || record[0] > 'Z' || std::strlen(record) < 4)
            continue;
        const char* values = record + 4;
        if (ReadKapIdentityRecord(record, values, haveSize))
            continue;
        if (qstrnicmp(record, "OST", 3) == 0) {
            int step = 0;
            const char* p = values;
            if (!KapParseInt(p, step) || step != 1)
                return false;
        } else if (qstrnicmp(record, "REF", 3) == 0) {
            AddRefToBounds(record);
        } else if (cap && qstrnicmp(record, "CPH", 3) == 0) {
            double offset = 0;
            const char* p = values;
            // a CAP chart shifted in longitude is not catalogued
            if (!KapParseReal(p, offset) || offset != 0)
                return false;
        } else if (qstrnicmp(record, "PLY", 3) == 0) {
            double v[3];
            // An incomplete PLY record is ignored, but one out of sequence rejects the whole
            // chart.
            if (KapParseReals(values, v, 3) == 3 && !AppendOutlineRecord(v, lastOutline, false))
                return false;
        }
    }
    file.Close();
    if (cap) {
        QByteArray text;
        // Having no received header is normal and the scan's own points are used; a failed one
        // rejects the chart. When one is ready, its reference points widen the bounds already
        // gathered, so this must come before the scale is computed.
        switch (cap->ReceivedHeader(QString::fromUtf8(path), text)) {
        case CapProvider::Result::None: break;
        case CapProvider::Result::Failed: return false;
        case CapProvider::Result::Ready:
            ForEachHeaderRecord(*this, text.constData(),
                                [this](const char* record) { AddRefToBounds(record); });
            break;
        }
    }
    if (!haveSize || RefMinX > RefMaxX)
        return false; // no image size, or no reference points
    const int spanX = TruncatedInt(std::fabs(RefMaxX - RefMinX));
    const int spanY = TruncatedInt(std::fabs(RefMaxY - RefMinY));
    if (!PixelsPerRadianFromBounds(RefMaxLat, RefMinLon, RefMinLat, RefMaxLon, spanX, spanY,
                                   NominalPixelsPerRadian))
        return false;
    if (!SetPathAndId(path))
        return false;
    Outline.SetClosed();
    // Kind is set last, once the scale and the chart id have been obtained.
    Kind = cap ? KindNoaaCap : KindNoaa;
    return true;
}

bool Map::ReadCapCatalogueInfo(const char* path)
{
    return ReadPlainHeaderCatalogueInfo(path, &DefaultCapProvider());
}

void Map::SetProgressCallback(void* userData, MapProgressCallback callback)
{
    progressUserData_ = userData;
    progressCallback_ = callback;
}

// The list holds a heap cell for each id and takes it over when Append returns 1; otherwise the
// cell is still ours to delete. Registering an id twice adds a second cell, but FireProgressEvent
// still makes one call.
bool Map::RegisterProgressEvent(int eventId)
{
    int* cell = new (std::nothrow) int(eventId);
    if (!cell)
        return false;
    if (progressEvents_.Append(cell) != 1) {
        delete cell;
        return false;
    }
    return true;
}

bool Map::IsProgressEventRegistered(int eventId)
{
    for (int i = 0; i < progressEvents_.Count(); ++i) {
        const int* cell = progressEvents_.GetAt(i);
        if (cell && *cell == eventId)
            return true;
    }
    return false;
}

// Returns the callback's own result, or 0 when no callback is set or the id is not registered, so
// 0 alone does not show whether the callback ran.
int Map::FireProgressEvent(int eventId, void* data)
{
    if (!progressCallback_ || !IsProgressEventRegistered(eventId))
        return 0;
    return progressCallback_(progressUserData_, eventId, data);
}

void Map::ClearProgressEvents()
{
    progressEvents_.DeleteAll();
}

// ---- CalibratedMap

bool CalibratedMap::ComputePixelsPerRadian(double& result)
{
    GeoRegion box;
    double north, west, south, east;
    if (!GetOutlineBox(box) || !box.GetCorners(north, west, south, east))
        return false;
    const Utilities u;
    const double dM = std::fabs(u.MercatorOrdinate(north) - u.MercatorOrdinate(south));
    const double dL = std::fabs(west - east) * kPi / 180.0;
    if (dM == 0 || dL == 0)
        return false;
    double x1, y1, x2, y2;
    if (!GeoToPixel(south, west, x1, y1) || !GeoToPixel(north, east, x2, y2))
        return false;
    const int cx = TruncatedInt(std::fabs(x2 - x1));
    const int cy = TruncatedInt(std::fabs(y2 - y1));
    if (cx == 0 || cy == 0)
        return false;
    result = (cy / dM + cx / dL) / 2;
    return true;
}

// One nautical mile is taken as one minute of latitude, so the length is measured along the
// meridian: 30 miles from latitude 45 ends at 45.5. A result of 0 can also mean that a conversion
// failed.
int CalibratedMap::PixelsForDistance(double distanceNm, double latitude, double longitude)
{
    double lat2 = latitude + distanceNm / 60;
    // Near the pole the measurement goes the other way: 30 miles from 89.8 would reach 90.3, so
    // 89.3 is used. The length is unsigned, so the direction does not matter.
    if (std::fabs(lat2) >= 90)
        lat2 = latitude - distanceNm / 60;
    double x1, y1, x2, y2;
    if (!GeoToPixel(latitude, longitude, x1, y1) || !GeoToPixel(lat2, longitude, x2, y2))
        return 0;
    return TruncatedInt(std::hypot(x2 - x1, y2 - y1));
}

// Finds the direction of north on the image from the point and a second one due north of it. A
// chart without skew needs no conversion and gives 0, which is also the answer when a conversion
// fails.
double CalibratedMap::NorthAngleAt(double latitude, double longitude, double distanceNm)
{
    if (SkewAngle == 0.0)
        return 0;
    const double lat2 = latitude + distanceNm / 60;
    // Unlike in PixelsForDistance, the second point cannot be moved south here, because that would
    // reverse the angle.
    if (std::fabs(lat2) >= 90)
        return 0;
    double x1, y1, x2, y2;
    if (!GeoToPixel(latitude, longitude, x1, y1) || !GeoToPixel(lat2, longitude, x2, y2))
        return 0;
    return Utilities().LineAngle(x1, y1, x2, y2);
}

// Converts the whole region or nothing: one failed point empties the list. An empty region
// succeeds with an empty list, so callers must cope with having no points.
bool CalibratedMap::RegionToPixels(const GeoRegion& region, std::vector<QPointF>& pixels)
{
    pixels.clear();
    try {
        // Reserving up front keeps a shortage of memory inside the try block, as the later
        // additions then fit without growing the vector.
        pixels.reserve(static_cast<size_t>(std::max(0, region.Count())));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int i = 0; i < region.Count(); ++i) {
        double lat, lon, x, y;
        if (!region.GetPoint(i, lat, lon) || !GeoToPixel(lat, lon, x, y)) {
            pixels.clear();
            return false;
        }
        pixels.emplace_back(x, y);
    }
    return true;
}

// The centroid is computed in pixels and converted back, so it is the centre as seen on the image,
// not the mean of the latitudes and longitudes.
bool CalibratedMap::GetOutlineCentre(double& latitude, double& longitude)
{
    std::vector<QPointF> pixels;
    double x, y;
    if (!RegionToPixels(Outline, pixels)
        || !Utilities().PolygonCentroid(pixels.data(), static_cast<int>(pixels.size()), x, y))
        return false;
    return PixelToGeo(x, y, latitude, longitude);
}

bool CalibratedMap::GetImageOutline(GeoRegion& region)
{
    region.Clear();
    // Corners are the centres of coordinates 0 to size - 1: a 1000 by 800 image ends at (999,
    // 799).
    const double corners[4][2] = {{0, 0},
                                  {ImageWidth - 1, 0},
                                  {ImageWidth - 1, ImageHeight - 1},
                                  {0, ImageHeight - 1}};
    for (const auto& c : corners) {
        double lat, lon;
        // A corner that cannot be converted is left out, so a true result does not promise four
        // points.
        if (!PixelToGeo(c[0], c[1], lat, lon))
            continue;
        if (region.AppendPoint(GeoPoint(lat, lon)) < 0) {
            region.Clear();
            return false;
        }
    }
    region.SetClosed();
    return true;
}

// A choice of 1 tests against the image rectangle, and other values test against the outline. The
// comparison is made in pixels, so edges are straight on the image. False can mean outside or that
// a conversion failed.
bool CalibratedMap::ContainsPoint(GeoPoint point, std::uint8_t choice)
{
    GeoRegion corners;
    const GeoRegion* polygon = &Outline;
    if (choice == 1) {
        if (!GetImageOutline(corners))
            return false;
        polygon = &corners;
    }
    std::vector<QPointF> pixels;
    double x, y;
    if (!RegionToPixels(*polygon, pixels) || !GeoToPixel(point.Lat.Degrees(), point.Lon.Degrees(), x, y))
        return false;
    return Utilities().PointInPolygon(pixels.data(), static_cast<int>(pixels.size()), x, y);
}
