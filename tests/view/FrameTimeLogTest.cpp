#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "view/FrameTimeLog.h"

// Each frame appends one line of its kind, whole microseconds and the cause
// when one is given, after what the file held; without a file nothing is
// written.
TEST(FrameTimeLog, AppendsOneLinePerFrameAndStaysSilentWhenOff)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("frames.log");
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("paint 7\n");
    }
    const FrameTimeLog log(path);
    ASSERT_TRUE(log.On());
    EXPECT_TRUE(log.Record("paint", 12'345'678));
    EXPECT_TRUE(log.Record("drag", 999));
    { const FrameTimeLog::Frame frame(log, "paint"); }
    {
        FrameTimeLog::Frame frame(log, "paint");
        frame.SetCause("zoom");
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6); // five lines and the empty rest after the last break
    EXPECT_EQ(lines[0], "paint 7");
    EXPECT_EQ(lines[1], "paint 12345");
    EXPECT_EQ(lines[2], "drag 0");
    EXPECT_TRUE(lines[3].startsWith("paint "));
    EXPECT_EQ(lines[3].split(' ').size(), 2);
    EXPECT_TRUE(lines[4].startsWith("paint ") && lines[4].endsWith(" zoom"));

    const FrameTimeLog off{QString()};
    EXPECT_FALSE(off.On());
    EXPECT_FALSE(off.Record("paint", 1000));
    const FrameTimeLog unwritable(dir.filePath("missing/frames.log"));
    EXPECT_FALSE(unwritable.Record("paint", 1000));
}
