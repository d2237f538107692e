// Utilities' text and path operations and the modal message window.
#include "MessageWindowDouble.h"
#include "MessagesDouble.h"
#include "geo/Utilities.h"
#include "shell/Globals.h"
#include "platform/MessageWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(FormatDuration, LargestUnitPresent)
{
    struct Case {
        double seconds;
        const char* text;
    };
    // Days are rounded down and the rest counts up from there: 90061 s is 86400 + 3661, so one day
    // and 01:01 with the last second dropped. -30 s is day -1 plus 86370 s, which gives 23:59.
    const Case cases[] = {{0, "0 s"},          {59, "59 s"},         {59.9, "59 s"},
                          {61, "01:01s"},      {3661, "01:01:01s"},  {90061, "1d  01:01"},
                          {-30, "-1d  23:59"}, {86400 * 3, "3d  00:00"}};
    const Utilities u;
    for (const Case& c : cases) {
        QString out;
        EXPECT_EQ(u.FormatDuration(c.seconds, out), QString::fromLatin1(c.text)) << c.seconds;
        EXPECT_EQ(out, QString::fromLatin1(c.text));
    }
    // beyond what the day count holds, and not a number: a text all the same
    QString out;
    // Only a non-empty text is required here, since no day count can stand for this value.
    EXPECT_FALSE(u.FormatDuration(1e300, out).isEmpty());
    EXPECT_EQ(u.FormatDuration(std::nan(""), out), QStringLiteral("0 s"));
}

TEST(StripCoordinateText, KeepsTheCompactDigits)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // A point between digits goes with the signs, so 30.500 becomes 30500, but a point that ends
    // the text stays, as in "1230.".
    const Case cases[] = {{"22°30.500'S", "2230500S"}, {"  22°30'S", "2230S"},
                          {"12°30'10.50\" N", "12301050N"}, {"1230.", "1230."},
                          {"", ""}, {".", "."}, {" '\"°.", "."}};
    const Utilities u;
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.in);
        u.StripCoordinateText(text);
        EXPECT_EQ(text, QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(CleanFileName, RemovesCharactersFilesCannotHold)
{
    const Utilities u;
    QString name = QStringLiteral("a/b:c?.wka");
    EXPECT_EQ(u.CleanFileName(name), QStringLiteral("abc.wka"));
    name = QStringLiteral("\"r*o<t>a|1\\\".wpt");
    // The name is also edited in place. The first case reads the returned text, this one ignores
    // it and reads the argument.
    u.CleanFileName(name);
    EXPECT_EQ(name, QStringLiteral("rota1.wpt"));
}

TEST(SplitPath, FolderAndFileAtTheLastSeparator)
{
    const Utilities u;
    // The preset text shows whether a call wrote to file at all.
    QString folder, file = QStringLiteral("untouched");
    EXPECT_EQ(u.SplitPath(QStringLiteral("C:\\charts\\a.kap"), folder, file), 0);
    EXPECT_EQ(folder, QStringLiteral("C:\\charts"));
    EXPECT_EQ(file, QStringLiteral("a.kap"));
    file = QStringLiteral("untouched");
    // Without a separator the result is 1, the whole text goes to folder and file is left as it
    // was.
    EXPECT_EQ(u.SplitPath(QStringLiteral("a.kap"), folder, file), 1);
    EXPECT_EQ(folder, QStringLiteral("a.kap"));
    EXPECT_EQ(file, QStringLiteral("untouched"));
    EXPECT_EQ(u.SplitPath(QStringLiteral("C:\\charts\\"), folder, file), 0);
    EXPECT_EQ(folder, QStringLiteral("C:\\charts"));
    EXPECT_TRUE(file.isEmpty());
    // the program's own paths on this system use the slash
    EXPECT_EQ(u.SplitPath(QStringLiteral("/home/nav/Data\\autoload/x.wka"), folder, file), 0);
    // Either separator can be the last one. Here it is the slash, so the earlier backslash stays
    // inside the folder part.
    EXPECT_EQ(folder, QStringLiteral("/home/nav/Data\\autoload"));
    EXPECT_EQ(file, QStringLiteral("x.wka"));
}

TEST(DeleteFilesByExtension, DeletesOrdinaryFilesOfTheExtensionOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Each name tests one condition: letter case, a longer extension that starts the same, another
    // extension and a hidden file.
    const QStringList files{"a.wka", "B.WKA", "c.wkab", "d.txt", ".hidden.wka"};
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A folder whose name matches must survive, as only files are to be deleted.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.wka")));
    // the folder as the program stores it (backslashes), the extension in capitals
    QString stored = dir.path();
    stored.replace(QLatin1Char('/'), QLatin1Char('\\'));
    Utilities().DeleteFilesByExtension(stored, QStringLiteral("WKA"));
    const QDir d(dir.path());
    EXPECT_FALSE(d.exists(QStringLiteral("a.wka")));
    EXPECT_FALSE(d.exists(QStringLiteral("B.WKA")));
    EXPECT_TRUE(d.exists(QStringLiteral("c.wkab")));
    EXPECT_TRUE(d.exists(QStringLiteral("d.txt")));
    EXPECT_TRUE(d.exists(QStringLiteral(".hidden.wka")));
    EXPECT_TRUE(d.exists(QStringLiteral("folder.wka")));
    // a folder that does not exist: nothing happens
    Utilities().DeleteFilesByExtension(dir.filePath(QStringLiteral("none")), QStringLiteral("wka"));
}

namespace {

// Answers the message box, and while it is open asks for a second one, as a
// timer running under the modal loop would.
class ReenteringMessages final : public MessageService
{
public:
    // Installs itself and keeps the former service for the destructor to put back, so nested
    // instances must end in reverse order of creation.
    ReenteringMessages() : previous_(SetMessageService(this)) {}
    ~ReenteringMessages() override { SetMessageService(previous_); }
    int ShowMessage(const QString& text, const QString& caption, int, int) override
    {
        shown.append(caption + QLatin1Char('|') + text);
        // The text is appended before this test, so only the first message asks for another. The
        // second finds two entries and ends the chain.
        if (shown.size() == 1)
            nested = Utilities().ShowMessageWindow(QStringLiteral("second"), QStringLiteral("B"));
        return IDOK;
    }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }

    QStringList shown;
    // Neither 0 nor 1, so a nested call that never ran cannot pass for a result.
    int nested = -1;

private:
    MessageService* previous_;
};

} // namespace

