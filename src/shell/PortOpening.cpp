/*
 * Opens the serial ports named in the settings: GPS first, then the autopilot, then the ticked
 * extra inputs COM1 to COM16. The order matters because an extra input gives way to a main port of
 * the same name. The failure mode decides whether a port that does not open is retried or
 * unticked, or only reported.
 */
#include "shell/PortOpening.h"

#include "config/Settings.h"
#include "shell/GpsPortRetry.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

namespace {

QString UnavailableText(const QString& port, const QString& speed)
{
    return QStringLiteral("%1 - %2 @ %3").arg(LoadStr(7271), port, speed);
}

} // namespace

bool NamesPort(const QString& port)
{
    // "NULL" is a stored way of saying no port, so neither it nor an empty name is opened or
    // reported.
    return !port.isEmpty() && port.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0;
}

QString GpsPortRetryText(const QString& port, const QString& speed)
{
    // The interval shown comes from the retry constant, in whole seconds, so the text follows any
    // change to it.
    return UnavailableText(port, speed)
           + QStringLiteral("\nA porta será tentada de novo a cada %1 s; o botão de estado do GPS mostra quando ela "
                            "abrir.")
                 .arg(GpsPortRetry::kRetryMs / 1000);
}

void OpenMainPorts(InputPorts& input, InstrumentLinks& links, SettingsRecord& settings,
                   const QString& workingFile, const std::array<ExtraPortChoice, 16>& extra,
                   const std::function<void(int slot)>& untick, PortFailure failure,
                   const std::function<void(const QString& port, int speed)>& retryGps)
{
    const bool report = failure == PortFailure::Report;
    const QString gps = settings.GpsSerialPort.toQString();
    const QString gpsSpeed = settings.GpsSerialSpeed.toQString();
    if (NamesPort(gps) && !input.OpenPort(gps, gpsSpeed.trimmed().toInt())) {
        // Promises another attempt only when there is a callback to make it; without one the plain
        // message appears.
        if (!report && retryGps) {
            retryGps(gps, gpsSpeed.trimmed().toInt());
            ShowMessage(GpsPortRetryText(gps, gpsSpeed), LoadStr(7261), MB_OK);
        } else {
            ShowMessage(UnavailableText(gps, gpsSpeed), LoadStr(7261), MB_OK);
        }
    }
    const QString pilot = settings.AutoPilotSerialPort.toQString();
    const QString pilotSpeed = settings.AutoPilotSerialSpeed.toQString();
    if (NamesPort(pilot) && !links.AutoPilotOpen(pilot, pilotSpeed))
        ShowMessage(report ? UnavailableText(pilot, pilotSpeed) : LoadStr(7271), LoadStr(7261), MB_OK);

    const QString gpsNow = settings.GpsSerialPort.toQString();
    const QString pilotNow = settings.AutoPilotSerialPort.toQString();
    for (int n = 1; n <= 16; ++n) {
        const ExtraPortChoice& choice = extra[static_cast<std::size_t>(n - 1)];
        if (!choice.Ticked)
            continue;
        // Port numbers start at 1 and slots at 0: COM3 is extra[2] and slot 2.
        const QString port = QStringLiteral("COM%1").arg(n);
        const bool collides = port.compare(gpsNow, Qt::CaseInsensitive) == 0
                              || port.compare(pilotNow, Qt::CaseInsensitive) == 0;
        // In Report mode a shared name is passed over silently, so a main port that failed is not
        // told twice.
        if (collides && report)
            continue;
        // A collision ends the test before OpenAuxPort, so a main port's name is never opened as
        // an extra input. With GPS on COM3 and extra 3 ticked, Retry mode goes on to untick slot
        // 2.
        if (collides || !input.OpenAuxPort(n - 1, port, choice.Speed.trimmed().toInt())) {
            if (report) {
                ShowMessage(UnavailableText(port, choice.Speed), LoadStr(7261), MB_OK);
                continue;
            }
            if (untick)
                untick(n - 1);
            WritePrivateProfileString(QStringLiteral("ExtItf"), port, QString(), workingFile);
            FlushPrivateProfile(workingFile);
        }
    }
}
