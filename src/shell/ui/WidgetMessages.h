#pragma once
// Message boxes and input queries as modal Qt dialogs. A call from another
// thread is handed to the user-interface thread and waits for the answer.
#include "platform/Messages.h"

class WidgetMessages final : public MessageService
{
public:
    int ShowMessage(const QString& text, const QString& caption, int buttons, int icon) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
};
