// The touch layout's panels: the GPS glyph copied only when it changes, the
// position rows held back for 2000 ms, every button reaching its command,
// the track button following the recorder, and rows that fit the screen.
#include "RealChartView.h"
#include "TestSupport.h"
#include "platform/StringTable.h"
#include "shell/TouchPanel.h"
#include "shell/ui/TNewPanelForm.h"
#include "shell/ui/TTopPanelForm.h"
#include "view/MapViewChart.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the touch layout's two panels without a main window. The button panel sends its commands
// to a port, here a spy that writes them down as strings, so a test clicks a button and compares
// the list. Control also runs the other way: the panel asks the port for the active view, the
// client centre and the recorder's state, which the tests set as plain fields. The port has to
// outlive the panel built on it. The layout functions are tested apart from the windows, with
// numbers alone.
class TouchPortSpy final : public TouchPanelPort
{
public:
    GeoCanvas* ActiveView() override { return view; }
    // Always succeeds with the point the test has set; the zoom buttons take it as the place to
    // zoom about.
    bool ClientCentreInView(int& x, int& y) override
    {
        x = centreX;
        y = centreY;
        return true;
    }
    void RepaintChartWindows() override { calls.push_back("repaint"); }
    void ListRoutes(GeoCanvas&) override { calls.push_back("routes"); }
    void ListWaypoints(GeoCanvas&) override { calls.push_back("waypoints"); }
    void Run(const TouchCommandName& command) override
    {
        // A null Item or Bar becomes "-", since a std::string can't be built from null. A command
        // with both reads "Evento1/SpeedButton31", one with just a bar button "-/SpeedButton5".
        calls.push_back(std::string(command.Item ? command.Item : "-") + "/" + (command.Bar ? command.Bar : "-"));
    }
    void ToggleOverview() override { calls.push_back("overview"); }
    void StartTrackRecording() override
    {
        calls.push_back("start");
        // With startWorks false the call is still noted but Recording answers false, as after a
        // start that failed.
        recording = startWorks;
    }
    void StopTrackRecordings() override
    {
        calls.push_back("stop");
        recording = false;
    }
    bool Recording() const override { return recording; }
    void Notice(const QString& text, int milliseconds) override
    {
        // Text and duration in one string, such as "Rastro iniciado@600".
        notices.push_back(text.toStdString() + "@" + std::to_string(milliseconds));
    }

    // Not owned; null stands for having no active chart window.
    GeoCanvas* view = nullptr;
    int centreX = 0, centreY = 0;
    bool recording = false;
    bool startWorks = true;
    std::vector<std::string> calls;
    std::vector<std::string> notices;
};

} // namespace

// States 0 to 4 keep their number as tag; 7, 5 and -1 become 0. The first step copies although its
// tag is 0, because Tag starts at -1. From 0 to -1 the tag stays 0 and the count stays 3, while 4
// to 5 changes the tag to 0 and makes copy 5.
TEST(TouchPanel, GpsGlyphCopiedOnlyWhenItChanges)
{
    struct Step {
        int state;
        int tag;
        int copies;
    } steps[] = {
        {7, 0, 1}, {7, 0, 1}, {2, 2, 2}, {2, 2, 2}, {0, 0, 3}, {-1, 0, 3},
        {4, 4, 4}, {5, 0, 5},     {1, 1, 6}, {3, 3, 7}, {3, 3, 7},
    };
    GpsGlyphSlot slot;
    EXPECT_EQ(slot.Tag, -1);
    TouchPortSpy port;
    TNewPanelForm panel(port);
    EXPECT_EQ(panel.GpsGlyph().Tag, -1);
    EXPECT_TRUE(panel.GPSStatSpeedButton->icon().isNull());
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        // A bare slot and the panel's own get the same states, so an extra copy made by the panel
        // would show as a difference.
        slot.Set(s.state);
        EXPECT_EQ(slot.Tag, s.tag);
        EXPECT_EQ(slot.Copies, s.copies);
        panel.SetGpsState(s.state);
        EXPECT_EQ(panel.GpsGlyph().Tag, s.tag);
        EXPECT_EQ(panel.GpsGlyph().Copies, s.copies);
        EXPECT_FALSE(panel.GPSStatSpeedButton->icon().isNull());
    }
}

