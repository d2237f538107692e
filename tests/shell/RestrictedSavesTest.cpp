// Restricted mode's Save dialogs, driven as the navigator at the restricted
// station drives them: chart popup, Lista, Waypoints, Novo, Salva. A path
// outside the data folder, or one of the program's own files, is refused
// with a message while the dialog stays open; nothing is written there.
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/ProgramDialogs.h"
#include "objects/ui/TWaypointsListDlg.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "shell/RestrictedMode.h"
#include "shell/ui/RestrictedFileDialogs.h"
#include "shell/ui/TMainForm.h"
#include "view/ui/ChildWin.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using shelltest::Read;
using shelltest::Write;

namespace {

// Drives the chart window's popup menu, the waypoint list and its Save dialog through nested modal
// loops, and checks which paths may be written. SetUp builds a program folder and a second folder
// outside it, and stores files whose bytes Guarded can compare later. The test queues one step for
// the list and, from inside it, another for the Save dialog, because each modal window holds up
// the code that opened it. Results are gathered in local variables and judged after both windows
// have closed. RestrictedMode, the program folder and the object lists are shared by the process,
// so TearDown puts them back.
class RestrictedSaves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This comes first because it fills folder, from which the paths below are built.
        shelltest::ProgramFolder(dir, folder);
        ASSERT_TRUE(outside.isValid());
        ASSERT_TRUE(QDir().mkpath(folder + "Data/Waypoints"));
        shelltest::WorkingSettings(folder, "[GPS]\r\nSerialPort=NULL\r\n");
        Write(folder + "orvo.ini", "[GPS]\r\nSerialPort=NULL\r\n");
        // The password file must exist before the test so that an overwrite would show as changed
        // bytes.
        ASSERT_TRUE(StoreRestrictedPassword(RestrictedPasswordFile(folder), "Farol"));
        Write(outside.path() + "/Ida A.wpt", "meu waypoint");
        Write(outside.path() + "/notas.txt", "minhas notas");
        testsupport::EmptyObjectLists();
        RestrictedMode = true;
    }
    void TearDown() override
    {
        RestrictedMode = false;
        testsupport::EmptyObjectLists();
        SetAppDir(QString());
    }

    // Every file the test may not change and its bytes.
    QMap<QString, QByteArray> Guarded() const
    {
        // Read answers "<absent>" for a file that cannot be opened, so a deleted file shows up as
        // a difference too.
        QMap<QString, QByteArray> files;
        for (const QString& file : {outside.path() + "/Ida A.wpt", outside.path() + "/notas.txt",
                                    folder + "orvo.ini", folder + "redov.ini", RestrictedPasswordFile(folder)})
            files.insert(file, Read(file));
        return files;
    }

    QTemporaryDir dir;
    QTemporaryDir outside;
    QString folder;
    MessagesDouble messages;
};

} // namespace

TEST_F(RestrictedSaves, TheWaypointListsSaveWritesOnlyInTheDataFolder)
{
    RestrictedFileDialogs guard(folder);
    TMainForm form;
    ProgramDialogs dialogs(&form);
    // The dialogs object is local to this test, so the previous one is kept to be put back.
    ObjectDialogs* before = SetObjectDialogs(&dialogs);
    form.resize(800, 600);
    form.show();
    TMDIChild* child = form.OpenChartWindow(testsupport::SourceDir() + "/demo/11361_3.KAP");
    ASSERT_NE(child, nullptr);
    // Taken after the chart window opens, so that what the start of the form writes is not counted
    // against the Save dialog.
    const QMap<QString, QByteArray> untouched = Guarded();

    // The first five exist and are guarded. The sixth begins inside the data folder but climbs
    // out: Data/Waypoints/../../orvo.ini is orvo.ini in the program folder. The last does not
    // exist yet, so refusal cannot depend on overwriting something.
    const QStringList refused {outside.path() + "/Ida A.wpt", outside.path() + "/notas.txt", folder + "orvo.ini",
                               folder + "redov.ini", RestrictedPasswordFile(folder),
                               folder + "Data/Waypoints/../../orvo.ini", outside.path() + "/novo.wpt"};
    QString startedIn;
    QStringList stayedOpen;
    int messagesAtEachRefusal = 0;
    bool saved = false;
    // in the Save dialog: each refused path typed and confirmed, then a name
    // of the data folder
    const auto inTheSaveDialog = [&] {
        auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(save, nullptr);
        // The canonical form resolves links, so the comparison below holds even when the temporary
        // folder is reached through one.
        startedIn = QDir(save->directory()).canonicalPath();
        auto* name = save->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // typed into the name field, as the navigator types
        QApplication::setActiveWindow(save);
        name->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(name->hasFocus());
        for (const QString& path : refused) {
            // The count before the key press lets the difference afterwards belong to this path.
            const int told = static_cast<int>(messages.Questions().size());
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
            if (save->isVisible())
                stayedOpen << path;
            messagesAtEachRefusal += static_cast<int>(messages.Questions().size()) - told;
        }
        // A bare name is taken relative to the dialog's folder, which is why the file is later
        // expected in Data/Waypoints.
        name->setText(QStringLiteral("Ponto novo.wpt"));
        QTest::keyClick(name, Qt::Key_Return);
        // A dialog that is still open must be rejected, or its modal loop would keep the test
        // waiting.
        saved = !save->isVisible();
        if (!saved)
            save->reject();
    };
    // in the list: Novo, the new row, Salva
    QTimer::singleShot(0, [&] {
        // This runs inside the list's modal loop, so it is queued before trigger() opens the list.
        auto* list = dynamic_cast<TWaypointsListDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(list, nullptr);
        list->Button5->click();
        // One row is expected because SetUp emptied the lists.
        ASSERT_EQ(WaypointList.Count(), 1);
        list->StringGrid1->setCurrentCell(0, 0);
        // Queued before the click for the same reason: the click does not return until the Save
        // dialog closes.
        QTimer::singleShot(0, inTheSaveDialog);
        list->Button6->click();
        list->reject();
    });
    child->PopupMenu1Popup();
    QAction* waypoints = child->PopupItem(QStringLiteral("Waypoints1"));
    ASSERT_NE(waypoints, nullptr);
    ASSERT_TRUE(waypoints->isVisible() && waypoints->isEnabled());
    waypoints->trigger();
    SetObjectDialogs(before);

    EXPECT_EQ(startedIn, QDir(folder + "Data/Waypoints").canonicalPath());
    // Comparing the lists instead of their sizes names the path that closed the dialog.
    EXPECT_EQ(stayedOpen, refused);
    EXPECT_EQ(messagesAtEachRefusal, refused.size());
    QStringList texts;
    for (const MessagesDouble::Asked& asked : messages.Questions())
        texts << asked.caption + ": " + asked.text;
    // Together with the sum above, this shows that no message came from outside the refusals.
    ASSERT_EQ(messages.Questions().size(), refused.size()) << texts.join('\n').toStdString();
    for (qsizetype i = 0; i < refused.size(); ++i) {
        const QString& told = messages.Questions()[i].text;
        EXPECT_TRUE(told.contains(QStringLiteral("modo restrito"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(folder + "Data"))) << told.toStdString();
    }
    // nothing outside written, no setting nor the password touched
    EXPECT_EQ(Guarded(), untouched);
    EXPECT_FALSE(QFile::exists(outside.path() + "/novo.wpt"));
    // and the data folder takes the waypoint
    EXPECT_TRUE(saved);
    EXPECT_TRUE(QFile::exists(folder + "Data/Waypoints/Ponto novo.wpt"));
}
