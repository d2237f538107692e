/*
 * Finds, lists, copies, moves, deletes and writes files whose paths may carry backslashes or the
 * wrong letter case. Copying, moving, deleting and the existence tests first resolve the path to
 * the spelling on disk and then work on that. Copies and durable writes fill a temporary file next
 * to the target and then give it the target's name, so a reader meets the old file or the finished
 * new one. Copy, move and delete also tell the profile layer to forget the files they change. The
 * folder helpers and the line reader take their path as given.
 */
#include "platform/Files.h"

#include "platform/FdWrite.h"
#include "platform/Profile.h"
#include "platform/WrittenBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool Exists(const QString& path)
{
    // lstat does not follow links, so a link whose target is gone still counts as a name that is
    // taken.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// Calls take(name) for each entry of folder but "." and "..", read straight
// from the folder, neither sorted nor stat'ed.
template <class Take>
void ForEachName(const QString& folder, Take take)
{
    DIR* dir = ::opendir(folder.isEmpty() ? "." : QFile::encodeName(folder).constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const char* raw = entry->d_name;
        if (raw[0] == '.' && (raw[1] == 0 || (raw[1] == '.' && raw[2] == 0)))
            continue;
        take(QFile::decodeName(raw));
    }
    ::closedir(dir);
}

// The name in folder that equals part without regard to case (of several,
// the first in code order).
QString MatchInFolder(const QString& folder, const QString& part)
{
    QString found;
    ForEachName(folder, [&](const QString& name) {
        // Folder order is arbitrary, so the lowest name is kept to give the same answer each time:
        // "A.txt" wins over "a.txt".
        if (name.compare(part, Qt::CaseInsensitive) == 0 && (found.isEmpty() || name < found))
            found = name;
    });
    return found;
}

bool CopyBytes(int in, int out)
{
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        // A short write means the target cannot take more, such as on a full disk, and ends the
        // copy.
        if (WriteFully(out, buffer, n) != n)
            return false;
    }
}

bool MatchFrom(QStringView name, QStringView pattern)
{
    // iterative wildcard match with one back-tracking point
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // The star is first tried as matching nothing; this spot is remembered for another
            // try.
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?'
                       || pattern.mid(p, 1).compare(name.mid(n, 1), Qt::CaseInsensitive) == 0)) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // On a mismatch the latest star takes one more character and matching resumes after
            // it. For "abcbd" against "a*bd" the star first takes nothing, then "c" fails against
            // "d"; it grows to "bc" and "bd" fits.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

QString NormalizeSeparators(const QString& path)
{
    QString out = path;
    out.replace(u'\\', u'/');
    return out;
}

// Returns the path with its parts spelled as on disk where they can be found. With "/data/maps" on
// disk, "/data/Maps/new.txt" becomes "/data/maps/new.txt" even if new.txt does not exist, so files
// to be created land in the existing folder.
QString ResolvePath(const QString& path)
{
    const QString normal = NormalizeSeparators(path);
    // An exact match wins over other spellings and spares the folder searches.
    if (normal.isEmpty() || Exists(normal))
        return normal;
    const QStringList parts = normal.split(u'/');
    QString resolved;
    bool searching = true;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i > 0)
            resolved += u'/';
        // Empty parts come from a leading or doubled slash and are kept, so an absolute path stays
        // absolute.
        if (part.isEmpty() || part == u"." || part == u"..") {
            resolved += part;
            continue;
        }
        if (searching && !Exists(resolved + part)) {
            const QString found = MatchInFolder(resolved, part);
            // Nothing can exist below a missing part, so the rest is appended as given.
            if (found.isEmpty())
                searching = false;
            else {
                resolved += found;
                continue;
            }
        }
        resolved += part;
    }
    return resolved;
}

