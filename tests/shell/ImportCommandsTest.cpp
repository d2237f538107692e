// The import commands' core: the KML zone names, holes, centre and saved
// flag on the reference files, what the reader's limits dropped, and the
// open dialogs' choices.
#include "ObjectListsReset.h"
#include "RealChartView.h"
#include "TestSupport.h"
#include "objects/Kmlreader.h"
#include "objects/Zone.h"
#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "shell/ImportCommands.h"
#include "view/MapViewChart.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ImportCommands, KmlNameBaseCutsTheLastFourCharactersOfLongerNames)
{
    // The cut goes by length, not by a dot: "abcde" has five characters and becomes "a", while
    // "a.km" and "abcd" have just four and stay whole. The folder is removed first, so its length
    // does not count.
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"/data/Import/lagoas.kml", "lagoas"},
        {"map.kml", "map"},
        {"/x/20160516_0013d.kml", "20160516_0013d"},
        {"/x/a.km", "a.km"},
        {"/x/abcd", "abcd"},
        {"/x/abcde", "a"},
        {"/x/mapa.KML", "mapa"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KmlNameBase(QString::fromUtf8(c.path)), QString::fromUtf8(c.base)) << c.path;
}

TEST(ImportCommands, OpenDialogsStartInTheDataFolders)
{
    QTemporaryDir dir;
    // The folder is given with its trailing slash; the choices below are made after this call
    // because their start folders are built from it.
    SetAppDir(dir.path() + "/");
    const ImportFileChoice shp = ShapefileChoice();
    EXPECT_EQ(shp.Folder, dir.path() + "/Data");
    EXPECT_EQ(shp.Filter, "SHP (*.shp)");
    EXPECT_EQ(shp.DefaultSuffix, "shp");
    const ImportFileChoice kml = KmlChoice();
    EXPECT_EQ(kml.Folder, dir.path() + "/Data/Import");
    EXPECT_EQ(kml.Filter, "KML (*.kml)");
    EXPECT_EQ(kml.DefaultSuffix, "kml");
    // The application folder is global to the process. It is cleared here so that later tests are
    // not left with a path that QTemporaryDir deletes at the end of this one.
    SetAppDir(QString());
    // What follows the bar, the pattern in the old style, is dropped; a filter without a bar
    // passes unchanged.
    EXPECT_EQ(FileDialogFilter("Rastros (*.trk)|*.trk"), "Rastros (*.trk)");
    EXPECT_EQ(FileDialogFilter("Rastros (*.trk)"), "Rastros (*.trk)");
    const UtmZonePrompt prompt = UtmZoneQuestion();
    EXPECT_EQ(prompt.Caption, "Zona UTM");
    EXPECT_EQ(prompt.Question, "Digite a zona UTM (ex: 25M)");
    EXPECT_EQ(prompt.Proposed, "25M");
}

namespace {

// The imported zones go into the global ZoneList, so the lists are emptied both before and after
// each test: the counts and indexes below hold only from an empty start.
class KmlImportTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::EmptyObjectLists(); }
    void TearDown() override { testsupport::EmptyObjectLists(); }
    // Must stay declared before services, which is built from it and is destroyed first.
    MapChartFactory charts;
    testsupport::ChartViewServices services {charts};
};

} // namespace

