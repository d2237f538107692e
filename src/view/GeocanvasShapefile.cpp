// Polylines and polygons of a shapefile become zones: each ring one red,
// dashed, unarmed outline, named by a running number and the shape's
// name attribute. The file is added whole or not at all.
#include "objects/ObjectLists.h"
#include "view/Geocanvas.h"

#include "geo/Utm.h"
#include "objects/Zone.h"
#include "platform/Text.h"
#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "view/ShapefileReader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int Wgs84Ellipsoid = 23;
constexpr double MaxEasting = 1000000.0;
constexpr double BandHeight = 8.0;
constexpr double ImportLatitudeLimit = 80.0;

// How a shape's x and y become a position.
struct ShapeCoordinates {
    bool Utm = false;
    // The zone as UtmToLatLon reads it: the number, then "N" in the north;
    // the number alone is south.
    QString ZoneText;
    // Latitudes a UTM result may take: the band, or the hemisphere, widened
    // by one band each way, so a wrong letter never moves data silently.
    double LowestLatitude = -90.0;
    double HighestLatitude = 90.0;

    bool ToPosition(double x, double y, double& latitude, double& longitude) const
    {
        if (Utm) {
            if (!(x >= 0.0 && x <= MaxEasting))
                return false;
            if (!UtmToLatLon(Wgs84Ellipsoid, y, x, ZoneText, latitude, longitude))
                return false;
            if (!(latitude >= LowestLatitude && latitude <= HighestLatitude))
                return false;
        } else {
            latitude = y;
            longitude = x;
        }
        return std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0;
    }
};

// A zone text as the navigator types it: the zone number (1..60), then the
// latitude band letter ("25M"). False for a text without a band letter or
// with a letter that names no band.
bool ParseZoneText(const QString& text, int& zone, double& bandSouth, double& bandNorth)
{
    static const QString Bands = QStringLiteral("CDEFGHJKLMNPQRSTUVWX");
    const QString t = text.trimmed().toUpper();
    int i = 0;
    int number = 0;
    while (i < t.size() && i < 2 && t[i] >= u'0' && t[i] <= u'9')
        number = number * 10 + (t[i++].unicode() - '0');
    if (i == 0 || number < 1 || number > 60)
        return false;
    while (i < t.size() && t[i] == u' ')
        ++i;
    if (i + 1 != t.size())
        return false;
    const qsizetype band = Bands.indexOf(t[i]);
    if (band < 0)
        return false;
    zone = number;
    bandSouth = -80.0 + BandHeight * static_cast<double>(band);
    bandNorth = t[i] == u'X' ? 84.0 : bandSouth + BandHeight;
    return true;
}

// The coordinates of a UTM import: a ".prj" that names a UTM zone decides the
// zone and the hemisphere; otherwise the typed text, by its band.
bool UtmCoordinates(const QString& path, const QString& zoneText, ShapeCoordinates& coordinates)
{
    coordinates.Utm = true;
    int zone = 0;
    bool north = true;
    if (PrjUtmZone(path, zone, north)) {
        coordinates.LowestLatitude = north ? -BandHeight : -90.0;
        coordinates.HighestLatitude = north ? 90.0 : BandHeight;
        WriteLog("Shapefile: UTM zone %d%s from the .prj (typed: %s)", zone, north ? "N" : "S",
                 zoneText.toUtf8().constData());
    } else {
        double south = 0.0;
        double northEdge = 0.0;
        if (!ParseZoneText(zoneText, zone, south, northEdge))
            return false;
        north = south >= 0.0;
        coordinates.LowestLatitude = south - BandHeight;
        coordinates.HighestLatitude = northEdge + BandHeight;
    }
    coordinates.ZoneText = QString::number(zone) + (north ? QStringLiteral("N") : QString());
    return true;
}

std::unique_ptr<Zone> NewImportedZone()
{
    auto zone = std::make_unique<Zone>();
    zone->SetType(Zone::KindPolygon);
    zone->SetColor(255, 0, 0);
    zone->penStyle = 1;
    zone->penWidth = 2;
    zone->hatch = false;
    return zone;
}

QString NumberName(int zoneNumber, int part)
{
    return QStringLiteral("%1-%2").arg(zoneNumber, 3, 10, QLatin1Char('0')).arg(part, 3, 10, QLatin1Char('0'));
}

void FinishZone(Zone& zone, const QString& numberName, const QString& suffix)
{
    const QString name = suffix.isEmpty() ? numberName : numberName + QStringLiteral(" - ") + suffix;
    // No file of its own yet: it counts as not saved until the work area
    // that holds it is.
    zone.SetName(TruncateCp1252(name, Zone::MaxNameLength));
}

