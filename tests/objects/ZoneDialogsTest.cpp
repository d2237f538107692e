// The zone list and the polygon and circle editors driven through their
// controls, offscreen: couplings, what opening and closing leave, the close
// box, a taken name, and zones that go while a dialog or a question is open.
#include "objects/Zone.h"
#include "view/Zoneediting.h"
#include "objects/ui/ProgramDialogs.h"
#include "objects/ui/TCircleEditDlg.h"
#include "objects/ui/TPolyEditDlg.h"
#include "objects/ui/TZonesListDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "GridEditing.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "platform/Numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fixture gives the tests fixed units and two ways to put a zone in the global list through
// the canvas, which is where the zone list dialog and the program dialogs find it.
class ZoneDialogs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With a factor of 1 and no declination, the numbers shown equal the ones stored, so the
        // expected texts can be written down directly.
        Settings.DistanceFactor = 1.0;
        Settings.DistanceUnitLabel = QStringLiteral("M");
        Settings.DistancesDecPlaces = 3;
        Settings.CourseRefLabel = QStringLiteral("T");
        Settings.MagneticDeclination = 0.0;
        // Comes after the settings it reads, and before any editor is made.
        BuildEditMasks(Settings);
    }
    // The zone list is global too, and the tests count on it being empty at the start.
    void TearDown() override { testsupport::EmptyObjectLists(); }

    // Adds a one-degree square and returns the zone from the end of the list, where the canvas has
    // put it. The reference is good only until that zone is removed.
    Zone& AddBox(const QString& name)
    {
        const std::vector<GeoPoint> box{GeoPoint(-23.0, -43.0), GeoPoint(-22.0, -43.0), GeoPoint(-22.0, -42.0),
                                        GeoPoint(-23.0, -42.0)};
        canvas.AddZoneFromPoints(Zone::KindPolygon, name, box, 255, 0, 1, true, false, true, 128, false, false,
                                 false);
        return *ZoneList.GetAt(ZoneList.Count() - 1);
    }
    Zone& AddCircle(const QString& name, double radiusNm)
    {
        const GeoPoint centre(-23.0, -43.0);
        GeoPoint rim = centre;
        // Turns the copy of the centre into a point on the rim, due north of it: a circle is
        // handed over as these two points.
        rim.RhumbDestination(radiusNm, 0.0);
        canvas.AddZoneFromPoints(Zone::KindCircle, name, {centre, rim}, 255, 0, 1, true, false, true, 128, false,
                                 false, false);
        Zone& zone = *ZoneList.GetAt(ZoneList.Count() - 1);
        // Stores the radius exactly as asked for, in place of one worked out from the distance
        // between the two points.
        zone.radius = radiusNm;
        return zone;
    }

    DefaultObjectSettings settings;
    ViewServices services;
    // Built from the services, so it has to stay below them.
    GeoCanvas canvas{services};
};

// Each vertex lies 0.1 degree north of the last while the longitude swings between -43.0 and
// -42.9. The points therefore enclose an area, and a latitude tells which vertex it is: index 2 is
// at -22.8.
ZoneEdit PolygonEdit(int vertices)
{
    ZoneEdit edit;
    edit.closed = true;
    for (int i = 0; i < vertices; ++i)
        edit.vertices.emplace_back(-23.0 + 0.1 * i, -43.0 + (i % 2) * 0.1);
    return edit;
}

// A message service that runs something while its question is open.
class QuestionWithSideEffect final : public MessageService
{
public:
    // Installs itself as the message service. previous_ is declared last and so initialized last,
    // which means the callback and the answer are ready before anyone can ask a question through
    // the object.
    explicit QuestionWithSideEffect(std::function<void()> during, int answer)
        : during_(std::move(during)), answer_(answer), previous_(SetMessageService(this))
    {
    }
    // Puts back the service found at construction, so nested objects of this kind must end in the
    // reverse of the order they were made.
    ~QuestionWithSideEffect() override { SetMessageService(previous_); }
    // The callback runs before the answer is returned, so the caller sees the lists changed under
    // it just as if that had happened while the user was thinking.
    int ShowMessage(const QString&, const QString&, int, int) override
    {
        ++asked;
        if (during_)
            during_();
        return answer_;
    }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    int asked = 0;

private:
    std::function<void()> during_;
    int answer_;
    MessageService* previous_;
};

} // namespace

