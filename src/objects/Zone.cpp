/*
 * Builds, edits, stores, draws and alarm-tests one area, either a polygon with hole rings or a
 * circle given by centre and rim point. Each vertex is held twice, in vertices_ and at the same
 * index in the inherited Points outline, while the inherited part table holds the index at which
 * each hole ring starts. Code that changes one must change the others and then call
 * VerticesChanged, which makes the screen caches and the prepared alarm rings stale. Rings turns
 * the flat vertex list into index ranges, and the alarm test, the file writer and the painter all
 * work from those. Loading goes through FromDocument, which adds points and holes in file order;
 * editing goes through SetRings or, for a circle, PlaceRim.
 */
#include "objects/Zone.h"

#include "geo/Geoobject.h"
#include "geo/ObjectHold.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectFiles.h"
#include "platform/DeviceContext.h"
#include "geo/Utilities.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

const QString kSection = QStringLiteral("Area");

// The reader's flag test in FromDocument looks for the leading S, so the two must change together.
QString YesNo(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

QString VertexText(const GeoPoint& p)
{
    return ObjectFileVertexText(p.Lat.Degrees(), p.Lon.Degrees());
}

// The leading integer of a value within limits; def when absent, empty or out of them.
int BoundedInt(const std::optional<QString>& value, int def, int low, int high)
{
    if (!value || value->isEmpty())
        return def;
    // The limits are checked on the double, before the cast, so a huge number cannot overflow the
    // int. Within limits the fraction is dropped: 2.9 gives 2, while 64.5 against a high of 64
    // gives def.
    const double v = ObjectFileNumber(*value);
    if (v < low || v > high)
        return def;
    return static_cast<int>(v);
}

} // namespace

double UnwrapLongitude(double longitude, double reference)
{
    // fmod keeps the sign of the difference and leaves it strictly between -360 and 360, so one
    // correction by a full turn is enough. For longitude -179 and reference 179 the difference is
    // -358, which becomes 2, and the result is 181.
    double d = std::fmod(longitude - reference, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d < -180.0)
        d += 360.0;
    return reference + d;
}

// Each longitude is unwrapped against the vertex before it, so a ring crossing the 180 degree
// meridian stays continuous: 179, -179, 178 with reference 179 become 179, 181, 178. The range
// must lie within vertices, as it is not checked here.
std::vector<QPointF> UnwrappedRing(const std::vector<GeoPoint>& vertices, int begin, int end,
                                   double referenceLongitude)
{
    std::vector<QPointF> ring;
    // Without the lower bound of 0, a reversed range would turn into an enormous size_t.
    ring.reserve(static_cast<size_t>(std::max(0, end - begin)));
    double previous = referenceLongitude;
    for (int i = begin; i < end; ++i) {
        const GeoPoint& p = vertices[static_cast<size_t>(i)];
        previous = UnwrapLongitude(p.Lon.Degrees(), previous);
        ring.emplace_back(previous, p.Lat.Degrees());
    }
    return ring;
}

Zone::Zone()
{
    scope = 1;
}

// The n vertices exist from the start because SetPoint replaces existing vertices and refuses an
// index beyond them.
Zone::Zone(const QString& name, int n)
{
    Name = name.left(MaxNameLength);
    kind_ = KindPolygon;
    SetColor(255, 0, 0);
    closed = true;
    Points.SetClosed();
    for (int i = 0; i < n; ++i)
        AddPoint(0.0, 0.0);
}

