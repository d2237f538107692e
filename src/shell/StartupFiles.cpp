/*
 * Carries the settings through a run: orvo.ini is copied to redov.ini at the start and redov.ini
 * back over orvo.ini when settings are stored or the run ends. The instance lock has to be held
 * before PrepareSettingsFiles, which deletes redov.ini and would take it from a running instance.
 * Around the copies the profile functions are told to flush or forget what they hold of a file.
 */
#include "shell/StartupFiles.h"

#include "config/SettingsFiles.h"
#include "objects/WorkAreaFiles.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Profile.h"
#include "platform/WrittenBeside.h"

#include <QDir>
#include <QSet>

namespace {

QString InFolder(const QString& folder, const char* name)
{
    return QDir(folder).filePath(QString::fromLatin1(name));
}

} // namespace

bool HasRestrictedSwitch(const QStringList& arguments)
{
    // Index 0 is the program's own path; a folder such as "my-radar" in it contains "-r" and would
    // switch the mode on.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments.at(i).contains(QLatin1String("-r")) || arguments.at(i).contains(QLatin1String("-R")))
            return true;
    return false;
}

void PrepareSettingsFiles(const QString& folder)
{
    const QString stored = InFolder(folder, "orvo.ini");
    const QString defaults = InFolder(folder, "orvodef.ini");
    const QString working = InFolder(folder, "redov.ini");
    if (!FileExists(stored) && FileExists(defaults))
        CopyFile(defaults, stored);
    // Deleted even when there is no orvo.ini, so that a copy left by a killed run is not taken for
    // this run's settings.
    DeleteFile(working);
    if (FileExists(stored))
        CopyFile(stored, working);
    ForgetProfileFile(working);
}

bool StoreWorkingSettings(const QString& folder)
{
    const QString working = InFolder(folder, "redov.ini");
    if (!FileExists(working))
        return false;
    // written beside orvo.ini and renamed over it: never a moment without it
    FlushPrivateProfile(working);
    const bool stored = CopyFile(working, InFolder(folder, "orvo.ini"));
    ForgetProfileFile(InFolder(folder, "orvo.ini"));
    return stored;
}

void FinishSettingsFiles(const QString& folder)
{
    // the working copy goes only once orvo.ini holds it
    if (StoreWorkingSettings(folder))
        DeleteFile(InFolder(folder, "redov.ini"));
}

QStringList RemoveLeftBesideFiles(const QString& programFolder, const QString& dataFolder)
{
    QStringList folders {programFolder, dataFolder};
    for (const QString& sub : DataSubfolders())
        folders << KindFolder(dataFolder, sub);
    QStringList removed;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        // The data folder can be the program folder or lie at one of the other paths; the key lets
        // each place be searched once.
        const QString key = PathKey(folder);
        if (folder.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        for (const QString& path : RemoveLeftBeside(ResolvePath(folder))) {
            WriteLog("Arquivo temporário de gravação interrompida removido: %s", qUtf8Printable(path));
            removed << path;
        }
    }
    return removed;
}

QString InstanceLock::LockPath(const QString& folder)
{
    return InFolder(folder, "velmora.lock");
}

bool InstanceLock::Take(const QString& folder)
{
    // The lock is the open file, not its presence on disk: OpenAlways takes an existing file as
    // well as a missing one.
    return file_.Open(LockPath(folder), ExclusiveFile::Access::ReadWrite,
                      ExclusiveFile::Disposition::OpenAlways);
}
