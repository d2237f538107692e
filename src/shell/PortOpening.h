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

// Opens the ports. A GPS port that cannot be opened is reported with its
// name and speed and the settings fall back to "TCPIP" and no autopilot
// (both written to workingFile), so the next start does not fail again. An
// autopilot port that fails is reported and left set. An extra port that
// collides with the GPS or autopilot port, or fails, is unticked (untick) and
// its [ExtItf] key emptied, without a message.
void OpenMainPorts(InputPorts& input, InstrumentLinks& links, SettingsRecord& settings,
                   const QString& workingFile, const std::array<ExtraPortChoice, 16>& extra,
                   const std::function<void(int slot)>& untick);
