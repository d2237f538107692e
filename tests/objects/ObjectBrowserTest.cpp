// The object browser: kinds by extension, the disk listing (sorted, no links
// followed, no FIFO opened), summaries, the context menu, and the window
// driven offscreen with a fake chart view.
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "geo/CoordinateDisplay.h"
#include "objects/ObjectBrowser.h"
#include "objects/ui/TSuperBrowserDlg.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drops the styles, so a whole summary can be compared with one list of strings.
QStringList Texts(const BrowserSummary& summary)
{
    QStringList out;
    for (const SummaryLine& l : summary)
        out << l.text;
    return out;
}

// Marks folders with a trailing slash, so one comparison checks order, names and kind of entry.
// Children are not descended into; tests compare them separately.
QStringList Names(const std::vector<BrowserDiskEntry>& entries)
{
    QStringList out;
    for (const BrowserDiskEntry& e : entries)
        out << (e.folder ? e.name + "/" : e.name);
    return out;
}

// ASSERT_TRUE returns from the function it stands in, so this helper has to be void. A failed open
// marks the test as failed, but the caller carries on.
void Touch(const QString& path, const QByteArray& bytes = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// The last extension of the file name decides, not a match elsewhere in the path:
// "/home/roberte/a.wpt" contains "rte" in a folder name and is still kind 0, and "/d/x.wpt/readme"
// has no kind. A bare "wpt" without a dot, an empty extension and "a.wpt.bak" are refused too.
TEST(ObjectBrowser, KindIsTheExtensionInAnyCase)
{
    struct Case {
        const char* path;
        int category; // -1: none
    };
    const Case cases[] = {
        {"/d/Waypoints/A.wpt", 0},         {"/d/Waypoints/B.WPT", 0},        {"/d/Areas/Ponta Norte.zon", 2},
        {"/d/Icones/Amazonas.icn", 3},     {"/d/Texts/Forte.ant", 4},        {"/d/Tracks/Santos.trk", 5},
        {"/home/roberte/a.wpt", 0},        {"/d/wpt/rota.rte", 1},           {"C:\\Dados\\x.Zon", 2},
        {"/d/area.wka", 6},                {"/d/Waypoints/a.wpt.bak", -1},   {"/d/Waypoints/wpt", -1},
        {"/d/Waypoints/a.", -1},           {"/d/x.wpt/readme", -1},
    };
    for (const Case& c : cases) {
        BrowserCategory category{};
        const bool found = CategoryOfFile(QString::fromUtf8(c.path), category);
        EXPECT_EQ(found, c.category >= 0) << c.path;
        // When nothing is found the output argument is not looked at, so its value in that case is
        // left open.
        if (found) {
            EXPECT_EQ(static_cast<int>(category), c.category) << c.path;
        }
    }
}

// Builds a real folder tree for each test and starts it with empty object lists. The tree holds
// the awkward entries on purpose: mixed case, a hidden folder, links that would make a recursive
// walk loop, and a FIFO with a waypoint extension.
class BrowserFolder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::EmptyObjectLists();
        // A failed ASSERT in SetUp keeps the test body from running, so no test works on a
        // half-built tree.
        ASSERT_TRUE(dir_.isValid());
        data_ = dir_.path();
        const QString w = data_ + "/Waypoints";
        for (const QString& d : {w, w + "/sub", w + "/.hidden", w + "/Zeta", data_ + "/Areas"})
            ASSERT_TRUE(QDir().mkpath(d));
        Touch(w + "/b.wpt");
        Touch(w + "/A.WPT");
        Touch(w + "/c.rte");
        Touch(w + "/sub/d.rte");
        Touch(w + "/.hidden/e.wpt");
        Touch(w + "/Zeta/z.wpt");
        Touch(w + "/notes.txt");
        // links back up the tree and to a file: never followed
        ASSERT_EQ(::symlink(".", QFile::encodeName(w + "/loop").constData()), 0);
        ASSERT_EQ(::symlink("..", QFile::encodeName(w + "/sub/up").constData()), 0);
        ASSERT_EQ(::symlink("b.wpt", QFile::encodeName(w + "/link.wpt").constData()), 0);
        ASSERT_EQ(::mkfifo(QFile::encodeName(w + "/F.wpt").constData(), 0600), 0);
        Touch(data_ + "/Areas/Ponta Norte.zon", "[Zone]\n");
        Touch(data_ + "/main.WKA");
        Touch(data_ + "/other.txt");
    }
    void TearDown() override { testsupport::EmptyObjectLists(); }

    // QTemporaryDir deletes the tree when the fixture is destroyed, after TearDown. The files need
    // no cleanup of their own.
    QTemporaryDir dir_;
    QString data_;
    DefaultObjectSettings settings_;
};

