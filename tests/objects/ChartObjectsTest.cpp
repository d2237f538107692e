/*
 * Exercises the chart's text, mark, estimated position, notice and icon objects through their
 * documents, their drawing and their list rows. Round trips write an object to a temporary folder,
 * load it into a fresh one and compare, while malformed documents go through IniDocument::Parse
 * straight into FromDocument and have to be refused. Drawing tests paint into a QImage through a
 * DeviceContext held in an inner scope and then read single pixels. The dialog and shell tests
 * swap a process-wide handler for a fake on the stack, so the earlier handler has to go back
 * before the test returns.
 */
#include "platform/AppDir.h"
#include "objects/Anota.h"
#include "platform/DeviceContext.h"
#include "platform/IniDocument.h"
#include "platform/Numbers.h"

#include "ObjectsFixture.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ChartObjectsText, FileRoundTripKeepsEveryKeyUncut)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    // The name and font name are long enough (79 and 49 characters) that a reader or writer
    // cutting them would show up in the comparisons below.
    Anota text(QString(79, QLatin1Char('t')), -23.5, -43.25);
    text.fontName = QString(49, QLatin1Char('f'));
    text.fontHeight = -21;
    text.style = 1 | 4;
    text.colour = 0x0a1420;
    text.pitch = 2;
    text.charSet = 1;
    // An angle is read back within one full turn: -30 goes in and 330, which is -30 + 360, comes
    // out at the end of the round trip.
    text.SetAngle(-30);
    text.SetAlignment(3);
    text.SetEtiquette(true);
    // Point 0 is moved before the arrow is switched on. The order matters, because the arrow's
    // second point then turns out to be the constructor's position (-23.5, -43.25) and not the new
    // one.
    text.SetPoint(0, -23.4, -43.2);
    text.SetHasArrow(true);
    const QString path = dir.filePath(QStringLiteral("t.ant"));
    ASSERT_TRUE(text.SaveToFile(path));
    EXPECT_TRUE(text.IsSaved());
    Anota back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetName(), text.GetName());
    EXPECT_EQ(back.fontName, text.fontName);
    EXPECT_EQ(back.fontHeight, -21);
    EXPECT_EQ(back.style, 5);
    EXPECT_EQ(back.colour, 0x0a1420u);
    EXPECT_EQ(back.pitch, 2);
    EXPECT_EQ(back.charSet, 1);
    EXPECT_EQ(back.GetAngle(), 330);
    EXPECT_EQ(back.GetAlignment(), 3);
    EXPECT_TRUE(back.HasEtiquette());
    EXPECT_TRUE(back.HasMark());
    ASSERT_TRUE(back.HasArrow());
    // An assertion that ends the test, since GetPoint(1) below needs the second point to exist.
    ASSERT_EQ(back.GetPointCount(), 2);
    double lat = 0, lon = 0;
    back.GetPoint(0, lat, lon);
    // Half a unit in the sixth decimal of a degree, about 5 cm on the ground. Positions pass
    // through text in the file, so exact equality is not asked for.
    EXPECT_NEAR(lat, -23.4, 5e-7);
    back.GetPoint(1, lat, lon);
    EXPECT_NEAR(lat, -23.5, 5e-7) << "the first move left the anchor where the text stood";
    EXPECT_NEAR(lon, -43.25, 5e-7);
}

TEST(ChartObjectsText, DefaultsAndAnArrowWithoutAnchor)
{
    Anota text;
    // Only the position is really given here. The empty name is replaced by a marker text, and the
    // absent colour key falls back to 0xff.
    ASSERT_TRUE(text.FromDocument(IniDocument::Parse("[Anota]\nName=\nLatitude=1\nLongitude=2\n")));
    EXPECT_EQ(text.GetName(), QStringLiteral("*INVALID*"));
    EXPECT_EQ(text.colour, 0xffu);
    EXPECT_FALSE(text.HasArrow());

    // This text is never moved, so it has no anchor when the arrow is switched on. Nothing is then
    // written under ALatitude, and the copy loaded from that document has no arrow either.
    Anota one(QStringLiteral("a"), 1, 2);
    one.SetHasArrow(true);
    IniDocument doc;
    one.ToDocument(doc);
    EXPECT_FALSE(doc.Value(QStringLiteral("Anota"), QStringLiteral("ALatitude")).has_value());
    Anota back;
    ASSERT_TRUE(back.FromDocument(doc));
    EXPECT_FALSE(back.HasArrow());
}

