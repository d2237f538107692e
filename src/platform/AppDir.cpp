/*
 * Finds the program folder on first need, keeps it, and hands it out under a mutex. AppDir prefers
 * the folder given to SetAppDir, then the one found earlier, and only then calls FindAppDir.
 */
#include "platform/AppDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>

namespace {

std::mutex appDirMutex;
QString appDirOverride;
QString appDirFound;

QString WithSlash(const QString& folder)
{
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // cleanPath drops a trailing slash except for the root, which must not become "//".
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

QString FindAppDir()
{
    const QString home = qEnvironmentVariable("VELMORA_HOME");
    if (!home.isEmpty())
        return WithSlash(home);
    if (QCoreApplication::instance())
        return WithSlash(QCoreApplication::applicationDirPath());
    // before the application object exists
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return WithSlash(exe.exists() ? QFileInfo(exe.symLinkTarget()).absolutePath()
                                  : QDir::currentPath());
}

} // namespace

QString AppDir()
{
    std::lock_guard lock(appDirMutex);
    if (!appDirOverride.isEmpty())
        return appDirOverride;
    // Searched once: a later change of VELMORA_HOME has no effect after a folder is found.
    if (appDirFound.isEmpty())
        appDirFound = FindAppDir();
    return appDirFound;
}

void SetAppDir(const QString& folder)
{
    std::lock_guard lock(appDirMutex);
    appDirOverride = folder.isEmpty() ? QString() : WithSlash(folder);
}
