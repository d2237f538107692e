/*
 * Holds the choices behind a GPS transfer as free functions that keep no state between calls. A
 * maker entry becomes a kind, and the kind then gives the line speed and, together with the mode,
 * the action to run. Port names are a fixed COM list followed by the devices found in a folder,
 * and the chosen one can be kept in the settings file. Message texts are read from the string
 * table by number.
 */
#include "links/TransferRules.h"

#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QDir>

#include <algorithm>

int GpsKindOf(const QString* entry)
{
    if (!entry)
        return GPS_NONE;
    const QString text = entry->toUpper();
    // An entry such as "Garmin eTrex" holds both words, so this test must come before the GARMIN
    // one or the unit would be taken for a plain Garmin.
    if (text.contains(QLatin1String("ETREX")))
        return GPS_ETREX;
    if (text.contains(QLatin1String("GARMIN")))
        return GPS_GARMIN;
    if (text.contains(QLatin1String("FURUNO")))
        return GPS_FURUNO;
    if (text.contains(QLatin1String("NMEA WPL/RTE")))
        return GPS_NMEA;
    return GPS_NONE;
}

namespace {

// ttyUSB2 before ttyUSB10.
QStringList DevicesLike(const QDir& folder, const QString& stem)
{
    QStringList names;
    // Device nodes are not regular files, and Qt lists them only with QDir::System. What follows
    // the stem must be digits and not empty: ttyUSB10 passes, ttyUSB and ttyUSB0x do not.
    for (const QString& name : folder.entryList({stem + QLatin1Char('*')}, QDir::System | QDir::Files))
        if (name.size() > stem.size()
            && std::all_of(name.begin() + stem.size(), name.end(), [](QChar c) { return c.isDigit(); }))
            names.append(name);
    // Sorting by text would put ttyUSB10 before ttyUSB2. It is done on the bare names, because
    // mid(stem.size()) finds the number only while no folder path stands in front.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        return a.mid(stem.size()).toInt() < b.mid(stem.size()).toInt();
    });
    for (QString& name : names)
        name = folder.filePath(name);
    return names;
}

} // namespace

QStringList TransferPortNames(const QString& deviceFolder)
{
    QStringList ports;
    // These come first, so COMn stands in row n - 1, the row that ComPortRow gives for it.
    for (int n = 1; n <= 16; ++n)
        ports.append(QStringLiteral("COM%1").arg(n));
    const QDir folder(deviceFolder);
    ports += DevicesLike(folder, QStringLiteral("ttyUSB"));
    ports += DevicesLike(folder, QStringLiteral("ttyACM"));
    return ports;
}

QString StoredTransferPort(const QString& settingsFile)
{
    return GetPrivateProfileString(QStringLiteral("GPS"), QStringLiteral("TransferPort"), QString(), 256,
                                   settingsFile)
        .trimmed();
}

bool StoreTransferPort(const QString& settingsFile, const QString& port)
{
    // True means both steps worked; a failed write skips the flush.
    return WritePrivateProfileString(QStringLiteral("GPS"), QStringLiteral("TransferPort"), port, settingsFile)
           && FlushPrivateProfile(settingsFile);
}

int ComPortRow(const QString& port)
{
    const QString name = port.trimmed().toUpper();
    if (!name.startsWith(QLatin1String("COM")))
        return -1;
    const QString digits = name.mid(3);
    // At most two ASCII digits are let through, so toInt below cannot fail or overflow.
    if (digits.isEmpty() || digits.size() > 2
        || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        return -1;
    const int number = digits.toInt();
    // "COM16" gives row 15, while "COM17", "COM0" and "COM07" give -1; the leading zero is refused
    // because the list has no such name.
    return number >= 1 && number <= 16 && !digits.startsWith(QLatin1Char('0')) ? number - 1 : -1;
}

int TransferLineSpeed(int kind)
{
    // Other values, GPS_NONE among them, get 9600.
    return kind == GPS_FURUNO || kind == GPS_NMEA ? 4800 : 9600;
}

TransferAction TransferActionFor(int mode, int kind)
{
    if (kind == GPS_NONE)
        return TransferAction::None;
    switch (mode) {
    case TRANSFER_RECEIVE_TRACK:
        return TransferAction::ReceiveTrack;
    case TRANSFER_SEND:
        if (kind == GPS_FURUNO)
            return TransferAction::SendFuruno;
        if (kind == GPS_NMEA)
            return TransferAction::SendNmea;
        // Both GPS_GARMIN and GPS_ETREX arrive here.
        return TransferAction::SendGarmin;
    case TRANSFER_RECEIVE:
        // Receiving ignores which kind it is, once GPS_NONE has been ruled out above.
        return TransferAction::ReceiveGarmin;
    default:
        return TransferAction::None;
    }
}

TransferCaptions TransferDialogCaptions()
{
    TransferCaptions c;
    c.port = LoadStr(4767);
    c.maker = LoadStr(4768);
    c.note = LoadStr(4769);
    c.start = LoadStr(4770);
    c.cancel = LoadStr(161);
    c.capture = LoadStr(4783) + QStringLiteral(" \"") + QLatin1String(kCaptureFileName) + QLatin1Char('"');
    return c;
}

TransferMessage NoPortMessage()
{
    return {LoadStr(4771), LoadStr(4772), MB_ICONNONE};
}

TransferMessage PortUnavailableMessage()
{
    return {LoadStr(4773), LoadStr(4774), MB_ICONNONE};
}

TransferMessage TransferOutcome(int mode, bool success)
{
    if (success)
        return {LoadStr(4781), LoadStr(4782), MB_ICONNONE};
    switch (mode) {
    case TRANSFER_RECEIVE_TRACK:
        return {LoadStr(4777), LoadStr(4778), MB_ICONERROR};
    case TRANSFER_SEND:
        return {LoadStr(4775), LoadStr(4776), MB_ICONERROR};
    // TRANSFER_RECEIVE and unknown modes share this message.
    default:
        return {LoadStr(4779), LoadStr(4780), MB_ICONERROR};
    }
}