// Sorting ignores case: by character code "Zeta" would come before "sub" and "F.wpt" before
// "b.wpt". The FIFO is listed like a file, since a listing goes by names and opens nothing.
TEST_F(BrowserFolder, ListingIsSortedFoldersFirstWithoutLinksOrHiddenFolders)
{
    const auto waypoints = ListObjectFolder(data_ + "/Waypoints", BrowserCategory::Waypoints, true);
    EXPECT_EQ(Names(waypoints), (QStringList{"sub/", "Zeta/", "A.WPT", "b.wpt", "F.wpt"}));
    // "sub" contains a route file and a link but no waypoint file. It stays in the list with no
    // children, so a folder is not dropped for being empty of the wanted kind.
    EXPECT_TRUE(waypoints[0].children.empty());
    EXPECT_EQ(Names(waypoints[1].children), QStringList{"z.wpt"});
    EXPECT_EQ(waypoints[2].path, data_ + "/Waypoints/A.WPT");

    const auto routes = ListObjectFolder(data_ + "/Waypoints", BrowserCategory::Routes, true);
    EXPECT_EQ(Names(routes), (QStringList{"sub/", "Zeta/", "c.rte"}));
    EXPECT_EQ(Names(routes[0].children), QStringList{"d.rte"});

    // With the last argument false no folders are returned: Waypoints and Areas lie beside
    // main.WKA and do not show up.
    EXPECT_EQ(Names(ListObjectFolder(data_, BrowserCategory::WorkAreas, false)), QStringList{"main.WKA"});
    // A folder that does not exist gives an empty list, the same as one without matching files.
    EXPECT_TRUE(ListObjectFolder(data_ + "/Icones", BrowserCategory::Icons, true).empty());
}

TEST_F(BrowserFolder, PreviewOpensOnlyRegularFilesOnceByTheirKind)
{
    // A FIFO named like a waypoint file would block any open: it is not opened.
    EXPECT_EQ(Texts(SummariseFile(data_ + "/Waypoints/F.wpt", nullptr)), QStringList{LoadStr(4813)});

    int seen = 0;
    BrowserCategory kind{};
    // The callback receives the object read from the file together with its kind. It has to run
    // exactly once, which would fail if the file were tried as several kinds in turn.
    const BrowserSummary zone =
        SummariseFile(data_ + "/Areas/Ponta Norte.zon", nullptr, [&](const GeoObject&, BrowserCategory c) {
            ++seen;
            kind = c;
        });
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(kind, BrowserCategory::Zones);
    // A preview must leave the global lists alone: the zone exists for the summary and the
    // callback but is not added to ZoneList.
    EXPECT_EQ(ZoneList.Count(), 0);
    EXPECT_EQ(RouteList.Count(), 0);

    // A work area is summarised by its path alone, and a file of no known kind gives no lines at
    // all.
    EXPECT_EQ(Texts(SummariseFile(data_ + "/main.WKA", nullptr)), QStringList{data_ + "/main.WKA"});
    EXPECT_TRUE(SummariseFile(data_ + "/other.txt", nullptr).empty());
}

