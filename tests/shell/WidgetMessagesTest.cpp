/*
 * Tests the message service against real Qt dialogs by acting on them from inside the event loop.
 * For the blocking calls a zero-delay timer is queued first; it fires in the dialog's own loop,
 * finds the active modal widget and clicks or types there. The later-message test needs no such
 * timer: the call returns, so the test looks up the box itself, pumps events and then clicks.
 */
#include "shell/ui/WidgetMessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs act on the modal dialog once it shows.
template <typename Act>
void WhenShown(Act act)
{
    // Must be queued before the blocking call, since nothing after that call runs until the dialog
    // closes. With no modal up yet it queues itself again, and so polls until one appears.
    QTimer::singleShot(0, [act] {
        if (QWidget* modal = QApplication::activeModalWidget())
            act(modal);
        else
            WhenShown(act);
    });
}

// Clicks the button with this text on the modal dialog once it shows.
void ClickWhenShown(const QString& text)
{
    WhenShown([text](QWidget* modal) {
        for (QPushButton* button : modal->findChildren<QPushButton*>())
            if (button->text() == text) {
                button->click();
                return;
            }
        // Closing the dialog lets the blocking call return, so a wrong label fails the test
        // instead of hanging it.
        ADD_FAILURE() << "no button " << text.toStdString();
        modal->close();
    });
}

} // namespace

TEST(WidgetMessages, ButtonsGiveTheirAnswers)
{
    WidgetMessages messages;
    MessageService* previous = SetMessageService(&messages);
    struct Case {
        int buttons;
        const char* click;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, "OK", IDOK},
        {MB_OKCANCEL, "Cancelar", IDCANCEL},
        {MB_YESNO, "Não", IDNO},
        {MB_YESNO, "Sim", IDYES},
        {MB_YESNOCANCEL, "Cancelar", IDCANCEL},
    };
    for (const Case& c : cases) {
        ClickWhenShown(QString::fromUtf8(c.click));
        EXPECT_EQ(ShowMessage("Arquivo existe. Substitui?", "Atenção", c.buttons, MB_ICONQUESTION), c.answer)
            << c.buttons << " " << c.click;
    }
    // The service is a local of this test, so the earlier one goes back before it is destroyed.
    // The loop uses EXPECT, which carries on after a mismatch and still reaches this line.
    SetMessageService(previous);
}

TEST(WidgetMessages, InputQueryReturnsTheTypedText)
{
    WidgetMessages messages;
    WhenShown([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue("segredo");
        dialog->accept();
    });
    QString value = "antes";
    EXPECT_TRUE(messages.InputQuery("Senha", "Digite a senha", value));
    EXPECT_EQ(value, "segredo");
}

// A message shown without waiting: the call returns with the box open, the
// event loop (and its timers) goes on, and the answer arrives when clicked.
TEST(WidgetMessages, LaterMessageLeavesTheLoopRunning)
{
    WidgetMessages messages;
    const struct {
        const char* click;
        int answer;
    } cases[] = {{"Sim", IDYES}, {"Não", IDNO}};
    for (const auto& c : cases) {
        // 0 is neither IDYES (6) nor IDNO (7), so it stands for no answer yet.
        int answer = 0;
        messages.ShowMessageLater("Ativa o próximo waypoint?", "Chegada", MB_YESNO, MB_ICONQUESTION,
                                  [&](int a) { answer = a; });
        QMessageBox* box = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "modeless: the windows behind stay usable";
        int ticks = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(1);
        // WaitForMoreEvents sleeps until an event arrives, and the 1 ms timer supplies them while
        // the box stays open.
        while (ticks < 3)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        EXPECT_EQ(answer, 0);
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(c.click))
                button->click();
        EXPECT_EQ(answer, c.answer) << c.click;
    }
}
