// The target list window driven offscreen: its pages, its commands on the
// selected target, and a replay of the Hakefjord log with one refresh per fix
// in which the selection and every command stay on their target while the
// traffic is re-sorted, renamed and removed under them.
#include "AisTestSupport.h"
#include "MessagesDouble.h"
#include "TargetPlacing.h"
#include "TestSupport.h"
#include "RealChartView.h"
#include "TrafficSettings.h"
#include "geo/Utilities.h"
#include "links/Nmeaparsers.h"
#include "links/Sentence.h"
#include "objects/ObjectDialogs.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "traffic/Ais.h"
#include "traffic/Target.h"
#include "traffic/TargetListModel.h"
#include "traffic/ui/TTargetsListDlg.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/ViewServices.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Records which target each properties dialog was opened on, and what its
// name was at that moment.
class EditSpy final : public ObjectDialogs
{
public:
    // Installing the spy returns the dialogs that were in place before. They are kept so that the
    // destructor can put them back, and spies must therefore end in the reverse order of their
    // making.
    EditSpy() : previous_(SetObjectDialogs(this)) {}
    ~EditSpy() override { SetObjectDialogs(previous_); }
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    // The name is copied now because a later rename or removal would change what the handle leads
    // to. A handle that no longer resolves records an empty name, so both lists keep the same
    // length and their entries stay paired.
    bool EditTarget(const TargetHandle& handle) override
    {
        opened.push_back(handle);
        const Target* t = ResolveTarget(handle);
        names.push_back(t ? t->GetName() : QString());
        return true;
    }
    std::vector<TargetHandle> opened;
    QStringList names;

private:
    // Not owned: it is only handed back when the spy ends.
    ObjectDialogs* previous_;
};

// Takes the last entry each time, so no remaining entry has to move, and the count is read again
// on every round.
void ClearTargetList()
{
    while (TargetList.Count() > 0)
        TargetList.Delete(TargetList.Count() - 1, true);
}

// The window works on program-wide objects: the settings, the target list, the own ship and the
// table of closest points. The fixture sets them before each test and empties the list and the
// table afterwards, so that no target or handle passes from one test to the next.
class TargetsListWindow : public ::testing::Test
{
protected:
    TargetsListWindow()
    {
        // Tests work out their expected pages from these limits: 0.5 knots as cut speed, 1 mile
        // and 30 minutes for danger. A test that needs others sets them before it fills the table.
        Settings.CutSpeed = 0.5;
        Settings.MinPMA = 1.0;
        Settings.MinTPMA = 30.0;
        // Clears what an earlier test in the same process may have left, since counts and row
        // numbers below assume an empty list.
        ClearTargetList();
        OwnVessel.SetPosition(57.70, 11.80, 1);
        OwnVessel.SetCourse(0);
        OwnVessel.SetSpeed(6);
    }
    ~TargetsListWindow() override
    {
        ClearTargetList();
        // The list is emptied first, so this fill, with no own ship, leaves no entry for a deleted
        // target in the table.
        TargetCpas.Fill(nullptr, TargetList, 0);
    }

    // Places the target from the own ship's starting point, so the range and bearing are those
    // seen from the own ship as long as the test has not moved it.
    Target* Add(const QString& name, double rangeNm, double bearing, double course, double speed)
    {
        return AddTargetFrom(TargetList, GeoPoint(57.70, 11.80), name, rangeNm, bearing, course, speed);
    }

    // Copies the own ship's position, course and speed and fills the table from them and the list.
    // The copy does not follow later changes, so tests call this after moving or removing anything
    // and before they open or refresh the window.
    void FillCpas()
    {
        TargetCpaTable::Own own;
        OwnVessel.GetPosition(own.position);
        own.course = OwnVessel.GetCourse();
        own.speed = OwnVessel.GetSpeed();
        TargetCpas.Fill(&own, TargetList, Settings.CutSpeed);
    }