TEST(ChartObjectsText, BadFilesAreRefused)
{
    // Each entry spoils one thing: a missing longitude, a latitude that is not a number or lies
    // beyond 90, a font height of the smallest int (whose negation does not fit an int) or of
    // 50000, a colour of 12, and an arrow anchor with one half missing or infinite.
    const char* cases[] = {
        "[Anota]\nName=a\nLatitude=1\n",
        "[Anota]\nName=a\nLatitude=nan\nLongitude=1\n",
        "[Anota]\nName=a\nLatitude=95\nLongitude=1\n",
        "[Anota]\nName=a\nLatitude=1\nLongitude=1\nFontHeight=-2147483648\n",
        "[Anota]\nName=a\nLatitude=1\nLongitude=1\nFontHeight=50000\n",
        "[Anota]\nName=a\nLatitude=1\nLongitude=1\nColor=12\n",
        "[Anota]\nName=a\nLatitude=1\nLongitude=1\nALatitude=2\n",
        "[Anota]\nName=a\nLatitude=1\nLongitude=1\nALatitude=2\nALongitude=inf\n",
    };
    for (const char* c : cases) {
        Anota text;
        EXPECT_FALSE(text.FromDocument(IniDocument::Parse(c))) << c;
        // A refused document must not leave a half-read object behind. Several cases carry a good
        // position and fail on a later key, and even then no point may remain.
        EXPECT_EQ(text.GetPointCount(), 0) << c;
    }
}

