// The approach panel and the target plot as windows, driven offscreen: their
// window flags and client sizes, the panel's list, radius and close, the
// plot's buttons, layouts and clicks. With VELMORA_DIALOG_SHOT set, the
// plot's two layouts and the panel are saved there as pictures.
#include "objects/Waypoint.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "traffic/ui/TCtrlPMAForm.h"
#include "traffic/ui/TCtrlRadarForm.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "MessagesDouble.h"
#include "ListedTargets.h"
#include "TrafficSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns at once when the variable is unset or empty, so an ordinary run writes no pictures. The
// result of the save is not checked, so a picture that cannot be written does not fail the test.
void Shoot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELMORA_DIALOG_SHOT");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// The windows work on program-wide objects (OwnVessel, CpaMarker, WaypointList, TargetList). The
// constructor therefore gives the vessel and the marker known values, and the destructor empties
// both lists and puts the marker back, so that nothing leaks into the next test.
class TrafficToolWindows : public ::testing::Test
{
protected:
    TrafficToolWindows()
    {
        OwnVessel.SetPosition(58.0, 11.5, 4);
        OwnVessel.SetCourse(30.0);
        OwnVessel.SetSpeed(7.0);
        CpaMarker.SetShown(false);
        CpaMarker.SetRadius(0.0);
    }
    ~TrafficToolWindows() override
    {
        WaypointList.DeleteAll();
        TargetList.DeleteAll();
        CpaMarker.SetShown(false);
        CpaMarker.SetRadius(0.0);
    }
    // Range and bearing count from where OwnVessel is at the call, so the vessel needs its
    // position first. The target stays listed until the destructor empties TargetList; the pointer
    // serves to change it or to ask for its handle.
    Target* AddTarget(double nm, double bearing, double course, double speed, double length, const QString& name)
    {
        GeoPoint own;
        OwnVessel.GetPosition(own);
        return ListTargetFrom(own, nm, bearing, course, speed, length, name);
    }

    // The order matters: members are built from the top and destroyed in reverse. The units are in
    // force before the canvas exists and are restored after it is gone, and services outlives the
    // canvas built from it.
    TrafficTestSettings settings;
    MessagesDouble messages;
    ViewServices services;
    GeoCanvas canvas{services};
};

