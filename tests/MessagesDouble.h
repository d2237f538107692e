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
        bool waited = true; // false for a message shown without waiting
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

    // Messages shown without waiting keep their answer pending until
    // AnswerPending (as a user who answers later); without holding, they are
    // answered at once from the queue.
    void HoldLaterAnswers(bool hold) { hold_ = hold; }
    int PendingCount() const { return static_cast<int>(pending_.size()); }
    // Answers the oldest pending message; false when none is pending.
    bool AnswerPending(int answer);

    const QList<Asked>& Questions() const { return asked_; }
    void Clear() { asked_.clear(); }

    int ShowMessage(const QString& text, const QString& caption, int buttons, int icon) override;
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    void ShowMessageLater(const QString& text, const QString& caption, int buttons, int icon,
                          std::function<void(int)> answered) override;

private:
    struct Input {
        bool accepted;
        QString value;
    };
    MessageService* previous_ = nullptr;
    QList<int> answers_;
    QList<Input> inputs_;
    QList<Asked> asked_;
    bool hold_ = false;
    QList<std::function<void(int)>> pending_;
};
