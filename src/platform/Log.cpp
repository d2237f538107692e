#include "platform/Log.h"

#include "platform/Clock.h"
#include "platform/ExclusiveFile.h"
#include "platform/Files.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>
#include <cstdarg>
#include <clocale>
#include <cstdio>
#include <locale.h>
#include <mutex>
#include <string>

namespace {

constexpr qsizetype kMaxLineBytes = 255;

std::mutex logMutex;
QString logFilePath;

// Log lines are a file: their numbers keep the '.' whatever locale the program runs in, so the
// formatting thread switches to the C locale for the call (uselocale is per thread).
class CLocaleHere {
public:
    CLocaleHere()
    {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        if (c)
            previous_ = uselocale(c);
    }
    ~CLocaleHere()
    {
        if (previous_)
            uselocale(previous_);
    }
    CLocaleHere(const CLocaleHere&) = delete;
    CLocaleHere& operator=(const CLocaleHere&) = delete;

private:
    locale_t previous_ = locale_t(nullptr);
};

std::string Format(const char* format, va_list args)
{
    const CLocaleHere cLocale;
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0)
        return std::string();
    std::string text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(needed));
    return text;
}

} // namespace

bool WriteLog(const char* format, ...)
{
    if (format == nullptr)
        return false;
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);

    std::lock_guard lock(logMutex);
    if (logFilePath.isEmpty())
        return false;
    RotateLogAtSize(logFilePath);
    ExclusiveFile file;
    if (!file.Open(logFilePath, ExclusiveFile::Access::Write, ExclusiveFile::Disposition::OpenAlways))
        return false;
    file.Seek(0, SEEK_END);
    // the stamp is taken with the file held, so lines stand in the order of their writes
    const QString stamp = LocalNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss.zzz"));
    QByteArray line = ToCp1252(stamp + u' ' + QString::fromUtf8(text.data(), qsizetype(text.size())));
    line.truncate(kMaxLineBytes);
    line.append("\r\n");
    file.Write(line.constData(), line.size());
    return true;
}

QString LogBackupPath(const QString& path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString base = suffix.isEmpty() ? info.fileName() : info.completeBaseName();
    const QString name = base + QStringLiteral(".bkp") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return info.dir().filePath(name);
}

bool RotateLogAtSize(const QString& path, qint64 maxBytes)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() < maxBytes)
        return false;
    const QString backup = LogBackupPath(path);
    DeleteFile(backup);
    if (MoveFile(path, backup))
        return true;
    // a log that cannot be moved aside is started again rather than grown
    return DeleteFile(path);
}

QString LogFilePath()
{
    std::lock_guard lock(logMutex);
    return logFilePath;
}

void SetLogFilePath(const QString& path)
{
    std::lock_guard lock(logMutex);
    logFilePath = path;
}

void RotateLog(const QString& folder)
{
    const QDir dir(folder);
    const QString log = dir.filePath(QStringLiteral("log.txt"));
    const QString backup = dir.filePath(QStringLiteral("log.bkp.txt"));
    std::lock_guard lock(logMutex);
    // found as the writer finds them (any letter case), so a "LOG.TXT" left
    // by an earlier run is rotated rather than appended to for ever
    DeleteFile(backup);
    MoveFile(log, backup);
    DeleteFile(log);
    logFilePath = log;
}
