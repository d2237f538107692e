// The route editor and the route list driven through their controls.
#include "config/ui/MaskedEdit.h"
#include "geo/Linkedlist.h"
#include "objects/Route.h"
#include "objects/RouteEditPrint.h"
#include "objects/Waypoint.h"
#include "objects/ui/TRouteEditDlg.h"
#include "objects/ui/TRoutesListDlg.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "MessagesDouble.h"
#include "RouteFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// Drives the two dialogs as a user would: keys go into cell editors, buttons are clicked, and the
// grids, result codes and program-wide lists are read back. SetUp lists four waypoints and a route
// through the first three, which leaves W4 free to insert. Rows passed to SelectRow and to the
// dialogs' models count from 1, while rows passed to OpenEditor and Text are Qt's and count from
// 0.
class RouteDialogs : public RouteFixture
{
protected:
    // At 6 knots a leg of 6 miles takes exactly one hour, which keeps the expected times easy to
    // work out.
    RouteDialogs() : RouteFixture(6.0) {}

    void SetUp() override
    {
        BuildEditMasks(Settings);
        RouteFixture::SetUp();
        for (int i = 1; i <= 4; ++i) {
            // W1 to W4 lie 6, 12, 18 and 24 minutes north of 23° S on one meridian. A minute of
            // latitude is a nautical mile, so neighbours are 6 miles apart.
            auto* w = new WayPoint(-23.0 + 6.0 * i / 60.0, -43.0, 2, QStringLiteral("W%1").arg(i));
            w->SetFileName(QStringLiteral("/tmp/w%1.wpt").arg(i));
            WaypointList.Append(w);
        }
        route = new Route();
        route->SetName(QStringLiteral("Ida"));
        route->AddWaypoint(WaypointList.GetAt(0));
        route->AddWaypoint(WaypointList.GetAt(1));
        route->AddWaypoint(WaypointList.GetAt(2));
        // The tests that call RemoveRoute(0) or read GetAt(1) rely on this route being the first
        // in the list.
        RouteList.Append(route);
    }

    // Opens the cell's editor with F2, Qt's edit key, and finds it as a child of the grid's
    // viewport. Returns null when no editor opened, so callers assert on the pointer before
    // typing.
    static QLineEdit* OpenEditor(QTableWidget& grid, int row, int column)
    {
        // Qt deletes a closed cell editor later, through a posted event. Without this flush the
        // search below could return the editor of the previous cell.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        grid.setCurrentCell(row, column);
        QTest::keyClick(&grid, Qt::Key_F2);
        return grid.viewport()->findChild<QLineEdit*>();
    }
    // A cell without an item reads as an empty string, so a test that expects empty text does not
    // tell the two apart.
    static QString Text(QTableWidget& grid, int row, int column)
    {
        const QTableWidgetItem* item = grid.item(row, column);
        return item ? item->text() : QString();
    }
    // The caller owns the dialog. The row counts from 0 here: 1 selects the dialog's row 2, and
    // the default -1 ends on the empty row below the last leg. A null route makes the dialog edit
    // a new one.
    TRouteEditDlg* Editor(Route* edited, int row = -1)
    {
        return new TRouteEditDlg(nullptr, row, 6.0, now, &canvas, &WaypointList, edited);
    }

    Route* route = nullptr;
};

// Stands in for the program's route printer for as long as it lives and keeps a copy of each job.
// The destructor puts the former printer back, so a spy must not outlive the scope that needs it.
struct PrintSpy final : RouteEditPrinter {
    PrintSpy() : previous(SetRouteEditPrinter(this)) {}
    ~PrintSpy() override { SetRouteEditPrinter(previous); }
    void PrintRoute(const RouteEditPrintJob& job) override { jobs.push_back(job); }
    RouteEditPrinter* previous;
    std::vector<RouteEditPrintJob> jobs;
};

} // namespace

