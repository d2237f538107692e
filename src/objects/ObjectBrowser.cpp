/*
 * Feeds the object browser with folder listings, text summaries and menu flags, for objects on
 * disk and in the global lists. The category ties it together: a file's extension selects it
 * through kCategories, and it then decides the folder, the class to create and the summary to
 * write. SummariseFile loads a file into a temporary object and passes it to SummariseObject,
 * which also serves objects already in memory. Summaries are built by small helpers that append
 * lines to one BrowserSummary, so the order of the calls is the order on screen. The numbers given
 * to LoadStr are string table ids.
 */
#include "objects/ObjectBrowser.h"

#include "charts/Atlas.h"
#include "charts/Map.h"
#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "objects/Anota.h"
#include "objects/DisplayTexts.h"
#include "objects/Icone.h"
#include "objects/ObjectLists.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "objects/WorkAreaFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <memory>

#include <dirent.h>
#include <sys/stat.h>

namespace {

// CategoryInfo indexes this table by the enum's value, so the rows must stay in the order of
// BrowserCategory. Waypoints and routes share one folder and are told apart by extension alone.
const BrowserCategoryInfo kCategories[kBrowserCategoryCount] = {
    {BrowserCategory::Waypoints, 4807, 2, "Waypoints", "wpt", 7481},
    {BrowserCategory::Routes, 4808, 3, "Waypoints", "rte", 7511},
    {BrowserCategory::Zones, 4809, 6, "Areas", "zon", 7571},
    {BrowserCategory::Icons, 4810, 4, "Icones", "icn", 7691},
    {BrowserCategory::Texts, 4811, 5, "Texts", "ant", 7661},
    {BrowserCategory::Tracks, 4812, 7, "Tracks", "trk", 0},
    {BrowserCategory::WorkAreas, 4817, 8, "", "wka", 0},
};

QString Label(int id, const QString& value)
{
    return LoadStr(id) + QLatin1Char(' ') + value;
}

QString LatitudeText(const GeoPoint& p)
{
    return DisplayCoordinate(p.Lat, CoordinateDecimals(Settings));
}

QString LongitudeText(const GeoPoint& p)
{
    return DisplayCoordinate(p.Lon, CoordinateDecimals(Settings));
}

void Heading(BrowserSummary& s, const QString& text)
{
    s.push_back({text, SummaryStyle::Heading});
}

void Line(BrowserSummary& s, const QString& text)
{
    s.push_back({text, SummaryStyle::Normal});
}

void ListLine(BrowserSummary& s, const QString& text)
{
    s.push_back({text, SummaryStyle::ListLine});
}

// An object without a name gets a fixed text from the string table, so the heading is not blank.
void NameHeading(BrowserSummary& s, const GeoObject& object)
{
    const QString name = object.GetName();
    Heading(s, name.isEmpty() ? LoadStr(4797) : name);
}

// An object that is not saved gets no file line at all.
void FileLine(BrowserSummary& s, const GeoObject& object)
{
    if (object.IsSaved())
        Line(s, Label(4793, object.GetFileName()));
}

void PositionLines(BrowserSummary& s, const GeoObject& object)
{
    GeoPoint p;
    if (!object.GetPosition(p))
        return;
    Line(s, Label(4788, LatitudeText(p)));
    Line(s, Label(4789, LongitudeText(p)));
}

// Without an atlas or a position the line is left out. When the atlas finds no chart for the
// position, the line stays and a fixed text takes the place of the chart's id and title.
void BestChartLine(BrowserSummary& s, const GeoObject& object, Atlas* atlas)
{
    double lat = 0, lon = 0;
    if (!atlas || !object.GetPositionDegrees(lat, lon))
        return;
    const int index = atlas->BestChartAt(lat, lon);
    if (index < 0) {
        Line(s, LoadStr(4794) + QLatin1Char(' ') + LoadStr(4795));
        return;
    }
    const Map* chart = atlas->GetChart(index);
    if (!chart)
        return;
    Line(s, LoadStr(4794) + QLatin1Char(' ') + QString::fromLatin1(chart->GetChartId()) + QStringLiteral(" - ") +
                QString::fromLatin1(chart->GetTitle()));
}

void WaypointLines(BrowserSummary& s, const WayPoint& w, Atlas* atlas)
{
    PositionLines(s, w);
    Line(s, Label(4790, DisplayDistanceText(w.ArrivalRadius())));
    Line(s, Label(4791, DisplayDistanceText(w.MaxXte())));
    FileLine(s, w);
    BestChartLine(s, w, atlas);
}

void RouteLines(BrowserSummary& s, const Route& r)
{
    Line(s, LoadStr(4800) + QString::number(r.WaypointCount()));
    FileLine(s, r);
    Line(s, LoadStr(4801));
    // A null entry is skipped, so the list can be shorter than the count above it.
    for (int i = 0; i < r.WaypointCount(); ++i)
        if (const WayPoint* w = r.WaypointAt(i))
            ListLine(s, w->GetName());
}

// The kind decides how vertices are read: for 10 each one is an outline point, listed with numbers
// from 0; for 11 vertex 0 is the centre and vertex 1 a point on the rim. Another kind adds nothing
// below the heading.
void ZoneLines(BrowserSummary& s, const Zone& z)
{
    if (z.GetKind() == 10) {
        Line(s, LoadStr(4802) + QString::number(z.VertexCount()));
        Line(s, LoadStr(4792) + LoadStr(2891));
        FileLine(s, z);
        for (int i = 0; i < z.VertexCount(); ++i)
            if (const GeoPoint* v = z.GetVertex(i))
                ListLine(s, QStringLiteral("%1. %2 - %3").arg(i).arg(LatitudeText(*v), LongitudeText(*v)));
    } else if (z.GetKind() == 11) {
        Line(s, LoadStr(4792) + LoadStr(2901));
        FileLine(s, z);
        if (const GeoPoint* centre = z.GetVertex(0)) {
            Line(s, Label(4788, LatitudeText(*centre)));
            Line(s, Label(4789, LongitudeText(*centre)));
            // The radius is not read as a number but measured as the rhumb distance from centre to
            // rim, so without a rim vertex the line is missing.
            if (const GeoPoint* rim = z.GetVertex(1))
                Line(s, Label(4790, DisplayDistanceText(centre->RhumbDistance(*rim))));
        }
    }
}

void TrackLines(BrowserSummary& s, const Track& t)
{
    const int count = t.RecordCount();
    Line(s, LoadStr(4802) + QString::number(count));
    Line(s, QString());
    int listed = 0;
    // The limit counts the lines written, not the records visited, so records that do not parse
    // use up none of it.
    for (int i = 0; i < count && listed < kMaxTrackSummaryLines; ++i) {
        char kind = 0;
        QString date, time, text;
        double lat = 0, lon = 0, speed = 0, course = 0;
        if (!t.ParseRecord(i, kind, date, time, lat, lon, speed, course, text))
            continue;
        QString dateText, timeText;
        // A date or time that cannot be converted is shown as it stands in the record, so the line
        // is still listed.
        if (!Track::RecordDateText(date, dateText))
            dateText = date;
        if (!Track::RecordTimeText(time, timeText))
            timeText = time;
        const GeoPoint p(lat, lon);
        // The number is the record's index from 0, so a skipped record leaves a gap: 0, 1, 3 when
        // record 2 does not parse. The texts go in through a single arg call, which keeps a
        // percent sign in the record's own text from being taken as a place marker.
        ListLine(s, QStringLiteral("%1. %2 - %3 - %4 - %5 - %6 nós - %7 °T -  \"%8\"")
                        .arg(i)
                        .arg(dateText, timeText, LatitudeText(p), LongitudeText(p), DisplayDecimalText(speed, 1),
                             DisplayDecimalText(course, 0), text));
        ++listed;
    }
    // The count line above already gives them all; the list stops here so a
    // long track shows at once.
    if (listed == kMaxTrackSummaryLines && count > kMaxTrackSummaryLines)
        ListLine(s, QStringLiteral("..."));
}

void IconLines(BrowserSummary& s, const Icone& icon, Atlas* atlas)
{
    PositionLines(s, icon);
    Line(s, LoadStr(4815) + icon.GetContentPath());
    FileLine(s, icon);
    BestChartLine(s, icon, atlas);
}

void TextLines(BrowserSummary& s, const Anota& text, Atlas* atlas)
{
    PositionLines(s, text);
    FileLine(s, text);
    BestChartLine(s, text, atlas);
}

// Follows symbolic links, unlike the listing below, so a link to a regular file counts as one. The
// size is set only on success.
bool IsRegularFile(const QString& path, qint64& size)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    size = st.st_size;
    return true;
}

