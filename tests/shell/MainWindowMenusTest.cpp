// The main window's menus and bars offscreen: the buttons where the window's
// size puts them in both layouts, the bar commands, the menu state from the
// chart windows, and a click command arming the chart window under the pointer.
#include "MessagesDouble.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "shell/ui/TMainForm.h"
#include "view/ChartWindowLogic.h"
#include "view/ui/ChildWin.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <gtest/gtest.h>

using shelltest::Write;

namespace {

// Gives each test a fresh application folder with its own settings file and data directory, so the
// main window starts from known settings. Each test builds its TMainForm as a local, after SetUp
// has written the file, and the form is gone again before TearDown resets the folder.
class MainWindowMenusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The trailing slash matters: the paths below are made by appending straight to this
        // string.
        folder = dir.path() + "/";
        SetAppDir(folder);
        ASSERT_TRUE(QDir().mkpath(folder + "Data/autoload"));
        const QString working = folder + "redov.ini";
        Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\n[GPS]\r\nSerialPort=NULL\r\n");
        ForgetProfileFile(working);
        // May be empty; the tests that open charts from it check that first and skip themselves.
        kap = testsupport::DataDir(QStringLiteral("kap"));
    }
    void TearDown() override { SetAppDir(QString()); }

    // Runs several rounds because handling one event can post another, as when a resize leads to a
    // layout request. Positions are read only after this.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The rectangle is in the coordinates of the button's parent, so only buttons on the same bar
    // can be compared. The name must belong to an existing button, as the result is used
    // unchecked.
    static QRect Place(TMainForm& form, const char* name) { return form.BarButton(QLatin1String(name))->geometry(); }

    QTemporaryDir dir;
    QString folder;
    QString kap;
    MessagesDouble messages;
};

} // namespace

TEST_F(MainWindowMenusTest, ButtonsFollowTheWindowInBothLayoutsAndTheirCaptionsComeBack)
{
    TMainForm form;
    form.show();
    QAction* small = form.MenuItem(QStringLiteral("BotesPequenos1"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("VELMORA"));
    for (int width : {1024, 1280, 1920}) {
        form.resize(width, 768);
        Settle();
        // large, small, large again: each placing is the same as the first
        for (bool switched : {false, true, true}) {
            // Two triggers per width bring the item back to where it began, so the next width
            // starts with the large buttons again.
            if (switched)
                small->trigger();
            Settle();
            // Read from the item and not from the loop variable, which is true for the third pass
            // too although the buttons are large again by then.
            const bool isSmall = small->isChecked();
            SCOPED_TRACE(testing::Message() << width << " small " << isSmall);
            const int client = form.SpeedPanel->width();
            // Distances are taken from the panel's right edge, so the same numbers must hold at
            // each width. On a panel 1280 wide, SpeedButton23 starts at 1234 with large buttons
            // and at 1253 with small ones.
            EXPECT_EQ(client - Place(form, "SpeedButton23").left(), isSmall ? 27 : 46);
            EXPECT_EQ(client - Place(form, "SpeedButton21").left(), isSmall ? 155 : 274);
            // QRect::right() is the last pixel inside the rectangle, hence the + 1 to get the true
            // gap. The two gaps lie on either side of the middle group, which has to stay centred
            // between its neighbours.
            const int left = Place(form, "SpeedButton5").left() - (Place(form, "SpeedButton29").right() + 1);
            const int right = Place(form, "SpeedButton21").left() - (Place(form, "SpeedButton25").right() + 1);
            // An odd number of free pixels can't be halved: 101 split as 50 and 51 still counts as
            // centred.
            EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
            EXPECT_EQ(form.SpeedPanel->height(), isSmall ? 27 : 46);
            EXPECT_EQ(form.ObjectPanel->width(), isSmall ? 27 : 46);
            auto* waypoint = qobject_cast<QToolButton*>(form.BarButton(QStringLiteral("SpeedButton14")));
            // The caption goes away with the small buttons and must return with the large ones,
            // while the hint stays the same throughout.
            EXPECT_EQ(waypoint->text(), isSmall ? QString() : QStringLiteral("Waypo"));
            EXPECT_EQ(waypoint->toolTip(), QStringLiteral("Insere waypoint / Lista waypoints"));
            EXPECT_EQ(form.SmallButtons(), isSmall);
        }
    }
}

TEST_F(MainWindowMenusTest, BarCommandsHideTheBarsAndTheManOverboardButtonStaysAtTheFoot)
{
    TMainForm form;
    form.resize(1024, 768);
    form.show();
    Settle();
    QAction* toolbar = form.MenuItem(QStringLiteral("BarradeFerramentas1"));
    QAction* objects = form.MenuItem(QStringLiteral("BarradeObjetos1"));
    ASSERT_TRUE(toolbar && objects);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(objects->isChecked());
    for (bool isSmall : {false, true}) {
        if (isSmall)
            form.BotesPequenos1Click();
        // Round 0 hides the toolbar and round 1 shows it again, so the small-button pass also
        // begins with it visible.
        for (int round = 0; round < 2; ++round) {
            toolbar->trigger();
            Settle();
            const bool shown = round == 1;
            SCOPED_TRACE(testing::Message() << "small " << isSmall << " toolbar " << shown);
            EXPECT_EQ(toolbar->isChecked(), shown);
            EXPECT_EQ(form.SpeedPanel->isVisible(), shown);
            const QRect mob = Place(form, "SpeedButton24");
            // Measured against the panel's height as it is in this round, so the margin holds with
            // and without the toolbar. In a panel 600 high the button's bottom() is 597, and 600 -
            // 598 leaves 2.
            EXPECT_EQ(form.ObjectPanel->height() - (mob.bottom() + 1), 2);
        }
    }
    // No settling is needed here, since a widget's visible flag changes at once; only positions
    // wait for events.
    objects->trigger();
    EXPECT_FALSE(objects->isChecked());
    EXPECT_FALSE(form.ObjectPanel->isVisible());
    objects->trigger();
    EXPECT_TRUE(form.ObjectPanel->isVisible());
    QAction* status = form.MenuItem(QStringLiteral("BarradeStatus1"));
    // The item is hidden, so a user can't click it; its handler is called directly and must still
    // tick it.
    EXPECT_FALSE(status->isVisible());
    form.BarradeStatus1Click();
    EXPECT_TRUE(status->isChecked());
}

TEST_F(MainWindowMenusTest, TheMenuTreeStartsAsLaidOut)
{
    TMainForm form;
    QStringList bar;
    // A top-level menu that is hidden at the start is left out of the comparison, so the list
    // holds just what the user sees, in order.
    for (QAction* menu : form.menuBar()->actions())
        if (menu->isVisible())
            bar << menu->text();
    EXPECT_EQ(bar, (QStringList {"&Arquivo", "&Exibir", "&Objetos", "&Rastro", "Aj&uda"}));
    const auto item = [&form](const char* name) { return form.MenuItem(QLatin1String(name)); };
    EXPECT_FALSE(item("FecharCarta1")->isVisible());
    EXPECT_FALSE(item("Termina1")->isEnabled());
    EXPECT_TRUE(item("Alarmes1")->isChecked());
    EXPECT_FALSE(item("WaypointXY1")->isVisible());
    EXPECT_EQ(item("Ajuda2")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
    EXPECT_EQ(item("Sobre1")->text(), QStringLiteral("&Sobre..."));
    EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("Insere1"))->title(), QStringLiteral("&Criar"));
    EXPECT_EQ(form.FSButton->text(), QStringLiteral("Volta &tela normal"));
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton22"))->isChecked());
    EXPECT_FALSE(form.BarButton(QStringLiteral("SpeedButton14"))->isEnabled());
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton1"))->isEnabled());
    // The form is never shown in this test, so isVisible() would be false for every button.
    // isHidden() is true only for those hidden on their own account.
    for (const char* hidden : {"SpeedButton6", "SpeedButton8", "SpeedButton9", "SpeedButton10", "SpeedButton26",
                               "SpeedButton28"})
        EXPECT_TRUE(form.BarButton(QLatin1String(hidden))->isHidden()) << hidden;
}

