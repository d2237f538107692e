#pragma once
// A file opened "without sharing". Linux has no share modes, so the file
// takes an advisory exclusive lock (flock) when it opens: a second opener
// through this class, in this process or another, fails until it is closed.
// Code that opens the file some other way is not stopped. Closing a file
// opened for writing tells the profile layer to read it anew.
#include <QString>
#include <QtGlobal>

class ExclusiveFile
{
public:
    enum class Access { Read, Write, ReadWrite };
    enum class Disposition {
        OpenExisting, // fails when the file is missing
        CreateNew,    // fails when the file exists
        OpenAlways,   // opens, or creates when missing
        CreateAlways, // creates, or empties an existing file
    };

    ExclusiveFile() = default;
    ~ExclusiveFile();
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;
    ExclusiveFile(ExclusiveFile&& other) noexcept;
    ExclusiveFile& operator=(ExclusiveFile&& other) noexcept;

    // The path is found as the file layer finds it (either separator, any
    // letter case). False when the file cannot be opened as asked, is a
    // folder, or another opener holds it.
    bool Open(const QString& path, Access access, Disposition disposition);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }

    // Byte counts, or -1 on error (the results of read/write/lseek).
    qint64 Read(void* buffer, qint64 size);
    qint64 Write(const void* data, qint64 size);
    qint64 Seek(qint64 offset, int whence);
    qint64 Size() const;

private:
    int fd_ = -1;
    QString writtenPath_; // set while open for writing
};