// Reads the folder once so that many names can be looked up without touching the disk. Files
// created later are unknown until Add is called for them.
FolderNames::FolderNames(const QString& folder) : folder_(folder)
{
    ForEachName(folder, [this](const QString& name) { Add(name); });
}

QString FolderNames::PathOf(const QString& name) const
{
    QString found = name;
    // The exact spelling comes first, then the lowest name that differs in case; a name not held
    // is returned as given.
    if (!names_.contains(name))
        found = folded_.value(name.toCaseFolded(), name);
    return folder_ + u'/' + found;
}

bool FolderNames::Holds(const QString& name) const
{
    return folded_.contains(name.toCaseFolded());
}

void FolderNames::Add(const QString& name)
{
    names_.insert(name);
    // A new key starts with an empty string, which the test below takes as "none yet". Keeping the
    // lowest name gives the same choice as MatchInFolder.
    QString& first = folded_[name.toCaseFolded()];
    if (first.isEmpty() || name < first)
        first = name;
}

// A key for comparing paths, equal for spellings that differ in separators, case or "." parts.
// Being lower-cased, it may not open the file.
QString PathKey(const QString& path)
{
    if (path.isEmpty())
        return QString();
    return QDir::cleanPath(ResolvePath(path)).toLower();
}

bool FileExists(const QString& path)
{
    return QFileInfo(ResolvePath(path)).isFile();
}

bool FolderExists(const QString& path)
{
    return QFileInfo(ResolvePath(path)).isDir();
}

bool CopyFile(const QString& from, const QString& to, bool failIfExists)
{
    const QString source = ResolvePath(from);
    const QString target = ResolvePath(to);
    if (!QFileInfo(source).isFile() || (failIfExists && Exists(target)))
        return false;
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    ::fstat(in, &st);
    // In the target's own folder, because link and rename do not work across file systems.
    QByteArray temp = TemporaryBeside(target);
    const int out = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out < 0) {
        ::close(in);
        return false;
    }
    ::fchmod(out, st.st_mode & 07777);
    bool ok = CopyBytes(in, out);
    ::close(in);
    // close stands first so that it runs after a failed copy too; it can also report a write error
    // that surfaced late.
    ok = ::close(out) == 0 && ok;
    ForgetProfileFile(target);
    // A plain rename would replace a file that appeared since the check at the top. After a
    // successful link the file has both names, and the unlink below takes away the temporary one.
    if (ok && failIfExists) {
        // link never replaces; a file system without links falls back to a check
        ok = ::link(temp.constData(), QFile::encodeName(target).constData()) == 0;
        if (!ok && errno != EEXIST)
            ok = !Exists(target) && ::rename(temp.constData(), QFile::encodeName(target).constData()) == 0;
    } else if (ok)
        ok = ::rename(temp.constData(), QFile::encodeName(target).constData()) == 0;
    ::unlink(temp.constData()); // no-op after the rename
    ForgetProfileFile(target);
    return ok;
}

