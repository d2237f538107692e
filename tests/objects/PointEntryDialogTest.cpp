// The point editor and the UTM, reference point, XY and chain dialogs driven
// offscreen through their controls.
#include "config/ui/MaskedEdit.h"
#include "objects/Utmposcfg.h"
#include "objects/Waypoint.h"
#include "objects/ui/TOutroApartirForm.h"
#include "objects/ui/TPointEditForm.h"
#include "objects/ui/TRefPtCfgDlg.h"
#include "objects/ui/TUTMPosCfgDlg.h"
#include "objects/ui/TXYPosCfgDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Stricter than ==, which takes 0.0 and -0.0 as equal. It shows that a coordinate was left alone
// rather than written out as text and read back.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class PointEntryDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptied before as well as after each test, so waypoints left by another test cannot
        // shift the counts and indexes checked here.
        testsupport::EmptyObjectLists();
        // The masks depend on the coordinate settings, so they are built after the `settings`
        // member exists and before a dialog is made.
        BuildEditMasks(Settings);
    }
    void TearDown() override { testsupport::EmptyObjectLists(); }

    // Runs the dialog modally; `drive` acts on it once it shows.
    static int Exec(QDialog& dialog, const std::function<void()>& drive)
    {
        // Queued before exec() blocks, so it fires inside the dialog's own event loop. Capturing
        // by reference is sound because exec() does not return until the dialog has ended.
        QTimer::singleShot(0, &dialog, [&] {
            drive();
            // A failed ASSERT inside `drive` leaves just that function. Rejecting a dialog still
            // open keeps such a failure from hanging the run.
            if (dialog.isVisible())
                dialog.reject();
        });
        return dialog.exec();
    }

    DefaultObjectSettings settings;
    // Declared before the canvas, which is built on it: members are constructed in this order and
    // destroyed in reverse.
    ViewServices services;
    GeoCanvas canvas{services};
};

} // namespace

// OK without an edit must not round the point to what the fields can show. The coordinates have
// far more digits than the 0 to 3 decimals tried, so a value read back from the text would fail
// the bit comparison.
TEST_F(PointEntryDialogs, PointEditorOkWithoutEditGivesThePointBack)
{
    const double lat = -22.912345678912345, lon = -43.15432198765432;
    for (int format : {0, 1})
        for (int decimals : {0, 1, 2, 3}) {
            Settings.CoordinateFormat = format;
            Settings.CoordinatesDecPlaces = decimals;
            // Rebuilt after the format and decimals change and before the form is created, so that
            // the masks match the pair under test.
            BuildEditMasks(Settings);
            TPointEditForm form(nullptr, &canvas);
            // Set after construction, so the form can fill its fields from them no earlier than
            // this; by the time `drive` runs they are filled.
            form.PointLatitude = lat;
            form.PointLongitude = lon;
            const int result = Exec(form, [&] {
                EXPECT_EQ(form.windowTitle(), QStringLiteral("Editor de ponto"));
                EXPECT_EQ(form.ComboBox1->count(), 1320);
                EXPECT_EQ(form.Edit3->text(), DisplayDecimalPoint(QStringLiteral("0.000")));
                form.Button1->click();
            });
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(SameBits(form.PointLatitude, lat)) << format << " " << decimals;
            EXPECT_TRUE(SameBits(form.PointLongitude, lon)) << format << " " << decimals;
        }
}