Zone::Zone(int kind, const QString& name, const std::vector<GeoPoint>& vertices, uint32_t colour, int penStyle_,
           int penWidth_, bool closed_, bool hatch_, bool transparent_, int alpha, bool solid_, bool active,
           bool alarmInside_)
{
    Name = name.left(MaxNameLength);
    SetColor(static_cast<int16_t>(colour & 0xff), static_cast<int16_t>((colour >> 8) & 0xff),
             static_cast<int16_t>((colour >> 16) & 0xff));
    penStyle = penStyle_;
    penWidth = penWidth_;
    closed = closed_;
    hatch = hatch_;
    transparent = transparent_;
    SetAlpha(static_cast<int16_t>(alpha & 0xff));
    solid = solid_;
    alarmInside = alarmInside_;
    if (active)
        SetActive();
    if (closed)
        Points.SetClosed();
    // kind_ is set only in these two branches, so another kind leaves it at 0 with no vertices.
    // Such a zone has no area and raises no alarm.
    if (kind == KindPolygon) {
        kind_ = KindPolygon;
        // every vertex: a long track made a zone must not close across early
        for (const GeoPoint& p : vertices)
            AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    } else if (kind == KindCircle) {
        kind_ = KindCircle;
        if (!vertices.empty())
            AddPoint(vertices[0].Lat.Degrees(), vertices[0].Lon.Degrees());
        if (vertices.size() > 1) {
            AddPoint(vertices[1].Lat.Degrees(), vertices[1].Lon.Degrees());
            // The radius is measured from the two points and not passed in. With a centre alone it
            // stays 0, so HasArea is false.
            radius = vertices[0].RhumbDistance(vertices[1]);
        }
    }
}

Zone::~Zone() = default;

// Must follow every change to vertices_ or the hole table. PreparedRings notices the new revision
// on its next use, whereas the two caches read from outside are dropped at once.
void Zone::VerticesChanged()
{
    ++revision_;
    screenCache.clear();
    shiftedCache = {};
}

// Clears positions, outline and hole table together, as a leftover hole start would point into
// vertices that are gone. Kind, colours, flags and radius stay as they are.
void Zone::Empty()
{
    vertices_.clear();
    Points.Clear();
    ClearOutlineParts();
    VerticesChanged();
}

const GeoPoint* Zone::GetVertex(int index) const
{
    if (index < 0 || index >= VertexCount())
        return nullptr;
    return &vertices_[static_cast<size_t>(index)];
}

// The outline takes the point first, since it may refuse it. A refusal empties the whole zone, so
// a false here means the earlier vertices are lost too.
bool Zone::AddPoint(double latitude, double longitude)
{
    const GeoPoint p(latitude, longitude);
    if (Points.AppendPoint(p) < 0) {
        Empty();
        return false;
    }
    vertices_.push_back(p);
    VerticesChanged();
    return true;
}

bool Zone::AddHole()
{
    if (kind_ == KindCircle || GetOutlinePartCount() >= MaxOutlineParts)
        return false;
    // Start of the ring now being filled: the outer ring's 0, or the latest hole's start. With 4
    // outer vertices the first call sees 4 - 0 and opens a hole at index 4; a second call straight
    // after sees 4 - 4 = 0 and is refused.
    const int ringStart = GetOutlinePartCount() == 0 ? 0 : GetOutlinePartStart(GetOutlinePartCount() - 1);
    if (VertexCount() - ringStart < 3)
        return false;
    if (!AddOutlinePart(VertexCount()))
        return false;
    VerticesChanged();
    return true;
}

// Refused on a zone with holes, because removing one vertex would shift the start index of the
// rings behind it.
bool Zone::DeletePoint(int index)
{
    if (GetOutlinePartCount() > 0)
        return false;
    MarkUnsaved();
    if (!Points.RemovePoint(index))
        return false;
    if (kind_ == KindPolygon) {
        if (index >= 0 && index < VertexCount())
            vertices_.erase(vertices_.begin() + index);
    } else {
        // A circle cannot do with one of its two points, so deleting either clears both.
        vertices_.clear();
        Points.Clear();
    }
    VerticesChanged();
    return true;
}

