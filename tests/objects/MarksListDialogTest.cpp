// The bearing-mark list driven through its grid and buttons.
#include "config/ui/MaskedEdit.h"
#include "objects/Mark.h"
#include "objects/Markslist.h"
#include "objects/ui/TMarksListDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "GridEditing.h"
#include "MessagesDouble.h"
#include "ObjectsFixture.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Two marks in the program-wide list, freed when the test ends.
class ChartObjectsMarksList : public ::testing::Test
{
protected:
    // The coordinate editors work under the masks in Settings, so those are built before a test
    // opens a dialog. The second mark is dated one day later because when counts days.
    void SetUp() override
    {
        BuildEditMasks(Settings);
        when = DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(14, 5)));
        // The reading has a fraction on purpose: the list must show 45.7 as 45° T, cut and not
        // rounded to 46.
        BearingMarkList.Append(new PMark(QStringLiteral("Farol Sul"), -23.5, -43.25, 45.7, when));
        BearingMarkList.Append(new PMark(QStringLiteral("Torre"), -23.25, -43.125, 300, when + 1));
    }
    // The list outlives the test, so marks left in it would shift the rows and counts of the next
    // one.
    void TearDown() override { BearingMarkList.DeleteAll(); }

    // The index is also the grid row in these tests. The reference is good only until that mark is
    // removed from the list.
    PMark& Mark(int i) { return *BearingMarkList.GetAt(i); }

    // Opens the cell's editor with F2 and gives it.
    static QLineEdit* OpenEditor(TMarksListDlg& dialog, int row, int column)
    {
        return OpenCellEditor(*dialog.StringGrid1, row, column);
    }

    DefaultObjectSettings settings;
    // Declared before the canvas, which takes it in its constructor; members are built in this
    // order and destroyed in reverse.
    ViewServices services;
    GeoCanvas canvas{services};
    double when = 0;
};

} // namespace

TEST_F(ChartObjectsMarksList, RowsShowEveryMarkAndOnlyNameToReadingCanBeSelected)
{
    TMarksListDlg dialog(nullptr, &canvas);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lista de Marcações"));
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 2);
    ASSERT_EQ(dialog.StringGrid1->columnCount(), 6);
    const QStringList header{"Nome", "Latitude", "Longitude", "Leitura", "Data", "Hora"};
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(dialog.StringGrid1->horizontalHeaderItem(c)->text(), header[c]);
        EXPECT_EQ(dialog.StringGrid1->item(1, c)->text(), MarkListRow(Mark(1))[c]);
        // Columns 0 to 3, name to reading, can be selected; date and time cannot.
        EXPECT_EQ((dialog.StringGrid1->item(0, c)->flags() & Qt::ItemIsSelectable) != 0, c < 4) << c;
    }
    EXPECT_EQ(dialog.StringGrid1->item(0, 3)->text(), QStringLiteral("45° T"));
    EXPECT_EQ(dialog.StringGrid1->item(1, 4)->text(), QStringLiteral("13/12/2026"));
    EXPECT_EQ(dialog.StringGrid1->currentRow(), 0) << "the first mark is selected";
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Fecha"));
    EXPECT_TRUE(dialog.Button1->isDefault());

    // Without a canvas the grid stays empty although the list holds two marks, and the button that
    // clears the list neither asks nor removes.
    TMarksListDlg without(nullptr, nullptr);
    EXPECT_EQ(without.StringGrid1->rowCount(), 0);
    MessagesDouble messages;
    without.Button3->click();
    EXPECT_TRUE(messages.Questions().isEmpty());
    EXPECT_EQ(BearingMarkList.Count(), 2);
}

