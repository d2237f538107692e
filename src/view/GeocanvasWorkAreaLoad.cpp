// Work areas read into the object lists, and their objects taken out again.
#include "objects/ObjectLists.h"
#include "view/Geocanvas.h"

#include <QFileInfo>

#include <cmath>
#include <string>
#include <vector>

#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/ObjectFiles.h"
#include "objects/Route.h"
#include "objects/PackageImport.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "traffic/Target.h"
#include "objects/WorkAreaFiles.h"

namespace {

// Read wider than a stored path may be, so that a longer one is seen and
// refused rather than cut into another path.
constexpr int kValueReadSize = 1024;
// Both length tests let a value of exactly 253 characters pass; one of 254 is refused.
constexpr int kStoredPathLength = 253;
// Measured before trimming, so blanks around a number count towards the 48.
constexpr int kNumberLength = 48;

QString Read(const QString& file, const char* section, const QString& key, const char* def = "")
{
    return GetPrivateProfileString(QString::fromLatin1(section), key, QString::fromLatin1(def), kValueReadSize,
                                   file);
}

// The values of an object section, n = 0, 1, ... up to the first empty one.
std::vector<QString> ReadValues(const QString& file, const char* section, const char* key)
{
    std::vector<QString> values;
    // A gap ends the list: with Rt0, Rt1 and Rt3 present, the read stops at Rt2 and Rt3 is not
    // seen. The position in the result therefore equals the number in the key, which the track
    // loop below relies on.
    for (int n = 0;; ++n) {
        const QString value = Read(file, section, QString::fromLatin1(key).arg(n));
        if (value.isEmpty())
            break;
        values.push_back(value);
    }
    return values;
}

// A number of the chart section: none when it does not read or is not finite.
bool ReadNumber(const QString& file, const char* key, double& value)
{
    const QString text = Read(file, "Chart", QString::fromLatin1(key));
    if (text.isEmpty() || text.size() > kNumberLength)
        return false;
    double v = 0;
    // On failure value stays untouched, so a caller's starting value survives a missing or
    // unreadable key.
    if (!ParseDecimal(text.trimmed().toStdString(), v) || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

} // namespace

bool GeoCanvas::LoadWorkArea(const QString& path, bool user, bool keepNames)
{
    return LoadWorkAreaFile(path, user, keepNames, true);
}

// Returns true on every path: an object that does not load is skipped and the rest still come in.
// With withChart false the chart section is not read at all, so the view keeps its chart, zoom and
// centre.
bool GeoCanvas::LoadWorkAreaFile(const QString& path, bool user, bool keepNames, bool withChart)
{
    ProgressWindow progress(QStringLiteral("WorkArea"), QStringLiteral("WorkArea"), false);
    MessageWindow* window = progress.Window();
    auto say = [window](const QString& line) {
        if (window)
            window->AddLine(line);
    };
    ForceRender_ = true;
    // This resolved form is the one used to read the sections, to find the object files and to tag
    // the loaded objects.
    const QString file = ResolvePath(StoredPathOnDisk(path));

    // The object file of a value; empty (and said) when the path is too long.
    auto objectPath = [&](const char* subfolder, const QString& value) {
        // Two limits apply: the stored value first, then the path built from it, since a short
        // value can still give too long a path under a deep folder. Callers take the empty string
        // as "skip this one".
        const QString found = value.size() > kStoredPathLength
                                  ? QString()
                                  : WorkAreaObjectPath(file, QString::fromLatin1(subfolder), value);
        if (found.isEmpty() || found.size() > MaxWorkAreaPathLength) {
            say(QStringLiteral("Caminho longo demais: %1").arg(value.left(60)));
            return QString();
        }
        return found;
    };
    // What every object just loaded takes from the work area.
    auto adopt = [&](GeoObject* object) {
        if (!object)
            return;
        // The tag is what UnloadWorkAreaObjects later selects by, so every object brought in here
        // needs it. Clearing the name cuts the object's link to the work area's own file.
        object->SetWorkArea(file);
        if (!keepNames)
            object->SetFileName(QString());
    };

    for (const QString& value : ReadValues(file, "Routes", "Rt%1")) {
        const QString p = objectPath("Waypoints", value);
        // Taking the last element relies on a successful load appending its object to the end of
        // the list; the other kinds that adopt Count() - 1 depend on the same order.
        if (!p.isEmpty() && LoadRoute(p))
            adopt(RouteList.GetAt(RouteList.Count() - 1));
    }
    for (const QString& value : ReadValues(file, "Targets", "Trg%1")) {
        const QString p = objectPath("Targets", value);
        if (!p.isEmpty() && LoadTarget(p))
            adopt(TargetList.Get(TargetList.Count() - 1));
    }
    for (const QString& value : ReadValues(file, "Waypoints", "Wp%1")) {
        const QString p = objectPath("Waypoints", value);
        if (p.isEmpty())
            continue;
        int index = -1;
        // A waypoint already in the list from this file is not loaded twice. It may lose its file
        // name, but it keeps the work area tag it had, so unloading this work area does not take
        // it away unless that tag already matched.
        if (WaypointIndexByFile(p, index)) {
            if (!keepNames)
                if (WayPoint* w = WaypointList.GetAt(index))
                    w->SetFileName(QString());
            continue;
        }
        // The load reports the waypoint's index itself, so the last element is not assumed here.
        if (LoadWaypoint(p, index))
            adopt(WaypointList.GetAt(index));
    }
    for (const QString& value : ReadValues(file, "EPos", "Ep%1")) {
        const QString p = objectPath("Epos", value);
        // The duplicate test must come before the load: once loaded, the file would always be
        // found in the list.
        if (!p.isEmpty() && !HasEstimatedPositionFile(p) && LoadEstimatedPosition(p))
            adopt(EstimatedPositionList.GetAt(EstimatedPositionList.Count() - 1));
    }
    for (const QString& value : ReadValues(file, "Anotas", "Anota%1")) {
        const QString p = objectPath("Texts", value);
        if (!p.isEmpty() && !HasTextFile(p) && LoadText(p)) {
            say(p);
            adopt(TextList.Get(TextList.Count() - 1));
        }
    }
    for (const QString& value : ReadValues(file, "Icones", "ICN%1")) {
        const QString p = objectPath("Icones", value);
        if (!p.isEmpty() && !HasIconFile(p) && LoadIcon(p))
            adopt(IconList.GetAt(IconList.Count() - 1));
    }
    for (const QString& value : ReadValues(file, "Areas", "Area%1")) {
        const QString p = objectPath("Areas", value);
        if (p.isEmpty())
            continue;
        // Said before the duplicate test, so areas already loaded are listed too.
        say(StoredFileName(p) + QStringLiteral("..."));
        if (!HasZoneFile(p) && LoadZone(p))
            adopt(ZoneList.GetAt(ZoneList.Count() - 1));
    }
    // Collected with their numbers because each track has companion keys: the value at n = 2 goes
    // with Track2Active, Track2SaveInterval and so on.
    const std::vector<QString> tracks = ReadValues(file, "Tracks", "Track%1");
    const bool fromPackage = IsPackageFolderName(QFileInfo(file).path());
    for (int n = 0; n < static_cast<int>(tracks.size()); ++n) {
        const QString p = objectPath("Tracks", tracks[n]);
        if (p.isEmpty() || TrackIndexByFile(p) >= 0)
            continue;
        const QString key = QStringLiteral("Track%1").arg(n);
        // Only a leading capital Y counts; a missing key reads as empty and means not recorded.
        const bool recorded = Read(file, "Tracks", key + QStringLiteral("Active")).startsWith(QLatin1Char('Y'));
        Track* loaded = nullptr;
        // A package never takes over the recorder: the file it names is a
        // copy, not the one the recording went on writing on its machine.
        if (recorded && !fromPackage && !TrackRecorder.IsRecording()) {
            // When this fails the track is skipped, with no second try as a plain track.
            if (!AddRecordingTrack(p, TrackRecorder, false, true))
                continue;
            loaded = TrackRecorder.AttachedTrack();
            if (loaded) {
                // Signs are dropped from the recording limits, so a stored -15 acts as 15; a
                // missing interval gives 10, a missing course or distance change 0.
                const int interval = std::abs(
                    GetPrivateProfileInt(QStringLiteral("Tracks"), key + QStringLiteral("SaveInterval"), 10, file));
                const int course = std::abs(
                    GetPrivateProfileInt(QStringLiteral("Tracks"), key + QStringLiteral("DeltaCourse"), 0, file));
                const double distance =
                    std::fabs(ObjectFileNumber(Read(file, "Tracks", key + QStringLiteral("DeltaDistance"), "0")));
                loaded->SetTimeInterval(interval);
                loaded->SetCourseDelta(course);
                loaded->SetDistanceDelta(distance);
                // Anything other than AND, in whatever case, selects OR.
                loaded->SetAndLogic(
                    Read(file, "Tracks", key + QStringLiteral("Logic"), "OR").compare(QStringLiteral("AND"), Qt::CaseInsensitive) == 0);
            }
        } else {
            // The recording under way goes on: the track comes in to be seen only.
            if (recorded && !fromPackage)
                say(QStringLiteral("Rastro %1 carregado sem gravar: a gravação em curso continua")
                        .arg(StoredFileName(p)));
            if (!LoadTrack(p))
                continue;
            loaded = TrackList.GetAt(TrackList.Count() - 1);
        }
        if (!loaded)
            continue;
        // Tracks do not go through adopt, which would clear the file name of a recording one as
        // well.
        loaded->SetWorkArea(file);
        // Without the work area's names a track gets a file of its own in the
        // data folder; a recording one keeps the file it writes to.
        if (!keepNames && !loaded->IsActive()) {
            const QString tracksFolder = KindFolder(WorkAreaDataFolder(), QStringLiteral("Tracks"));
            const QString copy = ChooseObjectFile(tracksFolder + QLatin1Char('/') + StoredFileName(p), QString(),
                                                  false, {});
            // The track is renamed only after the copy has succeeded; if any step fails it keeps
            // the name it was loaded with. The folder is made only once a usable name is known.
            if (!copy.isEmpty() && (FolderExists(tracksFolder) || CreateFolder(tracksFolder))
                && CopyFile(p, copy, true))
                loaded->SetFileName(copy);
        }
    }

    if (withChart) {
        const QString chart = Read(file, "Chart", QStringLiteral("FileName"));
        // If the chart is not named, too long or does not open, zoom and centre are left alone
        // too, as they belong to that chart.
        if (!chart.isEmpty() && chart.size() <= kStoredPathLength
            && OpenChart(ResolvePath(StoredPathOnDisk(chart)), user)) {
            UpdateScrollLimits(ClientRect_);
            double zoom = 0;
            // Only a positive finite factor zooms: a missing one reads as none.
            if (!Quilting_ && ReadNumber(file, "ZoomFactor", zoom) && zoom > 0)
                ZoomByResampling(zoom, 0, 0, DatumShift::Off);
            double lat = 0, lon = 0;
            // Both coordinates must read, otherwise the view is not moved. Centring follows the
            // zoom, so it works at the final scale.
            if (ReadNumber(file, "Latitude", lat) && ReadNumber(file, "Longitude", lon))
                CenterOn(lat, lon);
        }
    }
    return true;
}

// Selects by the tag on each object, not by reading the work area again, so it does not matter
// whether the file has changed since. The comparison is exact, including case.
void GeoCanvas::UnloadWorkAreaObjects(const QString& path)
{
    auto sweep = [&path](auto& list, auto get, auto remove) {
        for (int i = 0; i < list.Count();) {
            GeoObject* object = get(list, i);
            // a refused removal (a recording track) leaves it where it is
            if (object && object->GetWorkArea() == path && remove(i))
                continue;
            ++i;
        }
    };
    // The lists differ in their accessor, GetAt or Get; these two give sweep one form for both and
    // turn the element into a GeoObject pointer.
    auto linked = [](auto& list, int i) -> GeoObject* { return list.GetAt(i); };
    auto fast = [](auto& list, int i) -> GeoObject* { return list.Get(i); };
    sweep(EstimatedPositionList, linked, [this](int i) { return RemoveEstimatedPosition(i); });
    sweep(TrackList, linked, [this](int i) { return RemoveTrack(i); });
    sweep(ZoneList, linked, [this](int i) { return RemoveZone(i); });
    sweep(NoticeList, linked, [this](int i) { return RemoveNotice(i); });
    sweep(TextList, fast, [this](int i) { return RemoveText(i); });
    sweep(IconList, linked, [this](int i) { return RemoveIcon(i); });
    // Routes go before waypoints, since a route refers to the waypoints it is made of.
    sweep(RouteList, linked, [this](int i) { return RemoveRoute(i); });
    sweep(WaypointList, linked, [this](int i) { return RemoveWaypoint(i); });
    sweep(BearingMarkList, linked, [this](int i) { return RemoveBearingMark(i); });
}
