// The soundings of a cell as the depth under a point sees them, against
// GDAL's own tool reading the same file: the sounding index holds every
// sounding point, and the depth at many points is the one a scan of every
// sounding gives, also in a cell far denser than those held.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <gdal.h>
#include <ogr_feature.h>
#include <ogrsf_frmts.h>
#include <tuple>

#include "VectorFixture.h"
#include "geo/Sailings.h"
#include "vector/S57cell.h"

namespace {

struct OgrSoundings {
    std::vector<S57Sounding> points;
    int withoutGeometry = 0;
};

// ogr2ogr's CSV of the SOUNDG layer, every point of a multipoint on its own
// row with its depth. A sounding whose update left it without a position
// gives a row with no coordinates: counted, not kept.
OgrSoundings ReadWithOgr(const QString& cell)
{
    QProcess p;
    p.start(QStringLiteral("ogr2ogr"),
            {"-f", "CSV", "/vsistdout/", cell, "SOUNDG", "-lco", "GEOMETRY=AS_XYZ", "-oo",
             "SPLIT_MULTIPOINT=ON", "-oo", "ADD_SOUNDG_DEPTH=ON"});
    OgrSoundings out;
    if (!p.waitForFinished(120000))
        return out;
    const QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(',');
        if (f.size() < 3)
            continue;
        if (f[0].isEmpty() || f[1].isEmpty() || f[2].isEmpty()) {
            ++out.withoutGeometry;
            continue;
        }
        out.points.push_back({f[1].toDouble(), f[0].toDouble(), f[2].toDouble()});
    }
    return out;
}

bool Before(const S57Sounding& a, const S57Sounding& b)
{
    return std::tie(a.Latitude, a.Longitude, a.Depth) < std::tie(b.Latitude, b.Longitude, b.Depth);
}

GDALDataset* OpenVector(const QString& path, const char* const* options = nullptr)
{
    return GDALDataset::Open(path.toUtf8().constData(), GDAL_OF_VECTOR, nullptr, options, nullptr);
}

// What OGR says of a point: land there, and the least DRVAL1 and DRVAL2 of
// the depth and dredged areas that hold it.
class AreaOracle {
public:
    explicit AreaOracle(const QString& cell) : data_(OpenVector(cell)) {}
    ~AreaOracle() { delete data_; }
    bool Ok() const { return data_ != nullptr; }

    struct Answer {
        bool land = false;
        bool inArea = false;
        double lo = std::nan(""), hi = std::nan("");
    };
    Answer At(double lat, double lon)
    {
        Answer a;
        OGRPoint point(lon, lat);
        for (const char* name : {"LNDARE", "DEPARE", "DRGARE"}) {
            OGRLayer* layer = data_->GetLayerByName(name);
            if (!layer)
                continue;
            layer->ResetReading();
            for (auto& f : *layer) {
                const OGRGeometry* g = f->GetGeometryRef();
                if (!g || !g->Intersects(&point))
                    continue;
                if (std::strcmp(name, "LNDARE") == 0) {
                    a.land = true;
                    continue;
                }
                a.inArea = true;
                for (auto [field, value] : {std::pair{"DRVAL1", &a.lo}, {"DRVAL2", &a.hi}}) {
                    const int i = f->GetFieldIndex(field);
                    if (i >= 0 && f->IsFieldSetAndNotNull(i)) {
                        const double v = f->GetFieldAsDouble(i);
                        *value = std::isnan(*value) ? v : std::min(*value, v);
                    }
                }
            }
        }
        return a;
    }

private:
    GDALDataset* data_;
};

// The depth under a point by brute force: the nearest of all soundings
// within a quarter mile, held within the range of the areas there; land 0.
// False for ties too close to call and outside every area.
bool Expected(const std::vector<S57Sounding>& soundings, AreaOracle::Answer a, double lat, double lon,
              double& depth)
{
    if (a.land) {
        depth = 0;
        return true;
    }
    if (!a.inArea)
        return false;
    double best = -1, second = -1, value = 0;
    for (const S57Sounding& s : soundings) {
        const double d = RhumbLength(lat, lon, s.Latitude, s.Longitude);
        if (d > 0.25)
            continue;
        if (best < 0 || d < best) {
            second = best;
            best = d;
            value = s.Depth;
        } else if (second < 0 || d < second) {
            second = d;
        }
    }
    if (best >= 0 && second >= 0 && second - best < 1e-9)
        return false;
    if (best < 0) {
        if (std::isnan(a.lo))
            return false;
        depth = a.lo;
        return true;
    }
    if (!std::isnan(a.lo))
        value = std::max(value, a.lo);
    if (!std::isnan(a.hi))
        value = std::min(value, a.hi);
    depth = value;
    return true;
}

