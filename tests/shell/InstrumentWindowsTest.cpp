// The instrument windows offscreen inside the main window: made at the first
// activation and stacked under the Lat/Lon window, dragged by their upper
// half, sized by their sides and bottom, grown and shrunk by the Lat/Lon
// window's glyphs, the group dragged by its square, the menu and toolbar
// commands, the stored geometry, the readouts written into them, and the
// navigation control panel's rows.
#include "MessagesDouble.h"
#include "TestSupport.h"
#include "config/OptionsModel.h"
#include "ShellFiles.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "shell/InstrumentLayout.h"
#include "shell/ui/MainWindowReadouts.h"
#include "shell/ui/TCtrlNavForm.h"
#include "shell/ui/TNewPanelForm.h"
#include "shell/ui/TInstrumentForm.h"
#include "shell/ui/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Each test builds a real TMainForm, drives it with made-up mouse events or direct calls to its
// command handlers, and reads back the geometry, texts and stored settings of the windows inside
// it. Those windows are reached through globals such as SOGCtrlForm and InstrumentForm(i), which
// point at something only while a main window with its tool windows lives, so a form has to be
// made before they are used. Work that the form posts to itself runs only when a test calls
// processEvents, which is why the checks are preceded by it. Two tests do without a main window
// and place single forms in a plain widget.
class InstrumentWindowsTest : public ::testing::Test
{
protected:
    // No main window is made here, because several tests must set the touch flag, the size or the
    // stored geometry before CreateToolWindows reads them.
    void SetUp() override
    {
        shelltest::ProgramFolder(dir, folder);
        shelltest::WorkingSettings(folder, "[GPS]\r\nSerialPort=NULL\r\n");
    }
    void TearDown() override
    {
        // The touch flag is a global that outlives the test. Putting it back here rather than in
        // the test body also covers a test that an ASSERT leaves early.
        TouchScreenMode = false;
        SetAppDir(QString());
    }

    // The main window at a size, its tool windows made as at its first activation.
    std::unique_ptr<TMainForm> Started(QSize size = {1280, 800})
    {
        auto form = std::make_unique<TMainForm>();
        form->resize(size);
        form->show();
        // The direct call makes the windows exist whether or not the platform activates the form.
        // The event rounds after it use up the posted request, which would otherwise restack the
        // column later, after a test had already moved a window.
        form->CreateToolWindows();
        // the activation's own request for the tool windows, posted after the show
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return form;
    }

