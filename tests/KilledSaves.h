#pragma once
// A file saved over and over by a child process that is killed at random
// moments: what is left at the path must be one of the two whole files.
#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// saveNew and saveOld write the two versions to path (the child alternates
// them until killed after a random wait of minMicroseconds..maxMicroseconds);
// oldBytes and newBytes are what each writes. Adds a failure for every round
// that leaves anything else.
void ExpectKilledSavesLeaveOldOrNew(const QString& path, const std::function<void()>& saveNew,
                                    const std::function<void()>& saveOld, const QByteArray& oldBytes,
                                    const QByteArray& newBytes, int rounds = 20, int minMicroseconds = 200,
                                    int maxMicroseconds = 5000, unsigned seed = 1234);

// The same for a state of several files: after each kill, readBack gives
// what the next start finds (it may first repair what the kill left), which
// must be oldState or newState.
void ExpectKilledSavesLeaveOldOrNewState(const std::function<QByteArray()>& readBack,
                                         const std::function<void()>& saveNew, const std::function<void()>& saveOld,
                                         const QByteArray& oldState, const QByteArray& newState, int rounds = 20,
                                         int minMicroseconds = 200, int maxMicroseconds = 5000, unsigned seed = 1234);

} // namespace testsupport
