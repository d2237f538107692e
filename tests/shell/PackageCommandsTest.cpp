// The package and CSV commands of the main window, found by their items'
// names, with their file dialogs answered by the test.
#include "MessageWindowDouble.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/FileDialogTexts.h"
#include "platform/Profile.h"
#include "platform/ShellOpen.h"
#include "shell/Globals.h"
#include "shell/ui/MainWindowPackageCommands.h"
#include "shell/ui/TMainForm.h"
#include "view/Geocanvas.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>

namespace {

// Runs the export and import commands on a main form, then checks the files, messages and object
// list they leave. The fixture points the application folder at a temporary directory, and the
// tests put lambdas that return a path into PackageDialogs(), so a triggered item runs to its end
// without a user. OpenerFake stands in for the shell's opener and by default refuses files, which
// sends the CSV export on to the message window. The waypoint list, the dialog table and the
// opener are shared state, so each is put back or emptied afterwards.
class OpenerFake final : public ShellOpener
{
public:
    // Registers itself and keeps the opener that was set before, which the destructor sets again.
    // Two of them in use at once must therefore end in reverse order.
    OpenerFake() : previous(SetShellOpener(this)) {}
    ~OpenerFake() override { SetShellOpener(previous); }
    bool Open(const QString& path) override
    {
        // Noted even when the answer is no, so a test can see a refused attempt.
        opened << path;
        return works;
    }
    ShellOpener* previous;
    QStringList opened;
    bool works = false;
};

class PackageCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Ends in a slash because the tests build their paths by plain concatenation.
        folder = dir.path() + "/";
        SetAppDir(folder);
        ASSERT_TRUE(QDir().mkpath(folder + "Data/Export"));
        const QString working = folder + "redov.ini";
        shelltest::Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\n[GPS]\r\nSerialPort=NULL\r\n");
        ForgetProfileFile(working);
        testsupport::EmptyObjectLists();
        // The tests' lambdas capture locals by reference, so they must not stay in the shared
        // table once a test body has returned. TearDown copies this back.
        saved = PackageDialogs();
    }
    void TearDown() override
    {
        PackageDialogs() = saved;
        testsupport::EmptyObjectLists();
        // The temporary directory goes away with the fixture, so the application folder must not
        // go on naming it.
        SetAppDir(QString());
    }
    // The menu item the menu tree would hold, wired as the window wires it.
    static QAction* Item(TMainForm& form, const char* name)
    {
        auto* item = new QAction(&form);
        // The name must be set before the commands are connected, since they find their items by
        // it. The form owns the action.
        item->setObjectName(QString::fromLatin1(name));
        ConnectPackageCommands(form);
        return item;
    }

    QTemporaryDir dir;
    QString folder;
    // Gathers messages over the whole test, so a test with two commands clears it in between to
    // count from zero.
    MessagesDouble messages;
    PackageCommandDialogs saved;
};

} // namespace

TEST(FileDialogTexts, DesignTextsBecomeQtOnes)
{
    // A label that already shows its pattern in brackets does not get it a second time; in the
    // next case "CSV" has none and becomes "CSV (*.csv)".
    EXPECT_EQ(FileDialogFilter(QString::fromUtf8("Pacote de Exportação (*.vlp)|*.vlp")),
              QString::fromUtf8("Pacote de Exportação (*.vlp)"));
    EXPECT_EQ(FileDialogFilter("CSV|*.csv|Todos|*.*"), "CSV (*.csv);;Todos (*.*)");
    EXPECT_EQ(FileDialogSuffix("*.csv"), "csv");
    EXPECT_EQ(FileDialogSuffix("*.vlp"), "vlp");
    EXPECT_EQ(DialogStartFolder("A:\\"), QDir::homePath());
    EXPECT_EQ(DialogStartFolder("/x"), "/x");
}

