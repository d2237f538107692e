// The main window's object commands offscreen: the alarm controls in step
// whichever way they are switched, the clears from the window keeping the
// black box, the man-overboard button, the object bar's right button, and the
// approach panel and the UTM dialog outliving the chart window they began on.
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ShellFiles.h"
#include "ShipPoints.h"
#include "TestSupport.h"
#include "config/OptionsModel.h"
#include "geo/Sailings.h"
#include "objects/ObjectDialogs.h"
#include "objects/Trackmanager.h"
#include "objects/Utmposcfg.h"
#include "objects/ui/TEstimatedPositionsListDlg.h"
#include "objects/ui/TRefPtCfgDlg.h"
#include "objects/ui/TUTMPosCfgDlg.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "shell/ui/MainWindowObjectCommands.h"
#include "shell/ui/PointEntryMenu.h"
#include "shell/ui/TMainForm.h"
#include "traffic/ui/TCtrlPMAForm.h"
#include "view/Geocanvas.h"
#include "view/ui/ChildWin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

namespace {

class ObjectCommandsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        SetAppDir(folder);
        ASSERT_TRUE(QDir().mkpath(folder + "Data/autoload"));
        const QString working = folder + "redov.ini";
        shelltest::Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\n[GPS]\r\nSerialPort=NULL\r\n");
        ForgetProfileFile(working);
        chart = testsupport::SourceDir() + "/demo/11361_3.KAP";
        testsupport::EmptyObjectLists();
    }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        SetAppDir(QString());
    }

    // The controls the menu tree and the toolbars will hold, by their names:
    // a bar's own button of that name gives way to the test's, which only the
    // test's own wiring reaches.
    static QToolButton* Button(TMainForm& form, const char* name, bool checkable = false)
    {
        delete form.BarButton(QString::fromLatin1(name));
        auto* button = new QToolButton(&form);
        button->setObjectName(QString::fromLatin1(name));
        button->setCheckable(checkable);
        return button;
    }
    static QAction* Item(TMainForm& form, const char* name, bool checkable = false)
    {
        QAction* item = form.menuBar()->addAction(QString::fromLatin1(name));
        item->setObjectName(QString::fromLatin1(name));
        item->setCheckable(checkable);
        return item;
    }

    QTemporaryDir dir;
    QString folder;
    QString chart;
    MessagesDouble messages;
};

} // namespace

// Every sequence of one to three clicks on the menu item, the toolbar button
// and the touch panel's button switches the setting once per click and
// leaves all three showing it.
TEST_F(ObjectCommandsWindow, AlarmControlsFollowTheSettingWhicheverIsClicked)
{
    TMainForm form;
    form.LoadOptions();
    QAction* menu = Item(form, "Alarmes1", true);
    QToolButton* bar = Button(form, "SpeedButton22", true);
    QToolButton* touch = Button(form, "ALMSpeedButton", true);
    ConnectObjectCommands(form);
    OptionsModel& options = *form.Options();
    const bool start = options.AlarmsOn();
    const auto inStep = [&] {
        const bool on = options.AlarmsOn();
        return menu->isChecked() == on && bar->isChecked() == on && touch->isChecked() == on;
    };
    EXPECT_TRUE(inStep());
    const std::function<void()> clicks[] = {[&] { menu->trigger(); }, [&] { bar->click(); },
                                            [&] { touch->click(); }};
    int sequences = 0;
    for (int length = 1; length <= 3; ++length) {
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= 3;
        for (int c = 0; c < combinations; ++c) {
            options.UserSetChecked(OptionsControl::CheckBox8, start);
            form.ShowAlarmControls();
            std::string which;
            for (int i = 0, rest = c; i < length; ++i, rest /= 3) {
                clicks[rest % 3]();
                which += "mbt"[rest % 3];
            }
            ++sequences;
            EXPECT_EQ(options.AlarmsOn(), length % 2 ? !start : start) << which;
            EXPECT_TRUE(inStep()) << which;
        }
    }
    EXPECT_EQ(sequences, 39);
}

// The track clear stops the user's recording only: the black box records on,
// and the stop command's controls show the stop.
TEST_F(ObjectCommandsWindow, TrackClearKeepsTheBlackBoxRecording)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    ASSERT_NE(form.OpenChartWindow(chart), nullptr);
    GeoCanvas* view = form.ActiveCanvas();
    ASSERT_NE(view, nullptr);
    QAction* stop = Item(form, "Termina1");
    QToolButton* trackButton = Button(form, "SpeedButton30", true);
    trackButton->setChecked(true);
    TrackManager blackBox;
    ASSERT_TRUE(view->AddRecordingTrack(folder + "user.trk", TrackRecorder, false, true));
    ASSERT_TRUE(view->AddRecordingTrack(folder + "box.trk", blackBox, false, true));
    messages.QueueAnswer(IDYES);
    form.Rastros1Click();
    EXPECT_FALSE(TrackRecorder.IsRecording());
    EXPECT_TRUE(blackBox.IsRecording());
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_FALSE(trackButton->isChecked());
    // the black box's track, still recording, stays
    EXPECT_EQ(TrackList.Count(), 1);
    blackBox.Detach();
}