// A cell edit applies only when its editor is ended with Enter.
TEST_F(ChartObjectsMarksList, CellEditsApplyOnEnterOnly)
{
    // Each case types into one column of row 1, ends the editor with the given key and then checks
    // that row's mark.
    struct Case {
        const char* what;
        int column;
        const char* typed;
        Qt::Key end;
        std::function<void(PMark&)> check;
    };
    const Case cases[] = {
        {"a name", 0, "Farol Norte", Qt::Key_Return,
         [](PMark& m) { EXPECT_EQ(m.GetName(), QStringLiteral("Farol Norte")); }},
        {"a reading and its \"° T\"", 3, "45° T", Qt::Key_Enter,
         [](PMark& m) { EXPECT_DOUBLE_EQ(m.GetBearing(), 45.0); }},
        {"a reading left with Esc", 3, "120", Qt::Key_Escape,
         [](PMark& m) { EXPECT_DOUBLE_EQ(m.GetBearing(), 300.0); }},
        {"a reading left with Tab", 3, "120", Qt::Key_Tab, [](PMark& m) { EXPECT_DOUBLE_EQ(m.GetBearing(), 300.0); }},
        {"a huge reading, kept within a turn", 3, "1e20", Qt::Key_Return,
         [](PMark& m) { EXPECT_DOUBLE_EQ(m.GetBearing(), std::fmod(1e20, 360.0)); }},
        {"a reading that does not read", 3, "inf", Qt::Key_Return,
         [](PMark& m) { EXPECT_DOUBLE_EQ(m.GetBearing(), 300.0); }},
        {"a latitude typed under its mask", 1, "2215000S", Qt::Key_Return,
         [](PMark& m) {
             // The digits 2215000S fill the mask as 22°15.000' S, which is -(22 + 15 / 60) =
             // -22.25. The longitude must keep its value when only the latitude is edited.
             double lat = 0, lon = 0;
             m.GetPositionDegrees(lat, lon);
             EXPECT_NEAR(lat, -22.25, 1e-9);
             EXPECT_NEAR(lon, -43.125, 1e-9);
         }},
        {"a longitude with a wrong hemisphere letter", 2, "04000000X", Qt::Key_Return,
         [](PMark& m) {
             // The digits alone would give 40 degrees, but the letter X makes the whole entry fail
             // and the old longitude stays.
             double lat = 0, lon = 0;
             m.GetPositionDegrees(lat, lon);
             EXPECT_NEAR(lon, -43.125, 1e-9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs untouched marks. Clearing comes first, since SetUp only appends and
        // would otherwise leave four in the list; the dialog is built afterwards so that it shows
        // the new ones.
        TearDown();
        SetUp();
        TMarksListDlg dialog(nullptr, &canvas);
        QLineEdit* editor = OpenEditor(dialog, 1, c.column);
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, c.end);
        // Lets work posted by the closing editor run before the mark is checked.
        QCoreApplication::processEvents();
        c.check(Mark(1));
        // The cell must match the mark even after a refused or abandoned edit: 120 left with Esc
        // goes back to showing 300.
        EXPECT_EQ(dialog.StringGrid1->item(1, c.column)->text(), MarkListRow(Mark(1))[c.column]);
        EXPECT_EQ(MarkListRow(Mark(0))[0], QStringLiteral("Farol Sul")) << "the other mark unchanged";
        EXPECT_EQ(dialog.result(), 0) << "Enter in a cell does not close the list";
    }
}

TEST_F(ChartObjectsMarksList, CoordinateEditorsOpenWithTheDigitsOfTheirMask)
{
    TMarksListDlg dialog(nullptr, &canvas);
    QLineEdit* editor = OpenEditor(dialog, 0, 1);
    ASSERT_NE(editor, nullptr);
    // The mark's -23.5 is 23°30.000' S, hence 2330000S. The longitude below has three degree
    // digits, so -43.25 becomes 04315000W.
    EXPECT_EQ(MaskedEditValue(*editor, Settings.LatEditMask.toQString()), QStringLiteral("2330000S"));
    QTest::keyClick(editor, Qt::Key_Escape);
    editor = OpenEditor(dialog, 0, 2);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(MaskedEditValue(*editor, Settings.LonEditMask.toQString()), QStringLiteral("04315000W"));
    // the reading and the name open as shown
    EXPECT_EQ(MarkCellEditText(MarkColumnReading, QStringLiteral("45° T")), QStringLiteral("45° T"));
    // A name is typed freely, so its column has no mask.
    EXPECT_EQ(MarkCellEditMask(MarkColumnName), QString());
}

TEST_F(ChartObjectsMarksList, RemoveAndClearAskFirstAndOnlyYesProceeds)
{
    MessagesDouble messages;
    TMarksListDlg dialog(nullptr, &canvas);
    // No and Cancel must both leave the list alone. Row 1 is made current each time because
    // Button2 acts on the current row.
    for (int answer : {IDNO, IDCANCEL}) {
        messages.QueueAnswer(answer);
        dialog.StringGrid1->setCurrentCell(1, 0);
        dialog.Button2->click();
        EXPECT_EQ(BearingMarkList.Count(), 2);
        messages.QueueAnswer(answer);
        dialog.Button3->click();
        EXPECT_EQ(BearingMarkList.Count(), 2);
    }
    // Two answers for two buttons give four questions, alternating between the removal of one mark
    // and of all.
    ASSERT_EQ(messages.Questions().size(), 4);
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Tem certeza que deseja remover a marcação ?"));
    EXPECT_EQ(messages.Questions()[1].text, QStringLiteral("Tem certeza que deseja remover todas as marcações ?"));
    for (const auto& q : messages.Questions()) {
        EXPECT_EQ(q.caption, QStringLiteral("Atenção"));
        EXPECT_EQ(q.buttons, MB_YESNOCANCEL);
    }

    messages.QueueAnswer(IDYES);
    dialog.StringGrid1->setCurrentCell(1, 0);
    dialog.Button2->click();
    ASSERT_EQ(BearingMarkList.Count(), 1);
    EXPECT_EQ(Mark(0).GetName(), QStringLiteral("Farol Sul")) << "the selected mark went";
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 1);

    // This mark goes straight into the list, which the dialog does not notice by itself, so
    // FillGrid is called before the button is used.
    BearingMarkList.Append(new PMark(QStringLiteral("Pedra"), -23, -43, 10, when));
    dialog.FillGrid();
    messages.QueueAnswer(IDYES);
    dialog.Button3->click();
    EXPECT_EQ(BearingMarkList.Count(), 0);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 0);
    messages.Clear();
    dialog.Button2->click();
    dialog.Button3->click();
    EXPECT_TRUE(messages.Questions().isEmpty()) << "nothing to remove, nothing asked";
}

