#include "ThreeCharts.h"
#include "charts/Atlas.h"
#include "charts/ChartDirectoryChoice.h"
#include "charts/ChartProperties.h"
#include "charts/OpenChartList.h"
#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>


// The list holds every chart sorted with case ignored; with the filter on and
// a position, only the charts whose outline box holds it; a null position
// filters nothing.
TEST(OpenChartList, FilterByPositionAndSortedIds)
{
    fixtures::ThreeCharts c;
    ASSERT_EQ(c.atlas.ChartCount(), 3);
    const GeoPoint north(1.5, 10.5), edge(1.0, 10.5), nowhere(30, 30);
    struct Case {
        const GeoPoint* position;
        bool filter;
        QStringList ids;
    };
    const QStringList all{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")};
    const Case cases[] = {
        {nullptr, false, all},
        {nullptr, true, all},
        {&north, false, all},
        {&north, true, {QStringLiteral("beta")}},
        {&edge, true, {QStringLiteral("Alpha"), QStringLiteral("beta")}}, // bounds included
        {&nowhere, true, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.position ? k.position->Lat.Degrees() : -999) << " " << k.filter);
        EXPECT_EQ(ChartListIds(&c.atlas, k.position, k.filter), k.ids);
    }
    EXPECT_TRUE(ChartListIds(nullptr, &north, true).isEmpty());
}

