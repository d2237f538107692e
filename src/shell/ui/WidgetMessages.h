#pragma once
// Message boxes and input queries as Qt dialogs: modal where the caller waits
// for the answer, modeless where it goes on (ShowMessageLater). A call from
// another thread is handed to the user-interface thread.
#include "platform/Messages.h"

class WidgetMessages final : public MessageService
{
public:
    int ShowMessage(const QString& text, const QString& caption, int buttons, int icon) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                          std::function<void(int)> answered) override;
};