// The steps share one open form, and each starts from the position the one before it left, so
// their order matters.
TEST_F(PointEntryDialogs, PointEditorTypedTextsMoveThePoint)
{
    const double lat = -22.912345678912345, lon = -43.15432198765432;
    TPointEditForm form(nullptr, &canvas);
    form.PointLatitude = lat;
    form.PointLongitude = lon;
    const int result = Exec(form, [&] {
        // The latitude typed into its mask; the longitude stays as it was.
        form.MaskEdit1->setFocus();
        form.MaskEdit1->selectAll();
        // Read through the mask as 23 degrees, 30.000 minutes, south: -(23 + 30 / 60) = -23.5.
        // Real key events are sent, as the mask acts on typing.
        QTest::keyClicks(form.MaskEdit1, QStringLiteral("2330000S"));
        EXPECT_EQ(MaskedEditValue(*form.MaskEdit1, Settings.LatEditMask.toQString()), QStringLiteral("2330000S"));
        EXPECT_DOUBLE_EQ(form.PointLatitude, -23.5);
        // Editing one coordinate must not reread the other from its rounded text.
        EXPECT_TRUE(SameBits(form.PointLongitude, lon));
        // One edit refreshes the other notations too: -23.5 is shown as decimal degrees and as 23
        // degrees, 30 minutes and 00.000 seconds south.
        EXPECT_EQ(form.Edit5->text(), DisplayDecimalPoint(QStringLiteral("-23.500000")));
        EXPECT_EQ(form.Edit7->text(), QStringLiteral("23"));
        EXPECT_EQ(form.Edit9->text(), DisplayDecimalPoint(QStringLiteral("00.000''S")));
        // "nan" is no latitude: nothing changes.
        form.Edit5->setText(QStringLiteral("nan"));
        // Qt's own text conversion accepts "nan" as a number, so a successful conversion is not
        // enough to take the value.
        EXPECT_DOUBLE_EQ(form.PointLatitude, -23.5);
        // A comma reads as the decimal point.
        form.Edit5->setText(QStringLiteral("-23,25"));
        EXPECT_DOUBLE_EQ(form.PointLatitude, -23.25);
        EXPECT_TRUE(SameBits(form.PointLongitude, lon));
        // Minutes retyped keep the hemisphere the letter shows.
        form.Edit8->setText(QStringLiteral("45"));
        // From -23.25 the degrees stay 23 and the sign comes from the S: -(23 + 45 / 60) = -23.75.
        // Adding the minutes to a signed -23 would give -22.25.
        EXPECT_NEAR(form.PointLatitude, -23.75, 1e-12);
        // UTM without a band letter changes nothing; with one it moves.
        const double before = form.PointLatitude;
        form.ComboBox1->setEditText(QStringLiteral("23"));
        EXPECT_DOUBLE_EQ(form.PointLatitude, before);
        // Northing and easting go in while the zone still lacks its band, so the three are taken
        // together once "23K" completes them. Southern northings count down from 10,000,000,
        // putting this point 2,535 km south of the equator, and the easting is 190 km east of the
        // zone's 45 W meridian.
        form.Edit1->setText(QStringLiteral("7465000"));
        form.Edit2->setText(QStringLiteral("690000"));
        form.ComboBox1->setEditText(QStringLiteral("23K"));
        EXPECT_NEAR(form.PointLatitude, -22.91, 0.01);
        EXPECT_NEAR(form.PointLongitude, -43.15, 0.01);
        // Displacement twice 1 M east; the fields keep their values.
        form.Edit3->setText(QStringLiteral("1"));
        form.Edit4->setText(QStringLiteral("090"));
        // Due east keeps the latitude, so the expected point can combine the present latitude with
        // the longitude saved here. Two clicks of 1 M must equal one run of 2 M.
        const double from = form.PointLongitude;
        form.Button3->click();
        form.Button3->click();
        GeoPoint expected(form.PointLatitude, from);
        expected.RhumbDestination(2, 90);
        EXPECT_NEAR(form.PointLongitude, expected.Lon.Degrees(), 1e-9);
        EXPECT_EQ(form.Edit3->text(), QStringLiteral("1"));
        // The up arrow raises the latitude one step of the minutes' last decimal.
        const double lat0 = form.PointLatitude;
        form.UpDown1->stepUp();
        // The bound is a little over 0.0015 minute: one step of 0.001 plus half a step, should the
        // start be rounded to the shown decimals first.
        EXPECT_NEAR(form.PointLatitude, lat0, 0.0016 / 60);
        // In the south, raising the latitude means fewer minutes, so a step that merely added to
        // the minutes would go down and fail here.
        EXPECT_GT(form.PointLatitude, lat0 - 1e-12);
        // The box stands at 500 after the step: it does not hold the latitude itself.
        EXPECT_EQ(form.UpDown1->value(), 500);
        form.Button1->click();
    });
    EXPECT_EQ(result, 1);
}

