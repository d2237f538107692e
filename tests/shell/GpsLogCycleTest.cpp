// Real receiver logs through the input object and the navigation cycle on the
// fake clock, each line at its pace on the wire (CR LF, 10 bits a byte): after
// an update where gpsd's last report of the sentences received has a 2-D or
// 3-D fix, the GPS state shows a fix; a port gone silent raises one no-data
// alarm; fixes made void take the fix away at once and record no GPS
// position after the last valid one.
#include "CyclePortDouble.h"
#include "GpsdReference.h"
#include "ReceiverLog.h"
#include "TestSupport.h"
#include "links/Sentence.h"
#include "geo/Geopoint.h"
#include "links/Nmeaparsers.h"
#include "links/PtySupport.h"
#include "links/Rthread.h"
#include "links/Serialdevice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "view/Trackcfg.h"
#include "objects/Waypoint.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>
#include <map>

namespace {

struct Agreement
{
    int updates = 0;  // with gpsd's last report a fix
    int shown = 0;    // of them, with a fix shown
};

// gpsd's fix mode after each line of the log (0 before its first report).
std::vector<int> GpsdModes(const std::vector<std::string>& lines, const QString& chk)
{
    const Reference ref = ReadReference(chk);
    std::vector<int> modeAfter(lines.size(), -1);
    std::size_t at = 0;
    int mode = 0;
    for (std::size_t i = 0; i < ref.sentences.size(); ++i) {
        while (at < lines.size() && lines[at] != ref.sentences[i])
            ++at;
        if (at == lines.size())
            break;
        for (const QJsonObject& o : ref.reports[i])
            if (o.value(QLatin1String("class")).toString() == QLatin1String("TPV"))
                mode = o.value(QLatin1String("mode")).toInt();
        modeAfter[at++] = mode;
    }
    int last = 0;
    for (int& m : modeAfter) {
        if (m < 0)
            m = last;
        last = m;
    }
    return modeAfter;
}

class GpsLogCycle : public CycleFixture
{
protected:
    // Feeds the lines through a pseudo-terminal, every line ended by CR LF,
    // read by the GPS port's own read thread, while the update timer ticks
    // every 500 ms: as each sentence arrives the fake clock moves on by its
    // line's time on the wire (10 bits a byte), and the ticks due by then run
    // before the sentence is handled; then `after` ms of silence. afterUpdate
    // gets the index of the last line received.
    void Replay(const std::vector<std::string>& lines, int baud, qint64 after,
                          const std::function<void(NavigationCycle&, std::ptrdiff_t)>& afterUpdate)
    {
        Pty pty;
        ASSERT_TRUE(pty.ok());
        Nmea input;
        port.nmea = &input;
        QString name = QString::fromStdString(pty.slavePath());
        ASSERT_TRUE(input.OpenPort(name, baud));
        ReadThread* thread = input.GpsPort()->Thread();
        // The port's own silence would follow the fake clock's jumps.
        thread->SetSilenceTimeout(std::numeric_limits<int>::max() / 2);
        NavigationCycle cycle(port);
        double wireMs = 0;
        qint64 tickedMs = 0;
        std::size_t line = 0;  // the lines received
        std::size_t events = 0;
        const auto tickUntil = [&](double ms) {
            while (static_cast<double>(tickedMs + NavigationCycle::kTickMs) <= ms) {
                tickedMs += NavigationCycle::kTickMs;
                clock.Advance(NavigationCycle::kTickMs);
                if (cycle.Timer2Timer() && afterUpdate)
                    afterUpdate(cycle, static_cast<std::ptrdiff_t>(line) - 1);
            }
        };
        const auto lineMs = [&](std::size_t i) { return (lines[i].size() + 2) * 10 * 1000.0 / baud; };
        thread->SetCallback([&](int code, const SentenceEvent& e) {
            if (code == NMEA_DATA) {
                const std::string text = e.text.substr(0, e.text.size() - 2);
                // Lines that gave no event took their time on the wire too.
                while (line + 1 < lines.size()
                       && (lines[line].size() < text.size()
                           || lines[line].compare(lines[line].size() - text.size(), text.size(), text) != 0))
                    wireMs += lineMs(line++);
                tickUntil(wireMs + lineMs(line));
                wireMs += lineMs(line++);
                ++events;
            }
            return input.OnPortMessage(code, e);
        });
        std::string all;
        for (const std::string& l : lines)
            all += l + "\r\n";
        pty.WriteInBackground(all);
        ASSERT_TRUE(WaitFor([&] { return events + thread->Counts().Dropped() >= lines.size(); }, 300000));
        line = lines.size();
        tickUntil(wireMs + static_cast<double>(after));
        input.ClosePorts();
        port.nmea = &nmea;
    }
};

int BaudOf(const QString& log)
{
    return QFileInfo(log).baseName() == QLatin1String("bundg_zeus_9") ? 38400 : 4800;
}

TEST_F(GpsLogCycle, FixShownWhereGpsdHasOne)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    // Every update agrees where the receiver sends its fix as gpsd reports
    // it; elsewhere (no-fix starts, time running backwards) most do.
    const std::map<QString, int> full = {{QStringLiteral("bundg_zeus_9"), 1}, {QStringLiteral("saab-r4"), 1}};
    int logs = 0;
    for (const QString& f : QDir(dir).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        const QString log = QDir(dir).filePath(f);
        if (!QFile::exists(log + QStringLiteral(".chk")))
            continue;
        SCOPED_TRACE(f.toStdString());
        SetUp();
        const std::vector<std::string> lines = ReceiverLogLines(log);
        const std::vector<int> modes = GpsdModes(lines, log + QStringLiteral(".chk"));
        Agreement a;
        Replay(lines, BaudOf(log), 2000, [&](NavigationCycle& cycle, std::ptrdiff_t last) {
            if (last < 0 || modes[static_cast<std::size_t>(last)] < 2)
                return;
            ++a.updates;

            a.shown += cycle.Gps.GpsState == 2 || cycle.Gps.GpsState == 4 ? 1 : 0;
        });
        std::cout << f.toStdString() << ": fix shown in " << a.shown << " of " << a.updates
                  << " updates where gpsd has one\n";
        if (full.count(QFileInfo(f).baseName()))
            EXPECT_EQ(a.shown, a.updates);
        else
            EXPECT_GE(a.shown * 10, a.updates * 7);
        ++logs;
    }
    EXPECT_GT(logs, 0);
}

