// The program's object dialogs opening each other: the point editor from the
// waypoint properties, the list's own UTM entry, the printed lists behind the
// print dialog, and the chain form kept with its window. Real dialogs,
// answered as they show.
#include "geo/Geoobject.h"
#include "objects/DialogPrintJobs.h"
#include "objects/Route.h"
#include "objects/RouteEditPrint.h"
#include "objects/Waypoint.h"
#include "objects/Waypointslist.h"
#include "objects/ui/ProgramDialogs.h"
#include "objects/ui/TOutroApartirForm.h"
#include "objects/ui/TPointEditForm.h"
#include "objects/ui/TRouteEditDlg.h"
#include "objects/ui/TUTMPosCfgDlg.h"
#include "objects/ui/TWaypointCfgDlg.h"
#include "objects/ui/TWaypointsListDlg.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"
#include "view/ui/ChildWin.h"

#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "WaypointSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs step on the modal dialog of type T as soon as it shows.
template <class T>
void WhenShown(std::function<void(T&)> step)
{
    // The zero timer fires once an event loop runs, which is the loop of the modal dialog about to
    // open. Arm it before the call that opens the dialog, as that call blocks until the dialog
    // closes. While some other dialog or none is active it arms itself again. The step is captured
    // by copy because this function has long returned by then.
    QTimer::singleShot(0, [step] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!dialog)
            return WhenShown<T>(step);
        step(*dialog);
    });
}

// Accepts the next print dialog. Like WhenShown, it has to be called before the click that opens
// the dialog.
void AnswerPrintDialog()
{
    WhenShown<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
}

// Gives each test a canvas, two waypoints and the real dialogs installed as the global ones. The
// waypoint list, the dialog pointer and LatestChartCanvas are process-wide, so TearDown undoes
// each of them while the members they refer to are still alive.
class DialogWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseWaypointTestUnits();
        // This waypoint has more decimals than the position fields can show, which lets a test
        // tell an untouched position from one rounded by an editor.
        canvas.AddNamedWaypoint(QStringLiteral("001"), -22.91234567891, -43.15432198765, false);
        canvas.AddNamedWaypoint(QStringLiteral("002"), -23.5, -43.25, false);
        previous = SetObjectDialogs(&dialogs);
        LatestChartCanvas = &canvas;
    }
    void TearDown() override
    {
        LatestChartCanvas = nullptr;
        SetObjectDialogs(previous);
        testsupport::EmptyObjectLists();
    }
    // Shorthand into the global list without a range check: i has to be below
    // WaypointList.Count(), and 0 and 1 are the two waypoints from SetUp.
    WayPoint& W(int i) { return *WaypointList.GetAt(i); }

    DefaultObjectSettings settings;
    // Declared before canvas, which is built with a reference to it; members are constructed in
    // this order and destroyed in reverse.
    ViewServices services;
    GeoCanvas canvas{services};
    ProgramDialogs dialogs{nullptr};
    ObjectDialogs* previous = nullptr;
};

} // namespace

TEST_F(DialogWiring, PropertiesDotsOpenThePointEditorOnTheWaypoint)
{
    struct Case {
        const char* typedLatitude; // null: the editor is cancelled
        double latitude;
    };
    // The editor is cancelled once, then answered with a decimal comma and with a decimal point;
    // both marks must be understood.
    const Case cases[] = {{nullptr, -22.91234567891}, {"-23,25", -23.25}, {"-24.125", -24.125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typedLatitude ? c.typedLatitude : "cancelled");
        // The cases share one waypoint, so each starts by undoing the previous edit.
        W(0).SetPositionPoint(GeoPoint(-22.91234567891, -43.15432198765));
        double seenLatitude = 0.0, seenLongitude = 0.0;
        // The dialogs nest. The step for the point editor is armed inside the properties step,
        // just before the click on Button3, and that click returns only when the editor has
        // closed. Only then is Button1 clicked to accept the properties. The captures by reference
        // hold because EditProperties does not return before all this is over.
        WhenShown<TWaypointCfgDlg>([&](TWaypointCfgDlg& properties) {
            EXPECT_TRUE(properties.Button3->isEnabled());
            WhenShown<TPointEditForm>([&](TPointEditForm& editor) {
                seenLatitude = editor.PointLatitude;
                seenLongitude = editor.PointLongitude;
                if (!c.typedLatitude)
                    return editor.Button2->click();
                editor.Edit5->setText(QString::fromUtf8(c.typedLatitude));
                editor.Button1->click();
            });
            properties.Button3->click();
            properties.Button1->click();
        });
        EXPECT_TRUE(W(0).EditProperties(0));
        // The fields show minutes with 3 decimals, so what the editor reads may be off by 0.0005
        // minutes, about 8.3e-6 degrees, just inside this tolerance.
        EXPECT_NEAR(seenLatitude, -22.91234567891, 1e-5) << "the editor opens on the waypoint";
        EXPECT_NEAR(seenLongitude, -43.15432198765, 1e-5);
        double lat = 0, lon = 0;
        W(0).GetPositionDegrees(lat, lon);
        // Much tighter than the tolerance above. After a cancelled editor the original latitude
        // must still be there in full, so the rounded field text may not be written back.
        EXPECT_NEAR(lat, c.latitude, 1e-9);
        // the editor opens on what the position masks read (minutes with 3 decimals)
        EXPECT_NEAR(lon, -43.15432198765, 1e-5);
    }
}

