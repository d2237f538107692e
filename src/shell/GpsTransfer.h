#pragma once
// The main window's GPS transfer commands apart from their windows: what the
// transfer dialog opens with, the hand-over of the ports the NMEA input and
// the autopilot hold while it is open, and the track files a reception must
// not write over.
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

#include "shell/PortOpening.h"

struct SettingsRecord;
class Track;
template <class T>
class LinkedList;

// What the dialog shows for a mode (1 track log, 2 send, 3 receive).
struct GpsTransferSetup
{
    QString Caption;
    QStringList Makers;  // the first is selected
    int PortRow = -1;    // the port list's row to select; -1 none
};

// transferPort: the port the last transfer used ("" none); gpsPort: the GPS
// input's setting, offered until a transfer has kept a port of its own.
GpsTransferSetup TransferSetupFor(int mode, const QString& transferPort, const QString& gpsPort);

// What a transfer takes from the ports and gives back.
class TransferPortHolder
{
public:
    virtual ~TransferPortHolder() = default;
    // The GPS port and every extra input port.
    virtual void CloseInput() = 0;
    virtual void CloseAutoPilot() = 0;
    // Opens again what was closed, as the start does, but every port that
    // fails is told once and no setting changes.
    virtual void Reopen(bool input, bool autoPilot) = 0;
    // While held, the input's silence is no fault.
    virtual void Hold(bool held) = 0;
};

// Runs the transfer with dead reckoning off and the GPS and autopilot ports
// closed (each when its setting names a port), then gives them back.
void RunWithPortsHeld(TransferPortHolder& ports, SettingsRecord& settings, const std::function<void()>& transfer);

// The main window's ports: its input, its links and the extra inputs the
// options dialog ticked; hold marks the input object's silence as lent.
class MainTransferPorts final : public TransferPortHolder
{
public:
    MainTransferPorts(InputPorts& input, InstrumentLinks& links, SettingsRecord& settings, const QString& workingFile,
                      const std::array<ExtraPortChoice, 16>& extra, std::function<void(bool held)> hold);
    void CloseInput() override;
    void CloseAutoPilot() override;
    void Reopen(bool input, bool autoPilot) override;
    void Hold(bool held) override;

private:
    InputPorts& input_;
    InstrumentLinks& links_;
    SettingsRecord& settings_;
    QString workingFile_;
    std::array<ExtraPortChoice, 16> extra_;
    std::function<void(bool)> hold_;
};

// The files of the loaded tracks and of the tracks being recorded (a
// recorder's track may be in no list); null tracks are skipped.
QStringList TrackFilesInUse(LinkedList<Track>& tracks, const std::vector<const Track*>& recorded);
// Whether path names one of those files (the same file by any path to it).
bool TrackFileInUse(const QString& path, const QStringList& inUse);
QString TrackFileInUseText();
