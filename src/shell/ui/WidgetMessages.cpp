#include "shell/ui/WidgetMessages.h"

#include "platform/UiThread.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(int icon)
{
    switch (icon) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int WidgetMessages::ShowMessage(const QString& text, const QString& caption, int buttons, int icon)
{
    int answer = DefaultAnswer(buttons);
    RunOnUiThread([&] {
        QMessageBox box(IconOf(icon), caption, text, QMessageBox::NoButton,
                        QApplication::activeWindow());
        QPushButton* ok = nullptr;
        QPushButton* yes = nullptr;
        QPushButton* no = nullptr;
        QPushButton* cancel = nullptr;
        switch (buttons) {
        case MB_OKCANCEL:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            break;
        case MB_YESNOCANCEL:
            yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            break;
        case MB_YESNO:
            yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            break;
        default:
            ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            break;
        }
        box.setDefaultButton(ok ? ok : yes);
        if (cancel)
            box.setEscapeButton(cancel);
        else if (no)
            box.setEscapeButton(no);
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked == nullptr)
            return; // closed without a button: the default stands
        if (clicked == ok)
            answer = IDOK;
        else if (clicked == yes)
            answer = IDYES;
        else if (clicked == no)
            answer = IDNO;
        else if (clicked == cancel)
            answer = IDCANCEL;
    });
    return answer;
}

bool WidgetMessages::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool accepted = false;
    RunOnUiThread([&] {
        const QString typed = QInputDialog::getText(QApplication::activeWindow(), caption, prompt,
                                                    QLineEdit::Normal, value, &accepted);
        if (accepted)
            value = typed;
    });
    return accepted;
}
