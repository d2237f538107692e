/*
 * Routes message boxes and text queries to the installed service, or to a built-in one that logs
 * them and answers by itself. A per-thread counter, held up by MessagesWithoutWaiting, makes
 * ShowMessage pass OK-only messages to ShowMessageLater and return at once.
 */
#include "platform/Messages.h"

#include "platform/Log.h"

#include <atomic>
#include <utility>

namespace {

// No one to ask: the question goes to the log and the default button answers.
class HeadlessMessages final : public MessageService
{
public:
    int ShowMessage(const QString& text, const QString& caption, int buttons, int) override
    {
        const int answer = DefaultAnswer(buttons);
        WriteLog("Mensagem [%s] %s -> %d", caption.toUtf8().constData(), text.toUtf8().constData(),
                 answer);
        return answer;
    }
    bool InputQuery(const QString& caption, const QString& prompt, QString&) override
    {
        // Returns false as a cancelled query does and leaves the caller's text as it was.
        WriteLog("Pergunta [%s] %s -> cancelada", caption.toUtf8().constData(),
                 prompt.toUtf8().constData());
        return false;
    }
};

HeadlessMessages headless;
// Scopes in which plain messages do not wait (the user-interface thread's).
thread_local int withoutWaiting = 0;
std::atomic<MessageService*> installed{nullptr};

MessageService& Current()
{
    // Loaded once, so the null test and the use see the same pointer even if another thread swaps
    // the service in between.
    MessageService* service = installed.load();
    return service ? *service : headless;
}

} // namespace

int DefaultAnswer(int buttons)
{
    switch (buttons) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    // MB_OKCANCEL lands here with MB_OK, as IDOK is the first button of both.
    default: return IDOK;
    }
}

int ShowMessage(const QString& text, const QString& caption, int buttons, int icon)
{
    if (withoutWaiting > 0 && buttons == MB_OK) {
        Current().ShowMessageLater(text, caption, buttons, icon, {});
        return IDOK;
    }
    return Current().ShowMessage(text, caption, buttons, icon);
}

void ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                      std::function<void(int)> answered)
{
    Current().ShowMessageLater(text, caption, buttons, icon, std::move(answered));
}

MessagesWithoutWaiting::MessagesWithoutWaiting()
{
    // A count rather than a flag, so scopes nest: with two open, ending the inner one leaves 1 and
    // messages still do not wait.
    ++withoutWaiting;
}

MessagesWithoutWaiting::~MessagesWithoutWaiting()
{
    --withoutWaiting;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return Current().InputQuery(caption, prompt, value);
}

MessageService* SetMessageService(MessageService* service)
{
    // Gives back null when the headless service was in use; passing that null in again restores
    // it.
    return installed.exchange(service);
}
