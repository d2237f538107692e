#include "platform/RestrictedWrites.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// The file a write through path reaches: the path as the file layer finds
// it, a symbolic link in its last part followed (also to a file yet to be
// made), its folder without "..", "." or links. Empty when that folder does
// not exist or the links do not end.
QString WrittenPath(const QString& path)
{
    QString p = ResolvePath(NormalizeSeparators(path));
    if (!QDir::isAbsolutePath(p))
        return QString();
    for (int hops = 0; QFileInfo(p).isSymLink(); ++hops) {
        if (hops == 40)
            return QString();
        p = QFileInfo(p).symLinkTarget();
    }
    const QFileInfo info(p);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    if (folder.isEmpty())
        return QString();
    return (folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')) + name;
}

QString CanonicalFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QFileInfo(ResolvePath(NormalizeSeparators(folder))).canonicalFilePath();
}

bool Below(const QString& path, const QString& folder)
{
    return !folder.isEmpty() && path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The same file under two names (a hard link).
bool SameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0
           && ::stat(QFile::encodeName(b).constData(), &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

QStringList AllowedRoots(const RestrictedWriteFolders& folders)
{
    const QString data = CanonicalFolder(folders.DataFolder);
    if (data.isEmpty())
        return {};
    const QString program = CanonicalFolder(folders.ProgramFolder);
    if (program.isEmpty() || (program != data && !Below(program, data)))
        return {data};
    QStringList roots;
    for (const QString& sub : folders.DataSubfolders)
        if (const QString root = CanonicalFolder(data + QLatin1Char('/') + sub); !root.isEmpty() && root != data)
            roots << root;
    return roots;
}

} // namespace

bool RestrictedWriteAllowed(const RestrictedWriteFolders& folders, const QString& path)
{
    const QString target = WrittenPath(path);
    if (target.isEmpty() || QFileInfo(target).isDir())
        return false;
    bool inside = false;
    for (const QString& root : AllowedRoots(folders))
        inside = inside || Below(target, root);
    if (!inside)
        return false;
    for (const QString& file : folders.ProtectedFiles) {
        const QString kept = WrittenPath(file);
        // the file layer finds a file in any letter case
        if (kept.compare(target, Qt::CaseInsensitive) == 0 || SameFile(kept, target))
            return false;
    }
    return true;
}

QString RestrictedWriteRefusedText(const RestrictedWriteFolders& folders, const QString& path)
{
    return QStringLiteral("No modo restrito só se grava nas pastas de dados do programa (%1).\n%2 não foi gravado.")
        .arg(QDir::toNativeSeparators(folders.DataFolder), QDir::toNativeSeparators(path));
}