// A UTM position typed key by key: each partial entry is refused as it comes,
// and OK says why the finished one is refused instead of closing on whatever
// half-typed state was taken last.
TEST_F(PointEntryDialogs, PointEditorOkRefusesAUtmEntryOutsideItsBand)
{
    // Collects the messages the dialogs raise, so the tests can check by count that a refusal was
    // reported once and that nothing else was.
    MessagesDouble messages;
    const double lat = 28.99378, lon = -47.131;
    TPointEditForm form(nullptr, &canvas);
    form.PointLatitude = lat;
    form.PointLongitude = lon;
    const int result = Exec(form, [&] {
        QLineEdit* zone = form.ComboBox1->lineEdit();
        ASSERT_NE(zone, nullptr);
        zone->selectAll();
        // S is the band letter here, not south. Band S covers 32 to 40 N, while a northing of
        // 7,395,000 counted from the equator lies near 67 N, so the finished entry contradicts
        // itself.
        QTest::keyClicks(zone, QStringLiteral("23S"));
        form.Edit1->selectAll();
        QTest::keyClicks(form.Edit1, QStringLiteral("7395000"));
        form.Edit2->selectAll();
        QTest::keyClicks(form.Edit2, QStringLiteral("333000"));
        form.Button1->click();
        // One message in all: the partial entries refused during typing raised none, and OK raised
        // this one.
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions().front().text, QStringLiteral("Posição fora da banda S"));
        EXPECT_TRUE(form.isVisible()) << "the editor stays open on a refused entry";
        // the band the northing lies in is taken, whole
        zone->selectAll();
        // Just the zone is retyped, the northing and easting still standing in their fields.
        // Counted from 10,000,000 in the south, the same northing is about 23.5 S, inside band K.
        QTest::keyClicks(zone, QStringLiteral("23K"));
        form.Button1->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messages.Questions().size(), 1);
    // The reference reads the same three texts in one go, so a form that kept a position from a
    // half-typed entry would differ from it.
    const UtmReading expected = ReadUtmPosition("23K", "7395000", "333000", UtmWgs84);
    ASSERT_TRUE(expected.ok);
    EXPECT_DOUBLE_EQ(form.PointLatitude, expected.latitude);
    EXPECT_DOUBLE_EQ(form.PointLongitude, expected.longitude);
}