std::vector<std::pair<int, int>> Zone::Rings() const
{
    std::vector<std::pair<int, int>> rings;
    const int n = VertexCount();
    int start = 0;
    for (int k = 0; k < GetOutlinePartCount(); ++k) {
        // The clamp keeps ranges ascending and inside the vertex list even when a stored start is
        // not. For 10 vertices and starts 4 and 7 the result is [0,4), [4,7), [7,10). The closing
        // entry is added unconditionally, so callers may use rings[0] even on an empty zone.
        const int next = std::clamp(GetOutlinePartStart(k), start, n);
        rings.emplace_back(start, next);
        start = next;
    }
    rings.emplace_back(start, n);
    return rings;
}

void Zone::SetClosed(bool on)
{
    closed = on;
    if (on)
        Points.SetClosed();
    else
        Points.ClearClosed();
}

// For a polygon only the outer ring counts, and the closed flag plays no part: three or more
// vertices are enough.
bool Zone::HasArea() const
{
    if (kind_ == KindCircle)
        return VertexCount() >= 1 && radius > 0.0 && std::isfinite(radius);
    if (kind_ != KindPolygon)
        return false;
    const auto rings = Rings();
    return rings[0].second - rings[0].first >= 3;
}

// Returns the cached rings while their revision matches and rebuilds them otherwise. prepared_
// starts at a revision of all ones and revision_ at 0, so the first call builds. The reference
// returned is to the member itself, whose contents change on the next rebuild.
const Zone::Prepared& Zone::PreparedRings() const
{
    if (prepared_.revision == revision_)
        return prepared_;
    prepared_.rings.clear();
    prepared_.referenceLongitude = vertices_.empty() ? 0.0 : vertices_[0].Lon.Degrees();
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    bool first = true;
    for (const auto& [begin, end] : Rings()) {
        // every ring unwrapped from the outer ring's vertex 0, so that holes
        // and position share one longitude frame
        double reference = prepared_.referenceLongitude;
        // A hole's first longitude is brought near the outer ring's first one. With an outer ring
        // starting at 179, a hole starting at -179 is placed at 181 and not a full turn away. An
        // empty ring has no first vertex to read.
        if (begin < end)
            reference = UnwrapLongitude(vertices_[static_cast<size_t>(begin)].Lon.Degrees(), reference);
        prepared_.rings.push_back(UnwrappedRing(vertices_, begin, end, reference));
        // The box covers the outer ring alone, because a hole can only take area away from it.
        if (first) {
            for (const QPointF& p : prepared_.rings.back()) {
                minX = std::min(minX, p.x());
                maxX = std::max(maxX, p.x());
                minY = std::min(minY, p.y());
                maxY = std::max(maxY, p.y());
            }
            first = false;
        }
    }
    // Latitude grows upwards but is stored as y, so top() is the southern edge and bottom() the
    // northern one. An empty outer ring gets a null box in place of the 1e300 start values.
    prepared_.box = prepared_.rings[0].empty() ? QRectF() : QRectF(QPointF(minX, minY), QPointF(maxX, maxY));
    prepared_.revision = revision_;
    return prepared_;
}

bool Zone::IsAlarmPosition(double latitude, double longitude, bool inside) const
{
    // Without an area or a finite position the answer is false for both senses, so an empty zone
    // does not alarm for being outside it.
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !HasArea())
        return false;
    if (kind_ == KindCircle) {
        const double d = GeoPoint(latitude, longitude).RhumbDistance(vertices_[0]);
        // A position exactly on the rim satisfies both senses.
        return inside ? d <= radius : d >= radius;
    }
    const Prepared& rings = PreparedRings();
    // The position must be in the same longitude frame as the rings: with a reference of 179, a
    // vessel at -179 is tested as 181.
    const double x = UnwrapLongitude(longitude, rings.referenceLongitude);
    const Utilities util;
    // A cheap box test that spares the vertex-by-vertex one for positions well away from the zone.
    bool in = x >= rings.box.left() && x <= rings.box.right() && latitude >= rings.box.top()
              && latitude <= rings.box.bottom();
    if (in) {
        const auto& outer = rings.rings[0];
        in = util.PointInPolygon(outer.data(), static_cast<int>(outer.size()), x, latitude);
        // A position within a hole counts as outside the zone. The loop ends at the first hole
        // that holds it.
        for (size_t k = 1; in && k < rings.rings.size(); ++k) {
            const auto& hole = rings.rings[k];
            if (util.PointInPolygon(hole.data(), static_cast<int>(hole.size()), x, latitude))
                in = false;
        }
    }
    return inside ? in : !in;
}

