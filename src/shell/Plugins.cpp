/*
 * Finds plug-in descriptions, starts their programs as detached processes and keeps a position
 * file for them. A run takes the position first, turns it into two texts, checks the program,
 * closes off this process's descriptors and only then starts it; failures travel back as text for
 * one message box. The position file uses the same two texts, so both routes give a plug-in the
 * same format. PositionFileUpdater ties that file to a position source and a timer.
 */
#include "shell/Plugins.h"

#include "geo/Geopoint.h"
#include "platform/Files.h"
#include "platform/IniDocument.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A value read as Windows-1252 goes back to its bytes unchanged; those bytes
// are read as UTF-8 when they are valid UTF-8.
QString Utf8WhenValid(const QString& cp1252)
{
    // An é saved as UTF-8 is the bytes C3 A9 and arrives here as "Ã©"; turned back to bytes it
    // decodes to é. A lone E9 is not valid UTF-8, so that text stays as it came. Stateless
    // decoding also makes a sequence cut off at the end count as an error.
    const QByteArray bytes = ToCp1252(cp1252);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? cp1252 : text;
}

QString ErrnoText(int error)
{
    return QStringLiteral("execv: ") + QString::fromLocal8Bit(std::strerror(error));
}

// What execv would refuse, told before anything is started: the detached
// start reports only that it failed.
bool CheckProgram(const QString& program, QString& error)
{
    const QByteArray name = QFile::encodeName(program);
    // errno is read straight after the failed call, before another call can overwrite it.
    if (::access(name.constData(), X_OK) != 0) {
        error = ErrnoText(errno);
        return false;
    }
    // Execute permission on a folder means it may be searched, so a folder passes the access test
    // and needs its own refusal.
    if (QFileInfo(program).isDir()) {
        error = ErrnoText(EACCES);
        return false;
    }
    QFile file(program);
    if (!file.open(QIODevice::ReadOnly)) {
        error = ErrnoText(EACCES);
        return false;
    }
    // Accepts an ELF binary or a script with an interpreter line. A text file merely marked
    // executable gets the ENOEXEC message, and so does an empty one.
    const QByteArray head = file.read(4);
    if (head != QByteArray("\x7f" "ELF", 4) && !head.startsWith("#!")) {
        error = ErrnoText(ENOEXEC);
        return false;
    }
    return true;
}

} // namespace

QString PluginFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("plugins"));
}

QList<PluginEntry> FindPlugins(const QString& folder)
{
    // found by name, the extension in any case
    const QList<FoundFile> found = FindFiles(QDir(folder).filePath(QStringLiteral("*.pli")));
    QList<PluginEntry> plugins;
    for (const FoundFile& description : found) {
        QFile file(description.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const IniDocument ini = IniDocument::Parse(file.readAll());
        const QString title = Utf8WhenValid(ini.Value(QStringLiteral("Plugin"), QStringLiteral("Title")).value_or(QString()));
        if (title.isEmpty())
            continue;
        QString program = description.path;
        // Drops the three letters of the extension and keeps the dot: Radar.PLI becomes Radar.plg,
        // in lower case however the description is spelled. Whether the program exists is not
        // looked at until it is run.
        program.chop(3);
        program += QStringLiteral("plg");
        plugins.append({title, program});
    }
    return plugins;
}

QStringList PluginArguments(double latitude, double longitude)
{
    QString lat, lon;
    Latitude(latitude).FormatCompact(lat, 3, 0);
    Longitude(longitude).FormatCompact(lon, 3, 0);
    return {lat, lon};
}

void MarkDescriptorsCloseOnExec()
{
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir)
        return;
    // The listing itself uses a descriptor, which appears among the entries; it is passed over
    // because closedir ends it.
    const int own = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // "." and ".." hold no digits and drop out here, as do the standard streams 0 to 2.
        if (end == entry->d_name || *end != '\0' || fd <= 2 || fd == own)
            continue;
        // The present flags are read first so that setting one bit keeps the others; a negative
        // result means there is nothing to change.
        const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
    ::closedir(dir);
}

bool StartPlugin(const QString& program, const QStringList& arguments, const QString& folder, QString& error)
{
    if (!CheckProgram(program, error))
        return false;
    // the detached start passes every descriptor without close-on-exec on
    MarkDescriptorsCloseOnExec();
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid)) {
        error = process.errorString();
        return false;
    }
    WriteLog("Plugin %s started, pid %lld", QFile::encodeName(program).constData(), static_cast<long long>(pid));
    return true;
}

bool RunPlugin(const QString& program, const std::function<bool(double&, double&)>& position,
               const std::function<void()>& beforeMessage)
{
    if (program.isEmpty())
        return false;
    double latitude = 0, longitude = 0;
    // Without a position the plug-in is not started and no message appears.
    if (!position || !position(latitude, longitude))
        return false;
    const QStringList arguments = PluginArguments(latitude, longitude);
    QString error;
    if (StartPlugin(program, arguments, QFileInfo(program).absolutePath(), error))
        return true;
    if (beforeMessage)
        beforeMessage();
    // Relies on PluginArguments giving exactly two texts.
    const QString command = QStringList{program, arguments.at(0), arguments.at(1)}.join(QLatin1Char(' '));
    // The three texts go in with a single arg call, so a percent sign in the path is not taken for
    // a placeholder.
    ShowMessage(QStringLiteral("%1  %2  (%3)").arg(LoadStr(7254), command, error), LoadStr(7255), MB_OK,
                MB_ICONERROR);
    return false;
}

QByteArray PositionFileText(double latitude, double longitude)
{
    const QStringList texts = PluginArguments(latitude, longitude);
    // For 22°54.5' S 43°10.2' W the lines are latitude=2254500S and longitude=04310200W, each
    // ended by CR LF.
    return "[Posicao]\r\nlatitude=" + texts.at(0).toLatin1() + "\r\nlongitude=" + texts.at(1).toLatin1() + "\r\n";
}

bool WritePositionFile(const QString& path, double latitude, double longitude)
{
    const QByteArray text = PositionFileText(latitude, longitude);
    QFile current(path);
    // Comparing sizes first spares reading a file that cannot match. A missing or unreadable file
    // falls through to the write.
    if (current.open(QIODevice::ReadOnly) && current.size() == text.size() && current.readAll() == text)
        return true;
    current.close();
    // a plug-in reading it sees the old position or the new one, never half
    QSaveFile file(path);
    // commit is reached only after every byte was taken; otherwise the temporary file is discarded
    // and the old one stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        WriteLog("Position file %s not written: %s", QFile::encodeName(path).constData(),
                 file.errorString().toUtf8().constData());
        return false;
    }
    return true;
}

PositionFileUpdater::PositionFileUpdater(QString path, PositionSource position)
    : path_(std::move(path)), position_(std::move(position))
{
}

bool PositionFileUpdater::UpdateNow()
{
    double latitude = 0, longitude = 0;
    if (!position_ || !position_(latitude, longitude))
        return false;
    return WritePositionFile(path_, latitude, longitude);
}

void PositionFileUpdater::Tick()
{
    // The result is dropped, so a failed write is simply tried again at the next tick.
    if (automatic_)
        UpdateNow();
}