// "Deslocar" and OK read the displacement fields whole: a text that does not
// read is named and moves nothing; a displacement typed and not applied is
// not dropped without a word.
TEST_F(PointEntryDialogs, PointEditorDisplacementIsReadWhole)
{
    MessagesDouble messages;
    const double lat = -22.91, lon = -43.15;
    TPointEditForm form(nullptr, &canvas);
    form.PointLatitude = lat;
    form.PointLongitude = lon;
    const int result = Exec(form, [&] {
        // Taken before any displacement, as the yardstick for "nothing moved" after each refusal.
        const QString mask = form.MaskEdit1->text();
        form.Edit3->selectAll();
        // Begins with a valid number on purpose: taking the leading 1 and dropping the rest would
        // move the point.
        QTest::keyClicks(form.Edit3, QStringLiteral("1x"));
        form.Button3->click();
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions().back().text,
                  QStringLiteral("Dist.: \"1x\" não é um número (vírgula ou ponto como separador decimal)."));
        EXPECT_EQ(form.MaskEdit1->text(), mask) << "nothing moved";
        form.Button1->click();
        ASSERT_EQ(messages.Questions().size(), 2);
        // OK checks the fields as "Deslocar" does, with the same wording, and does not close on an
        // unreadable distance.
        EXPECT_EQ(messages.Questions().back().text, messages.Questions().front().text);
        ASSERT_TRUE(form.isVisible());

        form.Edit3->selectAll();
        // The distance reads now, so the course is what gets refused.
        QTest::keyClicks(form.Edit3, QStringLiteral("60"));
        form.Edit4->selectAll();
        QTest::keyClicks(form.Edit4, QStringLiteral("380"));
        form.Button3->click();
        ASSERT_EQ(messages.Questions().size(), 3);
        EXPECT_EQ(messages.Questions().back().text, QStringLiteral("Rumo: 380 fora da faixa de 0 a 360."));
        EXPECT_EQ(form.MaskEdit1->text(), mask);

        form.Edit4->selectAll();
        // Both fields are valid from here. OK still refuses, because 60 M is typed but has not
        // been applied.
        QTest::keyClicks(form.Edit4, QStringLiteral("0"));
        form.Button1->click();
        ASSERT_EQ(messages.Questions().size(), 4);
        EXPECT_EQ(messages.Questions().back().text,
                  QStringLiteral("Deslocamento não aplicado: pressione \"Deslocar\" ou volte a distância a zero."));
        ASSERT_TRUE(form.isVisible());
        // 60 M north, with the comma as Brazilians type it: one degree
        form.Edit3->selectAll();
        QTest::keyClicks(form.Edit3, QStringLiteral("60,0"));
        form.Button3->click();
        // No new message, so the count stays at four.
        EXPECT_EQ(messages.Questions().size(), 4);
        // OK closes this time although the distance is not back at zero: what counts is whether
        // the displacement was applied, not whether the field is empty of one.
        form.Button1->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(messages.Questions().size(), 4);
    EXPECT_NEAR(form.PointLatitude, lat + 1.0, 1e-9);
    EXPECT_NEAR(form.PointLongitude, lon, 1e-9);
}

// Cancel and the close box end with different results, 2 and 0, and neither can be mistaken for
// the 1 of OK. The same form is run twice.
TEST_F(PointEntryDialogs, PointEditorCancelAndCloseBoxKeepTheCallersValue)
{
    TPointEditForm form(nullptr, &canvas);
    form.PointLatitude = 10;
    form.PointLongitude = 20;
    EXPECT_EQ(Exec(form, [&] { form.Button2->click(); }), 2);
    EXPECT_EQ(Exec(form, [&] { form.close(); }), 0);
}

TEST_F(PointEntryDialogs, PointEditorPicksTheChosenWaypointEvenWhenNamesRepeat)
{
    WaypointList.Append(new WayPoint(-22.5, -43.5, 0, QStringLiteral("004")));
    WaypointList.Append(new WayPoint(-23.25, -44.25, 0, QStringLiteral("004")));
    TPointEditForm form(nullptr, &canvas);
    Exec(form, [&] {
        // Two waypoints and one entry ahead of them, so waypoint n of the list is entry n + 1.
        // With equal names, the position of the entry is what tells them apart.
        ASSERT_EQ(form.ComboBox3->count(), 3);
        EXPECT_EQ(form.ComboBox3->currentIndex(), -1);
        form.ComboBox3->setCurrentIndex(2);
        // Called by hand because setCurrentIndex does not emit `activated`, Qt's signal for a
        // choice made by the user.
        form.ComboBox3Change();
        EXPECT_DOUBLE_EQ(form.PointLatitude, -23.25);
        EXPECT_DOUBLE_EQ(form.PointLongitude, -44.25);
        // The first "004" removed while the dialog is open: its entry does nothing.
        WaypointList.DeleteAt(0);
        // Entry 1 stood for the waypoint just deleted. An entry can outlive its waypoint, so the
        // handler must not rely on the object still being there.
        form.ComboBox3->setCurrentIndex(1);
        form.ComboBox3Change();
        EXPECT_DOUBLE_EQ(form.PointLatitude, -23.25);
        form.Button1->click();
    });
}

TEST_F(PointEntryDialogs, UtmDialogSaysWhyAndMakesWaypointsOnTheViewAskedForAtCria)
{
    // The dialog gets a function returning the view, not the view itself. `current` is captured by
    // reference and changed between clicks, so the test sees which view is in force at the moment
    // of "Cria".
    GeoCanvas* current = nullptr;
    int repaints = 0;
    TUTMPosCfgDlg dialog(nullptr, [&] { return current; }, [&] { ++repaints; });
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Cria waypoint em UTM"));
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("23K"));
    EXPECT_EQ(dialog.ComboBox2->currentText(), QStringLiteral("WGS-84"));
    EXPECT_EQ(dialog.Edit2->text(), QStringLiteral("0"));
    // Shown without exec(): the clicks below run their handlers directly, and the test goes on
    // between them.
    dialog.show();
    // The initial zeros make nothing.
    current = &canvas;
    // A view is already available here, so the refusal can come from nothing but the entry.
    dialog.Button1->click();
    EXPECT_FALSE(dialog.Label5->text().isEmpty());
    EXPECT_EQ(WaypointList.Count(), 0);

    // The same northing as in the good entry further down, with a band it does not lie in. The
    // label gives the reason and the list stays empty.
    dialog.ComboBox1->setEditText(QStringLiteral("23S"));
    dialog.Edit2->setText(QStringLiteral("7465000"));
    dialog.Edit3->setText(QStringLiteral("690000"));
    dialog.Edit1->setText(QStringLiteral("Pão*"));
    dialog.Button1->click();
    EXPECT_EQ(dialog.Label5->text(), QStringLiteral("Posição fora da banda S"));
    EXPECT_EQ(WaypointList.Count(), 0);

    // A waypoint needs a name.
    dialog.ComboBox1->setEditText(QStringLiteral("23K"));
    // The position is valid now, which leaves the blank name as the one reason to refuse.
    dialog.Edit1->setText(QStringLiteral(" "));
    dialog.Button1->click();
    EXPECT_EQ(dialog.Label5->text(), QStringLiteral("Dê um nome ao waypoint."));
    EXPECT_EQ(WaypointList.Count(), 0);
    dialog.Edit1->setText(QStringLiteral("Pão*"));

    // No chart window at "Cria": nothing made, and later "Cria" still works.
    current = nullptr;
    dialog.ComboBox1->setEditText(QStringLiteral("23K"));
    dialog.Button1->click();
    EXPECT_EQ(WaypointList.Count(), 0);
    current = &canvas;
    dialog.Button1->click();
    // Stops the test if nothing was made, since entry 0 is read below.
    ASSERT_EQ(WaypointList.Count(), 1);
    // Four refused clicks came before this one, and none of them asked for a repaint.
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(dialog.isVisible()) << "stays open for the next";
    WayPoint* w = WaypointList.GetAt(0);
    // The asterisk typed in "Pão*" does not reach the stored name.
    EXPECT_EQ(w->GetName(), QStringLiteral("Pão"));
    double lat = 0, lon = 0;
    w->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -22.91, 0.01);
    EXPECT_NEAR(lon, -43.15, 0.01);
    EXPECT_EQ(w->ArrivalRadius(), 0.0);
    // The label that gave the refusals now reports the point made, so the user can check it with
    // the dialog still open.
    EXPECT_TRUE(dialog.Label5->text().startsWith(DisplayDecimalPoint(QStringLiteral("23K N=7465000 E=690000 -> -22.9"))));
    EXPECT_TRUE(dialog.Label5->text().endsWith(QStringLiteral(" WGS-84")));
}