TEST(ChartObjectsText, AlignmentsTurnAboutThePoint)
{
    // The text measures 40 by 10 and keeps a gap of 5 from the point. Alignment 1 puts it to the
    // right (100 + 5, 100 - 10 / 2), 2 to the left (100 - 40 - 5), 3 above (100 - 40 / 2, 100 - 10
    // - 5), 4 below, and 0 puts the corner on the point itself. An angle turns that offset about
    // the point: at 90 degrees (-20, -15) becomes (-15, 20), which gives the corner (85, 120).
    const QPoint p(100, 100);
    const struct {
        int alignment, angle;
        QPoint corner;
    } cases[] = {
        {1, 0, {105, 95}}, {2, 0, {55, 95}}, {3, 0, {80, 85}}, {4, 0, {80, 105}}, {0, 0, {100, 100}},
        {3, 90, {85, 120}}, // above, turned a quarter: left of the point, reading upwards
        {1, 90, {95, 95}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnotaTextCorner(p, 40, 10, c.alignment, c.angle), c.corner) << c.alignment << " " << c.angle;
}

TEST(ChartObjectsText, LabelBoxIsWiderAndNothingDrawsAtCountZero)
{
    // Both pictures start black, so whatever the text draws can be found by colour afterwards.
    DefaultObjectSettings settings;
    QImage plain(200, 60, QImage::Format_RGB32), boxed(200, 60, QImage::Format_RGB32);
    plain.fill(Qt::black);
    boxed.fill(Qt::black);
    Anota text(QStringLiteral("Ilha"), 0, 0);
    text.fontHeight = -14;
    text.SetMark(false);
    const QPoint at(20, 30);
    {
        DeviceContext dc(&plain);
        // The third argument is the number of points. With 0 the call reports that nothing was
        // drawn, even though a valid pointer is passed, and the same pointer with a count of 1
        // draws.
        EXPECT_FALSE(text.DrawShape(dc, &at, 0, 0, 0, 200, 60));
    }
    text.SetEtiquette(true);
    {
        DeviceContext dc(&boxed);
        EXPECT_TRUE(text.DrawShape(dc, &at, 1, 0, 0, 200, 60));
    }
    // Counting white over the whole picture avoids depending on the exact size of the box, which
    // follows the font in use. The comparison adds 1 for each white pixel.
    int white = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            white += boxed.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(white, 100) << "the label box is white";
    EXPECT_EQ(plain.pixel(30, 30), qRgb(0, 0, 0));
}

#include "objects/Mark.h"
#include "objects/Markslist.h"

#include <cmath>

TEST(ChartObjectsMark, LineOfPositionAngles)
{
    // The expected angle is 270 - bearing - rotation, folded into one turn. For bearing 350 and
    // rotation 360 that is 270 - 710 = -440, and two turns more give 280. For 1e20 neighbouring
    // doubles lie 16384 apart, so the 450 and 180 vanish in the sum; fmod leaves -280, and adding
    // 360 gives 80.
    const struct {
        double bearing, rotation, angle;
    } cases[] = {
        {0, 0, 270}, {90, 0, 180}, {0, 30, 240}, {180, 0, 90}, {350, 360, 280}, {700, 0, 290}, {-300, 0, 210},
        {1e20, 0, std::fmod(450.0 - 1e20 + 180.0, 360.0) + 360.0},
    };
    for (const auto& c : cases) {
        // Starting at -1 makes a call that returns true without writing the angle fail the range
        // checks below.
        double angle = -1;
        ASSERT_TRUE(LinePositionAngle(c.bearing, c.rotation, angle)) << c.bearing;
        // The fmod folds an expected value of exactly 360 to 0, because the result has to stay
        // below 360.
        EXPECT_NEAR(angle, std::fmod(c.angle, 360.0), 1e-6) << c.bearing << " " << c.rotation;
        EXPECT_GE(angle, 0.0);
        EXPECT_LT(angle, 360.0);
    }
    double angle = 0;
    // Infinity and NaN have no remainder in a turn, so either argument being one of them is
    // refused instead of yielding an angle.
    EXPECT_FALSE(LinePositionAngle(HUGE_VAL, 0, angle));
    EXPECT_FALSE(LinePositionAngle(std::nan(""), 0, angle));
    EXPECT_FALSE(LinePositionAngle(0, HUGE_VAL, angle));
    PMark mark(QStringLiteral("farol"), 0, 0, 10, 0);
    // A refused bearing leaves the stored one at 10, while a huge but finite one is accepted and
    // folded into 0 up to, but not including, 360.
    EXPECT_FALSE(mark.SetBearing(HUGE_VAL));
    EXPECT_DOUBLE_EQ(mark.GetBearing(), 10.0);
    EXPECT_TRUE(mark.SetBearing(1e20));
    EXPECT_GE(mark.GetBearing(), 0.0);
    EXPECT_LT(mark.GetBearing(), 360.0);
}

// A landmark 12 nm off at a metre a pixel (22,224 pixels above the view): its
// line still reaches the ship at the bottom of the view.
TEST(ChartObjectsMark, FarLandmarkLineCrossesTheWholeView)
{
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::black);
    PMark mark(QStringLiteral("farol"), 0, 0, 0, 0);
    {
        DeviceContext dc(&image);
        // The landmark sits at x 200, far above the view that spans 0,0 to 399,299. Its bearing of
        // 0 gives a line at 270 degrees, straight down the screen, so it has to cross every row at
        // about x 200.
        EXPECT_TRUE(mark.DrawSymbol(dc, 200, -22224, 0, 0, 399, 299, 0, 0));
    }
    // Accepts the line's magenta in any of five columns around 200, which leaves room for its
    // width and for rounding over more than 22,000 pixels.
    const auto lineAt = [&](int y) {
        for (int x = 198; x <= 202; ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 255))
                return true;
        return false;
    };
    EXPECT_TRUE(lineAt(0));
    EXPECT_TRUE(lineAt(298));
    // A pixel well away from the line stays black, so a view flooded with magenta would not pass.
    EXPECT_EQ(image.pixel(100, 150), qRgb(0, 0, 0));
    // reading 90: the line runs west, off the view for a landmark to its left
    QImage none(400, 300, QImage::Format_RGB32);
    none.fill(Qt::black);
    mark.SetBearing(90);
    {
        DeviceContext dc(&none);
        mark.DrawSymbol(dc, -50, 150, 0, 0, 399, 299, 0, 0);
    }
    // The whole picture is searched, because a line drawn in the wrong direction could cross it on
    // a row other than the landmark's.
    int magenta = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            magenta += none.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_EQ(magenta, 0);
}