// True means that the zone's alarm condition is met, which is not the same as lying inside: with
// alarmInside false, a position outside gives true.
bool Zone::ContainsPosition(double latitude, double longitude) const
{
    return IsAlarmPosition(latitude, longitude, alarmInside);
}

// A circle reports its centre and rim even when they are not both stored; GetPoint then returns
// false for the missing one and leaves its outputs untouched.
int Zone::GetPointCount() const
{
    return kind_ == KindCircle ? 2 : VertexCount();
}

bool Zone::GetPoint(int index, double& latitude, double& longitude) const
{
    const GeoPoint* p = GetVertex(index);
    if (!p)
        return false;
    latitude = p->Lat.Degrees();
    longitude = p->Lon.Degrees();
    return true;
}

// Puts the rim point due north of the centre at the current radius. A minute of latitude is one
// nautical mile, so a radius of 30 moves it by 30 / 60 = 0.5 degrees. The centre and radius must
// be set before the call.
void Zone::PlaceRim()
{
    if (vertices_.empty())
        return;
    const GeoPoint rim(vertices_[0].Lat.Degrees() + radius / 60.0, vertices_[0].Lon.Degrees());
    if (vertices_.size() < 2) {
        vertices_.push_back(rim);
        Points.AppendPoint(rim);
    } else {
        vertices_[1] = rim;
        Points.ReplacePoint(1, rim);
    }
    VerticesChanged();
}