TEST_F(PointEntryDialogs, ReferencePointResultsAndCloseBox)
{
    // Passed by address to three dialogs in turn. The last one's OK writes the new position into
    // it.
    GeoPoint point(-22.5, -43.25);
    {
        TRefPtCfgDlg dialog(nullptr, &point);
        // Checked before the dialog runs: the constructor already fills the mask, -22.5 giving 22
        // degrees 30.000 minutes south.
        EXPECT_EQ(MaskedEditValue(*dialog.MaskEdit1, Settings.LatEditMask.toQString()), QStringLiteral("2230000S"));
        // The close box gives 2 here, while the point editor answers it with 0, so callers cannot
        // treat the two dialogs' results alike.
        EXPECT_EQ(Exec(dialog, [&] { dialog.close(); }), 2) << "the close box is Cancela";
    }
    {
        TRefPtCfgDlg dialog(nullptr, &point);
        EXPECT_EQ(Exec(dialog, [&] { dialog.Button3->click(); }), 3);
    }
    {
        TRefPtCfgDlg dialog(nullptr, &point);
        const int result = Exec(dialog, [&] {
            // 23 degrees 45.000 minutes south is -23.75. The longitude mask is not touched, and
            // the longitude must come out as it went in.
            dialog.MaskEdit1->setText(QStringLiteral("2345000S"));
            dialog.Button1->click();
        });
        EXPECT_EQ(result, 1);
        EXPECT_DOUBLE_EQ(point.Lat.Degrees(), -23.75);
        EXPECT_DOUBLE_EQ(point.Lon.Degrees(), -43.25);
    }
}

