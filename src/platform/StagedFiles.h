#pragma once
// Files that are replaced together or not at all. Each is written whole to a
// temporary file beside its destination; only when every one was written do
// they all take their places, one rename each. A write that fails, or a
// rename that fails part-way, leaves every old file as it was (those already
// replaced are put back through a hard link kept while the renames run; on a
// file system without links an old file cannot be put back) and no temporary
// behind. A kill during the renames leaves some files new, some old.
#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

class StagedFiles
{
public:
    // Each file synced as it is staged, or (a set of many small files) none
    // until the commit, which then syncs their file systems once before any
    // of them takes its place.
    enum class Sync { EachFile, AtCommit };
    explicit StagedFiles(Sync sync = Sync::EachFile) : sync_(sync) {}
    // Whatever was not committed is discarded.
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Stages bytes to replace the file at path (or to make it); a later
    // write to the same file replaces the earlier one. False when it cannot
    // be written: the set then fails as a whole.
    bool Write(const QString& path, const QByteArray& bytes);
    // The file path names lies at onDisk (FileOnDisk), as a caller that read
    // the folder found: a write to path stages there without looking the
    // path up again. Known until the set is committed or discarded.
    void KnowOnDisk(const QString& path, const QString& onDisk) { onDisk_.insert(path, onDisk); }
    // Stages a copy of the file from as the file to.
    bool Copy(const QString& from, const QString& to);
    // Where the new bytes of path lie until the commit; empty when path is
    // not staged.
    QString StagedPath(const QString& path) const;
    // Every file was staged whole so far.
    bool AllWritten() const { return allWritten_; }
    // Why the last write, copy or commit that failed did (an errno value; 0
    // while none has or the reason is not known).
    int LastError() const { return lastError_; }

    // A file of the set that could not be written: what it was to hold (as
    // the writer that knows tells it, else empty), the file as the writer
    // named it, and why (an errno value, 0 when not known).
    struct Failure {
        QString What;
        QString Path;
        int Error = 0;
    };
    // Every write or copy that failed since the set was last empty, in order.
    const std::vector<Failure>& Failures() const { return failures_; }
    // Tells what the file at path that failed was to hold; a file the set
    // never saw (one that could not even be named) is added.
    void NoteFailure(const QString& what, const QString& path, int error);

    // Puts every staged file in its place. False, with every old file as it
    // was, when a write failed or any file cannot be put in place. Either
    // way the temporaries are gone and the set starts empty again (but for
    // LastError after a failure).
    bool Commit();
    // Removes the temporaries; every old file stays.
    void Discard();

private:
    struct Staged {
        QString Target;
        QString Temporary;
        bool Existed;   // an old file was there when the commit began
        QString Backup; // the old file under a second name while the commit runs
    };
    const Staged* Find(const QString& target) const;
    void Forget(const QString& target);

    bool SyncBeforePlacing() const;

    Sync sync_;
    std::vector<Staged> staged_;
    QHash<QString, QString> onDisk_;
    bool allWritten_ = true;
    int lastError_ = 0;
    std::vector<Failure> failures_;
};
