/*
 * Wraps a POSIX descriptor that is kept only if an exclusive lock on the file could be taken at
 * once. Open works on local values and stores them in the object after every check has passed, so
 * a failed Open leaves it closed. Reading, writing and seeking share the descriptor's one
 * position. For writable files the resolved path is remembered, and the profile layer is told to
 * forget that file both on opening and after closing.
 */
#include "platform/ExclusiveFile.h"

#include "platform/FdWrite.h"
#include "platform/Files.h"
#include "platform/Profile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

ExclusiveFile::~ExclusiveFile()
{
    Close();
}

// The source is left with -1 and an empty path, so its destructor neither closes the descriptor
// nor notifies the profile layer.
ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), writtenPath_(std::exchange(other.writtenPath_, QString()))
{
}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept
{
    if (this != &other) {
        // Without this the descriptor held so far, and its lock, would leak.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        writtenPath_ = std::exchange(other.writtenPath_, QString());
    }
    return *this;
}

bool ExclusiveFile::Open(const QString& path, Access access, Disposition disposition)
{
    // Whatever was open is given up first, even if the new open then fails.
    Close();
    int flags = O_CLOEXEC;
    switch (access) {
    case Access::Read: flags |= O_RDONLY; break;
    case Access::Write: flags |= O_WRONLY; break;
    case Access::ReadWrite: flags |= O_RDWR; break;
    }
    switch (disposition) {
    case Disposition::OpenExisting: break;
    // O_EXCL makes the test for an existing file and its creation one step.
    case Disposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case Disposition::OpenAlways:
    case Disposition::CreateAlways: flags |= O_CREAT; break;
    }
    const QString resolved = ResolvePath(path);
    const QByteArray name = QFile::encodeName(resolved);
    if (name.isEmpty())
        return false;
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat st {};
    // A folder can be opened for reading, hence the explicit test. LOCK_NB makes a held lock fail
    // at once instead of waiting.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    // emptied only once the lock is held, so a file someone else holds is left alone
    if (disposition == Disposition::CreateAlways && access != Access::Read && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    if (access != Access::Read) {
        writtenPath_ = resolved;
        ForgetProfileFile(resolved);
    }
    return true;
}

void ExclusiveFile::Close()
{
    if (fd_ >= 0) {
        ::close(fd_); // also releases the lock
        fd_ = -1;
    }
    // The exchange empties the path, so a second Close does not notify again.
    if (!writtenPath_.isEmpty())
        ForgetProfileFile(std::exchange(writtenPath_, QString()));
}

qint64 ExclusiveFile::Read(void* buffer, qint64 size)
{
    if (fd_ < 0 || size < 0)
        return -1;
    ssize_t n;
    do {
        n = ::read(fd_, buffer, static_cast<size_t>(size));
    } while (n < 0 && errno == EINTR);
    return n;
}

qint64 ExclusiveFile::Write(const void* data, qint64 size)
{
    if (fd_ < 0 || size < 0)
        return -1;
    const qint64 done = WriteFully(fd_, static_cast<const char*>(data), size);
    // A partial write returns its count: 4 of 10 bytes gives 4, while none of 10 gives -1.
    return done == 0 && size > 0 ? -1 : done;
}

qint64 ExclusiveFile::Seek(qint64 offset, int whence)
{
    if (fd_ < 0)
        return -1;
    return ::lseek(fd_, static_cast<off_t>(offset), whence);
}

qint64 ExclusiveFile::Size() const
{
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        return -1;
    return st.st_size;
}