TEST_F(GpsLogCycle, SilentPortRaisesOneNoDataAlarm)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    port.optionsExist = true;
    qint64 lastFix = 0;
    Replay(ReceiverLogLines(QDir(dir).filePath(QStringLiteral("humminbird-M37.log"))), 4800, 15000,
           [&](NavigationCycle&, std::ptrdiff_t) { lastFix = port.nmea->LastFixTick; });
    ASSERT_EQ(port.BannersWith(QStringLiteral("Sem dados na interface!")), 1);
    const Banner& b = port.banners.back();
    EXPECT_EQ(b.colour, 0xFFFF0000u);
    EXPECT_GE(b.atMs - lastFix, 10000);
    EXPECT_LE(b.atMs - lastFix, 11500);
}

// The sentence with its fix made void: RMC and GLL status "V", GGA quality 0.
std::string MadeVoid(const std::string& line)
{
    NmeaFields f(line);
    const std::string_view address = f[0];
    std::size_t field = 0;
    std::string value;
    if (address.size() == 6 && address.substr(3) == "RMC") {
        field = 2;
        value = "V";
    } else if (address.size() == 6 && address.substr(3) == "GLL") {
        field = 6;
        value = "V";
    } else if (address.size() == 6 && address.substr(3) == "GGA") {
        field = 6;
        value = "0";
    } else {
        return line;
    }
    const std::size_t star = line.find('*');
    std::string body = line.substr(1, star == std::string::npos ? std::string::npos : star - 1);
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = body.find(',', from);
        parts.push_back(body.substr(from, comma - from));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    if (field < parts.size())
        parts[field] = value;
    body.clear();
    for (std::size_t i = 0; i < parts.size(); ++i)
        body += (i ? "," : "") + parts[i];
    return "$" + body + "*" + NmeaChecksum(body);
}