// The reference file: twelve polygons named "0" in eleven placemarks, three
// of them with holes (ogrinfo's rings), centred on the first one's box.
TEST_F(KmlImportTest, ReferenceFileGivesTwelveUnsavedZonesWithTheirHoles)
{
    VELMORA_REQUIRE_DATA(kml, QStringLiteral("kml"));
    const auto view = testsupport::CentredChartView(services.services,
                                                    testsupport::SourceDir() + "/demo/11361_3.KAP");
    ASSERT_NE(view, nullptr);
    const KmlImport done = ImportKmlZones(*view, kml + "/20160516_0013d.kml");
    ASSERT_TRUE(done.Read) << done.Error.toStdString();
    EXPECT_EQ(done.Zones, 12);
    EXPECT_TRUE(done.Dropped.isEmpty()) << done.Dropped.toStdString();
    ASSERT_EQ(ZoneList.Count(), 12);
    std::vector<std::vector<int>> holes;
    for (int i = 0; i < ZoneList.Count(); ++i) {
        const Zone* zone = ZoneList.GetAt(i);
        // The name joins the file's base name, the placemark's name and a number from 1. That
        // number keeps twelve polygons all called "0" apart.
        EXPECT_EQ(zone->GetName(), QStringLiteral("20160516_0013d - 0 - %1").arg(i + 1));
        EXPECT_FALSE(zone->IsSaved());
        EXPECT_TRUE(zone->transparent);
        EXPECT_TRUE(zone->closed);
        // Zones without holes are left out, so the list compared below has one entry per zone with
        // holes, in list order.
        if (!zone->HoleStarts().empty())
            holes.push_back(zone->HoleStarts());
    }
    // One start per hole: the first of these zones has a single hole, the other two have two each.
    EXPECT_EQ(holes, (std::vector<std::vector<int>> {{398}, {113, 136}, {83, 118}}));
    EXPECT_NEAR(done.CentreLatitude, 27.959626, 1e-6);
    EXPECT_NEAR(done.CentreLongitude, -91.445594, 1e-6);
    EXPECT_TRUE(done.Centred);
}

TEST_F(KmlImportTest, UnnamedPolygonsKeepAnEmptyNameBetweenTheDashes)
{
    VELMORA_REQUIRE_DATA(kml, QStringLiteral("kml"));
    ViewServices bare;
    GeoCanvas view(bare);
    const KmlImport done = ImportKmlZones(view, kml + "/map.kml");
    ASSERT_TRUE(done.Read);
    ASSERT_EQ(ZoneList.Count(), 2);
    // The two spaces are the empty placemark name between its separators; the number still tells
    // the zones apart.
    EXPECT_EQ(ZoneList.GetAt(0)->GetName(), "map -  - 1");
    EXPECT_EQ(ZoneList.GetAt(1)->GetName(), "map -  - 2");
}

// A file of many polygons is imported whole; a file that cannot be read adds
// nothing and says why.
TEST_F(KmlImportTest, ManyPolygonsAreAllReadAndUnreadableFilesAddNothing)
{
    QTemporaryDir dir;
    QByteArray doc = "<?xml version=\"1.0\"?><kml><Document>";
    // 101 polygons, so that a limit of 100 would show as a lower count. Each ring repeats its
    // first point at the end, as a KML ring must, and gives longitude before latitude.
    for (int i = 0; i < 101; ++i)
        doc += "<Placemark><name>p</name><Polygon><outerBoundaryIs><LinearRing><coordinates>"
               "-43,-22 -43.1,-22 -43.1,-22.1 -43,-22</coordinates></LinearRing></outerBoundaryIs>"
               "</Polygon></Placemark>";
    doc += "</Document></kml>";
    const QString many = dir.filePath("many.kml");
    {
        // The inner block closes the file, which flushes it to disk before the import opens it.
        QFile f(many);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(doc);
    }
    ViewServices bare;
    GeoCanvas view(bare);
    const KmlImport done = ImportKmlZones(view, many);
    ASSERT_TRUE(done.Read);
    // no count of polygons is a limit: every one of a large file is imported
    EXPECT_EQ(done.Zones, 101);
    EXPECT_TRUE(done.Dropped.isEmpty()) << done.Dropped.toStdString();
    // Without this the 101 zones would still be listed, and the count of 0 at the end could not
    // show that the failed imports added nothing.
    testsupport::EmptyObjectLists();

    const KmlImport missing = ImportKmlZones(view, dir.filePath("absent.kml"));
    EXPECT_FALSE(missing.Read);
    EXPECT_EQ(missing.Error, QString::fromUtf8("Ocorreu um erro na importação do arquivo!"));
    const QString broken = dir.filePath("broken.kml");
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The elements are never closed, so the XML ends too early and the reading must fail,
        // although the file itself opens.
        f.write("<kml><Document><Placemark>");
    }
    const KmlImport bad = ImportKmlZones(view, broken);
    EXPECT_FALSE(bad.Read);
    EXPECT_FALSE(bad.Error.isEmpty());
    // Covers both failures, the absent file and the broken one.
    EXPECT_EQ(ZoneList.Count(), 0);
}
