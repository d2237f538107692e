/*
 * Builds the paths of work areas and of the files they name, picks the file a save writes to, and
 * swaps the auto-load folder for a new set. The data folder is worked out from the settings file
 * at each call, and the auto-load and per-chart paths derive from it. Both forms of
 * ChooseObjectFile end in one search, which the caller feeds with the keys of what the running
 * save has written. Replacing the auto-load set keeps its progress on disk, in folders beside the
 * real one, so recovery has to run before that folder is read or replaced.
 */
#include "objects/WorkAreaFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include "geo/Utilities.h"
#include "objects/ObjectFiles.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {

constexpr int kWorkAreaExtension = 7561;

QString WithoutTrailingSeparator(QString path)
{
    // Only '/' is cut, so a path that may hold backslashes has to be normalised first; the size
    // check keeps a bare "/" whole.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

QString WorkAreaExtension()
{
    const QString text = LoadStr(kWorkAreaExtension);
    return text.isEmpty() ? QStringLiteral("wka") : text;
}

QString WorkAreaDataFolder()
{
    const QString data = GetPrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Data"),
                                                 QString(), 256, AppDir() + QStringLiteral("redov.ini"));
    const QString folder = data.trimmed().isEmpty() ? AppDir() : data.trimmed();
    return WithoutTrailingSeparator(ResolvePath(folder));
}

QString AutoloadFolder()
{
    return KindFolder(WorkAreaDataFolder(), QStringLiteral("autoload"));
}

QString ChartWorkAreaPath(const QString& chartId)
{
    return ResolvePath(WorkAreaDataFolder() + QStringLiteral("/H_") + chartId + QLatin1Char('.')
                       + WorkAreaExtension());
}

QHash<QString, QString> ChartWorkAreaFiles()
{
    QHash<QString, QString> files;
    // Keys have the form ChartWorkAreaKey gives, so a chart can be looked up without another
    // listing; of two names differing only in case, the later one found stays.
    for (const FoundFile& found : FindFiles(WorkAreaDataFolder() + QStringLiteral("/H_*.") + WorkAreaExtension()))
        files.insert(found.name.toLower(), found.path);
    return files;
}

QString ChartWorkAreaKey(const QString& chartId)
{
    return (QStringLiteral("H_") + chartId + QLatin1Char('.') + WorkAreaExtension()).toLower();
}

QString KindFolder(const QString& folder, const QString& subfolder)
{
    return ResolvePath(WithoutTrailingSeparator(NormalizeSeparators(folder)) + QLatin1Char('/') + subfolder);
}

bool IsInsideFolder(const QString& path, const QString& folder)
{
    const QString inner = PathKey(path);
    const QString outer = PathKey(folder);
    // The added slash keeps "/data/autoload2" from counting as inside "/data/autoload", and an
    // empty folder key holds nothing.
    return !outer.isEmpty() && inner.startsWith(outer + QLatin1Char('/'));
}

QString WorkAreaObjectPath(const QString& workAreaPath, const QString& subfolder, const QString& value)
{
    // The auto-load work areas name their files in full, and are trusted
    // only inside the program's folders: a path elsewhere is read as the
    // file of that name in the data folder's kind subfolder.
    if (IsInsideFolder(workAreaPath, AutoloadFolder())) {
        const QString stored = ResolvePath(StoredPathOnDisk(value));
        if (IsInsideFolder(stored, WorkAreaDataFolder()) || IsInsideFolder(stored, AppDir()))
            return stored;
        return ResolvePath(KindFolder(WorkAreaDataFolder(), subfolder) + QLatin1Char('/') + StoredFileName(value));
    }
    QString folder;
    QString file;
    if (Utilities().SplitPath(NormalizeSeparators(workAreaPath), folder, file) != 0)
        folder = QStringLiteral(".");
    return ResolvePath(KindFolder(folder, subfolder) + QLatin1Char('/') + StoredFileName(value));
}

QString InsertFileNameR(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // Catches a missing dot, a dot in a folder name and a dot that opens the file name: "/a.b/c"
    // has slash 4 and dot 2 and gives "/a.b/cR", while "/a/b.trk" has slash 2 and dot 4 and gives
    // "/a/bR.trk".
    if (dot <= slash + 1)
        return path + QLatin1Char('R');
    return path.left(dot) + QLatin1Char('R') + path.mid(dot);
}

