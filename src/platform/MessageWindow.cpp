/*
 * Opens modal and progress windows through a replaceable maker and keeps MsgWindowDlg pointing at
 * the current one. A modal request that finds the pointer set joins a queue, emptied oldest first
 * once a modal window returns or a progress window is destroyed with no outer one left. Pointer
 * and queue have no lock: ShowOrDeferMessageWindow moves its work to the user-interface thread,
 * while the other functions run on their caller's.
 */
#include "platform/MessageWindow.h"

#include "platform/Messages.h"
#include "platform/UiThread.h"

#include <QList>
#include <utility>

MessageWindow* MsgWindowDlg = nullptr;

namespace {

std::unique_ptr<MessageWindow> MakeHeadless(const QString& caption, const QString& text)
{
    return std::make_unique<HeadlessMessageWindow>(caption, text);
}

MessageWindowMaker installedMaker = nullptr;

struct Deferred {
    QString text;
    QString caption;
};
QList<Deferred> deferred;

// The window is MsgWindowDlg while it is on screen: its modal loop keeps timers
// and paints running, and a message they ask for meanwhile waits.
void ShowModalWindow(const QString& text, const QString& caption)
{
    std::unique_ptr<MessageWindow> window = MakeMessageWindow(caption, text);
    MsgWindowDlg = window.get();
    window->ShowModal();
    // Cleared before the window is freed at the end of the scope; null also lets the loop in
    // ShowDeferredMessages go on.
    MsgWindowDlg = nullptr;
}

} // namespace

HeadlessMessageWindow::HeadlessMessageWindow(const QString& caption, const QString& text)
    : caption_(caption), text_(text)
{
}

int HeadlessMessageWindow::ShowModal()
{
    ShowMessage(text_, caption_, MB_OK, MB_ICONNONE);
    return 1;
}

MessageWindowMaker SetMessageWindowMaker(MessageWindowMaker maker)
{
    return std::exchange(installedMaker, maker);
}

std::unique_ptr<MessageWindow> MakeMessageWindow(const QString& caption, const QString& text)
{
    std::unique_ptr<MessageWindow> window =
        installedMaker ? installedMaker(caption, text) : nullptr;
    // A maker that returns null counts as no maker, so callers need no null check.
    return window ? std::move(window) : MakeHeadless(caption, text);
}

// previous_ is read before the body overwrites MsgWindowDlg, so nested progress windows unwind to
// the outer one.
ProgressWindow::ProgressWindow(const QString& caption, const QString& text, bool shorten)
    : window_(MakeMessageWindow(caption, text)), previous_(MsgWindowDlg)
{
    MsgWindowDlg = window_.get();
    window_->SetLeftAligned();
    window_->ClearLines();
    window_->HideButton(shorten);
    window_->ShowModeless();
    window_->ProcessEvents();
}

ProgressWindow::~ProgressWindow()
{
    window_.reset();
    MsgWindowDlg = previous_;
    ShowDeferredMessages();
}

int ShowOrDeferMessageWindow(const QString& text, const QString& caption)
{
    // Windows and the kept messages belong to the user-interface thread.
    int shown = 0;
    RunOnUiThread([&] {
        if (MsgWindowDlg) {
            deferred.append({text, caption});
            return;
        }
        ShowModalWindow(text, caption);
        ShowDeferredMessages();
        shown = 1;
    });
    return shown;
}

int DeferredMessageCount()
{
    return static_cast<int>(deferred.size());
}

void ShowDeferredMessages()
{
    while (!MsgWindowDlg && !deferred.isEmpty()) {
        // Taken off the list before it is shown, because the modal loop may append further
        // messages; the loop's test then picks them up.
        const Deferred next = deferred.takeFirst();
        ShowModalWindow(next.text, next.caption);
    }
}