QString RealCell()
{
    const QString root = testsupport::DataDir("s57");
    return root.isEmpty() ? QString() : root + "/noaa/ENC_ROOT/US1AK90M/US1AK90M.000";
}

} // namespace

// Every sounding point GDAL's tool lists is in the index, with its depth,
// and nothing else; sorted by latitude. An update may leave a sounding
// without a position (AA500006's leave two): ogr2ogr writes it as a row with
// no coordinates, which is no point of either.
class S57SoundingIndex : public CataloguedCells {};

TEST_F(S57SoundingIndex, HoldsWhatOgrReads)
{
    int cells = 0, withoutGeometry = 0;
    for (int i = 0; i < S57CatalogueCellCount(0); ++i) {
        S57CellEntry* e = nullptr;
        ASSERT_TRUE(S57GetCellEntry(0, i, e));
        SCOPED_TRACE(e->Name.c_str());
        const auto cell = S57Kernel.Cell(e->Path.c_str());
        ASSERT_TRUE(cell);
        OgrSoundings ogr = ReadWithOgr(e->Path.toQString());
        withoutGeometry += ogr.withoutGeometry;
        EXPECT_TRUE(std::is_sorted(cell->Soundings.begin(), cell->Soundings.end(),
                                   [](const S57Sounding& a, const S57Sounding& b) {
                                       return a.Latitude < b.Latitude;
                                   }));
        std::vector<S57Sounding> ours = cell->Soundings;
        std::sort(ours.begin(), ours.end(), Before);
        std::sort(ogr.points.begin(), ogr.points.end(), Before);
        ASSERT_EQ(ours.size(), ogr.points.size());
        for (std::size_t k = 0; k < ours.size(); ++k) {
            EXPECT_NEAR(ours[k].Latitude, ogr.points[k].Latitude, 1e-9) << k;
            EXPECT_NEAR(ours[k].Longitude, ogr.points[k].Longitude, 1e-9) << k;
            EXPECT_NEAR(ours[k].Depth, ogr.points[k].Depth, 1e-9) << k;
        }
        cells += ogr.points.empty() ? 0 : 1;
    }
    std::printf("%d cells with soundings; %d soundings without a position\n", cells, withoutGeometry);
    EXPECT_GT(cells, 0);
}

class S57DenseSoundings : public VectorKernelFixture {
protected:
    // The depth at points a little off every step-th sounding, against the
    // brute-force answer over what ogr2ogr reads of the same cell.
    void CheckDepths(const QString& cell, std::size_t atLeast, std::size_t step)
    {
        ASSERT_TRUE(S57ReadCatalogue(QFileInfo(cell).absolutePath().toUtf8().constData()));
        const OgrSoundings ogr = ReadWithOgr(cell);
        ASSERT_GE(ogr.points.size(), atLeast);
        const auto ours = S57Kernel.Cell(cell.toStdString());
        ASSERT_TRUE(ours);
        EXPECT_EQ(ours->Soundings.size(), ogr.points.size());
        AreaOracle areas(cell);
        ASSERT_TRUE(areas.Ok());
        int compared = 0, bySounding = 0;
        for (std::size_t k = 0; k < ogr.points.size(); k += step) {
            const double lat = ogr.points[k].Latitude + 0.0004 * (k % 3 == 0 ? -1 : 1);
            const double lon = ogr.points[k].Longitude + 0.0011 * static_cast<double>(k % 5) - 0.002;
            const AreaOracle::Answer a = areas.At(lat, lon);
            double expected = 0, depth = -999;
            const bool found = S57DepthAt(lat, lon, lat - 0.5, lon - 1, lat + 0.5, lon + 1, 0, depth);
            if (!Expected(ogr.points, a, lat, lon, expected)) {
                if (!a.inArea && !a.land) {
                    EXPECT_FALSE(found) << lat << " " << lon;
                }
                continue;
            }
            ASSERT_TRUE(found) << lat << " " << lon;
            EXPECT_NEAR(depth, expected, 1e-9) << lat << " " << lon;
            ++compared;
            bySounding += !a.land && std::fabs(expected - a.lo) > 1e-9 ? 1 : 0;
        }
        std::printf("%s: %zu soundings, %d points compared, %d given by a sounding\n",
                    qPrintable(QFileInfo(cell).fileName()), ogr.points.size(), compared, bySounding);
        EXPECT_GT(bySounding, 100);
    }
};