TEST_F(GpsLogCycle, FixesMadeVoidTakeTheFixAwayAndRecordNothing)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    port.optionsExist = true;
    // The log as it is, then again with every fix made void.
    std::vector<std::string> lines = ReceiverLogLines(QDir(dir).filePath(QStringLiteral("humminbird-M37.log")));
    const std::ptrdiff_t half = static_cast<std::ptrdiff_t>(lines.size());
    for (std::ptrdiff_t i = 0; i < half; ++i)
        lines.push_back(MadeVoid(lines[static_cast<std::size_t>(i)]));
    QTemporaryDir folder;
    Track track(folder.filePath(QStringLiteral("t.trk")));
    track.SetTimeInterval(1);
    track.SetMaxRecords(1000);
    TrackRecorder.Attach(&track);
    int voidUpdates = 0, leftAfter = -1, recordsAtLastFix = -1;
    std::ptrdiff_t previous = -1;
    Replay(lines, 4800, 3000, [&](NavigationCycle& cycle, std::ptrdiff_t last) {
        const bool shown = cycle.Gps.GpsState == 2 || cycle.Gps.GpsState == 4;
        // An update whose sentences came all after the switch counts.
        if (previous + 1 < half) {
            recordsAtLastFix = track.RecordCount();
        } else {
            ++voidUpdates;
            if (!shown && leftAfter < 0)
                leftAfter = voidUpdates;
        }
        previous = last;
    });
    TrackRecorder.Detach();
    ASSERT_GT(leftAfter, 0);
    EXPECT_LE(leftAfter, 3);
    EXPECT_EQ(port.BannersWith(QStringLiteral("GPS sem posição!")), 1);
    EXPECT_GT(recordsAtLastFix, 0);
    EXPECT_EQ(track.RecordCount(), recordsAtLastFix);
}

TEST_F(GpsLogCycle, ARecordingWithoutASounderExportsNoDepths)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    const std::vector<std::string> lines = ReceiverLogLines(QDir(dir).filePath(QStringLiteral("saab-r4.log")));
    QTemporaryDir folder;
    Track track(folder.filePath(QStringLiteral("t.trk")));
    track.SetTimeInterval(1);
    track.SetMaxRecords(1000);
    ASSERT_EQ(track.HasDepth(), 1);
    TrackRecorder.Attach(&track);
    Replay(lines, 4800, 2000, {});
    TrackRecorder.Detach();
    ASSERT_GT(track.RecordCount(), 0);
    double depth = 0;
    for (int i = 0; i < track.RecordCount(); ++i)
        EXPECT_FALSE(track.RecordDepth(i, depth)) << track.RecordAt(i).toStdString();
    EXPECT_TRUE(TrackXyzLines(track).isEmpty());
}

// The waypoint of the first RMB sentence that names one.
bool RmbWaypoint(const std::vector<std::string>& lines, double& latitude, double& longitude)
{
    for (const std::string& line : lines) {
        const NmeaFields f(line);
        if (f[0].size() != 6 || f[0].substr(3) != "RMB" || !f.present(6))
            continue;
        double lat = 0, lon = 0;
        if (!ReadCoordinate(f[6], 2, 90, lat) || !ReadCoordinate(f[8], 3, 180, lon))
            continue;
        latitude = f[7] == "S" ? -lat : lat;
        longitude = f[9] == "W" ? -lon : lon;
        return true;
    }
    return false;
}

