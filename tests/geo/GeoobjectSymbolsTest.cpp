/*
 * Checks how GeoObject turns a section of a symbols ini file into an outline and draws it. The
 * tests write small ini texts to temporary folders, load them with LoadSymbolOutline and compare
 * what a RecordingDeviceContext has noted: points, pens, brushes and the order of calls. The
 * picture tests compare the painted image with a named one instead, and the last two tests follow
 * outlines kept between loads while the file changes. Night mode lives in the global Settings, so
 * it is changed through a guard that restores it.
 */
#include "ClockDouble.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cmath>
#include <chrono>
#include <ctime>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>

#include "PictureCheck.h"
#include "TestSupport.h"
#include "geo/Geoobject.h"
#include "geo/Utilities.h"
#include "platform/FileSignature.h"
#include "platform/Profile.h"
#include "platform/RecordingDeviceContext.h"
#include "shell/Globals.h"

namespace {

// A symbols file of our own in a temporary folder.
class SymbolFile {
public:
    // The QFile is local to the constructor, so it is flushed and closed before a test can ask for
    // the path.
    explicit SymbolFile(const QByteArray& text)
    {
        path_ = dir_.filePath(QStringLiteral("symbols.ini"));
        QFile f(path_);
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }
    const QString& Path() const { return path_; }

private:
    // Removes the folder and the file when the object goes, so a SymbolFile must outlive the loads
    // that read it.
    QTemporaryDir dir_;
    QString path_;
};

// Night mode for the lifetime of the guard.
class NightGuard {
public:
    // The old values are saved in the initialiser list, before the body overwrites them. The
    // destructor puts them back even when a failed ASSERT leaves the test early.
    NightGuard(bool on, float coef) : mode_(Settings.NightMode), coef_(Settings.NightVisionCoef)
    {
        Settings.NightMode = on;
        Settings.NightVisionCoef = coef;
    }
    ~NightGuard()
    {
        Settings.NightMode = mode_;
        Settings.NightVisionCoef = coef_;
    }

private:
    bool mode_;
    float coef_;
};

// The y axis points up: the bow is at (0, 10) and the base lies at y = -5 from x = -5 to 5. Many
// expected points below are worked out from these three corners.
const QByteArray kTriangle = "[7]\r\nFill=T\r\nColor=255255255\r\nNumPoints=3\r\n"
                             "p0X=0\r\np0Y=10\r\np1X=5\r\np1Y=-5\r\np2X=-5\r\np2Y=-5\r\n";

// Lets a braced point list be written inside EXPECT_EQ: the parentheses of the call keep the
// preprocessor from splitting the list at its commas.
std::vector<QPoint> Pts(std::initializer_list<QPoint> l)
{
    return std::vector<QPoint>(l);
}

// The symbols file is taken from the source tree, so these tests follow edits to it without an
// installed copy.
QString ProgramSymbols()
{
    return QDir(testsupport::SourceDir()).filePath(QStringLiteral("resources/symbols.ini"));
}

} // namespace

TEST(GeoObjectSymbols, OutlineIsReadAndPlacedAtTheScreenPoint)
{
    SymbolFile file(kTriangle);
    GeoObject o;
    // Without this the black disc of a protected symbol would be drawn too, and the single call
    // expected below would be two.
    o.SetProtectedSymbol(false);
    o.LoadSymbolOutline(QStringLiteral("7"), file.Path());
    EXPECT_EQ(o.GetSymbolSection(), QStringLiteral("7"));
    // Extents are the largest less the smallest coordinate: 5 - (-5) = 10 wide and 10 - (-5) = 15
    // high.
    EXPECT_EQ(o.GetSymbolWidth(), 10);
    EXPECT_EQ(o.GetSymbolHeight(), 15);
    EXPECT_TRUE(o.IsFilled());

    RecordingDeviceContext dc(200, 200);
    // Screen y grows downwards, so a file y is subtracted from the anchor: (0, 10) lands at (100,
    // 100 - 10) = (100, 90) and (5, -5) at (105, 105).
    ASSERT_TRUE(o.DrawSymbolOutline(dc, 100, 100, 90, 0, 0, 199, 199));
    ASSERT_EQ(dc.Calls().size(), 1u);
    const DrawCall& call = dc.Calls()[0];
    EXPECT_EQ(call.kind, DrawCall::Polygon);
    EXPECT_EQ(call.points, Pts({{100, 90}, {105, 105}, {95, 105}}));
    EXPECT_EQ(call.brush, Brush::Solid(QColor(255, 255, 255)));
    EXPECT_EQ(dc.CurrentBrush(), Brush()); // selected back
}

