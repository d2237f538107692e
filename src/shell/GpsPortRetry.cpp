/*
 * Wraps a LinkRetry around the GPS port, giving it the opening attempt, the test whether the port
 * is still wanted and the message on success.
 */
#include "shell/GpsPortRetry.h"

#include "config/SettingsPorts.h"

GpsPortRetry::GpsPortRetry(InputPorts& input, std::function<QString()> currentPort)
    : input_(input), retry_([this] { return input_.RetryPort(port_, speed_); })
{
    // the user chose another port meanwhile: that choice opened its own
    retry_.SetWanted([this, currentPort = std::move(currentPort)] {
        // Without a currentPort callback the port stays wanted.
        return !currentPort || currentPort().compare(port_, Qt::CaseInsensitive) == 0;
    });
    retry_.SetOpened([this] {
        if (opened_)
            opened_(port_);
    });
}

void GpsPortRetry::Start(const QString& port, int speed)
{
    // Port and speed are set before the retry starts, because its callbacks read them at each
    // attempt.
    port_ = port;
    speed_ = speed;
    retry_.Start(QStringLiteral("Porta do GPS %1 não abriu: tentando de novo a cada %2 s").arg(port).arg(kRetryMs / 1000),
                 OpenedText(port, speed));
}

QString GpsPortRetry::OpenedText(const QString& port, int speed)
{
    return QStringLiteral("Porta do GPS %1 aberta (%2)").arg(port).arg(speed);
}
