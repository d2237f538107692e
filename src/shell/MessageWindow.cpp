#include "shell/MessageWindow.h"

#include "platform/Messages.h"
#include "shell/Globals.h"

#include <QList>
#include <utility>

namespace {

// No screen: the window keeps nothing and shows nothing.
class HeadlessMessageWindow final : public MessageWindow
{
public:
    void SetLeftAligned() override {}
    void ClearLines() override {}
    void AddLine(const QString&) override {}
    void ReplaceLastLine(const QString&) override {}
    void HideButton(bool) override {}
    void ShowModeless() override {}
    void ProcessEvents() override {}
};

std::unique_ptr<MessageWindow> MakeHeadless(const QString&, const QString&)
{
    return std::make_unique<HeadlessMessageWindow>();
}

MessageWindowMaker installedMaker = nullptr;

struct Deferred {
    QString text;
    QString caption;
};
QList<Deferred> deferred;
// Set while a modal message is on screen: its modal loop keeps timers and
// paints running, and they may ask for another.
bool modalOpen = false;

} // namespace

MessageWindowMaker SetMessageWindowMaker(MessageWindowMaker maker)
{
    return std::exchange(installedMaker, maker);
}

std::unique_ptr<MessageWindow> MakeMessageWindow(const QString& caption, const QString& text)
{
    std::unique_ptr<MessageWindow> window =
        installedMaker ? installedMaker(caption, text) : nullptr;
    // A maker may also return null; the fallback means ProgressWindow can use its window without a
    // check.
    return window ? std::move(window) : MakeHeadless(caption, text);
}

// previous_ takes the old MsgWindowDlg before the body replaces it, so progress windows can nest.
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
    // The window goes first, so no deferred message opens over it. Inside an outer progress window
    // MsgWindowDlg becomes non-null again and the queue keeps waiting.
    window_.reset();
    MsgWindowDlg = previous_;
    ShowDeferredMessages();
}

// Returns 1 when the message was shown and closed, 0 when it was only queued.
int ShowOrDeferMessageWindow(const QString& text, const QString& caption)
{
    if (MsgWindowDlg || modalOpen) {
        deferred.append({text, caption});
        return 0;
    }
    modalOpen = true;
    ShowMessage(text, caption, MB_OK, MB_ICONNONE);
    modalOpen = false;
    ShowDeferredMessages();
    return 1;
}

int DeferredMessageCount()
{
    return static_cast<int>(deferred.size());
}

void ShowDeferredMessages()
{
    while (!MsgWindowDlg && !modalOpen && !deferred.isEmpty()) {
        // Taken off the queue before it is shown, because the modal loop may append more; the loop
        // condition then picks those up.
        const Deferred next = deferred.takeFirst();
        modalOpen = true;
        ShowMessage(next.text, next.caption, MB_OK, MB_ICONNONE);
        modalOpen = false;
    }
}
