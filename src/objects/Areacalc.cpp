/*
 * Measures a zone's rings and words the result. AreaResultText reads the origin and height texts,
 * has TopographicAreaNm2 project and sum the rings, then scales the square miles to the display
 * unit. ProposedAreaOrigin supplies an origin from the outer ring's centroid. Both calculations
 * take their rings from RingsOf and bring longitudes to the turn of the outer ring's first vertex.
 */
#include "objects/Areacalc.h"

#include "config/Settings.h"
#include "geo/LocalPlane.h"
#include "geo/Utilities.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"

#include <cmath>

namespace {

// The result holds at least one ring, so callers may index [0] even for an area without vertices.
// Bounds are clamped to the vertex count: with 4 vertices, [2, 9) becomes [2, 4).
std::vector<std::pair<int, int>> RingsOf(const AreaRings& area)
{
    const int n = static_cast<int>(area.vertices.size());
    if (area.rings.empty())
        return {{0, n}};
    std::vector<std::pair<int, int>> rings;
    for (const auto& [b, e] : area.rings)
        rings.emplace_back(std::clamp(b, 0, n), std::clamp(e, 0, n));
    return rings;
}

} // namespace

bool ProposedAreaOrigin(const AreaRings& area, double& latitude, double& longitude)
{
    latitude = 0.0;
    longitude = 0.0;
    const auto outer = RingsOf(area)[0];
    if (outer.second - outer.first < 3)
        return false;
    const double reference = area.vertices[static_cast<size_t>(outer.first)].Lon.Degrees();
    const auto ring = UnwrappedRing(area.vertices, outer.first, outer.second, reference);
    double x = 0.0, y = 0.0;
    // A centroid of exactly (0, 0) also counts as no result.
    if (!Utilities().PolygonCentroid(ring.data(), static_cast<int>(ring.size()), x, y) || (x == 0.0 && y == 0.0))
        return false;
    latitude = y;
    // The centroid may lie past 180 degrees in the unwrapped ring, so it is brought back to the
    // turn around 0.
    longitude = UnwrapLongitude(x, 0.0);
    return true;
}

double TopographicAreaNm2(const AreaRings& area, double originLatitude, double originLongitude, double heightM)
{
    const auto rings = RingsOf(area);
    if (rings[0].second - rings[0].first < 3)
        return 0.0;
    const double reference = area.vertices[static_cast<size_t>(rings[0].first)].Lon.Degrees();
    // The origin must be on the same turn as the vertices, or a zone across 180 degrees would be
    // projected from about 360 degrees away.
    const double origin = UnwrapLongitude(originLongitude, reference);
    double total = 0.0;
    for (size_t k = 0; k < rings.size(); ++k) {
        const auto [begin, end] = rings[k];
        if (end - begin < 3)
            continue;
        // Each hole starts from its own first vertex, itself moved to the outer ring's turn, so
        // holes and outer ring line up.
        const double start = UnwrapLongitude(area.vertices[static_cast<size_t>(begin)].Lon.Degrees(), reference);
        const auto ring = UnwrappedRing(area.vertices, begin, end, start);
        std::vector<double> xs, ys;
        for (const QPointF& p : ring) {
            double x = 0.0, y = 0.0, azimuth = 0.0;
            // Ring points hold longitude in x and latitude in y, hence the swapped order.
            LocalPlaneXY(p.y(), p.x(), heightM, originLatitude, origin, x, y, azimuth);
            xs.push_back(x);
            ys.push_back(y);
        }
        double s = 0.0;
        const size_t n = xs.size();
        for (size_t i = 0; i < n; ++i) {
            // The previous vertex, with the last one before the first; adding n before subtracting
            // keeps the unsigned index from wrapping at 0.
            const size_t j = (i + n - 1) % n;
            s += xs[i] * ys[j] - xs[j] * ys[i];
        }
        // The absolute value makes the drawing direction irrelevant. A square of 1852 m sides sums
        // to s = -2 × 1852², which gives 1 square mile.
        const double ringArea = std::fabs(s / 2.0) / (1852.0 * 1852.0);
        total += k == 0 ? ringArea : -ringArea;
    }
    return std::max(0.0, total);
}

QString AreaResultText(const AreaRings& area, const QString& latitudeText, const QString& longitudeText,
                       const QString& heightText)
{
    Latitude latitude;
    Longitude longitude;
    double height = 0.0;
    // either decimal mark, as the user types it
    const QString h = QString(heightText.trimmed()).replace(QLatin1Char(','), QLatin1Char('.'));
    if (!latitude.Parse(latitudeText) || !longitude.Parse(longitudeText))
        return QStringLiteral("Error: a posição de origem não é válida (latitude e longitude completas).");
    // An empty height is accepted and leaves 0 metres.
    if (!h.isEmpty() && !ParseDecimal(h.toStdString(), height))
        return QStringLiteral("Error: a altura \"%1\" não é um número de metros.").arg(heightText.trimmed());
    const double nm2 = TopographicAreaNm2(area, latitude.Degrees(), longitude.Degrees(), height);
    const double factor = Settings.DistanceFactor;
    // An area scales by the factor squared: with a factor of 1.852, 1 square mile shows as about
    // 3.43.
    const double shown = nm2 * factor * factor;
    if (!std::isfinite(shown))
        return QStringLiteral("Error: a área não pode ser calculada com esta origem e altura.");
    return DisplayDecimalText(shown, std::clamp(Settings.DistancesDecPlaces, 0, 17)) + QLatin1Char(' ')
           + Settings.DistanceUnitLabel.toQString() + QLatin1Char('2');
}
