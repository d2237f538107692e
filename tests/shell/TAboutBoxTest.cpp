// The about window offscreen: its captions, the diagnostics of a fresh
// installation line by line with their colours, the folders the settings
// name, and the screen-layout button.
#include "ClockDouble.h"
#include "MessagesDouble.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/AboutDiagnostics.h"
#include "shell/Globals.h"
#include "shell/ui/TAboutBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using shelltest::Write;

// Builds the about window over a temporary program folder and compares what it shows with what the
// folder holds. ShownLines turns the rich text into pairs of text and colour, which the first test
// matches line by line against files it made itself. The second test calls the diagnostic
// functions without the window, and the last two press its buttons. The fixture fixes the clock
// and captures the messages; it also sets the program folder and restores the global modes, which
// the process shares.
struct Shown
{
    QString text;
    QColor colour;
};

QList<Shown> ShownLines(const QTextEdit& edit)
{
    QList<Shown> lines;
    // One paragraph is one block. The colour kept is that of its last fragment; an empty paragraph
    // has no fragment and leaves the colour invalid.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        QColor colour;
        for (auto it = block.begin(); !it.atEnd(); ++it)
            colour = it.fragment().charFormat().foreground().color();
        lines << Shown {block.text(), colour};
    }
    return lines;
}

class TAboutBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        // Set before a window is built, because the window takes its folders from here.
        SetAppDir(folder);
        working = folder + QStringLiteral("redov.ini");
    }
    void TearDown() override
    {
        // The layout test changes both modes, so they are put back even for tests that left them
        // alone.
        TouchScreenMode = false;
        RestrictedMode = false;
        ForgetProfileFile(working);
        SetAppDir(QString());
    }
    // A file with a known modification time.
    void Make(const QString& relative, const QDateTime& when)
    {
        const QString path = folder + relative;
        // Creates the parent folder first, since opening a file for writing does not; this is how
        // Sounds comes into being.
        QDir().mkpath(QFileInfo(path).path());
        Write(path, "x");
        // Reopened because setFileTime needs an open file, and done after the writing because a
        // later write would move the time again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
    QString folder;
    QString working;
    // This time is expected as the first line of the diagnostics.
    ClockDouble clock {QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))};
    MessagesDouble messages;
};

