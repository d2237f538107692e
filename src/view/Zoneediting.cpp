/*
 * Edits a zone's working copy and turns it into the texts that the editors and the list show. The
 * vertices of all rings lie in one vector, and holeStarts gives the index at which each hole
 * begins. EditRings turns this into ranges, on which ring lookup, rows, length and area rest.
 * Inserting and removing a vertex must also shift the hole starts, or the ranges would no longer
 * match the vector.
 */
#include "view/Zoneediting.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Utilities.h"
#include "objects/Areacalc.h"
#include "objects/DisplayTexts.h"
#include "objects/ObjectFiles.h"
#include "objects/Waypointcfg.h"
#include "objects/Zone.h"
#include "platform/Messages.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

int Count(const ZoneEdit& edit)
{
    return static_cast<int>(edit.vertices.size());
}

// Hole starts after the vertex move with it: a vertex inserted after a
// ring's last one stays in that ring.
void ShiftStarts(ZoneEdit& edit, int after, int by)
{
    // The comparison is strict. With a hole starting at 4, inserting after 3 moves the start to 5,
    // so the new vertex 4 ends the outer ring. Removing vertex 4 itself leaves the start at 4,
    // where the hole's next vertex has moved up.
    for (int& start : edit.holeStarts)
        if (start > after)
            start += by;
}

QString CoordinateCell(const GeoPoint& p, bool latitude)
{
    const int decimals = std::clamp(Settings.CoordinatesDecPlaces, 0, 6);
    return latitude ? DisplayCoordinate(p.Lat, decimals) : DisplayCoordinate(p.Lon, decimals);
}

AreaRings AreaOf(const ZoneEdit& edit)
{
    AreaRings area;
    area.vertices = edit.vertices;
    area.rings = EditRings(edit);
    return area;
}

} // namespace

std::vector<std::pair<int, int>> EditRings(const ZoneEdit& edit)
{
    std::vector<std::pair<int, int>> rings;
    const int n = Count(edit);
    int start = 0;
    for (int next : edit.holeStarts) {
        // Clamping keeps the ranges in order and inside the vector even if holeStarts is not; a
        // ring may then come out empty. Starts 4 and 7 over 10 vertices give [0, 4), [4, 7) and
        // [7, 10).
        next = std::clamp(next, start, n);
        rings.emplace_back(start, next);
        start = next;
    }
    rings.emplace_back(start, n);
    return rings;
}

int RingOfVertex(const ZoneEdit& edit, int index)
{
    if (index < 0 || index >= Count(edit))
        return -1;
    const auto rings = EditRings(edit);
    for (size_t k = 0; k < rings.size(); ++k)
        if (index >= rings[k].first && index < rings[k].second)
            return static_cast<int>(k);
    return -1;
}

bool InsertVertexAfter(ZoneEdit& edit, int index, const GeoPoint& point)
{
    if (index < -1 || index >= Count(edit))
        return false;
    edit.vertices.insert(edit.vertices.begin() + (index + 1), point);
    ShiftStarts(edit, index, 1);
    return true;
}

bool RemoveVertex(ZoneEdit& edit, int index)
{
    const int ring = RingOfVertex(edit, index);
    if (ring < 0)
        return false;
    // The floor of three holds for each ring of a zone with holes, the outer one included. A zone
    // without holes has no floor and can be emptied vertex by vertex.
    if (!edit.holeStarts.empty()) {
        const auto [begin, end] = EditRings(edit)[static_cast<size_t>(ring)];
        if (end - begin <= 3)
            return false;
    }
    edit.vertices.erase(edit.vertices.begin() + index);
    ShiftStarts(edit, index, -1);
    return true;
}

bool MoveVertex(ZoneEdit& edit, int index, const GeoPoint& point)
{
    if (index < 0 || index >= Count(edit))
        return false;
    edit.vertices[static_cast<size_t>(index)] = point;
    return true;
}

bool MoveVertexLatitude(ZoneEdit& edit, int index, double latitude)
{
    if (index < 0 || index >= Count(edit))
        return false;
    const GeoPoint& p = edit.vertices[static_cast<size_t>(index)];
    // The new point is complete before MoveVertex overwrites the vertex that p refers to, so the
    // longitude is still the old one.
    return MoveVertex(edit, index, GeoPoint(latitude, p.Lon.Degrees()));
}

bool MoveVertexLongitude(ZoneEdit& edit, int index, double longitude)
{
    if (index < 0 || index >= Count(edit))
        return false;
    const GeoPoint& p = edit.vertices[static_cast<size_t>(index)];
    return MoveVertex(edit, index, GeoPoint(p.Lat.Degrees(), longitude));
}

