#include "TestSupport.h"

#include <QDir>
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

} // namespace testsupport
