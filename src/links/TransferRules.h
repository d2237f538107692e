#pragma once
// What the GPS transfer dialog decides, apart from its controls: the kind of
// unit a maker entry names, the ports it offers, the line speed of a kind,
// what a mode and kind run, and the texts it shows.
#include <QString>
#include <QStringList>

// Modes the opener gives the dialog.
enum TransferMode : int {
    TRANSFER_RECEIVE_TRACK = 1,
    TRANSFER_SEND = 2,
    TRANSFER_RECEIVE = 3,
};

// Kinds of unit (GpsKind).
enum GpsKind : int {
    GPS_NONE = -1,
    GPS_GARMIN = 0,
    GPS_FURUNO = 1,
    GPS_ETREX = 2,
    GPS_NMEA = 3,
};

// The kind a maker entry names: its upper-cased text searched for "ETREX",
// "GARMIN", "FURUNO", "NMEA WPL/RTE" in that order; GPS_NONE for no entry.
int GpsKindOf(const QString* entry);

// Ports offered: COM1 to COM16, then the USB serial adapters present in the
// device folder (ttyUSB*, then ttyACM*, each in number order) by their path.
QStringList TransferPortNames(const QString& deviceFolder = QStringLiteral("/dev"));
// The port the last transfer used, kept under its own key ([GPS]
// TransferPort) of the working settings file: the GPS input port setting
// stays what the navigator chose. Empty when none was kept.
QString StoredTransferPort(const QString& settingsFile);
bool StoreTransferPort(const QString& settingsFile, const QString& port);
// The list row of "COM1" to "COM16" (any case, blanks around ignored);
// -1 for any other name.
int ComPortRow(const QString& port);
// Line speed of a kind: 9600 for the Garmin kinds, 4800 for Furuno and NMEA.
int TransferLineSpeed(int kind);

enum class TransferAction {
    None,
    SendGarmin,
    SendFuruno,
    SendNmea,
    ReceiveGarmin,
    ReceiveTrack,
};
TransferAction TransferActionFor(int mode, int kind);

// The raw-data capture file in the program folder.
inline constexpr char kCaptureFileName[] = "garmindata.dat";

struct TransferCaptions
{
    QString port;
    QString maker;
    QString note;
    QString start;
    QString cancel;
    QString capture;  // the text and the capture file's name in double quotes
};
TransferCaptions TransferDialogCaptions();

struct TransferMessage
{
    QString text;
    QString caption;
    int icon = 0;  // MessageIcon
};
// No port or no maker chosen; the port cannot be opened.
TransferMessage NoPortMessage();
TransferMessage PortUnavailableMessage();
// The end of a transfer of the mode.
TransferMessage TransferOutcome(int mode, bool success);
