// Work areas: saving one with the object files it names, the chart state it
// records, and the per-chart work areas that follow the charts a view shows.
#include "config/Settings.h"
#include "objects/ObjectLists.h"
#include "view/Geocanvas.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "geo/Utilities.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/ObjectFiles.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"
#include "platform/StagedFiles.h"
#include "platform/StringTable.h"
#include "platform/Log.h"
#include "traffic/Target.h"
#include "view/ChartWorkAreas.h"
#include "objects/WorkAreaFiles.h"

namespace {

// How the objects of one kind are written: section, key, subfolder, file
// extension (string id and its text when the table has none) and the
// stand-in name for a name that leaves nothing once cleaned.
struct KindFiles {
    const char* Section;
    const char* Key;
    const char* Subfolder;
    int ExtensionId;
    const char* Extension;
    const char* Fallback;
    const char* LogTag; // null: not logged
    bool SavesOthers;   // its save may write other objects' files (a route its waypoints')
    const char* Noun;   // what the user is told an object of the kind is
};

const KindFiles TargetFiles{"Targets", "Trg%1", "Targets", 7504, "trg", "", nullptr, false, "alvo"};
const KindFiles WaypointFiles{"Waypoints", "Wp%1", "Waypoints", 7501, "wpt", "", "Wpt", false, "waypoint"};
const KindFiles RouteFiles{"Routes", "Rt%1", "Waypoints", 7531, "rte", "", "Rte", true, "rota"};
const KindFiles EposFiles{"EPos", "Ep%1", "Epos", 7471, "epo", "", nullptr, false, "posição estimada"};
const KindFiles ZoneFiles{"Areas", "Area%1", "Areas", 7591, "zon", "area", "Zon", false, "área"};
const KindFiles TextFiles{"Anotas", "Anota%1", "Texts", 7681, "ant", "anota", nullptr, false, "texto"};
const KindFiles IconFiles{"Icones", "ICN%1", "Icones", 7711, "icn", "icn", "Icn", false, "ícone"};

// "waypoint Ida A"; the kind alone for a nameless object.
QString Described(const char* noun, const QString& name)
{
    const QString kind = QString::fromUtf8(noun);
    return name.trimmed().isEmpty() ? kind : kind + QLatin1Char(' ') + name.trimmed();
}

QString Extension(const KindFiles& kind)
{
    const QString text = LoadStr(kind.ExtensionId);
    return text.isEmpty() ? QString::fromLatin1(kind.Extension) : text;
}

// One save: the work area's document and folder, the files written so far
// (no two objects share one) and whether every file was written. Each kind
// subfolder is read once, when the save first writes there; the names the
// save adds are noted, so that no file asks the disk what the save knows.
class WorkAreaWriter
{
public:
    WorkAreaWriter(const QString& folder, bool overwrite, std::vector<QString>* failed, StagedFiles* staged)
        : folder_(folder), overwrite_(overwrite), failed_(failed), staged_(staged)
    {
    }

    IniDocument Document;
    bool AllWritten = true;

    // Writes one object to its file in the kind's subfolder and its key.
    void WriteObject(GeoObject& object, const KindFiles& kind, int index)
    {
        Subfolder& subfolder = SubfolderOf(QString::fromLatin1(kind.Subfolder));
        const QString wantedName = ObjectFileBaseName(object.GetName(), QString::fromLatin1(kind.Fallback), index)
                                   + QLatin1Char('.') + Extension(kind);
        const QString oldFile = object.GetFileName();
        const QString path = ChooseObjectFile(subfolder.Names, wantedName, oldFile, overwrite_, written_);
        const QString what = Described(kind.Noun, object.GetName());
        if (path.isEmpty()) {
            Fail(QStringLiteral("caminho longo demais para %1").arg(object.GetName()),
                 subfolder.Names.Folder() + QLatin1Char('/') + wantedName, what, ENAMETOOLONG);
            return;
        }
        if (!MadeExist(subfolder))
            return;
        const QString name = path.mid(subfolder.Names.Folder().size() + 1);
        Placing(subfolder, name);
        Taken(subfolder, name);
        const bool saved = object.SaveToFile(path, staged_);
        if (kind.SavesOthers)
            subfolders_.erase(QString::fromLatin1(kind.Subfolder));
        if (!saved) {
            Fail(QStringLiteral("%1 não gravado").arg(path), path, what);
            return;
        }
        Document.Set(QString::fromLatin1(kind.Section), QString::fromLatin1(kind.Key).arg(index), path);
        if (kind.LogTag) {
            WriteLog("%s %s", kind.LogTag, qUtf8Printable(object.GetName()));
            WriteLog("Arquivo original = %s", qUtf8Printable(oldFile));
            WriteLog("Arquivo final = %s", qUtf8Printable(path));
        }
    }

