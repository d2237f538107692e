#include "shell/ui/WidgetMessages.h"

#include "platform/UiThread.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <memory>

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

// A message box with the buttons of a set; Answer maps the button clicked
// to the set's answer (the default one when the box closed without a button).
class MessageBox
{
public:
    MessageBox(QMessageBox* box, int buttons) : box_(box), default_(DefaultAnswer(buttons))
    {
        switch (buttons) {
        case MB_OKCANCEL:
            ok_ = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            cancel_ = box->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            break;
        case MB_YESNOCANCEL:
            yes_ = box->addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            no_ = box->addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            cancel_ = box->addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
            break;
        case MB_YESNO:
            yes_ = box->addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
            no_ = box->addButton(QStringLiteral("Não"), QMessageBox::NoRole);
            break;
        default:
            ok_ = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
            break;
        }
        box->setDefaultButton(ok_ ? ok_ : yes_);
        if (cancel_)
            box->setEscapeButton(cancel_);
        else if (no_)
            box->setEscapeButton(no_);
    }

    int Answer() const
    {
        const QAbstractButton* clicked = box_->clickedButton();
        if (clicked == nullptr)
            return default_;
        if (clicked == ok_)
            return IDOK;
        if (clicked == yes_)
            return IDYES;
        if (clicked == no_)
            return IDNO;
        if (clicked == cancel_)
            return IDCANCEL;
        return default_;
    }

private:
    QMessageBox* box_;
    int default_;
    QPushButton* ok_ = nullptr;
    QPushButton* yes_ = nullptr;
    QPushButton* no_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The window a modal message or question opens over, made active again once
// it is answered: otherwise the window manager hands the focus to any window
// of ours beneath (a modal dialog under a tool window), and the next message
// the same window asks for would open over that one, behind the asker.
class OverActiveWindow
{
public:
    OverActiveWindow() : window_(QApplication::activeWindow()) {}
    ~OverActiveWindow()
    {
        if (window_ && window_->isVisible()) {
            QApplication::setActiveWindow(window_);
            window_->activateWindow();
        }
    }
    QWidget* Window() const { return window_; }

private:
    QPointer<QWidget> window_;
};

} // namespace

int WidgetMessages::ShowMessage(const QString& text, const QString& caption, int buttons, int icon)
{
    int answer = DefaultAnswer(buttons);
    RunOnUiThread([&] {
        const OverActiveWindow over;
        QMessageBox box(IconOf(icon), caption, text, QMessageBox::NoButton, over.Window());
        const MessageBox set(&box, buttons);
        box.exec();
        answer = set.Answer();
    });
    return answer;
}

void WidgetMessages::ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                                      std::function<void(int)> answered)
{
    RunOnUiThread([&] {
        auto* box = new QMessageBox(IconOf(icon), caption, text, QMessageBox::NoButton,
                                    QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Modeless: the windows behind it stay usable while it waits.
        box->setWindowModality(Qt::NonModal);
        auto set = std::make_shared<MessageBox>(box, buttons);
        QObject::connect(box, &QDialog::finished, box, [set, answered = std::move(answered)] {
            if (answered)
                answered(set->Answer());
        });
        box->show();
    });
}

bool WidgetMessages::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    bool accepted = false;
    RunOnUiThread([&] {
        const OverActiveWindow over;
        const QString typed = QInputDialog::getText(over.Window(), caption, prompt,
                                                    QLineEdit::Normal, value, &accepted);
        if (accepted)
            value = typed;
    });
    return accepted;
}
