#include "platform/Messages.h"

#include "platform/Log.h"

#include <atomic>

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
        WriteLog("Pergunta [%s] %s -> cancelada", caption.toUtf8().constData(),
                 prompt.toUtf8().constData());
        return false;
    }
};

HeadlessMessages headless;
std::atomic<MessageService*> installed{nullptr};

MessageService& Current()
{
    MessageService* service = installed.load();
    return service ? *service : headless;
}

} // namespace

int DefaultAnswer(int buttons)
{
    switch (buttons) {
    case MB_YESNO:
    case MB_YESNOCANCEL: return IDYES;
    default: return IDOK;
    }
}

int ShowMessage(const QString& text, const QString& caption, int buttons, int icon)
{
    return Current().ShowMessage(text, caption, buttons, icon);
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    return Current().InputQuery(caption, prompt, value);
}

MessageService* SetMessageService(MessageService* service)
{
    return installed.exchange(service);
}