    // A track's file copied into the Tracks subfolder; the copy's path, or
    // the file itself when it lies there already. Empty when it cannot be.
    QString CopyTrackFile(const QString& file)
    {
        Subfolder& subfolder = SubfolderOf(QStringLiteral("Tracks"));
        const FolderNames& names = subfolder.Names;
        const QString source = ResolvePath(StoredPathOnDisk(file));
        const qsizetype nameAt = names.Folder().size() + 1;
        QString target = names.Folder() + QLatin1Char('/') + StoredFileName(file);
        const auto key = [&] { return PathKeyIn(names, target.mid(nameAt)); };
        const auto exists = [&] { return FileExistsIn(names, target.mid(nameAt)); };
        if (PathKey(source) == key() && !written_.contains(key())) {
            written_.insert(key());
            return target;
        }
        // A file already there stays as it is: a copy of this track is taken
        // as it is, another track's file of that name leads to a name with
        // one more R, as does a file this save wrote for another track.
        while (target.size() <= MaxWorkAreaPathLength
               && (written_.contains(key()) || (exists() && !SameContents(source, target))))
            target = InsertFileNameR(target);
        if (target.size() > MaxWorkAreaPathLength) {
            Fail(QStringLiteral("caminho longo demais para %1").arg(file), target, TrackDescribed(file),
                 ENAMETOOLONG);
            return QString();
        }
        if (exists()) {
            written_.insert(key());
            return target;
        }
        if (!MadeExist(subfolder))
            return QString();
        Placing(subfolder, target.mid(nameAt));
        if (!(staged_ ? staged_->Copy(source, target) : CopyFile(source, target, true))) {
            Fail(QStringLiteral("rastro %1 não copiado").arg(file), target, TrackDescribed(file));
            return QString();
        }
        Taken(subfolder, target.mid(nameAt));
        return target;
    }

    // what: the object the file was to hold (empty for the work area or a
    // folder), told to the stage with error (an errno value, 0 when the
    // stage knows it already or nobody does).
    void Fail(const QString& message, const QString& file, const QString& what = QString(), int error = 0)
    {
        AllWritten = false;
        WriteLog("SaveWorkArea: %s", qUtf8Printable(message));
        if (failed_)
            failed_->push_back(file);
        if (staged_)
            staged_->NoteFailure(what, file, error);
    }

private:
    // A kind subfolder as on disk with its names, and whether it is there.
    struct Subfolder {
        FolderNames Names;
        bool Exists;
    };

    Subfolder& SubfolderOf(const QString& name)
    {
        auto found = subfolders_.find(name);
        if (found == subfolders_.end()) {
            const QString path = KindFolder(folder_, name);
            found = subfolders_.emplace(name, Subfolder{FolderNames(path), FolderExists(path)}).first;
        }
        return found->second;
    }

    // The subfolder is there, made now if need be; a failure is noted.
    bool MadeExist(Subfolder& subfolder)
    {
        if (subfolder.Exists)
            return true;
        subfolder.Exists = CreateFolder(subfolder.Names.Folder());
        const int error = errno;
        subfolder.Exists = subfolder.Exists || FolderExists(subfolder.Names.Folder());
        if (!subfolder.Exists)
            Fail(QStringLiteral("pasta %1 não criada").arg(subfolder.Names.Folder()), subfolder.Names.Folder(),
                 QString(), error);
        return subfolder.Exists;
    }

