/*
 * Keeps an ordered list of references to waypoints and stores it as one section with a name, a
 * comment and the keys Wp0, Wp1 and so on. Adding, inserting and removing set the unsaved mark;
 * lookups work by leg index or by the first visit of a waypoint. Saving writes the waypoint files
 * first and the route file after them. Loading resolves each stored path to a waypoint already
 * read, one the caller knows, or a new one, and on failure deletes those it made.
 */
#include "objects/Route.h"

#include "geo/Utilities.h"
#include "objects/ObjectFiles.h"
#include "objects/Waypoint.h"
#include "platform/DeviceContext.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <vector>

namespace {

const QString kSection = QStringLiteral("Route");
constexpr int kWaypointExtension = 7501;

// Saving and loading both build their keys here, counting from 0, so a change of form would make
// existing route files read as empty.
QString WpKey(int i)
{
    return QStringLiteral("Wp%1").arg(i);
}

} // namespace

Route::Route() = default;

Route::~Route()
{
    // Drops the references only; the waypoints live on.
    waypoints.RemoveAll();
}

bool Route::AddWaypoint(WayPoint* waypoint)
{
    // Any result but 1 from Append counts as a refusal and leaves the saved flag as it was.
    if (!waypoint || waypoints.Append(waypoint) != 1)
        return false;
    MarkUnsaved();
    return true;
}

bool Route::InsertWaypoint(int index, WayPoint* waypoint)
{
    if (!waypoint || !waypoints.InsertAt(index, waypoint))
        return false;
    MarkUnsaved();
    return true;
}

bool Route::RemoveWaypoint(WayPoint* waypoint)
{
    // Only the first visit goes: removing A from A, B, A leaves B, A.
    const int i = IndexOfWaypoint(waypoint);
    if (i < 0)
        return false;
    waypoints.RemoveAt(i);
    MarkUnsaved();
    return true;
}

void Route::ClearWaypoints()
{
    // Unlike the single edits this sets no unsaved mark. A failed load uses it too.
    waypoints.RemoveAll();
}

int Route::WaypointCount() const
{
    return waypoints.Count();
}

WayPoint* Route::WaypointAt(int index) const
{
    return waypoints.GetAt(index);
}

bool Route::HasWaypoint(const WayPoint* waypoint) const
{
    return IndexOfWaypoint(waypoint) >= 0;
}

int Route::IndexOfWaypoint(const WayPoint* waypoint) const
{
    // Stops a null argument from matching an empty slot. Waypoints are compared by address, so two
    // objects with the same name stay different.
    if (!waypoint)
        return -1;
    for (int i = 0; i < waypoints.Count(); ++i)
        if (waypoints.GetAt(i) == waypoint)
            return i;
    return -1;
}

WayPoint* Route::WaypointBefore(int legIndex) const
{
    // The first visit has nothing before it: with three waypoints, leg indexes 1 and 2 give an
    // answer.
    if (legIndex < 1 || legIndex >= waypoints.Count())
        return nullptr;
    return waypoints.GetAt(legIndex - 1);
}

WayPoint* Route::WaypointAfter(int legIndex) const
{
    // The last visit has nothing after it: with three waypoints, leg indexes 0 and 1 give an
    // answer.
    if (legIndex < 0 || legIndex >= waypoints.Count() - 1)
        return nullptr;
    return waypoints.GetAt(legIndex + 1);
}

WayPoint* Route::WaypointBefore(const WayPoint* waypoint) const
{
    const int i = IndexOfWaypoint(waypoint);
    return i < 0 ? nullptr : WaypointBefore(i);
}

WayPoint* Route::WaypointAfter(const WayPoint* waypoint) const
{
    const int i = IndexOfWaypoint(waypoint);
    return i < 0 ? nullptr : WaypointAfter(i);
}

void Route::SetWorkArea(const QString& fileName)
{
    for (int i = 0; i < waypoints.Count(); ++i)
        if (WayPoint* w = waypoints.GetAt(i))
            w->SetWorkArea(fileName);
}

int Route::GetPointCount() const
{
    return WaypointCount();
}

bool Route::GetPoint(int index, double& latitude, double& longitude) const
{
    const WayPoint* w = WaypointAt(index);
    return w && w->GetPositionDegrees(latitude, longitude);
}

int Route::GetKind() const
{
    return 5;
}

bool Route::DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                      int bottom)
{
    // A route wholly outside the rectangle needs no drawing and still returns true, as a drawn one
    // does.
    if (IsPolylineOutside(points, count, left, top, right, bottom, false))
        return true;
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, NightColour(127, 0, 127)));
    for (int k = 0; k + 1 < count; ++k) {
        // Relies on points being in waypoint order, so that point k + 1 belongs to the waypoint
        // the leg runs to. That waypoint decides the arrow head: 6 when its symbol is hidden, else
        // 15.
        const WayPoint* next = WaypointAt(k + 1);
        const int head = next && next->IsSymbolHidden() ? 6 : 15;
        Utilities().DrawArrow(dc, points[k].x(), points[k].y(), points[k + 1].x(), points[k + 1].y(), left, top,
                              right, bottom, head);
    }
    return true;
}

