/*
 * Carries out the external interface's requests on the chart canvas and the atlas. Names, times
 * and track or waypoint paths arrive as UTF-8 and are converted to QString on the way. Targets and
 * zones are looked up by name in each call and no pointer to them is kept, so one removed between
 * two calls is simply not found, and the change is then ignored.
 */
#include "links/ExtItfCanvasView.h"

#include "charts/Atlas.h"
#include "charts/Map.h"
#include "objects/Zone.h"
#include "traffic/Target.h"

namespace {

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

bool ExtItfCanvasView::HasTarget(const std::string& name)
{
    return canvas_.FindTarget(Text(name)) != nullptr;
}

void ExtItfCanvasView::AddTarget(const std::string& name, double latitude, double longitude, double course,
                                 double speed)
{
    canvas_.AddTarget(Text(name), latitude, longitude, course, speed);
}

// A name without a target is ignored, not created; AddTarget has to come first.
void ExtItfCanvasView::MoveTarget(const std::string& name, double latitude, double longitude)
{
    if (Target* t = canvas_.FindTarget(Text(name)))
        t->SetPosition(latitude, longitude);
}

void ExtItfCanvasView::SetTargetTime(const std::string& name, const std::string& timeText)
{
    if (Target* t = canvas_.FindTarget(Text(name)))
        t->SetTimeText(Text(timeText));
}

void ExtItfCanvasView::SetTargetSpeed(const std::string& name, double speed)
{
    if (Target* t = canvas_.FindTarget(Text(name)))
        t->SetSpeed(speed);
}

void ExtItfCanvasView::SetTargetCourse(const std::string& name, double course)
{
    if (Target* t = canvas_.FindTarget(Text(name)))
        t->SetCourse(course);
}

void ExtItfCanvasView::LoadTrack(const std::string& path)
{
    canvas_.LoadTrack(Text(path));
}

void ExtItfCanvasView::LoadWaypoints(const std::string& path)
{
    // Passed because the call takes it; its value is not used afterwards.
    int index = 0;
    canvas_.LoadWaypoint(Text(path), index);
}

// vertexCount is written only when the zone exists; for None the caller's value stays.
ExtItfView::ZoneKind ExtItfCanvasView::FindZone(const std::string& name, int& vertexCount)
{
    const Zone* zone = canvas_.FindZone(Text(name));
    if (!zone)
        return ZoneKind::None;
    vertexCount = zone->VertexCount();
    if (zone->GetKind() == Zone::KindCircle)
        return ZoneKind::Circle;
    // any other kind takes vertices like a polygon
    return ZoneKind::Polygon;
}

bool ExtItfCanvasView::AddBlankZone(const std::string& name, int vertexCount)
{
    return canvas_.AddBlankZone(Text(name), vertexCount);
}

void ExtItfCanvasView::SetZoneVertex(const std::string& name, int index, double latitude, double longitude)
{
    // An index outside 0 to VertexCount() - 1 is ignored: a zone of 4 vertices takes 0 to 3.
    if (Zone* zone = canvas_.FindZone(Text(name)); zone && index >= 0 && index < zone->VertexCount())
        zone->SetPoint(index, latitude, longitude);
}

void ExtItfCanvasView::SetZoneCircle(const std::string& name, std::optional<std::pair<double, double>> centre,
                                     std::optional<double> radius)
{
    Zone* zone = canvas_.FindZone(Text(name));
    // Vertex 0 holds the centre, so a zone without vertices cannot become a circle.
    if (!zone || zone->VertexCount() < 1)
        return;
    zone->SetType(Zone::KindCircle);
    if (radius)
        zone->radius = *radius;
    zone->hatch = true;
    double latitude = 0, longitude = 0;
    if (centre) {
        latitude = centre->first;
        // Without a new centre the present vertex 0 is read and set again below, so that a change
        // of radius alone also moves the rim.
        longitude = centre->second;
    } else if (!zone->GetPoint(0, latitude, longitude)) {
        return;
    }
    // setting the centre of a circle places its rim from the radius
    zone->SetPoint(0, latitude, longitude);
}

void ExtItfCanvasView::OpenCatalogChart(const std::string& identifier)
{
    const int index = atlas_.FindChart(identifier.c_str());
    if (index < 0)
        return;
    const Map* chart = atlas_.GetChart(index);
    // A catalogue entry may have no file path, and then nothing is opened.
    if (!chart || !chart->GetFilePath() || !*chart->GetFilePath())
        return;
    // The chart's path is in the system's local encoding, unlike the UTF-8 texts that go through
    // Text().
    if (!canvas_.OpenChart(QString::fromLocal8Bit(chart->GetFilePath()), true))
        return;
    // The limits are updated for the newly opened chart before the view is centred on it;
    // clientRect_ may be unset, and then this step is left out.
    if (clientRect_)
        canvas_.UpdateScrollLimits(clientRect_());
    canvas_.CenterOnChart();
}

void ExtItfCanvasView::GoToPosition(double latitude, double longitude)
{
    canvas_.GoToPosition(latitude, longitude, true);
}