TEST(ShowMessageWindow, ShowsOneAtATime)
{
    {
        MessagesDouble messages;
        EXPECT_EQ(Utilities().ShowMessageWindow(QStringLiteral("Erro ao definir socket"),
                                                QStringLiteral("Atenção")),
                  1);
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("Erro ao definir socket"));
        EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.Questions()[0].buttons, int(MB_OK));
    }
    {
        ReenteringMessages messages;
        // 1 means the message was shown during the call, 0 that it was put off.
        EXPECT_EQ(Utilities().ShowMessageWindow(QStringLiteral("first"), QStringLiteral("A")), 1);
        // the one asked while the first was open waits for it, then shows
        EXPECT_EQ(messages.nested, 0);
        // Both are listed by the time the outer call returns, so the waiting message is shown
        // before control comes back here.
        EXPECT_EQ(messages.shown,
                  (QStringList{QStringLiteral("A|first"), QStringLiteral("B|second")}));
        // closed again: the next one shows
        EXPECT_EQ(Utilities().ShowMessageWindow(QStringLiteral("third"), QStringLiteral("C")), 1);
        EXPECT_EQ(messages.shown.size(), 3);
    }
    {
        // a progress window is open: the message shows when it closes
        MessageWindowDouble windows;
        // Both doubles are declared outside the inner block because the delayed message appears
        // when progress is destroyed, and they must still exist then.
        MessagesDouble messages;
        {
            ProgressWindow progress(QStringLiteral("Atlas"), QStringLiteral("Atlas"), true);
            EXPECT_EQ(Utilities().ShowMessageWindow(QStringLiteral("x"), QStringLiteral("y")), 0);
            EXPECT_TRUE(messages.Questions().isEmpty());
        }
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions()[0].text, QStringLiteral("x"));
    }
}
