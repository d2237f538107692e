// The instrument windows' arithmetic: where a captionless window is grabbed,
// the Lat/Lon window's glyphs and group-drag square, the column under the
// Lat/Lon window, the grow and shrink steps, the default layout, creation
// from the stored geometry, the toolbar's slide, the value font that fits
// every readout, and the navigation control panel's rows.
#include "CyclePortDouble.h"
#include "config/SettingsTable.h"
#include "shell/InstrumentLayout.h"
#include "shell/NavigationReadouts.h"

#include <gtest/gtest.h>

namespace {

// 320 x 67 outside, a 4-pixel border on every side.
const HitFrame kFrame {320, 67, 312, 59};

TEST(InstrumentHitTest, ZonesAndTheirBorders)
{
    const struct
    {
        int x, y;
        bool down;
        int code;
    } cases[] = {
        // the upper half moves the window, only while the left button is down
        {100, 0, true, HTCAPTION},
        {100, 29, true, HTCAPTION}, // 29 <= 59 * 0.5
        {100, 30, true, HTCLIENT},
        {100, 29, false, HTCLIENT},
        {9, 10, true, HTCAPTION},   // just right of the left sizing band
        {311, 10, true, HTCAPTION},
        // the left band reaches into the client area up to W - CW
        {8, 10, true, HTLEFT},
        {-4, 10, false, HTLEFT},
        {312, 10, true, HTRIGHT},
        {320, 10, false, HTRIGHT},
        // below the client area
        {100, 59, false, HTBOTTOM},
        {100, 67, false, HTBOTTOM},
        {312, 59, false, HTBOTTOMRIGHT},
        {8, 59, false, HTBOTTOMLEFT},
        // no top edge: the top border is client area
        {100, -1, true, HTCLIENT},
        {100, -4, false, HTCLIENT},
        {100, 68, false, HTCLIENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.down ? " down" : " up"));
        EXPECT_EQ(InstrumentHitTest(c.x, c.y, kFrame, c.down), c.code);
    }
}