TEST_F(PackageCommands, CsvOutAndBackThroughTheMenu)
{
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    TMainForm form;
    WaypointList.Append(new WayPoint(-23.5, -46.25, 2, QStringLiteral("001")));
    WaypointList.GetAt(0)->SetArrivalRadius(0.1);
    WaypointList.GetAt(0)->SetMaxXte(0.25);
    WaypointList.Append(new WayPoint(-23.17, -44.17, 2, QStringLiteral("Ilha Grande, Sul")));
    WaypointList.GetAt(1)->SetArrivalRadius(0.1);
    WaypointList.GetAt(1)->SetMaxXte(0.25);
    const QString csv = folder + "Data/Export/export.csv";
    QString askedFolder;
    PackageDialogs().SaveCsv = [&](QWidget*, const QString& where, const QString& name) {
        // Folder and proposed name are joined so that one comparison checks both.
        askedFolder = where + "/" + name;
        return csv;
    };
    OpenerFake opener;
    MessageWindowDouble windows;
    // Queued before the trigger, because the question is asked and answered while trigger() runs.
    messages.QueueAnswer(IDYES);
    Item(form, "ExportarparaCSV1")->trigger();
    EXPECT_EQ(askedFolder, folder + "Data/Export/export.csv");
    // no options dialog yet: the system's separator; written "." or ";" as that says
    const QByteArray bytes = shelltest::Read(csv);
    // The separator must differ from the decimal sign: commas go with points, semicolons with
    // decimal commas. The name holding a comma is quoted only where the comma separates fields.
    EXPECT_TRUE(bytes == "W,001,-23.500000,-46.250000,0.10,0.25\r\nW,\"Ilha Grande, Sul\",-23.170000,-44.170000,0.10,0.25\r\n"
                || bytes == "W;001;-23,500000;-46,250000;0,10;0,25\r\nW;Ilha Grande, Sul;-23,170000;-44,170000;0,10;0,25\r\n")
        << bytes.toStdString();
    // the question, then the message window's text
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[0].caption, "VELMORA-EXCEL");
    EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNO);
    // no program took the file: the message window shows its lines and name
    EXPECT_EQ(opener.opened, QStringList{csv});
    ASSERT_EQ(windows.Windows().size(), 1u);
    const auto& shown = *windows.Windows()[0];
    EXPECT_EQ(shown.caption, "Export .CSV");
    EXPECT_TRUE(shown.leftAligned);
    ASSERT_EQ(shown.lines.size(), 4);
    EXPECT_EQ(shown.lines[2], "");
    EXPECT_EQ(shown.lines[3], csv);
    // The shared window pointer is null again once the command has returned.
    EXPECT_EQ(MsgWindowDlg, nullptr);

    // back in, with a line that cannot be placed: told how many
    shelltest::Write(folder + "in.csv", bytes + "W,x,nan,1\r\nheader\r\n");
    PackageDialogs().OpenCsv = [&](QWidget*, const QString&) { return folder + "in.csv"; };
    messages.Clear();
    Item(form, "ImportardeCSV1")->trigger();
    // Import adds to the list and does not replace it: two waypoints from before and two read back
    // make four, so index 3 is the second one read back.
    ASSERT_EQ(WaypointList.Count(), 4);
    EXPECT_EQ(WaypointList.GetAt(3)->GetName(), "Ilha Grande, Sul");
    double lat = 0, lon = 0;
    ASSERT_TRUE(WaypointList.GetAt(3)->GetPositionDegrees(lat, lon));
    EXPECT_NEAR(lat, -23.17, 1e-9);
    EXPECT_NEAR(lon, -44.17, 1e-9);
    // Two lines without a usable waypoint were added, yet the one message counts a single line.
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_TRUE(messages.Questions()[0].text.startsWith("1 ")) << messages.Questions()[0].text.toStdString();
}

TEST_F(PackageCommands, ExportWithAnObjectRemovedInTheDialogKeepsEveryFileName)
{
    TMainForm form;
    form.resize(800, 600);
    ASSERT_NE(form.OpenChartWindow(testsupport::SourceDir() + "/demo/11361_3.KAP"), nullptr);
    GeoCanvas* canvas = form.ActiveCanvas();
    ASSERT_NE(canvas, nullptr);
    QDir().mkpath(folder + "Data/Waypoints");
    // P0 to P5 lie at latitudes 29.00 to 29.05, and each is saved to a file of its own, so each
    // starts with a known file name.
    for (int i = 0; i < 6; ++i) {
        auto* w = new WayPoint(29.0 + i * 0.01, -89.1, 2, QStringLiteral("P%1").arg(i));
        WaypointList.Append(w);
        ASSERT_TRUE(w->SaveToFile(folder + QStringLiteral("Data/Waypoints/P%1.wpt").arg(i)));
    }
    WaypointList.GetAt(4)->SetPosition(29.5, -89.2); // edited since its save
    PackageDialogs().SavePackage = [&](QWidget*, const QString& start) {
        EXPECT_EQ(start, QDir::homePath());
        // meanwhile the cycle unloads one of them
        EXPECT_TRUE(canvas->RemoveWaypoint(0));
        // Given without a suffix: the export makes pkg.vlp, a folder with export.wka in it.
        return folder + "pkg";
    };
    Item(form, "Exportar1")->trigger();
    ASSERT_TRUE(QFileInfo(folder + "pkg.vlp/export.wka").isFile());
    ASSERT_EQ(WaypointList.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        const WayPoint* w = WaypointList.GetAt(i);
        // With P0 gone, index i holds P(i+1), so index 0 must still name P1.wpt. File names
        // matched up by the positions held before the dialog would be off by one here, and names
        // taken from the package would differ too.
        EXPECT_EQ(w->GetFileName(), folder + QStringLiteral("Data/Waypoints/P%1.wpt").arg(i + 1));
        // Index 3 is P4, which was moved after its save. Writing it into a package must not make
        // it count as saved.
        EXPECT_EQ(w->IsSaved(), i != 3) << i;
    }

    // and back in through the import dialog
    testsupport::EmptyObjectLists();
    PackageDialogs().OpenPackage = [&](QWidget*) { return folder + "pkg.vlp/export.wka"; };
    Item(form, "Importar1")->trigger();
    ASSERT_EQ(WaypointList.Count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(WaypointList.GetAt(i)->GetFileName().isEmpty());
}
