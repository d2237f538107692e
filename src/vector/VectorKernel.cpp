/*
 * Keeps the state of the chart kernel and gives access to its data. Start-up registers GDAL's S57
 * driver in LoadModule, checks its abilities in LoadProcs, and finds the dictionary in
 * ReadDictionary, without which Cell reads no new file. Chart cells are cached by path, with a use
 * list that decides which to drop when their bytes exceed the limit. Tide cells have a separate
 * cache that watches the file's time and size, and tide failures are kept in tideError_.
 */
#include "vector/VectorKernel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cpl_conv.h>
#include <cpl_error.h>
#include <gdal.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include "vector/TideCellReader.h"

namespace {

// The dictionary GDAL's reader needs to name object classes and attributes.
const char* const DictionaryFiles[] = {"s57objectclasses.csv", "s57attributes.csv",
                                       "s57expectedinput.csv"};

QString GdalDataFolder()
{
    // One dictionary file is enough to locate the folder; ReadDictionary then checks that all of
    // them are there.
    const char* found = CPLFindFile("gdal", DictionaryFiles[0]);
    return found ? QFileInfo(QString::fromUtf8(found)).absolutePath() : QString();
}

} // namespace

VectorKernel::VectorKernel() = default;
// The cell list owns its entries.
VectorKernel::~VectorKernel() { CellList.DeleteAll(); }

bool VectorKernel::LoadModule()
{
    // Cleared first, so that a forced failure also leaves the module marked as not loaded.
    ModuleLoaded = false;
    if (forced_ == Missing::Module)
        return false;
    const bool registered = RegisterReader();
    // What GDAL reports is read where it matters (a cell being read); the
    // rest, such as a damaged ring met by a geometry test, is not for the
    // terminal.
    CPLSetErrorHandler(CPLQuietErrorHandler);
    ModuleLoaded = registered;
    return ModuleLoaded;
}

bool VectorKernel::RegisterReader()
{
    RegisterOGRS57(); // registers nothing when the driver is there already
    return GDALGetDriverByName("S57") != nullptr;
}

// Needs LoadModule to have succeeded. Besides the driver it asks for GEOS, without which OGR
// cannot carry out many of its geometry operations.
bool VectorKernel::LoadProcs()
{
    if (!ModuleLoaded || forced_ == Missing::Procedure)
        return false;
    GDALDriverH driver = GDALGetDriverByName("S57");
    return driver && GDALGetMetadataItem(driver, GDAL_DCAP_VECTOR, nullptr)
           && OGRGeometryFactory::haveGEOS();
}

QString VectorKernel::DictionaryFolder() const
{
    return IsDefaultDataFolder(dataDirectory_) ? GdalDataFolder() : dataDirectory_;
}

bool VectorKernel::ReadDictionary(QString& error)
{
    Dictionary = false;
    const QString folder = DictionaryFolder();
    for (const char* name : DictionaryFiles) {
        // An empty folder must be refused explicitly, because QDir takes an empty path as the
        // current directory. On failure error holds the path of the first file not found.
        if (folder.isEmpty() || !QFileInfo::exists(QDir(folder).filePath(QLatin1String(name)))) {
            error = QDir(folder).filePath(QLatin1String(name));
            return false;
        }
    }
    // GDAL keeps its own copy of the option's text.
    CPLSetConfigOption("S57_CSV", QDir::toNativeSeparators(folder).toUtf8().constData());
    // Set only after every file was found and GDAL was told the folder, since Cell relies on this
    // flag.
    Dictionary = true;
    return true;
}

bool VectorKernel::ReadDangerRules(QString& error)
{
    DangerRules.reset();
    QString path = QStringLiteral(":/s57/dngcat.dic");
    if (!IsDefaultDataFolder(dataDirectory_))
        path = QDir(dataDirectory_).filePath(QStringLiteral("dngcat.dic"));
    QFile file(path);
    // a rule table is a few lines: anything large is not one
    if (!file.open(QIODevice::ReadOnly) || file.size() > (1 << 20)) {
        error = path;
        return false;
    }
    // Parsed into a fresh object that is moved into DangerRules only on success, so a bad table
    // leaves no half-read rules behind.
    auto rules = std::make_unique<S57DangerRules>();
    QString why;
    if (!rules->Parse(file.readAll(), why)) {
        error = path + QStringLiteral(": ") + why;
        return false;
    }
    DangerRules = std::move(rules);
    return true;
}

std::shared_ptr<const S57Cell> VectorKernel::Cell(const std::string& path, std::string* error,
                                                  std::vector<std::string>* notes)
{
    auto it = cache_.find(path);
    if (it != cache_.end()) {
        // Splicing moves the entry to the front as the latest used without invalidating the
        // iterator stored in the cache. A hit leaves error and notes untouched.
        uses_.splice(uses_.begin(), uses_, it->second.Use);
        return it->second.Cell;
    }
    if (!Dictionary) {
        if (error)
            *error = "no dictionary";
        return nullptr;
    }
    std::string why;
    std::vector<std::string> told;
    std::shared_ptr<const S57Cell> cell = S57Cell::Read(path, why, told);
    if (error)
        *error = why;
    // Notes are handed over even when the read failed. A failed cell is not cached, so the next
    // request reads it again.
    if (notes)
        *notes = told;
    if (!cell)
        return nullptr;
    // The path goes into the use list first because the cache entry stores an iterator to it. The
    // byte count must grow by the same Bytes that Forget later subtracts.
    uses_.push_front(path);
    cache_[path] = Cached{cell, uses_.begin()};
    cachedBytes_ += cell->Bytes;
    Trim();
    return cell;
}