TEST_F(TrafficToolWindows, PanelIsAToolWindowThatFollowsTheChosenObject)
{
    TCtrlPMAForm panel(nullptr, CpaMarker, OwnVessel);
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(panel.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Controle do PMA"));
    EXPECT_EQ(panel.height(), 295);
    for (QLineEdit* edit : {panel.Edit3, panel.Edit4, panel.Edit5, panel.Edit6, panel.Edit7, panel.Edit8})
        EXPECT_TRUE(edit->isReadOnly());
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.CheckBox1->click();
    EXPECT_EQ(panel.height(), 200);
    // The shortened window hides the group by cutting it off: at y 200 or more it falls outside a
    // client height of 200. CheckBox1 has to stay above that edge, or the user could not click it
    // again to get the 295 pixels back.
    EXPECT_GE(panel.GroupBox1->y(), 200) << "the choice group lies below what stays shown";
    EXPECT_LE(panel.CheckBox1->geometry().bottom(), 200);
    panel.CheckBox1->click();
    EXPECT_EQ(panel.height(), 295);

    GeoPoint own;
    OwnVessel.GetPosition(own);
    GeoPoint ahead = own;
    ahead.RhumbDestination(4.0, 40.0);
    WaypointList.Append(new WayPoint(ahead.Lat.Degrees(), ahead.Lon.Degrees(), 2, QStringLiteral("BOIA")));
    AddTarget(3.0, 80.0, 300.0, 9.0, 120, QStringLiteral("265599690"));

    // no chart view yet: the list stays empty
    panel.ComboBox1DropDown();
    EXPECT_EQ(panel.ComboBox1->count(), 0);
    CpaMarker.SetRadius(0.25);
    panel.SetCanvas([this] { return &canvas; });
    EXPECT_EQ(panel.Edit1->text(), DisplayDecimalPoint(QStringLiteral("0.25 M")));
    panel.ComboBox1DropDown();
    // Entry 0 is the blank, then come the waypoint and the target. ASSERT stops the test here
    // because the next steps pick the target by its index, 2.
    ASSERT_EQ(panel.ComboBox1->count(), 3);
    EXPECT_EQ(panel.ComboBox1->itemText(1), QStringLiteral("BOIA"));
    EXPECT_EQ(panel.ComboBox1->itemText(2), QStringLiteral("265599690"));

    // the target, through the list as the user picks it
    panel.ComboBox1->setCurrentIndex(2);
    // In Qt setCurrentIndex does not emit activated, which is kept for a choice made by the user,
    // so the test emits it. The tick is called directly too, which spares waiting for the timer.
    emit panel.ComboBox1->activated(2);
    panel.Timer1Timer();
    EXPECT_NE(panel.Edit8->text(), QStringLiteral("N/A"));
    EXPECT_TRUE(CpaMarker.IsShown());
    // renamed and listed again: still chosen
    TargetList.Get(0)->SetName(QStringLiteral("CORAL MILLEPORA"));
    // The list is filled anew here and the choice survives although its text has changed, so the
    // choice cannot hang on the name shown.
    panel.ComboBox1DropDown();
    EXPECT_EQ(panel.ComboBox1->currentText(), QStringLiteral("CORAL MILLEPORA"));

    // radius typed with a comma in kilometres
    Settings.DistanceFactor = 1.852;
    Settings.DistanceUnitLabel = "km";
    // The marker keeps nautical miles: 0,5 km becomes 0.5 / 1.852, about 0.27. setText alone does
    // not emit editingFinished, hence the emit that follows.
    panel.Edit1->setText(QStringLiteral("0,5"));
    emit panel.Edit1->editingFinished();
    panel.Timer1Timer();
    EXPECT_NEAR(CpaMarker.Radius(), 0.5 / 1.852, 1e-12);
    EXPECT_TRUE(messages.Questions().isEmpty());
    // no number: the radius kept, the user told, the text put back
    panel.Edit1->setText(QStringLiteral("meio"));
    emit panel.Edit1->editingFinished();
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions().at(0).text.contains(QStringLiteral("meio")));
    EXPECT_EQ(panel.Edit1->text(), DisplayDecimalPoint(QStringLiteral("0.50 km")));
    panel.Timer1Timer();
    EXPECT_NEAR(CpaMarker.Radius(), 0.5 / 1.852, 1e-12);
    // the "..." query
    messages.QueueInput(true, QStringLiteral("1,5"));
    // The answer is queued beforehand because the query is asked and answered within the click. It
    // is in kilometres again, so 1,5 gives about 0.81 nautical miles.
    panel.Button2->click();
    panel.Timer1Timer();
    EXPECT_NEAR(CpaMarker.Radius(), 1.5 / 1.852, 1e-12);
    Shoot(panel, QStringLiteral("approach-panel"));

    // hidden: the marker keeps following
    panel.Esconde1Click();
    EXPECT_FALSE(panel.isVisible());
    panel.Timer1Timer();
    EXPECT_TRUE(CpaMarker.IsShown());
    // closed: the blank chosen, the marker goes at the next tick
    panel.show();
    panel.close();
    EXPECT_EQ(panel.ComboBox1->currentIndex(), 0);
    panel.Timer1Timer();
    EXPECT_FALSE(CpaMarker.IsShown());
    EXPECT_EQ(panel.Edit3->text(), QStringLiteral("N/A"));
}