bool Zone::SetPoint(int index, double latitude, double longitude)
{
    if (!std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    MarkUnsaved();
    if (index < 0 || index >= VertexCount())
        return false;
    const GeoPoint p(latitude, longitude);
    vertices_[static_cast<size_t>(index)] = p;
    Points.ReplacePoint(index, p);
    VerticesChanged();
    // Moving the centre carries the rim along and keeps the radius, though the rim goes back to
    // due north. Moving the rim keeps the centre and changes the radius.
    if (kind_ == KindCircle) {
        if (index == 0)
            PlaceRim();
        else if (index == 1)
            radius = vertices_[0].RhumbDistance(vertices_[1]); // as a reload of the file gives it
    }
    return true;
}

std::vector<int> Zone::HoleStarts() const
{
    std::vector<int> starts;
    const auto rings = Rings();
    for (size_t k = 1; k < rings.size(); ++k)
        starts.push_back(rings[k].first);
    return starts;
}

// All checks come before the first clear, so a refused table leaves the zone as it was; a point
// refused by the outline later on empties it. The vertices argument must not be vertices_ itself,
// which is cleared before the argument is read.
bool Zone::SetRings(const std::vector<GeoPoint>& vertices, const std::vector<int>& holeStarts)
{
    if (kind_ == KindCircle || static_cast<int>(holeStarts.size()) > MaxOutlineParts)
        return false;
    const int n = static_cast<int>(vertices.size());
    if (!holeStarts.empty()) {
        int previous = 0;
        for (int start : holeStarts) {
            // Each start closes the ring before it, so the gap is that ring's size. For 10
            // vertices, starts 4 and 7 give rings of 4, 3 and 3 and pass; 4 and 6 give a ring of 2
            // and fail. Negative or descending starts fail by the same test.
            if (start - previous < 3)
                return false;
            previous = start;
        }
        if (n - previous < 3)
            return false;
    }
    Points.Clear();
    ClearOutlineParts();
    vertices_.clear();
    for (const GeoPoint& p : vertices) {
        if (Points.AppendPoint(p) < 0) {
            Empty();
            return false;
        }
        vertices_.push_back(p);
    }
    for (int start : holeStarts)
        AddOutlinePart(start);
    // The outline has been rebuilt, so the zone's closed flag is applied to it again.
    SetClosed(closed);
    MarkUnsaved();
    VerticesChanged();
    return true;
}

// Copies the zone into a ZoneEdit, runs the dialog on that copy and writes it back once accepted.
// Polygon vertices also arrive while the dialog is open, through verticesChanged. Returns false
// when there is no dialog, the kind is unknown, the user declines or the zone has gone.
bool Zone::EditProperties(int pointIndex)
{
    ObjectDialogs* dialogs = InstalledObjectDialogs();
    if (!dialogs || (kind_ != KindPolygon && kind_ != KindCircle))
        return false;
    ZoneEdit edit;
    edit.circle = kind_ == KindCircle;
    edit.selectedVertex = pointIndex;
    edit.name = GetName();
    int16_t r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    // Packs red into the low byte, then green, then blue: 255, 128, 0 gives 255 + 128 * 256 =
    // 33023. The unpacking after the dialog mirrors this.
    edit.colour = static_cast<uint32_t>(r & 0xff) | static_cast<uint32_t>(g & 0xff) << 8
                  | static_cast<uint32_t>(b & 0xff) << 16;
    edit.penStyle = penStyle;
    edit.penWidth = penWidth;
    edit.closed = closed;
    edit.hatch = hatch;
    edit.transparent = transparent;
    edit.solid = solid;
    edit.alpha = GetAlpha() & 0xff;
    edit.active = IsActive();
    edit.alarmInside = alarmInside;
    edit.scope = scope;
    edit.radiusNm = radius;
    edit.source = this;
    // The dialog gets a circle's centre alone, since the rim follows from centre and radius
    // through PlaceRim.
    if (edit.circle) {
        edit.vertices.assign(vertices_.begin(), vertices_.begin() + std::min<size_t>(1, vertices_.size()));
    } else {
        edit.vertices = vertices_;
        edit.holeStarts = HoleStarts();
    }
    // The navigation cycle runs while the editor is open and may unload this
    // zone: nothing below touches it once it is gone.
    const ObjectHold<Zone> held(this);
    if (!edit.circle)
        edit.verticesChanged = [&held](const ZoneEdit& now) {
            if (Zone* zone = held.Get())
                zone->SetRings(now.vertices, now.holeStarts);
        };
    screenCache.clear();
    editing = true;
    const bool ok = dialogs->EditZone(edit);
    // This test has to come before any member is touched, the editing flag included, as this may
    // already be destroyed.
    if (!held.Get())
        return false;
    editing = false;
    if (!ok)
        return false;
    // Keeps the two defined bits, own vessel and targets.
    scope = edit.scope & 3;
    SetColor(static_cast<int16_t>(edit.colour & 0xff), static_cast<int16_t>((edit.colour >> 8) & 0xff),
             static_cast<int16_t>((edit.colour >> 16) & 0xff));
    penStyle = edit.penStyle;
    penWidth = edit.penWidth;
    Name = edit.name.left(MaxNameLength);
    hatch = edit.hatch;
    transparent = edit.transparent;
    SetAlpha(static_cast<int16_t>(edit.alpha & 0xff));
    if (edit.circle) {
        // A negative or non-finite radius is ignored and the previous one kept.
        if (std::isfinite(edit.radiusNm) && edit.radiusNm >= 0.0)
            radius = edit.radiusNm;
        if (!edit.vertices.empty()) {
            if (vertices_.empty()) {
                vertices_.push_back(edit.vertices[0]);
                Points.AppendPoint(edit.vertices[0]);
            } else {
                vertices_[0] = edit.vertices[0];
                Points.ReplacePoint(0, edit.vertices[0]);
            }
        }
        PlaceRim();
    } else {
        // closed has to be set before SetRings, which applies the member to the rebuilt outline.
        closed = edit.closed;
        solid = edit.solid;
        SetRings(edit.vertices, edit.holeStarts);
    }
    // The alarm sense is taken over for an active zone only; an inactive one keeps its former
    // setting.
    if (edit.active) {
        SetActive();
        alarmInside = edit.alarmInside;
    } else {
        ClearActive();
    }
    MarkUnsaved();
    SetClosed(closed);
    return true;
}

void Zone::ToDocument(IniDocument& document) const
{
    const auto set = [&](const QString& key, const QString& value) { document.Set(kSection, key, value); };
    set(QStringLiteral("Name"), GetName());
    set(QStringLiteral("Type"), kind_ == KindCircle ? QStringLiteral("CIRCULAR") : QStringLiteral("POLY"));
    // The outer ring starts at 0, so its vertex indices serve directly as P0, P1 and so on. A
    // circle is written as P0 for the centre and P1 for the rim with no radius key; the reader
    // measures it again.
    const auto rings = Rings();
    for (int i = rings[0].first; i < rings[0].second; ++i)
        set(QStringLiteral("P%1").arg(i), VertexText(vertices_[static_cast<size_t>(i)]));
    const int holes = static_cast<int>(rings.size()) - 1;
    set(QStringLiteral("NumBuracos"), QString::number(holes));
    for (int k = 0; k < holes; ++k) {
        // Hole vertices are numbered from 0 within their hole: with 4 outer vertices, vertex 5 is
        // written as Buraco0P1.
        const auto [begin, end] = rings[static_cast<size_t>(k) + 1];
        for (int i = begin; i < end; ++i)
            set(QStringLiteral("Buraco%1P%2").arg(k).arg(i - begin), VertexText(vertices_[static_cast<size_t>(i)]));
    }
    int16_t r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    set(QStringLiteral("Color"), ObjectFileColourText(r, g, b));
    set(QStringLiteral("Trace"), QString::number(penStyle));
    set(QStringLiteral("Thickness"), QString::number(penWidth));
    set(QStringLiteral("Hatch"), YesNo(hatch));
    set(QStringLiteral("Transparent"), YesNo(transparent));
    set(QStringLiteral("AlphaBlend"), QString::number(GetAlpha()));
    set(QStringLiteral("Solid"), YesNo(solid));
    set(QStringLiteral("Closed"), YesNo(closed));
    set(QStringLiteral("Active"), YesNo(IsActive()));
    set(QStringLiteral("InAlarm"), YesNo(alarmInside));
    set(QStringLiteral("Visible"), YesNo(IsVisible()));
    set(QStringLiteral("Scope"), QString::number(scope));
}

bool Zone::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    return SaveObjectDocument(
        *this, fileName,
        [this](IniDocument& d) {
            ToDocument(d);
            return true;
        },
        staged);
}

