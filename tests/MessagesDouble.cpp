#include "MessagesDouble.h"

MessagesDouble::MessagesDouble() : previous_(SetMessageService(this)) {}

MessagesDouble::~MessagesDouble()
{
    SetMessageService(previous_);
}

int MessagesDouble::ShowMessage(const QString& text, const QString& caption, int buttons, int icon)
{
    asked_.append({text, caption, buttons, icon});
    return answers_.isEmpty() ? DefaultAnswer(buttons) : answers_.takeFirst();
}

bool MessagesDouble::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    asked_.append({prompt, caption, -1, MB_ICONNONE, value});
    if (inputs_.isEmpty())
        return false;
    const Input input = inputs_.takeFirst();
    if (input.accepted)
        value = input.value;
    return input.accepted;
}
