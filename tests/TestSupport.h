#pragma once
// Shared helpers of the test programs: where the real outside data lives,
// where the committed fixtures are, and a temporary folder per test.
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

namespace testsupport {

// Root of the real outside data (VELMORA_TEST_DATA, default ../shared/data).
QString DataRoot();
// A folder below the data root, or an empty string when it is absent
// (the caller then skips with GTEST_SKIP).
QString DataDir(const QString& relative);
// tests/data/<relative> in the source tree.
QString FixturePath(const QString& relative);
// The source tree's root (for resources/).
QString SourceDir();

} // namespace testsupport

// Skips the current test with a message when a data folder is missing.
#define VELMORA_REQUIRE_DATA(var, relative)                                      \
    const QString var = ::testsupport::DataDir(relative);                        \
    if (var.isEmpty())                                                           \
        GTEST_SKIP() << "data folder absent: " << ::testsupport::DataRoot().toStdString() \
                     << "/" << QString(relative).toStdString()
