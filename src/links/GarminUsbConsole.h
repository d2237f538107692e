#pragma once
// The Garmin USB console's operations: product and protocol queries, the
// position query, and waypoint and route transfers between the object lists
// and a Garmin receiver on USB. Each operation stops the position stream,
// runs on a worker that owns a fresh device object from open to close, and
// reaches the window's log, status and progress, and the object lists, only
// through hand-overs to the user-interface thread. No acknowledgements are
// exchanged on USB.
#include "links/GarminPvtStream.h"
#include "links/GarminRecords.h"
#include "links/GarminUSBThread.h"
#include "links/GarminUsbPacket.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// What the console window shows beyond the stream's view, and the switches
// its operations read.
class GarminConsoleView : public GarminPvtView
{
public:
    virtual void SetProgressRange(int maximum) = 0;
    virtual void SetProgress(int position) = 0;
    // The eight command buttons.
    virtual void EnableButtons(bool on) = 0;
    // "tenta preservar nomes e símbolos"
    virtual bool PreserveNames() const = 0;
    // "D109", "D110", or empty without a model.
    virtual QString WaypointFormat() const = 0;
};

namespace garminusb {

// Application packet ids and commands of the console.
inline constexpr std::uint16_t kPidXferComplete = 12;
inline constexpr std::uint16_t kPidPosition = 17;
inline constexpr std::uint16_t kPidRecords = 27;
inline constexpr std::uint16_t kPidRouteHeader = 29;
inline constexpr std::uint16_t kPidRouteWaypoint = 30;
inline constexpr std::uint16_t kPidWaypoint = 35;
inline constexpr std::uint16_t kPidRouteLink = 98;
inline constexpr std::uint16_t kPidExtProductData = 248;
inline constexpr std::uint16_t kPidProtocolArray = 253;
inline constexpr std::uint16_t kPidProductRequest = 254;
inline constexpr std::uint16_t kPidProductData = 255;
inline constexpr std::uint16_t kCmdPosition = 2;
inline constexpr std::uint16_t kCmdRoutes = 4;
inline constexpr std::uint16_t kCmdWaypoints = 7;

// Empty reads in a row that end an operation with "No data".
inline constexpr int kEmptyReads = 3;
inline constexpr int kEmptyReadPauseMs = 100;
// The log is cleared before a line once it holds more than this.
inline constexpr int kMaxLogLines = 5000;

// "hh:nn:ss.zzz " and the text, in local time.
QString LogLine(const QString& text);

// Coordinates as the log writes them: "%02d %02d.%03d %c" and
// "%03d %02d.%03d %c", every part truncated from the absolute value.
QString LatitudeText(double degrees);
QString LongitudeText(double degrees);

GarminUsbPacket AppPacket(std::uint16_t id, std::vector<std::uint8_t> data = {});
GarminUsbPacket Word(std::uint16_t id, std::uint16_t value);
// The route link as sent: class 0, six zero bytes, twelve 0xFF, empty ident.
GarminUsbPacket RouteLink();
// A route header: the name cut at 19 characters, zero-padded to 20 bytes.
GarminUsbPacket RouteHeader(const QString& name);
// The text of a packet's data from an offset to its NUL or end.
QString DataText(const GarminUsbPacket& packet, std::size_t from);

// A waypoint record in the selected format ("D109" or "D110"); false for
// another format.
bool BuildWaypointRecord(const QString& format, std::vector<std::uint8_t>& record, double latitude, double longitude,
                         const QString& name, int symbol);
// False for another format, a record of the wrong form, a position beyond
// +-90/+-180, or a negative symbol when names and symbols are kept.
bool ParseWaypointRecord(const QString& format, bool preserveNames, const std::vector<std::uint8_t>& record,
                         double& latitude, double& longitude, QString& name, int& symbol);

// "GPSMAP76CSX", "GPSMAP276C"; either selects D110 waypoints and D302 track points.
QStringList Models();
// The model saved under [USB] GarminModel of the working settings, or
// GPSMAP276C when none is saved.
QString LoadModel(const QString& settingsFile);
void SaveModel(const QString& settingsFile, const QString& model);
// The waypoint and track point formats a model selects; false (nothing
// changes) for no model of the list.
bool ModelFormats(const QString& model, QString& waypointFormat, QString& trackFormat);

} // namespace garminusb

class GarminUsbConsole
{
public:
    using DeviceFactory = GarminPvtStream::DeviceFactory;
    enum class Operation {
        ProductInfo,        // INFO
        Protocols,          // PROTO, TRK, Protocolo
        DownloadWaypoints,  // GPS=>PC WPT
        UploadWaypoints,    // PC=>GPS WPT
        DownloadRoutes,     // GPS=>PC RTE
        UploadRoutes,       // PC=>GPS RTE
        Position,           // POS
    };

    GarminUsbConsole(GarminConsoleView& view, GarminPvtStream& stream, DeviceFactory devices);
    // Gives up the running operation and joins its worker.
    ~GarminUsbConsole();
    GarminUsbConsole(const GarminUsbConsole&) = delete;
    GarminUsbConsole& operator=(const GarminUsbConsole&) = delete;

    // A command button: stops the stream, disables the buttons and starts
    // the operation; once it ends the buttons come back and, after the
    // transfers only, the stream restarts when positions are enabled.
    // False while another operation runs.
    bool Run(Operation operation);
    bool Busy() const { return device_ != nullptr; }
    // Ends the running operation at its next step and joins its worker.
    void Cancel();

    static QString OperationName(Operation operation);

    // What an operation takes from the window and the object lists as it
    // starts: the worker never reads them.
    struct Snapshot;

private:
    void Finish(Operation operation);

    GarminConsoleView& view_;
    GarminPvtStream& stream_;
    DeviceFactory devices_;
    std::unique_ptr<GarminUSBThread> device_;
    QObject context_;
};