TEST(InstrumentHitTest, LatLonGlyphsSquareAndGroupDrag)
{
    const LatLonGlyphs glyphs = PlaceLatLonGlyphs(312, 10, 19, 6);
    EXPECT_EQ(glyphs.Plus.Left, 287);
    EXPECT_EQ(glyphs.Plus.Right, 297);
    EXPECT_EQ(glyphs.Plus.Top, -6); // -(19 / 3), above the client area
    EXPECT_EQ(glyphs.Plus.Bottom, 13);
    EXPECT_EQ(glyphs.Minus.Left, 276);
    EXPECT_EQ(glyphs.Minus.Right, 282);
    EXPECT_EQ(glyphs.Minus.Top, -6);
    EXPECT_EQ(glyphs.Minus.Bottom, 13);

    const struct
    {
        const char* name;
        int x, y;
        bool down, dragBefore;
        int code, post;
        bool dragAfter;
    } cases[] = {
        {"square, first corner", 302, 2, true, false, HTCAPTION, 0, true},
        {"square, last corner", 309, 9, true, false, HTCAPTION, 0, true},
        {"beside the square", 301, 2, true, true, HTCAPTION, 0, false},
        {"plus", 290, 0, true, false, HTNOWHERE, 9, false},
        {"plus keeps the flag", 297, 13, true, true, HTNOWHERE, 9, true},
        {"minus", 276, 5, true, false, HTNOWHERE, 10, false},
        {"plus with the button up", 290, 0, false, true, HTCLIENT, 0, true},
        {"plus cell above the client area", 290, -3, true, false, HTCLIENT, 0, false},
        {"lower half keeps the flag", 100, 40, true, true, HTCLIENT, 0, true},
        {"right band", 315, 5, true, true, HTRIGHT, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LatLonHit hit = LatLonHitTest(c.x, c.y, kFrame, c.down, glyphs, c.dragBefore);
        EXPECT_EQ(hit.Code, c.code);
        EXPECT_EQ(hit.Post, c.post);
        EXPECT_EQ(hit.GroupDrag, c.dragAfter);
    }
    // before the first paint no press reaches a glyph
    for (int x : {-1, 0, 290}) {
        const LatLonHit hit = LatLonHitTest(x, 0, kFrame, true, LatLonGlyphs {}, false);
        EXPECT_EQ(hit.Post, 0);
    }
}

InstrumentBoxes Column(int width = 200, int height = 40)
{
    InstrumentBoxes boxes;
    for (int i = 0; i < kInstrumentWindows; ++i)
        boxes[static_cast<std::size_t>(i)] = {QRect(500 + i, 30 * i, width, height), true, true};
    boxes[kLatLonWindow].Bounds = QRect(1000, 50, 300, 80);
    return boxes;
}

TEST(InstrumentGroup, RegroupStacksVisibleWindowsUnderTheHead)
{
    InstrumentBoxes boxes = Column();
    boxes[kHdgWindow].Bounds.setWidth(120);
    boxes[kDptWindow].Visible = false;
    const QRect hiddenPlace = boxes[kDptWindow].Bounds;
    Regroup(boxes);
    // column order: COG, HDG, (DPT hidden), DPTOffset, SOG, ...
    EXPECT_EQ(boxes[kCogWindow].Bounds, QRect(1100, 130, 200, 40));
    EXPECT_EQ(boxes[kHdgWindow].Bounds, QRect(1180, 170, 120, 40));
    EXPECT_EQ(boxes[kDptOffsetWindow].Bounds, QRect(1100, 210, 200, 40));
    EXPECT_EQ(boxes[kDptWindow].Bounds, hiddenPlace);
    EXPECT_EQ(boxes[kXteWindow].Bounds.bottom(), 130 + 11 * 40 - 1);
    for (int i = 1; i < kInstrumentWindows; ++i)
        if (boxes[static_cast<std::size_t>(i)].Visible) {
            EXPECT_EQ(boxes[static_cast<std::size_t>(i)].Bounds.right(), boxes[kLatLonWindow].Bounds.right());
        }

    // a hidden Lat/Lon window still heads the column
    InstrumentBoxes hiddenHead = Column();
    hiddenHead[kLatLonWindow].Visible = false;
    Regroup(hiddenHead);
    EXPECT_EQ(hiddenHead[kCogWindow].Bounds.topLeft(), QPoint(1100, 130));

    // without a Lat/Lon window the first that exists heads
    InstrumentBoxes noHead = Column();
    noHead[kLatLonWindow].Exists = false;
    Regroup(noHead);
    EXPECT_EQ(noHead[kHdgWindow].Bounds.topLeft(), QPoint(501, 70));
}

// A column taller than the client area: moved up first, then made shorter
// alike; one that fits stays; the smallest height holds.
TEST(InstrumentGroup, TheColumnIsKeptWithinTheClientAreasHeight)
{
    const auto bottomOf = [](const InstrumentBoxes& boxes) {
        int bottom = 0;
        for (const InstrumentBox& box : boxes)
            if (box.Exists && box.Visible)
                bottom = std::max(bottom, box.Bounds.bottom() + 1);
        return bottom;
    };
    const auto stacked = [](const InstrumentBoxes& boxes) {
        InstrumentBoxes again = boxes;
        Regroup(again);
        for (int i = 0; i < kInstrumentWindows; ++i)
            if (again[static_cast<std::size_t>(i)].Bounds != boxes[static_cast<std::size_t>(i)].Bounds)
                return false;
        return true;
    };
    const struct {
        const char* what;
        int clientHeight;
        int headTop;     // after the fit
        int rowHeight;   // of the windows under the head
    } cases[] = {
        // head 50..130, 12 rows of 40 under it: bottom 610
        {"fits: stays", 700, 50, 40},
        {"just fits", 610, 50, 40},
        {"moved up only", 580, 20, 40},
        {"moved to the top", 560, 0, 40},
        {"shorter alike", 500, 0, 35},
        {"down to the smallest", 200, 0, kInstrumentMinHeight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InstrumentBoxes boxes = Column();
        Regroup(boxes);
        FitColumnIntoClient(boxes, c.clientHeight);
        EXPECT_EQ(boxes[kLatLonWindow].Bounds.top(), c.headTop);
        EXPECT_EQ(boxes[kXteWindow].Bounds.height(), c.rowHeight);
        EXPECT_TRUE(stacked(boxes));
        if (c.rowHeight > kInstrumentMinHeight) {
            EXPECT_LE(bottomOf(boxes), c.clientHeight);
        }
    }
    // a hidden window is neither moved nor counted
    InstrumentBoxes hidden = Column();
    hidden[kDptWindow].Visible = false;
    const QRect hiddenPlace = hidden[kDptWindow].Bounds;
    Regroup(hidden);
    FitColumnIntoClient(hidden, 540);
    EXPECT_EQ(hidden[kDptWindow].Bounds, hiddenPlace);
    EXPECT_EQ(hidden[kLatLonWindow].Bounds.top(), 20);
    EXPECT_EQ(bottomOf(hidden), 540);
}

TEST(InstrumentGroup, GrowAndShrinkEveryWindowDownToTheMinimum)
{
    InstrumentBoxes boxes = Column(45, 22);
    boxes[kSogWindow].Visible = false;
    GrowInstrumentBoxes(boxes, 1);
    EXPECT_EQ(boxes[kLatLonWindow].Bounds.size(), QSize(303, 81));
    EXPECT_EQ(boxes[kSogWindow].Bounds.size(), QSize(48, 23)); // hidden ones too
    EXPECT_EQ(boxes[kCogWindow].Bounds.top(), boxes[kLatLonWindow].Bounds.bottom() + 1);
    for (int step = 0; step < 5; ++step)
        GrowInstrumentBoxes(boxes, -1);
    // 48 - 15 would be 33: the window stops at the minimum and never turns inside out
    EXPECT_EQ(boxes[kSogWindow].Bounds.size(), QSize(kInstrumentMinWidth, kInstrumentMinHeight));
    EXPECT_EQ(boxes[kLatLonWindow].Bounds.size(), QSize(288, 76));
    for (int step = 0; step < 200; ++step)
        GrowInstrumentBoxes(boxes, -1);
    for (const InstrumentBox& box : boxes)
        EXPECT_EQ(box.Bounds.size(), QSize(kInstrumentMinWidth, kInstrumentMinHeight));
}

TEST(InstrumentGroup, DefaultLayoutSizesAndBringsTheHeadIntoTheClientArea)
{
    const QSize screen(1920, 1200);
    const struct
    {
        const char* name;
        QPoint head;
        QSize client;
        QPoint expected;
    } cases[] = {
        {"inside: stays", QPoint(100, 300), QSize(1366, 700), QPoint(100, 300)},
        {"right edge out: moved left only", QPoint(1300, 300), QSize(1366, 700), QPoint(1366 - 320, 300)},
        // a top stored on a taller screen hid the whole group below the client area
        {"below the client area", QPoint(1500, 900), QSize(1366, 700), QPoint(1366 - 320, 700 - 100)},
        {"left of the client area", QPoint(-400, -20), QSize(1366, 700), QPoint(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InstrumentBoxes boxes = Column();
        boxes[kLatLonWindow].Bounds.moveTopLeft(c.head);
        DefaultLayout(boxes, c.client, screen);
        EXPECT_EQ(boxes[kLatLonWindow].Bounds, QRect(c.expected, QSize(320, 100)));
        EXPECT_EQ(boxes[kCogWindow].Bounds, QRect(c.expected + QPoint(0, 100), QSize(320, 75)));
    }
    EXPECT_EQ(DefaultInstrumentSize(kXteWindow, QSize(1366, 768)), QSize(227, 48));
    EXPECT_EQ(DefaultInstrumentSize(kLatLonWindow, QSize(1366, 768)), QSize(227, 64));
}

TEST(InstrumentGroup, CreationFromTheStoredGeometry)
{
    const QSize client(1280, 700);
    const struct
    {
        const char* name;
        InstrumentGeometry stored;
        QRect expected;
    } cases[] = {
        {"as stored", {200, 60, 46, 700, true}, QRect(700, 46, 200, 60)},
        {"Left 0: against the right side", {200, 60, 46, 0, true}, QRect(1280 - 200 - 5, 46, 200, 60)},
        {"top below the client area", {200, 60, 900, 700, true}, QRect(700, 640, 200, 60)},
        {"right of the client area", {200, 60, 46, 1800, true}, QRect(1080, 46, 200, 60)},
        {"no size", {0, -3, 46, 700, true}, QRect(700, 46, kInstrumentMinWidth, kInstrumentMinHeight)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreationBounds(c.stored, client), c.expected);
    }
    const InstrumentGeometry shown {200, 60, 46, 0, true};
    const InstrumentGeometry hidden {200, 60, 46, 0, false};
    EXPECT_TRUE(CreationVisible(shown, false));
    EXPECT_FALSE(CreationVisible(shown, true));
    EXPECT_FALSE(CreationVisible(hidden, false));
    // the touch layout hides them all: the next normal run shows what was loaded
    EXPECT_TRUE(StoredVisibility(false, true, true));
    EXPECT_FALSE(StoredVisibility(false, false, true));
    EXPECT_TRUE(StoredVisibility(true, false, false));
    EXPECT_FALSE(StoredVisibility(false, true, false));
}

// Stored at the end of one run, created at the start of the next on another
// screen: a window against the right side comes back against it, one inside
// the chart stays where it was as far as the new chart area allows.
TEST(InstrumentGroup, StoredPlacesComeBackOnTheScreenOfTheNextRun)
{
    const QSize small(1239, 715), large(1879, 995); // the chart areas at 1280 x 800 and 1920 x 1080
    const struct
    {
        const char* name;
        QRect bounds;
        QSize from, to;
        int storedLeft;
        QRect expected;
    } cases[] = {
        {"column at the right, to a larger screen", QRect(1021, 46, 213, 66), small, large, 0,
         QRect(1879 - 213 - 5, 46, 213, 66)},
        {"column slid 15 px in", QRect(1011, 46, 213, 66), small, large, 0, QRect(1879 - 213 - 5, 46, 213, 66)},
        {"column at the right, to a smaller screen", QRect(1661, 900, 213, 66), large, small, 0,
         QRect(1239 - 213 - 5, 715 - 66, 213, 66)},
        {"inside the chart, to a smaller screen", QRect(1500, 300, 213, 50), large, small, 1500,
         QRect(1239 - 213, 300, 213, 50)},
        {"inside the chart, to a larger screen", QRect(600, 300, 213, 50), small, large, 600,
         QRect(600, 300, 213, 50)},
        {"right edge beyond the chart area", QRect(1100, 46, 213, 66), small, small, 1100,
         QRect(1239 - 213, 46, 213, 66)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int left = StoredLeft(c.bounds, c.from.width());
        EXPECT_EQ(left, c.storedLeft);
        const InstrumentGeometry stored {c.bounds.width(), c.bounds.height(), c.bounds.top(), left, true};
        const QRect created = CreationBounds(stored, c.to);
        EXPECT_EQ(created, c.expected);
        EXPECT_TRUE(QRect(QPoint(), c.to).contains(created));
    }
}

TEST(InstrumentGroup, SlideBringsTheRightEdgeNearTheClientAreasRightEdge)
{
    // the client area, not the screen: 1280 wide on a 1920 screen
    const struct
    {
        int left, width, client, expected;
    } cases[] = {
        {1585, 320, 1280, 955}, {0, 320, 1280, 945}, {950, 320, 1280, 950}, {945, 320, 1280, 945},
        {955, 320, 1280, 955},  {2000, 213, 1920, 1702},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        const int left = SlideLeft(c.left, c.width, c.client);
        EXPECT_EQ(left, c.expected);
        EXPECT_LE(left + c.width, c.client - 5);
        EXPECT_GE(left + c.width, c.client - 15);
    }
}

TEST(InstrumentValueFont, CellHeightsAndTheFirstFitOfAnEmptyValue)
{
    const BoldValueMeasure measure;
    for (int cell : {1, 8, 9, 12, 33, 60}) {
        const int size = PixelSizeForCell(measure, cell);
        if (cell > 2) {
            EXPECT_LE(measure.LineHeight(size), cell);
        }
        EXPECT_GT(measure.LineHeight(size + 1), cell);
    }
    // empty: the room under the title alone bounds the font
    const int size = FitValueFont(measure, {QString()}, 312, 50, 1);
    EXPECT_LT(measure.LineHeight(size), 50);
    EXPECT_GE(measure.LineHeight(size + 1), 50);
}

TEST(InstrumentValueFont, ArrivalAndNamesFitWhereTheFirstReachingSizeOverflowed)
{
    // 320 x 67 with a 4-pixel border, a 9-pixel title: the empty first fit
    // gave 42 px, at which this arrival time is far wider than the window
    const BoldValueMeasure measure;
    const QStringList texts = {QStringLiteral("25/03/2024 14:23"), QStringLiteral("Ilha Grande Sul")};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const int size = FitValueFont(measure, {text}, 312, 50, 1);
        EXPECT_LE(measure.TextWidth(size, text), 312);
        EXPECT_GT(measure.TextWidth(size + 1, text), 312);
    }
    // the longitude is measured as well as the latitude
    const QStringList position = {QStringLiteral("22°54.000'S"), QStringLiteral("179°59.999'W")};
    const int size = FitValueFont(measure, position, 312, 111, 2);
    for (const QString& text : position)
        EXPECT_LE(measure.TextWidth(size, text), 312);
    EXPECT_LT(2 * measure.LineHeight(size) + 2, 111);
}

class InstrumentReadoutFit : public CycleFixture
{
};

// Every readout text, at its widest, fits its window at the default size on
// the screens the plotter runs on.
TEST_F(InstrumentReadoutFit, EveryReadoutFitsAtTheDefaultSize)
{
    FillSettingsDefaults(Settings);
    ReadoutInput in;
    in.Own = GeoPoint(-89.99999, -179.99999);
    in.PositionMode = 4;
    in.Speed = 999.99;
    in.Course = 358.9;
    in.HeadingValid = true;
    in.Heading = 358.9;
    in.KernelActive = true;
    in.DepthCorrection = -99.9;
    in.Depth = {true, 9999.9, true};
    in.Navigation.Valid = true;
    in.Navigation.Bearing = 358.9;
    in.Navigation.Distance = 9999.99;
    in.Navigation.TimeToGo = 999.9;
    in.Navigation.CrossTrackError = -999.99;
    in.Navigation.HasArrivalTime = true;
    in.Navigation.ArrivalTime = QDateTime(QDate(2024, 12, 28), QTime(23, 58, 59));
    in.HasDestination = true;
    in.Destination = QString(79, QLatin1Char('W'));
    in.HasRoute = true;
    in.Route = QString(79, QLatin1Char('M'));
    QList<ReadoutTexts> forms;
    for (bool today : {true, false}) {
        in.Navigation.ArrivalToday = today;
        forms << MakeReadoutTexts(in, QStringLiteral(","));
    }
    ASSERT_NE(forms[0].Arrival, forms[1].Arrival);
    const auto textsOf = [](const ReadoutTexts& t, int index) -> QStringList {
        switch (index) {
        case kLatLonWindow: return {t.Latitude, t.Longitude};
        case kCogWindow: return {t.Course};
        case kDptWindow: return {t.Depth};
        case kDptOffsetWindow: return {t.DepthCorrection};
        case kHdgWindow: return {t.Heading};
        case kSogWindow: return {t.Speed};
        case kWptWindow: return {t.Destination};
        case kRteWindow: return {t.Route};
        case kBrgWindow: return {t.Bearing};
        case kDtgWindow: return {t.Distance};
        case kTtgWindow: return {t.TimeToGo};
        case kEtaWindow: return {t.Arrival};
        case kXteWindow: return {t.CrossTrack};
        default: return {};
        }
    };
    const BoldValueMeasure measure;
    const PlainTextMeasure titles;
    const int titleHeight = titles.LineHeight(PixelSizeForCell(titles, 9));
    for (QSize screen : {QSize(1920, 1080), QSize(1366, 768), QSize(1280, 800)})
        for (int i = 0; i < kInstrumentWindows; ++i)
            for (const ReadoutTexts& t : forms) {
                const QSize outer = DefaultInstrumentSize(i, screen);
                const int cw = outer.width() - 8, ch = outer.height() - 8;
                const QStringList texts = textsOf(t, i);
                const int lines = i == kLatLonWindow ? 2 : 1;
                const int size = FitValueFont(measure, texts, cw, ch - titleHeight, lines);
                for (const QString& text : texts) {
                    SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height() << " "
                                                    << InstrumentKinds()[static_cast<std::size_t>(i)].Name << " "
                                                    << text.toStdString());
                    ASSERT_FALSE(text.isEmpty());
                    EXPECT_LE(measure.TextWidth(size, text), cw);
                    EXPECT_LE(lines * measure.LineHeight(size) + (lines - 1), ch - titleHeight);
                }
            }
}

TEST(InstrumentKinds, NamesIndicesAndReadouts)
{
    for (int i = 0; i < kInstrumentWindows; ++i)
        EXPECT_EQ(InstrumentIndexOf(InstrumentKinds()[static_cast<std::size_t>(i)].Readout), i);
    EXPECT_STREQ(InstrumentKinds()[kDptOffsetWindow].Name, "DPTOffsetCtrlForm");
    EXPECT_STREQ(InstrumentKinds()[kDptOffsetWindow].MenuItem, "dDPT1");
    EXPECT_EQ(InstrumentKinds()[kLatLonWindow].HeightDivisor, 12);
}

TEST(NavigationPanelRows, StackRowsWithoutGaps)
{
    std::array<int, kNavRows> rows;
    rows.fill(18);
    std::array<int, kNavRows - 1> splitters;
    splitters.fill(2);
    NavRowsLayout layout = StackRows(rows, splitters);
    EXPECT_EQ(layout.ClientHeight, 11 * 18 + 10 * 2);
    EXPECT_EQ(layout.RowTop[1], 20);
    EXPECT_EQ(layout.SplitterTop[0], 18);
    EXPECT_EQ(layout.RowTop[10], 200);

    // a hidden row and its splitter take no room
    rows[2] = 0;
    splitters[2] = 0;
    rows[5] = 5;
    layout = StackRows(rows, splitters);
    EXPECT_EQ(layout.ClientHeight, 218 - 20 - 13);
    EXPECT_EQ(layout.RowTop[3], layout.RowTop[2]);
    EXPECT_EQ(layout.SplitterTop[5], layout.RowTop[5] + 5);
}

} // namespace
