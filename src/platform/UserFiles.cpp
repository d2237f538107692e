/*
 * Opens files by path only after testing their kind and size, then tests the opened descriptor
 * again, because the path may lead to something else by then. The descriptor overload does this
 * work; the QFile overload and the whole-file read build on it and own the descriptor it returns.
 * Refusals for kind or size are logged on the way out, while a missing or unreadable file is only
 * reported to the caller.
 */
#include "platform/UserFiles.h"

#include "platform/Log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileCheck Refused(FileCheck check, const QString& path, qint64 maxBytes)
{
    if (check == FileCheck::NotRegular || check == FileCheck::TooLarge)
        WriteLog("%s", FileCheckText(check, path, maxBytes).toUtf8().constData());
    return check;
}

FileCheck Kind(const struct stat& st, qint64 maxBytes)
{
    if (!S_ISREG(st.st_mode))
        return FileCheck::NotRegular;
    // A file of exactly maxBytes still passes.
    if (st.st_size > maxBytes)
        return FileCheck::TooLarge;
    return FileCheck::Ok;
}

} // namespace

FileCheck OpenUserFile(const QString& path, qint64 maxBytes, int& fd, struct stat* st)
{
    fd = -1;
    // The system calls take bytes, so the name is put in the encoding Qt uses for file names.
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    // what is no file is refused before it is opened: opening a device may
    // already act on it
    if (::stat(name.constData(), &before) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FileCheck::Missing : FileCheck::Unreadable;
    if (const FileCheck kind = Kind(before, maxBytes); kind != FileCheck::Ok)
        return Refused(kind, path, maxBytes);
    // non-blocking: a FIFO put in the file's place meanwhile opens at once
    // and fails the test below; no effect on a regular file
    const int opened = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileCheck::Missing : FileCheck::Unreadable;
    // Asks the descriptor, not the path: this answer stays tied to the file that will be read.
    struct stat now {};
    if (::fstat(opened, &now) != 0) {
        ::close(opened);
        return FileCheck::Unreadable;
    }
    if (const FileCheck kind = Kind(now, maxBytes); kind != FileCheck::Ok) {
        ::close(opened);
        return Refused(kind, path, maxBytes);
    }
    ::fcntl(opened, F_SETFL, ::fcntl(opened, F_GETFL) & ~O_NONBLOCK);
    // The blocking mode is back by now, so callers read the descriptor in the ordinary way.
    if (st)
        *st = now;
    fd = opened;
    return FileCheck::Ok;
}

FileCheck OpenUserFile(const QString& path, qint64 maxBytes, QFile& file, QIODevice::OpenMode mode)
{
    int fd = -1;
    const FileCheck check = OpenUserFile(path, maxBytes, fd);
    if (check != FileCheck::Ok)
        return check;
    // AutoCloseHandle passes the descriptor to file only when open succeeds; on failure it is
    // still ours to close.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileCheck::Unreadable;
    }
    return FileCheck::Ok;
}

FileCheck ReadUserFile(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    int fd = -1;
    struct stat st {};
    const FileCheck check = OpenUserFile(path, maxBytes, fd, &st);
    if (check != FileCheck::Ok)
        return check;
    // Sized from the opened file, so bytes appended after the check are not read and the buffer
    // stays within maxBytes.
    QByteArray read(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < read.size()) {
        const ssize_t n = ::read(fd, read.data() + got, static_cast<size_t>(read.size() - got));
        // A signal interrupted the read before any byte came; nothing is lost by asking again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return FileCheck::Unreadable;
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    // a file cut short meanwhile gives what it holds
    read.truncate(got);
    // Assigned only here, so the caller's bytes are unchanged after any failure.
    bytes = std::move(read);
    return FileCheck::Ok;
}

QString FileCheckText(FileCheck check, const QString& path, qint64 maxBytes)
{
    // A path ending in a separator has no file name, so the whole path is shown instead.
    const QString name = QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
    switch (check) {
    case FileCheck::Ok:
        return QString();
    case FileCheck::Missing:
        return QStringLiteral("O arquivo %1 não existe.").arg(name);
    case FileCheck::Unreadable:
        return QStringLiteral("Não foi possível abrir o arquivo %1.").arg(name);
    case FileCheck::NotRegular:
        return QStringLiteral("%1 não é um arquivo comum (é uma pasta, um dispositivo ou um FIFO): não foi lido.")
            .arg(path);
    case FileCheck::TooLarge:
        // Whole megabytes, rounded down: a limit of 32 * 1048576 bytes reads as 32.
        return QStringLiteral("O arquivo %1 passa de %2 MB, o maior que o programa lê deste tipo: não foi lido.")
            .arg(path)
            .arg(maxBytes / FileBounds::kMB);
    }
    return QString();
}