    // A mouse event at a point of the window (widget coordinates) and a global point.
    static void Mouse(QWidget* window, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
    {
        // The button argument is the one that changed and the buttons argument those still held,
        // so a move passes NoButton with LeftButton held. sendEvent delivers at once: the handler
        // has finished when this returns.
        QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }

    // Press the left button at a client point, drag by d, release.
    static void Drag(QWidget* window, QPoint client, QPoint d)
    {
        const QPoint local = TInstrumentForm::FromClient(client);
        // Taken once, before the press, because the window itself may move during the drag. From
        // here on the global path is simply the press point and that point plus d.
        const QPoint global = window->mapToGlobal(local);
        Mouse(window, QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
        Mouse(window, QEvent::MouseMove, local + d, global + d, Qt::NoButton, Qt::LeftButton);
        Mouse(window, QEvent::MouseButtonRelease, local + d, global + d, Qt::LeftButton, Qt::NoButton);
        QCoreApplication::processEvents();
    }

    // Walks the windows in their stacking order and carries the bottom edge of the last visible
    // one, so a hidden window must leave no gap. An ASSERT that fails in here ends only this
    // helper, and the calling test goes on.
    static void ExpectColumn()
    {
        const QRect head = LatLonCtrlForm->geometry();
        int bottom = head.bottom();
        for (int i : {kCogWindow, kHdgWindow, kDptWindow, kDptOffsetWindow, kSogWindow, kWptWindow, kRteWindow,
                      kBrgWindow, kDtgWindow, kTtgWindow, kEtaWindow, kXteWindow}) {
            const TInstrumentForm* form = InstrumentForm(i);
            ASSERT_NE(form, nullptr);
            if (form->isHidden())
                continue;
            SCOPED_TRACE(form->objectName().toStdString());
            // QRect::bottom() is the last row inside the rectangle. With a window at top 46 and 66
            // high it is 111, so the next window has to start at 112 to touch without overlapping.
            EXPECT_EQ(form->geometry().top(), bottom + 1);
            EXPECT_EQ(form->geometry().right(), head.right());
            bottom = form->geometry().bottom();
        }
    }

    // The directory is deleted with the fixture, after TearDown, when the forms local to the test
    // bodies are already gone.
    QTemporaryDir dir;
    QString folder;
    MessagesDouble messages;
};

TEST_F(InstrumentWindowsTest, MadeOnceAtActivationAndStackedUnderTheLatLonWindow)
{
    auto form = Started();
    // The default sizes depend on the screen, so the expected ones are worked out from the screen
    // the form is really on.
    const QSize screen = form->screen()->geometry().size();
    for (int i = 0; i < kInstrumentWindows; ++i) {
        TInstrumentForm* window = InstrumentForm(i);
        ASSERT_NE(window, nullptr);
        const char* name = InstrumentKinds()[static_cast<std::size_t>(i)].Name;
        EXPECT_EQ(window->objectName(), QLatin1String(name));
        // Finding the same object by name under ClientArea shows two things at once: the window is
        // a descendant of the chart area, and the global points at that very window and not at a
        // second one.
        EXPECT_EQ(form->ClientArea->findChild<TInstrumentForm*>(QLatin1String(name)), window);
        EXPECT_TRUE(window->isVisible()) << name;
        EXPECT_EQ(window->size(), DefaultInstrumentSize(i, screen)) << name;
    }
    EXPECT_EQ(LatLonCtrlForm->Label1->text(), QStringLiteral("Lat/Lon"));
    EXPECT_EQ(DPTOffsetCtrlForm->Label1->text(), QStringLiteral("AJUSTE BATIMETRIA"));
    EXPECT_EQ(XTECtrlForm->toolTip(), QStringLiteral("Erro transversal da navegação"));
    ExpectColumn();
    // the navigation control panel waits hidden
    ASSERT_NE(CtrlNavForm, nullptr);
    EXPECT_TRUE(CtrlNavForm->isHidden());

    // a later activation makes nothing new and stacks the column again
    TInstrumentForm* sog = SOGCtrlForm;
    // Takes one window out of the column, so that the check after the second call can pass only if
    // the call really restacks.
    sog->move(10, 10);
    form->CreateToolWindows();
    EXPECT_EQ(SOGCtrlForm, sog);
    ExpectColumn();
    // The globals must go back to null with the form. Otherwise they would dangle into the next
    // test, which builds a form of its own.
    form.reset();
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_EQ(InstrumentForm(i), nullptr);
    EXPECT_EQ(CtrlNavForm, nullptr);
}

TEST_F(InstrumentWindowsTest, UpperHalfDragsLowerHalfDoesNotRightButtonOpensTheMenu)
{
    auto form = Started();
    TInstrumentForm* sog = SOGCtrlForm;
    const QPoint start = sog->pos();
    const HitFrame f = sog->Frame();
    // The row just above the middle of the client area still drags. The next drag starts two rows
    // below the middle and must leave the window where this one put it, so the expected offset
    // stays (-30, 20) and is not doubled.
    Drag(sog, {f.CW / 2, f.CH / 2 - 1}, {-30, 20});
    EXPECT_EQ(sog->pos(), start + QPoint(-30, 20));
    Drag(sog, {f.CW / 2, f.CH / 2 + 2}, {-30, 20});
    EXPECT_EQ(sog->pos(), start + QPoint(-30, 20));
    // An unchanged size shows that the drag was taken as a move and not as a sizing of an edge.
    EXPECT_EQ(sog->size(), DefaultInstrumentSize(kSogWindow, form->screen()->geometry().size()));

    const QPoint local = TInstrumentForm::FromClient({f.CW / 2, f.CH - 2});
    // Only the press is sent, and the menu is checked straight after it. The menu must therefore
    // open on the press, and without blocking until it is closed.
    Mouse(sog, QEvent::MouseButtonPress, local, sog->mapToGlobal(local), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(sog->PopupMenu1->isVisible());
    EXPECT_EQ(sog->PopupMenu1->actions().size(), 3);
    sog->PopupMenu1->close();
    EXPECT_EQ(LatLonCtrlForm->PopupMenu1->actions().size(), 4);
    // the popup's items are not the main menu's: a search by name never meets them
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("Visivel1")), nullptr);
}

TEST_F(InstrumentWindowsTest, SidesAndBottomSizeTheWindowDownToTheMinimum)
{
    auto form = Started();
    TInstrumentForm* cog = COGCtrlForm;
    const QRect start = cog->geometry();
    // A copy of the frame as it was before any sizing. Drags that depend on the new size ask for
    // the frame again.
    const HitFrame f = cog->Frame();
    // One pixel beyond the client width lies on the right border. It is in the upper half too, but
    // there the side wins over dragging the window.
    Drag(cog, {f.CW + 1, f.CH / 4}, {25, 0});
    EXPECT_EQ(cog->geometry(), QRect(start.topLeft(), start.size() + QSize(25, 0)));
    // the left band: the right edge stays
    Drag(cog, {2, f.CH / 4}, {-15, 0});
    // The width has grown by 25 from the right side and now by 15 from the left, 40 in all. The
    // left edge went 15 to the left, so the right edge is still where the first drag left it.
    EXPECT_EQ(cog->geometry(), QRect(start.left() - 15, start.top(), start.width() + 40, start.height()));
    Drag(cog, {f.CW / 2, f.CH + 1}, {0, 12});
    EXPECT_EQ(cog->height(), start.height() + 12);
    // The height is read afresh because the last drag added 12, and the old bottom border now lies
    // inside the client area. Pulling up by 500 asks for far less than the minimum, so the height
    // must stop there.
    Drag(cog, {f.CW / 2 + 10, cog->Frame().CH + 1}, {0, -500});
    EXPECT_EQ(cog->height(), kInstrumentMinHeight);
    const int right = cog->geometry().right();
    // The left side is pushed far past the right one. The width stops at the minimum and the right
    // edge holds, so the window is not shoved along by the excess.
    Drag(cog, {3, 5}, {1000, 0});
    EXPECT_EQ(cog->width(), kInstrumentMinWidth);
    EXPECT_EQ(cog->geometry().right(), right);
    // the value font followed every size
    EXPECT_LE(cog->Label2->width(), cog->Frame().CW);
}

TEST_F(InstrumentWindowsTest, PlusAndMinusGrowAndShrinkEveryWindow)
{
    auto form = Started();
    // A hidden window has to grow and shrink with the rest, while the column closes up over its
    // place.
    SOGCtrlForm->hide();
    std::array<QSize, kInstrumentWindows> before;
    for (int i = 0; i < kInstrumentWindows; ++i)
        before[static_cast<std::size_t>(i)] = InstrumentForm(i)->size();
    TInstrumentForm* head = LatLonCtrlForm;
    // before the first paint the glyphs are nowhere
    QWidget unpainted;
    // This form is never painted, so it still has the -1 that stands for no position. The glyph
    // positions come from painting, not from construction.
    EXPECT_EQ(TInstrumentForm(kLatLonWindow, &unpainted).Glyphs().Plus.Left, -1);
    // repaint() paints at once, unlike update(), so the glyph positions can be read on the next
    // line.
    head->repaint();
    const LatLonGlyphs glyphs = head->Glyphs();
    ASSERT_GT(glyphs.Plus.Left, 0);
    const QPoint plus = TInstrumentForm::FromClient({(glyphs.Plus.Left + glyphs.Plus.Right) / 2, 2});
    const QPoint start = head->pos();
    Mouse(head, QEvent::MouseButtonPress, plus, head->mapToGlobal(plus), Qt::LeftButton, Qt::LeftButton);
    // a movement while the button is held on the glyph is one more step
    Mouse(head, QEvent::MouseMove, plus + QPoint(1, 0), head->mapToGlobal(plus + QPoint(1, 0)), Qt::NoButton,
          Qt::LeftButton);
    Mouse(head, QEvent::MouseButtonRelease, plus, head->mapToGlobal(plus), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(head->pos(), start); // the press on a glyph moves nothing
    // One step adds 3 to the width and 1 to the height. The press and the held movement make two
    // steps, so a window of 213 by 66 becomes 219 by 68.
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_EQ(InstrumentForm(i)->size(), before[static_cast<std::size_t>(i)] + QSize(6, 2))
            << InstrumentKinds()[static_cast<std::size_t>(i)].Name;
    ExpectColumn();

    // The Lat/Lon window has grown as well, so the glyph positions read earlier no longer hold and
    // have to be painted and read again.
    head->repaint();
    const LatLonGlyphs moved = head->Glyphs();
    const QPoint minus = TInstrumentForm::FromClient({(moved.Minus.Left + moved.Minus.Right) / 2, 2});
    Mouse(head, QEvent::MouseButtonPress, minus, head->mapToGlobal(minus), Qt::LeftButton, Qt::LeftButton);
    Mouse(head, QEvent::MouseButtonRelease, minus, head->mapToGlobal(minus), Qt::LeftButton, Qt::NoButton);
    QCoreApplication::processEvents();
    // A press without a movement is a single step back: (6, 2) less (3, 1) leaves (3, 1) above the
    // first sizes.
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_EQ(InstrumentForm(i)->size(), before[static_cast<std::size_t>(i)] + QSize(3, 1));
    // shrink stops at the smallest window
    for (int step = 0; step < 200; ++step)
        form->ShrinkInstruments();
    // Two hundred steps would take off 600 by 200. Both measures must stop at their own minimum
    // rather than turn negative.
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_EQ(InstrumentForm(i)->size(), QSize(kInstrumentMinWidth, kInstrumentMinHeight));
    // "Default" gives every window its size back
    form->Default1Click();
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_EQ(InstrumentForm(i)->size(), DefaultInstrumentSize(i, form->screen()->geometry().size()));
    ExpectColumn();
}

TEST_F(InstrumentWindowsTest, TheSquareDragsTheGroupElsewhereTheLatLonWindowAlone)
{
    auto form = Started();
    TInstrumentForm* head = LatLonCtrlForm;
    const HitFrame f = head->Frame();
    // Six pixels from the right end of the client area and near its top is inside the square.
    Drag(head, {f.CW - 6, 5}, {-200, 60});
    // Read after the release, so the flag tells what the last drag was, not whether one is still
    // going on.
    EXPECT_TRUE(head->GroupDrag());
    ExpectColumn();
    const QPoint cog = COGCtrlForm->pos();
    Drag(head, {f.CW / 3, 5}, {-50, 0});
    EXPECT_FALSE(head->GroupDrag());
    EXPECT_EQ(COGCtrlForm->pos(), cog);
    // The second drag was purely sideways, so the Lat/Lon window still touches the top of the
    // column while their right edges have come apart. ExpectColumn would fail here on the right
    // edge, hence the single checks.
    EXPECT_EQ(head->geometry().bottom() + 1, cog.y());
    EXPECT_NE(head->geometry().right(), COGCtrlForm->geometry().right());
}

TEST_F(InstrumentWindowsTest, MenuTogglesShowAllHideAllAndTheToolbarSlide)
{
    auto form = Started({1280, 800});
    // The command looks its menu item up by object name under the form, so an action made here is
    // enough to watch the check mark follow. The form is its parent and deletes it.
    auto* item = new QAction(form.get());
    item->setObjectName(QStringLiteral("SOG1"));
    item->setCheckable(true);
    item->setChecked(true);
    form->SOG1Click();
    EXPECT_TRUE(SOGCtrlForm->isHidden());
    EXPECT_FALSE(item->isChecked());
    // the popup's "Visível" is the same toggle
    SOGCtrlForm->Visivel1->trigger();
    EXPECT_FALSE(SOGCtrlForm->isHidden());
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(SOGCtrlForm->Visivel1->isChecked());
    form->Nenhum1Click();
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_TRUE(InstrumentForm(i)->isHidden());
    EXPECT_FALSE(item->isChecked());

    // the slide keeps to the chart area, not the screen, which is wider
    QAbstractButton* button = form->BarButton(QStringLiteral("SpeedButton12"));
    ASSERT_NE(button, nullptr);
    // The handler reads the button's state and does not change it: checked shows the windows,
    // unchecked hides them. So the state must be set before each call, and it only holds on a
    // checkable button.
    button->setCheckable(true);
    LatLonCtrlForm->move(form->ClientArea->width() + 300, 40);
    button->setChecked(true);
    form->SpeedButton12Click();
    const int clientWidth = form->ClientArea->width();
    // Adding 1 to right() gives the edge just past the window. In a chart area 1270 wide it has to
    // end between 1255 and 1265.
    EXPECT_LE(LatLonCtrlForm->geometry().right() + 1, clientWidth - 5);
    EXPECT_GE(LatLonCtrlForm->geometry().right() + 1, clientWidth - 15);
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_FALSE(InstrumentForm(i)->isHidden());
    EXPECT_TRUE(item->isChecked());
    button->setChecked(false);
    form->SpeedButton12Click();
    EXPECT_TRUE(LatLonCtrlForm->isHidden());
}

TEST_F(InstrumentWindowsTest, StoredGeometryIsKeptInsideTheClientAreaAndItsVisibilityStored)
{
    auto form = std::make_unique<TMainForm>();
    form->resize(1280, 700);
    form->show();
    // a top stored on a taller screen, a Left of 0, a window stored hidden
    form->SetInstrumentGeometry(kLatLonWindow, {213, 66, 900, 1700, true});
    // The values run width, height, top, left, visible. They must be given before
    // CreateToolWindows, which places the windows by them.
    form->SetInstrumentGeometry(kSogWindow, {213, 50, 300, 0, true});
    form->SetInstrumentGeometry(kXteWindow, {213, 50, 300, 700, false});
    form->CreateToolWindows();
    const QSize client = form->ClientArea->size();
    EXPECT_TRUE(QRect(QPoint(), client).contains(LatLonCtrlForm->geometry()));
    EXPECT_TRUE(LatLonCtrlForm->isVisible());
    EXPECT_TRUE(XTECtrlForm->isHidden());
    InstrumentGeometry g;
    ASSERT_TRUE(form->InstrumentGeometryOf(kSogWindow, g));
    // stacked under the Lat/Lon window against the client area's right side: stored as such
    EXPECT_EQ(LatLonCtrlForm->geometry().right() + 1, client.width());
    // If the client area is 1280 wide, this window of 213 stands at 1067, yet its left is given
    // back as 0. The 0 means the right side whatever the width, so it still holds in a chart area
    // of another size.
    EXPECT_EQ(g.Left, 0);
    EXPECT_EQ(g.Width, 213);
    EXPECT_TRUE(g.Visible);
    ASSERT_TRUE(form->InstrumentGeometryOf(kXteWindow, g));
    EXPECT_FALSE(g.Visible);
    // The count itself is one past the last index and must be refused with false.
    EXPECT_FALSE(form->InstrumentGeometryOf(kInstrumentWindows, g));
}

// Made while the main window was still small (a window manager maximises it
// after activating it), the windows take their stored places once the chart
// area grows, until something moves them.
TEST_F(InstrumentWindowsTest, UntouchedWindowsTakeTheirPlacesWhenTheChartAreaGrows)
{
    auto form = std::make_unique<TMainForm>();
    form->resize(600, 400);
    form->show();
    form->SetInstrumentGeometry(kLatLonWindow, {213, 66, 46, 1000, true});
    form->CreateToolWindows();
    // The stored left of 1000 lies outside a window only 600 wide, so for now the Lat/Lon window
    // has to be held inside.
    EXPECT_LE(LatLonCtrlForm->geometry().right(), form->ClientArea->width());
    form->resize(1280, 800);
    QCoreApplication::processEvents();
    // 1000 plus 213 is 1213, which fits into the grown area. So the exact stored place is
    // expected, not the one it was squeezed into.
    EXPECT_EQ(LatLonCtrlForm->geometry(), QRect(1000, 46, 213, 66));
    ExpectColumn();
    // the activation's own regroup, posted at the show, has run by now
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    LatLonCtrlForm->move(700, 100);
    SOGCtrlForm->move(5, 5);
    COGCtrlForm->move(10, 10);
    // The moved windows still fit into the smaller area, the Lat/Lon window ending at 913, so
    // nothing gives a reason to shift them. COG must also stay out of the column it would
    // otherwise be stacked into.
    form->resize(1200, 780);
    QCoreApplication::processEvents();
    EXPECT_EQ(LatLonCtrlForm->pos(), QPoint(700, 100));
    EXPECT_EQ(COGCtrlForm->pos(), QPoint(10, 10));
}

TEST_F(InstrumentWindowsTest, TheTouchLayoutHidesThemButStoresTheLoadedVisibility)
{
    TouchScreenMode = true;
    auto form = std::make_unique<TMainForm>();
    // Set again after construction, so that CreateToolWindows meets the touch layout whatever the
    // constructor has left in the global.
    TouchScreenMode = true;
    form->resize(1280, 700);
    form->show();
    form->SetInstrumentGeometry(kSogWindow, {213, 50, 300, 700, true});
    form->SetInstrumentGeometry(kXteWindow, {213, 50, 300, 700, false});
    form->CreateToolWindows();
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_TRUE(InstrumentForm(i)->isHidden());
    InstrumentGeometry g;
    // The window is hidden on screen at this point, so the answer has to come from the loaded
    // geometry. Taking it from the window would store every instrument as hidden after one run in
    // the touch layout.
    ASSERT_TRUE(form->InstrumentGeometryOf(kSogWindow, g));
    EXPECT_TRUE(g.Visible);
    ASSERT_TRUE(form->InstrumentGeometryOf(kXteWindow, g));
    EXPECT_FALSE(g.Visible);
}

// The settings writer stores the live windows, in the touch layout with the
// visibility the run loaded.
TEST_F(InstrumentWindowsTest, TheSettingsWriterStoresTheLiveWindows)
{
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch layout" : "normal layout");
        auto form = std::make_unique<TMainForm>();
        TouchScreenMode = touch;
        form->resize(1280, 700);
        form->show();
        form->SetInstrumentGeometry(kSogWindow, {213, 50, 300, 700, true});
        form->SetInstrumentGeometry(kXteWindow, {213, 50, 300, 700, false});
        form->CreateToolWindows();
        if (!touch) {
            // These numbers differ from the ones loaded above, so finding them in the file shows
            // that the live window was written and not the loaded geometry.
            SOGCtrlForm->setGeometry(111, 222, 150, 44);
            HDGCtrlForm->hide();
        }
        form->LoadOptions();
        // The answer has to be waiting before the save starts, as the save runs through within the
        // next call.
        messages.QueueAnswer(IDYES);
        form->Options()->SaveAsDefault();
        const QString file = folder + "orvodef.ini";
        ForgetProfileFile(file);
        // The default "?" is no value the writer stores here, so a key that is absent cannot pass
        // for a stored one.
        const auto key = [&](const char* name) {
            return GetPrivateProfileString(QStringLiteral("NavCtrls"), QLatin1String(name), QStringLiteral("?"), 20,
                                           file);
        };
        EXPECT_EQ(key("SOGVisible"), "Y");
        EXPECT_EQ(key("XTEVisible"), "N");
        if (!touch) {
            EXPECT_EQ(key("SOGLeft"), "111");
            EXPECT_EQ(key("SOGTop"), "222");
            EXPECT_EQ(key("SOGWidth"), "150");
            EXPECT_EQ(key("SOGHeight"), "44");
            EXPECT_EQ(key("HDGVisible"), "N");
        }
        TouchScreenMode = false;
    }
}

TEST_F(InstrumentWindowsTest, AWrittenTextThatNoLongerFitsRefitsTheFont)
{
    QWidget client;
    client.resize(800, 600);
    // Declared after its parent, so it is destroyed first. In the other order the parent's
    // destructor would try to delete an object that lives on the stack.
    TInstrumentForm eta(kEtaWindow, &client);
    client.show();
    eta.setGeometry(0, 0, 320, 67);
    eta.show();
    // The size with no text, where nothing has forced the font down, is the measure for the check
    // after the loop.
    const int empty = eta.ValuePixelSize();
    for (const char* text : {"25/03/2024 14:23", "Ilha Grande Sul", "14:23:05"}) {
        SCOPED_TRACE(text);
        eta.SetText(InstrumentLabel::Value, QString::fromUtf8(text));
        eta.LayoutValue(false);
        // A label's geometry counts from the window's outer corner, so the frame is added to the
        // client width to get the right limit.
        EXPECT_LE(eta.Label2->geometry().right(), TInstrumentForm::kFrame + eta.Frame().CW);
        EXPECT_GE(eta.Label2->x(), TInstrumentForm::kFrame);
    }
    EXPECT_LT(eta.ValuePixelSize(), empty);

    TInstrumentForm latLon(kLatLonWindow, &client);
    latLon.setGeometry(0, 100, 320, 128);
    latLon.show();
    latLon.SetText(InstrumentLabel::Value, QStringLiteral("22°54.000'S"));
    latLon.SetText(InstrumentLabel::Second, QStringLiteral("179°59.999'W"));
    latLon.LayoutValue(true);
    // Both lines have to share one font size, so the wider text decides for the two of them.
    EXPECT_EQ(latLon.Label3->font().pixelSize(), latLon.Label2->font().pixelSize());
    for (const QLabel* label : {latLon.Label2, latLon.Label3})
        EXPECT_LE(label->geometry().right(), TInstrumentForm::kFrame + latLon.Frame().CW);
    EXPECT_GT(latLon.Label3->y(), latLon.Label2->geometry().bottom());
    EXPECT_LE(latLon.Label3->geometry().bottom(), TInstrumentForm::kFrame + latLon.Frame().CH);
}

TEST_F(InstrumentWindowsTest, ReadoutsGoToShownWindowsOnly)
{
    auto form = Started();
    HDGCtrlForm->hide();
    MainWindowReadouts readouts(nullptr);
    ReadoutTexts t;
    t.Latitude = "22°54.000'S";
    t.Longitude = "043°06.000'W";
    t.Source = "GPS";
    t.Speed = "5,20 nós";
    t.Heading = "077°";
    t.Depth = "12,5 m";
    t.DepthSource = "SONDA";
    readouts.Show(t, true);
    EXPECT_EQ(LatLonCtrlForm->Label2->text(), t.Latitude);
    EXPECT_EQ(LatLonCtrlForm->Label3->text(), t.Longitude);
    EXPECT_EQ(LatLonCtrlForm->Label1->text(), t.Source);
    EXPECT_EQ(SOGCtrlForm->Label2->text(), t.Speed);
    EXPECT_EQ(DPTCtrlForm->Label2->text(), t.Depth);
    EXPECT_EQ(DPTCtrlForm->DPTSrcLabel->text(), t.DepthSource);
    // The label with the depth source must be placed anew for its text, ending 5 pixels short of
    // the client area's right side.
    EXPECT_EQ(DPTCtrlForm->DPTSrcLabel->geometry().right() + 1,
              TInstrumentForm::kFrame + DPTCtrlForm->Frame().CW - 5);
    // The texts did hold a heading, so an empty label shows that the hidden window was passed
    // over.
    EXPECT_TRUE(HDGCtrlForm->Label2->text().isEmpty());
    EXPECT_LE(SOGCtrlForm->Label2->geometry().right(), TInstrumentForm::kFrame + SOGCtrlForm->Frame().CW);
}

// A stale fix: the windows showing the position, speed and course keep their
// last texts, drawn in grey instead of their colour; a reckoned fix leans;
// a fresh one is drawn as before. The touch panel's rows follow.
TEST_F(InstrumentWindowsTest, AStaleFixIsDrawnDimmedAndAReckonedOneLeaning)
{
    auto form = Started();
    MainWindowReadouts readouts(nullptr);
    ReadoutTexts t;
    t.Latitude = "28°59,348'N";
    t.Longitude = "089°08,009'W";
    t.Source = "GPS";
    t.Speed = "5,00 nós";
    t.Course = "045° T";
    t.Heading = "077° T";
    // the pixels of a window's value in a colour
    const auto pixels = [](TInstrumentForm* window, const QColor& colour) {
        // Grabbing the label paints it, so the colour is judged by what is really drawn and not
        // just by the palette.
        const QImage image = window->Label2->grab().toImage();
        int n = 0;
        // Only exact matches count. Smoothed edge pixels have mixed colours and fall out, so the
        // checks ask for none or for some and never for a set number.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour ? 1 : 0;
        return n;
    };
    const QColor blue(0, 0, 255), grey(128, 128, 128);

    t.Look = FixLook::Current;
    readouts.Show(t, false);
    EXPECT_GT(pixels(SOGCtrlForm, blue), 0);
    EXPECT_EQ(pixels(SOGCtrlForm, grey), 0);

    t.Look = FixLook::Stale;
    readouts.Show(t, false);
    for (TInstrumentForm* window : {LatLonCtrlForm, SOGCtrlForm, COGCtrlForm}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(window->Look(), FixLook::Stale);
        EXPECT_GT(pixels(window, grey), 0);
        EXPECT_EQ(pixels(window, blue), 0);
        EXPECT_FALSE(window->Label2->font().italic());
    }
    EXPECT_EQ(LatLonCtrlForm->Label3->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(SOGCtrlForm->Label2->text(), t.Speed);
    // the destination's values, black on their own, dim too; the heading does not
    EXPECT_EQ(BRGCtrlForm->Label2->palette().color(BRGCtrlForm->Label2->foregroundRole()), grey);
    // The heading does not come from the position, so it has to keep its colour while speed and
    // course turn grey.
    EXPECT_EQ(HDGCtrlForm->Look(), FixLook::Current);
    EXPECT_GT(pixels(HDGCtrlForm, blue), 0);
    ASSERT_NE(NewPanelForm, nullptr);
    EXPECT_EQ(NewPanelForm->Look(PanelLabel::Sog), FixLook::Stale);
    EXPECT_EQ(NewPanelForm->SOGValueLabel->palette().color(QPalette::WindowText), grey);
    EXPECT_EQ(NewPanelForm->Look(PanelLabel::Hdg), FixLook::Current);

    t.Look = FixLook::DeadReckoned;
    readouts.Show(t, false);
    EXPECT_TRUE(SOGCtrlForm->Label2->font().italic());
    EXPECT_GT(pixels(SOGCtrlForm, blue), 0);
    // Slanted text can take a different width, so the value must still lie inside the frame after
    // the font has changed.
    EXPECT_LE(SOGCtrlForm->Label2->geometry().right(), TInstrumentForm::kFrame + SOGCtrlForm->Frame().CW);
    EXPECT_TRUE(NewPanelForm->SOGValueLabel->font().italic());

    t.Look = FixLook::Current;
    readouts.Show(t, false);
    EXPECT_FALSE(SOGCtrlForm->Label2->font().italic());
    // The role is checked here and not a colour: undimmed, this value follows the palette's
    // ButtonText again instead of keeping a colour of its own.
    EXPECT_EQ(BRGCtrlForm->Label2->foregroundRole(), QPalette::ButtonText);
    EXPECT_EQ(NewPanelForm->SOGValueLabel->palette().color(QPalette::WindowText), blue);
}

TEST_F(InstrumentWindowsTest, NavigationPanelRowsHideShowAndDefault)
{
    QWidget client;
    TCtrlNavForm panel(&client);
    EXPECT_EQ(panel.windowTitle(), QStringLiteral("Controle da Navegação"));
    EXPECT_EQ(panel.width(), 144);
    // Eleven rows of 18 and ten gaps of 2 make 218.
    EXPECT_EQ(panel.height(), 11 * 18 + 10 * 2);
    EXPECT_EQ(panel.Labels[6]->text(), QStringLiteral("MODO"));
    panel.PopupMenu1Popup();
    EXPECT_TRUE(panel.RowItems[2]->isChecked());
    panel.RowItemClick(2);
    EXPECT_EQ(panel.RowHeight(2), 0);
    // A hidden row takes its gap along: 18 and 2 are gone, which leaves 198. That is why the next
    // row moves up to exactly the place of the hidden one.
    EXPECT_EQ(panel.height(), 218 - 20);
    EXPECT_EQ(panel.Panels[3]->y(), panel.Panels[2]->y());
    // dragged down to 5 px it counts as hidden; its item gives back 18 px
    panel.SetRowHeight(4, 5);
    // The check marks are worked out from the row heights when the menu opens, so it has to be
    // opened again before they are read.
    panel.PopupMenu1Popup();
    EXPECT_FALSE(panel.RowItems[4]->isChecked());
    panel.RowItemClick(4);
    // The click shows the row at its full 18 and not at the 5 it was dragged to, which would count
    // as hidden again.
    EXPECT_EQ(panel.RowHeight(4), 18);
    EXPECT_EQ(panel.Panels[4]->font().pixelSize(), 18);
    panel.RowItemClick(10);
    EXPECT_EQ(panel.RowHeight(10), 0);
    panel.Default1Click();
    // Rows 2 and 10 were both hidden, so the full height shows that the defaults restore every row
    // and its gap.
    EXPECT_EQ(panel.height(), 218);
    EXPECT_EQ(panel.RowHeight(2), 18);
}

} // namespace