TEST(TouchPanel, CaptionsHintsAndEmptyReadouts)
{
    TouchPortSpy port;
    TNewPanelForm panel(port);
    EXPECT_EQ(panel.GPSSpeedButton->text(), "GPS");
    EXPECT_EQ(panel.LatLabel->text(), " Lat");
    EXPECT_EQ(panel.DPTLabel->text(), " Profundidade");
    EXPECT_EQ(panel.NAVSpeedButton->text(), QString::fromUtf8("NAVEGAÇÃO"));
    EXPECT_EQ(panel.NAVSpeedButton->toolTip(), QString::fromUtf8("Navegação"));
    EXPECT_EQ(panel.ZOOMMSpeedButton->text(), "zoom-");
    EXPECT_EQ(panel.OMNISpeedButton->toolTip(), "Exibe/esconde radadore");
    EXPECT_EQ(panel.RteListSpeedButton->toolTip(), "Listar rotas");
    EXPECT_EQ(panel.WptListSpeedButton->toolTip(), "Listar waypoints");
    for (QLabel* value : {panel.LatValueLabel, panel.LonValueLabel, panel.XTEValueLabel, panel.WptNameLabel})
        EXPECT_TRUE(value->text().isEmpty());
    EXPECT_EQ(panel.LatValueLabel->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(panel.XTEValueLabel->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(panel.LatValueLabel->font().bold());
    EXPECT_EQ(panel.LatValueLabel->font().pixelSize(), 16);
    EXPECT_TRUE(panel.TRKSpeedButton->isCheckable());
    EXPECT_TRUE(panel.OMNISpeedButton->isCheckable());
    EXPECT_TRUE(panel.ALMSpeedButton->isCheckable());
    EXPECT_FALSE(panel.NAVSpeedButton->isCheckable());
    // a position wider than its box at 16 pixels is drawn smaller, whole
    panel.SetText(PanelLabel::Lat, QString::fromUtf8("028°59.343' N"));
    EXPECT_EQ(panel.LatValueLabel->text(), QString::fromUtf8("028°59.343' N"));
    EXPECT_LE(panel.LatValueLabel->font().pixelSize(), 16);
    // The text's measured width must fit the label less 2 pixels, so no digit of the position is
    // cut off.
    EXPECT_LE(QFontMetrics(panel.LatValueLabel->font()).horizontalAdvance(panel.LatValueLabel->text()),
              panel.LatValueLabel->width() - 2);
    panel.SetText(PanelLabel::Sog, QStringLiteral("5.2"));
    // A short text keeps the full 16 pixels; shrinking the position label doesn't carry over to
    // this one.
    EXPECT_EQ(panel.SOGValueLabel->font().pixelSize(), 16);
    panel.SetText(PanelLabel::GpsButton, QStringLiteral("ESTIMADO"));
    EXPECT_EQ(panel.GPSSpeedButton->text(), "ESTIMADO");
}

// Ready comes from the panel's own 2000-ms timer, started when it shows.
TEST(TouchPanel, ReadyAfterItsTimerOnceShown)
{
    TouchPortSpy port;
    TNewPanelForm panel(port);
    EXPECT_FALSE(panel.Ready);
    EXPECT_EQ(panel.Timer1->interval(), 2000);
    EXPECT_FALSE(panel.Timer1->isActive());
    panel.show();
    EXPECT_FALSE(panel.Ready);
    EXPECT_TRUE(panel.Timer1->isActive());
    // Returns as soon as Ready is set; 10000 ms is a ceiling that leaves a slow machine room
    // beyond the timer's 2000.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel.Ready; }, 10000));
    EXPECT_FALSE(panel.Timer1->isActive());
    panel.hide();
    panel.show();
    // Ready survives hiding, so the rows aren't held back a second time.
    EXPECT_TRUE(panel.Ready);
}

// The spy's view stays null here, so commands meant for the main window still arrive, while the
// zoom, navigation and list buttons call nothing.
TEST(TouchPanel, ButtonsReachTheirCommands)
{
    TouchPortSpy port;
    TNewPanelForm panel(port);
    struct Case {
        QToolButton* button;
        std::vector<std::string> calls; // without a chart window
    } cases[] = {
        {panel.GPSStatSpeedButton, {"-/SpeedButton23"}},
        {panel.OMNISpeedButton, {"overview"}},
        {panel.POSSpeedButton, {"-/SpeedButton5"}},
        {panel.ZOOMPSpeedButton, {}},
        {panel.ZOOMMSpeedButton, {}},
        {panel.HCSpeedButton, {"AbrirVorovAzezi1/SpeedButton2"}},
        {panel.NightSpeedButton, {"VisoNoturna1/-"}},
        {panel.MARKSpeedButton, {"Evento1/SpeedButton31"}},
        {panel.LIMPASpeedButton, {"-/SpeedButton20"}},
        {panel.ALMSpeedButton, {"-/SpeedButton22"}},
        {panel.HLPSpeedButton, {"Ajuda2/-"}},
        {panel.NAVSpeedButton, {}},
        {panel.RteListSpeedButton, {}},
        {panel.WptListSpeedButton, {}},
        {panel.GPSSpeedButton, {}},
        {panel.CMDSpeedButton, {}},
    };
    // Gives the button the text that a click with a chart window would change to string 1943, so
    // an unwanted cancel would show in the last check.
    panel.NAVSpeedButton->setText(LoadStr(1942));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button->objectName().toStdString());
        port.calls.clear();
        QTest::mouseClick(c.button, Qt::LeftButton);
        EXPECT_EQ(port.calls, c.calls);
    }
    // without a chart window the navigation button changes nothing
    EXPECT_EQ(panel.NAVSpeedButton->text(), LoadStr(1942));
}

