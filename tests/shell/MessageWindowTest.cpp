/*
 * Tests the rule that one message window at a time is the current one, held in the global
 * MsgWindowDlg, and that modal messages asked for meanwhile wait in a queue. ProgressWindow takes
 * the global for its lifetime and then puts the earlier holder back; ShowOrDeferMessageWindow
 * gives 0 when it queues a message and 1 when the window was shown and closed. The installed maker
 * function decides which class of window appears, so the tests run on headless doubles as well as
 * on the real TMsgWindowDlg. Global, queue and maker outlive a single test, so each test must
 * leave them as it found them.
 */
#include "MessageWindowDouble.h"
#include "MessagesDouble.h"
#include "shell/Globals.h"
#include "platform/MessageWindow.h"
#include "shell/ui/MsgWindow.h"

#include <QApplication>
#include <QPushButton>
#include <QTextBlock>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <memory>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

TEST(ProgressWindow, HoldsMsgWindowDlgForItsLifeAndRestoresTheOneBefore)
{
    // Must exist before the first ProgressWindow, whose window it records, and outlive it: the
    // records are still read after the windows are gone.
    MessageWindowDouble windows;
    ASSERT_EQ(MsgWindowDlg, nullptr);
    {
        ProgressWindow outer(QStringLiteral("Atlas"), QStringLiteral("Atlas"), true);
        EXPECT_EQ(MsgWindowDlg, outer.Window());
        const auto& w = *windows.Windows().at(0);
        EXPECT_EQ(w.caption, QStringLiteral("Atlas"));
        EXPECT_TRUE(w.leftAligned);
        EXPECT_TRUE(w.lines.isEmpty());
        EXPECT_TRUE(w.buttonHidden);
        EXPECT_TRUE(w.shortened);
        EXPECT_TRUE(w.shown);
        // The constructor has already let events run once, without a call from the test.
        EXPECT_EQ(w.eventRuns, 1);
        {
            ProgressWindow inner(QStringLiteral("S57"), QStringLiteral("S57"), false);
            EXPECT_EQ(MsgWindowDlg, inner.Window());
            EXPECT_FALSE(windows.Windows().at(1)->shortened);
        }
        // The inner window's end hands the global back to the outer one, not to null.
        EXPECT_EQ(MsgWindowDlg, outer.Window());
    }
    EXPECT_EQ(MsgWindowDlg, nullptr);
    EXPECT_FALSE(windows.Windows().at(0)->alive);
}

TEST(ProgressWindow, ModalMessagesAskedMeanwhileAreShownAfterItInOrder)
{
    MessageWindowDouble windows;
    MessagesDouble messages;
    {
        ProgressWindow progress(QStringLiteral("Atlas"), QStringLiteral("Atlas"), true);
        // The 0 says that nothing has been shown yet; the caller goes on without waiting for an
        // answer.
        EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("primeira"), QStringLiteral("A")), 0);
        EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("segunda"), QStringLiteral("B")), 0);
        EXPECT_TRUE(messages.Questions().isEmpty());
        EXPECT_EQ(DeferredMessageCount(), 2);
    }
    // The end of the progress window is what showed the two messages, before its scope was left
    // and in the order they were asked for.
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("primeira"));
    EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("A"));
    EXPECT_EQ(messages.Questions()[1].text, QStringLiteral("segunda"));
    EXPECT_EQ(DeferredMessageCount(), 0);
    // each shown in a message window of its own, modally
    ASSERT_EQ(windows.Windows().size(), 3u);
    EXPECT_FALSE(windows.Windows()[0]->modal);
    EXPECT_TRUE(windows.Windows()[1]->modal);
    EXPECT_EQ(windows.Windows()[1]->caption, QStringLiteral("A"));
    EXPECT_EQ(windows.Windows()[2]->text, QStringLiteral("segunda"));
    EXPECT_FALSE(windows.Windows()[2]->alive);

    // with the progress window gone a modal message shows at once
    EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("terceira"), QStringLiteral("C")), 1);
    EXPECT_EQ(messages.Questions().size(), 3);
}

TEST(TMsgWindowDlg, LayoutTextsAndProgressUse)
{
    TMsgWindowDlg dlg(nullptr, QStringLiteral("Atlas"), QStringLiteral("Atlas"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Atlas"));
    EXPECT_EQ(dlg.Button1->text(), QStringLiteral("Ok"));
    EXPECT_EQ(dlg.size(), QSize(350, 117));
    EXPECT_EQ(dlg.Memo1->toPlainText(), QStringLiteral("Atlas"));

    dlg.SetLeftAligned();
    dlg.ClearLines();
    // On an emptied memo this writes the first line, and the next call overwrites it. AddLine then
    // appends, so two lines remain and the first name is gone.
    dlg.ReplaceLastLine(QStringLiteral("12205_7"));
    dlg.ReplaceLastLine(QStringLiteral("14771_1"));
    dlg.AddLine(QStringLiteral("...FAILED!"));
    EXPECT_EQ(dlg.Memo1->toPlainText(), QStringLiteral("14771_1\n...FAILED!"));
    EXPECT_EQ(dlg.Memo1->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);

    dlg.HideButton(true);
    EXPECT_TRUE(dlg.Button1->isHidden());
    // Passing true also takes the button's strip off the window, 117 - 25 = 92 pixels high.
    EXPECT_EQ(dlg.height(), 117 - 25);
}

TEST(TMsgWindowDlg, LongTextWrapsWithoutGrowingAndKeysCloseWithResultOne)
{
    const QString longText = QString(QStringLiteral("palavra ")).repeated(120);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        TMsgWindowDlg dlg(nullptr, QStringLiteral("Aviso"), longText);
        // The timer can fire only once exec() runs its event loop, so the checks and the key press
        // happen while the dialog is open.
        QTimer::singleShot(0, &dlg, [&dlg, key] {
            EXPECT_EQ(dlg.size(), QSize(350, 117));
            // The 960 characters need more height than the memo shows, yet the window keeps its
            // size.
            EXPECT_GT(dlg.Memo1->document()->size().height(), dlg.Memo1->viewport()->height());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&dlg, &press);
        });
        // Escape must give 1 as well, where a plain QDialog would reject with 0.
        EXPECT_EQ(dlg.exec(), 1) << "key " << key;
    }
}

