/*
 * Builds the message window and keeps its text as a list of lines. Each change to the lines or
 * their alignment goes through ShowLines, which writes the whole text out again.
 */
#include "shell/ui/MsgWindow.h"

#include "platform/StringTable.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

namespace {
constexpr int ClientWidth = 350;
constexpr int ClientHeight = 117;
constexpr int OkText = 151;
} // namespace

TMsgWindowDlg::TMsgWindowDlg(QWidget* owner, const QString& caption, const QString& text)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle(caption);
    setFixedSize(ClientWidth, ClientHeight);

    Memo1 = new QTextEdit(this);
    Memo1->setGeometry(3, 0, 345, 81);
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    QFont font = Memo1->font();
    font.setBold(true);
    font.setPixelSize(11);
    Memo1->setFont(font);

    Button1 = new QPushButton(this);
    Button1->setGeometry(137, 88, 75, 25);
    Button1->setDefault(true);
    Button1->setAutoDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TMsgWindowDlg::Button1Click);

    LoadTexts();
    lines_ = text.split(QLatin1Char('\n'));
    ShowLines();

    // Centres the window on the free part of the primary screen. With 1920 x 1040 free, the centre
    // (959, 519) less the window's own (174, 58) puts its corner at (785, 461).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

std::unique_ptr<MessageWindow> TMsgWindowDlg::Make(const QString& caption, const QString& text)
{
    return std::make_unique<TMsgWindowDlg>(nullptr, caption, text);
}

void TMsgWindowDlg::LoadTexts()
{
    Button1->setText(LoadStr(OkText));
}

void TMsgWindowDlg::ShowLines()
{
    Memo1->setPlainText(lines_.join(QLatin1Char('\n')));
    // Alignment belongs to each text block and setPlainText makes new blocks, so it is applied to
    // the whole document every time.
    QTextCursor cursor(Memo1->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment_);
    cursor.mergeBlockFormat(format);
    // Scrolls to the newest line, which matters when lines are appended as progress.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->ensureCursorVisible();
}

void TMsgWindowDlg::SetLeftAligned()
{
    alignment_ = Qt::AlignLeft;
    ShowLines();
}

void TMsgWindowDlg::ClearLines()
{
    lines_.clear();
    ShowLines();
}

void TMsgWindowDlg::AddLine(const QString& line)
{
    lines_.append(line);
    ShowLines();
}

void TMsgWindowDlg::ReplaceLastLine(const QString& line)
{
    if (lines_.isEmpty())
        lines_.append(line);
    else
        lines_.last() = line;
    ShowLines();
}

void TMsgWindowDlg::HideButton(bool shorten)
{
    // A second call must not shorten the window again: one call takes it from 117 to 92. isHidden
    // is used because isVisible is also false before the dialog is first shown.
    if (Button1->isHidden())
        return;
    Button1->hide();
    if (shorten)
        setFixedSize(width(), height() - Button1->height());
}

void TMsgWindowDlg::ShowModeless()
{
    setModal(false);
    show();
}

int TMsgWindowDlg::ShowModal()
{
    setModal(true);
    return exec();
}

void TMsgWindowDlg::ProcessEvents()
{
    // Lets the window repaint while a long operation keeps the main thread busy.
    QCoreApplication::processEvents();
}

void TMsgWindowDlg::Button1Click()
{
    done(1);
}

void TMsgWindowDlg::reject()
{
    done(1);
}