TEST_F(RouteDialogs, EditorShowsTheRouteAndOkWithoutEditChangesNothing)
{
    std::unique_ptr<TRouteEditDlg> dialog(Editor(route, 1));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Edita rota"));
    EXPECT_EQ(dialog->Edit1->text(), QStringLiteral("Ida"));
    EXPECT_EQ(dialog->ListBox1->count(), 4);
    ASSERT_EQ(dialog->StringGrid1->rowCount(), 4);
    EXPECT_EQ(dialog->StringGrid1->horizontalHeaderItem(4)->text(), QStringLiteral("TTG *"));
    // Row index 1 given to the constructor is the second leg, which SelectedRow counts as 2.
    EXPECT_EQ(dialog->SelectedRow(), 2);
    // The running total starts at the ship: 6 miles to W1, then two legs of 6. The label below
    // leaves out the ship's leg and so shows 12.
    EXPECT_EQ(Text(*dialog->StringGrid1, 2, 6), DisplayDecimalPoint(QStringLiteral("18.000 M")));
    EXPECT_EQ(dialog->Label6->text(), DisplayDecimalPoint(QStringLiteral("12.000 M")));
    EXPECT_EQ(dialog->DateTimePicker1->date(), QDate(2026, 12, 13));
    EXPECT_EQ(dialog->DateTimePicker2->time(), QTime(8, 0, 0));
    // The dialog is never shown here, so isVisible would be false for any button. isVisibleTo asks
    // whether the button would appear if its dialog did.
    EXPECT_FALSE(dialog->Button8->isVisibleTo(dialog.get()));
    dialog->Button3->click();
    EXPECT_EQ(dialog->result(), 1);
    // An existing route is changed in place, so there is no new one to hand over.
    EXPECT_EQ(dialog->TakeNewRoute(), nullptr);
    ASSERT_EQ(route->WaypointCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(route->WaypointAt(i), WaypointList.GetAt(i));
        // OK without an edit must not mark the waypoints as changed either.
        EXPECT_TRUE(WaypointList.GetAt(i)->IsSaved()) << i;
    }
    EXPECT_EQ(route->GetName(), QStringLiteral("Ida"));
}

TEST_F(RouteDialogs, TimesAndSpeedsAreTypedIntoTheGridAndApplyOnEnter)
{
    std::unique_ptr<TRouteEditDlg> dialog(Editor(route));
    // Row index 1 is W2, whose leg from W1 is 6 miles.
    QLineEdit* editor = OpenEditor(*dialog->StringGrid1, 1, 4);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("00d 00h 00m 00s"));
    // The digits fill the mask from the left: 00 days, 02 hours, 10 minutes, 00 seconds.
    QTest::keyClicks(editor, QStringLiteral("00021000"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegates queue the commit on Return, so events have to run before the grid is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(*dialog->StringGrid1, 1, 4), QStringLiteral("02:10:00s"));
    // A typed time is turned into a speed: 6 miles in 2 h 10 min is 2.77 knots, shown as 2.8.
    EXPECT_EQ(Text(*dialog->StringGrid1, 1, 5), DisplayDecimalPoint(QStringLiteral("2.8 nós")));

    // a speed left with Esc changes nothing
    editor = OpenEditor(*dialog->StringGrid1, 2, 5);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("3"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(*dialog->StringGrid1, 2, 5), DisplayDecimalPoint(QStringLiteral("6.0 nós")));

    editor = OpenEditor(*dialog->StringGrid1, 2, 5);
    ASSERT_NE(editor, nullptr);
    // A comma is typed as the decimal sign, and the keypad's Enter is pressed instead of Return;
    // both must work.
    QTest::keyClicks(editor, QStringLiteral("3,0"));
    QTest::keyClick(editor, Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(*dialog->StringGrid1, 2, 5), DisplayDecimalPoint(QStringLiteral("3.0 nós")));
    // The speed works back on the time: 6 miles at 3 knots take two hours.
    EXPECT_EQ(Text(*dialog->StringGrid1, 2, 4), QStringLiteral("02:00:00s"));
    // The result stays 0 until something closes the dialog; OK gives 1 and cancelling gives 2.
    EXPECT_EQ(dialog->result(), 0) << "Enter in a cell does not close the editor";
}