// "MOB" drops its waypoint at the ship and steers to it; the object bar's
// right button opens the list and arms nothing, the middle one does nothing.
TEST_F(ObjectCommandsWindow, ManOverboardButtonAndRightClickLists)
{
    struct ListsDouble final : ObjectDialogs {
        int waypointLists = 0;
        bool EditWaypoint(WayPoint&) override { return false; }
        bool EditTrack(Track&, int) override { return false; }
        bool ListWaypoints(GeoCanvas*) override { return ++waypointLists > 0; }
    } lists;
    ObjectDialogs* previous = SetObjectDialogs(&lists);
    TMainForm form;
    form.resize(800, 600);
    form.show();
    QToolButton* mob = Button(form, "SpeedButton24");
    QToolButton* waypoints = Button(form, "SpeedButton14", true);
    ConnectObjectCommands(form);
    // no chart window: nothing
    OwnVessel.SetPosition(28.99, -89.13, 4);
    mob->click();
    EXPECT_EQ(WaypointList.Count(), 0);
    QTest::mouseClick(waypoints, Qt::RightButton);
    EXPECT_EQ(lists.waypointLists, 0);

    ASSERT_NE(form.OpenChartWindow(chart), nullptr);
    mob->click();
    ASSERT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(ActiveWaypoint, WaypointList.GetAt(0));
    QTest::mouseClick(waypoints, Qt::RightButton);
    EXPECT_EQ(lists.waypointLists, 1);
    EXPECT_FALSE(waypoints->isChecked());
    QTest::mouseClick(waypoints, Qt::MiddleButton);
    EXPECT_EQ(lists.waypointLists, 1);
    EXPECT_FALSE(waypoints->isChecked());
    SetObjectDialogs(previous);
}

// "Posições Estimadas" of the lists menu shows the list of the active chart
// window's view; without a chart window it shows nothing.
TEST_F(ObjectCommandsWindow, EstimatedPositionListOfTheActiveView)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    QAction* item = Item(form, "PosiesEstimadas1");
    ConnectObjectCommands(form);
    int shown = 0, rows = -1;
    auto answer = [&] {
        if (auto* dialog = dynamic_cast<TEstimatedPositionsListDlg*>(QApplication::activeModalWidget())) {
            ++shown;
            rows = dialog->StringGrid1->rowCount();
            dialog->Button5->click();
        }
    };
    QTimer::singleShot(0, answer);
    item->trigger();
    EXPECT_EQ(shown, 0);
    QCoreApplication::processEvents();

    ASSERT_NE(form.OpenChartWindow(chart), nullptr);
    ASSERT_NE(form.ActiveCanvas(), nullptr);
    form.ActiveCanvas()->AddEstimatedPosition(28.99, -89.13, 90.0, 4.0);
    QTimer::singleShot(0, answer);
    item->trigger();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows, 1);
}

// The approach panel shown on one chart window keeps ticking, shown and
// hidden, after that window closed while another stays open.
TEST_F(ObjectCommandsWindow, ApproachPanelOutlivesItsChartWindow)
{
    OwnVessel.SetPosition(28.99, -89.13, 4);
    {
        TMainForm form;
        form.resize(800, 600);
        form.show();
        form.CreateToolWindows();
        ASSERT_NE(CtrlPMAForm, nullptr);
        TMDIChild* first = form.OpenChartWindow(chart);
        ASSERT_NE(first, nullptr);
        form.ControledePMA1Click();
        ASSERT_TRUE(CtrlPMAForm->isVisible());
        ASSERT_NE(form.OpenChartWindow(chart), nullptr);
        for (QMdiSubWindow* sub : form.ClientArea->subWindowList(QMdiArea::CreationOrder))
            if (sub->widget() == first) {
                sub->close();
                break;
            }
        QCoreApplication::processEvents();
        ASSERT_EQ(form.ChartWindows().size(), 1);
        for (int tick = 0; tick < 3; ++tick)
            form.RefreshTrafficWindows();
        form.ControledePMA1Click();
        EXPECT_FALSE(CtrlPMAForm->isVisible());
        form.RefreshTrafficWindows();
    }
    EXPECT_EQ(CtrlPMAForm, nullptr);
}

// The UTM dialog made on one chart window makes its next waypoints into the
// program-wide lists after that window closed.
TEST_F(ObjectCommandsWindow, UtmDialogOutlivesItsChartWindow)
{
    TMainForm form;
    form.resize(800, 600);
    form.show();
    ASSERT_NE(form.OpenChartWindow(chart), nullptr);
    form.pointEntry_->WaypointUTM1Click();
    TUTMPosCfgDlg* dialog = form.pointEntry_->UTMPosCfgDlg;
    ASSERT_NE(dialog, nullptr);
    for (QMdiSubWindow* sub : form.ClientArea->subWindowList())
        sub->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.ChartWindows().isEmpty());
    dialog->ComboBox1->setEditText("15R");
    dialog->Edit2->setText("3207000");
    dialog->Edit3->setText("284000");
    dialog->Edit1->setText("Sem carta");
    dialog->Button1Click();
    EXPECT_EQ(WaypointList.Count(), 0);
    ASSERT_NE(form.OpenChartWindow(chart), nullptr);
    form.pointEntry_->WaypointUTM1Click();
    EXPECT_EQ(form.pointEntry_->UTMPosCfgDlg, dialog);
    dialog->Button1Click();
    EXPECT_EQ(WaypointList.Count(), 1);
    dialog->close();
}

