/*
 * Keeps a catalogue of the charts found in a list of folders and picks the most detailed one that
 * covers a position. Build walks the folders and appends an entry for each raster chart header or
 * vector cell it can read. Entries are light: the calibrated chart behind one is loaded only when
 * a position query needs it, and is then cached under its file path. Code that removes an entry
 * therefore also removes its cached chart. While a build runs, a flag makes a second build,
 * clearing and dropping charts do nothing.
 */
#include "charts/Atlas.h"

#include "charts/Maptechmap.h"
#include "charts/Noaacapmap.h"
#include "charts/Noaamap.h"
#include "charts/Softchartmap.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "charts/Dencmap.h"
#include "vector/S57kernel.h"

#include <QDir>
#include <QFileInfo>
#include <cfloat>

#include <sys/stat.h>

namespace {

// Clears a flag when the scope ends, however it ends.
struct Busy {
    // Sets the flag without looking at its old value, so the caller has to test it first. The flag
    // must outlive this object.
    explicit Busy(bool& flag) : flag_(flag) { flag_ = true; }
    ~Busy() { flag_ = false; }
    bool& flag_;
};

QString JoinPath(const QString& directory, const QString& name)
{
    if (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QLatin1Char('\\')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

// Null means that the kind is not found by file name, as with vector cells; ScanDirectory then
// adds nothing.
const char* PatternOf(int kind)
{
    switch (kind) {
    case KindNoaa: return "*.kap";
    case KindNoaaCap: return "*.cap";
    case KindSoftChart: return "*.nos";
    case KindMaptech: return "*.hdr";
    default: return nullptr;
    }
}

// Vector cells and unknown kinds give null, which OpenedChart passes on as "no calibrated chart".
std::unique_ptr<CalibratedMap> ChartOfKind(int kind)
{
    switch (kind) {
    case KindNoaa: return std::make_unique<NoaaMap>();
    case KindNoaaCap: return std::make_unique<NoaaCapMap>();
    case KindSoftChart: return std::make_unique<SoftChartMap>();
    case KindMaptech: return std::make_unique<MaptechMap>();
    default: return nullptr;
    }
}

} // namespace

Atlas::Atlas() = default;

Atlas::~Atlas()
{
    // Clear refuses while the flag is set, so it is lowered first to make sure the lists are
    // freed.
    building_ = false;
    Clear();
}

bool Atlas::AddDirectory(const QString& path)
{
    QString* copy = new (std::nothrow) QString(path);
    if (!copy)
        return false;
    // The list owns the copy only when Append returns 1; otherwise it is freed here.
    if (directories_.Append(copy) != 1) {
        delete copy;
        return false;
    }
    return true;
}

// Returns false and leaves everything as it is during a build, whose loops are still indexing
// these lists.
bool Atlas::Clear()
{
    if (building_)
        return false;
    directories_.DeleteAll();
    charts_.DeleteAll();
    opened_.clear();
    return true;
}

// An index out of range and an empty stored path both give false and leave path untouched.
bool Atlas::GetDirectory(int index, QString& path) const
{
    const QString* p = index >= 0 && index < directories_.Count() ? directories_.GetAt(index)
                                                                  : nullptr;
    if (!p || p->isEmpty())
        return false;
    path = *p;
    return true;
}

bool Atlas::GetChartFileName(int index, QString& path) const
{
    const Map* chart = charts_.Get(index);
    if (!chart)
        return false;
    path = QString::fromUtf8(chart->GetFilePath());
    return true;
}

// Removes every entry of the file and returns how many there were. Both paths are made absolute
// and cleaned before comparing, so "a/../b.kap" matches "b.kap", but letter case still counts.
int Atlas::DropChartFile(const QString& path)
{
    if (building_)
        return 0;
    const QString wanted = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    int dropped = 0;
    // Runs from the end, so that deleting an entry does not shift those still to be visited.
    for (int i = charts_.Count() - 1; i >= 0; --i) {
        const Map* chart = charts_.Get(i);
        if (!chart)
            continue;
        const QString file = QString::fromUtf8(chart->GetFilePath());
        if (QDir::cleanPath(QFileInfo(file).absoluteFilePath()) != wanted)
            continue;
        // The key comes from the entry itself, so this has to happen before the entry is deleted.
        opened_.erase(chart->GetFilePath());
        charts_.Delete(i, true);
        ++dropped;
    }
    return dropped;
}

// Returns the first entry whose id matches without regard to ASCII letter case, or -1.
// ScanDirectory uses it to leave out charts already listed.
int Atlas::FindChart(const char* chartId) const
{
    if (!chartId)
        return -1;
    for (int i = 0; i < charts_.Count(); ++i) {
        const Map* chart = charts_.Get(i);
        if (chart && qstricmp(chart->GetChartId(), chartId) == 0)
            return i;
    }
    return -1;
}

// Returns the number of entries added by this run, not the size of the catalogue. Raster entries
// of earlier runs stay and are not added again. The flag only changes a message text.
int Atlas::Build(bool flag)
{
    if (building_)
        return 0;
    // Stands after the test above: a nested call that got this far would lower the outer call's
    // flag on its way out.
    Busy busy(building_);
    if (S57KernelActive) {
        // The cells catalogued before point into the catalogues freed here, and
        // the scan catalogues every cell again: keeping them would list each
        // cell twice.
        for (int i = charts_.Count() - 1; i >= 0; --i) {
            const Map* chart = charts_.Get(i);
            if (chart && chart->GetKind() == KindVectorCell) {
                opened_.erase(chart->GetFilePath());
                charts_.Delete(i, true);
            }
        }
        S57FreeCatalogues();
    }
    int total = 0;
    {
        ProgressWindow progress(QStringLiteral("Atlas"), QStringLiteral("Atlas"), true);
        const int count = directories_.Count();
        for (int i = 0; i < count; ++i) {
            const QString* entry = directories_.GetAt(i);
            const QString directory = entry ? *entry : QString();
            WriteLog("Dir %s", directory.toUtf8().constData());
            // Stored paths may use either separator and another letter case.
            const QString resolved = ResolvePath(directory);
            if (directory.isEmpty() || !FolderExists(resolved))
                continue;
            // The order decides between duplicates: a raster chart whose id is already listed is
            // skipped, so the earlier folder, and within a folder the earlier kind, wins.
            total += ScanDirectory(resolved, KindNoaa);
            total += ScanDirectory(resolved, KindNoaaCap);
            total += ScanDirectory(resolved, KindSoftChart);
            if (S57KernelActive)
                total += ScanVectorCells(resolved, flag);
            total += ScanDirectory(ResolvePath(JoinPath(resolved, QStringLiteral("CHARTHDR"))),
                                   KindMaptech);
        }
    }
    WriteLog("Tot. cartas %d", total);
    return total;
}

// Files that cannot be read and ids already listed are skipped without ending the scan. Returns
// the number of entries added.
int Atlas::ScanDirectory(const QString& directory, int kind)
{
    const char* pattern = PatternOf(kind);
    if (!pattern)
        return 0;
    int added = 0;
    const QList<FoundFile> files =
        FindFiles(JoinPath(directory, QLatin1String(pattern)), FindWhat::Files);
    for (const FoundFile& file : files) {
        std::unique_ptr<Map> record(new (std::nothrow) Map);
        if (!record)
            break;
        const QString path = JoinPath(directory, file.name);
        if (MsgWindowDlg) {
            // Shows the name without its four-character extension: "18645.kap" becomes "18645".
            MsgWindowDlg->ReplaceLastLine(file.name.left(std::max<qsizetype>(0, file.name.size() - 4)));
            // Pending events are handled in the middle of the scan, so other code can call into
            // the atlas here; building_ guards against that.
            MsgWindowDlg->ProcessEvents();
        }
        if (!record->ReadCatalogueInfo(path.toUtf8().constData())) {
            if (MsgWindowDlg) {
                MsgWindowDlg->AddLine(QStringLiteral("...FAILED!"));
                MsgWindowDlg->ProcessEvents();
            }
            continue;
        }
        if (FindChart(record->GetChartId()) >= 0)
            continue;
        // On 1 the list has taken the record over and the smart pointer must let go; otherwise the
        // pointer frees it.
        if (charts_.Add(record.get()) == 1) {
            record.release();
            ++added;
        }
    }
    return added;
}

// Does not look for duplicates, unlike ScanDirectory; it relies on Build having removed the cells
// of earlier runs.
int Atlas::ScanVectorCells(const QString& directory, bool flag)
{
    if (MsgWindowDlg) {
        MsgWindowDlg->AddLine(directory + QStringLiteral("... ")
                              + (flag ? QStringLiteral("(T)") : QStringLiteral("(F)")));
        // The next ReplaceLastLine overwrites this empty line instead of the folder's.
        MsgWindowDlg->AddLine(QString());
    }
    if (!S57ReadCatalogue(directory.toUtf8().constData()))
        return 0;
    // The catalogue just read is the last one: with three loaded, its index is 2.
    const int catalogue = S57CatalogueCount() - 1;
    int added = 0;
    for (int i = 0; i < S57CatalogueCellCount(catalogue); ++i) {
        S57CatalogueRecord record;
        S57CellEntry* entry = nullptr;
        std::unique_ptr<DENCMap> cell(new (std::nothrow) DENCMap);
        if (!cell)
            break;
        // The tests run from left to right, so a cell is added only after its record, its entry
        // and its own loading have succeeded.
        if (S57GetCatalogueRecord(catalogue, i, record) && S57GetCellEntry(catalogue, i, entry)
            && entry && cell->LoadFromCellEntry(*entry) && charts_.Add(cell.get()) == 1) {
            cell.release();
            ++added;
        } else if (MsgWindowDlg) {
            MsgWindowDlg->AddLine(QStringLiteral("...FAILED!"));
            MsgWindowDlg->ProcessEvents();
        }
    }
    return added;
}

// Tests the rectangle around the outline, edges included, not the outline itself. An empty outline
// or an unreadable point gives false.
bool OutlineBoxHolds(const Map& chart, double latitude, double longitude)
{
    const GeoRegion& outline = chart.Outline;
    if (outline.Count() == 0)
        return false;
    double south = DBL_MAX, north = -DBL_MAX, west = DBL_MAX, east = -DBL_MAX;
    for (int i = 0; i < outline.Count(); ++i) {
        double lat, lon;
        if (!outline.GetPoint(i, lat, lon))
            return false;
        south = std::min(south, lat);
        north = std::max(north, lat);
        west = std::min(west, lon);
        east = std::max(east, lon);
    }
    // With corners at 170 and -170 the difference is 340, so west and east become 170 and 190, and
    // a position at -175 is tested as 185. This relies on charts spanning at most 180 degrees.
    if (east - west > 180) {
        // The chart crosses the 180th meridian: measure east from 0 to 360.
        auto shifted = [](double lon) { return lon < 0 ? lon + 360 : lon; };
        west = DBL_MAX;
        east = -DBL_MAX;
        for (int i = 0; i < outline.Count(); ++i) {
            double lat, lon;
            outline.GetPoint(i, lat, lon);
            west = std::min(west, shifted(lon));
            east = std::max(east, shifted(lon));
        }
        longitude = shifted(longitude);
    }
    return south <= latitude && latitude <= north && west <= longitude && longitude <= east;
}

// Returns the loaded chart, or null if there is none. The cache owns it, so the pointer holds only
// until the file changes and is loaded again, or the entry is removed.
CalibratedMap* Atlas::OpenedChart(const Map& entry)
{
    const std::string path = entry.GetFilePath();
    // One stat per call and chart: this runs at every followed fix.
    struct stat st {};
    // A file that cannot be examined keeps -1 for both, so its later appearance counts as a
    // change.
    long long modified = -1, size = -1;
    if (::stat(path.c_str(), &st) == 0) {
        modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        size = static_cast<long long>(st.st_size);
    }
    auto found = opened_.find(path);
    if (found != opened_.end() && found->second.modified == modified && found->second.size == size)
        return found->second.chart.get();
    Opened opened;
    opened.modified = modified;
    opened.size = size;
    opened.chart = ChartOfKind(entry.GetKind());
    // A failed load is cached as null too, so a bad file is not read again until its time or size
    // changes.
    if (opened.chart && !opened.chart->Load(path.c_str()))
        opened.chart.reset();
    CalibratedMap* chart = opened.chart.get();
    opened_[path] = std::move(opened);
    return chart;
}

// Returns the index of the chart with the smallest scale number that holds the position, or -1:
// 10000 beats 50000, and on a tie the earlier entry stays. The index is valid only until the list
// changes.
int Atlas::BestChartAt(double latitude, double longitude)
{
    int best = -1;
    double bestScale = DBL_MAX;
    for (int i = 0; i < charts_.Count(); ++i) {
        Map* chart = charts_.Get(i);
        if (!chart)
            continue;
        const double scale = chart->GetScale();
        // A chart without a positive scale would win every contest.
        if (!(scale > 0) || !(scale < bestScale))
            continue;
        bool contains = false;
        // On a north-up Mercator chart the edges follow latitude and longitude, so the box is
        // enough and the file need not be opened. Others need their calibration.
        if (chart->IsNorthUpMercator()) {
            contains = OutlineBoxHolds(*chart, latitude, longitude);
        } else if (CalibratedMap* opened = OpenedChart(*chart)) {
            contains = opened->ContainsPoint(GeoPoint(latitude, longitude), 0);
        }
        if (contains) {
            best = i;
            bestScale = scale;
        }
    }
    return best;
}

Atlas ChartAtlas;