// Each row writes a section with some keys left out or malformed and states what the object must
// hold after loading it.
TEST(GeoObjectSymbols, FileValues)
{
    struct Case {
        const char* fill;  // nullptr: no key
        const char* color; // nullptr: no key
        const char* numPoints;
        bool filled;
        QColor colour;
        size_t points;
    };
    // Set on the object before loading, so a row that expects this colour shows that the file's
    // text was refused and the old colour kept.
    const QColor before(1, 2, 3);
    // The colour is three groups of three digits: 000128255 reads as 0, 128, 255. A missing or
    // empty key gives white, while malformed text leaves the colour alone. The point count is held
    // between 0 and MaxSymbolPoints, so -4 gives an empty outline and 99999999 the full limit,
    // even though only three points are written.
    const Case cases[] = {
        {"T", "000128255", "3", true, QColor(0, 128, 255), 3},
        {"True", nullptr, "3", true, QColor(255, 255, 255), 3},
        {"Y", "", "3", false, QColor(255, 255, 255), 3},
        {nullptr, "12345", "3", false, before, 3},       // short colour text refused
        {"T", "12a456789", "3", true, before, 3},        // not nine digits
        {"T", "255000000", "99999999", true, QColor(255, 0, 0), GeoObject::MaxSymbolPoints},
        {"T", "255000000", "-4", true, QColor(255, 0, 0), 0},
        {"T", "255000000", nullptr, true, QColor(255, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fill ? c.fill : "-") << " " << (c.color ? c.color : "-") << " "
                                        << c.numPoints);
        QByteArray text = "[5]\r\n";
        if (c.fill)
            text += QByteArray("Fill=") + c.fill + "\r\n";
        if (c.color)
            text += QByteArray("Color=") + c.color + "\r\n";
        if (c.numPoints)
            text += QByteArray("NumPoints=") + c.numPoints + "\r\n";
        text += "p0X=0\r\np0Y=10\r\np1X=5\r\np1Y=-5\r\np2X=-5\r\np2Y=-5\r\n";
        SymbolFile file(text);
        GeoObject o;
        // Has to come before the load; afterwards it would hide the colour that the file gave.
        o.SetColor(1, 2, 3);
        o.LoadSymbolOutline(QStringLiteral("5"), file.Path());
        EXPECT_EQ(o.IsFilled(), c.filled);
        int16_t r, g, b;
        o.GetColor(r, g, b);
        EXPECT_EQ(QColor(r, g, b), c.colour);
        EXPECT_EQ(o.GetOutline().size(), c.points);
        if (c.points == 0) {
            RecordingDeviceContext dc(50, 50);
            EXPECT_TRUE(o.DrawSymbolOutline(dc, 25, 25, 90, 0, 0, 49, 49));
            EXPECT_TRUE(dc.Calls().empty()); // no outline, no symbol (and no disc)
        }
    }
    GeoObject none;
    none.LoadSymbolOutline(QStringLiteral("20"), QString());
    EXPECT_TRUE(none.GetOutline().empty());
    EXPECT_EQ(none.GetSymbolWidth(), 0);
    none.LoadSymbolOutline(QStringLiteral(".."), QString());
    EXPECT_TRUE(none.IsVectorSymbol());
}