TEST_F(GpsLogCycle, ValuesTowardsTheWaypointTheReceiverNavigatesTo)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const std::vector<std::string> lines = ReceiverLogLines(QDir(dir).filePath(QStringLiteral("gofree-merrimac.log")));
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(RmbWaypoint(lines, latitude, longitude));
    auto* waypoint = new WayPoint(latitude, longitude, 2, QStringLiteral("RMB"));
    WaypointList.Append(waypoint);
    ViewServices services;
    GeoCanvas view(services);
    port.views = {&view};
    Replay(lines, 4800, 2000, [&](NavigationCycle& cycle, std::ptrdiff_t) {
        if (!ActiveWaypoint && cycle.Gps.GpsState >= 2)
            view.SetActiveWaypoint(waypoint);
    });
    ASSERT_EQ(ActiveWaypoint, waypoint);
    // The first update with the waypoint active, the ship where it was
    // activated.
    const auto first = std::find_if(port.readouts.begin(), port.readouts.end(),
                                    [](const NavigationValues& values) { return values.Valid; });
    ASSERT_NE(first, port.readouts.end());
    const NavigationValues& v = *first;
    EXPECT_NEAR(v.Bearing, 213.935, 0.0005);
    EXPECT_NEAR(v.Distance, 4.2525, 0.00005);
    EXPECT_EQ(v.TimeToGo, -1);
    EXPECT_FALSE(v.HasArrivalTime);
    EXPECT_NEAR(v.CrossTrackError, 0, 0.0005);

    // As the navigator reads them, in nautical miles, then in kilometres.
    const ReadoutInput& input = port.readoutInputs.at(static_cast<std::size_t>(first - port.readouts.begin()));
    Settings.CourseRefLabel = "T";
    Settings.MagneticDeclination = 0;
    Settings.DistancesDecPlaces = 2;
    Settings.DistanceFactor = 1;
    Settings.DistanceUnitLabel = "M";
    ReadoutTexts t = MakeReadoutTexts(input, QStringLiteral(","));
    EXPECT_EQ(t.Bearing, QStringLiteral("213° T"));
    EXPECT_EQ(t.Distance, QStringLiteral("4,25 M"));
    EXPECT_EQ(t.TimeToGo, QStringLiteral("--"));
    EXPECT_EQ(t.Arrival, QStringLiteral("--"));
    EXPECT_EQ(t.Destination, QStringLiteral("RMB"));
    EXPECT_EQ(t.Route, QStringLiteral("sem rota"));
    Settings.DistanceFactor = 1.852;
    Settings.DistanceUnitLabel = "km";
    t = MakeReadoutTexts(input, QStringLiteral(","));
    EXPECT_EQ(t.Distance, QStringLiteral("7,88 km"));
    EXPECT_EQ(t.CrossTrack, QStringLiteral("0,00 km"));
}

TEST_F(GpsLogCycle, RouteOnTheTrackSwitchesEachLegAtTheSecondUpdateInside)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    const std::vector<std::string> lines = ReceiverLogLines(QDir(dir).filePath(QStringLiteral("bundg_zeus_9.log")));
    std::vector<GeoPoint> track;
    for (const std::string& line : lines) {
        RmcValues v;
        if (line.size() > 6 && line.compare(3, 3, "RMC") == 0 && ParseRmcText(line, v))
            track.emplace_back(v.latitude, v.longitude);
    }
    ASSERT_GT(track.size(), 130u);
    Settings.AutoNavNextWpt = true;
    auto* route = new Route();
    const char* names[] = {"A", "B", "C"};
    const std::size_t at[] = {20, 70, 120};
    for (int i = 0; i < 3; ++i) {
        auto* w = new WayPoint(track[at[i]].Lat.Degrees(), track[at[i]].Lon.Degrees(), 2, QString::fromUtf8(names[i]));
        w->SetArrivalRadius(0.05);
        WaypointList.Append(w);
        route->AddWaypoint(w);
    }
    RouteList.Append(route);
    ViewServices services;
    GeoCanvas view(services);
    port.views = {&view};
    QStringList reached;
    std::map<const WayPoint*, int> inside;  // updates inside the radius while the destination
    const WayPoint* before = nullptr;
    Replay(lines, 38400, 2000, [&](NavigationCycle& cycle, std::ptrdiff_t) {
        if (!ActiveRoute && reached.isEmpty() && cycle.Gps.GpsState >= 2) {
            view.SetActiveRoute(route);
            view.SetActiveWaypoint(route->WaypointAt(0));
            before = ActiveWaypoint;
            return;
        }
        if (!before)
            return;
        GeoPoint own, destination;
        OwnVessel.GetPosition(own);
        before->GetPosition(destination);
        if (own.RhumbDistance(destination) <= before->ArrivalRadius())
            ++inside[before];
        if (ActiveWaypoint != before) {
            reached << before->GetName();
            EXPECT_EQ(inside[before], 2) << before->GetName().toStdString();
            before = ActiveWaypoint;
        }
    });
    EXPECT_EQ(reached, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
}

}  // namespace
