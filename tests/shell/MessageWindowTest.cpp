#include "MessageWindowDouble.h"
#include "MessagesDouble.h"
#include "shell/Globals.h"
#include "shell/MessageWindow.h"
#include "shell/ui/MsgWindow.h"

#include <QPushButton>
#include <QTextBlock>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

TEST(ProgressWindow, HoldsMsgWindowDlgForItsLifeAndRestoresTheOneBefore)
{
    MessageWindowDouble windows;
    ASSERT_EQ(MsgWindowDlg, nullptr);
    {
        ProgressWindow outer(QStringLiteral("Atlas"), QStringLiteral("Atlas"), true);
        EXPECT_EQ(MsgWindowDlg, outer.Window());
        const auto& w = *windows.Windows().at(0);
        EXPECT_EQ(w.caption, QStringLiteral("Atlas"));
        EXPECT_TRUE(w.leftAligned);
        EXPECT_TRUE(w.lines.isEmpty());
        EXPECT_TRUE(w.buttonHidden);
        EXPECT_TRUE(w.shortened);
        EXPECT_TRUE(w.shown);
        EXPECT_EQ(w.eventRuns, 1);
        {
            ProgressWindow inner(QStringLiteral("S57"), QStringLiteral("S57"), false);
            EXPECT_EQ(MsgWindowDlg, inner.Window());
            EXPECT_FALSE(windows.Windows().at(1)->shortened);
        }
        EXPECT_EQ(MsgWindowDlg, outer.Window());
    }
    EXPECT_EQ(MsgWindowDlg, nullptr);
    EXPECT_FALSE(windows.Windows().at(0)->alive);
}

TEST(ProgressWindow, ModalMessagesAskedMeanwhileAreShownAfterItInOrder)
{
    MessageWindowDouble windows;
    MessagesDouble messages;
    {
        ProgressWindow progress(QStringLiteral("Atlas"), QStringLiteral("Atlas"), true);
        EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("primeira"), QStringLiteral("A")), 0);
        EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("segunda"), QStringLiteral("B")), 0);
        EXPECT_TRUE(messages.Questions().isEmpty());
        EXPECT_EQ(DeferredMessageCount(), 2);
    }
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("primeira"));
    EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("A"));
    EXPECT_EQ(messages.Questions()[1].text, QStringLiteral("segunda"));
    EXPECT_EQ(DeferredMessageCount(), 0);

    // with the progress window gone a modal message shows at once
    EXPECT_EQ(ShowOrDeferMessageWindow(QStringLiteral("terceira"), QStringLiteral("C")), 1);
    EXPECT_EQ(messages.Questions().size(), 3);
}

TEST(TMsgWindowDlg, LayoutTextsAndProgressUse)
{
    TMsgWindowDlg dlg(nullptr, QStringLiteral("Atlas"), QStringLiteral("Atlas"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Atlas"));
    EXPECT_EQ(dlg.Button1->text(), QStringLiteral("Ok"));
    EXPECT_EQ(dlg.size(), QSize(350, 117));
    EXPECT_EQ(dlg.Memo1->toPlainText(), QStringLiteral("Atlas"));

    dlg.SetLeftAligned();
    dlg.ClearLines();
    dlg.ReplaceLastLine(QStringLiteral("12205_7"));
    dlg.ReplaceLastLine(QStringLiteral("14771_1"));
    dlg.AddLine(QStringLiteral("...FAILED!"));
    EXPECT_EQ(dlg.Memo1->toPlainText(), QStringLiteral("14771_1\n...FAILED!"));
    EXPECT_EQ(dlg.Memo1->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);

    dlg.HideButton(true);
    EXPECT_TRUE(dlg.Button1->isHidden());
    EXPECT_EQ(dlg.height(), 117 - 25);
}

TEST(TMsgWindowDlg, LongTextWrapsWithoutGrowingAndKeysCloseWithResultOne)
{
    const QString longText = QString(QStringLiteral("palavra ")).repeated(120);
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        TMsgWindowDlg dlg(nullptr, QStringLiteral("Aviso"), longText);
        QTimer::singleShot(0, &dlg, [&dlg, key] {
            EXPECT_EQ(dlg.size(), QSize(350, 117));
            EXPECT_GT(dlg.Memo1->document()->size().height(), dlg.Memo1->viewport()->height());
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(&dlg, &press);
        });
        EXPECT_EQ(dlg.exec(), 1) << "key " << key;
    }
}