namespace {

// The path chosen from wanted on, with key(path) the path's PathKey and
// exists(path) whether a file is there.
template <class Key, class Exists>
QString ChooseFree(const QString& wanted, const QString& ownFile, bool overwrite, const QSet<QString>& writtenKeys,
                   Key key, Exists exists)
{
    const QString ownKey = PathKey(ownFile);
    QString candidate = wanted;
    // Each pass lengthens the path by one R, so the loop ends at the length limit even when every
    // name is taken.
    while (candidate.size() <= MaxWorkAreaPathLength) {
        const QString candidateKey = key(candidate);
        // Tested first, so neither overwrite nor the own file can give a path this save has
        // already written.
        if (writtenKeys.contains(candidateKey)) {
            candidate = InsertFileNameR(candidate);
            continue;
        }
        if (overwrite || candidateKey == ownKey || !exists(candidate))
            return candidate;
        candidate = InsertFileNameR(candidate);
    }
    return QString();
}

} // namespace

QString ChooseObjectFile(const QString& wanted, const QString& ownFile, bool overwrite,
                         const QSet<QString>& writtenKeys)
{
    return ChooseFree(wanted, ownFile, overwrite, writtenKeys, PathKey, FileExists);
}

QString PathKeyIn(const FolderNames& folder, const QString& name)
{
    return QDir::cleanPath(folder.PathOf(name)).toLower();
}

bool FileExistsIn(const FolderNames& folder, const QString& name)
{
    // a name there may be a folder: only then is the disk asked
    return folder.Holds(name) && FileExists(folder.PathOf(name));
}

QString ChooseObjectFile(const FolderNames& folder, const QString& wantedName, const QString& ownFile,
                         bool overwrite, const QSet<QString>& writtenKeys)
{
    // Candidates start with the folder and a slash, and R goes in behind the last slash, so
    // cutting here gives the name: for "/d/marks" it is 9, and "/d/marks/a.trk" leaves "a.trk".
    const qsizetype nameAt = folder.Folder().size() + 1;
    // Saved again into the folder of its own file, an object keeps that
    // file whatever its name makes of it now: a nameless one (an estimated
    // position) or one named anew would otherwise go to a new file and leave
    // its own behind.
    if (!ownFile.isEmpty()) {
        const QString own = QDir::cleanPath(ResolvePath(NormalizeSeparators(ownFile)));
        // An own file without a folder part, in another folder, over the length limit or already
        // written goes on to the search below.
        const qsizetype slash = own.lastIndexOf(QLatin1Char('/'));
        const QString name = own.mid(slash + 1);
        if (slash > 0 && !name.isEmpty()
            && own.left(slash).toLower() == QDir::cleanPath(folder.Folder()).toLower()
            && folder.Folder().size() + 1 + name.size() <= MaxWorkAreaPathLength
            && !writtenKeys.contains(PathKeyIn(folder, name)))
            return folder.Folder() + QLatin1Char('/') + name;
    }
    return ChooseFree(
        folder.Folder() + QLatin1Char('/') + wantedName, ownFile, overwrite, writtenKeys,
        [&](const QString& path) { return PathKeyIn(folder, path.mid(nameAt)); },
        [&](const QString& path) { return FileExistsIn(folder, path.mid(nameAt)); });
}

QString ObjectFileBaseName(const QString& name, const QString& fallback, int index)
{
    QString cleaned = name;
    // The cleaned copy only decides whether anything is left; ObjectFileStem gets the name as
    // given. With fallback "P" and index 3, a blank name gives "P3".
    Utilities().CleanFileName(cleaned);
    if (cleaned.trimmed().isEmpty() && !fallback.isEmpty())
        return fallback + QString::number(index);
    return ObjectFileStem(name);
}

