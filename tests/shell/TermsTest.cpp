// The terms at the start: when they show, their reset (the stored settings
// put aside, the defaults taken, the Omni folder emptied) followed by
// "Não Aceito", and the three start-up windows driven offscreen: the terms
// at the default font with nothing cut, the password prompt and the splash.
#include "MessagesDouble.h"
#include "ShellFiles.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/StartupFiles.h"
#include "shell/Terms.h"
#include "shell/ui/TPasswordPromptForm.h"
#include "shell/ui/TSplashDlg.h"
#include "shell/ui/TTermDlg.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using shelltest::Read;
using shelltest::Write;

// Runs the settings reset on real files and drives the start-up windows as live widgets. The
// fixture lays out stored settings, defaults and an Omni folder in a temporary directory;
// redov.ini there is the working file the run reads. The file tests call the reset directly or
// through RunTermsReset, with MessagesDouble giving the answers, and compare contents byte for
// byte. The window tests measure shown dialogs, and where they call exec they queue the click or
// key on a zero timer first, because exec blocks until the dialog ends.
const QByteArray kUser = "[GPS]\r\nSerialPort=TCPIP\r\n[ChartDirectories]\r\npath0=/cartas/minhas\r\n";
// Differs from kUser in SerialPort, COM1 against TCPIP, so a comparison tells which of the two
// files a text came from.
const QByteArray kDefaults = "[GPS]\r\nSerialPort=COM1\r\n[Term]\r\nShow=Y\r\n";

class TermsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // File names are appended straight to folder, so it has to end in a slash.
        folder = dir.path() + QLatin1Char('/');
        SetAppDir(folder);
        omni = folder + QStringLiteral("Omni");
        ASSERT_TRUE(QDir().mkpath(omni));
        // Two files, so that emptying the folder can be told from leaving it alone: the count
        // drops to 0 or stays at 2.
        Write(omni + QStringLiteral("/visao.bmp"), "picture");
        Write(omni + QStringLiteral("/lista.txt"), "list");
        Write(folder + QStringLiteral("orvo.ini"), kUser);
        Write(folder + QStringLiteral("orvodef.ini"), kDefaults);
        PrepareSettingsFiles(folder);
    }
    void TearDown() override
    {
        // Profile data and the application folder are set through free functions and don't end
        // with the fixture, so both are put back before the directory disappears.
        ForgetProfileFile(folder + QStringLiteral("redov.ini"));
        SetAppDir(QString());
    }
    QTemporaryDir dir;
    QString folder, omni;
};

// A value starting with n or N hides the terms: "Nao" hides them, while "S" or a missing entry
// shows them.
TEST_F(TermsTest, ShownUnlessShowBeginsWithN)
{
    const QString working = folder + QStringLiteral("work.ini");
    const struct {
        const char* value; // nullptr: missing
        bool shown;
    } rows[] = {{nullptr, true}, {"Y", true}, {"", true}, {"N", false}, {"n", false}, {"Nao", false}, {"S", true}};
    for (const auto& row : rows) {
        // The rows share one path, so the file and whatever the profile code remembers of it both
        // go first; otherwise a row could meet the value of the row before.
        QFile::remove(working);
        ForgetProfileFile(working);
        if (row.value) {
            WritePrivateProfileString(QStringLiteral("Term"), QStringLiteral("Show"), QString::fromLatin1(row.value),
                                      working);
            FlushPrivateProfile(working);
        }
        EXPECT_EQ(TermsShown(working), row.shown) << (row.value ? row.value : "<missing>");
    }
    ForgetProfileFile(working);
}

TEST_F(TermsTest, ResetThenRefusedStoresTheDefaultsAndKeepsTheOldSettingsAside)
{
    // A backup from an earlier reset is already there; the reset has to replace it rather than
    // fail on it.
    Write(folder + QStringLiteral("orvobkp.ini"), "older backup");
    ASSERT_TRUE(ResetSettingsFiles(folder, TermsOmniFolder(folder, folder + QStringLiteral("redov.ini"))));
    EXPECT_EQ(Read(folder + QStringLiteral("orvobkp.ini")), kUser);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("orvo.ini")));
    EXPECT_EQ(Read(folder + QStringLiteral("redov.ini")), kDefaults);
    EXPECT_TRUE(QDir(omni).entryList(QDir::Files).isEmpty());
    // the run reads the defaults from here on
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("GPS"), QStringLiteral("SerialPort"), QString(), 32,
                                      folder + QStringLiteral("redov.ini")),
              QStringLiteral("COM1"));
    // "Não Aceito"
    FinishSettingsFiles(folder);
    // Finishing turns the working file into the stored one: orvo.ini gets the defaults, redov.ini
    // is gone, and the backup still holds the user's settings.
    EXPECT_EQ(Read(folder + QStringLiteral("orvo.ini")), kDefaults);
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("redov.ini")));
    EXPECT_EQ(Read(folder + QStringLiteral("orvobkp.ini")), kUser);
}