    // The callbacks hold the fixture's address, so the window must end before the fixture does; as
    // a local of the test body it does. Without a chooser given, the file commands have nothing to
    // ask for a path.
    std::unique_ptr<TTargetsListDlg> Open(TTargetsListDlg::FileChooser chooser = nullptr)
    {
        auto dialog = std::make_unique<TTargetsListDlg>(
            nullptr, [this] { return &canvas; }, [this] { ++repaints; }, std::move(chooser), folder.path());
        return dialog;
    }

    // A user's click on a row, then a double click on it.
    static void DoubleClickRow(QTableView* grid, int row)
    {
        // The rectangle is in the viewport's coordinates, which is why the clicks go to the
        // viewport and not to the grid. The row must be scrolled into view first, or the point
        // lies outside what can be clicked.
        const QRect rect = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    }

    TrafficTestSettings settings_;
    MessagesDouble messages;
    QTemporaryDir folder;
    ViewServices services;
    // Must stay below the services, because members are built in the order they are declared and
    // the canvas takes a reference to them.
    GeoCanvas canvas{services};
    EditSpy spy;
    // Counted by the callback given to the window, so tests can tell that a command asked for the
    // chart to be painted again.
    int repaints = 0;
};

TEST_F(TargetsListWindow, PagesCaptionsAndThresholds)
{
    // Dead ahead and coming straight at the own ship, each at 6 knots. They close 0.8 miles at 12
    // knots, so they meet in 4 minutes at distance 0, inside the limits of 1 mile and 30 minutes,
    // and the target belongs on the dangerous page.
    Add(QStringLiteral("PROA"), 0.8, 0, 180, 6);
    FillCpas();
    auto dialog = Open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Lista de Alvos"));
    const QStringList captions{"Lista", "Por distância", "Por aproximação", "Tempo aproximação", "Por nome",
                               "Por comprimento", "Por velocidade", "Perigosos", "Por destino", "Por tipo"};
    ASSERT_EQ(dialog->PageControl1->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(dialog->PageControl1->tabText(i), captions[i]);
    // the overview is built and shown here; "Alvos" hides it
    EXPECT_TRUE(dialog->PageControl1->isTabVisible(0));
    EXPECT_EQ(dialog->Model(TargetListPage::Overview)->rowCount(), 1);
    EXPECT_EQ(dialog->Label16->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->Label1->text(), QStringLiteral("1"));
    EXPECT_FALSE(dialog->CheckBox1->isChecked());
    EXPECT_FALSE(dialog->CheckBox2->isChecked());
    EXPECT_FALSE(dialog->CheckBox3->isChecked());
    const QStringList overview{"Nome", "Latitude", "Longitude", "Data/Hora"};
    for (int c = 0; c < overview.size(); ++c)
        EXPECT_EQ(dialog->Model(TargetListPage::Overview)->headerData(c, Qt::Horizontal).toString(), overview[c]);
    EXPECT_EQ(dialog->Model(TargetListPage::BySpeed)->columnCount(), 7);
    // only the shown page is built; another is built when shown
    EXPECT_EQ(dialog->Model(TargetListPage::Dangerous)->rowCount(), 0);
    dialog->ShowPage(TargetListPage::Dangerous);
    EXPECT_EQ(dialog->Model(TargetListPage::Dangerous)->rowCount(), 1);
    EXPECT_EQ(dialog->Label14->text(), QStringLiteral("1 / 1"));
    // Sheet 7, counted from 0, is "Perigosos". The labels are searched by their text because only
    // the values shown matter here, not which label has them.
    const QList<QLabel*> labels = dialog->TabSheets[7]->findChildren<QLabel*>();
    QStringList texts;
    for (const QLabel* l : labels)
        texts << l->text();
    // The expected text gets its decimal sign from the same function, so the check does not depend
    // on whether a point or a comma is in use.
    EXPECT_TRUE(texts.contains(DisplayDecimalPoint(QStringLiteral("1.00 M"))));
    EXPECT_TRUE(texts.contains(DisplayDecimalPoint(QStringLiteral("30.0 min"))));
    // Esc closes and stops the refresh
    dialog->CheckBox1->setChecked(true);
    // The refresh box was ticked just before, so finding it clear afterwards is the work of the
    // Esc key and not its starting state.
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->CheckBox1->isChecked());
}

