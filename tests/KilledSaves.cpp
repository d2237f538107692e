#include "KilledSaves.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

void ExpectKilledSavesLeaveOldOrNew(const QString& path, const std::function<void()>& saveNew,
                                    const std::function<void()>& saveOld, const QByteArray& oldBytes,
                                    const QByteArray& newBytes, int rounds, int minMicroseconds,
                                    int maxMicroseconds, unsigned seed)
{
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                saveNew();
                saveOld();
            }
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(minMicroseconds, maxMicroseconds)(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        QFile f(path);
        const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
    }
}

} // namespace testsupport