// With a chart window: the zoom buttons halve and double the resampling about
// the client centre, the lists open on its view, "NAVEGAÇÃO" cancels.
TEST(TouchPanel, ChartWindowButtons)
{
    MapChartFactory charts;
    testsupport::ChartViewServices services(charts);
    const auto view = testsupport::CentredChartView(services.services, testsupport::SourceDir() + "/demo/11361_3.KAP");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->ZoomByResampling(0.25, 400, 300, DatumShift::Off), 0);
    TouchPortSpy port;
    port.view = view.get();
    // Off the view's centre at (400, 300) on purpose: were the two points equal, a zoom that
    // forgot to recentre would pass.
    port.centreX = 300;
    port.centreY = 200;
    double lat = 0, lon = 0;
    // Taken before the zoom, because the same screen point means another place afterwards.
    ASSERT_TRUE(view->ScreenToGeo(300, 200, lat, lon, view->ClientRect(), DatumShift::Off));
    TNewPanelForm panel(port);
    const double r0 = view->Resampling();
    QTest::mouseClick(panel.ZOOMPSpeedButton, Qt::LeftButton);
    // Zooming in halves the resampling and zooming out doubles it, so the pair of clicks has to
    // return to r0.
    EXPECT_DOUBLE_EQ(view->Resampling(), r0 * 0.5);
    // the point under the client centre is now the view's centre
    double clat = 0, clon = 0;
    ASSERT_TRUE(view->ScreenToGeo(400, 300, clat, clon, view->ClientRect(), DatumShift::Off));
    EXPECT_NEAR(clat, lat, 1e-3);
    EXPECT_NEAR(clon, lon, 1e-3);
    QTest::mouseClick(panel.ZOOMMSpeedButton, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(view->Resampling(), r0);
    EXPECT_EQ(port.calls, (std::vector<std::string> {"repaint", "repaint"}));
    port.calls.clear();
    QTest::mouseClick(panel.RteListSpeedButton, Qt::LeftButton);
    QTest::mouseClick(panel.WptListSpeedButton, Qt::LeftButton);
    EXPECT_EQ(port.calls, (std::vector<std::string> {"routes", "waypoints"}));
    panel.NAVSpeedButton->setText(LoadStr(1942));
    QTest::mouseClick(panel.NAVSpeedButton, Qt::LeftButton);
    // The click swaps string 1942 for 1943 and must not leave the button held down.
    EXPECT_EQ(panel.NAVSpeedButton->text(), LoadStr(1943));
    EXPECT_FALSE(panel.NAVSpeedButton->isDown());
}

