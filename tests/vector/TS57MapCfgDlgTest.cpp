/*
 * Checks the chart properties dialog, the pixel pick and the search around the ship against cells
 * drawn by the fixture's view. Each test first shows and paints a place, then asks about what was
 * drawn there. The dialog is reached once through a click in a window and once by constructing it
 * directly, and its light distances are compared with an independent rhumb line calculation.
 */
#include <GeographicLib/Rhumb.hpp>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <cmath>
#include <ogr_geometry.h>

#include "VectorWindowFixture.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "view/S57WindowPick.h"
#include "vector/S57cell.h"
#include "vector/ui/TS57MapCfgDlg.h"
#include "vector/ui/VectorChartDialogs.h"

namespace {

// On a shared edge of two depth areas of AA500006.
constexpr double EdgeLat = -32.4942566, EdgeLon = 60.9741665;

// Matches by prefix, because the rows looked for go on with values that depend on the cell's data.
bool Has(const QListWidget& box, const QString& start)
{
    for (int i = 0; i < box.count(); ++i)
        if (box.item(i)->text().startsWith(start))
            return true;
    return false;
}

// Properties at a bare point of a harbour cell, opened as the window opens
// them: the features under the point with their attributes in words, and
// "detalhado" adding the edge and node lines.
TEST_F(VectorCellsInView, PropertiesAtAPointListFeaturesAndAttributes)
{
    Show(EdgeLat, EdgeLon, 0.5);
    Paint();
    // the ship away from the point, which it would otherwise take
    OwnVessel.SetPosition(-32.45, 60.95, 4);
    VectorChartDialogs dialogs(nullptr);
    // The dialogs go into a copy of the services, so the fixture's own view keeps working without
    // them.
    ViewServices withDialogs = services;
    withDialogs.ChartDialogs = &dialogs;
    GeoCanvas window(withDialogs);
    window.SetClientRect(0, 0, Width, Height);
    ASSERT_TRUE(window.SetQuilt(true));
    ASSERT_EQ(window.ZoomByResampling(0.5, Width / 2.0, Height / 2.0, DatumShift::Off), 0);
    ASSERT_TRUE(window.CenterOn(EdgeLat, EdgeLon));
    {
        DeviceContext dc(Width, Height);
        ASSERT_TRUE(window.Paint(dc, window.ClientRect(), window.ClientRect(), false, false));
    }
    // The click position must come from this window's own transform, so it is computed only after
    // the window is zoomed, centred and painted.
    ViewPoint at;
    ASSERT_TRUE(window.GeoToScreen(EdgeLat, EdgeLon, at, window.ClientRect()));

    bool seen = false;
    // EditAt blocks while the modal dialog is open, so the checks are queued beforehand and run
    // inside the dialog's event loop. Accepting the dialog at their end lets EditAt return, and
    // "seen" proves to the code outside that they ran.
    QTimer::singleShot(0, [&] {
        auto* dlg = dynamic_cast<TS57MapCfgDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        seen = true;
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Propriedades de carta vetorial"));
        const QStringList tabs{QStringLiteral("Objetos"), QStringLiteral("Info"),
                               QStringLiteral("Profundidades"), QStringLiteral("Ao largo da nave")};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg->PageControl1->tabText(i), tabs[i]);
        EXPECT_EQ(dlg->ChartIdLabel->text(), QStringLiteral("AA500006"));
        EXPECT_TRUE(Has(*dlg->ListBox1, QStringLiteral("DEPARE - Depth area")));
        // The point lies on an edge shared by two depth areas, so both neighbours must be listed.
        int depthAreas = 0;
        for (int i = 0; i < dlg->ListBox1->count(); ++i)
            depthAreas += dlg->ListBox1->item(i)->text().startsWith(QStringLiteral("DEPARE"));
        EXPECT_GE(depthAreas, 2);
        const auto found = dlg->ListBox1->findItems(QStringLiteral("DEPARE - Depth area"), Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        // Selecting a feature fills the attribute and geometry lists, so they are read only
        // afterwards.
        dlg->ListBox1->setCurrentItem(found.front());
        EXPECT_TRUE(Has(*dlg->ListBox4, QStringLiteral("Depth range value 1 : ")));
        EXPECT_TRUE(Has(*dlg->ListBox5, QStringLiteral("Area")));
        EXPECT_GT(dlg->ListBox5->count(), 1);

        const QString brief = dlg->RichEdit1->toPlainText();
        EXPECT_TRUE(brief.startsWith(QStringLiteral("AA500006")));
        EXPECT_TRUE(brief.contains(QStringLiteral("Feature DEPARE - Depth area [DEPARE]\n\tAtributes\n")));
        EXPECT_TRUE(brief.contains(QStringLiteral("\t\tDepth range value 1   ")));
        EXPECT_TRUE(brief.contains(QStringLiteral("\t\t\tscamin = ")));
        EXPECT_FALSE(brief.contains(QStringLiteral("edge(s)")));
        // The click rewrites the text in place, which is why the brief version was copied before
        // it.
        dlg->CheckBox1->click();
        const QString detailed = dlg->RichEdit1->toPlainText();
        EXPECT_TRUE(detailed.contains(QStringLiteral(" edge(s)\n\t\t\t\tEdge 0\n")));
        EXPECT_GT(detailed.count(QLatin1Char('\n')), brief.count(QLatin1Char('\n')));
        dlg->accept();
    });
    EXPECT_TRUE(window.EditAt(static_cast<int>(std::lround(at.X)), static_cast<int>(std::lround(at.Y)), false));
    EXPECT_TRUE(seen);
}

// A point feature is picked within 7 pixels of the point in the clicking
// window's transform, also after another window of another size drew last.
TEST_F(VectorCellsInView, PickWithinSevenPixelsOfTheClickingWindow)
{
    Show(EdgeLat, EdgeLon, 0.5);
    Paint();
    // This vector shares ownership of the cells for the whole test, which keeps the feature
    // pointer below valid and comparable by address with the picks.
    std::vector<std::shared_ptr<const S57Cell>> cells = S57WindowCells(*view);
    ASSERT_FALSE(cells.empty());
    const S57Feature* lone = nullptr;
    ViewPoint at;
    for (const S57Feature& f : cells.back()->Features) {
        // The cast gives null for lines, areas and features without geometry. OGR keeps longitude
        // in X and latitude in Y, hence the swapped order. The 30 pixel margin keeps the shifted
        // clicks inside the window.
        const auto* point = dynamic_cast<const OGRPoint*>(f.Geometry.get());
        if (point && view->GeoToScreen(point->getY(), point->getX(), at, view->ClientRect()) && at.X > 30
            && at.Y > 30 && at.X < Width - 30 && at.Y < Height - 30) {
            lone = &f;
            // Stopping here also leaves "at" holding the position of the chosen feature, which the
            // picks below use.
            break;
        }
    }
    ASSERT_NE(lone, nullptr);
    // Rounding moves the click by at most half a pixel on each axis, so the outcomes are certain:
    // a shift of 6 ends at most about 6.5 pixels away, within 7, and a shift of 9 at least 8.5
    // away.
    auto picks = [&](double dx) {
        for (const S57PickedFeature& p : S57PickInWindow(*view, static_cast<int>(std::lround(at.X + dx)),
                                                         static_cast<int>(std::lround(at.Y)), 7))
            if (p.Feature == lone)
                return true;
        return false;
    };
    EXPECT_TRUE(picks(0));
    EXPECT_TRUE(picks(6));
    EXPECT_FALSE(picks(9));

    // another, smaller window elsewhere draws through the shared view
    GeoCanvas other(services);
    other.SetClientRect(0, 0, 400, 300);
    ASSERT_TRUE(other.SetQuilt(true));
    ASSERT_TRUE(other.CenterOn(-32.45, 60.95));
    {
        DeviceContext dc(400, 300);
        ASSERT_TRUE(other.Paint(dc, other.ClientRect(), other.ClientRect(), false, false));
    }
    // The same pixels must give the same answers, although the last drawing used another size and
    // centre.
    EXPECT_TRUE(picks(6));
    EXPECT_FALSE(picks(9));
}

// The lights around the ship off Alaska: three within 100 nautical miles, in
// distance order, distance and bearing as the rhumb line on the ellipsoid has them.
TEST_F(VectorCellsInView, LightsAroundTheShip)
{
    Show(70.4, -148.5, 100);
    Paint();
    OwnVessel.SetPosition(70.4, -148.5, 4);
    OwnVessel.SetCourse(0);
    const ViewChart* chart = view->ChartAt(70.4, -148.5);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->GetKind(), KindVectorCell);
    // The dialog takes height before width and longitude before latitude, the reverse of Show and
    // ChartAt.
    TS57MapCfgDlg dlg(nullptr, Height / 2, Width / 2, view.get(), -148.5, 70.4, *chart);
    const auto lights = dlg.ListBox2->findItems(QStringLiteral("LIGHTS"), Qt::MatchExactly);
    ASSERT_EQ(lights.size(), 1);
    // Choosing the class fills the list of its objects around the ship, one row for each light.
    dlg.ListBox2->setCurrentItem(lights.front());
    EXPECT_EQ(dlg.ClassLabel->text(), QStringLiteral("Light"));
    ASSERT_EQ(dlg.ListBox3->count(), 3);
    // the rhumb lines on the ellipsoid, within the sphere's 0.6 %
    const double ellipsoid[] = {6.528, 35.710, 49.819};
    for (int i = 0; i < 3; ++i) {
        const QString line = dlg.ListBox3->item(i)->text();
        double d = 0;
        // The distance is the part of the row before the first "M". The tolerance grows with it:
        // about 0.04 miles for the nearest light and 0.3 for the farthest.
        ASSERT_TRUE(ReadTypedEntry(line.left(line.indexOf(QLatin1Char('M'))), d)) << line.toStdString();
        EXPECT_NEAR(d, ellipsoid[i], ellipsoid[i] * 0.006) << line.toStdString();
    }
    // Distances below ten carry a leading zero, so 6.528 begins with "06" and the displayed
    // decimal point.
    EXPECT_TRUE(dlg.ListBox3->item(0)->text().startsWith(DisplayDecimalPoint(QStringLiteral("06."))));
    dlg.ListBox3->setCurrentRow(0);
    EXPECT_TRUE(dlg.Memo2->toPlainText().contains(QStringLiteral("Colour = ")));

    S57Vocabulary words;
    QString error;
    ASSERT_TRUE(words.Read(S57Kernel.DictionaryFolder(), error));
    // Runs the search without the dialog, to compare unrounded numbers instead of row text.
    const auto results = S57SearchAround(S57WindowCells(*view), words, QStringLiteral("LIGHTS"),
                                         GeoPoint(70.4, -148.5), 0);
    ASSERT_EQ(results.size(), 3u);
    const GeographicLib::Rhumb& rhumb = GeographicLib::Rhumb::WGS84();
    for (const S57SearchResult& r : results) {
        double metres = 0, azimuth = 0;
        // Inverse gives metres, and 1852 of them make a nautical mile.
        rhumb.Inverse(70.4, -148.5, r.Latitude, r.Longitude, metres, azimuth);
        EXPECT_NEAR(r.DistanceNm, metres / 1852, metres / 1852 * 0.006) << r.Line.toStdString();
        // The remainder folds whole turns away, so a bearing of 350 and an azimuth of -10 count as
        // equal.
        EXPECT_NEAR(std::remainder(r.Bearing - azimuth, 360), 0, 0.1) << r.Line.toStdString();
    }
}

} // namespace
