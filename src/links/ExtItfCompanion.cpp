#include "links/ExtItfCompanion.h"

#include <QFileInfo>
#include <QProcess>

ExtItfCompanion::ExtItfCompanion() = default;

ExtItfCompanion::~ExtItfCompanion()
{
    Close();
}

bool ExtItfCompanion::Launch(const QString& path)
{
    if (path.isEmpty() || IsRunning())
        return false;
    process_ = std::make_unique<QProcess>();
    process_->setProgram(path);
    process_->setWorkingDirectory(QFileInfo(path).absolutePath());
    process_->setProcessChannelMode(QProcess::ForwardedChannels);
    process_->start();
    // a missing program fails at once; anything else is told later
    return process_->state() != QProcess::NotRunning;
}

bool ExtItfCompanion::IsRunning() const
{
    return process_ && process_->state() != QProcess::NotRunning;
}

void ExtItfCompanion::Close()
{
    if (!IsRunning())
        return;
    process_->terminate();
    // the program is ending: the one bounded wait besides the "BYE"
    if (!process_->waitForFinished(kCloseMs)) {
        process_->kill();
        process_->waitForFinished(kCloseMs);
    }
}