std::vector<std::shared_ptr<const S57Cell>> VectorKernel::CellsIn(double south, double west,
                                                                 double north, double east,
                                                                 std::size_t limit)
{
    std::vector<std::shared_ptr<const S57Cell>> cells;
    std::vector<const S57CellEntry*> seen;
    for (const S57CatalogueSlot& slot : Catalogues) {
        for (const S57CatalogueRecord& record : slot.Records) {
            const S57CellEntry* e = record.CellEntry;
            if (cells.size() >= limit)
                return cells;
            // Boxes that only touch the area count as inside. One entry can be named by several
            // records, so seen keeps it from being returned twice.
            if (!e || e->South > north || e->North < south || e->West > east || e->East < west
                || std::find(seen.begin(), seen.end(), e) != seen.end())
                continue;
            // Marked before reading, so a cell that fails is not tried again in this call. The
            // limit counts cells read, not entries tried.
            seen.push_back(e);
            if (std::shared_ptr<const S57Cell> cell = Cell(e->Path.c_str()))
                cells.push_back(std::move(cell));
        }
    }
    return cells;
}

void VectorKernel::Forget(const std::string& path)
{
    auto it = cache_.find(path);
    if (it == cache_.end())
        return;
    cachedBytes_ -= it->second.Cell->Bytes;
    // path may be the list's own string, as when Trim passes uses_.back(), and is gone after this
    // line. The cache entry must therefore be erased through the iterator, not by path.
    uses_.erase(it->second.Use);
    cache_.erase(it);
}

void VectorKernel::SetCacheLimit(std::size_t bytes)
{
    cacheLimit_ = bytes;
    Trim();
}

// The cell just used always stays, even when it alone is over the limit.
void VectorKernel::Trim()
{
    // Drops from the least recently used end. With a limit of 100 and cells of 60, 50 and 30 from
    // newest to oldest, the total of 140 falls to 110 and then 60. Cells already handed out live
    // on through their shared pointers.
    while (cachedBytes_ > cacheLimit_ && uses_.size() > 1)
        Forget(uses_.back());
}

// The catalogue records point at entries the cell list owns, so both must be emptied together;
// likewise the cache, its use list and its byte count. Mapped tide cells, the data folder and the
// module flag are kept.
void VectorKernel::Clear()
{
    CellList.DeleteAll();
    Catalogues.clear();
    ChartView.reset();
    DangerRules.reset();
    DangerCount = 0;
    ClassFilter.clear();
    Facts.clear();
    cache_.clear();
    uses_.clear();
    cachedBytes_ = 0;
    Dictionary = false;
}

// Blanks around the folder and letter case are ignored, and an empty folder counts as the default.
bool VectorKernel::IsDefaultDataFolder(const QString& folder)
{
    const QString f = folder.trimmed();
    return f.isEmpty() || f.compare(QStringLiteral("c:\\usr\\local"), Qt::CaseInsensitive) == 0;
}

std::shared_ptr<const TideCell> VectorKernel::MapTideCell(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        // Dropping the entry frees the cache's hold on a vanished file; a table that still shares
        // the cell can go on using it.
        tideCells_.erase(path);
        tideError_ = TideError::NoCell;
        return nullptr;
    }
    // Taken before the reader runs, so a file changed during the run no longer matches the stored
    // time and is read again.
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const auto found = tideCells_.find(path);
    if (found != tideCells_.end() && found->second.Modified == modified &&
        found->second.Size == info.size())
        return found->second.Cell;
    const QString reader = tideReader_.isEmpty() ? DefaultTideReader() : tideReader_;
    std::string error;
    auto cell = ReadTideCell(reader, path, &error);
    // a file that cannot be read is asked again only once it changes
    tideCells_[path] = TideCached{modified, info.size(), cell};
    if (!cell)
        tideError_ = TideError::NoCell;
    return cell;
}

QString VectorKernel::OwnTideFile() const
{
    return ownTideFile_.isEmpty() ? DefaultOwnTideFile() : ownTideFile_;
}

// The position goes in as the search point and comes out as the station's. It and name are written
// only on success, and success leaves tideError_ as it was.
int VectorKernel::TideStationInitialize(const TideCell* cell, double& latitude, double& longitude,
                                        double radiusNm, QString& name)
{
    if (!cell) {
        tideError_ = TideError::NoCell;
        return -1;
    }
    const int station = NearestTideStation(*cell, latitude, longitude, radiusNm);
    if (station < 0) {
        tideError_ = TideError::NoStation;
        return -1;
    }
    const TideStation& s = cell->Stations[static_cast<std::size_t>(station)];
    latitude = s.Latitude;
    longitude = s.Longitude;
    name = s.Name;
    return station;
}

// The station index must come from the same cell. A return of 0 means failure, since a successful
// prediction holds at least the value at start.
int VectorKernel::TidesPredict(const TideCell* cell, int station, const S57TideDate& start,
                               const S57TideDate& end, double stepMinutes,
                               std::vector<S57TideValue>& values)
{
    values.clear();
    if (!cell || station < 0 || static_cast<std::size_t>(station) >= cell->Stations.size()) {
        tideError_ = TideError::NoStation;
        return 0;
    }
    TideError error = TideError::None;
    if (!PredictTides(*cell, cell->Stations[static_cast<std::size_t>(station)], start, end,
                      stepMinutes, values, error)) {
        tideError_ = error;
        return 0;
    }
    return static_cast<int>(values.size());
}

// The one instance the tide table works with; being global, it frees its cell list only when the
// program exits.
VectorKernel S57Kernel;
