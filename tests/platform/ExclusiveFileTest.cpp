/*
 * Checks that an open ExclusiveFile keeps other openers out, and how the dispositions treat files
 * that exist or are missing. The files live in temporary folders that are removed with the test.
 */
#include "platform/ExclusiveFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Access = ExclusiveFile::Access;
using Disposition = ExclusiveFile::Disposition;

TEST(ExclusiveFile, SecondOpenerFailsUntilTheFirstCloses)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.dat");
    ExclusiveFile first;
    ASSERT_TRUE(first.Open(path, Access::ReadWrite, Disposition::OpenAlways));
    ExclusiveFile second;
    EXPECT_FALSE(second.Open(path, Access::Read, Disposition::OpenExisting));
    // Backslashes and a different letter case must lead to the same file. The same call succeeds
    // after Close(), which shows that the open file was the obstacle and not the spelling.
    EXPECT_FALSE(second.Open(dir.path() + "\\A.DAT", Access::Read, Disposition::OpenExisting));
    first.Close();
    EXPECT_TRUE(second.Open(dir.path() + "\\A.DAT", Access::Read, Disposition::OpenExisting));
}

TEST(ExclusiveFile, Dispositions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.dat");
    ExclusiveFile f;
    EXPECT_FALSE(f.Open(path, Access::Read, Disposition::OpenExisting));
    ASSERT_TRUE(f.Open(path, Access::Write, Disposition::CreateNew));
    EXPECT_EQ(f.Write("hello", 5), 5);
    f.Close();
    // The refusal must leave the five bytes in place, as they are read back next.
    EXPECT_FALSE(f.Open(path, Access::Write, Disposition::CreateNew));

    ASSERT_TRUE(f.Open(path, Access::ReadWrite, Disposition::OpenAlways));
    EXPECT_EQ(f.Size(), 5);
    // The zeroed buffer ends the five bytes read as a string.
    char buf[8] = {};
    EXPECT_EQ(f.Read(buf, 8), 5);
    EXPECT_STREQ(buf, "hello");
    f.Close();

    // a held file is not emptied by a failed CreateAlways
    ExclusiveFile holder;
    ASSERT_TRUE(holder.Open(path, Access::Read, Disposition::OpenExisting));
    EXPECT_FALSE(f.Open(path, Access::Write, Disposition::CreateAlways));
    EXPECT_EQ(QFile(path).size(), 5);
    holder.Close();
    ASSERT_TRUE(f.Open(path, Access::Write, Disposition::CreateAlways));
    EXPECT_EQ(f.Size(), 0);
}

TEST(ExclusiveFile, MissingFolderFails)
{
    QTemporaryDir dir;
    ExclusiveFile f;
    // OpenAlways may create a file, but not the folder it belongs in.
    EXPECT_FALSE(f.Open(dir.filePath("no/such.dat"), Access::Write, Disposition::OpenAlways));
    EXPECT_FALSE(f.Open(QString(), Access::Read, Disposition::OpenExisting));
    EXPECT_FALSE(f.Open(dir.path(), Access::Read, Disposition::OpenExisting)); // a folder
    // No open has succeeded, so the result is -1 and not a count.
    EXPECT_EQ(f.Read(nullptr, 1), -1);
}