// Coordinates at the ends of the integers: held to the symbol's reach, so
// the extents and the drawn points are sums that do not overflow.
TEST(GeoObjectSymbols, ExtremeCoordinatesAreHeldToTheSymbolsReach)
{
    // Covers both ends of a 32-bit integer and values beyond them. Each is held to the nearer
    // limit, so 99999999999 becomes the largest coordinate and does not wrap round. The explicit
    // plus sign of +7 is accepted.
    SymbolFile file("[5]\r\nNumPoints=3\r\np0X=-2147483648\r\np0Y=2147483647\r\np1X=99999999999\r\n"
                    "p1Y=-99999999999\r\np2X=+7\r\np2Y=-7\r\n");
    GeoObject o;
    o.LoadSymbolOutline(QStringLiteral("5"), file.Path());
    constexpr int far = GeoObject::MaxSymbolCoordinate;
    const std::vector<QPoint> want{{-far, far}, {far, -far}, {7, -7}};
    EXPECT_EQ(o.GetOutline(), want);
    // The outline reaches from -far to far on both axes, hence twice the limit for each extent.
    EXPECT_EQ(o.GetSymbolWidth(), 2 * far);
    EXPECT_EQ(o.GetSymbolHeight(), 2 * far);
    RecordingDeviceContext dc(50, 50);
    EXPECT_TRUE(o.DrawSymbolOutline(dc, 25, 25, 45, 0, 0, 49, 49));
    EXPECT_FALSE(dc.Calls().empty());
}

