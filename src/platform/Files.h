#pragma once
// Files as the program names them: paths it builds or stores may use either
// separator and any letter case ("CHARTHDR" finds "charthdr"). Copy, move and
// delete go through here so that the profile layer forgets any cached copy.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// '\' becomes '/'.
QString NormalizeSeparators(const QString& path);

// The path as it exists on disk: each part that does not exist as written is
// looked up without regard to case in its folder (the first match in name
// order). From the first part found in neither way the rest stays as given,
// so a path to a file yet to be made keeps its existing folders' spelling.
QString ResolvePath(const QString& path);

bool FileExists(const QString& path);

// The names of one folder, read once: a writer that makes many files in a
// folder looks each name up here instead of reading the folder again for
// every file, and tells it of each name it adds there.
class FolderNames
{
public:
    // folder as on disk (ResolvePath); a folder that cannot be read holds
    // no name.
    explicit FolderNames(const QString& folder);
    const QString& Folder() const { return folder_; }
    // What ResolvePath gives for the folder and name (one part) while the
    // folder holds what was read and added: the name as written when it is
    // there, else the first of another letter case in code order, else as
    // written.
    QString PathOf(const QString& name) const;
    // A name there in any letter case: a file, a folder or a link.
    bool Holds(const QString& name) const;
    void Add(const QString& name);

private:
    QString folder_;
    QSet<QString> names_;
    QHash<QString, QString> folded_; // case-folded name: the first in code order
};
// Two paths name one file: separators, "." parts and letter case do not
// count. Empty for an empty path.
QString PathKey(const QString& path);
bool FolderExists(const QString& path);

// Copies a file, replacing the destination unless failIfExists; the
// destination is written beside itself and renamed into place.
bool CopyFile(const QString& from, const QString& to, bool failIfExists = false);
// Puts bytes in place of a file whole: written to a temporary file beside it,
// synced, renamed into place and the folder synced, so that a crash at any
// moment leaves the old file or the new one, never a part. False (the old
// file untouched) when any step fails. The profile layer keeps its copy: it
// flushes through here, so a writer of a profile file calls ForgetProfileFile.
bool WriteFileDurably(const QString& path, const QByteArray& bytes);
// The file a path names as on disk (ResolvePath), a symbolic link followed:
// what a write through the path replaces.
QString FileOnDisk(const QString& path);
// A file written beside its destination, not yet in its place.
struct TemporaryFile {
    QString Target; // the destination as on disk (a symbolic link followed)
    QString Path;   // the temporary file: TemporaryBeside(Target) (platform/WrittenBeside.h)
};
// Writes bytes whole to a new temporary file beside path and, unless sync is
// false (the caller then syncs before the rename), syncs it; the destination
// is not touched. False, with nothing left and errno telling why, when any
// step fails.
bool WriteBeside(const QString& path, const QByteArray& bytes, TemporaryFile& written, bool sync = true);
// WriteBeside for a destination already looked up as on disk (FileOnDisk).
bool WriteBesideOnDisk(const QString& target, const QByteArray& bytes, TemporaryFile& written, bool sync = true);
// Flushes every written file of the file system that holds path to the disk.
bool SyncFileSystem(const QString& path);
// Syncs a folder's entries (the renames into it) to the disk.
bool SyncFolder(const QString& path);
// Moves or renames a file; fails when the destination exists.
bool MoveFile(const QString& from, const QString& to);
// The lines of a text file, without their LF or CR LF; a final line end adds
// no empty line. False when the file cannot be read.
bool ReadFileLines(const QString& path, QList<QByteArray>& lines);
bool DeleteFile(const QString& path);
// Creates one folder level; false when it exists or its parent is missing.
bool CreateFolder(const QString& path);

struct FoundFile {
    QString name; // as on disk
    QString path; // folder and name
    bool isFolder = false;
    qint64 size = 0;
    QDateTime modified;
};
enum class FindWhat { Files, Folders, Both };

// The entries of a folder whose names match the wildcards of the last part of
// pattern ('*' any run, '?' one character, without regard to case; "*.*" is
// every name), sorted by name without regard to case. "." and ".." are never
// listed.
QList<FoundFile> FindFiles(const QString& pattern, FindWhat what = FindWhat::Files);
bool MatchesPattern(const QString& name, const QString& pattern);

// Free space available to the program on the volume of folder (the current
// folder when empty) in MB of 1048576 bytes; false leaves mb untouched.
bool DiskFreeMB(const QString& folder, double& mb);
