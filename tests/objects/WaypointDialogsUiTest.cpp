// The waypoint properties dialog, the waypoint list and the coordinate
// picker driven through their controls.
#include "config/ui/MaskedEdit.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/ui/ProgramDialogs.h"
#include "objects/ui/TWaypointCfgDlg.h"
#include "objects/ui/TWaypointsListDlg.h"
#include "objects/ui/TWptPickDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "GridEditing.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "WaypointSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// The fixture fills the global waypoint list through the canvas and lets each test open dialogs on
// it. The first position has more digits than the edit masks can show, so a dialog that wrote its
// own text back would change it. The second, 23.5 S 43.25 W, falls on whole minutes and gives
// round mask texts.
class WaypointDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Units and masks come first because the dialogs take their texts and input masks from the
        // global Settings.
        UseWaypointTestUnits();
        canvas.AddNamedWaypoint(QStringLiteral("001"), -22.91234567891, -43.15432198765, false);
        canvas.AddNamedWaypoint(QStringLiteral("002"), -23.5, -43.25, false);
    }
    // The waypoint list is global and outlives the fixture. Left filled, it would give the next
    // test's W(0) a waypoint from this one. TearDown runs before the members are destroyed, so the
    // canvas still exists while the list is emptied.
    void TearDown() override { testsupport::EmptyObjectLists(); }
    // Looks the waypoint up anew on each call, so after a removal the same index names the next
    // waypoint. The result of GetAt is dereferenced unchecked: i must be below the list's count.
    WayPoint& W(int i) { return *WaypointList.GetAt(i); }

    static QLineEdit* OpenEditor(TWaypointsListDlg& dialog, int row, int column)
    {
        return OpenCellEditor(*dialog.StringGrid1, row, column);
    }

    DefaultObjectSettings settings;
    // Declared before the canvas, which is constructed with a reference to it. Members are built
    // in this order and destroyed in reverse, so the services outlive the canvas.
    ViewServices services;
    GeoCanvas canvas{services};
};

bool SameBits(double a, double b)
{
    // Compares the stored bytes, which is stricter than ==: 0.0 and -0.0 differ here, and a value
    // that went through text and lost its last digits is caught.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

// OK on untouched controls must leave the waypoint's own numbers, not the rounded ones on show.
// With three decimals of a minute, 22.91234567891 shows as 22 degrees 54.741 minutes, and reading
// that back would give 22.91235. The loops try both formats with zero to three decimals.
TEST_F(WaypointDialogs, PropertiesOkWithoutEditChangesNoBit)
{
    for (int format = 0; format < 2; ++format)
        for (int decimals = 0; decimals <= 3; ++decimals) {
            Settings.CoordinateFormat = format;
            Settings.CoordinatesDecPlaces = decimals;
            Settings.DistancesDecPlaces = decimals;
            // The masks depend on the format and decimals just set. Without this call the dialog
            // would be built with the masks of the previous pass.
            BuildEditMasks(Settings);
            WayPoint& w = W(0);
            // Six decimals, where at most three are shown: taken back from its text at three
            // decimals, the radius would become 0.054.
            w.SetArrivalRadius(0.054321);
            double lat0 = 0, lon0 = 0;
            w.GetPositionDegrees(lat0, lon0);
            TWaypointCfgDlg dialog(nullptr, &w, &canvas);
            dialog.Button1->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            double lat = 0, lon = 0;
            w.GetPositionDegrees(lat, lon);
            EXPECT_TRUE(SameBits(lat, lat0) && SameBits(lon, lon0)) << format << " " << decimals;
            EXPECT_EQ(w.ArrivalRadius(), 0.054321);
        }
}

// The same edits are made twice, first ended by the close box and then by Button1, so that only
// the way out differs. The first dialog lives in its own block and is destroyed before the second
// reads the waypoint.
TEST_F(WaypointDialogs, PropertiesTypedTextsApplyOnOkOnly)
{
    WayPoint& w = W(1);
    // This is the code of the last entry in the symbol table, which is why the list is expected to
    // open on its last row.
    w.externalSymbol = 16402;
    {
        TWaypointCfgDlg dialog(nullptr, &w, &canvas);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Propriedades do Waypoint"));
        EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("16402"));
        EXPECT_EQ(dialog.ListBox1->currentRow(), dialog.ListBox1->count() - 1);
        // The value leaves out the mask's separators: 23 degrees, 30 minutes, 000 thousandths and
        // the hemisphere letter run together as 2330000S.
        EXPECT_EQ(MaskedEditValue(*dialog.MaskEdit1, Settings.LatEditMask.toQString()), QStringLiteral("2330000S"));
        dialog.Edit3->selectAll();
        // Keys are sent one by one to see the box drop the slash and the question mark as they are
        // typed, which leaves Boia.
        QTest::keyClicks(dialog.Edit3, QStringLiteral("B/o?ia"));
        EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("Boia"));
        dialog.MaskEdit1->setFocus();
        dialog.MaskEdit1->setCursorPosition(0);
        // Seven digits typed from position 0 replace 2330000 and leave the S after them alone, so
        // the field reads 22 degrees 15.500 minutes south.
        QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("2215500"));
        dialog.Edit1->setText(QStringLiteral("0,2 M"));
        // Button5 changes only the text to -1, the code for no symbol. The waypoint itself still
        // holds 16402 when the dialog is cancelled.
        dialog.Button5->click();
        EXPECT_EQ(dialog.Edit4->text(), QStringLiteral("-1"));
        // the close box is a cancel
        dialog.show();
        dialog.close();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(w.GetName(), QStringLiteral("002"));
        EXPECT_EQ(w.externalSymbol, 16402);
    }
    TWaypointCfgDlg dialog(nullptr, &w, &canvas);
    dialog.Edit3->setText(QStringLiteral("Boia"));
    dialog.MaskEdit1->setCursorPosition(0);
    QTest::keyClicks(dialog.MaskEdit1, QStringLiteral("2215500"));
    dialog.Edit1->setText(QStringLiteral("0,2 M"));
    dialog.Button5->click();
    dialog.Button1->click();
    double lat = 0, lon = 0;
    w.GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -(22 + 15.5 / 60), 1e-12);
    // The longitude was not typed, so it is compared exactly: applying a new latitude must not
    // rewrite the other coordinate. The latitude was worked out from text, as -(22 + 15.5 / 60),
    // and gets a small tolerance.
    EXPECT_EQ(lon, -43.25);
    EXPECT_EQ(w.GetName(), QStringLiteral("Boia"));
    EXPECT_DOUBLE_EQ(w.ArrivalRadius(), 0.2);
    EXPECT_EQ(w.externalSymbol, -1);
}