TEST_F(BrowserFolder, WaypointAndRouteFilesSummarised)
{
    // These fields are not among those DefaultObjectSettings presets, but it saves the whole
    // record, so they are put back as well. With two decimals and factor 1 the radius 0.1 becomes
    // "0.10 M".
    Settings.DistanceFactor = 1.0;
    Settings.DistancesDecPlaces = 2;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    WayPoint w(-23.5, -43.25, 0, "Laje");
    w.SetArrivalRadius(0.1);
    w.SetMaxXte(0.25);
    const QString wpt = data_ + "/Waypoints/Laje.wpt";
    ASSERT_TRUE(w.SaveToFile(wpt));
    // The expected coordinates go through the same formatter as the summary, so the test fixes
    // which values and decimals appear, not the coordinate format.
    GeoPoint p(-23.5, -43.25);
    EXPECT_EQ(Texts(SummariseFile(wpt, nullptr)),
              (QStringList{"Laje", LoadStr(4788) + " " + DisplayCoordinate(p.Lat, 3),
                           LoadStr(4789) + " " + DisplayCoordinate(p.Lon, 3),
                           LoadStr(4790) + " " + DisplayDecimalPoint("0.10 M"),
                           LoadStr(4791) + " " + DisplayDecimalPoint("0.25 M"), LoadStr(4793) + " " + wpt}));

    Route r;
    r.SetName("Travessia");
    r.AddWaypoint(&w);
    const QString rte = data_ + "/Waypoints/Travessia.rte";
    ASSERT_TRUE(r.SaveToFile(rte));
    // w is a local object that r refers to through a pointer. It is taken out once the file is
    // written, and the summary below then rests on the file alone.
    r.RemoveWaypoint(&w);
    const BrowserSummary summary = SummariseFile(rte, nullptr);
    EXPECT_EQ(Texts(summary), (QStringList{"Travessia", LoadStr(4800) + "1", LoadStr(4793) + " " + rte,
                                           LoadStr(4801), "Laje"}));
    EXPECT_EQ(summary.back().style, SummaryStyle::ListLine);
    EXPECT_EQ(summary.front().style, SummaryStyle::Heading);
    // Reading the route brings in its waypoint "Laje" for the summary, yet WaypointList must stay
    // empty.
    EXPECT_EQ(WaypointList.Count(), 0);
}

// A long track must not flood the summary pane, so the record lines stop at the cap while the
// count line still gives the full total.
TEST(ObjectBrowser, LongTrackListsAtMostTheCapAndCountsAll)
{
    DefaultObjectSettings settings;
    Track t;
    t.SetName("Longo");
    const int total = kMaxTrackSummaryLines + 500;
    for (int i = 0; i < total; ++i)
        t.AppendRecord('G', "01022024,030405,2230500S,04310250W,5.00,045, ", false);
    const BrowserSummary s = SummariseObject(t, BrowserCategory::Tracks, nullptr);
    // Three lines come before the records and one follows them once the cap is reached. The first
    // record is therefore s[3], numbered from 0.
    ASSERT_EQ(static_cast<int>(s.size()), 3 + kMaxTrackSummaryLines + 1);
    EXPECT_EQ(s[1].text, LoadStr(4802) + QString::number(total));
    // The digits "01022024,030405" of the record come out as day/month/year and time. At the other
    // end 5.00 is shortened to 5.0 and 045 loses its leading zero. The position in between is not
    // compared.
    EXPECT_TRUE(s[3].text.startsWith("0. 01/02/2024 - 03:04:05 - ")) << s[3].text.toStdString();
    EXPECT_TRUE(s[3].text.endsWith(DisplayDecimalPoint(QStringLiteral(" - 5.0 nós - 45 °T -  \" \""))))
        << s[3].text.toStdString();
}

