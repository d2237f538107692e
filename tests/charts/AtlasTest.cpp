/*
 * Builds chart catalogues from folders of real and generated charts, then checks what was
 * catalogued, which chart is chosen for a position and when an opened chart is loaded anew. The
 * tests set up a temporary folder and a LogToFolder before the Atlas, so the log lines of a scan
 * go to a file of the test's own. A test that looks at the progress window also needs its
 * MessageWindowDouble before Build. Expected values for real charts come from outside the Atlas:
 * an independent reader's report and the REF points read from the chart file.
 */
#include "ChartFixtures.h"
#include "KapCharts.h"
#include "MessageWindowDouble.h"
#include "charts/Atlas.h"
#include "charts/Maptechmap.h"
#include "charts/Noaamap.h"
#include "charts/Kapformat.h"
#include "geo/Bufferedfile.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "vector/S57kernel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <cstring>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The log of a test: a file of its own, restored afterwards.
class LogToFolder
{
public:
    // The former path is read in the initialiser, before the body replaces it, so the destructor
    // can put it back.
    explicit LogToFolder(const QString& folder)
        : previous_(LogFilePath()), path_(QDir(folder).filePath(QStringLiteral("log.txt")))
    {
        SetLogFilePath(path_);
    }
    ~LogToFolder() { SetLogFilePath(previous_); }
    QString Text() const
    {
        QFile f(path_);
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }

private:
    QString previous_;
    QString path_;
};

} // namespace

