#include "platform/Profile.h"

#include "platform/FdWrite.h"
#include "platform/FileSignature.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Text.h"
#include "platform/UserFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <climits>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxCachedFiles = 64;

using Signature = FileSignature;

bool Settled(const Signature& sig)
{
    return SignatureSettled(sig);
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadWhole(const QString& path, QByteArray& bytes, Signature& sig)
{
    // A FIFO, a device or a huge file named like a settings or object file is
    // refused instead of stalling the caller or taking all memory.
    int fd = -1;
    struct stat st {};
    const FileCheck check = OpenUserFile(path, FileBounds::kObjectFile, fd, &st);
    if (check == FileCheck::Missing)
        return ReadResult::Missing;
    if (check != FileCheck::Ok)
        return ReadResult::Failed;
    sig = SignatureOf(st);
    bytes.resize(st.st_size);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    bytes.truncate(got); // a file cut short meanwhile: its new times tell at the next call
    return ReadResult::Ok;
}

// Puts bytes in place of the file's content in the same file (created when
// missing). Space is reserved first, so a full disk fails before anything
// is overwritten.
bool OverwriteFile(const QString& path, const QByteArray& bytes)
{
    const QByteArray name = QFile::encodeName(path);
    bool created = false;
    int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        created = fd >= 0;
    }
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (!bytes.isEmpty() && ::fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0
        && errno != EOPNOTSUPP) {
        ::close(fd);
        if (created)
            ::unlink(name.constData());
        return false;
    }
    bool ok = WriteFully(fd, bytes.constData(), bytes.size()) == bytes.size(); // from offset 0: just opened
    ok = ok && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    return ::close(fd) == 0 && ok;
}

// Makes the file durable: its content is written to a temporary file beside
// it, synced and renamed into place, and the folder is synced.
bool MakeDurable(const QString& path)
{
    QByteArray bytes;
    Signature sig;
    const ReadResult read = ReadWhole(path, bytes, sig);
    if (read == ReadResult::Missing)
        return true; // gone: nothing left to keep
    if (read == ReadResult::Failed)
        return false;
    return WriteFileDurably(path, bytes);
}

// What a missing (or, to a reader, an unreadable) file reads as.
const IniDocument kEmptyDocument;

class ProfileCache
{
public:
    // The file's path as the cache knows it: '/' separators, absolute, clean.
    static QString KeyOf(const QString& file)
    {
        const QString path = NormalizeSeparators(file);
        if (path.isEmpty())
            return path;
        return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
    }

    // The parsed file, an empty document for a missing file, or none when the
    // file cannot be read. A key naming no file as written becomes the path
    // found without regard to case.
    const IniDocument* Load(QString& key)
    {
        struct stat st {};
        int rc = ::stat(QFile::encodeName(key).constData(), &st);
        if (rc != 0 && errno == ENOENT) {
            const QString resolved = ResolvePath(key);
            if (resolved != key) {
                entries_.remove(key);
                key = resolved;
                rc = ::stat(QFile::encodeName(key).constData(), &st);
            }
        }
        if (rc != 0) {
            const bool missing = errno == ENOENT || errno == ENOTDIR;
            entries_.remove(key);
            return missing ? &kEmptyDocument : nullptr;
        }
        const auto it = entries_.find(key);
        QByteArray bytes;
        Signature sig;
        bool haveBytes = false;
        if (it != entries_.end() && it->sig == SignatureOf(st)) {
            it->lastUse = ++uses_;
            if (it->settled)
                return &it->doc;
            const ReadResult read = ReadWhole(key, bytes, sig);
            if (read == ReadResult::Ok && sig == it->sig && bytes == it->raw) {
                it->settled = Settled(sig);
                return &it->doc;
            }
            haveBytes = read == ReadResult::Ok;
        }
        if (!haveBytes) {
            const ReadResult read = ReadWhole(key, bytes, sig);
            if (read != ReadResult::Ok) {
                entries_.remove(key);
                return read == ReadResult::Missing ? &kEmptyDocument : nullptr;
            }
        }
        return &Store(key, sig, std::move(bytes), false).doc;
    }

    // Applies change to the file's document and writes the file when it changed.
    bool Modify(const QString& file, const std::function<bool(IniDocument&)>& change)
    {
        std::lock_guard lock(mutex_);
        QString key = KeyOf(file);
        if (key.isEmpty())
            return false;
        const IniDocument* current = Load(key);
        if (!current)
            return false; // never replace a file that could not be read
        IniDocument doc = *current;
        if (!change(doc))
            return true;
        QByteArray bytes = doc.Serialize();
        if (!OverwriteFile(key, bytes)) {
            entries_.remove(key);
            return false;
        }
        unsynced_.insert(key);
        struct stat st {};
        if (::stat(QFile::encodeName(key).constData(), &st) == 0)
            Store(key, SignatureOf(st), std::move(bytes), true).doc = std::move(doc);
        else
            entries_.remove(key);
        return true;
    }

