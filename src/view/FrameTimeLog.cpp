/*
 * Appends one line of kind, duration and optional cause to a text file for each timed frame. A
 * Frame measures its own lifetime: its constructor starts the timer and its destructor records the
 * elapsed time.
 */
#include "view/FrameTimeLog.h"

#include <QByteArray>
#include <QFile>

FrameTimeLog::FrameTimeLog() : FrameTimeLog(qEnvironmentVariable("VELMORA_FRAME_LOG")) {}

FrameTimeLog::FrameTimeLog(const QString& path) : Path_(path) {}

bool FrameTimeLog::Record(const char* kind, qint64 nanoseconds, const char* cause) const
{
    if (!On())
        return false;
    // opened per line, so that a reader sees every frame at once and a
    // crash loses none
    QFile file(Path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Whole microseconds, the rest cut off: 1999 ns is written as 1.
    QByteArray line = QByteArray(kind) + ' ' + QByteArray::number(nanoseconds / 1000);
    if (cause)
        line += ' ' + QByteArray(cause);
    line += '\n';
    return file.write(line) == line.size();
}

FrameTimeLog::Frame::Frame(const FrameTimeLog& log, const char* kind) : Log_(log), Kind_(kind)
{
    if (Log_.On())
        Timer_.start();
}

FrameTimeLog::Frame::~Frame()
{
    if (Log_.On())
        Log_.Record(Kind_, Timer_.nsecsElapsed(), Cause_);
}