TEST(ChartObjectsMark, ListTextsOnAFixedClockAndCellEdits)
{
    DefaultObjectSettings settings;
    // A fixed date and time instead of the current one, so the date and time cells can be compared
    // with literal texts.
    const double when = DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(14, 5)));
    PMark mark(QStringLiteral("farol"), -23.5, -43.25, 45.7, when);
    const QStringList row = MarkListRow(mark);
    ASSERT_EQ(row.size(), 6);
    EXPECT_EQ(row[0], QStringLiteral("farol"));
    // The bearing cell drops the fraction instead of rounding: 45.7 reads 45, not 46.
    EXPECT_EQ(row[3], QStringLiteral("45° T"));
    EXPECT_EQ(row[4], QStringLiteral("12/12/2026"));
    EXPECT_EQ(row[5], QStringLiteral("14:05"));
    // An edited cell may hold the text as displayed, with leading zero, degree sign and reference
    // letter, and only the number is taken from it. The bearing becomes exactly 45, so the hidden
    // 0.7 is gone after the edit.
    EXPECT_TRUE(ApplyMarkCell(mark, 3, QStringLiteral("045° T")));
    EXPECT_DOUBLE_EQ(mark.GetBearing(), 45.0);
    // Unusable text in the bearing or the latitude cell is refused, and the bearing of 45 stays as
    // it was.
    EXPECT_FALSE(ApplyMarkCell(mark, 3, QStringLiteral("inf")));
    EXPECT_FALSE(ApplyMarkCell(mark, 1, QStringLiteral("xx")));
    EXPECT_DOUBLE_EQ(mark.GetBearing(), 45.0);
    // A mark without a usable time shows an empty date cell.
    PMark undated(QStringLiteral("x"), 0, 0, 0, std::nan(""));
    EXPECT_TRUE(MarkListRow(undated)[4].isEmpty());
    // Both limits belong to the valid range, so one day past the upper limit is already an invalid
    // QDateTime.
    EXPECT_FALSE(DaysToDateTime(1e300).isValid());
    EXPECT_FALSE(DaysToDateTime(MaxDateDays + 1).isValid());
    EXPECT_TRUE(DaysToDateTime(MaxDateDays).isValid());
    EXPECT_TRUE(DaysToDateTime(MinDateDays).isValid());
}

#include "objects/Estimatedposition.h"