TEST_F(RouteDialogs, DepartureTypedInThePickersMovesTheArrivals)
{
    std::unique_ptr<TRouteEditDlg> dialog(Editor(route));
    // W1 is 6 miles off, one hour at 6 knots after the departure at 08:00.
    EXPECT_EQ(Text(*dialog->StringGrid1, 0, 8), QStringLiteral("09:00:00"));
    dialog->DateTimePicker2->setTime(QTime(9, 30, 0));
    EXPECT_EQ(Text(*dialog->StringGrid1, 0, 8), QStringLiteral("10:30:00"));
    dialog->DateTimePicker1->setDate(QDate(2026, 12, 14));
    // Once the arrival falls on another day than the fixture's clock, 13/12/2026, the cell shows
    // the date as well.
    EXPECT_EQ(Text(*dialog->StringGrid1, 0, 8), QStringLiteral("14/12/2026 seg 10:30 AM"));
    dialog->MaskEdit1->setText(QStringLiteral("32/12/2026 10:00:00"));
    // There is no day 32, so the handler refuses the text and writes back the departure that the
    // two pickers hold.
    dialog->MaskEdit1Change();
    EXPECT_EQ(dialog->MaskEdit1->text(), QStringLiteral("14/12/2026 09:30:00"));
}

TEST_F(RouteDialogs, InsertRemoveReverseClearAndPrint)
{
    std::unique_ptr<TRouteEditDlg> dialog(Editor(route));
    // With no row given the selection is the empty row, and an insertion there appends.
    EXPECT_EQ(dialog->SelectedRow(), 4) << "the empty row below the last leg";
    dialog->ListBox1->item(3)->setSelected(true);
    dialog->Button2->click();
    ASSERT_EQ(dialog->Model().LegCount(), 4);
    EXPECT_EQ(dialog->Model().Leg(3), WaypointList.GetAt(3));
    // After W4 is appended as row 4 the selection moves on to the new empty row, so a further
    // insertion would append again.
    EXPECT_EQ(dialog->SelectedRow(), 5);
    dialog->SelectRow(1);
    dialog->Button1->click();
    // Removing row 1 takes W1 out and leaves W2, W3 and W4; reversing them then brings W4 to the
    // top.
    EXPECT_EQ(Text(*dialog->StringGrid1, 0, 1), QStringLiteral("W2"));
    dialog->Button5->click();
    EXPECT_EQ(Text(*dialog->StringGrid1, 0, 1), QStringLiteral("W4"));
    // Installed just before printing and destroyed before the dialog, since locals are destroyed
    // in reverse order.
    PrintSpy spy;
    dialog->Edit1->setText(QStringLiteral("Volta"));
    dialog->Button7->click();
    ASSERT_EQ(spy.jobs.size(), 1u);
    // The job carries the name as typed, although OK has not been pressed and the route is still
    // called Ida.
    EXPECT_EQ(spy.jobs[0].name, QStringLiteral("Volta"));
    // Three legs and the empty last row.
    EXPECT_EQ(spy.jobs[0].grid.rows.size(), 4u);
    dialog->Button6->click();
    // A cleared grid still has its empty row, so there is always a place to insert.
    EXPECT_EQ(dialog->StringGrid1->rowCount(), 1);
    // nothing reached the route before OK
    EXPECT_EQ(route->WaypointCount(), 3);
    dialog->Button4->click();
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(route->WaypointCount(), 3);
}

TEST_F(RouteDialogs, TheCloseBoxCancels)
{
    std::unique_ptr<TRouteEditDlg> dialog(Editor(nullptr));
    dialog->ListBox1->item(0)->setSelected(true);
    // A leg is inserted first, so that closing has something to discard.
    dialog->Button2->click();
    dialog->show();
    // The window has to be on screen before it is closed, as it would be for a user.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    dialog->close();
    // The close box must give the same result as the cancel button, not Qt's own 0 for a rejected
    // dialog.
    EXPECT_EQ(dialog->result(), 2);
    EXPECT_EQ(dialog->TakeNewRoute(), nullptr);
}