TEST_F(TrafficToolWindows, PlotWindowLayoutsButtonsAndPicks)
{
    TCtrlRadarForm plot(nullptr);
    EXPECT_TRUE(plot.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(plot.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(plot.windowTitle(), QStringLiteral("Radar"));
    EXPECT_EQ(plot.size(), QSize(326, 360));
    EXPECT_EQ(plot.Button5->text(), QStringLiteral(">>"));
    // no chart view: nothing drawn, a click picks nothing
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    EXPECT_TRUE(plot.Label2->text().isEmpty());

    // Added first, so it is entry 0 of TargetList, which the removal near the end relies on. The
    // others bring in a target with no speed or length and one whose course is not valid.
    Target* near = AddTarget(0.5, 30.0, 210.0, 12.0, 100, QStringLiteral("S/Y MOMO"));
    AddTarget(0.8, 100.0, 300.0, 6.0, 200, QStringLiteral("CORAL MILLEPORA"));
    AddTarget(0.3, 250.0, 0.0, 0.0, 0, QStringLiteral("FUNDEADO"));
    Target* unknown = AddTarget(0.6, 330.0, 45.0, 8.0, 30, QStringLiteral("SEM RUMO"));
    unknown->CourseValid = false;
    // Image1Click takes no position; it goes by MouseX and MouseY, which are set by hand here
    // because no real mouse event has come in yet.
    plot.MouseX = plot.Image1->width() / 2;
    plot.MouseY = plot.Image1->height() / 4;
    plot.Image1Click();
    EXPECT_FALSE(plot.SelectedTarget.IsSet());

    plot.SetCanvas([this] { return &canvas; });
    plot.Timer1Timer();
    EXPECT_EQ(plot.Label2->text(), QStringLiteral("1 M"));
    EXPECT_TRUE(plot.Label1->text().isEmpty());

    struct Layout {
        bool compact;
        QSize size;
        const char* button;
        const char* picture;
    };
    for (const Layout& layout : {Layout{true, {326, 360}, ">>", "plot-compact"},
                                 Layout{false, {506, 540}, "<<", "plot-large"}}) {
        SCOPED_TRACE(layout.picture);
        if (plot.Compact != layout.compact)
            plot.Button5->click();
        // The second round must not inherit the first one's pick. The tick after it empties the
        // status line, without which the check that a click does not repaint would find the old
        // name.
        plot.SelectedTarget = {};
        plot.Timer1Timer();
        EXPECT_EQ(plot.size(), layout.size);
        EXPECT_EQ(plot.Button5->text(), QString::fromLatin1(layout.button));
        const QRect image = plot.Image1->geometry();
        EXPECT_EQ(image.width(), image.height()) << "one scale both ways";
        EXPECT_LE(image.bottom(), plot.Label1->geometry().top()) << "the plot stays above the status line";
        EXPECT_LE(plot.Label1->geometry().bottom(), plot.Button1->geometry().top());
        EXPECT_EQ(plot.Button5->geometry().right(), plot.width() - 2);
        EXPECT_EQ(plot.Button2->x(), plot.Button1->width() + 1);
        EXPECT_EQ(plot.Picture().width(), image.width());

        // a click on the near target picks it; the status line follows at the next repaint
        const QPointF at = plot.Plot().TargetCentre(PlotOwnShipOf(&canvas), [&] {
            GeoPoint p;
            near->GetPosition(p);
            return p;
        }(), image.width());
        // The mouse is moved first so that the plot knows the position when the click arrives. The
        // offset of 2 and 1 pixels shows that a click close to the target's centre is enough.
        QTest::mouseMove(plot.Image1, at.toPoint() + QPoint(2, 1));
        QTest::mouseClick(plot.Image1, Qt::LeftButton, {}, at.toPoint() + QPoint(2, 1));
        EXPECT_EQ(plot.SelectedTarget, near->Handle());
        EXPECT_TRUE(plot.Label1->text().isEmpty()) << "a click does not repaint";
        plot.Timer1Timer();
        EXPECT_TRUE(plot.Label1->text().startsWith(QStringLiteral("S/Y MOMO  ")));
        Shoot(plot, QString::fromLatin1(layout.picture));
    }

    // One button halves the range and the other doubles it: 1 to 0.5, then twice up to 2. The
    // label follows at the click, without a tick.
    plot.Button1->click();
    EXPECT_EQ(plot.Label2->text(), DisplayDecimalPoint(QStringLiteral("0.5 M")));
    plot.Button2->click();
    plot.Button2->click();
    EXPECT_EQ(plot.Label2->text(), QStringLiteral("2 M"));

    // "view" and "prop" act on the picked target and repaint the main window
    int repaints = 0;
    plot.RepaintMainWindow = [&] { ++repaints; };
    plot.Button4->click();
    EXPECT_EQ(repaints, 1);
    // the picked target removed: the status line empties, the buttons only repaint
    TargetList.Delete(0, true);
    // The selection is a handle, not a pointer, so it can outlive its target and simply finds
    // nothing. The two clicks below still repaint, which takes the count from 1 to 3.
    plot.Timer1Timer();
    EXPECT_TRUE(plot.Label1->text().isEmpty());
    plot.Button3->click();
    plot.Button4->click();
    EXPECT_EQ(repaints, 3);
}

} // namespace
