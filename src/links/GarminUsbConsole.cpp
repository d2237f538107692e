/*
 * Carries out one console operation at a time with a Garmin unit over USB. Run copies the settings
 * and any outgoing waypoints or routes into a Snapshot and starts a worker, which opens the
 * device, sends a request or a list and handles the answers. The worker reaches the view and the
 * object lists through Exchange's hand-overs to the user-interface thread. Its last hand-over
 * queues Finish, which joins it, drops the device and may resume the position stream; Cancel tears
 * down early and leaves the stream as it is.
 */
#include "links/GarminUsbConsole.h"

#include "objects/ObjectLists.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Clock.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

#include <QTimer>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace garminusb {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kDataFormatError = 294;  // "Erro de formato de dados"

// Each part is cut, not rounded, so nothing carries into the next: 59.9999 minutes show as 59.999.
// The sign only picks the letter, and 0 takes the positive one. Latitude -23.5625 gives 23 degrees
// and 0.5625 * 60 = 33.75 minutes, shown as "23 33.750 S".
QString CoordinateText(double degrees, int degreeDigits, QChar positive, QChar negative)
{
    const double a = std::fabs(degrees);
    const int whole = static_cast<int>(a);
    const double minutes = (a - whole) * 60;
    const int wholeMinutes = static_cast<int>(minutes);
    const int thousandths = static_cast<int>((minutes - wholeMinutes) * 1000);
    return QStringLiteral("%1 %2.%3 %4")
        .arg(whole, degreeDigits, 10, QLatin1Char('0'))
        .arg(wholeMinutes, 2, 10, QLatin1Char('0'))
        .arg(thousandths, 3, 10, QLatin1Char('0'))
        .arg(degrees >= 0 ? positive : negative);
}

// The match is exact, case included. Any other name gives no layout, which the build and parse
// functions below report as false.
std::optional<garmin::WaypointLayout> Layout(const QString& format)
{
    if (format == QLatin1String("D109"))
        return garmin::WaypointLayout::D109;
    if (format == QLatin1String("D110"))
        return garmin::WaypointLayout::D110;
    return std::nullopt;
}

} // namespace

QString LogLine(const QString& text)
{
    return LocalNow().toString(QStringLiteral("hh:mm:ss.zzz ")) + text;
}

QString LatitudeText(double degrees)
{
    return CoordinateText(degrees, 2, QLatin1Char('N'), QLatin1Char('S'));
}

QString LongitudeText(double degrees)
{
    return CoordinateText(degrees, 3, QLatin1Char('E'), QLatin1Char('W'));
}

GarminUsbPacket AppPacket(std::uint16_t id, std::vector<std::uint8_t> data)
{
    GarminUsbPacket p;
    p.Type = GarminUsbPacket::kApplicationLayer;
    p.Id = id;
    p.Data = std::move(data);
    return p;
}

