/*
 * Checks the log writer byte for byte: the stamped line, its encoding and length limit, appending,
 * writing from several threads and moving a full or old log to its backup. The log's path is state
 * shared by the whole process, so the fixture points it into a temporary folder before each test
 * and clears it afterwards. A clock double supplies the time, which makes whole lines predictable,
 * stamp included. Contents and Write use QFile directly, so the files are prepared and read
 * without the log's help.
 */
#include "ClockDouble.h"
#include "TestSupport.h"
#include "platform/ExclusiveFile.h"
#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

class LogTest : public ::testing::Test
{
protected:
    // Sets only the path; log.txt does not exist until a line is written or a test puts it there.
    void SetUp() override { SetLogFilePath(dir.filePath("log.txt")); }
    // Runs before the members are destroyed, so the log stops pointing into the folder before the
    // folder is removed.
    void TearDown() override { SetLogFilePath(QString()); }

    QByteArray Contents(const QString& name = "log.txt") const
    {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return bytes;
    }

    QTemporaryDir dir;
    // Stands still until Advance is called, so lines written one after the other carry the same
    // stamp.
    ClockDouble clock{QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1, 42))};
};

} // namespace

TEST_F(LogTest, LineFormatAndAppending)
{
    EXPECT_TRUE(WriteLog("Tot. cartas %d", 12));
    // 1000 ms take the stamp from 09:05:01.042 to 09:05:02.042.
    clock.Advance(1000);
    EXPECT_TRUE(WriteLog("%s", ""));
    // Used as the format itself, this text would have its '%' read as the start of a conversion.
    EXPECT_TRUE(WriteLog("Recebido %s", "100% $GPRMC")); // outside text as an argument
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 Tot. cartas 12\r\n"
                          "07/03/2024 09:05:02.042 \r\n"
                          "07/03/2024 09:05:02.042 Recebido 100% $GPRMC\r\n");
}

TEST_F(LogTest, AccentedTextIsWindows1252OnDisk)
{
    EXPECT_TRUE(WriteLog("Posição %s", "12°30'"));
    // The literal is split after \xB0 because a hex escape takes every hex digit that follows, and
    // the 3 and 0 would join it.
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 Posi\xE7\xE3o 12\xB0" "30'\r\n");
}

TEST_F(LogTest, LongLinesAreCutAt255Bytes)
{
    // "ç" is two bytes in the UTF-8 text but one in the file. Both rounds must end at the same
    // length, so the limit counts the bytes written and not those passed in.
    for (const char* unit : {"x", "ç"}) {
        QFile::remove(dir.filePath("log.txt"));
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += unit;
        EXPECT_TRUE(WriteLog("%s", text.c_str()));
        const QByteArray line = Contents();
        // 23 bytes of stamp, a blank and 231 of text make 255; the line end comes on top of the
        // limit, so a cut line still ends properly.
        ASSERT_EQ(line.size(), 255 + 2) << unit;
        EXPECT_TRUE(line.endsWith("\r\n"));
        // 23-character stamp and a blank leave 231 bytes of text
        EXPECT_EQ(line.mid(24, 231), QByteArray(231, unit[0] == 'x' ? 'x' : '\xE7'));
    }
}

TEST_F(LogTest, ExistingFileIsAppendedTo)
{
    Write(dir.filePath("log.txt"), "old\r\n");
    EXPECT_TRUE(WriteLog("new"));
    EXPECT_EQ(Contents(), "old\r\n07/03/2024 09:05:01.042 new\r\n");
}

TEST_F(LogTest, NothingWrittenWithoutPathOrFolderOrWhileHeld)
{
    SetLogFilePath(QString());
    EXPECT_FALSE(WriteLog("lost"));
    // The missing folder is not created for the sake of the log.
    SetLogFilePath(dir.filePath("missing/log.txt"));
    EXPECT_FALSE(WriteLog("lost"));
    EXPECT_FALSE(QDir(dir.filePath("missing")).exists());

    SetLogFilePath(dir.filePath("log.txt"));
    {
        // Holds the file until the end of this block. The line refused meanwhile is dropped and
        // not kept for later, so only "kept" is in the file at the end.
        ExclusiveFile holder;
        ASSERT_TRUE(holder.Open(dir.filePath("log.txt"), ExclusiveFile::Access::Write,
                                ExclusiveFile::Disposition::CreateNew));
        EXPECT_FALSE(WriteLog("lost"));
    }
    EXPECT_TRUE(WriteLog("kept"));
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 kept\r\n");
}