TEST_F(TargetsListWindow, TpmaZeroBoxesListTheTargetsPassingNow)
{
    // Both speeds, 0.3 and 0.2 knots, are below the cut speed of 0.5. The speed has to be set
    // before the table is filled, or the own ship would count with its starting 6 knots.
    OwnVessel.SetSpeed(0.3);
    Add(QStringLiteral("PARADO"), 0.5, 300, 0, 0.2);
    FillCpas();
    auto dialog = Open();
    dialog->ShowPage(TargetListPage::ByCpa);
    EXPECT_EQ(dialog->Model(TargetListPage::ByCpa)->rowCount(), 0);
    // A real click, with no refresh asked for afterwards: the box itself must rebuild the page.
    // This box rules the page by closest distance, and the other one below rules the page by time.
    dialog->CheckBox3->click();
    ASSERT_EQ(dialog->Model(TargetListPage::ByCpa)->rowCount(), 1);
    EXPECT_EQ(dialog->Model(TargetListPage::ByCpa)->index(0, 2).data().toString(), QStringLiteral("0"));
    dialog->ShowPage(TargetListPage::ByTcpa);
    EXPECT_EQ(dialog->Model(TargetListPage::ByTcpa)->rowCount(), 0);
    dialog->CheckBox2->click();
    EXPECT_EQ(dialog->Model(TargetListPage::ByTcpa)->rowCount(), 1);
}

TEST_F(TargetsListWindow, SelectionAndCommandsFollowTheTargetThroughReorderRenameAndRemoval)
{
    // Two targets share a name, so anything that looks a target up by name could reach the wrong
    // one. The distances of 1, 2 and 3 miles put the second in row 1 of the distance page.
    Target* a = Add(QStringLiteral("ALV1"), 1.0, 10, 0, 3);
    Target* b = Add(QStringLiteral("ALV1"), 2.0, 20, 0, 3);
    Add(QStringLiteral("ALV2"), 3.0, 30, 0, 3);
    FillCpas();
    auto dialog = Open();
    dialog->ShowPage(TargetListPage::ByDistance);
    QTableView* grid = dialog->Grid(TargetListPage::ByDistance);
    dialog->SelectTarget(TargetListPage::ByDistance, b->Handle());
    EXPECT_EQ(grid->currentIndex().row(), 1);
    // b moves to the front and is renamed like the other: the selection goes with it
    GeoPoint near(57.70, 11.80);
    // At 0.2 miles it passes the other one at 1 mile. The rows swap, and the selection has to move
    // from row 1 to row 0 with its target.
    near.RhumbDestination(0.2, 20);
    b->SetPositionPoint(near);
    FillCpas();
    dialog->RefreshAll();
    EXPECT_EQ(dialog->SelectedTarget(TargetListPage::ByDistance), b->Handle());
    EXPECT_EQ(grid->currentIndex().row(), 0);
    // a double click on a row opens that row's target, whatever the names
    DoubleClickRow(grid, 1);
    // Row 1 now holds the first target. Its handle is compared because the name is the same for
    // both.
    ASSERT_EQ(spy.opened.size(), 1u);
    EXPECT_EQ(spy.opened.back(), a->Handle());
    EXPECT_GT(repaints, 0);
    // the selected target removed: no selection, and commands do nothing
    dialog->SelectTarget(TargetListPage::ByDistance, b->Handle());
    // Copied before the removal, as the pointer cannot be used after it.
    const TargetHandle gone = b->Handle();
    // Index 1 is the place in the target list, in the order of adding. On the page the same target
    // is in row 0, so the two numbers must not be mixed up.
    TargetList.Delete(1, true);
    FillCpas();
    dialog->RefreshAll();
    EXPECT_FALSE(dialog->SelectedTarget(TargetListPage::ByDistance).IsSet());
    EXPECT_EQ(dialog->Model(TargetListPage::ByDistance)->RowOf(gone), -1);
    dialog->Button9Click();
    dialog->StringGridDblClick(TargetListPage::ByDistance);
    // Still the one dialog from the double click above, so neither command fell back to another
    // row once the selection was gone.
    EXPECT_EQ(spy.opened.size(), 1u);
}