// "Rota por coordenadas" and the route editor: Ok with no name or no
// waypoint stays open on that field, says so, and makes or changes no route.
TEST_F(RouteDialogs, OkWithoutANameOrAWaypointMakesNoRoute)
{
    const struct Case {
        bool existing;
        const char* name;
        bool legs;
        const char* message;
        bool onName; // else on the waypoints offered
    } cases[] = {
        {false, "", false, "Nome da rota: o nome não pode ficar em branco.", true},
        {false, "Volta", false, "Waypoints: a rota precisa de ao menos um waypoint", false},
        {false, "  ", true, "Nome da rota: o nome não pode ficar em branco.", true},
        {true, "", true, "Nome da rota: o nome não pode ficar em branco.", true},
        {true, "Ida", false, "Waypoints: a rota precisa de ao menos um waypoint", false},
    };
    for (const Case& c : cases) {
        // A fresh double for each case lets the count of questions start from zero.
        MessagesDouble messages;
        std::unique_ptr<TRouteEditDlg> dialog(Editor(c.existing ? route : nullptr));
        // Shown because the checks below ask whether the dialog is still visible after OK.
        dialog->show();
        if (c.existing && !c.legs)
            dialog->Button6->click(); // "Limpa"
        // An existing route already has its three legs, so just the new one needs a waypoint
        // inserted.
        if (!c.existing && c.legs) {
            dialog->ListBox1->item(0)->setSelected(true);
            dialog->Button2->click();
        }
        dialog->Edit1->setText(QString::fromUtf8(c.name));
        dialog->Button3->click();
        EXPECT_TRUE(dialog->isVisible()) << c.name << ": the dialog stays open";
        // The cast gives both branches of the conditional a common type, as a line edit and a list
        // widget pointer have none that the compiler would pick by itself.
        EXPECT_EQ(dialog->focusWidget(), c.onName ? static_cast<QWidget*>(dialog->Edit1) : dialog->ListBox1)
            << c.name;
        ASSERT_EQ(messages.Questions().size(), 1) << c.name;
        // The start of the text is compared, which leaves room for whatever the message adds after
        // it.
        EXPECT_TRUE(messages.Questions()[0].text.startsWith(QString::fromUtf8(c.message)))
            << messages.Questions()[0].text.toStdString();
        EXPECT_EQ(dialog->TakeNewRoute(), nullptr) << c.name;
        EXPECT_EQ(route->GetName(), QStringLiteral("Ida"));
        EXPECT_EQ(route->WaypointCount(), 3);
        EXPECT_EQ(RouteList.Count(), 1);
    }
    // mended, Ok makes the route
    std::unique_ptr<TRouteEditDlg> dialog(Editor(nullptr));
    dialog->ListBox1->item(0)->setSelected(true);
    dialog->Button2->click();
    dialog->Edit1->setText(QStringLiteral("Volta"));
    dialog->Button3->click();
    EXPECT_EQ(dialog->result(), 1);
    // TakeNewRoute passes ownership to the caller, here to the unique_ptr.
    std::unique_ptr<Route> made(dialog->TakeNewRoute());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), QStringLiteral("Volta"));
    EXPECT_EQ(made->WaypointCount(), 1);
}

TEST_F(RouteDialogs, ObjectsRemovedUnderTheOpenEditor)
{
    std::unique_ptr<TRouteEditDlg> dialog(Editor(route));
    dialog->show();
    // Index 1 is W2. Its leg goes with it, which leaves W1, W3 and the empty row in the grid and
    // three names in the list.
    ASSERT_TRUE(canvas.RemoveWaypoint(1));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ListBox1->count(), 3);
    ASSERT_EQ(dialog->StringGrid1->rowCount(), 3);
    EXPECT_EQ(Text(*dialog->StringGrid1, 1, 1), QStringLiteral("W3"));
    ASSERT_TRUE(canvas.RemoveRoute(0));
    // The dialog closes once events run, with the result of a cancel.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), 2);
    // OK on the closed dialog must not bring the removed route back.
    dialog->Button3->click();
    EXPECT_EQ(RouteList.Count(), 0);
}