// Names that differ only in case are ordered by a second, exact comparison: ABC comes before abc.
// Without it they would count as equal and std::sort could leave them in either order.
bool NameLess(const BrowserDiskEntry& a, const BrowserDiskEntry& b)
{
    const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a.name < b.name;
}

} // namespace

const BrowserCategoryInfo& CategoryInfo(BrowserCategory category)
{
    return kCategories[static_cast<int>(category)];
}

bool CategoryOfFile(const QString& path, BrowserCategory& category)
{
    // The dot is looked for in the last path component alone, so a dot in a folder's name does not
    // count: old.wpt/readme has no extension. Of several dots the last decides, and a.b.WPT is a
    // waypoint file.
    const QString name = QDir::fromNativeSeparators(path).section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = name.mid(dot + 1);
    for (const BrowserCategoryInfo& info : kCategories)
        if (extension.compare(QLatin1String(info.extension), Qt::CaseInsensitive) == 0) {
            category = info.category;
            return true;
        }
    return false;
}

QString CategoryFolder(const QString& dataFolder, BrowserCategory category)
{
    const char* folder = CategoryInfo(category).folder;
    return *folder ? KindFolder(dataFolder, QString::fromLatin1(folder)) : dataFolder;
}

// Folders and files are collected apart, so each group can be sorted by itself before the two are
// joined. A folder is listed even when nothing in it matches the category.
std::vector<BrowserDiskEntry> ListObjectFolder(const QString& folder, BrowserCategory category, bool recursive)
{
    std::vector<BrowserDiskEntry> folders, files;
    const QByteArray encoded = QFile::encodeName(folder);
    DIR* dir = ::opendir(encoded.constData());
    if (!dir)
        return {};
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        // lstat: a link is never a folder here, so no link can lead back up.
        struct stat st {};
        // An entry that cannot be examined, for instance one deleted since it was read, is passed
        // over and the listing goes on.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            if (recursive && !name.startsWith(QLatin1Char('.')))
                folders.push_back({name, path, true, {}});
            continue;
        }
        BrowserCategory kind{};
        // Links are left out as files too. Other special files with a matching extension do get
        // listed; SummariseFile turns them down when they are selected.
        if (!S_ISLNK(st.st_mode) && CategoryOfFile(name, kind) && kind == category)
            files.push_back({name, path, false, {}});
    }
    ::closedir(dir);
    std::sort(folders.begin(), folders.end(), NameLess);
    std::sort(files.begin(), files.end(), NameLess);
    // The recursion starts after closedir, so a deep tree does not hold one open directory per
    // level. Without recursive the group is empty and the loop does nothing.
    for (BrowserDiskEntry& f : folders)
        f.children = ListObjectFolder(f.path, category, recursive);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return folders;
}