TEST(Atlas, BuildFindsRealAndGeneratedChartsOnce)
{
    const auto listed = testsupport::ListedKapCharts();
    VELMORA_REQUIRE_DATA(kapDir, QStringLiteral("kap"));
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    MessageWindowDouble windows;

    const QString root = tmp.filePath(QStringLiteral("cartas"));
    QDir().mkpath(root);
    fixtures::MaptechSpec maptech;
    fixtures::WriteMaptechChart(root, maptech);
    fixtures::NosSpec nos;
    fixtures::WriteNosChart(root, nos);
    fixtures::CapSpec cap;
    fixtures::WriteCapChart(root, cap);
    // an id that the real folder holds already, and a file that is no chart
    fixtures::KapHeaderSpec duplicate;
    duplicate.name = listed.empty() ? QStringLiteral("dup") : listed.front().name;
    fixtures::WriteKapHeader(root, duplicate);
    QFile bad(QDir(root).filePath(QStringLiteral("ruim.KAP")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a chart\r\n");
    bad.close();

    Atlas atlas;
    atlas.AddDirectory(kapDir);
    atlas.AddDirectory(tmp.filePath(QStringLiteral("nao-existe")));
    atlas.AddDirectory(root);
    // Directories are scanned in the order they were added: kapDir comes before root, so for an id
    // found in both, the real chart must be the one kept.
    const int total = atlas.Build(false);
    EXPECT_EQ(total, atlas.ChartCount());
    // The 3 are the Maptech, NOS and CAP charts; the repeated id, the broken file and the absent
    // directory add nothing.
    EXPECT_EQ(total, static_cast<int>(listed.size()) + 3);

    for (const auto& c : listed) {
        SCOPED_TRACE(c.name.toStdString());
        const int i = atlas.FindChart(c.name.toUtf8().constData());
        ASSERT_GE(i, 0);
        const Map* m = atlas.GetChart(i);
        EXPECT_EQ(m->GetKind(), KindNoaa);
        EXPECT_EQ(QFileInfo(QString::fromUtf8(m->GetFilePath())).dir().absolutePath(),
                  QDir(kapDir).absolutePath()); // the first directory's chart stays
        // against the independent reader's report: size, scale, cutline
        const QJsonObject info = c.GdalInfo();
        ASSERT_FALSE(info.isEmpty());
        const QJsonArray size = info[QStringLiteral("size")].toArray();
        EXPECT_EQ(m->GetImageWidth(), size[0].toDouble());
        EXPECT_EQ(m->GetImageHeight(), size[1].toDouble());
        const QJsonObject meta = info[QStringLiteral("metadata")].toObject()[QString()].toObject();
        static const QRegularExpression sc(QStringLiteral("SC=([0-9.]+)"));
        EXPECT_EQ(m->GetScale(), sc.match(meta[QStringLiteral("BSB_KNP")].toString()).captured(1).toDouble());
        static const QRegularExpression pair(QStringLiteral("(-?[0-9.]+) (-?[0-9.]+)"));
        // The report writes a vertex as longitude then latitude, while GetPoint gives latitude
        // first, so capture 1 is checked against lon. After the loop n is the number of pairs, and
        // the outline must have no vertices beyond them.
        auto it = pair.globalMatch(meta[QStringLiteral("BSB_CUTLINE")].toString());
        int n = 0;
        for (; it.hasNext(); ++n) {
            const auto match = it.next();
            double lat = 0, lon = 0;
            ASSERT_TRUE(m->Outline.GetPoint(n, lat, lon)) << n;
            EXPECT_NEAR(lon, match.captured(1).toDouble(), 1e-9) << n;
            EXPECT_NEAR(lat, match.captured(2).toDouble(), 1e-9) << n;
        }
        EXPECT_EQ(m->Outline.Count(), n);
        // the nominal resolution of the publisher's REF box
        const std::vector<testsupport::KapRef> refs = testsupport::KapRefPoints(c.path);
        ASSERT_FALSE(refs.empty());
        // The minima start huge and the maxima hugely negative, so the first REF point sets them
        // all.
        double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
        double la0 = 1e300, la1 = -1e300, lo0 = 1e300, lo1 = -1e300;
        for (const testsupport::KapRef& r : refs) {
            x0 = std::min(x0, r.x), x1 = std::max(x1, r.x), y0 = std::min(y0, r.y), y1 = std::max(y1, r.y);
            la0 = std::min(la0, r.lat), la1 = std::max(la1, r.lat);
            lo0 = std::min(lo0, r.lon), lo1 = std::max(lo1, r.lon);
        }
        // Mercator height in radians for a latitude in degrees: lat * pi / 360 is half the
        // latitude in radians. It gives 0 at the equator and about 0.881 at 45 degrees.
        auto mercator = [](double lat) {
            return std::log(std::tan(M_PI / 4 + lat * M_PI / 360));
        };
        // Mean of the vertical and horizontal pixels per radian, with the pixel spans cut to whole
        // numbers first. A box 1000.7 pixels wide over 1 degree counts as 1000 / 0.0174533, about
        // 57296. Leaving out the truncation would miss the relative tolerance of 1e-9 wherever REF
        // positions have fractions.
        const double ppr = (std::trunc(y1 - y0) / (mercator(la1) - mercator(la0))
                            + std::trunc(x1 - x0) / ((lo1 - lo0) * M_PI / 180))
            / 2;
        EXPECT_NEAR(m->GetNominalPixelsPerRadian(), ppr, ppr * 1e-9);
    }
    // Asked for in lower case although the chart is MT000001, so the lookup must ignore letter
    // case.
    const int mt = atlas.FindChart("mt000001");
    ASSERT_GE(mt, 0);
    EXPECT_EQ(atlas.GetChart(mt)->GetKind(), KindMaptech);
    const int ns = atlas.FindChart("NOS00001");
    ASSERT_GE(ns, 0);
    EXPECT_EQ(atlas.GetChart(ns)->GetKind(), KindSoftChart);
    const int cp = atlas.FindChart("CAP0001");
    ASSERT_GE(cp, 0);
    EXPECT_EQ(atlas.GetChart(cp)->GetKind(), KindNoaaCap);
    EXPECT_EQ(atlas.FindChart("12205"), -1); // the chart-level .BSB is not a chart

    const QString text = log.Text();
    // A directory is logged even when it does not exist.
    EXPECT_TRUE(text.contains(QStringLiteral("Dir ") + kapDir));
    EXPECT_TRUE(text.contains(QStringLiteral("Dir ") + tmp.filePath(QStringLiteral("nao-existe"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Tot. cartas %1").arg(total)));

    // One window serves the whole build, however many directories it scans. The double keeps its
    // record after the window is gone, which lets the checks below read it.
    ASSERT_EQ(windows.Windows().size(), 1u);
    const auto& w = *windows.Windows().front();
    EXPECT_EQ(w.caption, QStringLiteral("Atlas"));
    EXPECT_TRUE(w.buttonHidden && w.shortened && w.leftAligned);
    // The history holds the window's texts in order, so the entry before the failure names the
    // file. The assertion also keeps failed - 1 a valid index, since indexOf gives -1 when nothing
    // is found.
    const qsizetype failed = w.history.indexOf(QStringLiteral("...FAILED!"));
    ASSERT_GT(failed, 0);
    EXPECT_EQ(w.history[failed - 1], QStringLiteral("ruim"));
    EXPECT_TRUE(w.history.contains(QStringLiteral("MT000001")));
    // Build must have closed its window and cleared the global pointer by the time it returns.
    EXPECT_FALSE(w.alive);
    EXPECT_EQ(MsgWindowDlg, nullptr);

    // a rebuild without clearing adds no id already catalogued
    EXPECT_EQ(atlas.Build(false), 0);
    EXPECT_EQ(atlas.ChartCount(), total);
}

TEST(Atlas, EmptyDirectoryListBuildsNothing)
{
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    Atlas atlas;
    // With no directory to scan, the build still logs its total.
    EXPECT_EQ(atlas.Build(true), 0);
    EXPECT_TRUE(log.Text().contains(QStringLiteral("Tot. cartas 0")));
}

TEST(Atlas, VectorCellCataloguesAreAskedForWhileTheKernelIsActive)
{
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    MessageWindowDouble windows;
    Atlas atlas;
    atlas.AddDirectory(tmp.path());
    // The flag is program-wide, so it is switched off again before the first assertion; an ASSERT
    // that left the test early would otherwise leave it on for the tests that follow.
    S57KernelActive = true;
    const int added = atlas.Build(true);
    S57KernelActive = false;
    EXPECT_EQ(added, 0); // no catalogue can be read there
    ASSERT_EQ(windows.Windows().size(), 1u);
    EXPECT_TRUE(windows.Windows().front()->history.contains(tmp.path() + QStringLiteral("... (T)")));
}

TEST(Atlas, SecondBuildOrClearDuringAScanIsRefused)
{
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    for (int i = 0; i < 3; ++i) {
        fixtures::KapHeaderSpec s;
        s.name = QStringLiteral("C%1").arg(i);
        fixtures::WriteKapHeader(tmp.path(), s);
    }
    Atlas atlas;
    atlas.AddDirectory(tmp.path());
    MessageWindowDouble windows;
    // Both start at values that a refusal does not give, so the checks also fail if the hook never
    // ran.
    int nested = -1;
    bool cleared = true;
    // The hook runs while the outer Build is still scanning, which is how a second call can arrive
    // on the same thread. Testing nested keeps it to one attempt once that call has returned.
    windows.OnEvents([&] {
        if (nested == -1) {
            nested = atlas.Build(false);
            cleared = atlas.Clear();
        }
    });
    // The outer scan must still add all 3 charts, untouched by the two refused calls.
    EXPECT_EQ(atlas.Build(false), 3);
    EXPECT_EQ(nested, 0);
    EXPECT_FALSE(cleared);
    EXPECT_EQ(atlas.ChartCount(), 3);
    EXPECT_TRUE(atlas.Clear()); // after the build it may
    EXPECT_EQ(atlas.ChartCount(), 0);
}

// Each real chart at its REF positions moved inside its outline: the chart
// itself, unless another chart of no larger scale holds the point too; far
// from every chart, none.
TEST(Atlas, BestChartAtRealChartsReferencePoints)
{
    const auto listed = testsupport::ListedKapCharts();
    VELMORA_REQUIRE_DATA(kapDir, QStringLiteral("kap"));
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    Atlas atlas;
    atlas.AddDirectory(kapDir);
    atlas.Build(false);
    for (const auto& c : listed) {
        SCOPED_TRACE(c.name.toStdString());
        NoaaMap chart;
        ASSERT_TRUE(chart.Load(c.path.toUtf8().constData()));
        std::vector<QPointF> outline;
        ASSERT_TRUE(chart.RegionToPixels(chart.Outline, outline));
        // The plain mean of the outline's vertices, not its centre of area; it only gives a
        // direction in which to walk inward from a REF point.
        double cx = 0, cy = 0;
        for (const QPointF& p : outline)
            cx += p.x(), cy += p.y();
        cx /= outline.size();
        cy /= outline.size();
        const int self = atlas.FindChart(c.name.toUtf8().constData());
        int tested = 0;
        for (const testsupport::KapRef& r : testsupport::KapRefPoints(c.path)) {
            // step toward the outline's middle until 10 pixels around are inside
            const double dx = cx - r.x, dy = cy - r.y, d = std::hypot(dx, dy);
            bool found = false;
            double lat = 0, lon = 0;
            // Walks in steps of 10 pixels and stops short of the middle: with d = 35 it tries 10,
            // 20 and 30. A REF point less than 10 pixels from the middle, or exactly on it, gets
            // no step, so dx / d never divides by zero.
            for (double step = 10; step < d && !found; step += 10) {
                const double x = r.x + dx / d * step, y = r.y + dy / d * step;
                bool all = true;
                // The position and its four neighbours 10 pixels away must lie inside, so that
                // rounding at the outline cannot decide the result.
                for (auto [ox, oy] : {std::pair{0, 0}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}}) {
                    double la, lo;
                    all = all && chart.PixelToGeo(x + ox, y + oy, la, lo)
                        && chart.ContainsPoint(GeoPoint(la, lo), 0);
                }
                if (all && chart.PixelToGeo(x, y, lat, lon))
                    found = true;
            }
            // A REF point with no such position is passed over; the check on tested after the loop
            // makes sure that not all of them were.
            if (!found)
                continue;
            ++tested;
            const int best = atlas.BestChartAt(lat, lon);
            ASSERT_GE(best, 0);
            // Charts overlap, so another one may win. It must then be at least as detailed and
            // hold the point, which is checked on a freshly loaded chart and not on the catalogue
            // entry.
            if (best != self) {
                EXPECT_LE(atlas.GetChart(best)->GetScale(), chart.GetScale());
                NoaaMap other;
                ASSERT_TRUE(other.Load(atlas.GetChart(best)->GetFilePath()));
                EXPECT_TRUE(other.ContainsPoint(GeoPoint(lat, lon), 0));
            }
        }
        EXPECT_GT(tested, 0);
    }
    EXPECT_EQ(atlas.BestChartAt(0, -150), -1);
    EXPECT_EQ(atlas.BestChartAt(-60, 10), -1);
}

TEST(Atlas, BestChartEdgesTiesScalesAndTheAntimeridian)
{
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    auto kap = [&](const char* name, double n, double s, double w, double e, double scale,
                   double skew = 0) {
        fixtures::KapHeaderSpec k;
        k.name = QString::fromLatin1(name);
        k.north = n, k.south = s, k.west = w, k.east = e, k.scale = scale, k.skew = skew;
        fixtures::WriteKapHeader(tmp.path(), k);
    };
    kap("A_TIE_1", 10, 0, 0, 10, 50000);
    kap("B_TIE_2", 10, 0, 0, 10, 50000);
    kap("C_DETAIL", 5, 4, 4, 5, 10000);
    // This chart and the next cover the same box with scales 0 and -5. Compared as plain numbers
    // they would beat 50000, so the expected A_TIE_1 shows that a scale that is not positive does
    // not win.
    kap("D_ZERO", 10, 0, 0, 10, 0);
    kap("E_NEGATIVE", 10, 0, 0, 10, -5);
    // West 179 is greater than east -179: the box is 2 degrees wide across the antimeridian, so
    // 179.5 and -179.5 are inside and 0 is outside.
    kap("F_DATELINE", -15, -20, 179, -179, 40000);
    kap("G_SKEWED", 30, 20, 30, 40, 20000, 12.5);
    Atlas atlas;
    atlas.AddDirectory(tmp.path());
    ASSERT_EQ(atlas.Build(false), 7);
    // Turns an index into a chart id, so a failure shows names; a negative index never reaches
    // GetChart.
    const auto id = [&](int i) { return i < 0 ? std::string("none") : std::string(atlas.GetChart(i)->GetChartId()); };

    EXPECT_EQ(id(atlas.BestChartAt(2, 2)), "A_TIE_1");   // tie: the first catalogued
    EXPECT_EQ(id(atlas.BestChartAt(10, 10)), "A_TIE_1"); // the box's corner is inside
    // The tie charts hold this point too, but 10000 is a larger scale than their 50000, so the
    // detail chart wins.
    EXPECT_EQ(id(atlas.BestChartAt(4.5, 4.5)), "C_DETAIL");
    EXPECT_EQ(id(atlas.BestChartAt(5, 4)), "C_DETAIL");  // its edge
    EXPECT_EQ(id(atlas.BestChartAt(10.001, 5)), "none");
    EXPECT_EQ(id(atlas.BestChartAt(-17, 179.5)), "F_DATELINE");
    EXPECT_EQ(id(atlas.BestChartAt(-17, -179.5)), "F_DATELINE");
    EXPECT_EQ(id(atlas.BestChartAt(-17, 0)), "none");
    EXPECT_EQ(id(atlas.BestChartAt(25, 35)), "G_SKEWED");
    EXPECT_EQ(id(atlas.BestChartAt(25, 45)), "none");
}

TEST(Atlas, BestChartKeepsOpenedChartsUntilTheirFileChanges)
{
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    fixtures::KapHeaderSpec k;
    k.name = QStringLiteral("SKEW");
    k.north = 30, k.south = 20, k.west = 30, k.east = 40, k.skew = 5;
    const QString path = fixtures::WriteKapHeader(tmp.path(), k);
    Atlas atlas;
    atlas.AddDirectory(tmp.path());
    ASSERT_EQ(atlas.Build(false), 1);
    EXPECT_EQ(atlas.BestChartAt(25, 35), 0);
    EXPECT_EQ(atlas.CachedChartCount(), 1);
    // The same question again must not add a second entry to the cache.
    EXPECT_EQ(atlas.BestChartAt(25, 35), 0);
    EXPECT_EQ(atlas.CachedChartCount(), 1);

    // the file replaced by one of another outline is loaded anew
    k.north = 50, k.south = 45;
    fixtures::WriteKapHeader(tmp.path(), k);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Moved 60 seconds ahead because the file is rewritten right after it was first made, and the
    // two times could otherwise be equal.
    f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    f.close();
    // There is no rebuild in between: latitude 25 is outside the new range of 45 to 50 and 47 is
    // inside, so the same entry 0 must answer from the new outline.
    EXPECT_EQ(atlas.BestChartAt(25, 35), -1);
    EXPECT_EQ(atlas.BestChartAt(47, 35), 0);
}

TEST(Atlas, TiledChartFoldersAndTilesInAnyLetterCase)
{
    QTemporaryDir tmp;
    LogToFolder log(tmp.path());
    fixtures::MaptechSpec spec;
    spec.columns = 1;
    spec.rows = 1;
    fixtures::WriteMaptechChart(tmp.path(), spec);
    QDir root(tmp.path());
    // The header folder and the only tile are put in lower case, which a case-sensitive file
    // system treats as different names.
    ASSERT_TRUE(root.rename(QStringLiteral("CHARTHDR"), QStringLiteral("charthdr")));
    ASSERT_TRUE(root.rename(QStringLiteral("MT000001/MT000001.A01"), QStringLiteral("MT000001/mt000001.a01")));
    Atlas atlas;
    atlas.AddDirectory(tmp.path());
    ASSERT_EQ(atlas.Build(false), 1);
    const Map* entry = atlas.GetChart(0);
    ASSERT_EQ(entry->GetKind(), KindMaptech);
    MaptechMap chart;
    ASSERT_TRUE(chart.Load(entry->GetFilePath()));
    const DibBlock img = chart.GetImage(0, 0, 640, 480, 4);
    ASSERT_FALSE(img.isNull());
    // Row 1 of the image asked for with 4 is row 4 of the chart, and the high half of its first
    // byte is the leftmost pixel.
    EXPECT_EQ(DibRow(img, 1)[0] >> 4, spec.pixel(0, 4));
}