// The track button tells the recorder's state: a start that failed leaves it
// up without a notice, a stop from elsewhere releases it.
TEST(TouchPanel, TrackButtonFollowsTheRecorder)
{
    TouchPortSpy port;
    TNewPanelForm panel(port);
    const std::string started = LoadStr(995).toStdString() + "@600";
    const std::string stopped = LoadStr(996).toStdString() + "@600";
    ASSERT_EQ(LoadStr(995), "Rastro iniciado");

    port.startWorks = false;
    QTest::mouseClick(panel.TRKSpeedButton, Qt::LeftButton);
    // A click by itself toggles a checkable button, so the panel has to set it back from what
    // Recording answers.
    EXPECT_FALSE(panel.TRKSpeedButton->isChecked());
    EXPECT_TRUE(port.notices.empty());
    EXPECT_EQ(port.calls, (std::vector<std::string> {"start"}));

    port.startWorks = true;
    QTest::mouseClick(panel.TRKSpeedButton, Qt::LeftButton);
    EXPECT_TRUE(panel.TRKSpeedButton->isChecked());
    EXPECT_EQ(port.notices, (std::vector<std::string> {started}));

    QTest::mouseClick(panel.TRKSpeedButton, Qt::LeftButton);
    EXPECT_FALSE(panel.TRKSpeedButton->isChecked());
    EXPECT_EQ(port.notices, (std::vector<std::string> {started, stopped}));

    // started, then stopped by "Limpa" or the menu: the next update releases it
    QTest::mouseClick(panel.TRKSpeedButton, Qt::LeftButton);
    ASSERT_TRUE(panel.TRKSpeedButton->isChecked());
    // Changed without telling the panel, so the button stays pressed until FollowRecorder reads
    // the new state.
    port.recording = false;
    panel.FollowRecorder();
    EXPECT_FALSE(panel.TRKSpeedButton->isChecked());
    // and a recording started elsewhere presses it
    port.recording = true;
    panel.FollowRecorder();
    EXPECT_TRUE(panel.TRKSpeedButton->isChecked());
    // pressed while recording already: released stops it
    port.calls.clear();
    // Pressed by FollowRecorder rather than by a click, the button still takes the next click as a
    // stop.
    QTest::mouseClick(panel.TRKSpeedButton, Qt::LeftButton);
    EXPECT_EQ(port.calls, (std::vector<std::string> {"stop"}));
    EXPECT_FALSE(panel.TRKSpeedButton->isChecked());
}