TEST_F(S57DenseSoundings, RealCellAnswersLikeAScanOfEverySounding)
{
    const QString cell = RealCell();
    if (cell.isEmpty())
        GTEST_SKIP() << "data folder absent: s57";
    Start();
    CheckDepths(cell, 3000, 7);
}

// No cell held has more than 3,081 soundings. GDAL writes S-57 too: the real
// cell is copied whole through its writer, primitives and all, and its first
// sounding nodes take four shifted copies of every sounding of the cell, so
// four SOUNDG features hold over 12,000 points spread over the whole cell.
TEST_F(S57DenseSoundings, DenseCellAnswersLikeAScanOfEverySounding)
{
    const QString source = RealCell();
    if (source.isEmpty())
        GTEST_SKIP() << "data folder absent: s57";
    GDALAllRegister();
    const char* primitives[] = {"RETURN_PRIMITIVES=ON", "RETURN_LINKAGES=ON", "LNAM_REFS=ON", nullptr};
    std::unique_ptr<GDALDataset> in(OpenVector(source, primitives));
    GDALDriver* s57 = GetGDALDriverManager()->GetDriverByName("S57");
    ASSERT_TRUE(in && s57);
    const QString dense = temp.filePath("dense/US1AK90M.000");
    ASSERT_TRUE(QDir().mkpath(temp.filePath("dense")));
    std::unique_ptr<GDALDataset> out(
        s57->Create(dense.toUtf8().constData(), 0, 0, 0, GDT_Unknown, nullptr));
    ASSERT_TRUE(out);

    OGRLayer* nodes = in->GetLayerByName("IsolatedNode");
    ASSERT_TRUE(nodes);
    OGRMultiPoint copies;
    const auto copy = [&](const OGRPoint& p) {
        for (int k = 1; k <= 4; ++k) {
            // the multipoint keeps a copy of what it is given
            const OGRPoint shifted(p.getX() - 0.002 * k, p.getY() + 0.001 * k, p.getZ() + 0.1 * k);
            copies.addGeometry(&shifted);
        }
    };
    for (auto& f : *nodes) {
        // a sounding node is a 3-D point or multipoint
        const OGRGeometry* g = f->GetGeometryRef();
        if (!g || !g->Is3D())
            continue;
        if (const auto* many = dynamic_cast<const OGRMultiPoint*>(g)) {
            for (const OGRPoint* p : *many)
                copy(*p);
        } else if (const auto* one = dynamic_cast<const OGRPoint*>(g)) {
            copy(*one);
        }
    }
    // A field of an ISO 8211 record holds under 100,000 bytes: a node takes
    // at most 4,000 of the copies, so four nodes share them.
    constexpr int PerNode = 4000;
    int given = 0;
    for (OGRLayer* from : in->GetLayers()) {
        OGRLayer* to = out->GetLayerByName(from->GetName());
        if (!to)
            continue; // the data-set records, written by the writer itself
        from->ResetReading();
        for (auto& f : *from) {
            OGRFeature copy(to->GetLayerDefn());
            ASSERT_EQ(copy.SetFrom(f.get(), TRUE), OGRERR_NONE);
            const OGRGeometry* g = f->GetGeometryRef();
            if (from == nodes && g && g->Is3D() && given < copies.getNumGeometries()) {
                auto grown = std::make_unique<OGRMultiPoint>();
                if (const auto* many = dynamic_cast<const OGRMultiPoint*>(g))
                    grown.reset(many->clone());
                else
                    grown->addGeometry(g);
                for (int n = 0; n < PerNode && given < copies.getNumGeometries(); ++n)
                    grown->addGeometry(copies.getGeometryRef(given++));
                copy.SetGeometryDirectly(grown.release());
            }
            ASSERT_EQ(to->CreateFeature(&copy), OGRERR_NONE) << from->GetName();
        }
    }
    ASSERT_EQ(given, copies.getNumGeometries());
    out.reset();

    Start();
    CheckDepths(dense, 15000, 17);
}