// With the program's window installed a modal message is a TMsgWindowDlg, held
// in MsgWindowDlg while it shows; a message asked for by a timer meanwhile
// waits for it and follows.
TEST(TMsgWindowDlg, ModalMessageIsTheMessageWindowAndQueuesWhatComesMeanwhile)
{
    MessagesDouble messages;
    const MessageWindowMaker previous = SetMessageWindowMaker(&TMsgWindowDlg::Make);
    struct Seen {
        QString caption, text, button;
        bool held = false;
        int deferred = -1;
    };
    std::vector<Seen> seen;
    // A std::function, so that the lambda can name itself and schedule its next run. It is
    // captured by reference and must stay in scope until the last message is closed.
    std::function<void()> answer = [&] {
        auto* dlg = dynamic_cast<TMsgWindowDlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            // The dialog isn't up yet, so look again shortly.
            QTimer::singleShot(10, answer);
            return;
        }
        Seen s;
        s.caption = dlg->windowTitle();
        s.text = dlg->Memo1->toPlainText();
        s.button = dlg->Button1->text();
        s.held = MsgWindowDlg == static_cast<MessageWindow*>(dlg);
        // Only the first window asks for another message; if each did, the queue would never
        // empty.
        if (seen.empty()) {
            EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("depois"), QStringLiteral("B")), 0);
        }
        // Counted after the request above: 1 in the first window, and 0 in the second, whose
        // message has left the queue before it shows.
        s.deferred = DeferredMessageCount();
        seen.push_back(s);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg, &press);
        if (seen.size() < 2)
            QTimer::singleShot(0, answer);
    };
    QTimer::singleShot(0, answer);
    // This call returns only after the queued message has been shown and closed too; no events run
    // between here and the check for two windows.
    EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("Porta não abre"), QStringLiteral("A")), 1);
    SetMessageWindowMaker(previous);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("A"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Porta não abre"));
    EXPECT_EQ(seen[0].button, QStringLiteral("Ok"));
    EXPECT_TRUE(seen[0].held);
    EXPECT_EQ(seen[0].deferred, 1);
    EXPECT_EQ(seen[1].caption, QStringLiteral("B"));
    EXPECT_EQ(seen[1].text, QStringLiteral("depois"));
    EXPECT_EQ(seen[1].deferred, 0);
    EXPECT_EQ(MsgWindowDlg, nullptr);
    EXPECT_EQ(DeferredMessageCount(), 0);
    EXPECT_TRUE(messages.Questions().isEmpty()); // the window, not a message box
}

// Asked for from another thread, the message window is made and shown on the
// user-interface thread, which the asking thread waits for.
namespace {
QThread* shownOn = nullptr;
// Notes the thread that shows it and returns at once, so no user or event loop is needed.
class ThreadNotingWindow final : public HeadlessMessageWindow
{
public:
    ThreadNotingWindow() : HeadlessMessageWindow(QString(), QString()) {}
    int ShowModal() override
    {
        shownOn = QThread::currentThread();
        return 1;
    }
};
std::unique_ptr<MessageWindow> MakeThreadNoting(const QString&, const QString&)
{
    return std::make_unique<ThreadNotingWindow>();
}
} // namespace

TEST(ProgressWindow, ModalMessageFromAnotherThreadShowsOnTheInterfaceThread)
{
    const MessageWindowMaker previous = SetMessageWindowMaker(&MakeThreadNoting);
    shownOn = nullptr;
    // Written by the worker and read here. The -1 differs from both real results, so a call that
    // never finished can't pass for one.
    std::atomic<int> result{-1};
    std::unique_ptr<QThread> worker(QThread::create([&] {
        result = ShowOrDeferMessageWindow(QStringLiteral("de fora"), QStringLiteral("Fio"));
    }));
    worker->start();
    // The worker is held until this thread has shown the window, so this thread must keep handling
    // events. Waiting on the worker straight away would leave each waiting for the other.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker->wait();
    // Restored only once the worker has ended, as its request still needs the maker.
    SetMessageWindowMaker(previous);
    EXPECT_EQ(result.load(), 1);
    EXPECT_EQ(shownOn, QCoreApplication::instance()->thread());
}