TEST_F(DialogWiring, ListNewUtmMakesAWaypointInItsOwnModalDialog)
{
    // Set from inside the nested dialog and checked after everything has closed, so it also fails
    // if the UTM dialog never appeared.
    bool utmWasModal = false;
    WhenShown<TWaypointsListDlg>([&](TWaypointsListDlg& list) {
        ASSERT_TRUE(list.Button12->isEnabled());
        WhenShown<TUTMPosCfgDlg>([&](TUTMPosCfgDlg& utm) {
            utmWasModal = utm.isModal();
            utm.Edit2->setText(QStringLiteral("7460000"));
            utm.Edit3->setText(QStringLiteral("680000"));
            utm.Edit1->setText(QStringLiteral("U1"));
            utm.Button1->click();
            // Makes sure the UTM dialog's loop has ended, so that the click on Button12 returns
            // and the list can be inspected.
            utm.close();
        });
        list.Button12->click();
        // Three rows for three waypoints: the two from SetUp and U1.
        EXPECT_EQ(list.StringGrid1->rowCount(), 3) << "the list shows the new waypoint";
        list.Button1->click();
    });
    EXPECT_TRUE(dialogs.ListWaypoints(&canvas));
    EXPECT_TRUE(utmWasModal);
    ASSERT_EQ(WaypointList.Count(), 3);
    EXPECT_EQ(W(2).GetName(), QStringLiteral("U1"));
}

TEST_F(DialogWiring, ImprimeAsksForThePrinterThenTheReportTitle)
{
    // RouteList holds this pointer after Append and the test never deletes it; the lists are
    // emptied in TearDown.
    auto* route = new Route();
    route->SetName(QStringLiteral("Rota Sul"));
    route->AddWaypoint(&W(0));
    route->AddWaypoint(&W(1));
    RouteList.Append(route);

    MessagesDouble messages;
    // the title query answered "cancel" stops the report before the printer
    WhenShown<TWaypointsListDlg>([](TWaypointsListDlg& list) {
        ASSERT_TRUE(list.Button11->isEnabled());
        AnswerPrintDialog();
        list.Button11->click();
        list.Button1->click();
    });
    dialogs.ListWaypoints(&canvas);
    // One question in total, the title query, with nothing proposed because a waypoint list has no
    // name of its own.
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].buttons, -1);
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Entre com um título para o relatório"));
    EXPECT_EQ(messages.Questions()[0].proposed, QString());

    // The editor is never shown here; click() works on a hidden button as long as it is enabled.
    // The print dialog opened by it is still modal, so AnswerPrintDialog finds it.
    TRouteEditDlg editor(nullptr, 0, 6.0, 46000.0, &canvas, &WaypointList, route);
    AnswerPrintDialog();
    editor.Button7->click();
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[1].proposed, QStringLiteral("Rota Sul")) << "the route's name proposed";

    // a print dialog cancelled prints nothing and asks nothing
    WhenShown<QPrintDialog>([](QPrintDialog& dialog) { dialog.reject(); });
    editor.Button7->click();
    // The count stays at 2 after the rejected print dialog, which also fixes the order: the
    // printer is chosen first, the title is asked afterwards.
    EXPECT_EQ(messages.Questions().size(), 2);
}