QString AutoloadCopyPath(const QString& autoloadFolder, const QDateTime& now)
{
    const QString base = WithoutTrailingSeparator(autoloadFolder) + QStringLiteral("/autoload")
                         + now.toString(QStringLiteral("yyyyMMddhhmmss"));
    const QString extension = QLatin1Char('.') + WorkAreaExtension();
    QString candidate = base + extension;
    // Sees only files already on disk, so each copy has to be written before the next path is
    // asked for; three in one second get no suffix, then "_1" and "_2".
    for (int n = 1; FileExists(candidate); ++n)
        candidate = base + QLatin1Char('_') + QString::number(n) + extension;
    return candidate;
}

namespace {

QString AutoloadSibling(const QString& autoloadFolder, const char* suffix)
{
    return WithoutTrailingSeparator(autoloadFolder) + QLatin1Char('.') + QLatin1String(suffix);
}

bool RemoveFolder(const QString& folder)
{
    return !QFileInfo::exists(folder) || QDir(folder).removeRecursively();
}

// A whole new set ("<folder>.new") takes the folder's place; the old one
// is moved aside first and removed last.
bool RollForwardAutoloadSet(const QString& autoloadFolder)
{
    const QString folder = WithoutTrailingSeparator(autoloadFolder);
    const QString ready = AutoloadSibling(folder, "new");
    const QString aside = AutoloadSibling(folder, "old");
    // A ready set without the folder means a run ended between the two renames: the old set is
    // still aside, and only the second rename is left to do. With no ready set, just the old one
    // remains to be removed.
    if (FolderExists(ready)) {
        if (FolderExists(folder)) {
            // A leftover aside folder has to go first, since QDir's rename does not replace an
            // existing one.
            if (!RemoveFolder(aside) || !QDir().rename(folder, aside))
                return false;
        }
        if (!QDir().rename(ready, folder))
            return false;
    }
    return RemoveFolder(aside);
}

} // namespace

void RecoverAutoloadSet(const QString& autoloadFolder)
{
    // The staging folder may hold part of a set, so it is dropped; ".new" gets its name only after
    // the copying ended, so it can be used.
    RemoveFolder(AutoloadSibling(autoloadFolder, "tmp"));
    RollForwardAutoloadSet(autoloadFolder);
}

bool PublishAutoloadSet(const QString& autoloadFolder, const QStringList& workAreas, const QDateTime& now,
                        const std::function<bool()>& beforeReplacing)
{
    // Clears away an earlier ".new", which would block the rename below, and makes folder the
    // latest whole set before its other files are copied.
    RecoverAutoloadSet(autoloadFolder);
    const QString folder = WithoutTrailingSeparator(autoloadFolder);
    const QString staging = AutoloadSibling(folder, "tmp");
    if (!RemoveFolder(staging) || !QDir().mkpath(staging))
        return false;
    bool ok = true;
    int error = 0;
    // errno is read straight after the failed copy, because removing the staging folder may change
    // it.
    const auto copied = [&error](bool done) {
        if (!done && error == 0)
            error = errno;
        return done;
    };
    // what else the folder holds goes along
    for (const FoundFile& other : FindFiles(folder + QStringLiteral("/*")))
        if (!MatchesPattern(other.name, QStringLiteral("*.") + WorkAreaExtension()))
            ok = ok && copied(CopyFile(other.path, staging + QLatin1Char('/') + other.name));
    // Names are chosen against the staging folder. The old work areas were skipped above, so an
    // empty list leaves none, and the first failure stops further copying.
    for (const QString& area : workAreas)
        ok = ok && copied(CopyFile(area, AutoloadCopyPath(staging, now), true));
    // An empty function counts as success. When the function fails, the staging folder is dropped
    // and errno becomes 0, as no copy failed.
    ok = ok && (!beforeReplacing || beforeReplacing());
    if (!ok || !QDir().rename(staging, AutoloadSibling(folder, "new"))) {
        RemoveFolder(staging);
        errno = error; // why a copy failed, for the caller to tell
        return false;
    }
    // From here the new set is whole: a kill leaves it to the next start.
    return RollForwardAutoloadSet(folder);
}

QStringList AutoloadWorkAreasAtStart()
{
    const QString folder = AutoloadFolder();
    RecoverAutoloadSet(folder);
    QStringList areas;
    for (const FoundFile& found : FindFiles(folder + QStringLiteral("/*.") + WorkAreaExtension()))
        areas << found.path;
    return areas;
}