void AppendToOuterRing(ZoneEdit& edit, const std::vector<GeoPoint>& points)
{
    for (const GeoPoint& p : points) {
        // Looked up again for each point, since each insertion moves the outer ring's end and
        // pushes the holes back. In an empty zone the end is 0, and index -1 then inserts at the
        // front.
        const int outerEnd = EditRings(edit)[0].second;
        InsertVertexAfter(edit, outerEnd - 1, p);
    }
}

std::vector<PolyEditRow> PolyEditRows(const ZoneEdit& edit)
{
    std::vector<PolyEditRow> rows;
    rows.reserve(edit.vertices.size());
    for (const auto& [begin, end] : EditRings(edit)) {
        for (int i = begin; i < end; ++i) {
            const GeoPoint& p = edit.vertices[static_cast<size_t>(i)];
            PolyEditRow row;
            // Numbers run on through all rings, so the number less one is the vertex index.
            row.number = QString::number(i + 1);
            row.latitude = CoordinateCell(p, true);
            row.longitude = CoordinateCell(p, false);
            // The last vertex of a ring must not measure to i + 1, which belongs to the next ring.
            // In a closed ring [4, 7), vertex 6 measures to vertex 4.
            const int next = i + 1 < end ? i + 1 : (edit.closed ? begin : -1);
            if (next < 0) {
                row.distance = row.bearing = QStringLiteral("-");
            } else {
                const GeoPoint& q = edit.vertices[static_cast<size_t>(next)];
                row.distance = DisplayDistanceText(p.RhumbDistance(q));
                row.bearing = DisplayCourseText(p.RhumbBearing(q));
            }
            rows.push_back(row);
        }
    }
    return rows;
}

double PolyEditLengthNm(const ZoneEdit& edit)
{
    double total = 0.0;
    for (const auto& [begin, end] : EditRings(edit)) {
        for (int i = begin; i + 1 < end; ++i)
            total += edit.vertices[static_cast<size_t>(i)].RhumbDistance(edit.vertices[static_cast<size_t>(i) + 1]);
        // A single vertex has no closing leg. Two vertices in a closed ring count their leg twice,
        // there and back.
        if (edit.closed && end - begin > 1)
            total += edit.vertices[static_cast<size_t>(end) - 1].RhumbDistance(
                edit.vertices[static_cast<size_t>(begin)]);
    }
    return total;
}

double PolyEditAreaNm2(const ZoneEdit& edit)
{
    const AreaRings area = AreaOf(edit);
    // Besides giving no area to fewer than three outer vertices, this ensures that front() below
    // has a vertex to return.
    if (area.rings[0].second - area.rings[0].first < 3)
        return 0.0;
    double latitude = 0.0, longitude = 0.0;
    // Without a proposed origin the area is reckoned about the first vertex.
    if (!ProposedAreaOrigin(area, latitude, longitude)) {
        const GeoPoint& first = edit.vertices.front();
        latitude = first.Lat.Degrees();
        longitude = first.Lon.Degrees();
    }
    return TopographicAreaNm2(area, latitude, longitude, 0.0);
}

QString PolyEditLengthText(const ZoneEdit& edit)
{
    return DisplayDistanceText(PolyEditLengthNm(edit));
}

QString PolyEditAreaText(const ZoneEdit& edit)
{
    const double factor = Settings.DistanceFactor;
    // An area takes the square of the length factor: at 1.852, one square nautical mile shows as
    // about 3.43.
    return DisplayDecimalText(PolyEditAreaNm2(edit) * factor * factor, std::clamp(Settings.DistancesDecPlaces, 0, 17))
           + QLatin1Char(' ') + Settings.DistanceUnitLabel.toQString() + QLatin1Char('2');
}

int AlphaPercent(int alpha)
{
    // The 0.5 rounds to the nearest percent: 255 gives 99.6 + 0.5, shown as 100, and 128 gives 50.
    return static_cast<int>(std::clamp(alpha, 0, 255) / 256.0 * 100.0 + 0.5);
}

int PercentAlpha(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // The formula would give 256 at 100 percent, one more than an alpha can be; 50 percent gives
    // 128.
    return percent == 100 ? 255 : static_cast<int>(percent * 0.01 * 256.0);
}

int FillChoice(const ZoneEdit& edit)
{
    // Should several flags be set, hatch goes before transparent and transparent before solid.
    return edit.hatch ? 1 : edit.transparent ? 2 : edit.solid ? 3 : 0;
}

void ChooseFill(ZoneEdit& edit, int choice)
{
    if (choice > 0)
        edit.closed = true;
    // At most one of the three flags ends up set, so FillChoice reads the same choice back.
    edit.hatch = choice == 1;
    edit.transparent = choice == 2;
    edit.solid = choice == 3;
}