TEST_F(ZoneDialogs, OpeningAndClosingChangeNoAlphaAndNoRadius)
{
    // Every alpha is tried because the editor shows a percentage, and 256 values do not fit in
    // 101. An alpha of 127 is 49.8 percent, and 50 percent read back would make it 128.
    for (int alpha = 0; alpha <= 255; ++alpha) {
        ZoneEdit poly = PolygonEdit(3);
        poly.alpha = alpha;
        TPolyEditDlg editor(nullptr, nullptr, poly);
        editor.Button2->click();
        ASSERT_EQ(poly.alpha, alpha);

        ZoneEdit circle;
        circle.circle = true;
        circle.alpha = alpha;
        circle.vertices = {GeoPoint(-23.0, -43.0)};
        circle.radiusNm = 0.0149 + alpha * 1e-5; // 27.6 m and up: not a two-decimal number
        // The radius is compared exactly after OK. Its text has fewer digits, so an untouched box
        // must keep the number and not read it again.
        const double radius = circle.radiusNm;
        TCircleEditDlg circleEditor(nullptr, circle);
        circleEditor.Button1->click();
        ASSERT_EQ(circleEditor.result(), 1);
        ASSERT_EQ(circle.alpha, alpha);
        ASSERT_EQ(circle.radiusNm, radius);
        ASSERT_NEAR(circle.vertices[0].Lat.Degrees(), -23.0, 1e-9);
    }
}

TEST_F(ZoneDialogs, PolygonEditorCouplings)
{
    // Four vertices left open: the last row has no leg to go to, hence the dash in row 3 until the
    // zone is closed.
    ZoneEdit edit = PolygonEdit(4);
    edit.closed = false;
    edit.penWidth = 4;
    TPolyEditDlg editor(nullptr, nullptr, edit);
    EXPECT_FALSE(editor.Alarm.GroupBox1->isEnabled());
    EXPECT_TRUE(editor.FillButtons[0]->isChecked());
    EXPECT_EQ(editor.StringGrid1->item(3, 3)->text(), QStringLiteral("-"));
    EXPECT_FALSE(editor.Button4->isEnabled()); // no chart view to extract from

    // a fill closes the zone and brings the alarm choice and the closing leg
    editor.FillButtons[2]->click();
    EXPECT_TRUE(edit.transparent);
    EXPECT_TRUE(editor.CheckBox1->isChecked());
    EXPECT_TRUE(editor.Alarm.GroupBox1->isEnabled());
    EXPECT_NE(editor.StringGrid1->item(3, 3)->text(), QStringLiteral("-"));
    // The coupling works the other way as well: opening the zone again takes away both the fill
    // and the alarm choice.
    editor.CheckBox1->click();
    EXPECT_FALSE(edit.closed);
    EXPECT_TRUE(editor.FillButtons[0]->isChecked());
    EXPECT_FALSE(edit.transparent);
    EXPECT_FALSE(editor.Alarm.GroupBox1->isEnabled());

    // Clicks with the mouse instead of setting the row, so the list reacts as it does to a user.
    // The rectangle is in viewport coordinates, and that is where the click must be sent.
    const auto clickRow = [](QListWidget* list, int row) {
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    };
    // A dashed pen is kept to width 1, so choosing it brings the width down from 4 and moves the
    // width list to its first row.
    clickRow(editor.ListBox2, 1); // DASH
    EXPECT_EQ(edit.penStyle, 1);
    EXPECT_EQ(edit.penWidth, 1);
    EXPECT_EQ(editor.ListBox3->currentRow(), 0);
    // The same rule from the other side: row 2 stands for width 3, and a pen that wide goes back
    // to style 0.
    clickRow(editor.ListBox3, 2);
    EXPECT_EQ(edit.penWidth, 3);
    EXPECT_EQ(edit.penStyle, 0);
    EXPECT_EQ(editor.ListBox2->currentRow(), 0);

    // The box takes a percentage: 100 gives 255, and 50 gives 127.5, rounded up to 128.
    editor.Edit4->setValue(100);
    EXPECT_EQ(edit.alpha, 255);
    editor.Edit4->setValue(50);
    EXPECT_EQ(edit.alpha, 128);

    // the name box drops what a file name cannot hold
    editor.Edit2->setFocus();
    QTest::keyClicks(editor.Edit2, QStringLiteral("a/b?c"));
    editor.Button2->click();
    EXPECT_EQ(edit.name, QStringLiteral("abc"));
}