// Settings are read first, then the outer ring, then the holes, because AddPoint and AddHole build
// the rings in that order. Missing settings fall back to defaults, while a malformed colour,
// vertex or hole count makes the load fail.
bool Zone::FromDocument(const IniDocument& document)
{
    const auto value = [&](const QString& key) { return document.Value(kSection, key); };
    const auto flag = [&](const char* key) {
        const auto v = value(QLatin1String(key));
        return v && v->startsWith(QLatin1Char('S'), Qt::CaseInsensitive);
    };
    Empty();
    Name = value(QStringLiteral("Name")).value_or(QString()).left(MaxNameLength);
    // A Type that is absent or unknown reads as a polygon.
    kind_ = value(QStringLiteral("Type")).value_or(QString()).compare(QLatin1String("CIRCULAR"), Qt::CaseInsensitive) == 0
                ? KindCircle
                : KindPolygon;
    const auto colour = value(QStringLiteral("Color"));
    // A missing or empty colour gives blue.
    int16_t r = 0, g = 0, b = 255;
    if (colour && !colour->isEmpty() && !ObjectFileColour(*colour, r, g, b))
        return false;
    SetColor(r, g, b);
    penStyle = BoundedInt(value(QStringLiteral("Trace")), 0, 0, 1);
    penWidth = BoundedInt(value(QStringLiteral("Thickness")), 1, 1, 64);
    if (penWidth == 0)
        penWidth = 1;
    hatch = flag("Hatch");
    transparent = flag("Transparent");
    SetAlpha(static_cast<int16_t>(BoundedInt(value(QStringLiteral("AlphaBlend")), 128, 0, 255)));
    solid = flag("Solid");
    closed = flag("Closed");
    if (flag("Active"))
        SetActive();
    else
        ClearActive();
    alarmInside = flag("InAlarm");
    // Unlike the other flags, which are off unless they start with S, a zone is visible unless
    // this starts with N.
    const auto visible = value(QStringLiteral("Visible"));
    SetVisible(!(visible && visible->startsWith(QLatin1Char('N'), Qt::CaseInsensitive)));
    scope = BoundedInt(value(QStringLiteral("Scope")), 3, 0, 3);
    SetClosed(closed);

    const auto readRing = [&](const std::function<QString(int)>& key) {
        // A ring ends at its first absent or empty key, so vertices after a gap in the numbering
        // are not read.
        for (int i = 0;; ++i) {
            const auto v = value(key(i));
            if (!v || v->isEmpty())
                return true;
            double latitude = 0.0, longitude = 0.0;
            if (!ObjectFileVertex(*v, latitude, longitude) || !AddPoint(latitude, longitude))
                return false;
        }
    };
    bool ok = readRing([](int i) { return QStringLiteral("P%1").arg(i); });
    const auto holesText = value(QStringLiteral("NumBuracos"));
    double holes = holesText && !holesText->isEmpty() ? ObjectFileNumber(*holesText) : 0.0;
    // The floor comparison refuses fractions such as 2.5 and also NaN, which is unequal to itself.
    if (holes < 0 || holes > MaxOutlineParts || holes != std::floor(holes))
        ok = false;
    for (int k = 0; ok && k < static_cast<int>(holes); ++k) {
        // AddHole must come first so that the vertices read next fall into the new ring. It also
        // checks the size of the ring before it and refuses a circle, so a circular zone with a
        // hole count above 0 fails to load.
        ok = AddHole() && readRing([k](int i) { return QStringLiteral("Buraco%1P%2").arg(k).arg(i); });
        // AddHole checks just the ring before the new one, so the last hole would otherwise go
        // unchecked.
        if (ok && VertexCount() - GetOutlinePartStart(k) < 3)
            ok = false;
    }
    // A half-read outline must not stay behind as an active alarm zone.
    if (!ok) {
        Empty();
        ClearActive();
        return false;
    }
    if (kind_ == KindCircle && VertexCount() >= 2)
        radius = vertices_[0].RhumbDistance(vertices_[1]);
    return true;
}