TEST_F(LogTest, ConcurrentCallsLoseNoLine)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                WriteLog("thread %d line %d", t, i);
        });
    for (auto& th : threads)
        th.join();
    // Splitting at the line feed leaves the carriage return on each part, which is checked below.
    const QList<QByteArray> lines = Contents().split('\n');
    ASSERT_EQ(lines.size(), kThreads * kLines + 1); // the last split is empty
    std::vector<int> next(kThreads, 0);
    for (int n = 0; n < kThreads * kLines; ++n) {
        int t = -1, i = -1;
        // Skips the 23-character stamp and its blank. Two lines mixed together would not read back
        // as this pattern.
        ASSERT_EQ(std::sscanf(lines[n].constData() + 24, "thread %d line %d", &t, &i), 2)
            << lines[n].constData();
        // Must come before next[t], which t indexes.
        ASSERT_TRUE(t >= 0 && t < kThreads);
        EXPECT_EQ(i, next[t]++); // each thread's lines in order, none missing
        EXPECT_TRUE(lines[n].endsWith('\r'));
    }
}

TEST_F(LogTest, RotationKeepsThePreviousRunAsBackup)
{
    const QString folder = dir.path();
    Write(dir.filePath("log.txt"), "run 2\r\n");
    Write(dir.filePath("log.bkp.txt"), "run 1\r\n");
    // With the path cleared, the check after RotateLog proves that rotation sets it, so it can be
    // called before any path is known.
    SetLogFilePath(QString());
    RotateLog(folder);
    EXPECT_EQ(LogFilePath(), QDir(folder).filePath("log.txt"));
    EXPECT_EQ(Contents("log.bkp.txt"), "run 2\r\n");
    EXPECT_FALSE(QFile::exists(dir.filePath("log.txt")));
    EXPECT_TRUE(WriteLog("run 3"));
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 run 3\r\n");

    // without a log the old backup still goes: it is two runs old
    QFile::remove(dir.filePath("log.txt"));
    RotateLog(folder);
    EXPECT_FALSE(QFile::exists(dir.filePath("log.bkp.txt")));
}

TEST_F(LogTest, ALogAtItsSizeMovesToItsBackupBeforeTheNextLine)
{
    // just under the size: the line is appended
    const QByteArray under(kMaxLogBytes - 1, 'x');
    Write(dir.filePath("log.txt"), under);
    Write(dir.filePath("log.bkp.txt"), "previous run\r\n");
    EXPECT_TRUE(WriteLog("one"));
    // The line is 23 + 1 + 3 + 2 = 29 bytes. The size is tested before writing, so this line may
    // carry the log past kMaxLogBytes, and only the next one finds it full.
    EXPECT_EQ(Contents().size(), under.size() + 29);
    EXPECT_EQ(Contents("log.bkp.txt"), "previous run\r\n");
    // at the size: moved aside whole, the new line starts a new log
    EXPECT_TRUE(WriteLog("two"));
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 two\r\n");
    const QByteArray backup = Contents("log.bkp.txt");
    EXPECT_EQ(backup.size(), under.size() + 29);
    EXPECT_TRUE(backup.endsWith("one\r\n"));

    struct Case {
        const char* path;
        const char* backup;
    };
    // The mark goes before the last extension only, "a.b.log" giving "a.b.bkp.log", and at the end
    // of a name that has none.
    for (const Case& c : {Case{"/p/tcpiplog.txt", "/p/tcpiplog.bkp.txt"}, Case{"/p/log.txt", "/p/log.bkp.txt"},
                          Case{"/p/tsp", "/p/tsp.bkp"}, Case{"/p/a.b.log", "/p/a.b.bkp.log"}})
        EXPECT_EQ(LogBackupPath(c.path), c.backup) << c.path;
    EXPECT_FALSE(RotateLogAtSize(dir.filePath("absent.txt")));
}

TEST_F(LogTest, RotationFindsTheLogInAnyLetterCase)
{
    // the writer appends to "LOG.TXT" when it finds one: rotation must move that file
    Write(dir.filePath("LOG.TXT"), "run 2\r\n");
    Write(dir.filePath("LOG.BKP.TXT"), "run 1\r\n");
    RotateLog(dir.path());
    // Both upper-case files are gone: the old backup was removed and the log took the lower-case
    // backup name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"log.bkp.txt"}));
    EXPECT_EQ(Contents("log.bkp.txt"), "run 2\r\n");
    EXPECT_TRUE(WriteLog("run 3"));
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 run 3\r\n");
}

TEST_F(LogTest, NumbersKeepThePointInACommaLocale)
{
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    EXPECT_TRUE(WriteLog("Zoom s=%f (%.2f)", 0.5, -22.9));
    // The C library would write 0,500000 in this locale.
    EXPECT_EQ(Contents(), "07/03/2024 09:05:01.042 Zoom s=0.500000 (-22.90)\r\n");
}
