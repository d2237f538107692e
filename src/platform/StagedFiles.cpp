/*
 * New bytes are gathered in temporaries by Write and Copy, and staged_ pairs each with its target.
 * Commit syncs where needed, links the old files to second names, renames the temporaries over
 * their targets and undoes those renames if one fails. A single failed Write or Copy clears
 * allWritten_, which makes the next Commit refuse the whole set. Commit ends in Discard either
 * way, so the object can then take a new set.
 */
#include "platform/StagedFiles.h"

#include "platform/Files.h"
#include "platform/Profile.h"
#include "platform/WrittenBeside.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray OnDisk(const QString& path)
{
    return QFile::encodeName(path);
}

// The old file kept under a second name: a hard link, so that it never
// leaves its place and costs no room. backup stays empty where the file
// system has no links (the file cannot be put back then); false when a link
// fails for any other reason.
bool KeepOldFile(const QString& target, bool& existed, QString& backup)
{
    backup.clear();
    existed = ::access(OnDisk(target).constData(), F_OK) == 0;
    if (!existed)
        return true;
    // A name already taken (EEXIST) only moves on to the next number; after 1000 of them the file
    // counts as failed.
    for (int n = 0; n < 1000; ++n) {
        const QString name = QFile::decodeName(TemporaryBeside(target, "old")) + QString::number(n);
        if (::link(OnDisk(target).constData(), OnDisk(name).constData()) == 0) {
            backup = name;
            return true;
        }
        // The commit goes on without a backup here. existed stays true, so a roll-back does not
        // delete the target as if it were new.
        if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

} // namespace

// Only the first entry with this path is looked at. It keeps its own error and any text it already
// has; the error passed in is used just for a new entry.
void StagedFiles::NoteFailure(const QString& what, const QString& path, int error)
{
    allWritten_ = false;
    for (Failure& failure : failures_) {
        if (failure.Path == path) {
            if (failure.What.isEmpty())
                failure.What = what;
            return;
        }
    }
    failures_.push_back({what, path, error});
}

StagedFiles::~StagedFiles()
{
    Discard();
}

const StagedFiles::Staged* StagedFiles::Find(const QString& target) const
{
    for (const Staged& file : staged_)
        if (file.Target == target)
            return &file;
    return nullptr;
}

void StagedFiles::Forget(const QString& target)
{
    for (auto file = staged_.begin(); file != staged_.end(); ++file) {
        if (file->Target == target) {
            ::unlink(OnDisk(file->Temporary).constData());
            staged_.erase(file);
            return;
        }
    }
}

bool StagedFiles::Write(const QString& path, const QByteArray& bytes)
{
    TemporaryFile written;
    const auto known = onDisk_.constFind(path);
    const QString target = known != onDisk_.cend() ? *known : FileOnDisk(path);
    if (!WriteBesideOnDisk(target, bytes, written, sync_ == Sync::EachFile)) {
        lastError_ = errno;
        allWritten_ = false;
        failures_.push_back({QString(), path, lastError_});
        return false;
    }
    // The earlier temporary goes only after the new one is written, which keeps one entry per
    // target.
    Forget(written.Target);
    staged_.push_back({written.Target, written.Path, false, QString()});
    return true;
}

bool StagedFiles::Copy(const QString& from, const QString& to)
{
    QFile source(ResolvePath(from));
    const bool opened = source.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? source.readAll() : QByteArray();
    // readAll can return part of a file when reading fails, so the error state is checked too;
    // otherwise a shortened copy would be staged.
    if (!opened || source.error() != QFileDevice::NoError) {
        lastError_ = EIO;
        allWritten_ = false;
        failures_.push_back({QString(), to, lastError_});
        return false;
    }
    return Write(to, bytes);
}

QString StagedFiles::StagedPath(const QString& path) const
{
    const Staged* file = Find(FileOnDisk(path));
    return file ? file->Temporary : QString();
}

bool StagedFiles::SyncBeforePlacing() const
{
    if (sync_ == Sync::EachFile)
        return true;
    // one flush per file system: the temporaries of a set mostly share one
    QSet<dev_t> synced;
    // Thirty temporaries on one device need one SyncFileSystem call, made for the first of them.
    for (const Staged& file : staged_) {
        struct stat st {};
        if (::stat(OnDisk(file.Temporary).constData(), &st) != 0)
            return false;
        if (!synced.contains(st.st_dev)) {
            if (!SyncFileSystem(file.Temporary))
                return false;
            synced.insert(st.st_dev);
        }
    }
    return true;
}

bool StagedFiles::Commit()
{
    // Held in a local because later system calls overwrite errno and Discard sets lastError_ to 0.
    int error = lastError_;
    bool ok = allWritten_ && SyncBeforePlacing();
    if (!ok && error == 0)
        error = errno;
    // Every backup is made before the first rename, so a failing link stops the commit while all
    // targets still hold their old bytes.
    for (size_t i = 0; ok && i < staged_.size(); ++i) {
        ok = KeepOldFile(staged_[i].Target, staged_[i].Existed, staged_[i].Backup);
        if (!ok)
            error = errno;
    }
    // Counts the renames that succeeded. If the third of three fails, the break leaves it at 2,
    // and the roll-back undoes index 1, then 0.
    size_t placed = 0;
    for (; ok && placed < staged_.size(); ++placed) {
        const Staged& file = staged_[placed];
        // The parsed copy kept for profile reads is dropped whenever the target's bytes change,
        // here and again in the roll-back.
        ForgetProfileFile(file.Target);
        ok = ::rename(OnDisk(file.Temporary).constData(), OnDisk(file.Target).constData()) == 0;
        if (!ok) {
            error = errno;
            break;
        }
    }
    if (!ok) {
        // the files already in place go back to their old bytes, or away
        while (placed > 0) {
            const Staged& file = staged_[--placed];
            // Renaming the backup over the target restores the old file in one step; a target that
            // did not exist before is removed instead.
            if (!file.Backup.isEmpty())
                ::rename(OnDisk(file.Backup).constData(), OnDisk(file.Target).constData());
            else if (!file.Existed)
                ::unlink(OnDisk(file.Target).constData());
            ForgetProfileFile(file.Target);
        }
    }
    QSet<QString> folders;
    for (const Staged& file : staged_) {
        if (ok)
            folders.insert(QFileInfo(file.Target).absolutePath());
        // Needed on failure too: files whose rename was never reached still have their second
        // name.
        if (!file.Backup.isEmpty())
            ::unlink(OnDisk(file.Backup).constData());
    }
    // the files are in place whether or not the folders sync
    for (const QString& folder : folders)
        SyncFolder(folder);
    // After a success the temporaries have already been renamed away, so this mainly empties the
    // lists; after a failure it removes those left.
    Discard();
    if (!ok)
        lastError_ = error;
    return ok;
}

void StagedFiles::Discard()
{
    for (const Staged& file : staged_)
        ::unlink(OnDisk(file.Temporary).constData());
    staged_.clear();
    onDisk_.clear();
    allWritten_ = true;
    lastError_ = 0;
    failures_.clear();
}
