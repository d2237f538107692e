/*
 * Repeats an attempt on a timer until the link opens. Start arms the timer, each tick runs
 * Attempt, and Opened ends the trying, whether Attempt or the owner calls it.
 */
#include "links/LinkRetry.h"

#include "platform/Log.h"

LinkRetry::LinkRetry(Try attempt) : attempt_(std::move(attempt))
{
    timer_.setInterval(kRetryMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Attempt(); });
}

void LinkRetry::Start(const QString& down, const QString& up)
{
    up_ = up;
    WriteLog("%s", qUtf8Printable(down));
    if (notice_)
        notice_(down, true);
    timer_.start();
}

QString LinkRetry::LostText(const QString& link)
{
    return QStringLiteral("%1: dispositivo perdido; tentando de novo a cada %2 s").arg(link).arg(kRetryMs / 1000);
}

QString LinkRetry::BackText(const QString& link)
{
    return QStringLiteral("%1: dispositivo de volta").arg(link);
}

void LinkRetry::Attempt()
{
    // The link is no longer wanted: the timer stops without a notice or a log line.
    if (wanted_ && !wanted_()) {
        timer_.stop();
        return;
    }
    if (held_ || !attempt_ || !attempt_())
        return;
    Opened();
}

void LinkRetry::Opened()
{
    // Keeps a second call from announcing the same return twice.
    if (!timer_.isActive())
        return;
    timer_.stop();
    WriteLog("%s", qUtf8Printable(up_));
    if (notice_)
        notice_(up_, false);
    if (opened_)
        opened_();
}
