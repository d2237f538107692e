#include "shell/GpsPortRetry.h"

#include "config/SettingsPorts.h"
#include "platform/Log.h"

GpsPortRetry::GpsPortRetry(InputPorts& input, std::function<QString()> currentPort)
    : input_(input), currentPort_(std::move(currentPort))
{
    timer_.setInterval(kRetryMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Attempt(); });
}

void GpsPortRetry::Start(const QString& port, int speed)
{
    port_ = port;
    speed_ = speed;
    WriteLog("Porta do GPS %s não abriu: tentando de novo a cada %d s", qUtf8Printable(port), kRetryMs / 1000);
    timer_.start();
}

QString GpsPortRetry::OpenedText(const QString& port, int speed)
{
    return QStringLiteral("Porta do GPS %1 aberta (%2)").arg(port).arg(speed);
}

void GpsPortRetry::Attempt()
{
    // the user chose another port meanwhile: that choice opened its own
    if (currentPort_ && currentPort_().compare(port_, Qt::CaseInsensitive) != 0) {
        timer_.stop();
        return;
    }
    if (held_ || !input_.RetryPort(port_, speed_))
        return;
    timer_.stop();
    WriteLog("%s", qUtf8Printable(OpenedText(port_, speed_)));
    if (opened_)
        opened_(port_);
}