// A fresh tree as the start leaves it: the data folders in the case the
// program makes them ("autoload"), the sounds in "Sounds".
TEST_F(TAboutBoxTest, TheDiagnosticsOfAFreshInstallationLineByLine)
{
    // One time for the files made here, so a single suffix serves their expected lines.
    const QDateTime made(QDate(2025, 11, 30), QTime(17, 45, 1));
    Make(QStringLiteral("orvo.ini"), made);
    Make(QStringLiteral("orvodef.ini"), made);
    // Omni is left out here, as are symbols.ini and pma.wav elsewhere, so that the error lines are
    // exercised too.
    for (const char* sub : {"Waypoints", "Areas", "Texts", "Tracks", "Targets", "Icones", "Export", "Import",
                            "autoload", "Epos"})
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Data/") + QLatin1String(sub)));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("Log")));
    // The order matters, since the lines are compared by index: 3 names, 10 digits and 4 more make
    // 17.
    QStringList sounds = {QStringLiteral("course.wav"), QStringLiteral("bb.wav"), QStringLiteral("be.wav")};
    for (int digit = 0; digit <= 9; ++digit)
        sounds << QStringLiteral("%1.wav").arg(digit);
    sounds << QStringLiteral("wpt.wav") << QStringLiteral("zone.wav") << QStringLiteral("xte.wav")
           << QStringLiteral("gps.wav");
    for (const QString& sound : sounds)
        Make(QStringLiteral("Sounds/") + sound, made);

    // Built after the files, because the diagnostics are already in the text when the constructor
    // returns.
    TAboutBox box(nullptr);
    EXPECT_EQ(box.objectName(), QStringLiteral("AboutBox"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Sobre"));
    EXPECT_EQ(box.Button1->text(), QStringLiteral("Ajuda"));
    EXPECT_EQ(box.Button3->text(), QStringLiteral("Muda tela"));
    EXPECT_FALSE(box.Button3->isEnabled());
    EXPECT_EQ(box.PageControl1->tabText(0), QStringLiteral("Versão"));
    EXPECT_EQ(box.PageControl1->tabText(1), QStringLiteral("DLLs carregadas"));
    EXPECT_EQ(box.PageControl1->tabText(2), QStringLiteral("Diagnósticos"));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_EQ(box.Label2->text().size(), 8);
    // The label must be the build date as eight digits, so its value is taken from the function
    // and not written out here.
    EXPECT_EQ(box.Label2->text(), BuildDateDigits());
    EXPECT_TRUE(box.Label2->text().startsWith(QStringLiteral("20")));

    const QColor blue(0, 0, 255), red(255, 0, 0);
    const QString ok = QStringLiteral(" - ok\t\t30/11/2025 17:45:01");
    // The test's own executable is the program here, so its name and date are read at run time.
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    // Whether the reader is present depends on the machine, so the expected line comes from the
    // same function and either colour is accepted.
    const DiagnosticLine reader = VectorReaderDiagnostic();
    // File names are right-aligned in 20 columns: orvo.ini has 8 letters and gets 12 spaces. A
    // line without a colour here has its text checked and its colour left out.
    const QList<Shown> want = {
        {QStringLiteral("14/03/2026 09:05:07"), {}},
        {QString(), {}},
        {QStringLiteral("%1 - ok\t\t%2").arg(executable.fileName(), 20)
             .arg(executable.lastModified().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))), blue},
        {QStringLiteral("            orvo.ini") + ok, blue},
        {QStringLiteral("         orvodef.ini") + ok, blue},
        {QStringLiteral("         symbols.ini - err"), red},
        {reader.Text, reader.Colour == kDiagnosticPresent ? blue : red},
        {QString(), {}},
        {QStringLiteral("dir Data - ok"), blue},
        {QStringLiteral("dir Autoload - ok"), blue},
        {QStringLiteral("dir Waypoints - ok"), blue},
        {QStringLiteral("dir Areas - ok"), blue},
        {QStringLiteral("dir Texts - ok"), blue},
        {QStringLiteral("dir Tracks - ok"), blue},
        {QStringLiteral("dir Targets - ok"), blue},
        {QStringLiteral("dir Icones - ok"), blue},
        {QStringLiteral("dir Epos - ok"), blue},
        {QStringLiteral("dir Export - ok"), blue},
        {QStringLiteral("dir Import - ok"), blue},
        {QString(), {}},
        {QStringLiteral("dir Omni - err"), red},
        {QString(), {}},
        {QStringLiteral("dir Log - ok"), blue},
        {QString(), {}},
        {QStringLiteral("dir Sounds - ok"), blue},
        {QString(), {}},
    };
    const QList<Shown> shown = ShownLines(*box.RichEdit1);
    // The 18 further lines are the sounds. The size is asserted because the loops below index into
    // the list.
    ASSERT_EQ(shown.size(), want.size() + 18);
    for (qsizetype i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].text, want[i].text);
        if (want[i].colour.isValid()) {
            EXPECT_EQ(shown[i].colour, want[i].colour);
        }
    }
    // the sounds, found in any case: all but "pma.wav"
    for (qsizetype i = 0; i < 18; ++i) {
        const Shown& line = shown[want.size() + i];
        // The first 17 lines follow the order of sounds; the eighteenth is the sound that was not
        // made.
        const QString name = i < sounds.size() ? sounds[i] : QStringLiteral("pma.wav");
        SCOPED_TRACE(name.toStdString());
        if (i < sounds.size()) {
            EXPECT_EQ(line.text, QStringLiteral("%1").arg(name, 20) + ok);
            EXPECT_EQ(line.colour, blue);
        } else {
            EXPECT_EQ(line.text, QStringLiteral("             pma.wav - err"));
            EXPECT_EQ(line.colour, red);
        }
    }
}

