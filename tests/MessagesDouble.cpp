/*
 * Questions are recorded before they are answered. Message boxes, waited for or not, take from one
 * answer queue, and input queries have their own. Held callbacks stay in pending_ until
 * AnswerPending runs them, oldest first.
 */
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

void MessagesDouble::ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                                      std::function<void(int)> answered)
{
    asked_.append({text, caption, buttons, icon, QString(), false});
    if (hold_) {
        // An empty callback becomes one that does nothing, so the message still counts as pending
        // and AnswerPending can call it unchecked.
        pending_.append(answered ? std::move(answered) : [](int) {});
        return;
    }
    const int answer = answers_.isEmpty() ? DefaultAnswer(buttons) : answers_.takeFirst();
    if (answered)
        answered(answer);
}

bool MessagesDouble::AnswerPending(int answer)
{
    if (pending_.isEmpty())
        return false;
    // Taken off before the call, so a callback may itself show or answer messages.
    const std::function<void(int)> answered = pending_.takeFirst();
    answered(answer);
    return true;
}