// Button3 depends on the EditPoint callback: it is disabled in a dialog that has none and enabled
// in one given the callback before it is shown.
TEST_F(WaypointDialogs, PointEditorAndNavigationButton)
{
    WayPoint& w = W(0);
    TWaypointCfgDlg dialog(nullptr, &w, &canvas);
    dialog.show();
    EXPECT_FALSE(dialog.Button3->isEnabled()) << "no point editor wired";
    dialog.close();
    TWaypointCfgDlg edited(nullptr, &w, &canvas);
    double given = 0;
    // The callback receives the position by reference, overwrites it and returns true to have the
    // change taken. The latitude it was handed is kept in given for the check below.
    edited.EditPoint = [&given](double& lat, double& lon) {
        given = lat;
        lat = -24.123456789;
        lon = -45.987654321;
        return true;
    };
    edited.show();
    ASSERT_TRUE(edited.Button3->isEnabled());
    edited.Button3->click();
    // The tolerance leaves room for a latitude taken from the mask, where rounding to a thousandth
    // of a minute can shift it by up to 0.0000083 degrees.
    EXPECT_NEAR(given, -22.91234567891, 1e-4);
    EXPECT_EQ(edited.NAVSpeedButton->text(), QStringLiteral("Navegar para"));
    // Unlike the other edits this one does not wait for OK: the active waypoint changes on the
    // click, and the caption turns into the offer to cancel.
    edited.NAVSpeedButton->click();
    EXPECT_EQ(ActiveWaypoint, &w) << "navigation applies at once";
    EXPECT_EQ(edited.NAVSpeedButton->text(), QStringLiteral("Cancelar navegação"));
    edited.Button1->click();
    double lat = 0, lon = 0;
    w.GetPositionDegrees(lat, lon);
    // A point from the callback is kept to the last bit although the mask cannot show it:
    // 24.123456789 would read as 24 degrees 07.407 minutes.
    EXPECT_EQ(lat, -24.123456789);
    EXPECT_EQ(lon, -45.987654321);
}