// Three vertex commands are followed by two typed latitudes. This editor writes into edit as it
// goes, so the results are read from there while it is still open.
TEST_F(ZoneDialogs, PolygonEditorVertexButtonsAndTypedCoordinates)
{
    ZoneEdit edit = PolygonEdit(5);
    edit.selectedVertex = 3;
    int changes = 0;
    // Counts the notices of changed vertices. One is expected for each command: the insertion, the
    // replacement and the removal.
    edit.verticesChanged = [&](const ZoneEdit&) { ++changes; };
    TPolyEditDlg editor(nullptr, nullptr, edit);
    EXPECT_EQ(editor.SelectedVertex(), 3);
    // Both Button3 and Button6 ask this callback for a point: the first adds it as a new vertex,
    // the second puts it in the place of the selected one.
    editor.EditPoint = [](double& lat, double& lon) {
        lat = -30.0;
        lon = -40.0;
        return true;
    };
    // The new vertex goes in after the selected one, index 3, so it lands at 4, pushes the old
    // last vertex to 5 and becomes the selection.
    editor.Button3->click();
    ASSERT_EQ(edit.vertices.size(), 6u);
    EXPECT_DOUBLE_EQ(edit.vertices[4].Lat.Degrees(), -30.0);
    EXPECT_EQ(editor.SelectedVertex(), 4);
    EXPECT_EQ(editor.StringGrid1->rowCount(), 6);
    EXPECT_EQ(changes, 1);

    editor.SelectVertex(0);
    editor.Button6->click();
    EXPECT_DOUBLE_EQ(edit.vertices[0].Lon.Degrees(), -40.0);
    // Removes vertex 0, the one just replaced. The others move up, so row 1 below is the vertex
    // that started at index 2.
    editor.Button1->click();
    EXPECT_EQ(edit.vertices.size(), 5u);
    EXPECT_EQ(changes, 3);

    // a typed latitude applies on Enter, and Escape drops it
    editor.show();
    QLineEdit* cell = OpenCellEditor(*editor.StringGrid1, 1, 1);
    ASSERT_TRUE(cell);
    cell->selectAll();
    // Drops the selection and puts the cursor at the start, so that the keys overwrite the digits
    // in place.
    cell->setCursorPosition(0);
    // 10 degrees 30.000 minutes south, which is -10.5.
    QTest::keyClicks(cell, QStringLiteral("1030000S"));
    QTest::keyClick(cell, Qt::Key_Return);
    QCoreApplication::processEvents(); // the editor commits on the next turn
    EXPECT_NEAR(edit.vertices[1].Lat.Degrees(), -10.5, 1e-9);
    cell = OpenCellEditor(*editor.StringGrid1, 1, 1);
    ASSERT_TRUE(cell);
    cell->setCursorPosition(0);
    QTest::keyClicks(cell, QStringLiteral("2000000N"));
    // Escape throws away 20 degrees north, so the vertex keeps the latitude applied before.
    QTest::keyClick(cell, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_NEAR(edit.vertices[1].Lat.Degrees(), -10.5, 1e-9);
    // the length and area follow every change
    EXPECT_EQ(editor.Edit1->text(), PolyEditLengthText(edit));
    // Both texts are worked out anew from the vertices as they stand now, so a box left over from
    // an earlier state would not match.
    EXPECT_EQ(editor.Edit3->text(), PolyEditAreaText(edit));
}

// Unlike the polygon editor, this one keeps changes to itself until Button1. The first block
// touches every kind of control and must leave edit alone, and the second must bring its values
// through.
TEST_F(ZoneDialogs, CircleEditorOkCloseBoxAndRadiusTexts)
{
    ZoneEdit edit;
    edit.circle = true;
    edit.vertices = {GeoPoint(-23.0, -43.0)};
    edit.radiusNm = 1.5;
    edit.name = QStringLiteral("c");
    {
        TCircleEditDlg editor(nullptr, edit);
        // The radius is shown with two decimals although the distance setting is three, and with
        // the decimal sign used for display.
        EXPECT_EQ(editor.Edit1->text(), DisplayDecimalPoint(QStringLiteral("1.50 M")));
        editor.show();
        editor.Edit1->setText(QStringLiteral("2,5 M"));
        editor.Edit2->setText(QStringLiteral("outro"));
        editor.MaskEdit1->setFocus();
        editor.MaskEdit1->setCursorPosition(0);
        QTest::keyClicks(editor.MaskEdit1, QStringLiteral("1000000N"));
        editor.CheckBox1->click();
        editor.Alarm.RadioButton3->click();
        editor.close(); // the close box
        EXPECT_EQ(editor.result(), 0);
    }
    EXPECT_EQ(edit.radiusNm, 1.5);
    EXPECT_EQ(edit.name, QStringLiteral("c"));
    EXPECT_FALSE(edit.hatch);
    EXPECT_FALSE(edit.active);
    EXPECT_NEAR(edit.vertices[0].Lat.Degrees(), -23.0, 1e-12);

    {
        TCircleEditDlg editor(nullptr, edit);
        // The editor hands its current centre to the callback, which replaces it and returns true.
        editor.EditPoint = [](double& lat, double& lon) {
            EXPECT_NEAR(lat, -23.0, 1e-6);
            lat = 10.0;
            lon = 20.0;
            return true;
        };
        editor.Button2->click();
        // A comma is read as the decimal sign and the unit after the number is accepted, so this
        // gives 2.5.
        editor.Edit1->setText(QStringLiteral("2,5 M"));
        // This choice turns the alarm on for the outside of the circle: active becomes true and
        // alarmInside false.
        editor.Alarm.RadioButton2->click();
        editor.Button1->click();
        EXPECT_EQ(editor.result(), 1);
    }
    EXPECT_DOUBLE_EQ(edit.radiusNm, 2.5);
    EXPECT_NEAR(edit.vertices[0].Lat.Degrees(), 10.0, 1e-6);
    EXPECT_NEAR(edit.vertices[0].Lon.Degrees(), 20.0, 1e-6);
    EXPECT_TRUE(edit.active);
    EXPECT_FALSE(edit.alarmInside);

    // a radius that does not read keeps the number
    {
        // Starts from the 2.5 stored by the block before, the number that an unreadable text must
        // not disturb.
        TCircleEditDlg editor(nullptr, edit);
        editor.Edit1->setText(QStringLiteral("abc"));
        editor.Button1->click();
    }
    EXPECT_DOUBLE_EQ(edit.radiusNm, 2.5);
}

TEST_F(ZoneDialogs, ListShowsZonesAndNovaAsksForATakenName)
{
    AddBox(QStringLiteral("porto"));
    AddCircle(QStringLiteral("fundeio"), 0.0216);
    TZonesListDlg list(nullptr, &canvas);
    ASSERT_EQ(list.StringGrid1->rowCount(), 2);
    EXPECT_EQ(list.StringGrid1->item(0, 2)->text(), QStringLiteral("polígono"));
    EXPECT_EQ(list.StringGrid1->item(1, 2)->text(), QStringLiteral("círculo"));
    // The star marks a zone that has not been saved; it goes from the row once the zone is written
    // to a file.
    EXPECT_EQ(list.StringGrid1->item(1, 0)->text(), QStringLiteral("*"));

    MessagesDouble messages;
    const auto typeNew = [](const QString& name) {
        return [name](TPolyEditDlg& editor) {
            EXPECT_FALSE(editor.Alarm.CheckListBox1->isEnabled());
            editor.EditPoint = [](double& lat, double& lon) {
                lat -= 0.5;
                lon += 0.25;
                return true;
            };
            for (int i = 0; i < 3; ++i)
                editor.Button3->click();
            editor.Edit2->setText(name);
            editor.Button2->click();
        };
    };
    list.Hooks.EditNew = typeNew(QStringLiteral("porto"));
    // The new zone takes the name of an existing one, so a question comes up. Answered with no,
    // the zone is dropped and the count stays at 2.
    messages.QueueAnswer(IDNO);
    list.Button8Click();
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text,
              QStringLiteral("Uma área com este nome já existe.\nÁreas com mesmo nome são agrupadas.\nConfirma ?"));
    EXPECT_EQ(ZoneList.Count(), 2);

    // With yes the zone is added under the shared name: names do not have to be unique in the
    // list.
    messages.QueueAnswer(IDYES);
    list.Button8Click();
    ASSERT_EQ(ZoneList.Count(), 3);
    EXPECT_EQ(ZoneList.GetAt(2)->VertexCount(), 3);
    EXPECT_EQ(list.StringGrid1->rowCount(), 3);

    // Forgets the questions asked so far, so that the empty list below speaks only for a name that
    // is free.
    messages.Clear();
    list.Hooks.EditNew = typeNew(QStringLiteral("novo"));
    list.Button8Click();
    EXPECT_TRUE(messages.Questions().isEmpty());
    EXPECT_EQ(ZoneList.Count(), 4);

    // no vertex typed: nothing made, nothing asked
    list.Hooks.EditNew = [](TPolyEditDlg& editor) { editor.Button2->click(); };
    list.Button8Click();
    EXPECT_EQ(ZoneList.Count(), 4);
    EXPECT_TRUE(messages.Questions().isEmpty());
}

