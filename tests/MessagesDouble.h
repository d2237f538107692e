#pragma once
// Test double of the message service: installed while it lives, it answers
// message boxes and input queries from queues and records every question.
#include "platform/Messages.h"

#include <QList>
#include <QString>

class MessagesDouble final : public MessageService
{
public:
    struct Asked {
        QString text;    // message text, or the query's prompt
        QString caption;
        int buttons = MB_OK; // -1 for an input query
        int icon = MB_ICONNONE;
        QString proposed; // the text an input query came with
    };

    MessagesDouble();
    ~MessagesDouble() override;
    MessagesDouble(const MessagesDouble&) = delete;
    MessagesDouble& operator=(const MessagesDouble&) = delete;

    // Answers for the next message boxes, in order; with the queue empty the
    // default button answers.
    void QueueAnswer(int answer) { answers_.append(answer); }
    // Answers for the next input queries; with the queue empty a query is
    // cancelled.
    void QueueInput(bool accepted, const QString& value = QString())
    {
        inputs_.append({accepted, value});
    }

    const QList<Asked>& Questions() const { return asked_; }
    void Clear() { asked_.clear(); }

    int ShowMessage(const QString& text, const QString& caption, int buttons, int icon) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;

private:
    struct Input {
        bool accepted;
        QString value;
    };
    MessageService* previous_ = nullptr;
    QList<int> answers_;
    QList<Input> inputs_;
    QList<Asked> asked_;
};
