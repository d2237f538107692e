// Restricted mode: the words that leave it, the stored password (a salted
// hash only its owner reads) and the password command's questions.
#include "MessagesDouble.h"
#include "platform/StringTable.h"
#include "shell/RestrictedMode.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class RestrictedModeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = RestrictedPasswordFile(dir.path());
    }
    QTemporaryDir dir;
    QString file;
};

TEST_F(RestrictedModeTest, OnlyTheWordAfterTheSwitchOrTheStoredPasswordUnlocks)
{
    const QStringList secret {"/opt/velmora/velmora", "-r", "secret"};
    const QStringList march {"/opt/velmora/velmora", "-R", "Mar2024"};
    // a password that also occurs inside the program's path
    const QStringList inPath {"/opt/secret/velmora", "-r", "secret"};
    const QStringList bare {"/opt/velmora/velmora", "-r"};
    const struct {
        const QStringList* arguments;
        const char* typed;
        bool unlocks;
    } rows[] = {
        {&secret, "secret", true},
        {&secret, "SECRET", false},
        {&secret, "sec", false},
        // a tail of the word, a letter of it, or the switch itself used to unlock
        {&secret, "ret", false},
        {&secret, "et", false},
        {&secret, "t", false},
        {&secret, "a", false},
        {&secret, "-r", false},
        {&secret, "", false},
        {&march, "Mar2024", true},
        {&march, "R", false},
        {&march, "4", false},
        {&march, "mar2024", false},
        {&inPath, "secret", true},
        {&inPath, "opt", false},
        {&bare, "-r", false},
        {&bare, "velmora", false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RestrictedUnlocks(*row.arguments, QString::fromUtf8(row.typed), file), row.unlocks)
            << row.arguments->join(' ').toStdString() << " typed " << row.typed;
}

TEST_F(RestrictedModeTest, TheStoredPasswordIsASaltedHashOnlyItsOwnerReads)
{
    const QStringList bare {"velmora", "-r"};
    EXPECT_FALSE(RestrictedUnlocks(bare, QStringLiteral("Farol 2024"), file));
    ASSERT_TRUE(StoreRestrictedPassword(file, QStringLiteral("Farol 2024")));
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const QByteArray first = stored.readAll();
    stored.close();
    EXPECT_FALSE(first.contains("Farol"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    EXPECT_TRUE(RestrictedUnlocks(bare, QStringLiteral("Farol 2024"), file));
    EXPECT_TRUE(MatchesRestrictedPassword(file, QStringLiteral("Farol 2024")));
    for (const char* other : {"farol 2024", "Farol", "Farol 20245", ""})
        EXPECT_FALSE(MatchesRestrictedPassword(file, QString::fromUtf8(other))) << other;

    // the same password again: a new salt, a different file, the same answer
    ASSERT_TRUE(StoreRestrictedPassword(file, QStringLiteral("Farol 2024")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_NE(stored.readAll(), first);
    stored.close();
    EXPECT_TRUE(MatchesRestrictedPassword(file, QStringLiteral("Farol 2024")));

    // a password longer than the prompt takes counts by its first 255 characters
    const QString longer = QString(300, QLatin1Char('x'));
    ASSERT_TRUE(StoreRestrictedPassword(file, longer));
    EXPECT_TRUE(MatchesRestrictedPassword(file, longer.left(kMaxRestrictedPassword)));
    EXPECT_FALSE(MatchesRestrictedPassword(file, longer.left(kMaxRestrictedPassword - 1)));

    // a damaged file unlocks nothing
    for (const QByteArray& damaged : {QByteArray("sha256$00$00\n"), QByteArray("garbage"), QByteArray()}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
        out.close();
        EXPECT_FALSE(MatchesRestrictedPassword(file, QString()));
        EXPECT_FALSE(MatchesRestrictedPassword(file, QStringLiteral("x")));
    }
}

TEST_F(RestrictedModeTest, ThePasswordCommandAsksAgainOnAnEmptyAnswer)
{
    MessagesDouble messages;
    messages.QueueInput(true, QString());
    messages.QueueInput(true, QStringLiteral("Boia7"));
    EXPECT_TRUE(RunRestrictedPasswordCommand(file));
    ASSERT_EQ(messages.Questions().size(), 2);
    for (const MessagesDouble::Asked& asked : messages.Questions()) {
        EXPECT_EQ(asked.caption, QStringLiteral("Senha do modo restrito"));
        EXPECT_EQ(asked.text, QStringLiteral("Digite a nova senha para o modo restrito"));
        EXPECT_TRUE(asked.proposed.isEmpty());
    }
    EXPECT_TRUE(MatchesRestrictedPassword(file, QStringLiteral("Boia7")));

    // cancelled: the stored password stays
    messages.Clear();
    messages.QueueInput(false, QStringLiteral("outra"));
    EXPECT_FALSE(RunRestrictedPasswordCommand(file));
    EXPECT_TRUE(MatchesRestrictedPassword(file, QStringLiteral("Boia7")));

    // a folder that cannot be written: the user is told, nothing is stored
    messages.Clear();
    messages.QueueInput(true, QStringLiteral("Boia8"));
    const QString nowhere = dir.filePath(QStringLiteral("missing/restrito.psw"));
    EXPECT_FALSE(RunRestrictedPasswordCommand(nowhere));
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions().last().icon, MB_ICONERROR);
    EXPECT_FALSE(QFile::exists(nowhere));
}

} // namespace
