// "Tábua de Marés" on the main window: shown while the vector kernel runs,
// opening the tide table at the active chart window's middle for today.
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "MessagesDouble.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "shell/ui/TMainForm.h"
#include "vector/S57kernel.h"
#include "vector/TideTable.h"
#include "vector/VectorKernel.h"
#include "vector/ui/TTidesDlgForm.h"
#include "view/Geocanvas.h"
#include "view/ui/ChildWin.h"
#include "platform/Numbers.h"

// Triggers the tide table action of a real main window and inspects the dialog it opens. The
// action depends on global kernel state, so the tests set S57KernelActive and the dictionary flag
// before building the form and put the old values back afterwards. The dialog is modal and blocks
// the trigger, so a zero timer queued beforehand finds it, checks it and clicks OK. The second
// test compares it with a dialog built directly from the position at the chart window's middle.
TEST(TideTableCommand, OpensTheNearestStationForToday)
{
    if (!QFileInfo(SystemTideFile()).isFile())
        GTEST_SKIP() << "xtide-data is not installed";
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    SetAppDir(folder);
    MessagesDouble messages;
    const QString working = folder + "redov.ini";
    shelltest::Write(working, "[GPS]\r\nSerialPort=NULL\r\n");
    // Forgets anything remembered of this path, so the form reads the file just written.
    ForgetProfileFile(working);
    qunsetenv("LIB_7CS");

    {
        // Built before the kernel flags are set. The click is called directly, with no timer
        // waiting, so a dialog opened here by mistake would block the test.
        TMainForm form;
        EXPECT_FALSE(form.Mares1->isVisible());
        // no chart window: nothing opens
        form.Mares1Click();
    }

    const bool wasActive = S57KernelActive, hadDictionary = S57Kernel.Dictionary;
    S57KernelActive = true;
    S57Kernel.Dictionary = true;
    S57Kernel.SetTideReader(QStringLiteral(VELMORA_TCD_READER));
    {
        TMainForm form;
        EXPECT_TRUE(form.Mares1->isVisible());
        EXPECT_EQ(form.Mares1->text(), "Tábua de Marés");
        form.resize(800, 600);
        form.show();
        ASSERT_NE(form.OpenChartWindow(testsupport::SourceDir() + "/demo/11361_3.KAP"), nullptr);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TTidesDlgForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->DateTimePicker1->date(), QDate::currentDate());
            EXPECT_EQ(dialog->ListBox1->count(), 1080);
            const QStringList lines = dialog->Memo1->toPlainText().split('\n');
            EXPECT_EQ(lines.size(), 27);
            // The heading's coordinates follow the decimal sign used for display, so the expected
            // text goes through the same conversion.
            EXPECT_TRUE(lines[0].startsWith(DisplayDecimalPoint(QStringLiteral("South Pass, Louisiana @ 28.990000 -89.140000"))));
            dialog->OkButton->click();
        });
        form.Mares1->trigger();
        // An ASSERT in the lambda leaves just the lambda, and without a modal loop the timer would
        // not have run by now; the flag makes a missing dialog fail here.
        EXPECT_TRUE(seen);
    }
    S57KernelActive = wasActive;
    S57Kernel.Dictionary = hadDictionary;
    SetAppDir(QString());
}

// The table is for the middle of the chart window itself, not of the main
// window's client: a chart window smaller than the client, off its corner.
TEST(TideTableCommand, TakesTheMiddleOfTheChartWindow)
{
    if (!QFileInfo(SystemTideFile()).isFile())
        GTEST_SKIP() << "xtide-data is not installed";
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    SetAppDir(folder);
    MessagesDouble messages;
    const QString working = folder + "redov.ini";
    shelltest::Write(working, "[GPS]\r\nSerialPort=NULL\r\n");
    ForgetProfileFile(working);
    qunsetenv("LIB_7CS");
    const bool wasActive = S57KernelActive, hadDictionary = S57Kernel.Dictionary;
    S57KernelActive = true;
    S57Kernel.Dictionary = true;
    S57Kernel.SetTideReader(QStringLiteral(VELMORA_TCD_READER));
    {
        TMainForm form;
        form.resize(1400, 1000);
        form.show();
        TMDIChild* child = form.OpenChartWindow(testsupport::SourceDir() + "/demo/11361_3.KAP");
        ASSERT_NE(child, nullptr);
        QMdiSubWindow* sub = form.ClientArea->subWindowList().front();
        // Leaves any maximized state first, so the small geometry set next takes effect.
        sub->showNormal();
        sub->setGeometry(0, 0, 500, 400);
        // Lets the resize reach the canvas before its client rectangle is read.
        QCoreApplication::processEvents();
        double latitude = 0, longitude = 0;
        const ViewRect& rect = child->Canvas()->ClientRect();
        ASSERT_TRUE(child->Canvas()->ScreenToGeo((rect.Left + rect.Right) * 0.5, (rect.Top + rect.Bottom) * 0.5, latitude,
                                                 longitude, rect));
        // Longitude comes first here, while ScreenToGeo fills latitude first; swapping them would
        // describe another place.
        const TTidesDlgForm expected(nullptr, longitude, latitude);
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TTidesDlgForm*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->Label1->text(), expected.Label1->text());
            EXPECT_EQ(dialog->Label2->text(), expected.Label2->text());
            dialog->OkButton->click();
        });
        form.Mares1->trigger();
        EXPECT_TRUE(seen);
    }
    // S57KernelActive and S57Kernel are global, so a later test would otherwise see the changed
    // flags.
    S57KernelActive = wasActive;
    S57Kernel.Dictionary = hadDictionary;
    SetAppDir(QString());
}
