/*
 * Converts between positions and pixels of a Mercator grid by arithmetic on the outline's corners,
 * the image size and one scale in pixels per radian. The first constructor starts from that scale
 * and derives the size; the second, like SetImageSize, starts from the size and derives the scale.
 * Vertically, the middle of the image stands at the mean Mercator ordinate of the corner
 * latitudes, which MidOrdinate remembers between conversions.
 */
#include "charts/Gridmap.h"

#include <cmath>

#include "geo/Utilities.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The equator's 21600 nautical miles.
constexpr double EquatorNm = 21600.0;

} // namespace

double GridMap::ScaleFor(double spanNm, double width)
{
    // Miles become metres, centimetres, inches and then pixels at 254 per inch, about 18520000
    // pixels per mile at full size: 60 miles across 11112 pixels give 100000.
    return spanNm * 1852 * 100 * 0.39370078740157477 * 254 / width;
}

void GridMap::SetGridTexts()
{
    Projection = ProjectionMercator;
    Datum = DatumWgs84;
    Kind = KindGrid;
    Title = "Base Grid";
    ChartId = "GD";
    Path = "GRID";
    EditionDate = "N/A";
}

GridMap::GridMap(const GeoRegion& region, double pixelsPerRadian)
{
    PixelsPerRadian = pixelsPerRadian;
    double lat0, lon0, lat2, lon2;
    if (!region.GetCorners(lat0, lon0, lat2, lon2))
        return;
    const Utilities u;
    const double width = (lon2 - lon0) * kPi / 180 * pixelsPerRadian;
    const double height = (u.MercatorOrdinate(lat0) - u.MercatorOrdinate(lat2)) * pixelsPerRadian;
    // Written as a negated <= so that a NaN size is refused as well; the outline and texts are
    // then left unset.
    if (!(std::fabs(width) <= MaxPixels) || !(std::fabs(height) <= MaxPixels))
        return;
    ImageWidth = width;
    ImageHeight = height;
    Scale = ScaleFor(EquatorNm, width);
    region.CopyTo(Outline);
    SetGridTexts();
}

GridMap::GridMap(const GeoRegion& region, int projection, double width, double height)
{
    double lat0, lon0, lat2, lon2;
    if (!(std::fabs(width) <= MaxPixels) || !(std::fabs(height) <= MaxPixels)
        || !region.GetCorners(lat0, lon0, lat2, lon2))
        return;
    const Utilities u;
    ImageWidth = width;
    ImageHeight = height;
    // The mean of the vertical and horizontal scales, so a size out of proportion is shared
    // between them: 1100 and 1000 pixels per radian give 1050.
    PixelsPerRadian = (height / (u.MercatorOrdinate(lat0) - u.MercatorOrdinate(lat2))
                       + width / ((lon2 - lon0) * kPi / 180))
        / 2;
    region.CopyTo(Outline);
    Scale = ScaleFor(EquatorNm, width);
    SetGridTexts();
    // Must follow SetGridTexts, which sets the projection to Mercator.
    Projection = projection;
}

bool GridMap::SetImageSize(double width, double height)
{
    if (!(std::fabs(width) <= MaxPixels) || !(std::fabs(height) <= MaxPixels))
        return false;
    ImageWidth = width;
    ImageHeight = height;
    double lat0, lon0, lat2, lon2;
    if (!Outline.GetCorners(lat0, lon0, lat2, lon2))
        return false;
    const Utilities u;
    PixelsPerRadian = (height / (u.MercatorOrdinate(lat0) - u.MercatorOrdinate(lat2))
                       + width / ((lon2 - lon0) * kPi / 180))
        / 2;
    // Along the equator a rhumb line is the longitude difference itself; the
    // short way round would give 0 for a grid from -180 to 180.
    const double spanNm = std::fabs(lon2 - lon0) * 60;
    Scale = ScaleFor(spanNm, width);
    return true;
}

double GridMap::MidOrdinate(double lat0, double lat2)
{
    // every conversion of a frame takes the same corners: two ordinates of
    // them at each point would cost more than the point's own
    if (!(lat0 == MidLat0_ && lat2 == MidLat2_)) {
        const Utilities u;
        Mid_ = (u.MercatorOrdinate(lat0) + u.MercatorOrdinate(lat2)) / 2;
        MidLat0_ = lat0;
        MidLat2_ = lat2;
    }
    return Mid_;
}

std::optional<MercatorPixels> GridMap::Pixels()
{
    double lat0, lon0, lat2, lon2;
    if (!Outline.GetCorners(lat0, lon0, lat2, lon2))
        return std::nullopt;
    // A copy of the present values: a caller must fetch it again after SetImageSize, though its
    // stored ordinates stay good.
    return MercatorPixels{lon0, PixelsPerRadian, ImageHeight / 2, MidOrdinate(lat0, lat2)};
}

bool GridMap::GeoToPixel(double latitude, double longitude, double& x, double& y)
{
    const std::optional<MercatorPixels> pixels = Pixels();
    if (!pixels)
        return false;
    pixels->ToPixel(longitude, Utilities().MercatorOrdinate(latitude), x, y);
    return true;
}

bool GridMap::PixelToGeo(double x, double y, double& latitude, double& longitude)
{
    double lat0, lon0, lat2, lon2;
    // A zero scale is refused because both formulas below divide by it.
    if (!Outline.GetCorners(lat0, lon0, lat2, lon2) || PixelsPerRadian == 0)
        return false;
    const Utilities u;
    const double mid = MidOrdinate(lat0, lat2);
    // Rows grow downwards, hence the subtraction; y at half the height gives back the middle
    // ordinate itself.
    latitude = u.InverseMercator((ImageHeight / 2 - y) / PixelsPerRadian + mid);
    longitude = (x - ImageWidth / 2) / PixelsPerRadian * 180 * (1 / kPi) + (lon0 + lon2) / 2;
    return true;
}

DibBlock GridMap::GetThumbnail(int, int)
{
    return {};
}
