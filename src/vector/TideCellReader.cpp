/*
 * Runs a separate reader program on a tide file and turns the text it prints into a TideCell. The
 * file is first opened here only to check its kind and size; the reader then gets the path as its
 * one argument, and its standard output goes to ParseTideCell. A failure at any step gives null,
 * with a reason when the caller passed error.
 */
#include "vector/TideCellReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <unistd.h>

#include "platform/UserFiles.h"

namespace {

// Debian's file reads in a quarter of a second, and the reader refuses a
// header that does not fit its file before it reads: the window waits no
// longer than this for a reader that hangs all the same.
constexpr int ReaderTimeoutMs = 5000;

} // namespace

QString DefaultTideReader()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("velmora-tcd"));
}

QString DefaultOwnTideFile()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Data/Tides/ticon4-brazil.tcd"));
}

std::shared_ptr<const TideCell> ReadTideCell(const QString& reader, const QString& path,
                                             std::string* error)
{
    int fd = -1;
    if (const FileCheck check = OpenUserFile(path, FileBounds::kTide, fd); check != FileCheck::Ok) {
        // Only a file of the wrong kind or over the size bound gets the detailed text; the other
        // failures share one message.
        if (error)
            *error = check == FileCheck::NotRegular || check == FileCheck::TooLarge
                         ? FileCheckText(check, path, FileBounds::kTide).toStdString()
                         : std::string("the tide file cannot be opened");
        return nullptr;
    }
    ::close(fd);
    QProcess process;
    process.setProgram(reader);
    process.setArguments({path});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(ReaderTimeoutMs)) {
        if (error)
            *error = "the tide reader does not start";
        return nullptr;
    }
    if (!process.waitForFinished(ReaderTimeoutMs)) {
        process.kill();
        // kill does not wait, so this second wait lets the child end before process is destroyed.
        process.waitForFinished(ReaderTimeoutMs);
        if (error)
            *error = "the tide reader does not finish";
        return nullptr;
    }
    // The exit status is tested first because the exit code means nothing after a crash.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = "the tide reader refused the file";
        return nullptr;
    }
    const QByteArray text = process.readAllStandardOutput();
    // The view points into text, which must stay alive until the parse returns.
    return ParseTideCell(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                         error);
}
