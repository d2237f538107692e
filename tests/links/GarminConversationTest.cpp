// The Garmin and eTrex conversations of the transfer dialog, run through the
// dialog against the scripted unit: one table of the faults a transfer must
// not have, then the track file lines.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ChartObjectNames.h"
#include "GarminUnitDouble.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "PtySupport.h"
#include "config/Settings.h"
#include "links/GarminConversation.h"
#include "links/GarminRecords.h"
#include "links/GarminTrackFile.h"
#include "links/TransferRules.h"
#include "links/ui/TUpLoadDownLoadDlg.h"
#include "platform/AppDir.h"
#include "platform/Log.h"

#include <ctime>
#include <functional>
#include <set>

using namespace garmin;

namespace {

// Compared whole in the rows below, so any other wording counts as a failed transfer; the failure
// rows match only the start of their messages.
const QString kSuccess = QString::fromUtf8("Operação concluída com sucesso!");

// 1989-12-31 00:00 UTC in seconds since 1970.
constexpr qint64 kGarminEpoch = 631065600;

// Counts from the unit's own zero: 1989-12-31 00:00:00 UTC gives 0 and a day later gives 86400. An
// earlier date would be negative and wrap in the unsigned result.
std::uint32_t GarminSecondsUtc(int year, int month, int day, int hour, int minute, int second)
{
    const QDateTime utc(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
    return static_cast<std::uint32_t>(utc.toSecsSinceEpoch() - kGarminEpoch);
}

// Runs the code with the program's local time zone set to zone.
class TimeZone
{
public:
    // Both members are read before the body overwrites TZ. had_ is kept apart from saved_ because
    // an unset variable and an empty one both read back as empty bytes.
    explicit TimeZone(const char* zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", zone);
        // Makes the C library read TZ again; changing the environment alone does not guarantee
        // that local time follows.
        tzset();
    }
    ~TimeZone()
    {
        // A variable that did not exist is removed, not set to empty, since an empty TZ is itself
        // a zone setting to the C library.
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray saved_;
    bool had_;
};

// Both layouts go out under the same packet id, so nothing in the packet's id tells the receiver
// which one it holds. The last row of the table relies on that.
GarminPacket Waypoint(const char* name, double lat, double lon, bool etrex = false)
{
    WaypointRecord r;
    r.name = name;
    r.latitude = lat;
    r.longitude = lon;
    return GarminPacket{kPidWaypoint, BuildWaypointRecord(etrex ? WaypointLayout::Etrex : WaypointLayout::Garmin, r)};
}

// Takes the waypoint record in the general layout and changes only the id, so the data bytes are
// those of Waypoint for the same arguments.
GarminPacket RouteWaypoint(const char* name, double lat, double lon)
{
    GarminPacket p = Waypoint(name, lat, lon);
    p.id = kPidRouteWaypoint;
    return p;
}

// Builds the 13 data bytes by hand: latitude at 0, longitude at 4, time at 8, four bytes each, and
// byte 12 left zero.
GarminPacket TrackPoint(double lat, double lon, std::uint32_t time)
{
    std::vector<std::uint8_t> d(13, 0);
    // Low byte first, whatever the host's byte order: 0x7FFFFFFF is stored as FF FF FF 7F. It does
    // not check its offset, which must leave room for four bytes.
    const auto put = [&d](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            d[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // In semicircles 180 degrees is 2^31, so -22.5 degrees is -2^28; as unsigned that is
    // 0xF0000000 and goes out as 00 00 00 F0. The cast is there so that the shifts in put work on
    // an unsigned value.
    put(0, static_cast<std::uint32_t>(DegreesToSemicircles(lat)));
    put(4, static_cast<std::uint32_t>(DegreesToSemicircles(lon)));
    put(8, time);
    return GarminPacket{kPidTrackPoint, d};
}

// Hands back the same pointer the global list was given, so a route can be built on the listed
// object itself and not on a second one of the same name.
WayPoint* AddWaypoint(const QString& name, double lat, double lon)
{
    auto* w = new WayPoint(lat, lon, 2, name);
    WaypointList.Append(w);
    return w;
}

// Points go in as listed, and one waypoint may serve several routes: in
// TwoRoutesOfThreeAndFourFree, C ends one route and starts the other.
Route* AddRoute(const QString& name, std::initializer_list<WayPoint*> points)
{
    auto* r = new Route;
    r->SetName(name);
    for (WayPoint* w : points)
        r->AddWaypoint(w);
    RouteList.Append(r);
    return r;
}

// Returns the number of waypoints in the first route whose name matches under SameGarminName, not
// its index. -1 means no such route, which keeps it apart from 0, a route without points.
int RouteNamed(const QString& name)
{
    for (int i = 0; i < RouteList.Count(); ++i)
        if (SameGarminName(RouteList.GetAt(i)->GetName(), name))
            return RouteList.GetAt(i)->WaypointCount();
    return -1;
}

// A file that cannot be opened yields a marker text, so it differs from an empty file in
// comparisons and shows plainly in a failure message.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class GarminConversation : public ::testing::Test
{
public:
    void SetUp() override
    {
        // Comes first because the application folder, the log and the ini file all live in this
        // directory; a fatal failure here also keeps the test body from running.
        ASSERT_TRUE(dir.isValid());
        SetAppDir(dir.path());
        SetLogFilePath(dir.filePath("log.txt"));
        testsupport::EmptyObjectLists();
        // The settings are a global that rows change; this copy serves TearDown and also the reset
        // before each row.
        saved = Settings;
    }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        Settings = saved;
        SetLogFilePath(QString());
        SetAppDir(QString());
    }

    // The dialog's COM3 is that device.
    void PutCom3At(const std::string& device)
    {
        // Truncated on each call, so that the path of an earlier unit does not linger beside the
        // new one. The file is closed when ini goes out of scope, so its content is written before
        // the caller builds the dialog.
        QFile ini(dir.filePath("redov.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write("[Ports]\r\nCOM3=" + QByteArray::fromStdString(device) + "\r\n");
    }

    // One dialog on COM3 for the mode, its maker chosen.
    void Prepare(TUpLoadDownLoadDlg& dlg, int mode, const char* maker)
    {
        dlg.Mode = mode;
        dlg.SetMakerEntries({"Garmin", QString::fromUtf8("Garmin Etrex®")});
        // Rows count from zero, so this is the third port, the COM3 that PutCom3At maps to the
        // device.
        dlg.ListBox1->setCurrentRow(2);
        // The match must be exact, as "Garmin" is also the beginning of the eTrex entry. value(0)
        // gives null rather than reading past an empty list when no entry fits.
        dlg.ListBox2->setCurrentItem(dlg.ListBox2->findItems(QString::fromUtf8(maker), Qt::MatchExactly).value(0));
    }

    // finished and success are separate so that a transfer that never reports back can be told
    // from one that reports failure. message stays empty when the transfer showed none.
    struct Outcome
    {
        bool finished = false;
        bool success = false;
        QString message;
        std::vector<GarminPacket> received;  // what the unit was sent
    };

    // One transfer through the dialog on COM3, the unit behind it.
    Outcome Transfer(int mode, const char* maker, const GarminUnitScript& script,
                     const QString& trackFile = QString())
    {
        // Declared before the dialog, whose callback holds a reference to it: locals go in reverse
        // order, so the dialog is destroyed first, then the unit, and out last.
        Outcome out;
        GarminUnitDouble unit(script);
        EXPECT_TRUE(unit.ok());
        PutCom3At(unit.Path());
        // The messages double belongs to the fixture and gathers texts over several transfers.
        // Remembering the count keeps an old message from being taken for this transfer's.
        const qsizetype before = messages.Questions().size();
        TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
        Prepare(dlg, mode, maker);
        dlg.TrackFileName = trackFile;
        // Must be in place before the click below, which starts the transfer.
        dlg.OnTransferFinished = [&out](bool ok) {
            out.finished = true;
            out.success = ok;
        };
        QTest::mouseClick(dlg.Button1, Qt::LeftButton);
        // EXPECT and not ASSERT, because gtest's fatal checks need a void function and this one
        // returns a value. After a timeout the outcome still carries what the unit had received.
        EXPECT_TRUE(WaitFor([&] { return out.finished; }, 60000));
        if (messages.Questions().size() > before)
            out.message = messages.Questions().back().text;
        out.received = unit.Received();
        return out;
    }

    QTemporaryDir dir;
    MessagesDouble messages;
    SettingsRecord saved;
};

// The table's functions are no members of the fixture, so each gets it as an argument and works
// through its public helpers.
struct Row
{
    const char* fault;
    std::function<void(GarminConversation&)> run;
};

// Counts of the records packets the unit got, in order.
std::vector<int> Announced(const std::vector<GarminPacket>& received)
{
    // The count is low byte first: data 0E 00 reads as 14. A records packet with fewer than two
    // data bytes is passed over, which keeps the reads in bounds.
    std::vector<int> out;
    for (const GarminPacket& p : received)
        if (p.id == kPidRecords && p.data.size() >= 2)
            out.push_back(p.data[0] | p.data[1] << 8);
    return out;
}

// Each comparison adds 0 or 1. Records and completion packets are left out, so the result should
// equal the sum of the announced counts, such as 8 + 4 = 12.
int Records(const std::vector<GarminPacket>& received)
{
    int n = 0;
    for (const GarminPacket& p : received)
        n += p.id == kPidRouteHeader || p.id == kPidRouteWaypoint || p.id == kPidWaypoint || p.id == kPidRouteLink;
    return n;
}

// The unit's lists as a send left them, ready to be handed back.
GarminUnitScript UnitHolding(const std::vector<GarminPacket>& received)
{
    // command remembers which list the current run of packets belongs to. A records packet closes
    // the run, and the first route or waypoint packet after it opens the next. Packets ahead of
    // that are dropped, as are completions, so the lists hold records only, like those the other
    // rows fill by hand.
    GarminUnitScript s;
    int command = 0;
    for (const GarminPacket& p : received) {
        if (p.id == kPidRecords)
            command = 0;
        else if (p.id == kPidRouteHeader || p.id == kPidRouteWaypoint || p.id == kPidRouteLink)
            command = kCmdRoutes;
        else if (p.id == kPidWaypoint)
            command = kCmdWaypoints;
        if (command != 0 && p.id != kPidXferComplete)
            s.lists[command].push_back(p);
    }
    return s;
}

// Nine waypoints in all: five in the routes, with C in both, and four in none. A route is a header
// and three points here, so two routes make 2 x (1 + 3) = 8 records.
void TwoRoutesOfThreeAndFourFree()
{
    WayPoint* a = AddWaypoint("A", -22.0, -43.0);
    WayPoint* b = AddWaypoint("B", -22.1, -43.1);
    WayPoint* c = AddWaypoint("C", -22.2, -43.2);
    WayPoint* d = AddWaypoint("D", -22.3, -43.3);
    WayPoint* e = AddWaypoint("E", -22.4, -43.4);
    // Divides by 10.0 so that the latitudes step from -23.0 to -23.3; integer division would put
    // all four at one place.
    for (int i = 0; i < 4; ++i)
        AddWaypoint(QStringLiteral("Livre %1").arg(i), -23.0 - i / 10.0, -44.0);
    AddRoute("Ida", {a, b, c});
    AddRoute("Volta", {c, d, e});
}

// An ASSERT inside a row returns from that row's function alone, so the rows after it still run.
const Row kFaults[] = {
    {"a round trip adds nothing",
     [](GarminConversation& t) {
         for (const char* maker : {"Garmin", "Garmin Etrex®"}) {
             testsupport::EmptyObjectLists();
             // The names are chosen to be mistaken for each other: "Boia 1" begins "Boia 10", and
             // "Ilha Grande" begins "Ilha Grande Sul". Cut to six characters, the last two would
             // both be "Ilha G".
             WayPoint* w1 = AddWaypoint("Wpt1", -22.5, -43.2);
             WayPoint* b1 = AddWaypoint("Boia 1", -22.6, -43.3);
             AddWaypoint("Boia 10", -22.7, -43.4);
             AddWaypoint("Ilha Grande", -23.1, -44.2);
             AddWaypoint("Ilha Grande Sul", -23.2, -44.2);
             AddRoute("Volta", {w1, b1});
             const auto sent = t.Transfer(TRANSFER_SEND, maker, {});
             EXPECT_EQ(sent.message, kSuccess) << maker;
             // The lists are not emptied after the send, so what comes back meets the objects it
             // was made from. Any record not recognised would raise the counts of five waypoints
             // and one route checked below.
             const auto back = t.Transfer(TRANSFER_RECEIVE, maker, UnitHolding(sent.received));
             EXPECT_EQ(back.message, kSuccess) << maker;
             EXPECT_EQ(WaypointList.Count(), 5) << maker;
             EXPECT_EQ(RouteList.Count(), 1) << maker;
             EXPECT_EQ(RouteNamed("Volta"), 2) << maker;
         }
     }},
    {"a repeated receive adds nothing",
     [](GarminConversation& t) {
         // WPT1 stands both in the route and in the waypoint list, so the first pass must already
         // join the two: three route points and FAROL make four waypoints. The second pass runs on
         // the filled lists and must leave the same counts.
         GarminUnitScript unit;
         unit.lists[kCmdRoutes] = {GarminPacket{kPidRouteHeader, BuildRouteHeader(0, "VOLTA")},
                                   RouteWaypoint("WPT1", -22.5, -43.2), RouteWaypoint("WPT2", -22.6, -43.2),
                                   RouteWaypoint("WPT3", -22.7, -43.2)};
         unit.lists[kCmdWaypoints] = {Waypoint("WPT1", -22.5, -43.2), Waypoint("FAROL", -23.0, -43.0)};
         for (int pass = 0; pass < 2; ++pass) {
             const auto out = t.Transfer(TRANSFER_RECEIVE, "Garmin", unit);
             EXPECT_EQ(out.message, kSuccess) << pass;
             EXPECT_EQ(WaypointList.Count(), 4) << pass;
             EXPECT_EQ(RouteList.Count(), 1) << pass;
             EXPECT_EQ(RouteNamed("VOLTA"), 3) << pass;
         }
         // kept as the unit gave them, trailing blanks and all
         EXPECT_EQ(WaypointList.GetAt(0)->GetName(), "WPT1  ");
     }},
    {"a route send announces what follows",
     [](GarminConversation& t) {
         TwoRoutesOfThreeAndFourFree();
         auto out = t.Transfer(TRANSFER_SEND, "Garmin", {});
         EXPECT_EQ(out.message, kSuccess);
         // Eight route records, then the four waypoints that are in no route; the route points are
         // not announced a second time among the waypoints.
         EXPECT_EQ(Announced(out.received), (std::vector<int>{8, 4}));
         EXPECT_EQ(Records(out.received), 12);
         out = t.Transfer(TRANSFER_SEND, "Garmin Etrex®", {});
         // The eTrex conversation needs six more records in the route part, three to a route, so 8
         // becomes 14 and the total 18.
         EXPECT_EQ(Announced(out.received), (std::vector<int>{14, 4}));
         EXPECT_EQ(Records(out.received), 18);
     }},
    {"no route and two waypoints: the waypoints alone",
     [](GarminConversation& t) {
         AddWaypoint("A", -22.0, -43.0);
         AddWaypoint("B", -22.1, -43.1);
         const auto out = t.Transfer(TRANSFER_SEND, "Garmin", {});
         EXPECT_EQ(out.message, kSuccess);
         // A single announcement: the empty route list is left out altogether, not announced as
         // zero records.
         EXPECT_EQ(Announced(out.received), (std::vector<int>{2}));
         // Fatal, because back() on an empty vector is undefined.
         ASSERT_FALSE(out.received.empty());
         EXPECT_EQ(out.received.back().id, kPidXferComplete);
         EXPECT_EQ(out.received.back().data[0], kCmdWaypoints);
     }},
    {"empty lists send nothing",
     [](GarminConversation& t) {
         const auto out = t.Transfer(TRANSFER_SEND, "Garmin", {});
         EXPECT_EQ(out.message, kSuccess);
         // Not even a records packet or a completion may reach the unit, yet the transfer still
         // ends with the success message.
         EXPECT_TRUE(out.received.empty());
     }},
    {"times in Manaus and in a Sao Paulo summer",
     [](GarminConversation& t) {
         // date is day, month, year and clock is hours, minutes, seconds, as the track line spells
         // them. The two Sao Paulo moments differ by an hour in UTC, 14:00 and 15:00, yet both are
         // noon there, with UTC-2 in January and UTC-3 in July.
         struct Zone
         {
             const char* tz;
             std::uint32_t time;
             const char* date;
             const char* clock;
         } zones[] = {
             // 16:34:56 UTC is 12:34:56 in Manaus (UTC-4, never summer time)
             {"America/Manaus", GarminSecondsUtc(2010, 7, 4, 16, 34, 56), "04072010", "123456"},
             // summer time of 2018 in Sao Paulo: UTC-2
             {"America/Sao_Paulo", GarminSecondsUtc(2018, 1, 15, 14, 0, 0), "15012018", "120000"},
             {"America/Sao_Paulo", GarminSecondsUtc(2018, 7, 15, 15, 0, 0), "15072018", "120000"},
             // no time, for any zone
             {"America/Sao_Paulo", 0xFFFFFFFFu, "00000000", "000000"},
             {"America/Manaus", 0x7FFFFFFFu, "00000000", "000000"},
         };
         for (const Zone& z : zones) {
             // Lives for one turn of the loop, so it covers both transfers and puts the former
             // zone back before the next one is set.
             TimeZone zone(z.tz);
             testsupport::EmptyObjectLists();
             GarminUnitScript unit;
             unit.lists[kCmdTrackLog] = {TrackPoint(-22.5, -43.25, z.time)};
             const QString file = t.dir.filePath("zone.trk");
             const auto out = t.Transfer(TRANSFER_RECEIVE_TRACK, "Garmin", unit, file);
             EXPECT_EQ(out.message, kSuccess) << z.tz;
             // Only the start of the line is pinned, since this row is about the date and clock
             // fields, not the position after them.
             EXPECT_TRUE(FileBytes(file).startsWith(QByteArray("G,") + z.date + "," + z.clock + ","))
                 << z.tz << " " << FileBytes(file).toStdString();

             // what is sent carries the moment in UTC, whatever the zone
             testsupport::EmptyObjectLists();
             AddWaypoint("A", -22.0, -43.0);
             // Taken before the transfer; the 60 seconds allowed below cover the time the sending
             // takes. A slip by a zone's offset would be hours, thousands of seconds, and could
             // not hide in that.
             const qint64 now = QDateTime::currentSecsSinceEpoch() - kGarminEpoch;
             const auto sent = t.Transfer(TRANSFER_SEND, "Garmin", {});
             ASSERT_FALSE(sent.received.empty());
             for (const GarminPacket& p : sent.received) {
                 if (p.id == kPidWaypoint) {
                     // Reads the four time bytes at offset 14 of the waypoint record. The casts
                     // are for EXPECT_NEAR, which compares doubles.
                     EXPECT_NEAR(static_cast<double>(ReadRecordUInt32(&p.data[14])), static_cast<double>(now), 60.0)
                         << z.tz;
                 }
             }
         }
     }},
    {"a track reloads within 0.001' in a degrees-minutes-seconds display",
     [](GarminConversation& t) {
         // These settings would show a position too coarsely: a whole second is 1/60 of a minute,
         // about 0.0167'. If the file followed the display, 10.888' (10' 53.28") would become 10'
         // 53", or 10.883', and miss the 0.001' limit.
         Settings.CoordinateFormat = 1;
         Settings.CoordinatesDecPlaces = 0;
         GarminUnitScript unit;
         // Written as degrees plus minutes so the expected text can be read off: 22 degrees
         // 10.888' becomes 2210888S, the minutes with their point dropped, and 43 degrees 15.888'
         // becomes 04315888W with three digits for the degrees.
         const double lat = -(22 + 10.888 / 60);
         const double lon = -(43 + 15.888 / 60);
         // The second point has no valid time, and must still count as a point of the track.
         unit.lists[kCmdTrackLog] = {TrackPoint(lat, lon, GarminSecondsUtc(2010, 7, 4, 15, 34, 56)),
                                     TrackPoint(lat + 0.01, lon + 0.01, 0xFFFFFFFFu)};
         const QString file = t.dir.filePath("dms.trk");
         const auto out = t.Transfer(TRANSFER_RECEIVE_TRACK, "Garmin", unit, file);
         EXPECT_EQ(out.message, kSuccess);
         EXPECT_TRUE(FileBytes(file).contains(",2210888S,04315888W,")) << FileBytes(file).toStdString();
         ASSERT_EQ(TrackList.Count(), 1);
         Track* track = TrackList.GetAt(0);
         ASSERT_EQ(track->GetPointCount(), 2);
         double rlat = 0;
         double rlon = 0;
         ASSERT_TRUE(track->GetPoint(0, rlat, rlon));
         // Times 60 gives minutes. A semicircle is about 0.000005', so the unit's own rounding
         // hardly matters beside the limit, which is the last digit the file holds.
         EXPECT_NEAR(rlat * 60, lat * 60, 0.001);
         EXPECT_NEAR(rlon * 60, lon * 60, 0.001);
     }},
    {"a failed track leaves the old file as it was",
     [](GarminConversation& t) {
         const QString file = t.dir.filePath("old.trk");
         const QByteArray old = "G,01012020,120000,2230000S,04312000W,0.00,000, \r\n";
         {
             QFile f(file);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(old);
         }
         GarminUnitScript unit;
         for (int i = 0; i < 3; ++i)
             unit.lists[kCmdTrackLog].push_back(TrackPoint(-22.0 - i / 100.0, -43.0, 600000000u + i));
         // The unit goes quiet with two of its three points handed over, so the failure comes when
         // part of the track is already in.
         unit.stallAfter = 2;
         const auto out = t.Transfer(TRANSFER_RECEIVE_TRACK, "Garmin", unit, file);
         EXPECT_FALSE(out.success);
         EXPECT_TRUE(out.message.startsWith(QString::fromUtf8("Ocorreu um erro na recepção do rastro")));
         EXPECT_EQ(FileBytes(file), old);
         // The pattern also catches a working file named after the target with something added, so
         // a count of 1 means that only the old file is left.
         EXPECT_EQ(QDir(t.dir.path()).entryList({"old.trk*"}, QDir::Files | QDir::Hidden).size(), 1);
         // No partial track is kept in memory either, unlike the waypoints in the next row.
         EXPECT_EQ(TrackList.Count(), 0);
     }},
    {"a waypoint list that stops short is a failure; what came stays",
     [](GarminConversation& t) {
         GarminUnitScript unit;
         unit.lists[kCmdWaypoints] = {Waypoint("A", -22.0, -43.0), Waypoint("B", -22.1, -43.0),
                                      Waypoint("C", -22.2, -43.0)};
         unit.stallAfter = 2;
         const auto out = t.Transfer(TRANSFER_RECEIVE, "Garmin", unit);
         EXPECT_FALSE(out.success);
         EXPECT_TRUE(out.message.startsWith(QString::fromUtf8("Ocorreu um erro na recepção dos wpts")));
         // The two waypoints that arrived before the stall stay in the list, although the transfer
         // as a whole is reported as failed.
         EXPECT_EQ(WaypointList.Count(), 2);
     }},
    {"an eTrex record read as the general layout is refused",
     [](GarminConversation& t) {
         GarminUnitScript unit;
         unit.lists[kCmdWaypoints] = {Waypoint("A", -22.0, -43.0, true)};
         const auto out = t.Transfer(TRANSFER_RECEIVE, "Garmin", unit);
         EXPECT_FALSE(out.success);
         EXPECT_EQ(WaypointList.Count(), 0);
         // The same packet, read with the other maker chosen. As the list was still empty after
         // the refusal, the one waypoint counted below comes from this transfer.
         const auto etrex = t.Transfer(TRANSFER_RECEIVE, "Garmin Etrex®", unit);
         EXPECT_TRUE(etrex.success);
         ASSERT_EQ(WaypointList.Count(), 1);
         EXPECT_EQ(WaypointList.GetAt(0)->GetName(), "A");
     }},
};

TEST_F(GarminConversation, FaultsAgainstTheScriptedUnit)
{
    for (const Row& row : kFaults) {
        // Adds the row's name to each failure inside it, which otherwise would show only a line in
        // a shared function.
        SCOPED_TRACE(row.fault);
        testsupport::EmptyObjectLists();
        // Rows change the global settings, the coordinate format for one, and must not pass that
        // on to the next row.
        Settings = saved;
        row.run(*this);
    }
}

// Chart object names get an ident each: every object name of a real cell
// (US1AK90M, read by ogrinfo) sent to the unit, no two idents alike.
TEST_F(GarminConversation, ChartObjectNamesGetAnIdentEach)
{
    // A set, so the names are distinct and come in sorted order; the first waypoint added
    // therefore bears *names.begin(), which the last check uses.
    const std::set<QString> names = US1AK90MObjectNames();
    if (names.empty())
        GTEST_SKIP() << "the cell US1AK90M or ogrinfo is absent";
    testsupport::EmptyObjectLists();
    int i = 0;
    for (const QString& name : names) {
        // Each object gets its own position, 0.001 degrees further on, so that two names never
        // stand for one place.
        AddWaypoint(name, 60.0 + i / 1000.0, -150.0 - i / 1000.0);
        ++i;
    }
    const auto out = Transfer(TRANSFER_SEND, "Garmin", {});
    EXPECT_EQ(out.message, kSuccess);
    std::set<QByteArray> idents;
    for (const GarminPacket& p : out.received)
        if (p.id == kPidWaypoint)
            idents.insert(QByteArray(reinterpret_cast<const char*>(p.data.data()), 6));
    EXPECT_EQ(idents.size(), names.size());  // no two share one
    EXPECT_EQ(WaypointList.GetAt(0)->GetName(), *names.begin());  // objects keep their names
}

TEST_F(GarminConversation, CancelEndsATransferThatWaitsForTheUnit)
{
    // a port nobody answers: the conversation waits for its answer
    Pty pty;
    ASSERT_TRUE(pty.ok());
    PutCom3At(pty.slavePath());
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    Prepare(dlg, TRANSFER_RECEIVE, "Garmin");
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // The click returns while the conversation is still under way; that is what leaves the cancel
    // button usable.
    EXPECT_TRUE(dlg.TransferRunning());
    // The request for routes, proof that the conversation has begun and now waits. The length 8 is
    // given because the text holds a zero byte, where a plain literal would be cut off.
    EXPECT_EQ(pty.Read(8, 5000), std::string("\x10\x0a\x02\x04\x00\xf0\x10\x03", 8));
    QTest::mouseClick(dlg.Button2, Qt::LeftButton);
    // Checked with no event processing in between, so cancelling must have ended the transfer by
    // the time the click returns.
    EXPECT_FALSE(dlg.TransferRunning());
    // Lets events still queued by the cancelled transfer run, so that a late message would be
    // there for the check below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.Questions().isEmpty());
}

// Under a real X server (GarminDialogShot.* run by xvfb-run on xcb, the
// folder for the picture in VELMORA_DIALOG_SHOT): the dialog as it receives
// from the unit, grabbed from the screen.
TEST_F(GarminConversation, DialogReceivingFromTheUnitOnScreen)
{
    const QString shots = qEnvironmentVariable("VELMORA_DIALOG_SHOT");
    if (shots.isEmpty() || QGuiApplication::platformName() != "xcb")
        GTEST_SKIP() << "needs an X server and VELMORA_DIALOG_SHOT";
    GarminUnitScript script;
    // Enough records for the reception to be still going on when the picture is taken.
    for (int i = 0; i < 2000; ++i)
        script.lists[kCmdWaypoints].push_back(
            Waypoint(QStringLiteral("P%1").arg(i).toLatin1().constData(), -22.0 - i / 1000.0, -43.0));
    GarminUnitDouble unit(script);
    ASSERT_TRUE(unit.ok());
    PutCom3At(unit.Path());
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    Prepare(dlg, TRANSFER_RECEIVE, "Garmin");
    dlg.resize(520, 420);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    bool finished = false;
    dlg.OnTransferFinished = [&finished](bool) { finished = true; };
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // Either condition ends the wait; the check after it tells them apart, since a picture of a
    // finished dialog would prove nothing.
    ASSERT_TRUE(WaitFor([&] { return finished || dlg.ProgressBar1->value() >= 100; }, 60000));
    ASSERT_FALSE(finished) << "the reception ended before the picture";
    dlg.repaint();  // what it shows now, painted before the grab
    const QImage shot = dlg.screen()->grabWindow(dlg.winId()).toImage();
    const QString file = QDir(shots).filePath("transfer_dialog_receiving.png");
    QDir().mkpath(shots);
    ASSERT_TRUE(shot.save(file));
    EXPECT_GE(shot.width(), 400);
    EXPECT_TRUE(dlg.TransferRunning());
    EXPECT_FALSE(dlg.Button1->isEnabled());
    // Lets the transfer run to its end, so that the count shows taking the picture lost no
    // records.
    ASSERT_TRUE(WaitFor([&] { return finished; }, 60000));
    EXPECT_EQ(WaypointList.Count(), 2000);
    EXPECT_EQ(messages.Questions().back().text, kSuccess);
}

} // namespace