TEST_F(TermsTest, ResetWithoutDefaultsOrStoredSettings)
{
    QFile::remove(folder + QStringLiteral("orvodef.ini"));
    ASSERT_TRUE(ResetSettingsFiles(folder, omni));
    // With no defaults to copy, no working file is left; the old one must not survive with the
    // previous settings.
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("redov.ini")));
    EXPECT_EQ(Read(folder + QStringLiteral("orvobkp.ini")), kUser);
    // nothing stored to put aside: the old backup stays
    ASSERT_TRUE(ResetSettingsFiles(folder, omni));
    // The first call already moved orvo.ini away. Were the backup removed before looking for that
    // file, this second call would lose the last copy of the user's settings.
    EXPECT_EQ(Read(folder + QStringLiteral("orvobkp.ini")), kUser);
}

// Putting the settings aside decides the rest: when it fails, the reset returns false with the
// stored settings, the working file and the Omni folder unchanged.
TEST_F(TermsTest, SettingsThatCannotBePutAsideAreNotTouched)
{
    // a folder in the backup's place: the rename fails
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("orvobkp.ini/x")));
    const QByteArray working = Read(folder + QStringLiteral("redov.ini"));
    EXPECT_FALSE(ResetSettingsFiles(folder, omni));
    EXPECT_EQ(Read(folder + QStringLiteral("orvo.ini")), kUser);
    EXPECT_EQ(Read(folder + QStringLiteral("redov.ini")), working);
    EXPECT_EQ(QDir(omni).entryList(QDir::Files).size(), 2);
}

TEST_F(TermsTest, TheOmniFolderIsTheConfiguredOne)
{
    const QString working = folder + QStringLiteral("redov.ini");
    // No Omni entry has been written under [Directories] yet, so the program folder's own Omni is
    // the fallback.
    EXPECT_EQ(TermsOmniFolder(folder, working), folder + QStringLiteral("Omni"));
    const QString other = folder + QStringLiteral("visao");
    WritePrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Omni"), other, working);
    FlushPrivateProfile(working);
    EXPECT_EQ(TermsOmniFolder(folder, working), other);
}

TEST_F(TermsTest, TheResetAsksFirst)
{
    MessagesDouble messages;
    // Answers are queued before the call, so that one is waiting when the reset asks.
    messages.QueueAnswer(IDNO);
    EXPECT_FALSE(RunTermsReset(folder));
    EXPECT_EQ(Read(folder + QStringLiteral("orvo.ini")), kUser);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions().first().buttons, MB_YESNO);

    messages.Clear();
    messages.QueueAnswer(IDYES);
    // The second answer closes the "VELMORA RESET" message that follows a completed reset.
    messages.QueueAnswer(IDOK);
    EXPECT_TRUE(RunTermsReset(folder));
    EXPECT_EQ(Read(folder + QStringLiteral("orvobkp.ini")), kUser);
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions().last().text, QStringLiteral("VELMORA RESET"));
    EXPECT_EQ(messages.Questions().last().caption, QStringLiteral("RESET"));
}

// Every text shows whole: each label is at least as tall as its text needs
// at its width, inside the window, and the window keeps its client size.
void ExpectNothingCut(TTermDlg& dialog)
{
    EXPECT_GE(dialog.width(), TTermDlg::kClientWidth);
    EXPECT_GE(dialog.height(), TTermDlg::kClientHeight);
    for (QLabel* label : {dialog.Label1, dialog.Memo0, dialog.Memo1, dialog.Memo2, dialog.Memo3, dialog.Memo4,
                          dialog.Memo5, dialog.Label3}) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_FALSE(label->text().isEmpty());
        // heightForWidth works from the label's current font and wrapping, so this catches a last
        // line that falls below the label.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(dialog.rect().contains(label->geometry()));
    }
    for (QPushButton* button : {dialog.Button1, dialog.Button2, dialog.Button3}) {
        if (!button->isVisible())
            continue;
        EXPECT_GE(button->height(), 30) << button->objectName().toStdString();
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
        EXPECT_TRUE(dialog.rect().contains(button->geometry()));
    }
}

