/*
 * Checks that the application folder and the clock can be replaced for a test and give back their
 * real values afterwards.
 */
#include "ClockDouble.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(AppDir, EndsWithASeparatorAndCanBeReplaced)
{
    const QString found = AppDir();
    EXPECT_TRUE(found.endsWith(u'/'));
    QTemporaryDir dir;
    SetAppDir(dir.path());
    EXPECT_EQ(AppDir(), dir.path() + u'/');
    SetAppDir(dir.path() + u'/');
    EXPECT_EQ(AppDir(), dir.path() + u'/');
    // A null string takes the replacement off; without this call the temporary folder would stay
    // set for later tests in the process.
    SetAppDir(QString());
    EXPECT_EQ(AppDir(), found);
}

TEST(Clock, ReplaceableAndRestored)
{
    const qint64 before = MonotonicMs();
    {
        ClockDouble clock(QDateTime(QDate(2010, 11, 16), QTime(12, 0)), 5);
        EXPECT_EQ(MonotonicMs(), 5);
        clock.Advance(1500);
        EXPECT_EQ(MonotonicMs(), 1505);
        EXPECT_EQ(LocalNow(), QDateTime(QDate(2010, 11, 16), QTime(12, 0, 1, 500)));
    }
    EXPECT_GE(MonotonicMs(), before);
    EXPECT_GT(LocalNow().date().year(), 2020);
}