TEST_F(RouteDialogs, ListShowsRoutesAndEditsTheBareName)
{
    // An active route is shown with ">> " before its name.
    ActiveRoute = route;
    TRoutesListDlg dialog(nullptr, &canvas);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Lista de rotas"));
    ASSERT_EQ(dialog.StringGrid1->rowCount(), 1);
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 1), QStringLiteral(">> Ida"));
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 3), DisplayDecimalPoint(QStringLiteral("12.000 M")));
    EXPECT_EQ(dialog.Label2->text(), DisplayDecimalPoint(QStringLiteral("==> 6.000 M")));
    EXPECT_TRUE(dialog.Button2->isDefault());
    QLineEdit* editor = OpenEditor(*dialog.StringGrid1, 0, 1);
    ASSERT_NE(editor, nullptr);
    // The editor opens without the ">> " mark. If it kept it, pressing Return would make the mark
    // part of the name.
    EXPECT_EQ(editor->text(), QStringLiteral("Ida"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(route->GetName(), QStringLiteral("Ida"));
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 1), QStringLiteral(">> Ida"));
    editor = OpenEditor(*dialog.StringGrid1, 0, 1);
    ASSERT_NE(editor, nullptr);
    // Selecting everything makes the typed text replace the old name and not add to it.
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Ida e volta"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(route->GetName(), QStringLiteral("Ida e volta"));
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 1), QStringLiteral(">> Ida e volta"));

    editor = OpenEditor(*dialog.StringGrid1, 0, 4);
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("00030000"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 4), QStringLiteral("03:00:00s"));
    // The typed time covers the whole route: 12 miles in 3 hours is 4 knots.
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 5), DisplayDecimalPoint(QStringLiteral("4.0 nós")));
}

TEST_F(RouteDialogs, ListRemovesAfterAskingAndResetsTheSpeeds)
{
    for (const char* name : {"B", "C"}) {
        auto* other = new Route();
        other->SetName(QString::fromLatin1(name));
        // Both routes sail the same W4, as routes share waypoints and do not copy them.
        other->AddWaypoint(WaypointList.GetAt(3));
        RouteList.Append(other);
    }
    TRoutesListDlg dialog(nullptr, &canvas);
    // Row 3 is route C, and column 5 holds the speed. The 9 knots typed here must be gone after a
    // removal.
    ASSERT_TRUE(dialog.Model().ApplyCell(3, 5, DisplayDecimalPoint(QStringLiteral("6.0 nós")), QStringLiteral("9")));
    MessagesDouble messages;
    messages.QueueAnswer(IDNO);
    dialog.SelectRow(2);
    dialog.Button4->click();
    EXPECT_EQ(RouteList.Count(), 3);
    messages.QueueAnswer(IDYES);
    // The row is still selected after the answer No, so the second click asks about the same route
    // B.
    dialog.Button4->click();
    ASSERT_EQ(RouteList.Count(), 2);
    EXPECT_EQ(RouteList.GetAt(1)->GetName(), QStringLiteral("C"));
    EXPECT_EQ(messages.Questions().back().text, QStringLiteral("Tem certeza que deseja remover a rota ?"));
    // C has moved up to row 2 and shows the ship's 6 knots again, not its typed 9.
    EXPECT_EQ(Text(*dialog.StringGrid1, 1, 5), DisplayDecimalPoint(QStringLiteral("6.0 nós")));
    messages.QueueAnswer(IDYES);
    dialog.Button9->click();
    EXPECT_EQ(RouteList.Count(), 0);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 0);
    EXPECT_EQ(WaypointList.Count(), 4) << "the waypoints stay";
}