// Makes names created or renamed in the folder last through a power loss; syncing a file itself
// does not promise that for its name.
bool SyncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes everything pending on the file system that holds path, not just that one file.
bool SyncFileSystem(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

// Portuguese text for an errno value: empty for 0, and the number itself for codes not listed,
// such as "erro 16 do sistema".
QString WriteErrorText(int error)
{
    switch (error) {
    case 0: return QString();
    case ENOSPC: return QStringLiteral("sem espaço no disco");
    case EDQUOT: return QStringLiteral("cota de disco esgotada");
    case EFBIG: return QStringLiteral("arquivo grande demais");
    case EACCES:
    case EPERM: return QStringLiteral("sem permissão de escrita");
    case EROFS: return QStringLiteral("disco somente para leitura");
    case ENAMETOOLONG: return QStringLiteral("caminho longo demais");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("pasta inexistente");
    case EIO: return QStringLiteral("erro de leitura ou escrita no disco");
    default: return QStringLiteral("erro %1 do sistema").arg(error);
    }
}

// For mkostemp the suffix has to end in six X characters, which it replaces in place. The marker
// in between must match the pattern in IsLeftBesideName, or leftovers would no longer be
// recognised.
QByteArray TemporaryBeside(const QString& target, const char* suffix)
{
    return QFile::encodeName(target) + ".velmora-" + suffix;
}

bool IsLeftBesideName(const QString& name)
{
    // Accepts six letters or digits, or "old" with one to three digits, after the marker: "old12"
    // fits, "old1234" does not. Something must stand before the marker.
    static const QRegularExpression left(QStringLiteral("^.+\\.velmora-([A-Za-z0-9]{6}|old[0-9]{1,3})$"));
    return left.match(name).hasMatch();
}

// Call it while no write into the folder is under way, since the temporary file of a running write
// has a matching name too. Returns the paths really removed, sorted because folder order is
// arbitrary.
QStringList RemoveLeftBeside(const QString& folder)
{
    QStringList removed;
    ForEachName(folder, [&](const QString& name) {
        if (!IsLeftBesideName(name))
            return;
        const QString path = QDir::cleanPath(folder + QLatin1Char('/') + name);
        struct stat st {};
        // Links and folders with such a name are left alone.
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)
            && ::unlink(QFile::encodeName(path).constData()) == 0)
            removed << path;
    });
    removed.sort();
    return removed;
}

// Follows links to the real file, so that a later rename replaces that file and not the link. A
// file that does not exist yet has no canonical path and keeps the resolved one.
QString FileOnDisk(const QString& path)
{
    const QString resolved = ResolvePath(path);
    const QString canonical = QFileInfo(resolved).canonicalFilePath();
    return canonical.isEmpty() ? resolved : canonical;
}

bool WriteBeside(const QString& path, const QByteArray& bytes, TemporaryFile& written, bool sync)
{
    return WriteBesideOnDisk(FileOnDisk(path), bytes, written, sync);
}

// Target must already be the path on disk, as FileOnDisk gives it. On success the temporary file
// is left for the caller to rename or remove; on failure it is removed and written stays
// unchanged.
bool WriteBesideOnDisk(const QString& target, const QByteArray& bytes, TemporaryFile& written, bool sync)
{
    if (target.isEmpty())
        return false;
    QByteArray temp = TemporaryBeside(target);
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file for its owner alone, so the mode of the file to be replaced is
    // carried over, or 0644 for a new one.
    struct stat old {};
    ::fchmod(fd, ::stat(QFile::encodeName(target).constData(), &old) == 0 ? old.st_mode & 07777 : 0644);
    // Kept apart because the close and unlink that follow may change errno.
    int error = 0;
    bool ok = WriteFully(fd, bytes.constData(), bytes.size()) == bytes.size();
    if (!ok)
        error = errno;
    // Must come before the rename: otherwise a power loss could leave the new name on a file whose
    // content never reached the disk.
    if (ok && sync && ::fsync(fd) != 0) {
        ok = false;
        error = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        errno = error; // why it failed, for the caller to tell
        return false;
    }
    written.Target = target;
    written.Path = QFile::decodeName(temp);
    return true;
}