TEST(ObjectBrowser, NodeTextsAndMenus)
{
    WayPoint w(0, 0, 0, "A");
    w.SetName("A");
    // The mark for an unsaved object, trailing space included, depends on an empty file name and
    // on the category passed in. The same waypoint shown under Tracks goes without it.
    EXPECT_EQ(MemoryNodeText(w, BrowserCategory::Waypoints), "A  (não salvo) ");
    EXPECT_EQ(MemoryNodeText(w, BrowserCategory::Tracks), "A");
    w.SetFileName("/x/A.wpt");
    EXPECT_EQ(MemoryNodeText(w, BrowserCategory::Waypoints), "A");

    struct Case {
        BrowserNodeRole role;
        bool any, own;
        BrowserMenu menu; // remove, load, save, show
    };
    // The two flags matter for different roles: saving from MemoryRoot follows any, from
    // MemoryCategory it follows own. A disk file can be removed and loaded with both flags false,
    // and disk categories and folders offer nothing even with both true.
    const Case cases[] = {
        {BrowserNodeRole::File, false, false, {true, true, false, false}},
        {BrowserNodeRole::Object, true, true, {true, false, true, true}},
        {BrowserNodeRole::MemoryRoot, true, false, {false, false, true, false}},
        {BrowserNodeRole::MemoryRoot, false, false, {false, false, false, false}},
        {BrowserNodeRole::MemoryCategory, true, false, {false, false, false, false}},
        {BrowserNodeRole::MemoryCategory, true, true, {false, false, true, false}},
        {BrowserNodeRole::DiskCategory, true, true, {false, false, false, false}},
        {BrowserNodeRole::Folder, true, true, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        const BrowserMenu m = MenuFor(c.role, c.any, c.own);
        EXPECT_EQ(m.remove, c.menu.remove) << static_cast<int>(c.role);
        EXPECT_EQ(m.load, c.menu.load) << static_cast<int>(c.role);
        EXPECT_EQ(m.save, c.menu.save) << static_cast<int>(c.role);
        EXPECT_EQ(m.show, c.menu.show) << static_cast<int>(c.role);
    }
}

// Stands in for the chart and writes each command down as text, such as "remove 0 1" for kind 0 at
// list index 1. Its commands report success, so the window's reaction to a refusing view is not
// covered.
struct FakeView : BrowserView {
    bool Remove(BrowserCategory c, int index) override
    {
        calls << QStringLiteral("remove %1 %2").arg(static_cast<int>(c)).arg(index);
        // Waypoints are really deleted, because the window test counts the nodes under the memory
        // category afterwards and these come from the list.
        if (c == BrowserCategory::Waypoints)
            WaypointList.DeleteAt(index);
        return true;
    }
    bool CenterOn(BrowserCategory c, int index) override
    {
        calls << QStringLiteral("center %1 %2").arg(static_cast<int>(c)).arg(index);
        return true;
    }
    bool LoadFile(BrowserCategory c, const QString& path) override
    {
        // The file name alone is recorded, as the temporary folder differs from run to run.
        calls << QStringLiteral("load %1 %2").arg(static_cast<int>(c)).arg(QFileInfo(path).fileName());
        return true;
    }
    void SaveWorkArea(const std::vector<BrowserCategory>& ticked) override
    {
        calls << QStringLiteral("save area %1").arg(ticked.size());
    }
    void Repaint() override { ++repaints; }
    QStringList calls;
    int repaints = 0;
};

// Looks at direct children only and wants the exact text of column 0. A null parent gives null, so
// a failed lookup can be passed straight in.
QTreeWidgetItem* Child(QTreeWidgetItem* parent, const QString& text)
{
    for (int i = 0; parent && i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == text)
            return parent->child(i);
    return nullptr;
}

// Runs one window through selection, load, delete, save, show and remove. The steps build on each
// other: the files deleted and the object saved early on decide what the later ones find. Each
// command needs PopupMenu1Popup first, which tells the window the node to act on.
TEST_F(BrowserFolder, WindowTreeSummaryAndCommands)
{
    MessagesDouble messages;
    WaypointList.Append(new WayPoint(-23, -43, 0, "Rio"));
    auto* saved = new WayPoint(-24, -46, 0, "Santos");
    // No such file exists on disk. Having a file name is enough for the node to appear without the
    // unsaved mark.
    saved->SetFileName(data_ + "/Waypoints/Santos.wpt");
    WaypointList.Append(saved);
    FakeView view;
    QStringList chooserArgs;
    const QString chosen = data_ + "/Waypoints/Rio.wpt";
    // The chooser is injected, so saving opens no file dialog: the lambda notes what it was asked
    // and returns a fixed path. It captures locals by reference, which therefore have to be
    // declared before the dialog.
    TSuperBrowserDlg dialog(nullptr, &view, nullptr, data_,
                            [&](QWidget*, const QString& folder, const QString& proposed, const QString& filter,
                                const QString& extension) {
                                chooserArgs << folder << proposed << filter << extension;
                                return chosen;
                            });
    EXPECT_EQ(dialog.windowTitle(), "Super Browser");
    ASSERT_EQ(dialog.RootNode()->text(0), "Objetos");
    QTreeWidgetItem* diskWaypoints = dialog.CategoryNode(false, BrowserCategory::Waypoints);
    ASSERT_TRUE(diskWaypoints);
    QStringList children;
    for (int i = 0; i < diskWaypoints->childCount(); ++i)
        children << diskWaypoints->child(i)->text(0);
    EXPECT_EQ(children, (QStringList{"sub", "Zeta", "A.WPT", "b.wpt", "F.wpt"}));

    QTreeWidgetItem* memWaypoints = dialog.CategoryNode(true, BrowserCategory::Waypoints);
    ASSERT_EQ(memWaypoints->childCount(), 2);
    EXPECT_EQ(memWaypoints->child(0)->text(0), "Rio  (não salvo) ");
    EXPECT_EQ(memWaypoints->child(1)->text(0), "Santos");
    dialog.TreeView1->setCurrentItem(memWaypoints);
    EXPECT_EQ(dialog.RichEdit1->toPlainText(), "Resumo\n2 Waypoints");

    // the FIFO is listed and selecting it returns at once with the error line
    dialog.TreeView1->setCurrentItem(Child(diskWaypoints, "F.wpt"));
    EXPECT_EQ(dialog.RichEdit1->toPlainText(), LoadStr(4813));

    // load by the one kind of the extension
    dialog.PopupMenu1Popup(Child(diskWaypoints, "A.WPT"));
    EXPECT_TRUE(dialog.Carrega1->isVisible());
    EXPECT_FALSE(dialog.Salva1->isVisible());
    dialog.Carrega1Click();
    EXPECT_EQ(view.calls, QStringList{"load 0 A.WPT"});

    // a failed delete keeps the node and says so
    diskWaypoints = dialog.CategoryNode(false, BrowserCategory::Waypoints);
    // The file is removed behind the window's back, so its node is stale and the deletion is bound
    // to fail.
    ASSERT_TRUE(QFile::remove(data_ + "/Waypoints/b.wpt"));
    dialog.PopupMenu1Popup(Child(diskWaypoints, "b.wpt"));
    // The answer must be queued before the click, because the question is asked and answered
    // within Deleta1Click. The first message is the confirmation, the second names the path that
    // could not be deleted.
    messages.QueueAnswer(IDYES);
    dialog.Deleta1Click();
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[0].text, LoadStr(4822));
    EXPECT_TRUE(messages.Questions()[1].text.contains(data_ + "/Waypoints/b.wpt"));
    EXPECT_TRUE(Child(diskWaypoints, "b.wpt"));
    // a delete that works removes file and node
    dialog.PopupMenu1Popup(Child(diskWaypoints, "A.WPT"));
    messages.QueueAnswer(IDYES);
    dialog.Deleta1Click();
    EXPECT_FALSE(QFile::exists(data_ + "/Waypoints/A.WPT"));
    EXPECT_FALSE(Child(diskWaypoints, "A.WPT"));

    // save an unsaved object: proposed name and extension, the category's folder and filter
    memWaypoints = dialog.CategoryNode(true, BrowserCategory::Waypoints);
    dialog.PopupMenu1Popup(memWaypoints->child(0));
    EXPECT_TRUE(dialog.Salva1->isVisible());
    EXPECT_FALSE(dialog.Carrega1->isVisible());
    dialog.Salva1Click();
    EXPECT_EQ(chooserArgs, (QStringList{data_ + "/Waypoints", "Rio.wpt", "Waypoints (*.wpt)", "wpt"}));
    EXPECT_TRUE(QFile::exists(chosen));
    memWaypoints = dialog.CategoryNode(true, BrowserCategory::Waypoints);
    // Saving gave the object a file name, so the unsaved mark is gone from its node.
    EXPECT_EQ(memWaypoints->child(0)->text(0), "Rio");

    // show and remove an object by its list index
    dialog.PopupMenu1Popup(memWaypoints->child(1));
    dialog.Visualiza1Click();
    dialog.Deleta1Click();
    // The first call, the load, is skipped. The save left no entry, so the window wrote the file
    // itself rather than through the view. One popup serves both commands here, and index 1 is
    // Santos.
    EXPECT_EQ(view.calls.mid(1), (QStringList{"center 0 1", "remove 0 1"}));
    EXPECT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(dialog.CategoryNode(true, BrowserCategory::Waypoints)->childCount(), 1);
    // A lower bound, so extra repaints do not break the test.
    EXPECT_GE(view.repaints, 3);
}

// With a null view and no chooser given, remove, show and save on an unsaved object must return
// without asking anything and leave the list as it was.
TEST_F(BrowserFolder, WithoutAViewNothingInMemoryChanges)
{
    MessagesDouble messages;
    WaypointList.Append(new WayPoint(-23, -43, 0, "Rio"));
    TSuperBrowserDlg dialog(nullptr, nullptr, nullptr, data_);
    QTreeWidgetItem* mem = dialog.CategoryNode(true, BrowserCategory::Waypoints);
    dialog.PopupMenu1Popup(mem->child(0));
    dialog.Deleta1Click();
    dialog.Visualiza1Click();
    dialog.Salva1Click();
    EXPECT_EQ(WaypointList.Count(), 1);
    EXPECT_TRUE(messages.Questions().empty());
}

} // namespace
