/*
 * Forks a child that saves in an endless loop, kills it after a random wait and compares what is
 * left with the two accepted states. The single-file check wraps its path in a reader and hands
 * over to the state check, which runs the rounds. One of the two states must be in place
 * beforehand, since a kill can come before the first save ends.
 */
#include "KilledSaves.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

void ExpectKilledSavesLeaveOldOrNewState(const std::function<QByteArray()>& readBack,
                                         const std::function<void()>& saveNew, const std::function<void()>& saveOld,
                                         const QByteArray& oldState, const QByteArray& newState, int rounds,
                                         int minMicroseconds, int maxMicroseconds, unsigned seed)
{
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = fork();
        // A failed assertion returns at once, so kill is not reached with -1, which would signal
        // other processes.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Without an exit from this loop, the child does not return into the test runner and
            // repeat its work.
            for (;;) {
                saveNew();
                saveOld();
            }
        }
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(minMicroseconds, maxMicroseconds)(random)));
        ::kill(child, SIGKILL);
        // Waiting makes sure the child is gone before readBack looks, and leaves no zombie behind.
        int status = 0;
        ::waitpid(child, &status, 0);
        const QByteArray now = readBack();
        EXPECT_TRUE(now == oldState || now == newState)
            << "round " << round << ": " << now.left(400).toStdString();
    }
}

void ExpectKilledSavesLeaveOldOrNew(const QString& path, const std::function<void()>& saveNew,
                                    const std::function<void()>& saveOld, const QByteArray& oldBytes,
                                    const QByteArray& newBytes, int rounds, int minMicroseconds,
                                    int maxMicroseconds, unsigned seed)
{
    const auto read = [&path]() {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ExpectKilledSavesLeaveOldOrNewState(read, saveNew, saveOld, oldBytes, newBytes, rounds, minMicroseconds,
                                        maxMicroseconds, seed);
}

} // namespace testsupport