// Runs one triangle through combinations of fill, orientation, disc, night mode, zoom and angle,
// and compares the kinds of call, their order and the exact points.
TEST(GeoObjectSymbols, DrawingRules)
{
    SymbolFile file(kTriangle);
    struct Case {
        const char* what;
        bool fill, oriented, protect, night;
        double zoom, angle;
        std::vector<DrawCall::Kind> kinds;
        std::vector<QPoint> outline;
        Pen pen;     // of the outline call (polyline), or unchecked for a polygon
        Brush brush; // of the outline call (polygon)
    };
    const Pen whiteTwo = Pen::Make(PenStyle::Solid, 2, QColor(255, 255, 255));
    // Night at 0.5 turns 255 into 127.5, cut to 127, but only for the filled symbol. Zoom 1.5
    // makes 5 into 7.5, cut to 7, so the base corners land at 107 and 93. Angles run
    // counter-clockwise from the right with 90 as up: at 0 the bow (0, 10) turns to (10, 0) and is
    // drawn at (110, 100). With zoom 1e300 each offset is held at 1 << 24, which keeps the sums
    // with the anchor inside an int.
    const Case cases[] = {
        {"unfilled", false, false, false, false, 1, 90, {DrawCall::Polyline}, {{100, 90}, {105, 105}, {95, 105}}, whiteTwo, Brush()},
        {"unfilled at night stays white", false, false, false, true, 1, 90, {DrawCall::Polyline}, {{100, 90}, {105, 105}, {95, 105}}, whiteTwo, Brush()},
        {"filled at night is dimmed", true, false, false, true, 1, 90, {DrawCall::Polygon}, {{100, 90}, {105, 105}, {95, 105}}, Pen(), Brush::Solid(QColor(127, 127, 127))},
        {"zoom truncates", true, false, false, false, 1.5, 90, {DrawCall::Polygon}, {{100, 85}, {107, 107}, {93, 107}}, Pen(), Brush::Solid(Qt::white)},
        {"oriented east", true, true, false, false, 1, 0, {DrawCall::Polygon}, {{110, 100}, {95, 105}, {95, 95}}, Pen(), Brush::Solid(Qt::white)},
        {"oriented west", true, true, false, false, 1, 180, {DrawCall::Polygon}, {{90, 100}, {105, 95}, {105, 105}}, Pen(), Brush::Solid(Qt::white)},
        {"oriented up turns nothing", true, true, false, false, 1, 90.7, {DrawCall::Polygon}, {{100, 90}, {105, 105}, {95, 105}}, Pen(), Brush::Solid(Qt::white)},
        {"an angle that is not a number turns nothing", true, true, false, false, 1, std::nan(""), {DrawCall::Polygon}, {{100, 90}, {105, 105}, {95, 105}}, Pen(), Brush::Solid(Qt::white)},
        {"a zoom out of reason stays in range", true, false, false, false, 1e300, 90, {DrawCall::Polygon}, {{100, 100 - (1 << 24)}, {100 + (1 << 24), 100 + (1 << 24)}, {100 - (1 << 24), 100 + (1 << 24)}}, Pen(), Brush::Solid(Qt::white)},
        {"protected: disc first", true, false, true, false, 1, 90, {DrawCall::Ellipse, DrawCall::Polygon}, {{100, 90}, {105, 105}, {95, 105}}, Pen(), Brush::Solid(Qt::white)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made for day rows too, so the result does not depend on what Settings held before the
        // test.
        NightGuard night(c.night, 0.5f);
        GeoObject o;
        o.LoadSymbolOutline(QStringLiteral("7"), file.Path());
        // Must follow the load: the file says Fill=T, which would overwrite an earlier
        // SetFill(false).
        o.SetFill(c.fill);
        o.SetOrientedSymbol(c.oriented);
        o.SetProtectedSymbol(c.protect);
        o.SetSymbolZoom(c.zoom);
        RecordingDeviceContext dc(200, 200);
        ASSERT_TRUE(o.DrawSymbolOutline(dc, 100, 100, c.angle, 0, 0, 199, 199));
        ASSERT_EQ(dc.Calls().size(), c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i)
            EXPECT_EQ(dc.Calls()[i].kind, c.kinds[i]);
        // The disc, where there is one, is drawn beneath the outline, so the outline is the last
        // call in either case.
        const DrawCall& outline = dc.Calls().back();
        EXPECT_EQ(outline.points, c.outline);
        if (outline.kind == DrawCall::Polyline)
            EXPECT_EQ(outline.pen, c.pen);
        else
            EXPECT_EQ(outline.brush, c.brush);
        // The disc is recorded as two corners of its box, the centre less and plus the radius: 100
        // - 11 = 89 and 100 + 11 = 111.
        if (c.protect) {
            // radius trunc(sqrt(10^2 + 15^2) / 2) + 2 = 11, solid black
            EXPECT_EQ(dc.Calls()[0].points, Pts({{89, 89}, {111, 111}}));
            EXPECT_EQ(dc.Calls()[0].brush, Brush::Solid(Qt::black));
        }
        // drawing again draws the same: nothing of the object changed
        const std::vector<DrawCall> first = dc.Calls();
        // The first run was copied beforehand because the list is emptied here. The reference to
        // the outline call points into that list and must not be read after this.
        dc.ClearCalls();
        o.DrawSymbolOutline(dc, 100, 100, c.angle, 0, 0, 199, 199);
        ASSERT_EQ(dc.Calls().size(), first.size());
        EXPECT_EQ(dc.Calls().back().points, first.back().points);
    }
}

// The anchor point decides, not the outline's extent: the triangle reaches at most 10 pixels from
// its anchor, so at x = 70 it lies wholly left of the clip and is still drawn.
TEST(GeoObjectSymbols, CullingThirtyPixelsOutsideTheClip)
{
    SymbolFile file(kTriangle);
    GeoObject o;
    o.LoadSymbolOutline(QStringLiteral("7"), file.Path());
    struct Case {
        int x, y;
        bool drawn;
    };
    // The clip runs from 100 to 200 on both axes, so the limits are 100 - 30 = 70 and 200 + 30 =
    // 230, both still drawn; 69 and 231 are the first values left out.
    for (const Case c : {Case{70, 150, true}, Case{69, 150, false}, Case{230, 150, true}, Case{231, 150, false},
                         Case{150, 70, true}, Case{150, 69, false}, Case{150, 231, false}}) {
        RecordingDeviceContext dc(300, 300);
        // A culled symbol still returns true, so the return value does not tell whether anything
        // was drawn; only the recorded calls do.
        EXPECT_TRUE(o.DrawSymbolOutline(dc, c.x, c.y, 90, 100, 100, 200, 200));
        EXPECT_EQ(!dc.Calls().empty(), c.drawn) << c.x << "," << c.y;
    }
}

// Covers the drawing helpers beside the symbol itself: the course line, the marker, the test for
// lines outside the view, and shapes and polygons.
TEST(GeoObjectSymbols, VectorLineMarkerAndShapes)
{
    GeoObject o;
    {
        // The inner braces end the guard before the next block, whose pens are expected with the
        // earlier settings.
        NightGuard night(true, 0.5f);
        RecordingDeviceContext dc(100, 100);
        EXPECT_TRUE(o.DrawVectorLine(dc, 50, 50, 0, 20));
        EXPECT_TRUE(o.DrawVectorLine(dc, 50, 50, 90, 20));
        // A line of length 0 succeeds but records nothing, which is why two calls are expected
        // after three draws.
        EXPECT_TRUE(o.DrawVectorLine(dc, 50, 50, 30, 0));
        ASSERT_EQ(dc.Calls().size(), 2u);
        EXPECT_EQ(dc.Calls()[0].points, Pts({{50, 50}, {70, 50}})); // angle 0: to the right
        EXPECT_EQ(dc.Calls()[1].points, Pts({{50, 50}, {50, 30}})); // 90: up
        EXPECT_EQ(dc.Calls()[0].pen, Pen::Make(PenStyle::Solid, 2, QColor(64, 64, 64)));
    }
    {
        RecordingDeviceContext dc(100, 100);
        o.DrawMarkerSquare(dc, 10, 10, 0, 0, 99, 99);
        // x = 100 is one past the right edge of the clip, and the marker is already left out: it
        // has no 30 pixel margin as symbols have.
        o.DrawMarkerSquare(dc, 100, 10, 0, 0, 99, 99);
        ASSERT_EQ(dc.Calls().size(), 1u);
        EXPECT_EQ(dc.Calls()[0].points, Pts({{9, 9}, {11, 9}, {11, 11}, {9, 11}, {9, 9}}));
        EXPECT_EQ(dc.Calls()[0].pen, Pen::Make(PenStyle::Solid, 1, QColor(255, 0, 0)));
    }
    // None of these corners lies in the view from 0 to 99, yet together they enclose it, so
    // checking corners alone would wrongly drop the shape. The next array lies wholly left of the
    // view and the third wholly within it.
    const QPoint around[4] = {{-1000, -1000}, {5000, -1000}, {5000, 5000}, {-1000, 5000}};
    const QPoint left[3] = {{-50, 10}, {-20, 40}, {-30, 90}};
    const QPoint inside[3] = {{10, 10}, {40, 10}, {20, 30}};
    EXPECT_FALSE(o.IsPolylineOutside(around, 4, 0, 0, 99, 99, true)); // surrounds the view
    EXPECT_TRUE(o.IsPolylineOutside(around, 4, 0, 0, 99, 99, false)); // an open line shows nothing
    EXPECT_TRUE(o.IsPolylineOutside(left, 3, 0, 0, 99, 99, true));
    EXPECT_FALSE(o.IsPolylineOutside(inside, 3, 0, 0, 99, 99, false));
    // No points at all does not count as outside.
    EXPECT_FALSE(o.IsPolylineOutside(inside, 0, 0, 0, 99, 99, true));
    {
        RecordingDeviceContext dc(100, 100);
        // A shape outside the view is reported as success although nothing is drawn.
        EXPECT_TRUE(o.DrawShape(dc, left, 3, 0, 0, 99, 99));
        EXPECT_TRUE(dc.Calls().empty());
        EXPECT_TRUE(o.DrawShape(dc, inside, 3, 0, 0, 99, 99));
        ASSERT_EQ(dc.Calls().size(), 2u); // the polyline and its closing segment
        EXPECT_EQ(dc.Calls()[0].pen, Pen::Make(PenStyle::Solid, 2, QColor(127, 0, 127)));
        // The closing segment runs from the last point back to the first.
        EXPECT_EQ(dc.Calls()[1].points, Pts({{20, 30}, {10, 10}}));
        dc.ClearCalls();
        EXPECT_TRUE(o.DrawPolygon(dc, inside, 3, 0, 0, 99, 99, true, QColor(0, 90, 200)));
        ASSERT_EQ(dc.Calls().size(), 1u);
        EXPECT_EQ(dc.Calls()[0].kind, DrawCall::Polygon);
        EXPECT_EQ(dc.Calls()[0].brush, Brush::Solid(QColor(0, 90, 200)));
        EXPECT_EQ(dc.Calls()[0].pen, Pen::Make(PenStyle::Solid, 1, Qt::black));
        // The caller's pen is selected again after drawing, so one draw does not colour the next.
        EXPECT_EQ(dc.CurrentPen(), Pen());
    }
}

TEST(GeoObjectSymbols, DrawArrow)
{
    const Utilities u;
    RecordingDeviceContext dc(100, 100);
    // The head strokes are 10 long. Their x offset is 10 * cos 30 = 8.66, and 90 - 8.66 = 81.34
    // floors to 81; the recorded end is one pixel further, at 82. In the same way 55 is recorded
    // as 56 and 44 as 45.
    u.DrawArrow(dc, 10, 50, 90, 50, 0, 0, 99, 99, 10);
    ASSERT_EQ(dc.Calls().size(), 3u);
    EXPECT_EQ(dc.Calls()[0].points, Pts({{10, 50}, {90, 50}}));
    // strokes back from the tip, 30 degrees either side of the shaft (the
    // offset's single-precision sine of 30 degrees floors 45 to 44)
    EXPECT_EQ(dc.Calls()[1].points, Pts({{90, 50}, {82, 56}}));
    EXPECT_EQ(dc.Calls()[2].points, Pts({{90, 50}, {82, 45}}));
    dc.ClearCalls();
    u.DrawArrow(dc, 50, 50, 150, 50, 0, 0, 99, 99, 10); // tip outside: clipped shaft, no head
    ASSERT_EQ(dc.Calls().size(), 1u);
    // The shaft is cut at the last column of the clip, 99, and not at the tip's x of 150.
    EXPECT_EQ(dc.Calls()[0].points, Pts({{50, 50}, {99, 50}}));
    dc.ClearCalls();
    // Both ends lie beyond the right edge, so not even a clipped shaft remains.
    u.DrawArrow(dc, 150, 50, 200, 50, 0, 0, 99, 99, 10);
    EXPECT_TRUE(dc.Calls().empty());
}

// Guards the shipped data file: a section added to it has to meet these rules or this test fails.
TEST(GeoObjectSymbols, ProgramSymbolsFileIsWellFormed)
{
    const QString path = ProgramSymbols();
    const QStringList sections = GetPrivateProfileSectionNames(path);
    EXPECT_TRUE(sections.contains(QStringLiteral("20"))); // the own ship's default
    EXPECT_TRUE(sections.contains(QStringLiteral("00"))); // new targets
    const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}$"));
    for (const QString& section : sections) {
        SCOPED_TRACE(section.toStdString());
        EXPECT_LE(section.size(), 3);
        // Stricter than loading, which takes white for a missing colour: here an absent key reads
        // as empty text and fails the match.
        EXPECT_TRUE(nineDigits.match(GetPrivateProfileString(section, QStringLiteral("Color"), QString(), 19, path))
                        .hasMatch());
        GeoObject o;
        o.LoadSymbolOutline(section, path);
        const std::vector<QPoint>& outline = o.GetOutline();
        // An ASSERT, because max_element on an empty outline returns the end, which must not be
        // dereferenced below.
        ASSERT_GE(outline.size(), 3u);
        // the bow is the highest point, on the +y axis
        const auto bow = std::max_element(outline.begin(), outline.end(),
                                          [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
        EXPECT_EQ(bow->x(), 0);
        EXPECT_GT(bow->y(), 0);
        // An unfilled outline is drawn as a polyline, which does not join its last point to the
        // first, so the file has to repeat the first point. A polygon closes without that.
        if (!o.IsFilled()) {
            EXPECT_EQ(outline.front(), outline.back()); // an open outline closes itself
        }
    }
}

// ---- pictures

namespace {

// Both limits go to each picture comparison, so changing one changes how strictly all the pictures
// are judged.
constexpr int kTolerance = 16;
constexpr int kBudget = 6;

} // namespace

TEST(GeoObjectSymbolsPicture, FillAndOutline)
{
    // Two cells of 48 by 48 pixels side by side, with the symbols anchored at their centres, x =
    // 24 and x = 72.
    RecordingDeviceContext dc(96, 48);
    dc.FillRect(0, 0, 96, 48, Brush::Solid(QColor(200, 220, 255)));
    GeoObject filled;
    filled.LoadSymbolOutline(QStringLiteral("21"), ProgramSymbols());
    filled.DrawSymbolOutline(dc, 24, 24, 90, 0, 0, 95, 47); // on its black disc
    GeoObject outline;
    outline.LoadSymbolOutline(QStringLiteral("20"), ProgramSymbols());
    outline.SetProtectedSymbol(false);
    outline.DrawSymbolOutline(dc, 72, 24, 90, 0, 0, 95, 47);
    EXPECT_TRUE(testsupport::SamePicture(*dc.Image(), QStringLiteral("symbols_fill_outline"), kTolerance, kBudget));
}

TEST(GeoObjectSymbolsPicture, NightFactor)
{
    SymbolFile file(kTriangle);
    // Has to stay alive across both draws, since the factor is applied while drawing and not while
    // loading.
    NightGuard night(true, 0.5f);
    RecordingDeviceContext dc(64, 40);
    dc.FillRect(0, 0, 64, 40, Brush::Solid(Qt::black));
    GeoObject filled;
    filled.LoadSymbolOutline(QStringLiteral("7"), file.Path());
    filled.SetProtectedSymbol(false);
    filled.DrawSymbolOutline(dc, 16, 20, 90, 0, 0, 63, 39);
    GeoObject open;
    open.LoadSymbolOutline(QStringLiteral("7"), file.Path());
    open.SetFill(false);
    open.SetProtectedSymbol(false);
    open.DrawSymbolOutline(dc, 48, 20, 90, 0, 0, 63, 39);
    // The anchor (16, 20) lies inside the filled triangle, which spans y = 10 to 25, so this pixel
    // shows the dimmed fill: 255 * 0.5 cut to 127.
    EXPECT_EQ(dc.GetPixel(16, 20), QColor(127, 127, 127));
    EXPECT_TRUE(testsupport::SamePicture(*dc.Image(), QStringLiteral("symbols_night"), kTolerance, kBudget));
}

TEST(GeoObjectSymbolsPicture, Rotation)
{
    RecordingDeviceContext dc(192, 48);
    dc.FillRect(0, 0, 192, 48, Brush::Solid(QColor(200, 220, 255)));
    // Counter-clockwise from the right: the cells show the symbol pointing right, up to the right,
    // up, and left and slightly down.
    const double angles[4] = {0, 45, 90, 200};
    for (int i = 0; i < 4; ++i) {
        GeoObject o;
        o.LoadSymbolOutline(QStringLiteral("20"), ProgramSymbols());
        o.SetOrientedSymbol(true);
        o.SetProtectedSymbol(false);
        // Cells are 48 pixels wide, so the anchors fall at x = 24, 72, 120 and 168.
        o.DrawSymbolOutline(dc, 24 + 48 * i, 24, angles[i], 0, 0, 191, 47);
    }
    EXPECT_TRUE(testsupport::SamePicture(*dc.Image(), QStringLiteral("symbols_rotation"), kTolerance, kBudget));
}

TEST(GeoObjectSymbolsPicture, Culling)
{
    // the clip rectangle starts at x = 40: a symbol 30 pixels left of it is
    // drawn, one 31 pixels left is not
    RecordingDeviceContext dc(100, 64);
    dc.FillRect(0, 0, 100, 64, Brush::Solid(Qt::white));
    GeoObject o;
    o.LoadSymbolOutline(QStringLiteral("00"), ProgramSymbols());
    o.SetProtectedSymbol(false);
    o.DrawSymbolOutline(dc, 10, 16, 90, 40, 0, 99, 63);
    o.DrawSymbolOutline(dc, 9, 48, 90, 40, 0, 99, 63);
    // Stands well inside the clip, so the picture holds one symbol that the margin does not
    // affect.
    o.DrawSymbolOutline(dc, 70, 48, 90, 40, 0, 99, 63);
    EXPECT_TRUE(testsupport::SamePicture(*dc.Image(), QStringLiteral("symbols_culling"), kTolerance, kBudget));
}

// Outlines are read once and kept, yet a symbols file changed, replaced or
// renamed while the program runs is read anew: here with time stamps an hour
// old, as a program folder's file has them, so that only the comparison of
// the file and its folder tells. The clock stands still: a file just changed
// is looked at on every call, however little time has passed.
TEST(GeoObjectSymbols, KeptOutlinesFollowTheFileAndItsFolder)
{
    ClockDouble clock;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbols.ini"));
    // Seconds before now. It shrinks by 60 with each write, so the first version is stamped 3540
    // seconds ago, the next 3480, and no two versions share a stamp.
    int age = 3600;
    // An ASSERT in here leaves only the lambda, which must therefore return void; the test itself
    // goes on after such a failure.
    const auto write = [&](const QString& file, const QByteArray& text) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        // Closed before the stamp is set: a later flush of buffered text would give the file the
        // present time again.
        f.close();
        // a new stamp for each version, an hour or so in the past
        age -= 60;
        const timespec stamp{time(nullptr) - age, 0};
        const timespec times[2] = {stamp, stamp};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        // The folder is stamped as well, because creating a file in it sets its time to the
        // present.
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), times, 0), 0);
    };
    // Uses a new object each time, so a repeated answer can only come from what is kept outside
    // the object.
    const auto points = [&]() {
        GeoObject o;
        o.LoadSymbolOutline(QStringLiteral("7"), path);
        return static_cast<int>(o.GetOutline().size());
    };
    write(path, "[7]\r\nNumPoints=2\r\np0X=0\r\np0Y=0\r\np1X=5\r\np1Y=5\r\n");
    EXPECT_EQ(points(), 2);
    EXPECT_EQ(points(), 2);
    write(path, "[7]\r\nNumPoints=3\r\np0X=0\r\np0Y=0\r\np1X=5\r\np1Y=5\r\np2X=9\r\np2Y=1\r\n");
    EXPECT_EQ(points(), 3);
    ASSERT_TRUE(QFile::remove(path));
    // With the file gone the kept three points must not be served any longer.
    EXPECT_EQ(points(), 0);
    // found without regard to case, as the profile reader finds it
    write(dir.filePath(QStringLiteral("SYMBOLS.INI")), "[7]\r\nNumPoints=1\r\np0X=2\r\np0Y=2\r\n");
    EXPECT_EQ(points(), 1);
}

