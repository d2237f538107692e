/*
 * Finds the test folders from the environment or compiled-in paths, and switches the process-wide
 * number locale while a CommaLocale lives.
 */
#include "TestSupport.h"

#include <QDir>
#include <clocale>
#include <cstring>
#include <QFileInfo>

namespace testsupport {

QString DataRoot()
{
    const QByteArray env = qgetenv("VELMORA_TEST_DATA");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStringLiteral(VELMORA_TEST_DATA_DEFAULT);
}

QString DataDir(const QString& relative)
{
    const QString path = QDir(DataRoot()).filePath(relative);
    return QFileInfo(path).isDir() ? path : QString();
}

QString FixturePath(const QString& relative)
{
    return QDir(QStringLiteral(VELMORA_SOURCE_DIR "/tests/data")).filePath(relative);
}

QString SourceDir()
{
    return QStringLiteral(VELMORA_SOURCE_DIR);
}

CommaLocale::CommaLocale()
{
    // A null name only asks for the current locale; its text is copied because a later setlocale
    // may overwrite it.
    if (const char* now = std::setlocale(LC_NUMERIC, nullptr))
        previous_ = now;
    // The decimal point is checked as well as the name.
    took_ = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0;
}

CommaLocale::~CommaLocale()
{
    std::setlocale(LC_NUMERIC, previous_.empty() ? "C" : previous_.c_str());
}

} // namespace testsupport