    template <typename Fn>
    auto Read(const QString& file, Fn&& fn)
    {
        std::lock_guard lock(mutex_);
        QString key = KeyOf(file);
        const IniDocument* doc = key.isEmpty() ? nullptr : Load(key);
        return fn(doc ? *doc : kEmptyDocument);
    }

    bool Flush(const QString& file)
    {
        std::lock_guard lock(mutex_);
        QList<QString> keys;
        if (file.isEmpty())
            keys = unsynced_.values();
        else if (const QString key = KeyOf(ResolvePath(file)); unsynced_.contains(key))
            keys.append(key);
        bool ok = true;
        for (const QString& key : keys) {
            const bool synced = MakeDurable(key);
            if (synced)
                unsynced_.remove(key);
            entries_.remove(key); // a new file now: read it anew
            ok = ok && synced;
        }
        return ok;
    }

    void Forget(const QString& path)
    {
        std::lock_guard lock(mutex_);
        entries_.remove(KeyOf(path));
    }

private:
    struct Entry {
        Signature sig;
        QByteArray raw;
        IniDocument doc;
        bool settled = false;
        quint64 lastUse = 0;
    };

    Entry& Store(const QString& key, const Signature& sig, QByteArray bytes, bool written)
    {
        if (!entries_.contains(key) && entries_.size() >= kMaxCachedFiles) {
            auto oldest = entries_.begin();
            for (auto e = entries_.begin(); e != entries_.end(); ++e)
                if (e->lastUse < oldest->lastUse)
                    oldest = e;
            entries_.erase(oldest);
        }
        Entry& entry = entries_[key];
        entry.sig = sig;
        if (!written)
            entry.doc = IniDocument::Parse(bytes);
        entry.raw = std::move(bytes);
        entry.settled = Settled(sig);
        entry.lastUse = ++uses_;
        return entry;
    }

    std::mutex mutex_;
    QHash<QString, Entry> entries_;
    QSet<QString> unsynced_;
    quint64 uses_ = 0;
};

ProfileCache& Cache()
{
    static ProfileCache cache;
    return cache;
}

// The key's value; none when the key, its section or the file is missing.
std::optional<QString> ProfileValue(const QString& section, const QString& key, const QString& file)
{
    return Cache().Read(file, [&](const IniDocument& doc) { return doc.Value(section, key); });
}

} // namespace

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& def,
                                int size, const QString& file)
{
    const std::optional<QString> value = ProfileValue(section, key, file);
    QString text = value ? *value : def;
    // The value handed back is what a caller's character buffer holds, which ends at the first NUL:
    // a value of NULs reads as empty, so it takes its key's rule for an empty value and is written
    // back as that, instead of as a text that reads differently the next time.
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return TruncateCp1252(text, size - 1);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int def, const QString& file)
{
    const std::optional<QString> value = ProfileValue(section, key, file);
    if (!value || value->isEmpty())
        return def;
    const QString& text = *value; // already trimmed
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    qint64 number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        number = std::min<qint64>(number * 10 + (text[i].unicode() - u'0'), qint64(INT_MAX) + 1);
    if (negative)
        number = -number;
    return static_cast<int>(std::clamp<qint64>(number, INT_MIN, INT_MAX));
}

bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& file)
{
    if (!IniDocument::IsWritableKey(key) || !IniDocument::IsWritableSection(section))
        return false;
    return Cache().Modify(file, [&](IniDocument& doc) { return doc.Set(section, key, value); });
}

bool DeletePrivateProfileKey(const QString& section, const QString& key, const QString& file)
{
    return Cache().Modify(file, [&](IniDocument& doc) { return doc.RemoveKey(section, key); });
}

bool DeletePrivateProfileSection(const QString& section, const QString& file)
{
    return Cache().Modify(file, [&](IniDocument& doc) { return doc.RemoveSection(section); });
}

bool FlushPrivateProfile(const QString& file)
{
    return Cache().Flush(file);
}

QStringList GetPrivateProfileSectionNames(const QString& file)
{
    return Cache().Read(file, [](const IniDocument& doc) { return doc.SectionNames(); });
}

QStringList GetPrivateProfileKeyNames(const QString& section, const QString& file)
{
    return Cache().Read(file, [&](const IniDocument& doc) { return doc.KeyNames(section); });
}

void ForgetProfileFile(const QString& path)
{
    Cache().Forget(path);
}