// The low byte goes first: 300 is 0x012C and is sent as 2C 01.
GarminUsbPacket Word(std::uint16_t id, std::uint16_t value)
{
    return AppPacket(id, {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
}

GarminUsbPacket RouteLink()
{
    std::vector<std::uint8_t> data(21, 0);
    // The end of the range is exclusive: bytes 8 to 19 become 0xFF, while bytes 0 to 7 and byte 20
    // stay zero.
    std::fill(data.begin() + 8, data.begin() + 20, 0xFF);
    return AppPacket(kPidRouteLink, std::move(data));
}

GarminUsbPacket RouteHeader(const QString& name)
{
    QByteArray bytes = ToCp1252(name.left(19));
    // Cut again after encoding, because the limit is in bytes. At most 19 of the 20 bytes are
    // filled, so the last one stays zero and ends the text.
    bytes.truncate(19);
    std::vector<std::uint8_t> data(20, 0);
    std::copy(bytes.begin(), bytes.end(), data.begin());
    return AppPacket(kPidRouteHeader, std::move(data));
}

// Reads text from the given offset up to a zero byte or, when there is none, the end of the data.
// An offset at or past the end gives an empty string, and that check must stay first because begin
// is dereferenced below.
QString DataText(const GarminUsbPacket& packet, std::size_t from)
{
    if (from >= packet.Data.size())
        return QString();
    const auto begin = packet.Data.begin() + static_cast<long>(from);
    const auto end = std::find(begin, packet.Data.end(), 0);
    return FromCp1252(reinterpret_cast<const char*>(&*begin), static_cast<qsizetype>(end - begin));
}

bool BuildWaypointRecord(const QString& format, std::vector<std::uint8_t>& record, double latitude, double longitude,
                         const QString& name, int symbol)
{
    const std::optional<garmin::WaypointLayout> layout = Layout(format);
    if (!layout)
        return false;
    garmin::WaypointRecord w;
    w.name = name.left(20);
    w.latitude = latitude;
    w.longitude = longitude;
    // A symbol of 0, a negative one or one too large for 16 bits goes out as 3. A waypoint stored
    // with -1, which means no symbol here, is therefore sent with 3.
    w.symbol = static_cast<std::int16_t>(symbol > 0 && symbol <= INT16_MAX ? symbol : 3);
    record = garmin::BuildWaypointRecord(*layout, w);
    return true;
}

// The outputs are written only on success. When names are preserved, the record's own symbol would
// be kept, so a negative one refuses the record; otherwise NameAndSymbol replaces the symbol and
// its sign does not matter.
bool ParseWaypointRecord(const QString& format, bool preserveNames, const std::vector<std::uint8_t>& record,
                         double& latitude, double& longitude, QString& name, int& symbol)
{
    const std::optional<garmin::WaypointLayout> layout = Layout(format);
    if (!layout)
        return false;
    const std::optional<garmin::WaypointRecord> w = garmin::ParseWaypointRecord(*layout, record);
    if (!w || (preserveNames && w->symbol < 0))
        return false;
    latitude = w->latitude;
    longitude = w->longitude;
    name = w->name;
    symbol = w->symbol;
    return true;
}

QStringList Models()
{
    return {QStringLiteral("GPSMAP76CSX"), QStringLiteral("GPSMAP276C")};
}

QString LoadModel(const QString& settingsFile)
{
    return GetPrivateProfileString(QStringLiteral("USB"), QStringLiteral("GarminModel"), QStringLiteral("GPSMAP276C"),
                                   256, settingsFile);
}

void SaveModel(const QString& settingsFile, const QString& model)
{
    WritePrivateProfileString(QStringLiteral("USB"), QStringLiteral("GarminModel"), model, settingsFile);
    FlushPrivateProfile(settingsFile);
}

// Ignores case when matching, and both models share the same formats. An unknown model returns
// false and leaves the two outputs as the caller set them.
bool ModelFormats(const QString& model, QString& waypointFormat, QString& trackFormat)
{
    for (const QString& m : Models()) {
        if (m.compare(model, Qt::CaseInsensitive) == 0) {
            waypointFormat = QStringLiteral("D110");
            trackFormat = QStringLiteral("D302");
            return true;
        }
    }
    return false;
}

} // namespace garminusb

using namespace garminusb;

// The worker's own copy of what it needs from the view and the lists. The three settings are
// filled for every operation, the waypoints only for a waypoint upload and the routes only for a
// route upload.
struct GarminUsbConsole::Snapshot
{
    struct Point
    {
        QString name;
        double latitude = 0, longitude = 0;
        int symbol = -1;
    };
    struct Path
    {
        QString name;
        std::vector<Point> points;
    };
    QString format;
    bool preserveNames = true;
    bool detailed = false;
    std::vector<Point> waypoints;
    std::vector<Path> routes;
};

namespace {

using Snapshot = GarminUsbConsole::Snapshot;

// Reads a live waypoint, so it belongs on the user-interface thread; Run calls it before the
// worker starts.
Snapshot::Point PointOf(WayPoint* w)
{
    Snapshot::Point p;
    p.name = w->GetName();
    w->GetPoint(0, p.latitude, p.longitude);
    p.symbol = w->externalSymbol;
    return p;
}

// One operation on the worker: the device is its own, everything the window
// shows or the lists hold is reached by a hand-over.
class Exchange
{
public:
    // Holds references only: the device, the view and the snapshot must outlive the exchange,
    // which lives on the worker's stack.
    Exchange(GarminUSBThread& device, GarminConsoleView& view, const Snapshot& s) : d_(device), view_(view), s_(s) {}

    // Blocks the worker until fn has run on the user-interface thread. After a cancel it returns
    // false without an effect on the view, and the helpers below ignore that, so late output is
    // simply dropped.
    bool Ui(std::function<void()> fn) { return d_.HandOver(std::move(fn)); }
    void Log(const QString& text)
    {
        // The closure takes the view's address and a copy of the text, not this object, which ends
        // with the worker's body.
        GarminConsoleView* view = &view_;
        Ui([view, text] { view->Log(text); });
    }
    void Status(const QString& text)
    {
        GarminConsoleView* view = &view_;
        Ui([view, text] { view->SetStatus(text); });
    }
    void Progress(int position)
    {
        GarminConsoleView* view = &view_;
        Ui([view, position] { view->SetProgress(position); });
    }
    void Range(int maximum)
    {
        GarminConsoleView* view = &view_;
        Ui([view, maximum] { view->SetProgressRange(maximum); });
    }

    bool Open()
    {
        int error = 0;
        QString message;
        if (d_.Open(error, message))
            return true;
        Log(QStringLiteral("Error - ") + message);
        Status(QStringLiteral("ERROR"));
        return false;
    }
    // Once a stop is asked for, this returns false without touching the device. An upload then
    // takes its failure path, and the closing packet is held back in the same way.
    bool Write(const GarminUsbPacket& packet) { return !d_.Stopping() && d_.WritePacket(packet); }
    // The first packet of a query: on failure the operation ends.
    bool Send(const GarminUsbPacket& packet, const char* what)
    {
        if (Write(packet)) {
            Status(QStringLiteral("STARTED"));
            return true;
        }
        Log(QStringLiteral("SendPacket error - ") + QLatin1String(what));
        Status(QStringLiteral("ERROR"));
        return false;
    }
    // The next packet; none after three empty reads in a row ("No data"),
    // a device that is gone, or a stop.
    std::optional<GarminUsbPacket> Read()
    {
        // The count lives within one call, so a packet that arrives starts it afresh for the next.
        // A broken packet counts as an empty read, and a failed device ends the wait at the first
        // one.
        for (int empty = 0; !d_.Stopping();) {
            std::optional<GarminUsbPacket> packet = d_.ReadPacket();
            if (packet) {
                if (s_.detailed)
                    Log(packet->LogText());
                return packet;
            }
            if (++empty >= kEmptyReads || d_.DeviceFailed()) {
                Log(QStringLiteral("No data"));
                Status(QStringLiteral("ERROR - NO DATA"));
                // Tells the operation to leave the error status standing; Done would replace it
                // with READY.
                noData_ = true;
                return std::nullopt;
            }
            Pause(kEmptyReadPauseMs);
        }
        return std::nullopt;
    }
    bool NoData() const { return noData_; }
    void Done() { Status(QStringLiteral("READY")); }

    // Sleeps in steps of 10 ms so that a stop is noticed within about one step. The time is
    // rounded up to whole steps: 25 ms takes three, about 30 ms.
    void Pause(int ms)
    {
        for (int waited = 0; waited < ms && !d_.Stopping(); waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    GarminUSBThread& d_;
    GarminConsoleView& view_;
    const Snapshot& s_;
    bool noData_ = false;
};

QString RecordLine(const QString& name, double latitude, double longitude)
{
    // Negative widths pad on the right. The name gets 20 columns and each coordinate 13, enough
    // for the 11 characters of a latitude and the 12 of a longitude below 180 degrees, so the log
    // lines up.
    return QStringLiteral("%1 %2 %3").arg(name, -20).arg(LatitudeText(latitude), -13).arg(LongitudeText(longitude), -13);
}

QString FormatError()
{
    return LoadStr(kDataFormatError);
}

// The same request serves both operations; protocols only chooses which answer is printed and ends
// the loop. If that answer does not come, the loop ends through Read's empty reads, with the "No
// data" error.
void ReadProductInfo(Exchange& x, bool protocols)
{
    if (!x.Send(AppPacket(kPidProductRequest), "PRD_DATA"))
        return;
    while (std::optional<GarminUsbPacket> p = x.Read()) {
        if (p->Type != GarminUsbPacket::kApplicationLayer)
            continue;
        if (p->Id == kPidProductData) {
            // The text starts after the first 4 bytes of the packet.
            x.Log(DataText(*p, 4));
        } else if (!protocols && p->Id == kPidExtProductData) {
            x.Log(DataText(*p, 0));
            break;
        } else if (protocols && p->Id == kPidProtocolArray) {
            // Each entry is a letter and a 16-bit number, low byte first: 'A', 64, 00 in
            // hexadecimal is printed as "A 100". One or two bytes left at the end are ignored.
            for (std::size_t at = 0; at + 3 <= p->Data.size(); at += 3)
                x.Log(QStringLiteral("%1 %2").arg(QChar::fromLatin1(static_cast<char>(p->Data[at]))).arg(
                    p->Data[at + 1] | p->Data[at + 2] << 8));
            break;
        }
    }
    if (!x.NoData())
        x.Done();
}

// Asks for one position and prints the first usable answer; there is no closing packet to wait
// for.
void ReadPosition(Exchange& x)
{
    if (!x.Send(Word(GarminUsbPacket::kCommand, kCmdPosition), "CMD_DATA"))
        return;
    while (std::optional<GarminUsbPacket> p = x.Read()) {
        // Two doubles take 16 bytes, so a shorter packet is skipped before the fixed offsets below
        // are read.
        if (!p->Is(GarminUsbPacket::kApplicationLayer, kPidPosition) || p->Data.size() < 16)
            continue;
        // Two 32-bit halves, low half first, make up the bits of a double in radians. A value of
        // 0.5 becomes 28.6479 degrees and is shown as "28 38.873 N".
        const double latitude = std::bit_cast<double>(garmin::ReadRecordUInt32(p->Data.data())
                                                      | std::uint64_t{garmin::ReadRecordUInt32(p->Data.data() + 4)} << 32)
                                * kDegreesPerRadian;
        const double longitude = std::bit_cast<double>(garmin::ReadRecordUInt32(p->Data.data() + 8)
                                                       | std::uint64_t{garmin::ReadRecordUInt32(p->Data.data() + 12)} << 32)
                                 * kDegreesPerRadian;
        x.Log(QStringLiteral("%1 %2").arg(LatitudeText(latitude), -13).arg(LongitudeText(longitude), -13));
        break;
    }
    if (!x.NoData())
        x.Done();
}

// A received waypoint's name and symbol: its own when they are kept, else
// the next free "P%02d" of the list and no symbol (on the UI thread).
void NameAndSymbol(bool preserve, QString& name, int& symbol)
{
    if (preserve)
        return;
    // The number comes from the list's size, so it must be taken before the waypoint is appended:
    // with 7 waypoints held the name is P08, with 99 it is P100.
    name = QStringLiteral("P%1").arg(WaypointList.Count() + 1, 2, 10, QLatin1Char('0'));
    symbol = -1;
}

// The waypoint goes into WaypointList at once, so this must run on the user-interface thread. The
// returned pointer is meant for the same hand-over, since the list may change after it.
WayPoint* NewWaypoint(double latitude, double longitude, const QString& name, int symbol)
{
    auto* w = new WayPoint(latitude, longitude, 2, name);
    w->externalSymbol = symbol;
    WaypointList.Append(w);
    return w;
}

// Requests the list and handles packets in order of arrival until the transfer complete. Records
// are parsed on the worker, while naming, creating and counting happen in a hand-over. A record
// that does not parse is logged and skipped, though it has already moved the progress bar.
void DownloadWaypoints(Exchange& x)
{
    if (!x.Send(Word(GarminUsbPacket::kCommand, kCmdWaypoints), "CMD_DATA"))
        return;
    x.Progress(0);
    int progress = 0;
    // Counted on the UI thread; shared, since a hand-over may outlive a cancelled worker.
    auto created = std::make_shared<int>(0);
    while (std::optional<GarminUsbPacket> p = x.Read()) {
        if (p->Type != GarminUsbPacket::kApplicationLayer)
            continue;
        if (p->Id == kPidRecords && p->Data.size() >= 2) {
            // The announced count only feeds the log and the bar; the loop ends on the transfer
            // complete, not after this many records.
            const int count = static_cast<std::int16_t>(garmin::ReadRecordUInt16(p->Data.data()));
            x.Log(QStringLiteral("%1 records").arg(count));
            x.Range(count);
        } else if (p->Id == kPidWaypoint) {
            x.Progress(++progress);
            double latitude = 0, longitude = 0;
            QString name;
            int symbol = -1;
            if (!ParseWaypointRecord(x.s_.format, x.s_.preserveNames, p->Data, latitude, longitude, name, symbol)) {
                x.Log(FormatError());
                x.Log(p->LogText());
                continue;
            }
            const bool preserve = x.s_.preserveNames;
            const std::uint16_t id = p->Id;
            const std::size_t size = p->Data.size();
            Exchange* xp = &x;
            // Naming and appending share one hand-over, so nothing else can change the list
            // between taking the number and using it.
            x.Ui([=] {
                QString n = name;
                int sym = symbol;
                NameAndSymbol(preserve, n, sym);
                NewWaypoint(latitude, longitude, n, sym);
                ++*created;
                xp->view_.Log(RecordLine(n, latitude, longitude)
                                  + QStringLiteral(" (id=%1 sz=%2)").arg(id).arg(static_cast<qulonglong>(size)));
            });
        } else if (p->Id == kPidXferComplete) {
            break;
        }
    }
    // Each hand-over was waited for, so unless the operation was cancelled the counter already
    // includes the last waypoint.
    x.Log(QStringLiteral("%1 wpts").arg(*created));
    x.Progress(0);
    if (!x.NoData())
        x.Done();
}

// The transfer complete that ends a reception on the receiver, also after a
// failure; false (logged) when it could not be written.
bool SendComplete(Exchange& x, std::uint16_t command)
{
    // The packet carries the command code of the transfer it ends, the same code that requests
    // such a list in a download.
    const GarminUsbPacket done = Word(kPidXferComplete, command);
    if (x.Write(done)) {
        if (x.s_.detailed)
            x.Log(done.LogText());
        return true;
    }
    x.Log(QStringLiteral("SendPacket error - XFER_CMPLT"));
    x.Log(done.LogText());
    x.Status(QStringLiteral("ERROR"));
    return false;
}

// A packet of an upload; on failure the error, the packet and a transfer
// complete go out and the upload ends.
bool UploadPacket(Exchange& x, const GarminUsbPacket& packet, const char* what, std::uint16_t command)
{
    // A caller that gets false has only to return: the log, the status and the closing packet have
    // been dealt with here.
    if (x.Write(packet))
        return true;
    x.Log(QStringLiteral("SendPacket error - ") + QLatin1String(what));
    x.Log(packet.LogText());
    x.Status(QStringLiteral("ERROR"));
    SendComplete(x, command);
    return false;
}

// The records packet that opens an upload, announcing count records.
bool StartUpload(Exchange& x, int count, const char* what)
{
    if (!x.Send(Word(kPidRecords, static_cast<std::uint16_t>(count)), what))
        return false;
    // The bar is set up only after the records packet went out; on failure Send has already shown
    // the error.
    x.Range(count);
    x.Progress(0);
    return true;
}

// Works only from the snapshot, so edits made to the lists meanwhile do not reach the unit. With
// no waypoints it still announces 0 records and sends the transfer complete.
void UploadWaypoints(Exchange& x)
{
    if (!StartUpload(x, static_cast<int>(x.s_.waypoints.size()), "RECS_DATA"))
        return;
    int progress = 0;
    for (const Snapshot::Point& w : x.s_.waypoints) {
        x.Progress(++progress);
        std::vector<std::uint8_t> record;
        if (!BuildWaypointRecord(x.s_.format, record, w.latitude, w.longitude, w.name, w.symbol)) {
            x.Log(FormatError());
            x.Status(QStringLiteral("ERROR"));
            return;
        }
        const GarminUsbPacket packet = AppPacket(kPidWaypoint, std::move(record));
        if (x.s_.detailed)
            x.Log(packet.LogText());
        if (!UploadPacket(x, packet, "WPT_DATA", kCmdWaypoints))
            return;
        x.Log(RecordLine(w.name, w.latitude, w.longitude));
    }
    x.Progress(0);
    // READY only if the closing packet went out; otherwise SendComplete has set ERROR and that
    // must stay.
    if (SendComplete(x, kCmdWaypoints))
        x.Done();
}

// Rebuilds routes from a flat run of packets: a header starts a route, and the waypoints after it
// join that route until the next header. A waypoint already in WaypointList is reused instead of
// being added twice, so the two totals logged at the end count new waypoints and received routes.
void DownloadRoutes(Exchange& x)
{
    if (!x.Send(Word(GarminUsbPacket::kCommand, kCmdRoutes), "CMD_DATA"))
        return;
    int progress = 0;
    // Counted on the UI thread; shared, since a hand-over may outlive a cancelled worker.
    auto waypoints = std::make_shared<int>(0);
    auto routes = std::make_shared<int>(0);
    // The route being received is looked up again in RouteList on the UI
    // thread, never kept across the event loop.
    auto current = std::make_shared<Route*>(nullptr);
    while (std::optional<GarminUsbPacket> p = x.Read()) {
        if (p->Type != GarminUsbPacket::kApplicationLayer)
            continue;
        if (p->Id == kPidRecords && p->Data.size() >= 2) {
            const int count = static_cast<std::int16_t>(garmin::ReadRecordUInt16(p->Data.data()));
            x.Log(QStringLiteral("%1 records").arg(count));
            x.Range(count);
        } else if (p->Id == kPidRouteHeader) {
            const QString name = DataText(*p, 0);
            x.Log(QStringLiteral("-----------------------------------"));
            x.Log(QStringLiteral("RTE %1").arg(name));
            x.Progress(++progress);
            // The route enters RouteList on its header, before its waypoints are known, so it
            // stays there even if the reception breaks off.
            x.Ui([=] {
                auto* route = new Route();
                route->SetName(name);
                RouteList.Append(route);
                *current = route;
                ++*routes;
            });
        } else if (p->Id == kPidRouteWaypoint) {
            x.Progress(++progress);
            double latitude = 0, longitude = 0;
            QString name;
            int symbol = -1;
            if (!ParseWaypointRecord(x.s_.format, x.s_.preserveNames, p->Data, latitude, longitude, name, symbol)) {
                x.Log(FormatError());
                continue;
            }
            const bool preserve = x.s_.preserveNames;
            Exchange* xp = &x;
            x.Ui([=] {
                QString n = name;
                int sym = symbol;
                NameAndSymbol(preserve, n, sym);
                xp->view_.Log(RecordLine(n, latitude, longitude));
                // The first waypoint with the same name, ignoring case, or the same position is
                // taken. The tolerance is next to none: near 23 degrees neighbouring doubles lie
                // about 3.6e-15 apart, so only equal values pass.
                WayPoint* found = nullptr;
                for (int i = 0; i < WaypointList.Count() && !found; ++i) {
                    WayPoint* w = WaypointList.GetAt(i);
                    double la = 0, lo = 0;
                    w->GetPoint(0, la, lo);
                    if (w->GetName().compare(n, Qt::CaseInsensitive) == 0
                        || (std::fabs(la - latitude) < 1e-15 && std::fabs(lo - longitude) < 1e-15))
                        found = w;
                }
                if (!found) {
                    found = NewWaypoint(latitude, longitude, n, sym);
                    ++*waypoints;
                }
                // The stored pointer is compared with the list's entries before it is used. A
                // waypoint before any header, or a route removed meanwhile, matches nothing: r
                // stays null and "wpt error" is logged, while the waypoint itself remains in
                // WaypointList.
                Route* r = nullptr;
                for (int i = 0; i < RouteList.Count() && !r; ++i)
                    if (RouteList.GetAt(i) == *current)
                        r = *current;
                if (!r || !r->AddWaypoint(found))
                    xp->view_.Log(QStringLiteral("wpt error"));
            });
        } else if (p->Id == kPidRouteLink) {
            // A link only moves the bar; the order of the waypoint packets alone gives the order
            // of the route.
            x.Progress(++progress);
        } else if (p->Id == kPidXferComplete) {
            break;
        }
    }
    if (!x.NoData())
        x.Done();
    x.Log(QStringLiteral("%1 wpts").arg(*waypoints));
    x.Log(QStringLiteral("%1 rtes").arg(*routes));
    x.Progress(0);
}

void UploadRoutes(Exchange& x)
{
    // A route of n points takes one header, n waypoints and n - 1 links, which is 2n packets: 1 +
    // 3 + 2 = 6 for three points. This holds only for n of at least 1, which is why Run leaves out
    // empty routes.
    int count = 0;
    for (const Snapshot::Path& r : x.s_.routes)
        count += 2 * static_cast<int>(r.points.size());
    if (!StartUpload(x, count, "RECS DATA"))
        return;
    int progress = 0;
    for (const Snapshot::Path& r : x.s_.routes) {
        const GarminUsbPacket header = RouteHeader(r.name);
        x.Log(QStringLiteral("-----------------------------------"));
        x.Log(QStringLiteral("RTE %1").arg(r.name));
        if (!UploadPacket(x, header, "RTE_HDR", kCmdRoutes))
            return;
        x.Progress(++progress);
        for (std::size_t i = 0; i < r.points.size(); ++i) {
            const Snapshot::Point& w = r.points[i];
            std::vector<std::uint8_t> record;
            if (!BuildWaypointRecord(x.s_.format, record, w.latitude, w.longitude, w.name, w.symbol)) {
                x.Log(FormatError());
                x.Status(QStringLiteral("ERROR"));
                // The records were already announced, so the transfer is closed before giving up.
                SendComplete(x, kCmdRoutes);
                return;
            }
            if (!UploadPacket(x, AppPacket(kPidRouteWaypoint, std::move(record)), "WPT_DATA", kCmdRoutes))
                return;
            x.Progress(++progress);
            // Links stand between points, so none follows the last one; sending one there would
            // break the announced count.
            if (i + 1 < r.points.size()) {
                if (!UploadPacket(x, RouteLink(), "RTE_LNK", kCmdRoutes))
                    return;
                x.Progress(++progress);
            }
            x.Log(RecordLine(w.name, w.latitude, w.longitude));
        }
    }
    x.Progress(0);
    if (SendComplete(x, kCmdRoutes))
        x.Done();
}

} // namespace

// The view and the stream are kept by reference and must outlive the console. The factory is
// called once per Run; without one the device gets no transport, and its Open reports that as a
// missing device.
GarminUsbConsole::GarminUsbConsole(GarminConsoleView& view, GarminPvtStream& stream, DeviceFactory devices)
    : view_(view), stream_(stream), devices_(std::move(devices))
{
}

GarminUsbConsole::~GarminUsbConsole()
{
    // A running operation makes Cancel enable the view's buttons, so the view must still exist
    // here.
    Cancel();
}

QString GarminUsbConsole::OperationName(Operation operation)
{
    switch (operation) {
    case Operation::ProductInfo:
        return QStringLiteral("A000");
    case Operation::Protocols:
        return QStringLiteral("A001");
    case Operation::DownloadWaypoints:
        return QStringLiteral("A100");
    case Operation::UploadWaypoints:
        return QStringLiteral("A100Out");
    case Operation::DownloadRoutes:
        return QStringLiteral("A201");
    case Operation::UploadRoutes:
        return QStringLiteral("A201Out");
    case Operation::Position:
        return QStringLiteral("A700");
    }
    return QString();
}

namespace {

// Decides two things: whether the log line names the waypoint format, and whether Finish may
// resume the stream.
bool IsTransfer(GarminUsbConsole::Operation operation)
{
    using O = GarminUsbConsole::Operation;
    return operation == O::DownloadWaypoints || operation == O::UploadWaypoints || operation == O::DownloadRoutes
           || operation == O::UploadRoutes;
}

} // namespace

bool GarminUsbConsole::Run(Operation operation)
{
    // A second request is turned away before anything changes, so the running operation keeps its
    // device and its snapshot.
    if (Busy())
        return false;
    // Comes before the worker starts, and so before the new device is opened.
    stream_.PauseForTransfer();
    view_.EnableButtons(false);

    // Shared, because the worker's closure keeps it alive after this function returns.
    auto s = std::make_shared<Snapshot>();
    s->format = view_.WaypointFormat();
    s->preserveNames = view_.PreserveNames();
    s->detailed = view_.DetailedLog();
    // What goes out is copied now: the lists may change while the worker runs.
    if (operation == Operation::UploadWaypoints) {
        for (int i = 0; i < WaypointList.Count(); ++i)
            s->waypoints.push_back(PointOf(WaypointList.GetAt(i)));
    } else if (operation == Operation::UploadRoutes) {
        for (int i = 0; i < RouteList.Count(); ++i) {
            Route* r = RouteList.GetAt(i);
            Snapshot::Path path;
            path.name = r->GetName();
            for (int k = 0; k < r->WaypointCount(); ++k)
                path.points.push_back(PointOf(r->WaypointAt(k)));
            // A route without waypoints would go out as a header the
            // announced count does not hold.
            if (!path.points.empty())
                s->routes.push_back(std::move(path));
        }
    }
    QString name = OperationName(operation);
    // A waypoint download with D110 is logged as "A100 D110"; the product, protocol and position
    // queries go by their name alone.
    if (IsTransfer(operation))
        name += QLatin1Char(' ') + s->format;
    view_.Log(name);

    device_ = std::make_unique<GarminUSBThread>(devices_ ? devices_() : nullptr);
    GarminConsoleView* view = &view_;
    device_->Start([this, operation, s, view](GarminUSBThread& device) {
        Exchange x(device, *view, *s);
        // A failed Open has been logged already. It skips the operation but still reaches the
        // hand-over below, so the buttons come back.
        if (x.Open()) {
            switch (operation) {
            case Operation::ProductInfo:
                ReadProductInfo(x, false);
                break;
            case Operation::Protocols:
                ReadProductInfo(x, true);
                break;
            case Operation::DownloadWaypoints:
                DownloadWaypoints(x);
                break;
            case Operation::UploadWaypoints:
                UploadWaypoints(x);
                break;
            case Operation::DownloadRoutes:
                DownloadRoutes(x);
                break;
            case Operation::UploadRoutes:
                UploadRoutes(x);
                break;
            case Operation::Position:
                ReadPosition(x);
                break;
            }
        }
        // The worker cannot join itself: the UI thread ends the operation
        // once this hand-over has returned.
        x.Ui([this, operation] { QTimer::singleShot(0, &context_, [this, operation] { Finish(operation); }); });
    });
    return true;
}

void GarminUsbConsole::Finish(Operation operation)
{
    // A Cancel that came before the timer has already dropped the device. Otherwise Close joins a
    // worker that has little left to do but return.
    if (device_)
        device_->Close();
    device_.reset();
    view_.EnableButtons(true);
    // Applies to a transfer that failed as well as to one that succeeded; the stream itself says
    // whether it wants to go on.
    if (IsTransfer(operation) && stream_.PvtResume())
        stream_.ResumePvt();
}

// Ends an operation from the user-interface thread. Close releases a worker that waits for this
// thread, then waits for the read or write in progress, so the call can take as long as that one's
// timeout.
void GarminUsbConsole::Cancel()
{
    // Without an operation there is nothing to undo, so repeated calls do nothing.
    if (!device_)
        return;
    device_->Close();
    device_.reset();
    view_.EnableButtons(true);
}
