/*
 * Prepares and runs GPS transfers, and tells which track files are in use. RunWithPortsHeld closes
 * the ports the settings name, runs the transfer and opens them again through a
 * TransferPortHolder, which MainTransferPorts implements with the program's real inputs and
 * autopilot. TrackFilesInUse gathers the file names that TrackFileInUse then compares a path with.
 */
#include "shell/GpsTransfer.h"

#include "config/Settings.h"
#include "geo/Linkedlist.h"
#include "links/TransferRules.h"
#include "objects/Track.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFileInfo>

GpsTransferSetup TransferSetupFor(int mode, const QString& transferPort, const QString& gpsPort)
{
    GpsTransferSetup setup;
    const QString garmin = QStringLiteral("Garmin®");
    const QString etrex = QStringLiteral("Garmin Etrex®");
    switch (mode) {
    case TRANSFER_SEND:
        setup.Caption = LoadStr(4764);
        setup.Makers = {garmin, QStringLiteral("Furuno®"), etrex, QStringLiteral("NMEA WPL/RTE")};
        break;
    case TRANSFER_RECEIVE:
        setup.Caption = LoadStr(4765);
        setup.Makers = {garmin, etrex};
        break;
    case TRANSFER_RECEIVE_TRACK:
        setup.Caption = LoadStr(4766);
        setup.Makers = {garmin, etrex};
        break;
    // An unknown mode leaves caption and makers as constructed, but still gets a port row below.
    default:
        break;
    }
    // A blank transfer port falls back to the GPS port.
    setup.PortRow = ComPortRow(transferPort.trimmed().isEmpty() ? gpsPort : transferPort);
    return setup;
}

void RunWithPortsHeld(TransferPortHolder& ports, SettingsRecord& settings, const std::function<void()>& transfer)
{
    // The dead reckoning switch is off during the transfer, so the silence of the closed GPS port
    // cannot start reckoning. It is put back last, once the ports are open again.
    const bool deadReckoning = settings.DR;
    settings.DR = false;
    // Remembers which ports are closed here, so that Reopen gets exactly those.
    const bool input = NamesPort(settings.GpsSerialPort.toQString());
    const bool autoPilot = NamesPort(settings.AutoPilotSerialPort.toQString());
    if (input)
        ports.CloseInput();
    if (autoPilot)
        ports.CloseAutoPilot();
    ports.Hold(true);
    if (transfer)
        transfer();
    // The hold ends after the ports are open again, so whoever honours it does not take the gap
    // for a failure.
    ports.Reopen(input, autoPilot);
    ports.Hold(false);
    settings.DR = deadReckoning;
}

MainTransferPorts::MainTransferPorts(InputPorts& input, InstrumentLinks& links, SettingsRecord& settings,
                                     const QString& workingFile, const std::array<ExtraPortChoice, 16>& extra,
                                     std::function<void(bool held)> hold)
    : input_(input), links_(links), settings_(settings), workingFile_(workingFile), extra_(extra),
      hold_(std::move(hold))
{
}

void MainTransferPorts::CloseInput()
{
    input_.ClosePorts();
}

void MainTransferPorts::CloseAutoPilot()
{
    links_.AutoPilotClose();
}

void MainTransferPorts::Reopen(bool input, bool autoPilot)
{
    // what stayed open is not opened again
    SettingsRecord opened = settings_;
    std::array<ExtraPortChoice, 16> extra = extra_;
    // The extra inputs go with the GPS input. If that was not closed, neither were they, so their
    // choices are emptied too.
    if (!input) {
        opened.GpsSerialPort = "";
        extra.fill({});
    }
    if (!autoPilot)
        opened.AutoPilotSerialPort = "";
    OpenMainPorts(input_, links_, opened, workingFile_, extra, {}, PortFailure::Report);
}

void MainTransferPorts::Hold(bool held)
{
    if (hold_)
        hold_(held);
}

namespace {

QString FileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath resolves links but is empty for a file that does not exist; the cleaned
    // absolute path then stands in, so that C:/a/../b.trk still becomes C:/b.trk.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

// Joins the listed tracks and those being recorded. Null tracks and blank names are skipped; a
// track in both appears twice, which does not matter to the lookup.
QStringList TrackFilesInUse(LinkedList<Track>& tracks, const std::vector<const Track*>& recorded)
{
    QStringList files;
    const auto add = [&files](const Track* track) {
        if (track && !track->GetFileName().trimmed().isEmpty())
            files.append(track->GetFileName());
    };
    for (int i = 0; i < tracks.Count(); ++i)
        add(tracks.GetAt(i));
    for (const Track* track : recorded)
        add(track);
    return files;
}

bool TrackFileInUse(const QString& path, const QStringList& inUse)
{
    if (path.trimmed().isEmpty())
        return false;
    // Both sides are compared as keys, so a relative and an absolute path to one file match.
    const QString key = FileKey(path);
    for (const QString& file : inUse)
        if (FileKey(file) == key)
            return true;
    return false;
}

QString TrackFileInUseText()
{
    return LoadStr(7632);
}