    // A new file of the subfolder about to be staged goes where the names
    // say, without asking the disk again.
    void Placing(const Subfolder& subfolder, const QString& name)
    {
        if (staged_ && !subfolder.Names.Holds(name))
            staged_->KnowOnDisk(subfolder.Names.Folder() + QLatin1Char('/') + name, subfolder.Names.PathOf(name));
    }

    // A file of the subfolder this save writes: no other object takes it.
    void Taken(Subfolder& subfolder, const QString& name)
    {
        written_.insert(PathKeyIn(subfolder.Names, name));
        subfolder.Names.Add(name);
    }

    static QString TrackDescribed(const QString& file)
    {
        return Described("rastro", QFileInfo(StoredFileName(file)).completeBaseName());
    }

    static bool SameContents(const QString& a, const QString& b)
    {
        QFile first(a), second(b);
        if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
            return false;
        return first.readAll() == second.readAll();
    }

    QString folder_;
    bool overwrite_;
    std::vector<QString>* failed_;
    StagedFiles* staged_;
    QSet<QString> written_;
    std::map<QString, Subfolder> subfolders_;
};

template <class List, class Get>
void WriteKind(WorkAreaWriter& writer, List& list, Get get, const KindFiles& kind,
               const std::function<bool(GeoObject&)>& wanted = {})
{
    for (int i = 0; i < list.Count(); ++i) {
        GeoObject* object = get(list, i);
        if (object && (!wanted || wanted(*object)))
            writer.WriteObject(*object, kind, i);
    }
}

template <class T>
T* Linked(LinkedList<T>& list, int i)
{
    return list.GetAt(i);
}

template <class T>
T* Fast(FastLinkedList<T>& list, int i)
{
    return list.Get(i);
}

bool BelongsToRoute(const GeoObject& object)
{
    for (int r = 0; r < RouteList.Count(); ++r)
        if (const Route* route = RouteList.GetAt(r); route && route->HasWaypoint(static_cast<const WayPoint*>(&object)))
            return true;
    return false;
}

QString Decimal(double value)
{
    return FormatDecimalText(value, 6);
}

// The file name and saved flag of every object a save may touch, given back
// by identity once the copy is written: no event loop runs in between, so
// every object recorded still exists.
class FileStates
{
public:
    FileStates()
    {
        Take(TargetList, Fast<Target>);
        Take(WaypointList, Linked<WayPoint>);
        Take(RouteList, Linked<Route>);
        Take(EstimatedPositionList, Linked<EstimatedPosition>);
        Take(ZoneList, Linked<Zone>);
        Take(TrackList, Linked<Track>);
        Take(TextList, Fast<Anota>);
        Take(IconList, Linked<Icone>);
    }
    ~FileStates()
    {
        for (const State& state : states_)
            state.Object->RestoreFileState(state.FileName, state.Saved);
    }
    FileStates(const FileStates&) = delete;
    FileStates& operator=(const FileStates&) = delete;

private:
    struct State {
        GeoObject* Object;
        QString FileName;
        bool Saved;
    };
    template <class List, class Get>
    void Take(List& list, Get get)
    {
        for (int i = 0; i < list.Count(); ++i)
            if (GeoObject* object = get(list, i))
                states_.push_back({object, object->GetFileName(), object->IsSaved()});
    }
    std::vector<State> states_;
};

} // namespace

