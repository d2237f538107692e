/*
 * Reads an S-57 cell through GDAL into an S57Cell and answers sounding queries from memory.
 * S57Cell::Read settles which update files can be applied, opens the data set under an error trap
 * and walks its layers: the DSID layer fills the header, the others become features. The soundings
 * are then gathered and sorted by latitude, which NearestSounding needs for its search. When GDAL
 * fails with updates applied, the base is read again alone. The data set is closed before Read
 * returns, and the geometries pass to the features.
 */
#include "vector/S57cell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QDir>
#include <QFileInfo>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>
#include <cpl_error.h>

#include "geo/Sailings.h"
#include "vector/S57DataSetId.h"
#include "platform/UserFiles.h"

#include <unistd.h>

namespace {

constexpr double None = std::numeric_limits<double>::quiet_NaN();

// GDAL reports through its error handler and goes on; what it reports while
// a cell is read decides whether the cell is whole. The handler also keeps
// GDAL from writing to the terminal.
struct ErrorTrap {
    int failures = 0;
    std::string first;
    ErrorTrap() { CPLPushErrorHandlerEx(&ErrorTrap::Handle, this); }
    ~ErrorTrap() { CPLPopErrorHandler(); }
    // GDAL holds this object's address as the handler's user data; a copy would push no handler of
    // its own yet pop one when destroyed.
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;
    static void CPL_STDCALL Handle(CPLErr kind, CPLErrorNum, const char* message)
    {
        auto* self = static_cast<ErrorTrap*>(CPLGetErrorHandlerUserData());
        if (self && (kind == CE_Failure || kind == CE_Fatal)) {
            if (self->failures++ == 0)
                self->first = message ? message : "";
        }
    }
};

struct DatasetCloser {
    void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// Null when the file check or GDAL refuses the path. Naming the S57 driver alone keeps GDAL from
// taking the file for another vector format.
Dataset OpenCell(const std::string& path, bool applyUpdates)
{
    // GDAL opens whatever the path names: a FIFO would hold it for good
    int fd = -1;
    if (OpenUserFile(QString::fromStdString(path), FileBounds::kChart, fd) != FileCheck::Ok)
        return Dataset();
    ::close(fd);
    const char* drivers[] = {"S57", nullptr};
    const char* options[] = {applyUpdates ? "UPDATES=APPLY" : "UPDATES=IGNORE", nullptr};
    return Dataset(static_cast<GDALDataset*>(GDALOpenEx(
        path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, options, nullptr)));
}

// A negative index means that the layer has no such field. NaN keeps an absent value apart from a
// true 0, since a DRVAL1 of 0 is a valid depth.
double Real(const OGRFeature& f, int index)
{
    if (index < 0 || !f.IsFieldSetAndNotNull(index))
        return None;
    return f.GetFieldAsDouble(index);
}

int Integer(const OGRFeature& f, int index)
{
    return index < 0 || !f.IsFieldSetAndNotNull(index) ? 0 : f.GetFieldAsInteger(index);
}

std::string String(const OGRFeature& f, int index)
{
    return index < 0 || !f.IsFieldSetAndNotNull(index) ? std::string() : f.GetFieldAsString(index);
}

// The reader's own record fields, which are no attributes of the object.
bool RecordField(std::string_view name)
{
    static constexpr std::string_view record[] = {"RCID", "PRIM", "GRUP", "OBJL", "RVER", "AGEN",
                                                  "FIDN", "FIDS", "LNAM", "LNAM_REFS", "FFPT_RIND"};
    for (std::string_view r : record)
        if (name == r)
            return true;
    return false;
}

void ReadHeader(OGRFeature& f, S57CellHeader& h)
{
    const OGRFeatureDefn* d = f.GetDefnRef();
    h.DataSetName = String(f, d->GetFieldIndex("DSID_DSNM"));
    h.IntendedUsage = Integer(f, d->GetFieldIndex("DSID_INTU"));
    h.Edition = String(f, d->GetFieldIndex("DSID_EDTN"));
    h.Update = String(f, d->GetFieldIndex("DSID_UPDN"));
    h.IssueDate = String(f, d->GetFieldIndex("DSID_ISDT"));
    h.UpdateDate = String(f, d->GetFieldIndex("DSID_UADT"));
    h.HorizontalDatum = Integer(f, d->GetFieldIndex("DSPM_HDAT"));
    h.VerticalDatum = Integer(f, d->GetFieldIndex("DSPM_VDAT"));
    h.SoundingDatum = Integer(f, d->GetFieldIndex("DSPM_SDAT"));
    h.CompilationScale = Integer(f, d->GetFieldIndex("DSPM_CSCL"));
}

// Without its dictionary GDAL still reads a cell, into generic layers that
// carry no object class: such a reading is no chart.
bool GenericLayer(const char* name)
{
    static const char* const generic[] = {"Generic", "Point", "Line", "Area", "Meta"};
    for (const char* g : generic)
        if (std::string_view(name) == g)
            return true;
    return false;
}

// Appends to the cell's features and bytes, so Read resets them before each call. On false Read
// gives up at once, without trying the base alone.
bool ReadFeatures(GDALDataset& data, S57Cell& cell, std::string& error)
{
    bool haveHeader = false;
    OGREnvelope coverage, all;
    bool haveCoverage = false, haveAll = false;
    for (OGRLayer* layer : data.GetLayers()) {
        const char* name = layer->GetName();
        if (GenericLayer(name)) {
            error = "no object class dictionary";
            return false;
        }
        // Field numbers hold for the whole layer, so they are looked up once. A class without the
        // attribute gives -1, which Real, Integer and String take as absent.
        const OGRFeatureDefn* d = layer->GetLayerDefn();
        const int drval1 = d->GetFieldIndex("DRVAL1"), drval2 = d->GetFieldIndex("DRVAL2");
        const int valsou = d->GetFieldIndex("VALSOU"), valdco = d->GetFieldIndex("VALDCO");
        const int verclr = d->GetFieldIndex("VERCLR"), catcov = d->GetFieldIndex("CATCOV");
        const int objnam = d->GetFieldIndex("OBJNAM"), scamin = d->GetFieldIndex("SCAMIN");
        const bool isHeader = std::string_view(name) == "DSID";
        int count = 0;
        layer->ResetReading();
        for (auto& f : *layer) {
            ++count;
            if (isHeader) {
                if (!haveHeader)
                    ReadHeader(*f, cell.Header);
                haveHeader = true;
                continue;
            }
            S57Feature feature;
            feature.Class = name;
            feature.Drval1 = Real(*f, drval1);
            feature.Drval2 = Real(*f, drval2);
            feature.Valsou = Real(*f, valsou);
            feature.Valdco = Real(*f, valdco);
            feature.Verclr = Real(*f, verclr);
            feature.Catcov = Integer(*f, catcov);
            feature.Scamin = Integer(*f, scamin);
            feature.Objnam = String(*f, objnam);
            for (int i = 0; i < d->GetFieldCount(); ++i) {
                const char* field = d->GetFieldDefn(i)->GetNameRef();
                if (!RecordField(field) && f->IsFieldSetAndNotNull(i)) {
                    feature.Attributes.emplace_back(field, f->GetFieldAsString(i));
                    // Both strings and a flat 64 for the pair: OBJNAM with a value of 10
                    // characters counts 6 + 10 + 64 = 80.
                    cell.Bytes += feature.Attributes.back().first.size()
                                  + feature.Attributes.back().second.size() + 64;
                }
            }
            // Takes the geometry out of the OGR feature, which is freed when the loop moves on and
            // would take a borrowed geometry with it.
            feature.Geometry.reset(f->StealGeometry());
            cell.Bytes += sizeof(S57Feature) + feature.Class.size() + feature.Objnam.size();
            if (feature.Geometry && !feature.Geometry->IsEmpty()) {
                feature.Geometry->getEnvelope(&feature.Box);
                cell.Bytes += feature.Geometry->WkbSize() * 2;
                all.Merge(feature.Box);
                haveAll = true;
                // CATCOV 1 marks an area with chart data and CATCOV 2 one without, so the latter
                // must not widen the coverage.
                if (feature.Class == "M_COVR" && feature.Catcov == 1) {
                    coverage.Merge(feature.Box);
                    haveCoverage = true;
                }
            } else {
                // An empty geometry is dropped like a missing one: a non-null Geometry thus comes
                // with a filled Box, and testing the pointer is enough.
                feature.Geometry.reset();
            }
            cell.Features.push_back(std::move(feature));
        }
        cell.LayerCounts[name] = count;
    }
    if (!haveHeader) {
        error = "no data set header";
        return false;
    }
    // The coverage areas set the cell's limits, since single objects may reach past them; the
    // extent of all features stands in when there are none. With no geometry at all the limits
    // stay 0.
    const OGREnvelope& box = haveCoverage ? coverage : all;
    if (haveCoverage || haveAll) {
        cell.Header.South = box.MinY;
        cell.Header.West = box.MinX;
        cell.Header.North = box.MaxY;
        cell.Header.East = box.MaxX;
    }
    return true;
}

// Soundings are 3-D points whose height is the depth; a point without one
// gives no depth.
void IndexSoundings(S57Cell& cell)
{
    cell.Soundings.clear();
    const auto add = [&](const OGRPoint& p) {
        if (p.Is3D())
            cell.Soundings.push_back({p.getY(), p.getX(), p.getZ()});
    };
    for (const S57Feature& f : cell.Features) {
        if (f.Class != "SOUNDG" || !f.Geometry)
            continue;
        if (const auto* many = dynamic_cast<const OGRMultiPoint*>(f.Geometry.get())) {
            for (const OGRPoint* p : *many)
                add(*p);
        } else if (const auto* one = dynamic_cast<const OGRPoint*>(f.Geometry.get())) {
            add(*one);
        }
    }
    std::sort(cell.Soundings.begin(), cell.Soundings.end(),
              [](const S57Sounding& a, const S57Sounding& b) { return a.Latitude < b.Latitude; });
    cell.Soundings.shrink_to_fit();
    cell.Bytes += cell.Soundings.size() * sizeof(S57Sounding);
}

} // namespace

// Those of the point's latitude band, then of its longitude span, measured.
bool S57Cell::NearestSounding(double latitude, double longitude, double reachNm, double& distance,
                              double& depth) const
{
    // A minute of latitude is about a nautical mile, and a degree of longitude shrinks with the
    // cosine of the latitude: a reach of 0.25 at latitude 60 gives dLat 0.0042 and dLon 0.0083
    // degrees. The floor of 1e-6 keeps the division finite at the poles.
    const double dLat = reachNm / 60;
    const double dLon = dLat / std::max(std::cos(latitude * M_PI / 180), 1e-6);
    const auto first = std::lower_bound(Soundings.begin(), Soundings.end(), latitude - dLat,
                                        [](const S57Sounding& s, double v) { return s.Latitude < v; });
    bool found = false;
    for (auto s = first; s != Soundings.end() && s->Latitude <= latitude + dLat; ++s) {
        if (s->Longitude < longitude - dLon || s->Longitude > longitude + dLon)
            continue;
        const double d = RhumbLength(latitude, longitude, s->Latitude, s->Longitude);
        // distance comes in from the caller, so calls over several cells with the same variables
        // leave the nearest sounding of them all. At equal distance the one found first stays.
        if (d <= reachNm && (distance < 0 || d < distance)) {
            distance = d;
            depth = s->Depth;
            found = true;
        }
    }
    return found;
}

S57Feature::S57Feature() : Drval1(None), Drval2(None), Valsou(None), Valdco(None), Verclr(None) {}
// Defined here because the header only declares OGRGeometry, and deleting one through unique_ptr
// needs its full type.
S57Feature::~S57Feature() = default;
S57Feature::S57Feature(S57Feature&&) noexcept = default;
S57Feature& S57Feature::operator=(S57Feature&&) noexcept = default;

std::vector<int> S57UpdateNumbers(const std::string& basePath)
{
    std::vector<int> numbers;
    const QFileInfo base(QString::fromStdString(basePath));
    const QString stem = base.completeBaseName();
    const QStringList names = base.dir().entryList(QDir::Files);
    for (const QString& name : names) {
        const QFileInfo f(name);
        const QString ext = f.suffix();
        if (f.completeBaseName().compare(stem, Qt::CaseInsensitive) != 0 || ext.size() != 3)
            continue;
        bool ok = false;
        const int n = ext.toInt(&ok);
        // With a base CELL.000, cell.012 gives 12 while the base itself falls out at n > 0. toInt
        // also accepts a sign, as in "+12", hence the test of each character.
        if (ok && n > 0 && ext[0].isDigit() && ext[1].isDigit() && ext[2].isDigit())
            numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

std::unique_ptr<S57Cell> S57Cell::Read(const std::string& path, std::string& error,
                                       std::vector<std::string>& notes, bool applyUpdates)
{
    error.clear();
    const std::vector<int> updates =
        applyUpdates ? S57UpdateNumbers(path) : std::vector<int>();
    // Counts the unbroken run of updates from 1. With 1, 2 and 4 present run stops at 2 and the
    // note names updates 3-4; with 2 alone run stays 0 and the base is read without updates.
    int run = 0;
    while (run < static_cast<int>(updates.size()) && updates[run] == run + 1)
        ++run;
    if (run < static_cast<int>(updates.size()))
        notes.push_back("update " + std::to_string(run + 1) + " missing: updates "
                        + std::to_string(run + 1) + "-" + std::to_string(updates.back())
                        + " not applied");
    // Updates that do not follow the base would make the reader stop part
    // way (and lose memory doing it): the base is read alone instead.
    if (run > 0) {
        const std::string unfit = S57UpdatesUnfit(path, run);
        if (!unfit.empty()) {
            notes.push_back("updates do not fit the base cell (" + unfit + "): base only");
            run = 0;
        }
    }

    auto cell = std::make_unique<S57Cell>();
    cell->Path = path;
    // The first attempt applies the updates if there are some to apply; the second, made after a
    // failure of the first, reads the base alone. With run at 0 the first was already that, so
    // there is no second.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bool apply = attempt == 0 && run > 0;
        if (attempt == 1 && !(run > 0))
            break;
        // One trap for each attempt, so failures of the first do not count against the second.
        // Declared before data, it is still in place while the data set is closed.
        ErrorTrap trap;
        Dataset data = OpenCell(path, apply);
        if (!data) {
            error = trap.first.empty() ? "not a cell" : trap.first;
            continue;
        }
        // A first attempt may have filled the cell before its failure was seen; without this reset
        // its features would stand there twice.
        cell->Features.clear();
        cell->LayerCounts.clear();
        cell->Bytes = sizeof(S57Cell);
        cell->Header = S57CellHeader();
        if (!ReadFeatures(*data, *cell, error))
            return nullptr;
        // GDAL can hand back features and still have reported a failure on the way; such a reading
        // is discarded even though ReadFeatures succeeded.
        if (trap.failures > 0) {
            error = trap.first;
            continue;
        }
        // error still holds what stopped the first attempt, as nothing has set it since.
        if (attempt == 1)
            notes.push_back("updates do not fit the base cell (" + error + "): base only");
        cell->Header.UpdatesApplied = apply ? run : 0;
        IndexSoundings(*cell);
        error.clear();
        return cell;
    }
    return nullptr;
}
