#pragma once
// Files the fuzz targets hand to loaders that take a path. A loader that opens
// only the path it is given reads an in-memory file; one that looks for files
// beside it (companions, a folder's catalogue) reads from a folder private to
// this run, removed when the run ends. Nothing is left in the system's
// temporary folder, and two runs at once never share a name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <unistd.h>

namespace fuzzfiles {

// One in-memory file for the whole run, rewritten with each input; its path
// opens it anew, as a file on disk would be.
class MemoryFile
{
public:
    explicit MemoryFile(const char* name) : fd_(::memfd_create(name, MFD_CLOEXEC))
    {
        if (fd_ >= 0)
            path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemoryFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // The input's bytes as the whole file; false when it could not be written.
    bool Write(const std::uint8_t* data, std::size_t size) const
    {
        if (fd_ < 0 || ::ftruncate(fd_, 0) != 0)
            return false;
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    const std::string& Path() const { return path_; }
    QString QPath() const { return QString::fromStdString(path_); }

private:
    int fd_;
    std::string path_;
};

// The run's private folder (empty when it could not be made).
inline const QString& Folder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/velmora_fuzz_XXXXXX"));
    static const QString path = folder.isValid() ? folder.path() : QString();
    return path;
}

// Writes bytes as a file of the private folder; its path, or an empty one.
inline QString Put(const QString& name, const QByteArray& bytes)
{
    if (Folder().isEmpty())
        return {};
    const QString path = Folder() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

inline QString Put(const QString& name, const std::uint8_t* data, std::size_t size)
{
    return Put(name, QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
}

// An input that stands for several files: its parts, cut at each line
// "#~#" (the seeds keep it; a mutation that drops one merges two parts).
// Always `count` parts; the missing ones are empty.
inline std::vector<QByteArray> Parts(const std::uint8_t* data, std::size_t size, int count)
{
    static const QByteArray cut("\n#~#\n");
    const QByteArray all = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<QByteArray> parts;
    qsizetype from = 0;
    while (static_cast<int>(parts.size()) + 1 < count) {
        const qsizetype at = all.indexOf(cut, from);
        if (at < 0)
            break;
        parts.push_back(all.mid(from, at - from));
        from = at + cut.size();
    }
    parts.push_back(all.mid(from));
    parts.resize(static_cast<std::size_t>(count));
    return parts;
}

} // namespace fuzzfiles
