#pragma once
// The caption-and-text message window as core code sees it. The window itself
// (TMsgWindowDlg) lives in the user-interface layer, which installs a maker at
// the program's start; without one a headless window stands in, so core code
// and its tests run the same steps without a screen.
//
// Two uses: a modeless progress window (ProgressWindow) to which a long
// operation appends one line per step, and a modal message
// (ShowOrDeferMessageWindow); the headless window shows the latter through the
// message service, so that tests answer it as any other message. At most one
// message window is open at a time: MsgWindowDlg holds it. A modal message
// asked for while one is open is kept and shown as soon as none is, in the
// order asked: never dropped.
#include <QString>
#include <memory>

class MessageWindow
{
public:
    virtual ~MessageWindow() = default;
    virtual void SetLeftAligned() = 0;
    virtual void ClearLines() = 0;
    virtual void AddLine(const QString& line) = 0;
    // Replaces the last line; adds one when there is none.
    virtual void ReplaceLastLine(const QString& line) = 0;
    // Hides the OK button; with shorten the window loses the button's height.
    virtual void HideButton(bool shorten) = 0;
    virtual void ShowModeless() = 0;
    // Shows the window modally until OK, Enter, Escape or the close box; 1.
    virtual int ShowModal() = 0;
    // Lets pending window events run, so that the lines are painted.
    virtual void ProcessEvents() = 0;
};

// No screen: the window keeps no lines and shows nothing modeless; a modal
// show goes to the message service.
class HeadlessMessageWindow : public MessageWindow
{
public:
    HeadlessMessageWindow(const QString& caption, const QString& text);
    void SetLeftAligned() override {}
    void ClearLines() override {}
    void AddLine(const QString&) override {}
    void ReplaceLastLine(const QString&) override {}
    void HideButton(bool) override {}
    void ShowModeless() override {}
    int ShowModal() override;
    void ProcessEvents() override {}

private:
    QString caption_;
    QString text_;
};

// The message window that is open (a progress window or a modal message), null
// when none.
extern MessageWindow* MsgWindowDlg;

using MessageWindowMaker = std::unique_ptr<MessageWindow> (*)(const QString& caption,
                                                              const QString& text);
// Installs the maker of windows (nullptr returns to the headless one) and
// gives back the one it replaces.
MessageWindowMaker SetMessageWindowMaker(MessageWindowMaker maker);
std::unique_ptr<MessageWindow> MakeMessageWindow(const QString& caption, const QString& text);

// A progress window for the time of an operation: created with its caption and
// text, its lines left-aligned and emptied, its button hidden (the window
// shortened when asked), shown modeless and stored in MsgWindowDlg; pending
// events run once. Destroying it frees the window, gives MsgWindowDlg back
// what it held before and shows the modal messages kept meanwhile.
class ProgressWindow
{
public:
    ProgressWindow(const QString& caption, const QString& text, bool shorten);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    MessageWindow* Window() const { return window_.get(); }

private:
    std::unique_ptr<MessageWindow> window_;
    MessageWindow* previous_ = nullptr;
};

// Modal message (text, caption): a message window shown modally at once, and
// held in MsgWindowDlg meanwhile, when no message window is open (1); else kept
// for later (0).
int ShowOrDeferMessageWindow(const QString& text, const QString& caption);
// Modal messages kept and not shown yet.
int DeferredMessageCount();
// Shows the kept messages when no message window is open (every progress
// window does this as it closes).
void ShowDeferredMessages();