TEST(ChartObjectsEpo, FileRoundTripAndRefusals)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    EstimatedPosition epo(-23.123456, -43.654321, 123.4, 7.25);
    epo.SetTime(46000.123456);
    const QString path = dir.filePath(QStringLiteral("e.epo"));
    ASSERT_TRUE(epo.SaveToFile(path));
    // Checks the raw bytes, since a round trip alone would not notice a changed format. Values
    // carry their unit, lines end in CR LF, and the accented letter is the single byte 0xF3, not
    // the two bytes UTF-8 would use. The escape ends before the s, which is not a hexadecimal
    // digit.
    EXPECT_TRUE(ReadBytes(path).contains("Course=123.4 T\r\nSpeed=7.25 n\xf3s\r\n"));
    EstimatedPosition back;
    ASSERT_TRUE(back.LoadFromFile(path));
    // The time is counted in days, so 1e-9 is a little under a tenth of a millisecond.
    EXPECT_NEAR(back.GetTime(), 46000.123456, 1e-9);
    EXPECT_NEAR(back.GetCourse(), 123.4, 1e-9);
    EXPECT_NEAR(back.GetSpeed(), 7.25, 1e-9);
    double lat = 0, lon = 0;
    back.GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -23.123456, 5e-7);
    EXPECT_NEAR(lon, -43.654321, 5e-7);
    EXPECT_TRUE(back.IsSaved());

    EstimatedPosition bare;
    // Course, speed and time may be absent; a missing course or speed reads as 0.
    ASSERT_TRUE(bare.FromDocument(IniDocument::Parse("[EstimatedPosition]\nLatitude=1\nLongitude=2\n")));
    EXPECT_EQ(bare.GetCourse(), 0.0);
    EXPECT_EQ(bare.GetSpeed(), 0.0);
    // An empty longitude counts as missing, not as 0. Dates are refused when they are not numbers
    // and also when they are finite but out of range, such as -700000, and a course is checked for
    // infinity even with its unit letter behind it.
    const char* bad[] = {
        "[EstimatedPosition]\nLatitude=1\nLongitude=\n",
        "[EstimatedPosition]\nDateTime=nan\nLatitude=1\nLongitude=2\n",
        "[EstimatedPosition]\nDateTime=1e300\nLatitude=1\nLongitude=2\n",
        "[EstimatedPosition]\nDateTime=-700000\nLatitude=1\nLongitude=2\n",
        "[EstimatedPosition]\nLatitude=nan\nLongitude=2\n",
        "[EstimatedPosition]\nLatitude=1\nLongitude=200\n",
        "[EstimatedPosition]\nLatitude=1\nLongitude=2\nCourse=inf T\n",
    };
    for (const char* text : bad) {
        EstimatedPosition e;
        EXPECT_FALSE(e.FromDocument(IniDocument::Parse(text))) << text;
    }
}

TEST(ChartObjectsEpo, ListTextsOnAFixedClockAndTheDrawingMargin)
{
    DefaultObjectSettings settings;
    EstimatedPosition epo(-23.5, -43.25, 10, 5);
    // A Saturday afternoon, so 14:05 has to appear on the 12-hour clock as 02:05 PM with the
    // Portuguese short day name. Half past midnight on the Monday below covers the other edge,
    // where hour 0 is written as 12 AM.
    epo.SetTime(DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(14, 5))));
    const QStringList row = EstimatedPositionRow(epo);
    ASSERT_EQ(row.size(), 5);
    EXPECT_EQ(row[0], QStringLiteral("12/12/2026 sáb 02:05 PM"));
    EXPECT_EQ(row[3], DisplayDecimalPoint(QStringLiteral("10.00 T")));
    EXPECT_EQ(row[4], DisplayDecimalPoint(QStringLiteral("5.00 nós")));
    epo.SetTime(DateTimeToDays(QDateTime(QDate(2026, 12, 14), QTime(0, 30))));
    EXPECT_EQ(EstimatedPositionRow(epo)[0], QStringLiteral("14/12/2026 seg 12:30 AM"));

    // The two positions stand on either side of the drawing margin: 30 pixels left of the view the
    // symbol is still drawn, and 31 pixels left it is skipped. The call returns true in both
    // cases, so only the pixels tell them apart.
    for (const int x : {-31, -30}) {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::black);
        // QImage shares its pixels until one copy is changed, so painting on image leaves this one
        // black for the comparison.
        QImage before = image;
        {
            DeviceContext dc(&image);
            EXPECT_TRUE(epo.DrawSymbol(dc, x, 50, 0, 0, 99, 99, 0, 0));
        }
        if (x == -31) {
            EXPECT_EQ(image, before);
        } else {
            EXPECT_NE(image, before) << "its label reaches into the view";
        }
    }
}

#include "objects/Notice.h"
#include "objects/ObjectDialogs.h"