TEST_F(PointEntryDialogs, XYDialogReadsMagnitudesInTheUserUnit)
{
    // Kilometres in a mile. The unit settings come before the dialog is built, because its
    // constructor already writes "0.000 km".
    Settings.DistanceFactor = 1.852;
    Settings.DistancesDecPlaces = 3;
    Settings.DistanceUnitLabel = QStringLiteral("km");
    MessagesDouble messages;
    TXYPosCfgDlg dialog(nullptr);
    EXPECT_EQ(dialog.Edit1->text(), DisplayDecimalPoint(QStringLiteral("0.000 km")));
    const int result = Exec(dialog, [&] {
        // The name is filled in first, so that the distance is the only thing wrong in the loop.
        dialog.Edit3->setText(QStringLiteral("XY1"));
        // Three ways to fail: a word the number conversion would accept, plain text, and a number
        // followed by a unit.
        for (const char* typed : {"nan", "abc", "2 M"}) {
            dialog.Edit1->setText(QString::fromUtf8(typed));
            dialog.Button1->click();
            EXPECT_TRUE(dialog.isVisible()) << "a distance that does not read keeps the dialog open";
            ASSERT_FALSE(messages.Questions().isEmpty());
            EXPECT_EQ(messages.Questions().last().text,
                      QStringLiteral("Dist.X: \"%1\" não é um número (vírgula ou ponto como separador decimal).")
                          .arg(QString::fromUtf8(typed)));
        }
        // Now the distance reads and the name is blank, so the message must change to the one
        // about the name.
        dialog.Edit1->setText(QStringLiteral("1"));
        dialog.Edit3->setText(QStringLiteral("  "));
        dialog.Button1->click();
        EXPECT_TRUE(dialog.isVisible()) << "a waypoint needs a name";
        EXPECT_EQ(messages.Questions().last().text, QStringLiteral("Dê um nome ao waypoint."));
        // Typed in kilometres and returned in miles: 1.852 / 1.852 = 1 and 3.704 / 1.852 = 2. The
        // minus sign is dropped, as the direction comes from the quadrant.
        dialog.Edit1->setText(QStringLiteral("-1,852"));
        dialog.Edit2->setText(QStringLiteral("3.704"));
        // Indexes start at 0 and quadrants at '1', so index 2 comes back as '3'.
        dialog.ComboBox1->setCurrentIndex(2);
        dialog.Edit3->setText(QStringLiteral("XY1"));
        dialog.Button1->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_DOUBLE_EQ(dialog.XDistance, 1.0);
    EXPECT_DOUBLE_EQ(dialog.YDistance, 2.0);
    EXPECT_EQ(dialog.Quadrant, '3');
    EXPECT_EQ(dialog.WaypointName, QStringLiteral("XY1"));
}

TEST_F(PointEntryDialogs, ChainFromAWaypoint)
{
    Settings.DistanceFactor = 1.0;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    canvas.AddNamedWaypoint(QStringLiteral("000"), -22.9, -43.2, false);
    WayPoint* start = WaypointList.GetAt(0);
    // Armed before the call, because ChainFromWaypoint blocks in its own modal form. The test has
    // no pointer to that form and finds it as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        auto* chain = static_cast<TOutroApartirForm*>(form);
        EXPECT_EQ(chain->Label3->text(), QStringLiteral("M"));
        EXPECT_EQ(chain->Edit2->text(), DisplayDecimalPoint(QStringLiteral("000.0")));
        chain->Edit1->setText(QStringLiteral("0,5"));
        chain->Edit2->setText(QStringLiteral("090"));
        chain->UpDown1->setValue(2);
        chain->Button1->click();
    });
    EXPECT_TRUE(ChainFromWaypoint(nullptr, canvas, start));
    // The start and three new ones, with the box set to 2. The names count on from "000".
    ASSERT_EQ(WaypointList.Count(), 4);
    EXPECT_EQ(WaypointList.GetAt(1)->GetName(), QStringLiteral("001"));
    EXPECT_EQ(WaypointList.GetAt(3)->GetName(), QStringLiteral("003"));
    GeoPoint from(-22.9, -43.2);
    double lat = 0, lon = 0;
    WaypointList.GetAt(3)->GetPositionDegrees(lat, lon);
    // Each link starts where the previous one ended: 3 links of 0.5 M put the last waypoint 1.5 M
    // from the start.
    EXPECT_NEAR(from.RhumbDistance(GeoPoint(lat, lon)), 1.5, 1e-9);

    // A waypoint that is gone by the time the form closes makes nothing.
    QTimer::singleShot(0, [] {
        auto* chain = static_cast<TOutroApartirForm*>(QApplication::activeModalWidget());
        // The start leaves the list while the form is open, so `start` must not be followed after
        // the form closes without first finding it in the list.
        WaypointList.DeleteAt(0);
        chain->Edit1->setText(QStringLiteral("1"));
        chain->Button1->click();
    });
    EXPECT_FALSE(ChainFromWaypoint(nullptr, canvas, start));
    // Four less the one deleted: the accepted form added nothing, in line with the false result.
    EXPECT_EQ(WaypointList.Count(), 3);
}