TEST_F(MainWindowMenusTest, MenuStateFollowsTheChartWindowsAndTheRecorder)
{
    if (kap.isEmpty())
        GTEST_SKIP() << "no charts";
    TMainForm form;
    form.resize(1024, 768);
    form.show();
    // Sets the state for no chart windows explicitly. From here on the test only opens, closes and
    // lets events run, so the form itself has to keep the menus up to date.
    form.UpdateMenuItems();
    const auto item = [&form](const char* name) { return form.MenuItem(QLatin1String(name)); };
    EXPECT_FALSE(item("Exibir1")->isEnabled());
    EXPECT_TRUE(item("Arquivo1")->isEnabled());
    EXPECT_FALSE(form.BarButton(QStringLiteral("SpeedButton30"))->isEnabled());
    EXPECT_TRUE(item("IniciaGravao1")->isEnabled());
    form.OpenChartWindow(kap + QStringLiteral("/14988_2.KAP"));
    Settle();
    EXPECT_TRUE(item("Exibir1")->isEnabled());
    EXPECT_TRUE(item("FecharCarta1")->isEnabled());
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton14"))->isEnabled());
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton4"))->isEnabled());
    // subWindowList() returns a list of its own, so closing windows doesn't disturb the loop.
    for (QMdiSubWindow* sub : form.ClientArea->subWindowList())
        sub->close();
    Settle();
    EXPECT_FALSE(item("Objetos1")->isEnabled());
    EXPECT_FALSE(form.BarButton(QStringLiteral("SpeedButton14"))->isEnabled());
}

TEST_F(MainWindowMenusTest, WaypointCommandArmsTheActiveWindowAndCentresThePointerOnIt)
{
    if (kap.isEmpty())
        GTEST_SKIP() << "no charts";
    TMainForm form;
    form.resize(1024, 768);
    form.show();
    Settle();
    const QPoint away(3, 3);
    QCursor::setPos(away);
    // With no chart window to arm, the command must leave the pointer where it was.
    form.Waypoints3Click();
    EXPECT_EQ(QCursor::pos(), away);

    TMDIChild* child = form.OpenChartWindow(kap + QStringLiteral("/11361_3.KAP"));
    QMdiSubWindow* sub = form.ClientArea->currentSubWindow();
    ASSERT_NE(sub, nullptr);
    // A maximised window would not keep the geometry set next. The window is placed off centre on
    // purpose: its middle is near (370, 230) in the client area, well away from the middle of the
    // 1024 by 768 form, so centring on the wrong widget shows up below.
    sub->showNormal();
    sub->setGeometry(120, 40, 500, 380);
    Settle();
    form.BarButton(QStringLiteral("SpeedButton14"))->click();
    EXPECT_EQ(child->Logic.GetClickAction(), 2);
    const QWidget* area = child->ChartArea();
    const QPoint corner = area->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QCursor::pos(), QPoint(corner.x() + area->width() / 2, corner.y() + area->height() / 2));
    EXPECT_NE(QCursor::pos(), form.mapToGlobal(form.rect().center()));

    // The second command replaces the action armed by the first, with no click on the chart in
    // between.
    form.MenuItem(QStringLiteral("ZonaCircular2"))->trigger();
    EXPECT_EQ(child->Logic.GetClickAction(), 11);
}
