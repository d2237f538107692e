#include "geo/Bufferedfile.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Files.h"
#include "platform/UserFiles.h"

namespace {

constexpr unsigned char kLf = 10;
constexpr unsigned char kCr = 13;
constexpr unsigned char kCtrlZ = 26;

// Only a regular file of at most maxBytes is kept open: a FIFO would block
// the open for good and a device such as /dev/zero never ends.
int OpenLocked(const char* name, int flags, bool exclusive, std::int64_t maxBytes)
{
    int fd = -1;
    if (flags & O_CREAT) {
        fd = ::open(name, flags | O_CLOEXEC, 0644);
    } else if (flags & (O_WRONLY | O_RDWR)) {
        // non-blocking: a FIFO opens at once and fails the test below
        fd = ::open(name, flags | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBytes)) {
            ::close(fd);
            return -1;
        }
        if (fd >= 0)
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    } else if (OpenUserFile(QFile::decodeName(name), maxBytes, fd) != FileCheck::Ok) {
        return -1;
    }
    if (fd < 0)
        return -1;
    // Another opener holding the file is a sharing violation: fail at once.
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// read(2), tried again when a signal interrupts it.
ssize_t ReadSome(int fd, void* into, size_t bytes)
{
    ssize_t got;
    do {
        got = ::read(fd, into, bytes);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

BufferedFile::BufferedFile(int bufferSize)
{
    if (bufferSize > 0) {
        buffer_ = new (std::nothrow) unsigned char[static_cast<size_t>(bufferSize)];
        if (buffer_)
            bufferSize_ = bufferSize;
    }
}

BufferedFile::~BufferedFile()
{
    Close();
    delete[] buffer_;
}

bool BufferedFile::Open(const char* fileName, bool mustExist)
{
    return OpenWithAccess(fileName, mustExist, AccessRead);
}

bool BufferedFile::OpenWithAccess(const char* fileName, bool mustExist, int access)
{
    if (!buffer_ || !fileName || fileName[0] == '\0')
        return false;
    const size_t len = std::strlen(fileName);
    if (len > static_cast<size_t>(MaxFileName))
        return false;
    Close();

    // The name as the program builds it: either separator, any letter case.
    const QByteArray onDisk = QFile::encodeName(ResolvePath(QString::fromUtf8(fileName)));
    const bool write = (access & AccessWrite) != 0;
    int fd = OpenLocked(onDisk.constData(), write ? O_RDWR : O_RDONLY, write, maxBytes_);
    if (fd < 0 && !mustExist)
        fd = OpenLocked(onDisk.constData(), O_RDWR | O_CREAT | O_EXCL, true, maxBytes_);
    if (fd < 0)
        return false;

    handle_ = fd;
    std::memcpy(fileName_, fileName, len + 1);
    DiscardBuffer();
    lookAhead_[0] = '\0';
    return true;
}

void BufferedFile::Close()
{
    if (handle_ >= 0) {
        ::close(handle_); // also releases the lock
        handle_ = -1;
    }
}

void BufferedFile::DiscardBuffer()
{
    readPos_ = 0;
    bytesInBuffer_ = 0;
}

bool BufferedFile::Seek(std::int64_t offset)
{
    if (handle_ < 0 || offset < 0)
        return false;
    DiscardBuffer();
    return ::lseek(handle_, static_cast<off_t>(offset), SEEK_SET) == static_cast<off_t>(offset);
}

bool BufferedFile::Refill()
{
    if (handle_ < 0 || bufferSize_ <= 0)
        return false;
    const ssize_t got = ReadSome(handle_, buffer_, static_cast<size_t>(bufferSize_));
    if (got <= 0)
        return false;
    readPos_ = 0;
    bytesInBuffer_ = static_cast<std::int32_t>(got);
    return true;
}

bool BufferedFile::ReadByte(unsigned char& out)
{
    if (readPos_ >= bytesInBuffer_ && !Refill())
        return false;
    out = buffer_[readPos_++];
    return true;
}

int BufferedFile::Read(void* out, int count)
{
    if (!out || count <= 0)
        return 0;
    auto* dst = static_cast<unsigned char*>(out);
    int done = 0;
    while (done < count) {
        if (readPos_ >= bytesInBuffer_ && count - done >= bufferSize_ && handle_ >= 0) {
            // A large block bypasses the buffer.
            const ssize_t got = ReadSome(handle_, dst + done, static_cast<size_t>(count - done));
            if (got <= 0)
                break;
            done += static_cast<int>(got);
            continue;
        }
        if (readPos_ >= bytesInBuffer_ && !Refill())
            break;
        int chunk = bytesInBuffer_ - readPos_;
        if (chunk > count - done)
            chunk = count - done;
        std::memcpy(dst + done, buffer_ + readPos_, static_cast<size_t>(chunk));
        readPos_ += chunk;
        done += chunk;
    }
    return done;
}

// maxChars < 0: read to the line end, keeping capacity - 1 characters.
// maxChars >= 0: stop as soon as that many characters are stored.
int BufferedFile::ReadLineInto(char* text, int capacity, int maxChars)
{
    if (!text || capacity <= 0)
        return 0;
    text[0] = '\0';
    lineStartsWithCtrlZ_ = false;
    int stored = 0;
    int kept = 0; // characters of the line, stored or cut
    int consumed = 0;
    unsigned char c;
    while ((maxChars < 0 || stored < maxChars) && ReadByte(c)) {
        ++consumed;
        if (c == kLf)
            break;
        if (c == kCr)
            continue;
        if (kept++ == 0 && c == kCtrlZ)
            lineStartsWithCtrlZ_ = true;
        if (stored < capacity - 1) {
            text[stored++] = static_cast<char>(c);
            text[stored] = '\0';
        }
        if (c == kCtrlZ)
            break;
    }
    return consumed;
}

int BufferedFile::ReadLine(char* text, int capacity)
{
    return ReadLineInto(text, capacity, -1);
}

int BufferedFile::ReadLineMax(char* text, int maxChars)
{
    if (maxChars < 0)
        maxChars = 0;
    return ReadLineInto(text, maxChars + 1, maxChars);
}

int BufferedFile::ReadHeaderLine(char* text, int capacity)
{
    if (!text || capacity <= 0)
        return 0;
    text[0] = '\0';
    int result;
    bool endOfHeader;
    if (lookAhead_[0] != '\0') {
        const size_t len = std::strlen(lookAhead_);
        size_t keep = len;
        if (keep > static_cast<size_t>(capacity - 1))
            keep = static_cast<size_t>(capacity - 1);
        std::memcpy(text, lookAhead_, keep);
        text[keep] = '\0';
        result = static_cast<int>(len);
        endOfHeader = static_cast<unsigned char>(lookAhead_[0]) == kCtrlZ;
        lookAhead_[0] = '\0';
    } else {
        result = ReadLine(text, capacity);
        endOfHeader = lineStartsWithCtrlZ_;
    }
    if (result == 0 || endOfHeader) {
        // The Ctrl-Z line stays ahead so that every later call ends here too.
        if (endOfHeader) {
            lookAhead_[0] = static_cast<char>(kCtrlZ);
            lookAhead_[1] = '\0';
        }
        text[0] = '\0';
        return 0;
    }

    size_t used = std::strlen(text);
    for (;;) {
        const int count = ReadLine(lookAhead_, LookAheadSize);
        if (count <= 4 || std::strncmp(lookAhead_, "    ", 4) != 0)
            break; // stays as the next record's first line
        // Append "," and the line without its four blanks, as far as it fits.
        const char* piece = lookAhead_ + 4;
        const size_t pieceLen = std::strlen(piece);
        if (used < static_cast<size_t>(capacity - 1))
            text[used++] = ',';
        size_t room = static_cast<size_t>(capacity - 1) - used;
        const size_t take = pieceLen < room ? pieceLen : room;
        std::memcpy(text + used, piece, take);
        used += take;
        text[used] = '\0';
        result += count - 3;
        lookAhead_[0] = '\0';
    }
    return result;
}