// The one way imported zones join the program's zones: appended directly,
// so that a failure part way can take back the file's earlier zones.
bool AppendZone(Zone* zone)
{
    return ZoneList.Append(zone) == 1;
}

// All the zones or none: a failed append takes back those appended before.
bool AppendAll(std::vector<std::unique_ptr<Zone>>& zones, MessageWindow& memo)
{
    const int total = static_cast<int>(zones.size());
    for (int i = 0; i < total; ++i) {
        if (!AppendZone(zones[static_cast<size_t>(i)].get())) {
            for (int j = 0; j < i; ++j)
                ZoneList.RemoveAt(ZoneList.Count() - 1);
            return false;
        }
        memo.ReplaceLastLine(QStringLiteral("%1/%2").arg(i + 1).arg(total));
    }
    for (auto& zone : zones)
        zone.release();
    return true;
}

bool ImportShapefile(const QString& path, const ShapeCoordinates& coordinates, const QString& caption,
                     bool limitLatitude)
{
    ProgressWindow progress(caption, caption, false);
    MessageWindow* memo = progress.Window();
    if (!memo)
        return false;
    std::vector<std::unique_ptr<Zone>> zones;
    ShapefileReader reader;
    if (!reader.Open(path))
        return false;

    DbfRecords dbf;
    const QString dbfPath = ShapefileCompanion(path, QStringLiteral("DBF"));
    const bool names = !dbfPath.isEmpty() && dbf.Open(dbfPath);

    int h = 0;
    ShapeRecord record;
    while (reader.NextRecord(record)) {
        double latitude = 0.0;
        double longitude = 0.0;
        if (!coordinates.ToPosition(record.XMin, record.YMax, latitude, longitude) ||
            !coordinates.ToPosition(record.XMax, record.YMin, latitude, longitude))
            return false;
        QString suffix;
        if (names)
            dbf.Name(record.Number, suffix);

        const int parts = static_cast<int>(record.PartStarts.size());
        int part = 0;
        QString numberName = NumberName(h++, 1);
        std::unique_ptr<Zone> zone = NewImportedZone();
        memo->AddLine(numberName + QStringLiteral("..."));
        memo->ProcessEvents();
        for (int n = 0; n < record.PointCount; ++n) {
            if (n > 0 && n % 100 == 0) {
                memo->ReplaceLastLine(
                    QStringLiteral("%1... %2 pts (%3)").arg(numberName).arg(n).arg(record.PointCount));
                memo->ProcessEvents();
            }
            double x = 0.0;
            double y = 0.0;
            if (!reader.ReadPoint(x, y) || !coordinates.ToPosition(x, y, latitude, longitude))
                return false;
            if (limitLatitude)
                latitude = std::clamp(latitude, -ImportLatitudeLimit, ImportLatitudeLimit);
            if (!zone->AddPoint(latitude, longitude))
                return false;
            if (part + 1 < parts && record.PartStarts[static_cast<size_t>(part) + 1] == n + 1) {
                FinishZone(*zone, numberName, suffix);
                zones.push_back(std::move(zone));
                ++part;
                // The second ring is numbered 001 as the first.
                numberName = NumberName(h++, part);
                zone = NewImportedZone();
                memo->AddLine(numberName + QStringLiteral("..."));
                memo->ProcessEvents();
            }
        }
        FinishZone(*zone, numberName, suffix);
        zones.push_back(std::move(zone));
    }
    if (reader.LastFault() != ShapefileReader::Fault::None)
        return false;
    memo->AddLine(QString());
    return AppendAll(zones, *memo);
}

} // namespace

bool GeoCanvas::ImportShapefileUtm(const QString& path, const QString& zone)
{
    ShapeCoordinates coordinates;
    if (!UtmCoordinates(path, zone, coordinates))
        return false;
    const bool imported = ImportShapefile(path, coordinates, QStringLiteral("UTM Shapefile"), false);
    ForceRender_ = ForceRender_ || imported;
    return imported;
}

bool GeoCanvas::ImportShapefileLatLon(const QString& path)
{
    const bool imported = ImportShapefile(path, ShapeCoordinates{}, QStringLiteral("Lat-Lon Shapefile"), true);
    ForceRender_ = ForceRender_ || imported;
    return imported;
}

bool GeoCanvas::ReadDbfName(const QString& path, int record, QString& text)
{
    text.clear();
    DbfRecords dbf;
    return !path.isEmpty() && dbf.Open(path) && dbf.Name(record, text);
}