bool Zone::LoadFromFile(const QString& fileName)
{
    return LoadObjectDocument(*this, fileName, [this](const IniDocument& d) { return FromDocument(d); });
}

void Zone::FillTransparent(DeviceContext& dc, const ::Region& region) const
{
    int16_t r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    // A small tile of plain colour is enough, as it is stretched over the region's bounding box
    // and the clip cuts it to shape.
    QImage tint(16, 16, QImage::Format_RGB32);
    tint.fill(NightColour(r, g, b));
    dc.SelectClipRegion(&region);
    const QRect box = region.Box();
    dc.AlphaBlend(box.left(), box.top(), box.width(), box.height(), tint, 0, 0, 16, 16, GetAlpha() & 0xff, false);
    // Lifts the clip so that later drawing is not confined to this zone.
    dc.SelectClipRegion(nullptr);
}

// The points are screen positions in vertex order, and count bounds each access to them. Of the
// fill flags, transparent wins over solid and solid over hatch; without one of them, the outline
// alone is drawn.
bool Zone::DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                     int bottom)
{
    if (!IsVisible() || !points || count <= 0)
        return true;
    int16_t r = 0, g = 0, b = 0;
    GetColor(r, g, b);
    const QColor colour = NightColour(r, g, b);
    if (kind_ == KindPolygon) {
        if (IsPolylineOutside(points, count, left, top, right, bottom, closed))
            return true;
        SelectedPen pen(dc, Pen::Make(penStyle == 1 ? PenStyle::Dash : PenStyle::Solid, penWidth, colour));
        const bool holes = GetOutlinePartCount() > 0;
        ::Region region;
        if (holes || transparent) {
            const auto ringRegion = [&](int begin, int end) {
                std::vector<QPoint> ring;
                // Neighbouring vertices that land on the same pixel are merged, and the range is
                // cut to the points really passed in.
                for (int i = std::max(0, begin); i < std::min(end, count); ++i)
                    if (ring.empty() || ring.back() != points[i])
                        ring.push_back(points[i]);
                return ::Region::Polygon(ring.data(), static_cast<int>(ring.size()));
            };
            const auto rings = Rings();
            region = ringRegion(rings[0].first, rings[0].second);
            // Xor cuts a hole out: a pixel in both the outer ring and a hole is covered twice and
            // drops out, one in the outer ring alone remains.
            for (size_t k = 1; k < rings.size(); ++k)
                region = region.Combined(ringRegion(rings[k].first, rings[k].second), RegionCombine::Xor);
        }
        if (transparent) {
            FillTransparent(dc, region);
        } else if (solid) {
            const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
            if (holes) {
                dc.FillRegion(region, Brush::Solid(colour));
            } else {
                SelectedBrush brush(dc, Brush::Solid(colour));
                dc.Polygon(points, count);
            }
            dc.SetBkMode(oldMode);
        } else if (hatch) {
            DrawHatchPasses(dc, HatchStyle::BDiagonal, colour, [&] {
                if (holes)
                    dc.FillRegion(region, dc.CurrentBrush());
                else
                    dc.Polygon(points, count);
            });
        } else {
            SelectedBrush brush(dc, Brush::Hollow());
            if (!closed)
                dc.Polyline(points, count);
            else if (!holes)
                dc.Polygon(points, count);
            else
                for (const auto& [begin, end] : Rings()) // the rings' outlines: nothing else would show
                    dc.Polygon(points + begin, std::min(end, count) - begin);
        }
        return true;
    }
    if (kind_ == KindCircle && count >= 2) {
        const QPoint c = points[0];
        const double dx = points[1].x() - c.x();
        const double dy = points[1].y() - c.y();
        const double rr = std::trunc(std::sqrt(dx * dx + dy * dy));
        // Far zoomed in, the radius can exceed what an int holds; the limit keeps the cast below
        // defined.
        if (rr > 1e9)
            return true;
        const int rad = static_cast<int>(rr);
        // Skips a circle whose bounding square lies wholly outside the view.
        if (c.x() + rad < left || c.x() - rad > right || c.y() + rad < top || c.y() - rad > bottom)
            return true;
        SelectedPen pen(dc, Pen::Make(penStyle == 1 ? PenStyle::Dash : PenStyle::Solid, penWidth, colour));
        // A small cross marks the centre, three pixels to each side.
        dc.MoveTo(c.x() - 3, c.y());
        dc.LineTo(c.x() + 3, c.y());
        dc.MoveTo(c.x(), c.y() - 3);
        dc.LineTo(c.x(), c.y() + 3);
        // solid is not consulted for a circle, and a hatched one of 32768 pixels or more in radius
        // falls through to the plain outline.
        if (transparent) {
            FillTransparent(dc, ::Region::Ellipse(c.x() - rad, c.y() - rad, c.x() + rad, c.y() + rad));
        } else if (hatch && rad < 32768) {
            DrawHatchPasses(dc, HatchStyle::BDiagonal, colour, [&] { dc.Ellipse(c.x() - rad, c.y() - rad, c.x() + rad, c.y() + rad); });
        } else {
            SelectedBrush brush(dc, Brush::Hollow());
            dc.Ellipse(c.x() - rad, c.y() - rad, c.x() + rad, c.y() + rad);
        }
    }
    return true;
}