bool GeoCanvas::SaveWorkArea(const QString& path, const WorkAreaSaveOptions& options)
{
    WriteLog("SaveWorkArea %s", qUtf8Printable(path));
    const QString file = ResolvePath(NormalizeSeparators(path));
    QString folder;
    QString name;
    if (file.isEmpty() || file.size() > MaxWorkAreaPathLength
        || Utilities().SplitPath(file, folder, name) != 0 || name.isEmpty() || !FolderExists(folder)) {
        WriteLog("SaveWorkArea: %s não pode ser criado", qUtf8Printable(path));
        return false;
    }

    std::optional<FileStates> kept;
    if (options.KeepNames)
        kept.emplace();
    WorkAreaWriter writer(folder, options.Overwrite, options.Failed, options.Staged);
    if (options.Targets)
        WriteKind(writer, TargetList, Fast<Target>, TargetFiles);
    if (options.Waypoints || options.Routes)
        WriteKind(writer, WaypointList, Linked<WayPoint>, WaypointFiles,
                  options.Waypoints ? std::function<bool(GeoObject&)>() : BelongsToRoute);
    if (options.Routes)
        WriteKind(writer, RouteList, Linked<Route>, RouteFiles);
    if (options.EstimatedPositions)
        WriteKind(writer, EstimatedPositionList, Linked<EstimatedPosition>, EposFiles);
    if (options.Zones)
        WriteKind(writer, ZoneList, Linked<Zone>, ZoneFiles);
    if (options.Tracks) {
        for (int i = 0; i < TrackList.Count(); ++i) {
            Track* track = TrackList.GetAt(i);
            if (!track)
                continue;
            const QString key = QStringLiteral("Track%1").arg(i);
            // Every track is copied beside the work area, so that one moved
            // with its subfolders keeps them, recording ones with their
            // records so far.
            const QString value = track->GetFileName().isEmpty() ? QString() : writer.CopyTrackFile(track->GetFileName());
            writer.Document.Set(QStringLiteral("Tracks"), key, value);
            if (track->IsActive()) {
                writer.Document.Set(QStringLiteral("Tracks"), key + QStringLiteral("SaveInterval"),
                                    QString::number(track->TimeInterval()));
                writer.Document.Set(QStringLiteral("Tracks"), key + QStringLiteral("DeltaCourse"),
                                    QString::number(track->CourseDelta()));
                writer.Document.Set(QStringLiteral("Tracks"), key + QStringLiteral("DeltaDistance"),
                                    Decimal(track->DistanceDelta()));
                writer.Document.Set(QStringLiteral("Tracks"), key + QStringLiteral("Logic"),
                                    track->IsAndLogic() ? QStringLiteral("AND") : QStringLiteral("OR"));
                writer.Document.Set(QStringLiteral("Tracks"), key + QStringLiteral("Active"), QStringLiteral("Y"));
            }
        }
    }
    if (options.Texts)
        WriteKind(writer, TextList, Fast<Anota>, TextFiles);
    if (options.Icons)
        WriteKind(writer, IconList, Linked<Icone>, IconFiles);

    ViewChartState state;
    if (options.Chart && ChartState(state)) {
        const QString chart = QStringLiteral("Chart");
        writer.Document.Set(chart, QStringLiteral("FileName"), state.ChartPath);
        writer.Document.Set(chart, QStringLiteral("Latitude"), Decimal(state.Latitude));
        writer.Document.Set(chart, QStringLiteral("Longitude"), Decimal(state.Longitude));
        writer.Document.Set(chart, QStringLiteral("ZoomFactor"), Decimal(state.Resampling));
        writer.Document.Set(chart, QStringLiteral("PixPerDegree"), Decimal(state.PixelsPerRadian));
    }

    // Written whole beside itself and renamed into place (with a stage, when
    // the whole set is).
    if (!SaveObjectFile(file, writer.Document, options.Staged)) {
        writer.Fail(QStringLiteral("%1 não gravado").arg(file), file);
        return false;
    }

    const QString autoload = AutoloadFolder();
    if (options.ClearAutoload) {
        // the work area just written stays, should it lie there
        for (const FoundFile& found : FindFiles(autoload + QStringLiteral("/*.") + WorkAreaExtension()))
            if (PathKey(found.path) != PathKey(file))
                DeleteFile(found.path);
    }
    if (options.CopyToAutoload) {
        if (!FolderExists(autoload) && !CreateFolder(autoload)) {
            writer.Fail(QStringLiteral("pasta %1 não criada").arg(autoload), autoload);
        } else {
            const QString copy = AutoloadCopyPath(autoload, QDateTime::currentDateTime());
            if (!CopyFile(file, copy, true))
                writer.Fail(QStringLiteral("cópia %1 não gravada").arg(copy), copy);
        }
    }
    return writer.AllWritten;
}