namespace {

// The band letter of a latitude (C at 80 S up to X, which runs to 84 N).
char BandOf(double latitude)
{
    static const char bands[] = "CDEFGHJKLMNPQRSTUVWX";
    const int index = std::clamp(static_cast<int>(std::floor((latitude + 80.0) / 8.0)), 0, 19);
    return bands[index];
}

QStringList DataRows(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList rows;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty() && !line.startsWith('#'))
            rows << line;
    }
    if (!rows.isEmpty())
        rows.removeFirst(); // the column names
    return rows;
}

} // namespace

// The UTM dialog's waypoint on published conversions: the arithmetic-zone
// rows on WGS-84, and the International ellipsoid's zone 31 row (whose
// datum the dialog shifts to WGS-84).
TEST_F(ObjectCommandsWindow, UtmWaypointsOnPublishedConversions)
{
    VELMORA_REQUIRE_DATA(data, QStringLiteral("geodesy"));
    TMainForm form;
    form.resize(800, 600);
    form.show();
    ASSERT_NE(form.OpenChartWindow(chart), nullptr);
    form.pointEntry_->WaypointUTM1Click();
    TUTMPosCfgDlg* dialog = form.pointEntry_->UTMPosCfgDlg;
    ASSERT_NE(dialog, nullptr);
    struct Expected {
        QString zone, northing, easting;
        int ellipsoid;
        double latitude, longitude;
    };
    std::vector<Expected> cases;
    for (const QString& row : DataRows(QDir(data).filePath("utm_ups_wgs84.tsv"))) {
        const QStringList f = row.split('\t');
        if (f.size() < 8 || f[5] == "n/a")
            continue;
        const double lat = f[0].toDouble(), lon = f[1].toDouble();
        const int zone = f[5].left(f[5].size() - 1).toInt();
        cases.push_back({QString::asprintf("%02d%c", zone, BandOf(lat)), f[7], f[6], UtmWgs84, lat, lon});
    }
    ASSERT_FALSE(cases.empty());
    const size_t wgs84Rows = cases.size();
    for (const QString& row : DataRows(QDir(data).filePath("utm_other_ellipsoids.tsv"))) {
        const QStringList f = row.split('\t');
        if (f.size() < 9 || f[0] != "International_1924" || f[3] != "31n")
            continue;
        // the reference's own position, taken from the local datum to WGS-84
        double lat = 0, lon = 0;
        GeoPoint(f[5].toDouble(), f[6].toDouble()).ConvertDatum(1, 1, lat, lon);
        cases.push_back({QString::asprintf("31%c", BandOf(lat)), f[8], f[7], UtmInternational, lat, lon});
    }
    ASSERT_GT(cases.size(), wgs84Rows);  // the International ellipsoid's row is there
    for (const Expected& c : cases) {
        SCOPED_TRACE((c.zone + " " + c.northing + " " + c.easting).toStdString());
        testsupport::EmptyObjectLists();
        dialog->ComboBox1->setEditText(c.zone);
        dialog->Edit2->setText(c.northing);
        dialog->Edit3->setText(c.easting);
        dialog->ComboBox2->setCurrentIndex(c.ellipsoid);
        dialog->Edit1->setText("U");
        dialog->Button1Click();
        ASSERT_EQ(WaypointList.Count(), 1);
        double lat = 0, lon = 0;
        ASSERT_TRUE(WaypointList.GetAt(0)->GetPositionDegrees(lat, lon));
        EXPECT_NEAR(lat, c.latitude, 1e-7);
        EXPECT_NEAR(ShortLongitudeDifference(lon - c.longitude), 0.0, 1e-7);
    }
    dialog->close();
}

// Switching the XY display on without a ship position starts from 0 N, 0 E.
TEST_F(ObjectCommandsWindow, XYDisplayWithoutAPositionStartsAtTheOrigin)
{
    TMainForm form;
    XYReferencePoint.Set(-23, -43);
    double shipLat = 0, shipLon = 0;
    const bool hadPosition = OwnVessel.GetPositionDegrees(shipLat, shipLon);
    ShipPoints::Of(OwnVessel).Clear();
    XYDisplayOn = false;
    GeoPoint seen;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TRefPtCfgDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = XYReferencePoint;
        dialog->Button1->click();
    });
    form.pointEntry_->PosioXY1Click();
    EXPECT_DOUBLE_EQ(seen.Lat.Degrees(), 0.0);
    EXPECT_DOUBLE_EQ(seen.Lon.Degrees(), 0.0);
    EXPECT_TRUE(XYDisplayOn);
    XYDisplayOn = false;
    ShipPoints::Of(OwnVessel).AddPoint(hadPosition ? shipLat : 0.0, hadPosition ? shipLon : 0.0);
}
