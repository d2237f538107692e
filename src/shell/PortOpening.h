#pragma once
// The ports the deferred start opens: the GPS port, the autopilot port and
// the extra NMEA inputs the options dialog ticked.
#include <QString>

#include <array>
#include <functional>

#include "config/SettingsPorts.h"

struct SettingsRecord;

// One extra input as the options dialog holds it.
struct ExtraPortChoice
{
    bool Ticked = false;
    QString Speed;
};

// What a port that cannot be opened changes.
enum class PortFailure {
    // The start: the GPS port is handed to retryGps to be tried again; the
    // settings keep naming it.
    Retry,
    // Ports handed back after a transfer: each failure is told, no setting changes.
    Report,
};

// Neither empty nor "NULL" in any case, as the NMEA input reads a port name.
bool NamesPort(const QString& port);

// Opens the ports. A GPS port that cannot be opened is reported with its
// name and speed, saying that it will be tried again, and handed to
// retryGps; the settings keep it (a device plugged in later is still the
// user's GPS). An autopilot port that fails is reported and left set. An extra port that
// collides with the GPS or autopilot port, or fails, is unticked (untick) and
// its [ExtItf] key emptied, without a message. With PortFailure::Report every
// port that fails is reported with its name and speed, once, and neither the
// settings, the file nor the ticks change.
void OpenMainPorts(InputPorts& input, InstrumentLinks& links, SettingsRecord& settings,
                   const QString& workingFile, const std::array<ExtraPortChoice, 16>& extra,
                   const std::function<void(int slot)>& untick, PortFailure failure = PortFailure::Retry,
                   const std::function<void(const QString& port, int speed)>& retryGps = {});

// The message for a GPS port that did not open at start.
QString GpsPortRetryText(const QString& port, const QString& speed);