TEST(ChartObjectsNotice, FileRoundTripKeepsNumberAndTextUncut)
{
    QTemporaryDir dir;
    const std::vector<GeoPoint> pts{GeoPoint(-23, -43), GeoPoint(-23.1, -43), GeoPoint(-23.1, -43.1)};
    // The dates end in .5 and .25, which doubles and short decimals both hold exactly, so no
    // tolerance for a conversion is needed later.
    Notice notice(Notice::TypeArea, pts, QStringLiteral("S00001/2010"), QString(254, QLatin1Char('x')), 46000.5,
                  46010.25);
    const QString path = dir.filePath(QStringLiteral("n.not"));
    ASSERT_TRUE(notice.SaveToFile(path));
    Notice back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetNumber(), QStringLiteral("S00001/2010"));
    EXPECT_EQ(back.GetText().size(), 254);
    EXPECT_EQ(back.GetType(), Notice::TypeArea);
    EXPECT_DOUBLE_EQ(back.GetValidFrom(), 46000.5);
    EXPECT_DOUBLE_EQ(back.GetValidUntil(), 46010.25);
    ASSERT_EQ(back.GetPointCount(), 3);
    double lat = 0, lon = 0;
    back.GetPoint(2, lat, lon);
    EXPECT_NEAR(lon, -43.1, 5e-7);
    EXPECT_TRUE(back.IsSaved());
    // The end of validity is inclusive: at exactly 46010.25 the notice still holds, and it is
    // expired at 46010.26.
    EXPECT_FALSE(back.IsExpired(46010.25));
    EXPECT_TRUE(back.IsExpired(46010.26));

    Notice lower;
    // The type keyword is matched without regard to case, and a notice without dates or number is
    // accepted.
    ASSERT_TRUE(lower.FromDocument(IniDocument::Parse("[Notice]\nType=stnd\nP0=1 2\n")));
    EXPECT_EQ(lower.GetType(), Notice::TypeStandard);
    // The first two entries spoil the point, with one coordinate missing or NaN. The last two have
    // a good point and a bad date, and the check on the point count shows that this point is not
    // kept either.
    const char* bad[] = {
        "[Notice]\nType=STND\nP0=1\n",
        "[Notice]\nType=STND\nP0=nan 1\n",
        "[Notice]\nInitialValDate=nan\nP0=1 1\n",
        "[Notice]\nFinalValDate=1e300\nP0=1 1\n",
    };
    for (const char* text : bad) {
        Notice n;
        EXPECT_FALSE(n.FromDocument(IniDocument::Parse(text))) << text;
        EXPECT_EQ(n.GetPointCount(), 0);
    }
}

namespace {

// Stands in for the notice dialog. It changes the edit data before returning, whatever the answer,
// so a caller that applies the data without looking at the result is caught by the cancelled case.
// The notice must have at least one point, since pop_back on an empty vector is undefined.
struct NoticeDialogFake : ObjectDialogs {
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool EditNotice(NoticeEdit& edit) override
    {
        edit.points.pop_back();
        edit.number = QStringLiteral("N2");
        return ok;
    }
    bool ok = false;
};

} // namespace

TEST(ChartObjectsNotice, DialogChangesApplyOnOkOnlyAndFlatAreasLabelAtTheirPoints)
{
    // OK writes the notice's file into the data folder: a folder of the
    // test's own, not the test programs' folder, where every chart window of
    // a later test would load it
    QTemporaryDir folder;
    SetAppDir(folder.path());
    NoticeDialogFake fake;
    // The fake lives on this stack frame while the pointer to it is global, so the previous
    // dialogs are kept for putting back below.
    ObjectDialogs* previous = SetObjectDialogs(&fake);
    const std::vector<GeoPoint> pts{GeoPoint(-23, -43), GeoPoint(-23.1, -43), GeoPoint(-23.1, -43.1)};
    Notice notice(Notice::TypeArea, pts, QStringLiteral("N1"), QString(), 0, 0);
    // The fake has already dropped a point and renamed its edit data here, but it answers false.
    // The notice must keep its 3 points and its number, and the same edit with ok set gives 2
    // points and N2.
    EXPECT_FALSE(notice.EditProperties(0));
    EXPECT_EQ(notice.GetPointCount(), 3);
    EXPECT_EQ(notice.GetNumber(), QStringLiteral("N1"));
    fake.ok = true;
    EXPECT_TRUE(notice.EditProperties(0));
    EXPECT_EQ(notice.GetPointCount(), 2);
    EXPECT_EQ(notice.GetNumber(), QStringLiteral("N2"));
    SetObjectDialogs(previous);
    SetAppDir(QString());

    // Three points on one line enclose no area, so a centre weighted by area would divide by zero.
    // The label goes to (200, 100), the mean of the points; the square below gives its centre.
    const QPoint line[] = {{100, 100}, {200, 100}, {300, 100}};
    EXPECT_EQ(NoticeLabelPoint(line, 3), QPoint(200, 100));
    const QPoint square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    EXPECT_EQ(NoticeLabelPoint(square, 4), QPoint(50, 50));
}