WorkAreaSaveOptions ExitSaveOptions(bool withObjects, StagedFiles* staged)
{
    WorkAreaSaveOptions options;
    options.Staged = staged;
    options.Chart = true;
    options.Waypoints = options.Routes = options.EstimatedPositions = options.Zones = options.Tracks =
        options.Texts = options.Icons = withObjects;
    return options;
}

bool GeoCanvas::ChartState(ViewChartState& state) const
{
    double lat = 0, lon = 0;
    if (!ScreenToGeo((ClientRect_.Left + ClientRect_.Right) / 2, (ClientRect_.Top + ClientRect_.Bottom) / 2, lat,
                     lon, ClientRect_))
        return false;
    const ViewChart* chart = ChartAt(lat, lon);
    if (!chart)
        return false;
    // A view on the world grid has no chart of its own: its scale is the grid's.
    const ViewChart* scale = CurrentChart_ ? CurrentChart_.get() : BaseGrid_.get();
    state.ChartPath = chart->GetHeaderPath().isEmpty() ? chart->GetFilePath() : chart->GetHeaderPath();
    state.PixelsPerRadian = scale ? scale->GetPixelsPerRadian() : 0.0;
    state.Resampling = Resampling_;
    state.Latitude = lat;
    state.Longitude = lon;
    state.Quilt = Quilting_;
    state.AutoChart = GetAutoChart();
    state.RelativeMotion = GetRelativeMove();
    state.BestChart = GetBestChart();
    return true;
}

void GeoCanvas::NoteShownCharts()
{
    ShownChartIds_.clear();
    auto note = [this](const ViewChart* chart) {
        if (!chart)
            return;
        const QString id = chart->GetChartId();
        if (id.isEmpty())
            return;
        for (const QString& known : ShownChartIds_)
            if (known.compare(id, Qt::CaseInsensitive) == 0)
                return;
        ShownChartIds_.push_back(id);
    };
    if (Settings.ChartQuilt && Quilting_) {
        for (const QuiltSlot& slot : QuiltSlots_)
            if (slot.InUse())
                note(slot.Chart.get());
    } else {
        note(CurrentChart_.get());
    }
}

bool GeoCanvas::MarkChartWorkAreaShown(const QString& chartId)
{
    return Services_.WorkAreas && Services_.WorkAreas->MarkShown(*this, chartId);
}

bool GeoCanvas::LoadChartWorkArea(const QString& chartId)
{
    const QString path = ChartWorkAreaPath(chartId);
    return FileExists(path) && LoadChartWorkAreaFile(path, chartId);
}

bool GeoCanvas::LoadChartWorkAreaFile(const QString& path, const QString& chartId)
{
    if (!Services_.WorkAreas || path.size() > MaxWorkAreaPathLength)
        return false;
    // A per-chart work area brings its objects, never its chart: the view
    // stays where the user has it, with its automatic options.
    if (!LoadWorkAreaFile(path, true, true, false))
        return false;
    Services_.WorkAreas->Add(*this, path, chartId);
    return true;
}

bool GeoCanvas::SyncChartWorkAreas()
{
    if (!Services_.WorkAreas)
        return false;
    bool changed = false;
    Services_.WorkAreas->ClearShown(*this);
    // The charts without an entry are looked up in one listing of the data
    // folder, made only when one needs it.
    std::optional<QHash<QString, QString>> files;
    for (const QString& id : ShownChartIds_) {
        if (MarkChartWorkAreaShown(id))
            continue;
        if (!files)
            files = ChartWorkAreaFiles();
        const auto found = files->constFind(ChartWorkAreaKey(id));
        if (found != files->constEnd() && LoadChartWorkAreaFile(found.value(), id))
            changed = true;
    }
    for (const QString& path : Services_.WorkAreas->TakeUnshown()) {
        UnloadWorkAreaObjects(path);
        changed = true;
    }
    return changed;
}