bool WriteFileDurably(const QString& path, const QByteArray& bytes)
{
    TemporaryFile written;
    if (!WriteBeside(path, bytes, written))
        return false;
    const QByteArray temp = QFile::encodeName(written.Path);
    if (::rename(temp.constData(), QFile::encodeName(written.Target).constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    // False from here means the new content is already in place but its name may not yet last
    // through a power loss.
    return SyncFolder(QFileInfo(written.Target).absolutePath());
}

bool MoveFile(const QString& from, const QString& to)
{
    const QString source = ResolvePath(from);
    const QString target = ResolvePath(to);
    if (!Exists(source) || Exists(target))
        return false;
    ForgetProfileFile(source);
    ForgetProfileFile(target);
    const QByteArray src = QFile::encodeName(source);
    const QByteArray dst = QFile::encodeName(target);
    // The kernel refuses an existing target in the same step, which closes the gap after the check
    // above. Across volumes, if the original cannot be removed after the copy, the result is false
    // and both files remain.
    bool ok = ::renameat2(AT_FDCWD, src.constData(), AT_FDCWD, dst.constData(), RENAME_NOREPLACE) == 0;
    if (!ok && errno == EINVAL) // a file system without the no-replace rename
        ok = !Exists(target) && ::rename(src.constData(), dst.constData()) == 0;
    else if (!ok && errno == EXDEV) // another volume: copy, then remove the original
        ok = CopyFile(source, target, true) && ::unlink(src.constData()) == 0;
    ForgetProfileFile(source);
    ForgetProfileFile(target);
    return ok;
}

bool DeleteFile(const QString& path)
{
    const QString target = ResolvePath(path);
    if (target.isEmpty() || QFileInfo(target).isDir())
        return false;
    ForgetProfileFile(target);
    const bool ok = ::unlink(QFile::encodeName(target).constData()) == 0;
    // Told again, in case the file was read between the first call and its removal.
    ForgetProfileFile(target);
    return ok;
}

bool CreateFolder(const QString& path)
{
    const QString target = ResolvePath(path);
    // Makes one level: the parent must exist, and a folder already there gives false.
    return !target.isEmpty() && ::mkdir(QFile::encodeName(target).constData(), 0755) == 0;
}

bool MatchesPattern(const QString& name, const QString& pattern)
{
    // Matches names without a dot as well, such as "README", which the plain wildcard rules would
    // reject.
    if (pattern == u"*.*")
        return true;
    return MatchFrom(name, pattern);
}

// Wildcards work in the last part of the pattern alone; the part before the last slash names one
// folder, which is not searched deeper.
QList<FoundFile> FindFiles(const QString& pattern, FindWhat what)
{
    const QString normal = NormalizeSeparators(pattern);
    const qsizetype slash = normal.lastIndexOf(u'/');
    // "/x*" keeps "/" as its folder; "*.txt" has none and searches the current folder, giving back
    // bare names.
    const QString folder = slash < 0 ? QString() : ResolvePath(normal.left(slash == 0 ? 1 : slash));
    const QString wildcards = normal.mid(slash + 1);
    QList<FoundFile> found;
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& info : entries) {
        const bool isFolder = info.isDir();
        if ((what == FindWhat::Files && isFolder) || (what == FindWhat::Folders && !isFolder))
            continue;
        if (!MatchesPattern(info.fileName(), wildcards))
            continue;
        found.append({info.fileName(), folder.isEmpty() ? info.fileName() : dir.filePath(info.fileName()),
                      isFolder, isFolder ? 0 : info.size(), info.lastModified()});
    }
    std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
        const int c = a.name.compare(b.name, Qt::CaseInsensitive);
        // Names that differ just in case are ordered by their exact text, so the result does not
        // depend on folder order.
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return found;
}

bool DiskFreeMB(const QString& folder, double& mb)
{
    const QString target = folder.isEmpty() ? QStringLiteral(".") : ResolvePath(folder);
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(target).constData(), &vfs) != 0)
        return false;
    // Counts blocks open to ordinary users, not those reserved for the system. 256000 blocks of
    // 4096 bytes give 1000 MB; doubles keep the product from overflowing.
    mb = static_cast<double>(vfs.f_bavail) * static_cast<double>(vfs.f_frsize) / 1048576.0;
    return true;
}

bool ReadFileLines(const QString& path, QList<QByteArray>& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // "a\r\n\nb\n" splits into four pieces and ends up as "a", "" and "b".
    lines = file.readAll().split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // Just one empty piece is dropped, so blank lines before the end survive and an empty file
    // gives no lines.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();  // the end of the last line
    return true;
}
