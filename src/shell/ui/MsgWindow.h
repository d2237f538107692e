#pragma once
// TMsgWindowDlg: the program's caption-and-text window, 350 x 117, always on
// top: a read-only text area and one OK button. Shown modally for a message
// or a report, or modeless with its button hidden as a progress window to
// which an operation appends one line per step (through MessageWindow).
#include "platform/MessageWindow.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTextEdit;

class TMsgWindowDlg final : public QDialog, public MessageWindow
{
public:
    TMsgWindowDlg(QWidget* owner, const QString& caption, const QString& text);

    // The maker installed at the program's start (SetMessageWindowMaker).
    static std::unique_ptr<MessageWindow> Make(const QString& caption, const QString& text);

    void LoadTexts();

    // MessageWindow
    void SetLeftAligned() override;
    void ClearLines() override;
    void AddLine(const QString& line) override;
    void ReplaceLastLine(const QString& line) override;
    void HideButton(bool shorten) override;
    void ShowModeless() override;
    int ShowModal() override;
    void ProcessEvents() override;

    // Enter, Escape and the close box end a modal show with result 1, as OK does.
    void reject() override;

    QTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

private:
    void ShowLines();
    void Button1Click();

    QStringList lines_;
    Qt::Alignment alignment_ = Qt::AlignHCenter;
};