// The screens of the touch layout: the client height below the 41-pixel top
// panel holds every row and the last row of buttons.
TEST(TouchPanel, RowsScaleToTheClientHeight)
{
    struct Case {
        int screenHeight;
        // True where the full design fits: 713 - 41 = 672 is just enough, while 712 leaves 671 and
        // the rows are scaled down.
        bool design;
    } cases[] = {{1080, true}, {800, true}, {713, true}, {712, false}, {600, false}, {480, false}, {240, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        const int available = c.screenHeight - TopPanelLayout::Height;
        const TouchPanelLayout l = TouchPanelLayoutFor(available);
        // Above the design height the spare room stays unused: at 1080 there are 1039 pixels
        // available, and the height is still 672.
        EXPECT_LE(l.Height, std::max(available, TouchPanelLayout::DesignHeight));
        // Button 11 sits in the last place: its bottom plus the margin Top closes the height, and
        // its right edge closes the width, so rounding may leave no gap.
        EXPECT_EQ(l.ButtonTop(11) + l.ButtonHeight + l.Top, l.Height);
        EXPECT_EQ(l.ButtonsTop, l.RowTop(TouchPanelLayout::Rows));
        EXPECT_EQ(l.ButtonLeft(11) + l.ButtonWidth, TouchPanelLayout::Width);
        if (c.design) {
            EXPECT_EQ(l.Height, 672);
            EXPECT_EQ(l.Row, 26);
            EXPECT_EQ(l.ButtonHeight, 63);
            EXPECT_EQ(l.Font, 16);
        }
        else {
            EXPECT_LE(l.Height, available);
            EXPECT_LT(l.Row, 26);
            EXPECT_LE(l.ButtonHeight, 63);
            // The font doesn't go below 8 even at 240, where 199 pixels are left for the panel.
            EXPECT_GE(l.Font, 8);
            EXPECT_LE(l.SmallButton, l.Row);
        }
    }
    // the window takes the layout
    TouchPortSpy port;
    TNewPanelForm panel(port);
    panel.ApplyLayout(480 - 41);
    EXPECT_LE(panel.height(), 480 - 41);
    // QRect's bottom and right give the last pixel inside the rectangle, hence the + 1 to reach
    // the edge.
    EXPECT_EQ(panel.HLPSpeedButton->geometry().bottom() + 1 + panel.Layout().Top, panel.height());
    EXPECT_EQ(panel.HLPSpeedButton->geometry().right() + 1, 189);
}

TEST(TopPanel, LayoutClockAndButtons)
{
    struct Case {
        int client;
        // The width is the client's plus 5, with a negative client counted as 0: -3 gives 5.
        // ExitLeft is the width less a margin of 4 and a 37-pixel button, 1285 - 41 = 1244, and
        // MobLeft lies another 37 to the left, at 1207.
        int width, exitLeft, mobLeft;
    } cases[] = {{1280, 1285, 1244, 1207}, {1024, 1029, 988, 951}, {800, 805, 764, 727}, {-3, 5, -36, -73}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.client);
        const TopPanelLayout l = TopPanelLayoutFor(c.client);
        EXPECT_EQ(l.Width, c.width);
        EXPECT_EQ(l.ExitLeft, c.exitLeft);
        EXPECT_EQ(l.MobLeft, c.mobLeft);
        EXPECT_EQ(l.ExitLeft + l.ButtonSize + 4, l.Width);
        EXPECT_EQ(l.MobLeft + l.ButtonSize, l.ExitLeft);
    }
    // 1281 - 200 leaves 1081, and 3 more pixels come off: 1078.
    EXPECT_EQ(OverviewLeftBeside(1281, 200), 1078);

    // Day before month, two-digit year and two spaces between: 18 characters, the length checked
    // again on the label below.
    EXPECT_EQ(TopPanelClockText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))), "04/03/26  05:06:07");
    EXPECT_EQ(TopPanelClockText(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))), "31/12/99  23:59:59");

    TTopPanelForm top;
    int closes = 0, mobs = 0;
    // The two buttons act through these callbacks, which just count here instead of closing
    // anything.
    top.CloseMainWindow = [&] { ++closes; };
    top.ManOverboard = [&] { ++mobs; };
    top.ApplyLayout(1024);
    EXPECT_EQ(top.width(), 1029);
    EXPECT_EQ(top.height(), 41);
    EXPECT_EQ(top.sbFecha->geometry().right() + 1 + 4, 1029);
    EXPECT_EQ(top.MOBSpeedButton->geometry().right() + 1, top.sbFecha->x());
    EXPECT_EQ(top.sbFecha->toolTip(), "Terminar programa");
    EXPECT_EQ(top.MOBSpeedButton->toolTip(), "Homem ao mar");
    EXPECT_TRUE(top.lblInfo->text().isEmpty());
    EXPECT_TRUE(top.lblCaption->text().isEmpty());
    EXPECT_EQ(top.Timer1->interval(), 1000);
    QTest::mouseClick(top.sbFecha, Qt::LeftButton);
    QTest::mouseClick(top.MOBSpeedButton, Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(mobs, 1);
    // the clock runs while the bar shows, and shows the time at once
    EXPECT_FALSE(top.Timer1->isActive());
    // Empty until the bar is shown, so the text found right after show can't have come from the
    // constructor.
    EXPECT_TRUE(top.lblHoraCorrente->text().isEmpty());
    top.show();
    EXPECT_TRUE(top.Timer1->isActive());
    EXPECT_EQ(top.lblHoraCorrente->text().size(), 18);
    top.hide();
    EXPECT_FALSE(top.Timer1->isActive());
}