// Quilting lists follow each chart's flag in catalogue order and leave vector
// cells out; setting by id and all at once; an unknown id changes nothing.
TEST(OpenChartList, QuiltListsFollowTheFlags)
{
    fixtures::ThreeCharts c;
    QuiltLists lists = ChartQuiltLists(&c.atlas);
    EXPECT_EQ(lists.Quiltable, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    EXPECT_TRUE(lists.NotQuiltable.isEmpty());

    EXPECT_TRUE(SetChartQuilt(&c.atlas, QStringLiteral("BETA"), false));
    EXPECT_FALSE(SetChartQuilt(&c.atlas, QStringLiteral("delta"), false));
    EXPECT_FALSE(SetChartQuilt(&c.atlas, QString(), false));
    EXPECT_FALSE(SetChartQuilt(nullptr, QStringLiteral("beta"), false));
    lists = ChartQuiltLists(&c.atlas);
    EXPECT_EQ(lists.Quiltable, (QStringList{QStringLiteral("Alpha"), QStringLiteral("gamma")}));
    EXPECT_EQ(lists.NotQuiltable, QStringList{QStringLiteral("beta")});

    c.Chart("gamma").Kind = KindVectorCell;
    SetAllChartsQuilt(&c.atlas, false);
    lists = ChartQuiltLists(&c.atlas);
    EXPECT_TRUE(lists.Quiltable.isEmpty());
    EXPECT_EQ(lists.NotQuiltable, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta")}));
    EXPECT_EQ(c.Chart("gamma").QuiltFlag, 0);
    SetAllChartsQuilt(&c.atlas, true);
    EXPECT_EQ(ChartQuiltLists(&c.atlas).Quiltable.size(), 2);
}

// The information lines of a KAP chart, of one with a comment, and of a
// vector cell whose header cannot be read (no header line, no bitmap).
TEST(OpenChartList, InformationLines)
{
    fixtures::ThreeCharts c;
    const int savedFormat = Settings.CoordinateFormat;
    Settings.CoordinateFormat = 0;
    Map& beta = c.Chart("beta");
    const QString path = QString::fromUtf8(beta.GetFilePath());
    // the window shows the user's decimal mark
    const QString lat = DisplayDecimalPoint(Latitude(2).Format(2) + QStringLiteral(" - ") + Latitude(1).Format(2));
    const QString lon = DisplayDecimalPoint(Longitude(10).Format(2) + QStringLiteral(" - ") + Longitude(11).Format(2));
    ChartInfo info = ChartInfoOf(&c.atlas, QStringLiteral("beta"), 2);
    EXPECT_EQ(info.Lines, (QStringList{QString(), QStringLiteral("beta"), QStringLiteral("1:25000"),
                                       QStringLiteral("Mercator"), QString::fromUtf8(beta.GetEditionDate()), lat,
                                       lon, QStringLiteral("WGS-84"), QString(), path}));
    EXPECT_EQ(info.BoldLine, 1);
    EXPECT_TRUE(info.BitmapAllowed);
    EXPECT_EQ(lat, DisplayDecimalPoint(QStringLiteral("02°00.00' N - 01°00.00' N")));

    beta.Comment2 = "NOTICE TO MARINERS";
    info = ChartInfoOf(&c.atlas, QStringLiteral("beta"), 2);
    ASSERT_EQ(info.Lines.size(), 12);
    EXPECT_EQ(info.Lines.mid(10), (QStringList{QString(), QStringLiteral("NOTICE TO MARINERS")}));

    Map& gamma = c.Chart("gamma");
    gamma.Kind = KindVectorCell;
    gamma.Path = QDir(c.dir.path()).filePath(QStringLiteral("GAMMA.000")).toUtf8().constData();
    info = ChartInfoOf(&c.atlas, QStringLiteral("gamma"), 2);
    EXPECT_EQ(info.Lines.value(2), QStringLiteral("Mercator")); // no header line
    EXPECT_FALSE(info.BitmapAllowed);

    EXPECT_TRUE(ChartInfoOf(&c.atlas, QString(), 2).Lines.isEmpty());
    EXPECT_TRUE(ChartInfoOf(&c.atlas, QStringLiteral("delta"), 2).Lines.isEmpty());
    EXPECT_TRUE(ChartInfoOf(nullptr, QStringLiteral("beta"), 2).Lines.isEmpty());
    Settings.CoordinateFormat = savedFormat;
}

// The bitmap rule is a substring test on the upper-cased path; the target
// is the program folder, the file name less its last three characters, BMP.
TEST(OpenChartList, BitmapRuleAndTarget)
{
    struct Case {
        const char* path;
        bool allowed;
        const char* target;
    };
    const Case cases[] = {
        {"/cartas/1501.KAP", true, "/velmora/1501.BMP"},
        {"/cartas/1501.kap", true, "/velmora/1501.BMP"},
        {"/cartas/x/charthdr/ABC.hdr", false, "/velmora/ABC.BMP"},
        {"/kapitania/chart.nos", true, "/velmora/chart.BMP"}, // the folder's name counts too
        {"/cartas/AA500006.000", false, "/velmora/AA500006.BMP"},
        {"/cartas/ab", false, "/velmora/BMP"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        EXPECT_EQ(BitmapExportAllowed(QString::fromUtf8(k.path)), k.allowed);
        EXPECT_EQ(BitmapTargetPath(QStringLiteral("/velmora"), QString::fromUtf8(k.path)), QString::fromUtf8(k.target));
    }
    EXPECT_EQ(BitmapTargetPath(QStringLiteral("/velmora/"), QStringLiteral("a/1.KAP")), QStringLiteral("/velmora/1.BMP"));
}

namespace {

// A chart record with a datum shift of its own.
class ShiftedChart final : public Map {
public:
    bool shifted = false;
    double dlat = 0, dlon = 0;
    bool GetDatumShift(double& latitudeShift, double& longitudeShift) override
    {
        latitudeShift = dlat;
        longitudeShift = dlon;
        return shifted;
    }
};

} // namespace

// The properties texts: shift labels as the DTM record gives them, with 5 decimals (empty without a
// shift), the file date only while the file exists, the names of the codes,
// the scale rounded and the bounds on one line.
TEST(ChartProperties, TextsOfAChart)
{
    QTemporaryDir dir;
    const int savedFormat = Settings.CoordinateFormat;
    Settings.CoordinateFormat = 0;
    const QString file = dir.filePath(QStringLiteral("1501.KAP"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    struct Case {
        bool shifted;
        double dlat, dlon;
        const char* latText;
        const char* lonText;
        int projection, datum, kind;
        const char* projectionName;
        const char* datumName;
        const char* kindName;
        double scale;
        const char* scaleText;
        bool withOutline;
        bool fileExists;
    };
    const Case cases[] = {
        {false, 0, 0, "", "", ProjectionMercator, DatumWgs84, KindNoaa, "Mercator", "WGS-84", "NOAA", 50000,
         "1:50000", true, true},
        {true, 0.001, -0.0025, "dlat = 0.00100", "dlon = -0.00250", ProjectionLambert, DatumNad83, KindMaptech,
         "Lambert", "NAD-83", "Maptech", 12499.6, "1:12500", true, false},
        {true, 0, 0, "dlat = 0.00000", "dlon = 0.00000", ProjectionUnknown, DatumCorregoAlegre, KindVectorCell,
         "desconhecida", "Corrego Alegre", "Vector", 0, "1:0", false, true},
        {false, 0, 0, "", "", 7, 3, 9, "desconhecida", "N/A", "desconhecido", 1e6, "1:1000000", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kindName);
        ShiftedChart chart;
        chart.shifted = k.shifted;
        chart.dlat = k.dlat;
        chart.dlon = k.dlon;
        chart.Projection = k.projection;
        chart.Datum = k.datum;
        chart.Kind = k.kind;
        chart.Scale = k.scale;
        chart.ChartId = "1501";
        chart.Title = "BAIA DE TODOS OS SANTOS";
        chart.EditionDate = "2004";
        const QString path = k.fileExists ? file : dir.filePath(QStringLiteral("gone.KAP"));
        chart.Path = path.toUtf8().constData();
        if (k.withOutline) {
            ASSERT_TRUE(SetRectangleRegion(chart.Outline, -12.5, -38.75, -13.25, -38.25));
        }
        const ChartProperties p = ChartPropertiesOf(chart, 1);
        EXPECT_EQ(p.DatumShiftLatitude, DisplayDecimalPoint(QString::fromUtf8(k.latText)));
        EXPECT_EQ(p.DatumShiftLongitude, DisplayDecimalPoint(QString::fromUtf8(k.lonText)));
        EXPECT_EQ(p.FileDate, k.fileExists ? QFileInfo(file).lastModified().toString(QStringLiteral("dd/MM/yyyy"))
                                           : QString());
        EXPECT_EQ(p.ChartId, QStringLiteral("1501"));
        EXPECT_EQ(p.Title, QStringLiteral("BAIA DE TODOS OS SANTOS"));
        EXPECT_EQ(p.Edition, QStringLiteral("2004"));
        EXPECT_EQ(p.FilePath, path);
        EXPECT_EQ(p.Projection, QString::fromUtf8(k.projectionName));
        EXPECT_EQ(p.Datum, QString::fromUtf8(k.datumName));
        EXPECT_EQ(p.Kind, QString::fromUtf8(k.kindName));
        EXPECT_EQ(p.Scale, QString::fromUtf8(k.scaleText));
        EXPECT_EQ(p.Bounds, k.withOutline ? DisplayDecimalPoint(QStringLiteral("12°30.0' S - 13°15.0' S   038°45.0' W - 038°15.0' W"))
                                          : QString());
    }
    Settings.CoordinateFormat = savedFormat;
}

// A final "/" is cut except from the root; charts of a folder matched in any
// case, with the Maptech headers of its CHARTHDR folder.
TEST(ChartDirectoryChoice, AddedPathsAndChartFiles)
{
    struct Case {
        const char* highlighted;
        const char* added;
    };
    const Case cases[] = {{"/", "/"}, {"/cartas/", "/cartas"}, {"/cartas", "/cartas"}, {"", ""}, {"/a/b//", "/a/b/"}};
    for (const Case& k : cases)
        EXPECT_EQ(DirectoryToAdd(QString::fromUtf8(k.highlighted)), QString::fromUtf8(k.added)) << k.highlighted;
    EXPECT_EQ(ChartDirectoryTreeRoot(), QStringLiteral("/"));

    QTemporaryDir dir;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("ChartHdr")));
    ASSERT_TRUE(d.mkdir(QStringLiteral("sub.kap")));
    for (const char* name : {"b.KAP", "a.kap", "c.Cap", "cells.7CB", "notes.txt", "x.kapx", "ChartHdr/z.HDR",
                             "ChartHdr/y.txt"}) {
        QFile f(d.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(ChartFilesIn(dir.path()), (QStringList{QStringLiteral("a.kap"), QStringLiteral("b.KAP"),
                                                     QStringLiteral("c.Cap"), QStringLiteral("cells.7CB"),
                                                     QStringLiteral("ChartHdr/z.HDR")}));
    EXPECT_TRUE(ChartFilesIn(QString()).isEmpty());
    EXPECT_TRUE(ChartFilesIn(d.filePath(QStringLiteral("missing"))).isEmpty());
}
