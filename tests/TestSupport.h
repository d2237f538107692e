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

// The users' number locale, pt_BR.UTF-8 (a decimal comma), for the life of the object, and the
// one before it again after. Took() tells whether the machine has it (scripts/setup makes it).
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    bool Took() const { return took_; }

private:
    std::string previous_;
    bool took_ = false;
};

} // namespace testsupport

// Fails the current test when the comma locale cannot be set: a check that passes without it
// would check nothing.
#define VELMORA_REQUIRE_COMMA_LOCALE(var)                                                    \
    const ::testsupport::CommaLocale var;                                                    \
    ASSERT_TRUE(var.Took()) << "no pt_BR.UTF-8 locale with a decimal comma on this machine " \
                               "(scripts/setup generates it)"

// Skips the current test with a message when a data folder is missing.
#define VELMORA_REQUIRE_DATA(var, relative)                                      \
    const QString var = ::testsupport::DataDir(relative);                        \
    if (var.isEmpty())                                                           \
        GTEST_SKIP() << "data folder absent: " << ::testsupport::DataRoot().toStdString() \
                     << "/" << QString(relative).toStdString()