TEST_F(ZoneDialogs, ListSaveProposesACleanNameAndLoadsBack)
{
    // A name that would lead out of the chosen folder if it went into the path as it is.
    AddBox(QStringLiteral("../x"));
    TZonesListDlg list(nullptr, &canvas);
    QTemporaryDir dir;
    QString proposed;
    // Takes the place of the save dialog: it notes the proposed name and answers with a path in
    // the temporary folder.
    list.Hooks.SaveFileName = [&](const QString&, const QString& name) {
        proposed = name;
        return dir.filePath(name);
    };
    list.Button4Click();
    EXPECT_FALSE(proposed.contains(u'/'));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral(".zon")));
    EXPECT_TRUE(QFile::exists(dir.filePath(proposed)));
    EXPECT_EQ(list.StringGrid1->item(0, 0)->text(), QString());

    MessagesDouble messages;
    messages.QueueAnswer(IDYES);
    // Clears the list, so that the zone counted after loading can only have come from the file.
    list.Button7Click();
    EXPECT_EQ(ZoneList.Count(), 0);
    list.Hooks.OpenFileName = [&](const QString&) { return dir.filePath(proposed); };
    list.Button5Click();
    ASSERT_EQ(ZoneList.Count(), 1);
    EXPECT_EQ(list.StringGrid1->rowCount(), 1);
}