// Two dialogs lose their waypoint while open: first the modal properties dialog, then the list
// with a cell editor active. Neither may write to the object that is gone.
TEST_F(WaypointDialogs, WaypointRemovedUnderOpenDialogsIsLeftAlone)
{
    ProgramDialogs dialogs(nullptr);
    // The previous dialogs are kept and put back at the end, because the ones installed here are a
    // local object and the global pointer would outlast them.
    ObjectDialogs* previous = SetObjectDialogs(&dialogs);
    // the properties dialog through EditProperties, its waypoint removed while it shows
    bool closed = false;
    QObject timers; // the timers go with the test
    // Both timers are started before EditProperties, which blocks in the modal dialog's own event
    // loop. The first fires inside that loop and removes the waypoint being edited.
    QTimer::singleShot(50, &timers, [&] { canvas.RemoveWaypoint(0); });
    // A fallback: if the dialog is still open after three seconds it is closed from here, so the
    // test fails on closed instead of hanging. When the test ends sooner, the context object is
    // destroyed and the callback, which refers to locals, does not run.
    QTimer::singleShot(3000, &timers, [&] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            open->close();
            closed = true;
        }
    });
    EXPECT_FALSE(W(0).GetName().isEmpty());
    EXPECT_FALSE(WaypointList.GetAt(0)->EditProperties(0));
    EXPECT_FALSE(closed) << "the dialog closed itself";
    // What remains is the waypoint named 002, now at index 0. The second half works on that one.
    EXPECT_EQ(WaypointList.Count(), 1);

    // the list with a cell editor open when its waypoint goes
    TWaypointsListDlg list(nullptr, &canvas);
    QLineEdit* editor = OpenEditor(list, 0, WptColumnName);
    ASSERT_NE(editor, nullptr);
    // The waypoint goes while its name is being edited. The keys that follow still ask for a
    // commit, which must find no waypoint to rename and no row to bring back.
    canvas.RemoveWaypoint(0);
    QTest::keyClicks(editor, QStringLiteral("x"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    EXPECT_EQ(WaypointList.Count(), 0);
    EXPECT_EQ(list.StringGrid1->rowCount(), 0);
    SetObjectDialogs(previous);
}

// Goes through the cell editor column by column: a name left alone, changed and blanked, then a
// latitude left alone and typed, then a time to go.
TEST_F(WaypointDialogs, ListShowsRowsAndEditsTheBareName)
{
    // Made active before the list is built, so that the first row carries the ">> " mark that the
    // name editor must leave out.
    canvas.SetActiveWaypoint(&W(0));
    TWaypointsListDlg dialog(nullptr, &canvas);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lista de Waypoints"));
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
    EXPECT_EQ(dialog.StringGrid1->item(0, WptColumnName)->text(), QStringLiteral(">> 001"));
    EXPECT_FALSE(dialog.Button11->isEnabled()) << "no print wired";
    EXPECT_FALSE(dialog.Button12->isEnabled()) << "no UTM entry wired";
    EXPECT_FALSE(dialog.Button9->isVisible());

    QLineEdit* editor = OpenEditor(dialog, 0, WptColumnName);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("001"));
    // Return without typing commits the editor's text. Had the editor opened with the cell's text,
    // the mark would now be part of the name.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    EXPECT_EQ(W(0).GetName(), QStringLiteral("001"));
    EXPECT_EQ(dialog.StringGrid1->item(0, WptColumnName)->text(), QStringLiteral(">> 001"));

    editor = OpenEditor(dialog, 0, WptColumnName);
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Nova"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    EXPECT_EQ(W(0).GetName(), QStringLiteral("Nova"));

    // a blank name is refused in words, the cell shows the name kept, the
    // grid keeps its place on it
    dialog.show();
    // The first pass empties the cell with Delete, since keyClicks with an empty string sends no
    // key at all. The second types three spaces, which count as blank too.
    for (const char* blank : {"", "   "}) {
        // A new double in each pass starts with no questions, so the size of 1 checked below
        // belongs to this blank alone.
        MessagesDouble messages;
        editor = OpenEditor(dialog, 0, WptColumnName);
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        if (*blank)
            QTest::keyClicks(editor, QString::fromUtf8(blank));
        else
            QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits on the next turn
        EXPECT_EQ(W(0).GetName(), QStringLiteral("Nova")) << blank;
        EXPECT_EQ(dialog.StringGrid1->item(0, WptColumnName)->text(), QStringLiteral(">> Nova")) << blank;
        EXPECT_EQ(dialog.StringGrid1->currentRow(), 0) << blank;
        EXPECT_EQ(dialog.StringGrid1->currentColumn(), int(WptColumnName)) << blank;
        ASSERT_EQ(messages.Questions().size(), 1) << blank;
        EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Dê um nome ao waypoint.")) << blank;
        EXPECT_TRUE(dialog.isVisible());
    }

    // an untouched latitude keeps every bit; a typed one applies
    double lat0 = 0, lon0 = 0;
    W(0).GetPositionDegrees(lat0, lon0);
    editor = OpenEditor(dialog, 0, WptColumnLatitude);
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    double lat = 0, lon = 0;
    W(0).GetPositionDegrees(lat, lon);
    EXPECT_TRUE(SameBits(lat, lat0));
    editor = OpenEditor(dialog, 1, WptColumnLatitude);
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    QTest::keyClicks(editor, QStringLiteral("2215500"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    W(1).GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -(22 + 15.5 / 60), 1e-12);

    // a time to go typed under its mask
    editor = OpenEditor(dialog, 1, WptColumnTimeToGo);
    ASSERT_NE(editor, nullptr);
    editor->setCursorPosition(0);
    // The last six digits come back as 02:00:00s. The time must also reach the speed cell of the
    // same row, which may not read 0.0.
    QTest::keyClicks(editor, QStringLiteral("00020000"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    EXPECT_NE(dialog.StringGrid1->item(1, WptColumnSpeed)->text(), QStringLiteral("0.0 nós"));
    EXPECT_EQ(dialog.StringGrid1->item(1, WptColumnTimeToGo)->text(), QStringLiteral("02:00:00s"));
}

// Takes one list through its buttons in turn, each step starting from what the last one left: two
// waypoints, three after the new one, two after the removal and none at the end.
TEST_F(WaypointDialogs, ListCommands)
{
    MessagesDouble messages;
    int utm = 0;
    TWaypointsListDlg dialog(nullptr, &canvas);
    // The hook is set before the grid is filled and the button clicked. Button12 is disabled while
    // nothing is wired to it, and Qt ignores click() on a disabled button.
    dialog.Hooks.NewUtm = [&utm](GeoCanvas*) { ++utm; };
    dialog.FillGrid();
    dialog.Button12->click();
    EXPECT_EQ(utm, 1);
    dialog.Button5->click();
    ASSERT_EQ(WaypointList.Count(), 3);
    EXPECT_EQ(W(2).GetName(), QStringLiteral("??"));
    // Answers are queued before the click because the question is asked and answered inside it. No
    // keeps all three waypoints and the current row, so the next click asks about the same one.
    messages.QueueAnswer(IDNO);
    dialog.StringGrid1->setCurrentCell(2, WptColumnName);
    dialog.Button3->click();
    EXPECT_EQ(WaypointList.Count(), 3);
    messages.QueueAnswer(IDYES);
    dialog.Button3->click();
    EXPECT_EQ(WaypointList.Count(), 2);
    EXPECT_EQ(messages.Questions().back().text, QStringLiteral("Tem certeza que deseja remover o waypoint ?"));
    dialog.StringGrid1->setCurrentCell(1, WptColumnName);
    // Button4 makes the current row's waypoint the active one and ends the dialog with result 1.
    dialog.Button4->click();
    EXPECT_EQ(ActiveWaypoint, &W(1));
    EXPECT_EQ(dialog.result(), 1);
    messages.QueueAnswer(IDYES);
    // Removing all the waypoints takes the active one as well, so ActiveWaypoint has to become
    // null or it would point to a deleted object.
    dialog.Button8->click();
    EXPECT_EQ(WaypointList.Count(), 0);
    EXPECT_EQ(ActiveWaypoint, nullptr);
}

TEST_F(WaypointDialogs, PickerListsPicksAndReverses)
{
    // A second 001 at another place: the two look the same in the lists, and only their
    // coordinates show which one was picked.
    canvas.AddNamedWaypoint(QStringLiteral("001"), -24, -44, false);
    TWptPickDlg dialog(nullptr, &canvas);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Extrator de Coordenadas"));
    ASSERT_EQ(dialog.ComboBox1->count(), 1);
    EXPECT_EQ(dialog.ComboBox1->currentText(), QStringLiteral("Wpts"));
    ASSERT_EQ(dialog.ListBox1->count(), 3);
    dialog.ListBox1->item(2)->setSelected(true);
    dialog.Button3->click();
    // Without clearing, the third entry would still be selected and Button3 would add it again,
    // giving three picks instead of two.
    dialog.ListBox1->clearSelection();
    dialog.ListBox1->item(0)->setSelected(true);
    dialog.Button3->click();
    ASSERT_EQ(dialog.ListBox2->count(), 2);
    EXPECT_EQ(dialog.ListBox2->item(0)->text(), QStringLiteral("001"));
    auto points = dialog.ExtractPoints();
    ASSERT_EQ(points.size(), 2u);
    // The picks keep the order they were made in, third entry then first, so the first point is
    // the later 001 at latitude -24. A lookup by name would have found -22.912 instead.
    EXPECT_EQ(points[0].Lat.Degrees(), -24) << "the second 001 is itself";
    // Button5 reverses the picks, which brings the first 001 to the front.
    dialog.Button5->click();
    EXPECT_NEAR(dialog.ExtractPoints()[0].Lat.Degrees(), -22.91234567891, 1e-12);
    dialog.ListBox2->selectAll();
    dialog.Button4->click();
    EXPECT_EQ(dialog.ListBox2->count(), 0);

    // With no canvas the picker still opens, lists nothing and extracts an empty set.
    TWptPickDlg without(nullptr, nullptr);
    EXPECT_EQ(without.ListBox1->count(), 0);
    EXPECT_TRUE(without.ExtractPoints().empty());
}