BrowserSummary CategoryCountSummary(int count, const QString& categoryText)
{
    BrowserSummary s;
    Heading(s, LoadStr(4796));
    Line(s, QString::number(count) + QLatin1Char(' ') + categoryText);
    return s;
}

// The casts are unchecked: category must be the one that matches the object's real class, or the
// behaviour is undefined. Both callers' sources, a file's extension and a list's category, have to
// keep to this.
BrowserSummary SummariseObject(const GeoObject& object, BrowserCategory category, Atlas* atlas)
{
    BrowserSummary s;
    NameHeading(s, object);
    switch (category) {
    case BrowserCategory::Waypoints:
        WaypointLines(s, static_cast<const WayPoint&>(object), atlas);
        break;
    case BrowserCategory::Routes:
        RouteLines(s, static_cast<const Route&>(object));
        break;
    case BrowserCategory::Zones:
        ZoneLines(s, static_cast<const Zone&>(object));
        break;
    case BrowserCategory::Icons:
        IconLines(s, static_cast<const Icone&>(object), atlas);
        break;
    case BrowserCategory::Texts:
        TextLines(s, static_cast<const Anota&>(object), atlas);
        break;
    case BrowserCategory::Tracks:
        TrackLines(s, static_cast<const Track&>(object));
        break;
    case BrowserCategory::WorkAreas:
        break;
    }
    return s;
}