TEST_F(DialogWiring, RoutePrintingEndsWithTheProgramsDialogs)
{
    // Constructing a ProgramDialogs installs it as the route printer and destroying it reinstalls
    // the one before. Instances therefore have to be nested like scopes; destroying an outer one
    // first would break that chain.
    EXPECT_EQ(InstalledRouteEditPrinter(), &dialogs);
    {
        ProgramDialogs inner(nullptr);
        EXPECT_EQ(InstalledRouteEditPrinter(), &inner);
    }
    EXPECT_EQ(InstalledRouteEditPrinter(), &dialogs) << "the one it replaced is back";
}

TEST(DialogPrintJobs, GridsKeepTheHeaderRowFirstAndTheStartLine)
{
    WaypointsListPrint list;
    // The waypoint list already carries its header as row 0, so two rows stay two rows in the
    // printed grid.
    list.rows = {{QStringLiteral("Nome"), QStringLiteral("BRG")}, {QStringLiteral("001"), QStringLiteral("010°")}};
    list.reference = GeoPoint(-23.5, -43.25);
    // The departure travels as a day number and has to come back as the same date and time to the
    // second.
    list.departure = DateTimeToDays(QDateTime(QDate(2026, 12, 13), QTime(8, 30, 0)));
    const ListPrintGrid listGrid = PrintGridOf(list);
    ASSERT_EQ(listGrid.rows.size(), 2);
    EXPECT_EQ(listGrid.rows[1][0], QStringLiteral("001"));
    const ListPrintStart listStart = PrintStartOf(list);
    EXPECT_DOUBLE_EQ(listStart.latitude, -23.5);
    EXPECT_DOUBLE_EQ(listStart.longitude, -43.25);
    EXPECT_EQ(listStart.time, QDateTime(QDate(2026, 12, 13), QTime(8, 30, 0)));

    RouteEditPrintJob job;
    job.grid.header[RouteColumnName] = QStringLiteral("Waypoints");
    // A route job keeps its header apart from its rows, so the printed grid has one row more: 1 +
    // 2 = 3, and job row 0 becomes grid row 1.
    job.grid.rows.resize(2);
    job.grid.rows[0][RouteColumnName] = QStringLiteral("A");
    job.grid.rows[0][RouteColumnEta] = QStringLiteral("13/12 09:00");
    const ListPrintGrid routeGrid = PrintGridOf(job);
    ASSERT_EQ(routeGrid.rows.size(), 3);
    EXPECT_EQ(routeGrid.rows[0][RouteColumnName], QStringLiteral("Waypoints"));
    // Rows are as wide as the full column set, although only two cells were filled.
    ASSERT_EQ(routeGrid.rows[1].size(), RouteColumnCount);
    EXPECT_EQ(routeGrid.rows[1][RouteColumnEta], QStringLiteral("13/12 09:00"));
}

TEST_F(DialogWiring, ChainFormOffersTheLastStepAgain)
{
    Settings.DistanceFactor = 1.0;
    QWidget window;
    // Declared after window so that it is destroyed first. The other way round, window's
    // destructor would delete a child that lives on the stack.
    QWidget child(&window);
    QStringList offered;
    // The first run sees the form's initial texts; the second must be offered the distance and
    // course typed in the first, while the counter is back at 0.
    for (const char* distance : {"0,5", "2"}) {
        WhenShown<TOutroApartirForm>([&offered, distance](TOutroApartirForm& form) {
            offered << form.Edit1->text() + u'|' + form.Edit2->text() + u'|' + QString::number(form.UpDown1->value());
            form.Edit1->setText(QString::fromUtf8(distance));
            form.Edit2->setText(QStringLiteral("045"));
            form.UpDown1->setValue(1);
            form.Button1->click();
        });
        EXPECT_TRUE(ChainFromWaypoint(&child, canvas, &W(0)));
    }
    EXPECT_EQ(offered, QStringList({DisplayDecimalPoint(QStringLiteral("0.000|000.0|0")), QStringLiteral("0,5|045|0")}));
    // The call is given the child widget, yet the form is found under the window, and the second
    // run used the same one instead of adding another.
    EXPECT_EQ(window.findChildren<TOutroApartirForm*>().size(), 1);
    // Two waypoints from SetUp and two for each run with the counter at 1: 2 + 2 + 2 = 6.
    EXPECT_EQ(WaypointList.Count(), 6);
}