TEST_F(RouteDialogs, ListNewEditNavigateAndClose)
{
    TRoutesListDlg dialog(nullptr, &canvas);
    std::vector<std::pair<Route*, double>> asked;
    Route* made = nullptr;
    // Takes the place of the route editor: it notes what the list asks for and returns a new
    // route, or null as a cancelled editor would. The exchange hands the route over once, so later
    // calls return null.
    dialog.EditRoute = [&](Route* edited, double speed) {
        asked.emplace_back(edited, speed);
        return std::exchange(made, nullptr);
    };
    dialog.Button6->click(); // cancelled
    EXPECT_EQ(RouteList.Count(), 1);
    made = new Route();
    made->SetName(QStringLiteral("Nova"));
    dialog.Button6->click();
    ASSERT_EQ(RouteList.Count(), 2);
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 2);
    dialog.SelectRow(1);
    dialog.Button5->click();
    // Two calls for new routes and one for the edit, which must pass the selected route and its
    // speed.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2].first, route);
    EXPECT_DOUBLE_EQ(asked[2].second, 6.0);
    // a route without waypoints is not followed and the list stays
    dialog.SelectRow(2);
    // Row 2 is the route added above, which has no waypoint to steer for.
    dialog.Button7->click();
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(ActiveRoute, nullptr);
    dialog.SelectRow(1);
    dialog.Button7->click();
    EXPECT_EQ(ActiveRoute, route);
    // Following a route starts at its first waypoint.
    EXPECT_EQ(ActiveWaypoint, route->WaypointAt(0));
    EXPECT_EQ(dialog.result(), 1);
}

TEST_F(RouteDialogs, ListSavesAndLoadsThroughItsFileDialogs)
{
    TRoutesListDlg dialog(nullptr, &canvas);
    QString folderAsked, nameAsked;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ida.rte"));
    // These hooks replace the file dialogs, which would otherwise wait for a user.
    dialog.ChooseSaveFile = [&](const QString& folder, const QString& name) {
        folderAsked = folder;
        nameAsked = name;
        return path;
    };
    // SetUp gave the waypoints file names; without them the save meets waypoints that have no file
    // yet.
    for (int i = 0; i < route->WaypointCount(); ++i)
        route->WaypointAt(i)->SetFileName(QString());
    dialog.SelectRow(1);
    dialog.Button1->click();
    EXPECT_EQ(nameAsked, QStringLiteral("Ida.rte"));
    EXPECT_TRUE(folderAsked.endsWith(QStringLiteral("/Waypoints")));
    EXPECT_TRUE(route->IsSaved());
    EXPECT_EQ(Text(*dialog.StringGrid1, 0, 0), QString());
    dialog.ChooseOpenFile = [&](const QString&) { return path; };
    const int waypoints = WaypointList.Count();
    dialog.Button3->click();
    // Reading the same file again adds a second route and does not replace the first.
    EXPECT_EQ(RouteList.Count(), 2);
    // the route read back names the files of the listed waypoints: it sails
    // the same waypoint objects, and no copy of them is listed
    EXPECT_EQ(WaypointList.Count(), waypoints);
    ASSERT_EQ(RouteList.GetAt(1)->WaypointCount(), route->WaypointCount());
    for (int i = 0; i < route->WaypointCount(); ++i)
        EXPECT_EQ(RouteList.GetAt(1)->WaypointAt(i), route->WaypointAt(i));
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 2);
}

TEST_F(RouteDialogs, ARouteRemovedUnderTheOpenListLeavesItsRow)
{
    TRoutesListDlg dialog(nullptr, &canvas);
    dialog.show();
    dialog.SelectRow(1);
    ASSERT_TRUE(canvas.RemoveRoute(0));
    MessagesDouble messages;
    // A Yes is ready, so if the dialog did ask, the removal would go ahead and the question would
    // be on record.
    messages.QueueAnswer(IDYES);
    dialog.Button4->click(); // before the refill: the row holds no route
    EXPECT_TRUE(messages.Questions().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.StringGrid1->rowCount(), 0);
    dialog.close();
    // Closing the list counts as OK, unlike closing the route editor, which gives 2.
    EXPECT_EQ(dialog.result(), 1);
}