// A path of no known category gives an empty summary, without even an error line. The checks on
// type and size come before the load, so a file refused by them is not read.
BrowserSummary SummariseFile(const QString& path, Atlas* atlas,
                             const std::function<void(const GeoObject&, BrowserCategory)>& seen)
{
    BrowserSummary s;
    BrowserCategory category{};
    if (!CategoryOfFile(path, category))
        return s;
    if (category == BrowserCategory::WorkAreas) {
        Line(s, path);
        return s;
    }
    // Only a regular file is opened: a FIFO or device would stall the window.
    qint64 size = 0;
    if (!IsRegularFile(path, size)) {
        Line(s, LoadStr(4813));
        return s;
    }
    // The limit applies to tracks alone, and a file of exactly kMaxTrackPreviewBytes still passes.
    if (category == BrowserCategory::Tracks && size > kMaxTrackPreviewBytes) {
        Line(s, LoadStr(4814));
        return s;
    }
    std::unique_ptr<GeoObject> object;
    switch (category) {
    case BrowserCategory::Waypoints:
        object = std::make_unique<WayPoint>();
        break;
    case BrowserCategory::Routes:
        object = std::make_unique<Route>();
        break;
    case BrowserCategory::Zones:
        object = std::make_unique<Zone>();
        break;
    case BrowserCategory::Icons:
        object = std::make_unique<Icone>();
        break;
    case BrowserCategory::Texts:
        object = std::make_unique<Anota>();
        break;
    case BrowserCategory::Tracks:
        object = std::make_unique<Track>();
        break;
    case BrowserCategory::WorkAreas:
        return s;
    }
    const bool loaded = object->LoadFromFile(path);
    // A failed load ends the preview only for routes and tracks. The other kinds go on and are
    // summarised with whatever the object holds after the attempt.
    if (!loaded && (category == BrowserCategory::Routes || category == BrowserCategory::Tracks)) {
        Line(s, LoadStr(4813));
        return s;
    }
    s = SummariseObject(*object, category, atlas);
    // The reference passed to seen is good only during the call, as the object is destroyed before
    // this function returns. A callback must copy what it wants to keep.
    if (seen)
        seen(*object, category);
    if (category == BrowserCategory::Routes) {
        // A route refers to waypoints it does not own: those its file brought
        // in belong to no list, so the preview frees them.
        auto* route = static_cast<Route*>(object.get());
        // The pointers are collected while the route still exists, since they can be reached only
        // through it.
        std::vector<WayPoint*> waypoints;
        for (int i = 0; i < route->WaypointCount(); ++i)
            waypoints.push_back(route->WaypointAt(i));
        // The route goes before its waypoints, so its destructor cannot meet one that is already
        // deleted.
        object.reset();
        for (WayPoint* w : waypoints)
            delete w;
    }
    return s;
}

int MemoryCount(BrowserCategory category)
{
    switch (category) {
    case BrowserCategory::Waypoints:
        return WaypointList.Count();
    case BrowserCategory::Routes:
        return RouteList.Count();
    case BrowserCategory::Zones:
        return ZoneList.Count();
    case BrowserCategory::Icons:
        return IconList.Count();
    case BrowserCategory::Texts:
        return TextList.Count();
    case BrowserCategory::Tracks:
        return TrackList.Count();
    case BrowserCategory::WorkAreas:
        break;
    }
    return 0;
}

// The bounds come from MemoryCount, which is 0 for work areas, so any index there gives null
// before the switch is reached. The pointer is the list's own entry, not a copy.
GeoObject* MemoryObject(BrowserCategory category, int index)
{
    if (index < 0 || index >= MemoryCount(category))
        return nullptr;
    switch (category) {
    case BrowserCategory::Waypoints:
        return WaypointList.GetAt(index);
    case BrowserCategory::Routes:
        return RouteList.GetAt(index);
    case BrowserCategory::Zones:
        return ZoneList.GetAt(index);
    case BrowserCategory::Icons:
        return IconList.GetAt(index);
    case BrowserCategory::Texts:
        return TextList.Get(index);
    case BrowserCategory::Tracks:
        return TrackList.GetAt(index);
    case BrowserCategory::WorkAreas:
        break;
    }
    return nullptr;
}

QString MemoryNodeText(const GeoObject& object, BrowserCategory category)
{
    // An unsaved object gets an extra text after its name. Tracks are shown by name alone, saved
    // or not.
    if (category == BrowserCategory::Tracks || object.IsSaved())
        return object.GetName();
    return object.GetName() + QLatin1Char(' ') + LoadStr(4799);
}

// All commands start switched off and each role turns on its own. A file can be loaded but not
// shown, an object in memory shown but not loaded. The two memory branch nodes offer save only
// when there is something to save, and the remaining roles, such as the disk folders, offer
// nothing.
BrowserMenu MenuFor(BrowserNodeRole role, bool anyObjects, bool categoryObjects)
{
    BrowserMenu m;
    switch (role) {
    case BrowserNodeRole::File:
        m.remove = m.load = true;
        break;
    case BrowserNodeRole::Object:
        m.remove = m.show = true;
        m.save = true;
        break;
    case BrowserNodeRole::MemoryRoot:
        m.save = anyObjects;
        break;
    case BrowserNodeRole::MemoryCategory:
        m.save = categoryObjects;
        break;
    default:
        break;
    }
    return m;
}