TEST_F(PointEntryDialogs, TheListsUtmDialogIsItsOwnWhileTheMenusShows)
{
    // No repaint function is given here, and "Cria" has to work without one.
    TUTMPosCfgDlg menus(nullptr, [&] { return &canvas; }, nullptr);
    menus.show();
    menus.Edit2->setText(QStringLiteral("7465000"));
    menus.Edit3->setText(QStringLiteral("690000"));
    QTimer::singleShot(0, [] {
        // The menu's dialog is also visible but not modal, so the active modal widget can only be
        // the one opened from the list.
        auto* list = static_cast<TUTMPosCfgDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Edit2->text(), QStringLiteral("0")) << "a fresh dialog, not the menu's";
        list->Edit2->setText(QStringLiteral("7460000"));
        list->Edit3->setText(QStringLiteral("680000"));
        list->Edit1->setText(QStringLiteral("L"));
        list->Button1->click();
        // "Cria" leaves the dialog open, so it has to be closed here or ShowUtmWaypointDialog
        // would not return.
        list->close();
    });
    ShowUtmWaypointDialog(nullptr, &canvas);
    ASSERT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(WaypointList.GetAt(0)->GetName(), QStringLiteral("L"));
    EXPECT_TRUE(menus.isVisible());
    EXPECT_FALSE(menus.isModal());
    menus.Edit1->setText(QStringLiteral("M"));
    // The menu's dialog still holds the northing and easting typed before the other one opened,
    // and makes its own waypoint from them.
    menus.Button1->click();
    ASSERT_EQ(WaypointList.Count(), 2);
    EXPECT_EQ(WaypointList.GetAt(1)->GetName(), QStringLiteral("M"));
}