bool Route::SaveToFile(const QString& fileName, StagedFiles* staged)
{
    QString folder;
    QString file;
    // When the name can't be split, the folder is empty for the file names chosen below.
    if (Utilities().SplitPath(NormalizeSeparators(fileName), folder, file) != 0)
        folder.clear();
    const QString extension = LoadStr(kWaypointExtension).isEmpty() ? QStringLiteral("wpt")
                                                                     : LoadStr(kWaypointExtension);
    IniDocument document;
    document.Set(kSection, QStringLiteral("Name"), GetName());
    document.Set(kSection, QStringLiteral("Comment"), GetComment());
    bool allWritten = true;
    for (int i = 0; i < waypoints.Count(); ++i) {
        WayPoint* w = waypoints.GetAt(i);
        if (!w)
            continue;
        QString path = w->GetFileName();
        // A waypoint that has no file yet gets a free name in the route's folder, made from its
        // own name.
        if (path.isEmpty())
            path = FreeObjectFileName(folder, w->GetName(), extension);
        document.Set(kSection, WpKey(i), path);
        // One failed waypoint doesn't stop the others, and the route file is still attempted; the
        // failure only shows in the result, and the route then doesn't take the new file name.
        if (!w->IsSaved() && !w->SaveToFile(path, staged))
            allWritten = false;
    }
    if (!SaveObjectFile(fileName, document, staged) || !allWritten)
        return false;
    SetFileName(fileName);
    return true;
}

bool Route::LoadFromFile(const QString& fileName)
{
    return LoadFromFile(fileName, {});
}

bool Route::LoadFromFile(const QString& fileName, const std::function<WayPoint*(const QString&)>& known)
{
    Name = GetPrivateProfileString(kSection, QStringLiteral("Name"), QString(), 80, fileName);
    TakeComment(GetPrivateProfileString(kSection, QStringLiteral("Comment"), QString(), 255, fileName));
    std::vector<QString> stored;
    for (int n = 0;; ++n) {
        const QString value = GetPrivateProfileString(kSection, WpKey(n), QString(), 255, fileName);
        // The first missing or empty key ends the list.
        if (value.isEmpty())
            break;
        stored.push_back(value);
    }
    // file names that several different stored paths share
    QHash<QString, QSet<QString>> pathsByName;
    // Sets count different paths, so a waypoint visited twice isn't shared, while a/x.wpt and
    // b/x.wpt are two paths under one name. Lower case makes the comparison ignore case.
    for (const QString& s : stored)
        pathsByName[StoredFileName(s).toLower()].insert(StoredPathOnDisk(s).toLower());
    QString folder;
    QString file;
    const QString routeFile = NormalizeSeparators(fileName);
    const QString beside = Utilities().SplitPath(routeFile, folder, file) == 0 ? folder + QLatin1Char('/') : QString();
    std::vector<WayPoint*> made; // nobody else holds them until the load succeeds
    QHash<QString, WayPoint*> byFile; // the waypoint of each file read, by its path
    auto fail = [&]() {
        // The references go before the objects, so the list never points at deleted waypoints.
        // Those that came from known aren't in made and survive.
        ClearWaypoints();
        for (WayPoint* done : made)
            delete done;
        return false;
    };
    for (const QString& s : stored) {
        const QString besidePath = beside + StoredFileName(s);
        const QString storedPath = StoredPathOnDisk(s);
        const bool shared = pathsByName[StoredFileName(s).toLower()].size() > 1;
        const QString first = shared ? storedPath : besidePath;
        const QString second = shared ? besidePath : storedPath;
        // Only the first choice is tested; when it is missing the second is taken as it is, and
        // reading it decides.
        const QString path = FileExists(first) ? first : second;
        const QString key = PathKey(path);
        WayPoint* waypoint = byFile.value(key);
        // Asked only when this route hasn't met the file yet, so repeated visits share one object.
        if (!waypoint && known)
            waypoint = known(ResolvePath(path));
        if (!waypoint) {
            auto w = std::make_unique<WayPoint>();
            if (!w->LoadFromFile(path))
                return fail();
            // Released only after a successful read; until then the unique_ptr deletes it on the
            // way out.
            waypoint = w.release();
            made.push_back(waypoint);
        }
        byFile.insert(key, waypoint);
        if (!AddWaypoint(waypoint))
            return fail();
    }
    SetFileName(fileName);
    return true;
}