// A file left alone for a while is not looked at again for a second after
// each look, so a fleet of new targets does not reach the disk for each;
// an edit by hand shows at the first look after that second.
TEST(GeoObjectSymbols, SettledFileIsLookedAtAgainAfterASecond)
{
    ClockDouble clock;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbols.ini"));
    // The file is closed as the lambda returns, so the text is on disk before the next load.
    const auto write = [&](const QByteArray& text) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    const auto points = [&]() {
        GeoObject o;
        o.LoadSymbolOutline(QStringLiteral("7"), path);
        return static_cast<int>(o.GetOutline().size());
    };
    write("[7]\r\nNumPoints=2\r\np0X=0\r\np0Y=0\r\np1X=5\r\np1Y=5\r\n");
    // the file's change time cannot be set back: it settles only with time
    FileSignature file, folder;
    // Taken once, after the only write so far; the loop below merely asks whether the same
    // signatures have aged enough.
    ASSERT_TRUE(SignatureOfPath(path, file));
    ASSERT_TRUE(SignatureOfPath(dir.path(), folder));
    // This waits in real time, since advancing the clock double does not age a file on disk. The
    // folder has to settle too, as creating the file changed it.
    while (!SignatureSettled(file) || !SignatureSettled(folder))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(points(), 2);

    write("[7]\r\nNumPoints=3\r\np0X=0\r\np0Y=0\r\np1X=5\r\np1Y=5\r\np2X=9\r\np2Y=1\r\n");
    // The look at the file was made just before the write, at the double's present time. 999 ms
    // later the old outline still answers; one more makes the full second and the file is read
    // again.
    clock.Advance(999);
    EXPECT_EQ(points(), 2) << "kept within the second";
    clock.Advance(1);
    EXPECT_EQ(points(), 3);
    EXPECT_EQ(points(), 3);
}