// The question is modal: the zone of the row may go meanwhile, and the
// answer then removes nothing else.
TEST_F(ZoneDialogs, RemoveActsOnTheRowsZoneFoundAgainAfterTheQuestion)
{
    AddBox(QStringLiteral("a"));
    AddBox(QStringLiteral("b"));
    AddBox(QStringLiteral("c"));
    TZonesListDlg list(nullptr, &canvas);
    list.SelectRow(1);
    {
        // Zone b is removed while its own question is open, which moves c to index 1. Acting on
        // the remembered row after the yes would delete c.
        QuestionWithSideEffect question([&] { canvas.RemoveZone(1); }, IDYES);
        list.Button2Click();
        EXPECT_EQ(question.asked, 1);
    }
    ASSERT_EQ(ZoneList.Count(), 2);
    EXPECT_EQ(ZoneList.GetAt(0)->GetName(), QStringLiteral("a"));
    EXPECT_EQ(ZoneList.GetAt(1)->GetName(), QStringLiteral("c"));

    // the row's zone moved up: it is still the one removed
    list.SelectRow(1);
    {
        // Now a goes during the question and c moves from index 1 to 0. The yes must still find c,
        // where the old row number would point past the end of the list.
        QuestionWithSideEffect question([&] { canvas.RemoveZone(0); }, IDYES);
        list.Button2Click();
    }
    EXPECT_EQ(ZoneList.Count(), 0);
}

// A per-chart unload frees the zone while its editor is open: the editor
// closes and the zone's edit ends without touching it.
TEST_F(ZoneDialogs, ZoneUnloadedUnderEachEditorClosesIt)
{
    QWidget owner;
    ProgramDialogs dialogs(&owner);
    // Installed for both passes and put back at the end, since the dialogs are a local object.
    ObjectDialogs* previous = SetObjectDialogs(&dialogs);
    for (bool circle : {false, true}) {
        SCOPED_TRACE(circle ? "circle" : "polygon");
        Zone& zone = circle ? AddCircle(QStringLiteral("c"), 0.5) : AddBox(QStringLiteral("p"));
        bool closedByItself = false;
        // The timer is set first because EditProperties does not return until its dialog closes.
        // It fires once that dialog's event loop runs, with the editor already the active modal
        // window.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            canvas.RemoveZoneObject(&zone);
            // Lets the editor handle the removal before it is asked whether it is still visible.
            QCoreApplication::processEvents();
            closedByItself = !modal->isVisible();
            // Closes an editor that stayed open, so that the test reports a failure instead of
            // waiting without end.
            if (!closedByItself)
                modal->close();
        });
        // Returns false because the edit was not completed. The zone is already deleted by now, so
        // the reference must not be used after this call.
        EXPECT_FALSE(zone.EditProperties(0));
        EXPECT_TRUE(closedByItself);
        EXPECT_EQ(ZoneList.Count(), 0);
    }
    SetObjectDialogs(previous);
}