#include "objects/Icone.h"
#include "platform/ShellOpen.h"

#include <QFile>

TEST(ChartObjectsIcon, FileRoundTripKeepsCommentAndPathsUncut)
{
    QTemporaryDir dir;
    Icone icon(-23.5, -43.25);
    icon.SetName(QString(79, QLatin1Char('t')));
    icon.SetComment(QString(254, QLatin1Char('c')));
    // The drive prefix counts too: 3 + 251 makes 254 characters, the same length as the comment
    // and the content path.
    icon.SetBitmapPath(QStringLiteral("C:\\") + QString(251, QLatin1Char('b')));
    icon.SetContentPath(QString(254, QLatin1Char('p')));
    icon.SetZoomPercent(50);
    const QString path = dir.filePath(QStringLiteral("i.icn"));
    ASSERT_TRUE(icon.SaveToFile(path));
    Icone back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetName(), icon.GetName());
    EXPECT_EQ(back.GetComment(), icon.GetComment());
    EXPECT_EQ(back.GetBitmapPath(), icon.GetBitmapPath());
    EXPECT_EQ(back.GetContentPath(), icon.GetContentPath());
    EXPECT_EQ(back.GetZoomPercent(), 50);
    EXPECT_TRUE(back.IsSaved());

    Icone plain;
    // Without a ZoomFactor key the icon is drawn at 100 percent, while a negative or enormous
    // factor makes the whole document refused.
    ASSERT_TRUE(plain.FromDocument(IniDocument::Parse("[Icone]\nLatitude=1\nLongitude=2\n")));
    EXPECT_EQ(plain.GetZoomPercent(), 100);
    for (const char* bad : {"[Icone]\nLatitude=1\n", "[Icone]\nLatitude=nan\nLongitude=1\n",
                            "[Icone]\nLatitude=1\nLongitude=1\nZoomFactor=-5\n",
                            "[Icone]\nLatitude=1\nLongitude=1\nZoomFactor=2147483647\n"}) {
        Icone i;
        EXPECT_FALSE(i.FromDocument(IniDocument::Parse(bad))) << bad;
    }
    // The mask lies beside the picture with its ending replaced by .msk. A dot in a folder name is
    // not an ending, so a.b/c gets the suffix appended instead of being cut at a.
    EXPECT_EQ(IconMaskPath(QStringLiteral("a/b.bmp")), QStringLiteral("a/b.msk"));
    EXPECT_EQ(IconMaskPath(QStringLiteral("a.b/c")), QStringLiteral("a.b/c.msk"));
    EXPECT_EQ(IconMaskPath(QStringLiteral("x")), QStringLiteral("x.msk"));
}

