// Catalogue readers of the NOS, Maptech and CAP kinds: what the catalogue keeps
// of a chart without opening its image.
#include "charts/Map.h"
#include "charts/Maptechheader.h"
#include "charts/Maptechmap.h"
#include "charts/Nosgeo.h"
#include "charts/Softchartmap.h"
#include "charts/Dencmap.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Length of a span as an int, whatever its sign. NaN gives 0, and INT_MAX or more, infinity
// included, gives INT_MAX, so the cast stays defined. Bounds still at their starting values differ
// by minus infinity and give INT_MAX.
int TruncatedSpan(double v)
{
    v = std::fabs(v);
    if (!(v == v))
        return 0;
    return v >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(v);
}

} // namespace

// Works straight on the map, so a false return can leave it partly filled. Bounds, sums and count
// restart here, so points of an earlier reading do not mix in; refs, when given, gets the same
// points as the sums.
bool ReadNosCalibration(Map& map, const char* nosPath, std::vector<ReferencePoint>* refs)
{
    if (!nosPath)
        return false;
    map.Kind = KindSoftChart;
    map.Outline.Clear();
    // Each minimum starts above its maximum so that the first point can set both ends.
    map.RefMinX = map.RefMinY = map.RefMinLat = map.RefMinLon = DBL_MAX;
    map.RefMaxX = map.RefMaxY = map.RefMaxLat = map.RefMaxLon = -DBL_MAX;
    map.RefCount = 0;
    std::fill(std::begin(map.RefSums), std::end(map.RefSums), 0.0);
    if (refs)
        refs->clear();

    const NosGeoFile geo(NosGeoFile::PathFor(QString::fromUtf8(nosPath)));
    QString id, name;
    QList<NosGeoVertex> vertices;
    QList<NosGeoPoint> points;
    int scale = 0;
    double skew = 0;
    if (!geo.ReadGeoId(id) || !geo.ReadGeoBitmap() || !geo.ReadGeoVertices(vertices))
        return false;
    map.ChartId = id.toUtf8().constData();
    for (const NosGeoVertex& v : vertices) {
        if (map.Outline.AppendPoint(GeoPoint(v.latitude, v.longitude)) < 0) {
            map.Outline.Clear();
            return false;
        }
    }
    if (!geo.ReadGeoPoints(points))
        return false;
    for (const NosGeoPoint& p : points) {
        map.AddRefToBounds(p.x, p.y, p.latitude, p.longitude);
        const ReferencePoint r = ReferencePointAt(p.x, p.y, p.latitude, p.longitude);
        map.AddToReferenceSums(r);
        if (refs)
            refs->push_back(r);
    }
    if (!geo.ReadGeoName(name))
        return false;
    map.Title = name.toUtf8().constData();
    if (!geo.ReadGeoLastUpdate() || !geo.ReadGeoScale(scale) || !geo.ReadGeoSkewAngle(skew))
        return false;
    map.Scale = scale;
    map.SkewAngle = skew;
    // A skewed chart stops here: the scale below sets an upright box of positions against an
    // upright box of pixels.
    if (skew != 0)
        return false;
    map.Projection = ProjectionCodeFromName(geo.ReadGeoProjection().toUtf8().constData());
    map.Datum = DatumCodeFromName(geo.ReadGeoDatum().toUtf8().constData());
    // The spans run between the outermost reference points, not the image edges, because the
    // latitudes and longitudes come from those same points.
    if (!map.PixelsPerRadianFromBounds(map.RefMaxLat, map.RefMinLon, map.RefMinLat, map.RefMaxLon,
                                       TruncatedSpan(map.RefMaxX - map.RefMinX),
                                       TruncatedSpan(map.RefMaxY - map.RefMinY),
                                       map.NominalPixelsPerRadian))
        return false;
    const QByteArray path = QByteArray(nosPath).left(254);
    map.Path = path.constData();
    map.Outline.SetClosed();
    return true;
}

bool Map::ReadNosCatalogueInfo(const char* path)
{
    return ReadNosCalibration(*this, path, nullptr);
}

// An unreadable or non-Mercator header leaves the record untouched; later failures do not. Path
// becomes the header path, where an opened MaptechMap holds its tile base path.
bool Map::ReadHdrCatalogueInfo(const char* path)
{
    if (!path)
        return false;
    MaptechHeader h;
    if (!ReadMaptechHeader(QString::fromUtf8(path), h) || h.projection != ProjectionMercator)
        return false;
    Projection = ProjectionMercator;
    if (!FillFromMaptechHeader(*this, h))
        return false;
    // The corners lie on the first and last pixels, so 4 tiles of 640 give 2560 pixels but a span
    // of 2559. The usability check keeps both spans at 1 or more.
    if (!h.HasUsableCalibration()
        || !PixelsPerRadianFromBounds(h.top, h.left, h.bottom, h.right,
                                      static_cast<int>(ImageWidth) - 1,
                                      static_cast<int>(ImageHeight) - 1, NominalPixelsPerRadian))
        return false;
    if (std::strlen(path) > FixedText<255>::MaxChars)
        return false;
    Path = path;
    Kind = KindMaptech;
    return true;
}

bool Map::ReadCellCatalogueInfo(const char* path)
{
    DENCMap cell;
    if (!path || !cell.Load(path))
        return false;
    Projection = ProjectionMercator;
    Datum = DatumWgs84;
    Kind = KindVectorCell;
    Title = cell.GetTitle();
    ChartId = cell.GetChartId();
    Scale = cell.GetScale();
    EditionDate = cell.GetEditionDate();
    SkewAngle = 0;
    if (!cell.Outline.CopyTo(Outline) || std::strlen(path) > FixedText<255>::MaxChars)
        return false;
    Path = path;
    // Bounds[2] and Bounds[0] go in as the latitudes, Bounds[1] and Bounds[3] as the longitudes.
    // Path is already stored, so false here still leaves a filled record.
    return PixelsPerRadianFromBounds(cell.Bounds[2], cell.Bounds[1], cell.Bounds[0], cell.Bounds[3],
                                     TruncatedInt(cell.GetImageWidth()),
                                     TruncatedInt(cell.GetImageHeight()), NominalPixelsPerRadian);
}