void ChooseClosed(ZoneEdit& edit, bool closed)
{
    if (!closed) {
        // Fill and alarm go with the closed outline; closing the zone again does not bring them
        // back.
        ChooseFill(edit, 0);
        edit.active = false;
    }
    edit.closed = closed;
}

void ChoosePenStyle(ZoneEdit& edit, int style)
{
    // Any style other than 1 becomes 0.
    edit.penStyle = style == 1 ? 1 : 0;
    if (edit.penStyle == 1)
        edit.penWidth = 1;
}

void ChoosePenWidth(ZoneEdit& edit, int width)
{
    edit.penWidth = std::clamp(width, 1, 8);
    // The counterpart of the rule in ChoosePenStyle: the later choice wins, so width 3 picked
    // after style 1 puts the style back to 0.
    if (edit.penWidth > 1)
        edit.penStyle = 0;
}

QString ZoneNameTyped(const QString& text)
{
    QString name = text;
    // The string literal and the regular expression each need the backslash escaped, hence four
    // for one character.
    name.remove(QRegularExpression(QStringLiteral("[*/<>?\\\\]")));
    return name;
}

QString CircleRadiusText(double radiusNm)
{
    return DisplayDecimalText(radiusNm * Settings.DistanceFactor, 2) + QLatin1Char(' ')
           + Settings.DistanceUnitLabel.toQString();
}

bool CircleRadiusTyped(const QString& text, double& radiusNm)
{
    double value = 0.0;
    // a circle of no size would alarm everywhere
    if (!ReadTypedEntry(text, value, Settings.DistanceUnitLabel.toQString()) || !(value > 0.0)
        || !(Settings.DistanceFactor > 0.0))
        return false;
    const double nm = value / Settings.DistanceFactor;
    // Dividing by a very small or very large factor can leave the finite range or reach zero, so
    // the result is checked again before radiusNm is touched.
    if (!std::isfinite(nm) || !(nm > 0.0))
        return false;
    radiusNm = nm;
    return true;
}

QString CircleEditRefusal(const QString& latitude, const QString& longitude, const QString& radius,
                          const QString& openedRadius)
{
    if (QString why = CompactLatitudeProblem(latitude); !why.isEmpty())
        return why;
    if (QString why = CompactLongitudeProblem(longitude); !why.isEmpty())
        return why;
    double nm = 0.0;
    // A radius text left as it was opened is not read again. A radius of 0.004 shows as "0.00" at
    // factor 1 and would otherwise be refused although nobody changed it.
    if (radius != openedRadius && !CircleRadiusTyped(radius, nm)) {
        double any = 0.0;
        // CircleRadiusTyped returns the same false for different causes; reading the text once
        // more tells an unreadable entry from a number that is not above zero.
        if (!ReadTypedEntry(radius, any, Settings.DistanceUnitLabel.toQString()))
            return TypedEntryProblem(QStringLiteral("Raio"), radius);
        return QStringLiteral("Raio: deve ser maior que zero.");
    }
    return QString();
}

ZoneListRow ZoneListCells(const Zone& zone)
{
    ZoneListRow row;
    row.saved = zone.IsSaved() ? QString() : QStringLiteral("*");
    row.name = zone.GetName();
    if (zone.GetKind() == Zone::KindCircle) {
        row.kind = QStringLiteral("círculo");
        row.points = QStringLiteral("1");
        row.holes = QStringLiteral("0");
    } else {
        // Two vertices are listed as a line whether the zone is closed or not; any other count is
        // listed as a polygon.
        row.kind = zone.VertexCount() == 2 ? QStringLiteral("linha") : QStringLiteral("polígono");
        row.points = QString::number(zone.VertexCount());
        // The outer ring is among the rings but is no hole.
        row.holes = QString::number(zone.Rings().size() - 1);
    }
    return row;
}

QString ZoneSaveName(const Zone& zone)
{
    const QString file = zone.GetFileName();
    if (!file.isEmpty())
        return file;
    return ObjectFileStem(zone.GetName()) + QStringLiteral(".zon");
}

bool AddNewPolygonZone(GeoCanvas& view, const ZoneEdit& edit)
{
    // Tested before the name, so an empty copy does not raise the question.
    if (edit.vertices.empty())
        return false;
    if (!view.IsZoneNameFree(edit.name)
        && ShowMessage(LoadStr(2155), LoadStr(2156), MB_YESNOCANCEL, MB_ICONQUESTION) != IDYES)
        return false;
    return view.AddZoneFromPoints(Zone::KindPolygon, edit.name, edit.vertices, edit.colour, edit.penStyle,
                                  edit.penWidth, edit.closed, edit.hatch, edit.transparent, edit.alpha, edit.solid,
                                  edit.active, edit.alarmInside);
}