// The folders the settings name elsewhere are checked too, after the
// program folder's own.
TEST_F(TAboutBoxTest, TheFoldersTheSettingsNameAreCheckedToo)
{
    const QString elsewhere = dir.filePath(QStringLiteral("cartao/dados"));
    ASSERT_TRUE(QDir().mkpath(elsewhere + QStringLiteral("/Tracks")));
    // Data and Omni point outside the usual places, and Log names the program folder's own. Of the
    // configured data folders, just the root and Tracks exist.
    Write(working, "[Directories]\r\nData=" + elsewhere.toUtf8() + "\r\nLog=" + folder.toUtf8()
                       + "Log\r\nOmni=" + dir.filePath(QStringLiteral("cartao/omni")).toUtf8() + "\r\n");
    ForgetProfileFile(working);
    // The reader's line is passed in ready-made, so the result does not depend on the machine.
    const QList<DiagnosticLine> lines = AboutDiagnosticLines(
        ReadDiagnosticPlaces(folder, QCoreApplication::applicationFilePath()), clock.LocalNow(),
        DiagnosticLine {QStringLiteral("reader"), kDiagnosticPresent});
    QStringList texts;
    for (const DiagnosticLine& line : lines)
        texts << line.Text;
    // Import closes the program folder's own data lines, and the configured folder's lines start
    // right after it.
    const qsizetype data = texts.indexOf(QStringLiteral("dir Import - err"));
    ASSERT_GE(data, 0);
    EXPECT_EQ(texts.value(data + 1), QStringLiteral("dir %1 - ok").arg(elsewhere));
    // After the root at +1 come autoload, Waypoints, Areas, Texts and Tracks, which puts Tracks at
    // +6 and Targets at +7.
    EXPECT_EQ(texts.value(data + 6), QStringLiteral("dir %1/Tracks - ok").arg(elsewhere));
    EXPECT_EQ(texts.value(data + 7), QStringLiteral("dir %1/Targets - err").arg(elsewhere));
    EXPECT_EQ(lines.value(data + 7).Colour, kDiagnosticMissing);
    const qsizetype omni = texts.indexOf(QStringLiteral("dir Omni - err"));
    ASSERT_GE(omni, 0);
    EXPECT_EQ(texts.value(omni + 1), QStringLiteral("dir %1 - err").arg(dir.filePath(QStringLiteral("cartao/omni"))));
    // the configured Log is the program folder's own: one line
    const qsizetype log = texts.indexOf(QStringLiteral("dir Log - err"));
    ASSERT_GE(log, 0);
    EXPECT_TRUE(texts.value(log + 1).isEmpty());
}

TEST_F(TAboutBoxTest, TheLayoutButtonStoresTheOtherLayoutForTheNextStart)
{
    const struct {
        bool touch, restricted;
        const char* stored;
    } rows[] = {{false, false, "1"}, {true, false, "0"}, {true, true, "0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        TouchScreenMode = row.touch;
        RestrictedMode = row.restricted;
        TAboutBox box(nullptr);
        // A new window has this button disabled, and a click on a disabled button does nothing.
        box.Button3->setEnabled(true);
        // twice: the layout in force decides, not the stored key
        for (int press = 0; press < 2; ++press) {
            messages.Clear();
            box.Button3->click();
            // The value is to be read from the file the press wrote.
            ForgetProfileFile(working);
            EXPECT_EQ(GetPrivateProfileString(QStringLiteral("Screen"), QStringLiteral("Mode"), QString(), 4, working),
                      QLatin1String(row.stored));
            ASSERT_EQ(messages.Questions().size(), 1);
            EXPECT_EQ(messages.Questions().front().text, LoadStr(4942));
        }
        // The press changes the stored key alone; the running program keeps its layout.
        EXPECT_TRUE(TouchScreenMode == row.touch);
    }
}

TEST_F(TAboutBoxTest, TheHelpButtonCallsTheHelpCommand)
{
    TAboutBox box(nullptr);
    int helped = 0;
    // Pressed before a command is set, the button must do nothing, so the count ends at 1 after
    // two presses.
    box.Button1->click();
    box.Help = [&helped] { ++helped; };
    box.Button1->click();
    EXPECT_EQ(helped, 1);
}

} // namespace
