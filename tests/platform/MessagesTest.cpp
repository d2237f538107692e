/*
 * Checks what a message does with no user present, with a test double answering, and inside an
 * update that must not stop. Without a double the default button is the answer and the question
 * goes to the log. A MessagesDouble takes over for as long as it lives, records every question and
 * answers from its queues, and when it goes the one created before it takes over again. A
 * MessagesWithoutWaiting object changes plain messages in its scope so that the caller goes on at
 * once.
 */
#include "MessagesDouble.h"
#include "platform/Messages.h"
#include "platform/Log.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Messages, HeadlessAnswersTheDefaultAndLogsTheQuestion)
{
    QTemporaryDir dir;
    SetLogFilePath(dir.filePath("log.txt"));
    // The default is Yes wherever there is a Yes button and OK otherwise, even when Cancel is
    // offered.
    EXPECT_EQ(ShowMessage("Arquivo existe. Substitui?", "Atenção", MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(ShowMessage("Pronto", "Info"), IDOK);
    EXPECT_EQ(ShowMessage("Continua?", "Info", MB_OKCANCEL, MB_ICONQUESTION), IDOK);
    QString value = "proposto";
    // Without a user the input counts as cancelled: false, with the proposed text left in place.
    EXPECT_FALSE(InputQuery("Senha", "Digite a senha", value));
    EXPECT_EQ(value, "proposto");
    // The path belongs to the whole process and would otherwise outlive the folder it points into.
    SetLogFilePath(QString());

    QFile log(dir.filePath("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("Substitui?")) << text.constData();
    EXPECT_TRUE(text.contains("Digite a senha")) << text.constData();
}

TEST(Messages, DoubleAnswersInOrderAndRecords)
{
    MessagesDouble outer;
    {
        MessagesDouble messages;
        // Answers to messages and to inputs wait in separate queues, each used up in order.
        messages.QueueAnswer(IDNO);
        messages.QueueAnswer(IDCANCEL);
        messages.QueueInput(true, "abc");
        EXPECT_EQ(ShowMessage("t1", "c1", MB_YESNO, MB_ICONWARNING), IDNO);
        EXPECT_EQ(ShowMessage("t2", "c2", MB_YESNOCANCEL), IDCANCEL);
        EXPECT_EQ(ShowMessage("t3", "c3", MB_YESNO), IDYES); // queue empty: default
        QString value;
        EXPECT_TRUE(InputQuery("cap", "prompt", value));
        EXPECT_EQ(value, "abc");
        // With no input queued the query is cancelled and the text from the query before stays.
        EXPECT_FALSE(InputQuery("cap", "again", value));
        EXPECT_EQ(value, "abc");

        ASSERT_EQ(messages.Questions().size(), 5);
        EXPECT_EQ(messages.Questions()[0].text, "t1");
        EXPECT_EQ(messages.Questions()[0].caption, "c1");
        EXPECT_EQ(messages.Questions()[0].buttons, MB_YESNO);
        EXPECT_EQ(messages.Questions()[0].icon, MB_ICONWARNING);
        EXPECT_EQ(messages.Questions()[4].text, "again");
        // An input query has no buttons, which the record shows as -1.
        EXPECT_EQ(messages.Questions()[4].buttons, -1);
        EXPECT_TRUE(outer.Questions().isEmpty());
    }
    // the inner double is gone: the outer one is back
    ShowMessage("t4", "c4");
    ASSERT_EQ(outer.Questions().size(), 1);
    EXPECT_EQ(outer.Questions()[0].text, "t4");
}

TEST(Messages, InsideAnUpdatePlainMessagesDoNotWait)
{
    MessagesDouble messages;
    // Messages that do not wait now stay open until AnswerPending closes them, as they would on a
    // screen.
    messages.HoldLaterAnswers(true);
    {
        const MessagesWithoutWaiting update;
        EXPECT_EQ(ShowMessage("Não foi possível gravar", "Atenção", MB_OK, MB_ICONWARNING), IDOK);
        {
            const MessagesWithoutWaiting nested;
            ShowMessage("de novo", "Atenção");
        }
        // a question cannot be answered without the user: it still waits
        EXPECT_EQ(ShowMessage("Substitui?", "Atenção", MB_YESNO), IDYES);
    }
    ShowMessage("fora", "Info");
    ASSERT_EQ(messages.Questions().size(), 4);
    EXPECT_FALSE(messages.Questions()[0].waited);
    EXPECT_FALSE(messages.Questions()[1].waited);
    EXPECT_TRUE(messages.Questions()[2].waited);
    EXPECT_TRUE(messages.Questions()[3].waited) << "outside the update a message waits again";
    // Only the two plain messages from inside the update are still open; the other two were
    // answered on the spot.
    EXPECT_EQ(messages.PendingCount(), 2);

    int answer = 0;
    // The callback holds a reference to answer, so the variable must live until the message is
    // answered.
    ShowMessageLater("Ativa o próximo?", "Chegada", MB_YESNO, MB_ICONQUESTION, [&](int a) { answer = a; });
    EXPECT_EQ(answer, 0) << "answered only when the user answers";
    // The oldest open message is answered first: two calls close the plain ones, the third reaches
    // the question and runs its callback, and the fourth finds nothing left.
    EXPECT_TRUE(messages.AnswerPending(IDOK));
    EXPECT_TRUE(messages.AnswerPending(IDOK));
    EXPECT_TRUE(messages.AnswerPending(IDNO));
    EXPECT_EQ(answer, IDNO);
    EXPECT_FALSE(messages.AnswerPending(IDYES));
}

TEST(Messages, HeadlessAnswersALaterMessageAtOnce)
{
    QTemporaryDir dir;
    SetLogFilePath(dir.filePath("log.txt"));
    int answer = 0;
    // The callback runs before ShowMessageLater returns, with the default answer.
    ShowMessageLater("Ativa o próximo?", "Chegada", MB_YESNO, MB_ICONQUESTION, [&](int a) { answer = a; });
    EXPECT_EQ(answer, IDYES);
    SetLogFilePath(QString());
}