TEST_F(TargetsListWindow, OverviewCommandsActOnTheSelectedTarget)
{
    Target* a = Add(QStringLiteral("S/Y MOMO"), 1.0, 10, 0, 3);
    Target* b = Add(QStringLiteral("ALV2"), 2.0, 20, 0, 3);
    FillCpas();
    QString proposed;
    QString loadFrom;
    // Stands in for the file dialog. When saving it accepts the proposed name as it is and
    // remembers it; when loading it gives the path the test sets later, which works because the
    // variables are held by reference.
    auto dialog = Open([&](QWidget*, bool save, const QString& f, const QString& name, const QString& filter) {
        EXPECT_EQ(f, folder.path());
        EXPECT_TRUE(filter.contains(QStringLiteral("*.trg")));
        if (save) {
            proposed = name;
            return name;
        }
        return loadFrom;
    });
    dialog->ShowPage(TargetListPage::Overview);
    QTableView* grid = dialog->Grid(TargetListPage::Overview);

    // nothing selected: the commands do nothing
    dialog->Button2Click();
    dialog->Button4Click();
    EXPECT_TRUE(spy.opened.empty());
    // The removal command must stop before it asks, not just do nothing after the answer.
    EXPECT_TRUE(messages.Questions().isEmpty());

    dialog->SelectTarget(TargetListPage::Overview, a->Handle());
    dialog->Button2Click();
    ASSERT_EQ(spy.opened.size(), 1u);
    EXPECT_EQ(spy.opened[0], a->Handle());
    // The command switches the flag over, so two clicks bring the target back to its first state.
    dialog->Button8Click();
    EXPECT_TRUE(a->IsAutonomous());
    dialog->Button8Click();
    EXPECT_FALSE(a->IsAutonomous());

    // a name with a slash is saved under a name a file can have
    dialog->Button6Click();
    // Only the slash is dropped, giving "SY MOMO.trg". This save also has to come before the
    // removal below, since the file is what brings the target back.
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("SY MOMO.trg"));
    EXPECT_TRUE(QFile::exists(proposed));

    // removal asks; "No" keeps it, "Yes" removes it and only it
    messages.QueueAnswer(IDNO);
    // The answer is queued first because the question is asked and answered within the click.
    dialog->Button4Click();
    EXPECT_EQ(TargetList.Count(), 2);
    messages.QueueAnswer(IDYES);
    // No new selection is made after "No", so this also shows that refusing leaves the same target
    // selected.
    dialog->Button4Click();
    ASSERT_EQ(TargetList.Count(), 1);
    EXPECT_EQ(TargetList.Get(0), b);
    EXPECT_EQ(messages.Questions().back().text, QStringLiteral("Tem certeza que deseja remover o alvo ?"));
    EXPECT_EQ(messages.Questions().back().caption, QStringLiteral("Atenção"));
    EXPECT_EQ(grid->model()->rowCount(), 1);

    // loading the saved file brings the target back
    loadFrom = proposed;
    dialog->Button7Click();
    ASSERT_EQ(TargetList.Count(), 2);
    // The loaded target goes to the end of the list, and its name still has the slash: it comes
    // from the file's content, not from the file's name.
    EXPECT_EQ(TargetList.Get(1)->GetName(), QStringLiteral("S/Y MOMO"));
    EXPECT_EQ(grid->model()->rowCount(), 2);

    messages.QueueAnswer(IDCANCEL);
    // This command empties the whole list. Cancel must leave both targets, and only "Yes" removes
    // them.
    dialog->Button5Click();
    EXPECT_EQ(TargetList.Count(), 2);
    messages.QueueAnswer(IDYES);
    dialog->Button5Click();
    EXPECT_EQ(TargetList.Count(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(TargetsListWindow, ColumnsFitTheirWidestSampledText)
{
    // At 1 mile it is nearer than all the others, which start at 2, so it is in the first row of
    // the page sorted by distance.
    Add(QStringLiteral("UM NOME BEM MAIS LONGO QUE OS OUTROS"), 1.0, 10, 0, 3);
    for (int i = 0; i < 300; ++i)
        Add(QStringLiteral("A%1").arg(i), 2.0 + i * 0.01, 20, 0, 3);
    FillCpas();
    auto dialog = Open();
    dialog->ShowPage(TargetListPage::ByDistance);
    QTableView* grid = dialog->Grid(TargetListPage::ByDistance);
    // Measured with the grid's own font, so the widths compare whatever font the system gives.
    const QFontMetrics m = grid->fontMetrics();
    // the long name is the first row, always among those measured
    EXPECT_GE(grid->columnWidth(0), m.horizontalAdvance(QStringLiteral("UM NOME BEM MAIS LONGO QUE OS OUTROS")));
    EXPECT_GE(grid->columnWidth(3), m.horizontalAdvance(grid->model()->index(0, 3).data().toString()));
    EXPECT_EQ(dialog->Model(TargetListPage::ByDistance)->SampleRows(200).size(), 200u);
    // There are 301 rows for 200 samples, so the sample has to be spread out. An even spread puts
    // the last one at 199 * 301 / 200 = 299.495, cut to 299, while simply taking the first 200
    // rows would end at 199.
    EXPECT_EQ(dialog->Model(TargetListPage::ByDistance)->SampleRows(200).back(), 299);
}

// ---- the Hakefjord log, one update per own-ship fix

struct ReplayCounts {
    // Also the replay's clock: reports are dated by this number and a target's silence is measured
    // in fixes.
    int fixes = 0;
    int mmsis = 0;
    int removals = 0;
    int renames = 0;
    int selectionChecks = 0;
    int commandChecks = 0;
    int dangerousUpdates = 0;
};

// AIS lines create, update and rename targets as they come. Each accepted own-ship fix then runs
// one full update and the checks on one page. What the test remembers is held by handle, so a
// removed target cannot be mistaken for one that took its place.
TEST_F(TargetsListWindow, HakefjordSelectionAndCommandsStayOnTheirTargetEveryUpdate)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    QFile log(raw + "/Hakefjord.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    Settings.CutSpeed = 0.0; // the alarm's rule knows no cut speed
    Settings.MinPMA = 0.5;
    Settings.MinTPMA = 20.0;

    auto dialog = Open();
    // With both boxes ticked, targets whose closest point is now are listed too on the two
    // approach pages.
    dialog->CheckBox2->setChecked(true);
    dialog->CheckBox3->setChecked(true);
    const TargetListPage pages[] = {TargetListPage::ByCpa, TargetListPage::ByTcpa, TargetListPage::ByDistance,
                                    TargetListPage::ByName, TargetListPage::Dangerous, TargetListPage::Overview};
    // An entry is made the first time a number is looked up and stays with an unset handle until a
    // target is created, and again after its removal.
    std::map<std::uint32_t, TargetHandle> byMmsi;
    std::map<std::uint32_t, int> lastHeard; // fix count
    // What the test selected on each page, kept apart from the window's own record so that the two
    // can be compared.
    std::map<TargetListPage, TargetHandle> chosen;
    std::set<std::uint32_t> seen;
    ReplayCounts n;
    aistest::FragmentJoiner joiner;
    double previousTime = -1;
    int lineNumber = 0;
    while (!log.atEnd()) {
        const std::string line = log.readLine().trimmed().toStdString();
        ++lineNumber;
        aistest::LogPayload p;
        if (joiner.Feed(line, lineNumber, p)) {
            // The own ship's position comes from the RMC lines below, so its own AIS reports must
            // not make a target.
            if (p.own)
                continue;
            const auto message = Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()),
                                                    std::max(p.fillBits, 0));
            // The report is decoded into a spare target first, because its number has to be known
            // before the right target in the list can be found.
            Target scratch;
            if (!message || !Ais::UpdateTarget(message.get(), &scratch))
                continue;
            Target* target = ResolveTarget(byMmsi[scratch.Mmsi]);
            if (!target) {
                // Not every report may start a target. One that may not is dropped as long as its
                // sender has no target yet.
                if (!Target::ReportCreatesTarget(scratch, message->MessageId))
                    continue;
                target = new Target();
                target->SetName(scratch.Identifier.toQString());
                TargetList.Add(target);
                byMmsi[scratch.Mmsi] = target->Handle();
                // Filled only when a target is created and never reduced, so a ship that falls
                // silent and returns counts once.
                seen.insert(scratch.Mmsi);
            }
            // A new target already has the name from this report, so creating it does not count as
            // a rename.
            const QString before = target->GetName();
            target->TakeAisReport(scratch, message->MessageId);
            n.renames += target->GetName() != before;
            lastHeard[scratch.Mmsi] = n.fixes;
            continue;
        }
        // Searching backwards from position 0 can only match at the start, so this asks whether
        // the line begins with the RMC header.
        if (line.rfind("$GPRMC,", 0) != 0)
            continue;
        const NmeaFields f(line);
        // The time needs its six digits, hhmmss, before it can be cut into parts below.
        if (f[1].size() < 6)
            continue;
        RmcValues v;
        if (!ParseRmcText(line, v))
            continue;
        const std::string t(f[1]);
        // Seconds since midnight: "123519" gives 43200 + 2100 + 19 = 45319. The last part is read
        // as a decimal number, so fractions of a second are kept.
        const double seconds = std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(2, 2)) * 60 + std::stod(t.substr(4));
        if (previousTime >= 0 && seconds < previousTime)
            break; // the log starts over
        previousTime = seconds;
        ++n.fixes;

        // the update: own ship, silent targets gone (3 minutes), the table, the list
        OwnVessel.SetPosition(v.latitude, v.longitude, 1);
        // A fix without course or speed counts as 0 for both, so no old value is carried over from
        // the fix before.
        OwnVessel.SetCourse(v.courseTrue.value_or(0.0));
        OwnVessel.SetSpeed(v.speedKnots.value_or(0.0));
        for (auto& [mmsi, handle] : byMmsi) {
            // One fix stands for one second. A target last heard at fix 100 is kept up to fix 280
            // and goes at fix 281.
            if (n.fixes - lastHeard[mmsi] <= 180)
                continue;
            // Counted only when a target really went, as the loop also comes by entries whose
            // handle is unset. The handle is then cleared, so the ship's next report starts a new
            // target.
            if (canvas.RemoveTarget(handle))
                ++n.removals;
            handle = {};
        }
        // Comes after the removals and before the refresh, so that the pages are built from a
        // table that matches the list.
        FillCpas();
        // One page per fix, in turn, so each returns after six updates. The selection therefore
        // has to survive changes made while its page was hidden.
        const TargetListPage page = pages[n.fixes % std::size(pages)];
        dialog->ShowPage(page);
        dialog->RefreshAll();

        TargetListModel* model = dialog->Model(page);
        const TargetHandle selected = dialog->SelectedTarget(page);
        // Unset the first time a page is shown, and then there is nothing to compare yet.
        const TargetHandle wanted = chosen[page];
        if (wanted.IsSet()) {
            // the target kept while listed; none once it is not
            EXPECT_EQ(selected, model->RowOf(wanted) >= 0 ? wanted : TargetHandle{}) << "fix " << n.fixes;
            ++n.selectionChecks;
        }
        // A new target is chosen only when the page has no selection. One that is still selected
        // is kept, so that it is followed through as many updates as possible.
        if (!dialog->SelectedTarget(page).IsSet() && model->rowCount() > 0) {
            // choose a row in the middle, where re-sorting moves rows most
            const TargetHandle next = model->HandleAt(model->rowCount() / 2);
            dialog->SelectTarget(page, next);
            chosen[page] = next;
        } else if (!selected.IsSet()) {
            // The page is empty and its target gone. Without this the test would expect the old
            // selection back if that target were listed again.
            chosen[page] = {};
        }
        // every 10th fix the commands: each must reach the selected target
        if (n.fixes % 10 == 0 && dialog->SelectedTarget(page).IsSet()) {
            const TargetHandle target = dialog->SelectedTarget(page);
            const std::size_t before = spy.opened.size();
            if (page == TargetListPage::Overview) {
                dialog->Button2Click();
            } else {
                const int row = model->RowOf(target);
                // A long list does not fit in the grid, and a row out of sight has no place that
                // can be clicked.
                dialog->Grid(page)->scrollTo(model->index(row, 0));
                DoubleClickRow(dialog->Grid(page), row);
            }
            // Exactly one dialog must open. The assertion stops the test here because the next
            // lines read the last entry.
            ASSERT_EQ(spy.opened.size(), before + 1) << "fix " << n.fixes;
            EXPECT_EQ(spy.opened.back(), target);
            // The name noted when the dialog opened is compared at once, before the next report
            // can rename the target.
            EXPECT_EQ(spy.names.back(), ResolveTarget(target)->GetName());
            ++n.commandChecks;
        }
        // the dangerous page against the alarm monitor's rule (targets under
        // way only: the alarm leaves out stopped ones, and a target without a
        // valid course or speed has no closest point here)
        if (page == TargetListPage::Dangerous && OwnVessel.GetSpeed() > 0) {
            // Two sets of handle ids, one from the page and one worked out here straight from the
            // list, so order and names play no part in the comparison.
            std::set<std::uint64_t> listed, alarmed;
            for (const TargetListRow& r : model->Rows())
                listed.insert(r.handle.id);
            const Utilities util;
            GeoPoint own;
            OwnVessel.GetPosition(own);
            for (int i = 0; i < TargetList.Count(); ++i) {
                const Target* target = TargetList.Get(i);
                GeoPoint position;
                if (!target->GetPosition(position))
                    continue;
                // Written as "not above 0" so that a speed that is not a number is left out as
                // well. Such targets are taken out of the listed set too, because the two rules
                // are only compared for targets under way.
                if (!(target->GetSpeed() > 0) || !target->CourseValid || !target->SpeedValid) {
                    listed.erase(target->Handle().id);
                    continue;
                }
                GeoPoint at;
                double cpa = 0, tcpa = 0;
                // The time comes back in seconds and the limit is in minutes: 1140 seconds is 19
                // minutes and counts, 1200 is exactly 20 and does not. The distance limit is
                // strict in the same way, and a time of 0 is left out.
                if (util.ComputeCPA(at, own, OwnVessel.GetCourse(), OwnVessel.GetSpeed(), position,
                                    target->GetCourse(), target->GetSpeed(), nullptr, nullptr, &cpa, nullptr, &tcpa)
                    && cpa < Settings.MinPMA && tcpa / 60.0 < Settings.MinTPMA && tcpa != 0)
                    alarmed.insert(target->Handle().id);
            }
            EXPECT_EQ(listed, alarmed) << "fix " << n.fixes;
            // Two empty sets also compare equal, so updates with a real danger are counted, and
            // the test demands at least one at the end.
            n.dangerousUpdates += !alarmed.empty();
        }
    }
    n.mmsis = static_cast<int>(seen.size());
    // Both numbers belong to this log up to the point where its time jumps back. The counts after
    // them only have to be above 0, which shows that the removals, renames and dangers this test
    // is about did happen.
    EXPECT_EQ(n.fixes, 990);
    EXPECT_EQ(n.mmsis, 37);
    EXPECT_GT(n.removals, 0);
    EXPECT_GT(n.renames, 0);
    EXPECT_GT(n.dangerousUpdates, 0);
    std::printf("Hakefjord: %d fixes, %d MMSIs, %d removals, %d renames, %d selection and %d command checks, "
                "%d updates with dangerous targets\n",
                n.fixes, n.mmsis, n.removals, n.renames, n.selectionChecks, n.commandChecks, n.dangerousUpdates);
}

} // namespace