TEST(ChartObjectsIcon, MaskedPictureLetsTheChartShowThrough)
{
    QTemporaryDir dir;
    QImage picture(32, 32, QImage::Format_RGB888);
    // Picture and mask agree on a square from 8 to 23: yellow in the picture, black in the mask.
    // White in the mask means see-through, so the picture's black border must not reach the chart.
    picture.fill(Qt::black);
    QImage mask(32, 32, QImage::Format_RGB888);
    mask.fill(Qt::white);
    for (int y = 8; y < 24; ++y)
        for (int x = 8; x < 24; ++x) {
            picture.setPixel(x, y, qRgb(255, 255, 0));
            mask.setPixel(x, y, qRgb(0, 0, 0));
        }
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("Boia.bmp")), "BMP"));
    // The format is named because QImage cannot tell it from the suffix .msk.
    ASSERT_TRUE(mask.save(dir.filePath(QStringLiteral("Boia.msk")), "BMP"));
    Icone icon(0, 0);
    // a stored path with the other separator and another case still finds both files
    icon.SetBitmapPath(dir.path().replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\BOIA.BMP"));
    icon.SetZoomPercent(100);
    QImage chart(100, 100, QImage::Format_RGB32);
    chart.fill(qRgb(0, 0, 128));
    {
        DeviceContext dc(&chart);
        EXPECT_TRUE(icon.DrawSymbol(dc, 50, 50, 0, 0, 99, 99, 0, 0));
    }
    // The 32-pixel picture is centred on (50, 50) and begins at 34. Chart pixel 50 is therefore
    // picture pixel 16, inside the square, and 37 is picture pixel 3, in the masked border.
    EXPECT_EQ(chart.pixel(50, 50), qRgb(255, 255, 0));
    EXPECT_EQ(chart.pixel(37, 37), qRgb(0, 0, 128)) << "the chart shows where the mask is white";
    icon.SetZoomPercent(50);
    // The chart is filled again, or the yellow of the first drawing would still be there.
    chart.fill(qRgb(0, 0, 128));
    {
        DeviceContext dc(&chart);
        icon.DrawSymbol(dc, 50, 50, 0, 0, 99, 99, 0, 0);
    }
    EXPECT_EQ(chart.pixel(50, 50), qRgb(255, 255, 0));
    // At 50 percent the picture covers 16 pixels from 42 on, and 44 falls in its border. At full
    // size the same pixel would be yellow, so this check shows that the zoom was applied.
    EXPECT_EQ(chart.pixel(44, 44), qRgb(0, 0, 128));
}

namespace {

// Records each path and starts nothing. It always reports success, so a false from OpenContent
// while it is installed comes from the icon's own checks.
struct OpenerFake : ShellOpener {
    bool Open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

} // namespace

TEST(ChartObjectsIcon, OpensOnlyPlainFiles)
{
    QTemporaryDir dir;
    OpenerFake fake;
    ShellOpener* previous = SetShellOpener(&fake);
    // Creates a small file and sets its permissions last, once it is written and closed, because
    // the executable one is not writable afterwards.
    const auto make = [&](const QString& name, QFile::Permissions permissions) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write("x");
        f.close();
        f.setPermissions(permissions);
        return dir.filePath(name);
    };
    const QString doc = make(QStringLiteral("Carta.pdf"), QFile::ReadOwner | QFile::WriteOwner);
    const QString exe = make(QStringLiteral("run.sh"), QFile::ReadOwner | QFile::ExeOwner);
    const QString launcher = make(QStringLiteral("x.desktop"), QFile::ReadOwner | QFile::WriteOwner);
    Icone icon(0, 0);
    EXPECT_FALSE(icon.OpenContent()) << "no content";
    // Backslashes and different letter case again. The path recorded by the opener must be the
    // real one, Carta.pdf, as the comparison with doc shows.
    icon.SetContentPath(dir.path().replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\carta.PDF"));
    EXPECT_TRUE(icon.OpenContent());
    // Refused are a file with the execute bit, a .desktop launcher even without that bit, a folder
    // and a file that does not exist.
    for (const QString& refused : {exe, launcher, dir.path(), dir.filePath(QStringLiteral("none.pdf"))}) {
        icon.SetContentPath(refused);
        EXPECT_FALSE(icon.OpenContent()) << refused.toStdString();
    }
    // Only the one document reached the opener, so the refusals above happened before it was
    // called.
    ASSERT_EQ(fake.opened.size(), 1);
    EXPECT_EQ(fake.opened[0], doc);
    SetShellOpener(previous);
}