// Every change shows at once in the chart windows of the owner's window.
TEST_F(ChartObjectsMarksList, ChangesRepaintTheMainWindow)
{
    // Counts its paint events, standing in for a chart window.
    struct Chart : QWidget {
        using QWidget::QWidget;
        void paintEvent(QPaintEvent*) override { ++paints; }
        int paints = 0;
    };
    QWidget main;
    main.resize(200, 200);
    auto* chart = new Chart(&main);
    chart->resize(200, 200);
    main.show();
    // Gets the first paint over with, so that it is not counted as the effect of an edit.
    QCoreApplication::processEvents();
    MessagesDouble messages;
    // The dialog's parent is the chart, whose window is main.
    TMarksListDlg dialog(chart, &canvas);
    const int before = chart->paints;
    QLineEdit* editor = OpenEditor(dialog, 0, 3);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("90"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(Mark(0).GetBearing(), 90.0);
    // Only an increase is asked for, as one change may cause several paint events.
    EXPECT_GT(chart->paints, before);
    const int afterEdit = chart->paints;
    messages.QueueAnswer(IDYES);
    dialog.Button2->click();
    // The count is read straight after the click without processing events here, so the repaint
    // has to happen within the click itself.
    EXPECT_GT(chart->paints, afterEdit);
}