// "Visualiza" of a page and of the overview centre the chart window on the
// selected row's target, found by its handle, not by the row's place.
TEST_F(TargetsListWindow, VisualizaCentresTheChartOnTheSelectedTarget)
{
    MapChartFactory charts;
    // Takes the place of the fixture's member of the same name within this test, since a real
    // chart view is needed instead of the plain canvas.
    testsupport::ChartViewServices services(charts);
    const auto view = testsupport::CentredChartView(services.services, testsupport::SourceDir() + "/demo/11361_3.KAP");
    ASSERT_NE(view, nullptr);
    // targets on the chart, the ship among them
    OwnVessel.SetPosition(28.99, -89.13, 1);
    Target* nearer = AddTargetFrom(TargetList, GeoPoint(28.99, -89.13), QStringLiteral("ALV1"), 0.5, 45, 0, 3);
    Target* farther = AddTargetFrom(TargetList, GeoPoint(28.99, -89.13), QStringLiteral("ALV2"), 1.5, 250, 0, 3);
    FillCpas();
    // Built by hand because the fixture's own way of opening it would hand over its canvas, and
    // the commands here must reach the chart view.
    auto dialog = std::make_unique<TTargetsListDlg>(
        nullptr, [&] { return view.get(); }, [this] { ++repaints; }, nullptr, folder.path());
    // Turns the middle of the client area back into a position, so the check rests on what the
    // view shows and not on a value the command stored.
    const auto centre = [&] {
        const ViewRect& r = view->ClientRect();
        double latitude = 0, longitude = 0;
        EXPECT_TRUE(view->ScreenToGeo((r.Left + r.Right) * 0.5, (r.Top + r.Bottom) * 0.5, latitude, longitude, r));
        return std::pair{latitude, longitude};
    };
    // Pairs each page with its own button as a member function pointer. The call dereferences the
    // window first, since a unique_ptr has no "->*" operator.
    for (const auto& [page, button] :
         {std::pair{TargetListPage::ByDistance, &TTargetsListDlg::Button9Click},
          std::pair{TargetListPage::Overview, &TTargetsListDlg::Button3Click}}) {
        // The farther target comes first and the nearer one second, so the chart has to move for
        // each and a view left where it was would fail.
        for (Target* target : {farther, nearer}) {
            SCOPED_TRACE(target->GetName().toStdString());
            dialog->ShowPage(page);
            dialog->SelectTarget(page, target->Handle());
            ((*dialog).*button)();
            double latitude = 0, longitude = 0;
            ASSERT_TRUE(target->GetPositionDegrees(latitude, longitude));
            const auto [cLat, cLon] = centre();
            // within a pixel of the chart (about 4e-5 degrees here)
            EXPECT_NEAR(cLat, latitude, 1e-4);
            EXPECT_NEAR(cLon, longitude, 1e-4);
        }
    }
}
