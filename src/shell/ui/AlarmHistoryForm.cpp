/*
 * Shows the alarm history as read-only, unwrapped text, with history_ holding the lines and the
 * edit field only a copy of them.
 */
#include "shell/ui/AlarmHistoryForm.h"

#include "platform/StringTable.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

TAlarmHistoryForm::TAlarmHistoryForm(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(LoadStr(kAlarmHistoryCaptionId));
    resize(480, 320);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    RichEdit1->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);
    // There may be no primary screen, and then the window keeps its default place; rect() already
    // has the size set above.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TAlarmHistoryForm::AddEntry(const QString& text)
{
    history_.AddEntry(text);
    // The whole text is set again from history_ on each entry, as plain text, so markup in an
    // alarm is shown literally.
    RichEdit1->setPlainText(history_.Lines().join(QLatin1Char('\n')));
}