TEST_F(TermsTest, TermsWindowShowsEveryTextWholeAndAnswers)
{
    for (const bool restricted : {false, true}) {
        SCOPED_TRACE(restricted);
        TTermDlg dialog(nullptr, folder, restricted);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Termo de Aceitação"));
        EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Aceito"));
        EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Não Aceito"));
        EXPECT_TRUE(dialog.Button1->isDefault());
        // restricted mode does not offer the reset
        EXPECT_EQ(dialog.Button3->isVisible(), !restricted);
        ExpectNothingCut(dialog);
        dialog.hide();
    }
    for (const int answer : {1, 2}) {
        TTermDlg dialog(nullptr, folder, false);
        // Runs once exec has started its event loop. Button1 must end the dialog with 1 and
        // Button2 with 2, the value exec returns.
        QTimer::singleShot(0, &dialog, [&dialog, answer] {
            QTest::mouseClick(answer == 1 ? dialog.Button1 : dialog.Button2, Qt::LeftButton);
        });
        EXPECT_EQ(dialog.exec(), answer);
    }
}

TEST_F(TermsTest, TermsWindowGrowsRatherThanCutAtALargeFont)
{
    QFont large = QApplication::font();
    const QFont saved = large;
    large.setPointSizeF(large.pointSizeF() * 1.6);
    // Set before the dialog is built, so that its layout is computed with the larger font.
    QApplication::setFont(large);
    {
        TTermDlg dialog(nullptr, folder, false);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        ExpectNothingCut(dialog);
    }
    // Put back after the dialog's scope has ended, since the font applies to the whole
    // application.
    QApplication::setFont(saved);
}

TEST_F(TermsTest, TheResetButtonAsksAndResets)
{
    MessagesDouble messages;
    messages.QueueAnswer(IDYES);
    messages.QueueAnswer(IDOK);
    TTermDlg dialog(nullptr, folder, false);
    dialog.show();
    QTest::mouseClick(dialog.Button3, Qt::LeftButton);
    EXPECT_EQ(Read(folder + QStringLiteral("orvobkp.ini")), kUser);
    // the dialog stays open for the answer
    EXPECT_TRUE(dialog.isVisible());
}

// Return in the edit field ends the prompt with 1 and leaves the typed text readable in Edit1
// afterwards; closing it by reject gives some other result.
TEST(StartupWindows, PasswordPromptHidesTheTextAndEndsWithOk)
{
    TPasswordPromptForm prompt;
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Velmora - Verificação de modo"));
    EXPECT_EQ(prompt.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt.Edit1->maxLength(), 255);
    EXPECT_TRUE(prompt.windowFlags() & Qt::WindowStaysOnTopHint);
    QTimer::singleShot(0, &prompt, [&prompt] {
        QTest::keyClicks(prompt.Edit1, QStringLiteral("secret"));
        QTest::keyClick(prompt.Edit1, Qt::Key_Return);
    });
    EXPECT_EQ(prompt.exec(), 1);
    EXPECT_EQ(prompt.Edit1->text(), QStringLiteral("secret"));

    TPasswordPromptForm closed;
    QTimer::singleShot(0, &closed, [&closed] { closed.reject(); });
    EXPECT_NE(closed.exec(), 1);
}

TEST(StartupWindows, SplashShowsItsPictureAndTheBuildText)
{
    TSplashDlg splash;
    EXPECT_EQ(splash.size(), QSize(344, 209));
    ASSERT_FALSE(splash.Image1->pixmap().isNull());
    EXPECT_EQ(splash.Image1->pixmap().size(), QSize(344, 209));
    // the picture's own pixels, as the toolkit's bitmap reader gives them
    const QImage reference = QImage(QStringLiteral(":/splash.bmp")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    // QImage equality compares the format too, so both sides are brought to RGB32. A bitmap scaled
    // or recoloured on its way into the label would fail here.
    EXPECT_EQ(splash.Image1->pixmap().toImage().convertToFormat(QImage::Format_RGB32), reference);
    EXPECT_EQ(splash.Label1->text(), QStringLiteral("20101116"));
    EXPECT_EQ(splash.Label1->pos(), QPoint(96, 184));
    EXPECT_TRUE(splash.windowFlags() & Qt::WindowStaysOnTopHint);
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // When this variable names a folder, pictures of the splash and the terms are saved there;
    // when it is unset, the block is skipped.
    const QString shot = qEnvironmentVariable("VELMORA_DIALOG_SHOT");
    if (!shot.isEmpty()) {
        QDir().mkpath(shot);
        splash.grab().save(shot + QStringLiteral("/splash.png"));
        TTermDlg terms(nullptr, QDir::tempPath(), false);
        terms.show();
        if (QTest::qWaitForWindowExposed(&terms))
            terms.grab().save(shot + QStringLiteral("/terms.png"));
    }
}

} // namespace
