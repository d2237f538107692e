// The sentences of the NMEA input made into targets, waypoints and routes of
// the active chart window, on real AIS and GPS logs and on the cases the
// units send again and again.
#include "AisTestSupport.h"
#include "ClockDouble.h"
#include "ObjectListsReset.h"
#include "ReceiverLog.h"
#include "TestSupport.h"
#include "links/Nmea.h"
#include "shell/NmeaEvents.h"
#include "traffic/Ais.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

class FakeWindow final : public NmeaEventsPort
{
public:
    GeoCanvas* ActiveCanvas() override { return view; }
    void MarkChartWindows() override { ++marks; }
    GeoCanvas* view = nullptr;
    int marks = 0;
};

// As a port hands a received line to the input object.
void ReceiveLine(Nmea& nmea, const std::string& line)
{
    const std::string received = line + "\r\n";
    const LineRecognition r = RecogniseLine(received);
    if (r.verdict != LineVerdict::Sentence)
        return;
    SentenceEvent e;
    e.kind = r.kind;
    e.text = received.substr(r.textStart);
    e.portName = "COM1";
    nmea.OnPortMessage(NMEA_DATA, e);
}

class NmeaEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::EmptyObjectLists();
        window.view = &view;
        nmea.SetHandler([this](int code, const SentenceEvent& e) { return events.OnNmeaEvent(code, e); });
        nmea.Subscribe(NMEA_DATA);
    }
    void TearDown() override { testsupport::EmptyObjectLists(); }

    void Receive(const std::string& line) { ReceiveLine(nmea, line); }
    void Sentence(const std::string& body) { Receive("$" + body + "*" + NmeaChecksum(body)); }
    void ReceiveLog(const QString& path)
    {
        for (const std::string& line : ReceiverLogLines(path))
            Receive(line);
    }

    ClockDouble clock;
    ViewServices services;
    GeoCanvas view{services};
    FakeWindow window;
    Nmea nmea;
    NmeaEvents events{nmea, window};
};

struct Position {
    double latitude;
    double longitude;
};

// gpsd's decoding: the last position each MMSI reported (types 1, 2, 3, 18).
std::map<quint32, Position> ReferencePositions(const QString& path)
{
    std::map<quint32, Position> last;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return last;
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const int type = o.value(QStringLiteral("type")).toInt();
        if (type != 1 && type != 2 && type != 3 && type != 18)
            continue;
        const double lat = o.value(QStringLiteral("lat")).toDouble(999);
        const double lon = o.value(QStringLiteral("lon")).toDouble(999);
        if (std::abs(lat) <= 90 && std::abs(lon) <= 180)
            last[static_cast<quint32>(o.value(QStringLiteral("mmsi")).toDouble())] = {lat, lon};
    }
    return last;
}

TEST_F(NmeaEventsTest, GpsdSampleGivesOneTargetPerVesselAtItsLastPosition)
{
    VELMORA_REQUIRE_DATA(gpsd, "ais/gpsd");
    const std::map<quint32, Position> expected = ReferencePositions(gpsd + "/sample.aivdm.js.chk");
    ASSERT_EQ(expected.size(), 8u);
    ReceiveLog(gpsd + "/sample.aivdm");

    ASSERT_EQ(TargetList.Count(), 8);
    for (const auto& [mmsi, p] : expected) {
        SCOPED_TRACE(mmsi);
        Target* target = view.FindTargetById(QString::number(mmsi));
        ASSERT_NE(target, nullptr);
        double lat = 0, lon = 0;
        ASSERT_TRUE(target->GetPositionDegrees(lat, lon));
        EXPECT_NEAR(lat, p.latitude, 1e-6);
        EXPECT_NEAR(lon, p.longitude, 1e-6);
        EXPECT_TRUE(target->IsAis);
        EXPECT_TRUE(target->IsOrientedSymbol());
        EXPECT_FALSE(target->IsProtectedSymbol());
        EXPECT_EQ(target->GetVectorSeconds(), 100);
        EXPECT_EQ(target->Mmsi, mmsi);
    }
    // Static data of vessels never heard with a position (5: 351759000,
    // 271010059; 24: 271040660, 271041815) made no target.
    for (const quint32 mmsi : {351759000u, 271010059u, 271040660u, 271041815u})
        EXPECT_EQ(view.FindTargetById(QString::number(mmsi)), nullptr) << mmsi;
    EXPECT_GT(window.marks, 0);
}

// Every AIS feed of the data: no target at 0,0, none moved onto another
// vessel's position: each sits where its own last report with a position put
// it, and listed targets follow their reports while no chart window is open.
TEST_F(NmeaEventsTest, EveryTargetSitsAtItsOwnLastReportedPosition)
{
    VELMORA_REQUIRE_DATA(ais, "ais");
    QDirIterator it(ais, {QStringLiteral("*.aivdm"), QStringLiteral("*.txt"), QStringLiteral("*.ais"),
                          QStringLiteral("*.nmea")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        testsupport::EmptyObjectLists();
        std::map<quint32, Position> own;
        for (const std::string& line : ReceiverLogLines(path))
            Receive(line);
        // An independent pass of the decoder over the same lines.
        Nmea reference;
        reference.SetHandler([&](int, const SentenceEvent& e) {
            if (e.kind != KIND_VDM || reference.VdmPayload.empty())
                return 1;
            const auto m = Ais::DecodeMessage(reference.VdmPayload.c_str(),
                                              static_cast<int>(reference.VdmPayload.size()),
                                              std::clamp(reference.VdmFillBits, 0, 5));
            Target report;
            const int id = m ? m->MessageId : 0;
            if (m && Ais::UpdateTarget(m.get(), &report) && (id == 1 || id == 2 || id == 3 || id == 18)
                && report.PositionValid) {
                double lat = 0, lon = 0;
                report.GetPositionDegrees(lat, lon);
                own[report.Mmsi] = {lat, lon};
            }
            return 1;
        });
        reference.Subscribe(NMEA_DATA);
        for (const std::string& line : ReceiverLogLines(path))
            ReceiveLine(reference, line);
        EXPECT_EQ(TargetList.Count(), static_cast<int>(own.size()));
        for (int i = 0; i < TargetList.Count(); ++i) {
            const Target* target = TargetList.Get(i);
            const auto found = own.find(target->Mmsi);
            ASSERT_NE(found, own.end()) << target->Mmsi;
            double lat = 0, lon = 0;
            ASSERT_TRUE(target->GetPositionDegrees(lat, lon));
            EXPECT_NEAR(lat, found->second.latitude, 1e-9) << target->Mmsi;
            EXPECT_NEAR(lon, found->second.longitude, 1e-9) << target->Mmsi;
        }
        ++files;
    }
    EXPECT_GT(files, 0);
}

using aistest::ClassBName;
using aistest::PositionReport;
using aistest::StaticData;

// Reports without position interleaved with other vessels' (as MMSI
// 247120860 sends them): no target at 0,0, none moved onto another vessel.
TEST_F(NmeaEventsTest, ReportsWithoutPositionCreateAndMoveNothing)
{
    Receive(PositionReport(247120860, 91, 181));
    EXPECT_EQ(TargetList.Count(), 0);
    Receive(PositionReport(247120860, 43.5, 7.25));
    Receive(PositionReport(235000001, 44.0, 8.0));
    Receive(PositionReport(247120860, 91, 181));
    ASSERT_EQ(TargetList.Count(), 2);
    Target* target = view.FindTargetById(QStringLiteral("247120860"));
    ASSERT_NE(target, nullptr);
    double lat = 0, lon = 0;
    target->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, 43.5, 1e-6);
    EXPECT_NEAR(lon, 7.25, 1e-6);
    EXPECT_NEAR(target->GetSpeed(), 5.2, 1e-9);
}

// A position report with its motion: speed and course in tenths (1023 and
// 3600 not available), heading in degrees (511 not available).
std::string MovingReport(std::uint32_t mmsi, double latitude, double longitude, std::uint32_t speed,
                         std::uint32_t course, std::uint32_t heading)
{
    aistest::BitWriter bits(168);
    bits.Unsigned(0, 6, 1).Unsigned(8, 30, mmsi).Unsigned(50, 10, speed).Unsigned(116, 12, course);
    bits.Signed(61, 28, static_cast<std::int32_t>(std::lround(longitude * 600000)));
    bits.Signed(89, 27, static_cast<std::int32_t>(std::lround(latitude * 600000)));
    bits.Unsigned(128, 9, heading);
    return aistest::VdmSentence(bits);
}

// What a report leaves out is never what another vessel sent just before:
// a listed target keeps its own last course and speed and gets no heading,
// and a new one starts without the other vessel's motion.
TEST_F(NmeaEventsTest, ValuesAReportLeavesOutNeverComeFromAnotherVessel)
{
    Receive(MovingReport(710000001, -23.0, -43.0, 52, 1234, 511));
    Receive(MovingReport(710000002, -23.1, -43.1, 100, 450, 200));
    Receive(MovingReport(710000001, -23.01, -43.01, 1023, 3600, 511));
    Receive(MovingReport(710000003, -23.2, -43.2, 1023, 3600, 511));
    ASSERT_EQ(TargetList.Count(), 3);
    const Target* first = view.FindTargetById(QStringLiteral("710000001"));
    ASSERT_NE(first, nullptr);
    double lat = 0, lon = 0;
    first->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -23.01, 1e-6);
    EXPECT_NEAR(first->GetSpeed(), 5.2, 1e-9);
    EXPECT_NEAR(first->GetCourse(), 123.4, 1e-9);
    EXPECT_FALSE(first->CourseValid);
    EXPECT_FALSE(first->SpeedValid);
    EXPECT_FALSE(first->HeadingValid);
    const Target* second = view.FindTargetById(QStringLiteral("710000002"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->HeadingValid);
    EXPECT_NEAR(second->GetCourse(), 45.0, 1e-9);
    const Target* third = view.FindTargetById(QStringLiteral("710000003"));
    ASSERT_NE(third, nullptr);
    EXPECT_FALSE(third->HeadingValid);
    EXPECT_NE(third->GetCourse(), 45.0);
    EXPECT_NE(third->GetSpeed(), 10.0);
}

TEST_F(NmeaEventsTest, StaticDataRenamesOnlyListedTargetsAndOnlyWithAName)
{
    Receive(StaticData(710000001, "NUNCA VISTO"));
    Receive(ClassBName(710000002, "NEM ESTE"));
    EXPECT_EQ(TargetList.Count(), 0);

    Receive(PositionReport(710000001, -23.0, -43.1));
    Receive(PositionReport(710000002, -23.1, -43.2));
    Receive(StaticData(710000001, "BOA VIAGEM"));
    Receive(ClassBName(710000002, "VELEIRO"));
    Target* a = view.FindTargetById(QStringLiteral("710000001"));
    Target* b = view.FindTargetById(QStringLiteral("710000002"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), QStringLiteral("BOA VIAGEM"));
    EXPECT_EQ(a->CallSign, "PU1234");
    EXPECT_EQ(b->GetName(), QStringLiteral("VELEIRO"));

    // Names of nothing but padding or blanks keep the names shown.
    Receive(StaticData(710000001, "@@@@"));
    Receive(ClassBName(710000002, "    "));
    EXPECT_EQ(a->GetName(), QStringLiteral("BOA VIAGEM"));
    EXPECT_EQ(b->GetName(), QStringLiteral("VELEIRO"));
}

TEST_F(NmeaEventsTest, WithoutChartWindowListedTargetsMoveButNoneIsCreated)
{
    const std::string first = "!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A";
    window.view = nullptr;
    Receive(first);
    EXPECT_EQ(TargetList.Count(), 0);
    window.view = &view;
    Receive(first);
    ASSERT_EQ(TargetList.Count(), 1);
    Target* target = TargetList.Get(0);
    EXPECT_EQ(target->GetName(), QStringLiteral("371798000"));
    target->SetPosition(0, 0);
    window.view = nullptr;
    Receive(first);
    double lat = 0, lon = 0;
    target->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, 48.381633, 1e-6);
    EXPECT_NEAR(lon, -123.395383, 1e-6);
}

// Bursts of reports only mark the chart windows; the navigation cycle
// repaints them once per update (the port offers the events nothing else).
TEST_F(NmeaEventsTest, TwoHundredReportsInASecondOnlyMarkTheWindows)
{
    Receive("!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A");
    window.marks = 0;
    for (int i = 0; i < 200; ++i) {
        clock.Advance(5);
        Receive("!AIVDM,1,1,,A,15RTgt0PAso;90TKcjM8h6g208CQ,0*4A");
    }
    EXPECT_EQ(TargetList.Count(), 1);
    EXPECT_EQ(window.marks, 200);
}

// Reports find their vessel whatever happened to the list in between: a
// target removed (as silent ones are), the rest shifted, a new one appended.
TEST_F(NmeaEventsTest, ReportsFindTheirTargetAfterTheListChanged)
{
    for (std::uint32_t i = 1; i <= 3; ++i)
        Receive(PositionReport(710000000 + i, -23.0 + i * 0.01, -43.0));
    ASSERT_EQ(TargetList.Count(), 3);
    Target* second = TargetList.Get(1);
    ASSERT_TRUE(view.RemoveTarget(0));
    Receive(PositionReport(710000002, -23.5, -43.5));
    Receive(PositionReport(710000004, -23.6, -43.6));
    Receive(PositionReport(710000001, -23.7, -43.7));  // listed again, as new
    ASSERT_EQ(TargetList.Count(), 4);
    EXPECT_EQ(TargetList.Get(0), second);
    double lat = 0, lon = 0;
    second->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -23.5, 1e-6);
    EXPECT_EQ(view.FindTargetById(QStringLiteral("710000001")), TargetList.Get(3));
    EXPECT_EQ(view.FindTargetById(QStringLiteral("710000004")), TargetList.Get(2));
}

TEST_F(NmeaEventsTest, RadarTargetFollowsItsSlotFromTheOwnShip)
{
    ASSERT_TRUE(OwnVessel.SetPosition(-23.0, -43.0, 4));
    Sentence("GPRMC,123519,A,2300.000,S,04300.000,W,0.0,0.0,230394,,");  // radar offsets need a fix
    Sentence("RATTM,07,1.0,0.0,T,5.0,90.0,T,,,N,,T,,,A");
    Target* target = view.FindTargetById(QStringLiteral("TTM7"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsTtm);
    EXPECT_EQ(target->GetName(), QStringLiteral("TTM7"));
    double lat = 0, lon = 0;
    target->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -23.0 + 1.0 / 60, 1e-4);
    EXPECT_NEAR(lon, -43.0, 1e-6);
    EXPECT_DOUBLE_EQ(target->GetSpeed(), 5.0);
    EXPECT_DOUBLE_EQ(target->GetCourse(), 90.0);

    Sentence("RATTM,07,2.0,0.0,T,6.0,80.0,T,,,N,,T,,,A");
    EXPECT_EQ(TargetList.Count(), 1);
    target->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -23.0 + 2.0 / 60, 1e-4);
    EXPECT_DOUBLE_EQ(target->GetSpeed(), 6.0);
}

// A radar echo of a vessel that AIS reports as well is dropped once an AIS
// target lies less than 0.01 nautical miles from it; one farther off keeps it.
TEST_F(NmeaEventsTest, RadarEchoOfAnAisVesselGoesWhenTheAisTargetComes)
{
    ASSERT_TRUE(OwnVessel.SetPosition(-23.0, -43.0, 4));
    Sentence("GPRMC,123519,A,2300.000,S,04300.000,W,0.0,0.0,230394,,");
    Sentence("RATTM,07,1.0,0.0,T,5.0,90.0,T,,,N,,T,,,A");
    Target* echo = view.FindTargetById(QStringLiteral("TTM7"));
    ASSERT_NE(echo, nullptr);
    double lat = 0, lon = 0;
    echo->GetPositionDegrees(lat, lon);

    Receive(PositionReport(710000002, lat + 0.02 / 60, lon));
    EXPECT_NE(view.FindTargetById(QStringLiteral("TTM7")), nullptr);
    EXPECT_EQ(TargetList.Count(), 2);

    Receive(PositionReport(710000003, lat + 0.005 / 60, lon));
    EXPECT_EQ(view.FindTargetById(QStringLiteral("TTM7")), nullptr);
    EXPECT_NE(view.FindTargetById(QStringLiteral("710000002")), nullptr);
    EXPECT_NE(view.FindTargetById(QStringLiteral("710000003")), nullptr);
    EXPECT_EQ(TargetList.Count(), 2);
}

TEST_F(NmeaEventsTest, RoutesComeOnceWithTheirKnownWaypoints)
{
    // A GPS in demo mode sends its empty route every 2 s: no route.
    for (int i = 0; i < 10; ++i)
        Receive("$GPRTE,1,1,c,*37");
    EXPECT_EQ(RouteList.Count(), 0);

    // Ten cycles of the same waypoints and route give one of each.
    for (int i = 0; i < 10; ++i) {
        Sentence("GPWPL,4807.038,N,01131.000,E,WPT1");
        Sentence("GPWPL,4808.000,N,01132.000,E, WPT2 ");
        Sentence("GPRTE,2,1,c,R1,WPT1,NOWHERE");
        Sentence("GPRTE,2,2,c,R1,WPT2");
    }
    ASSERT_EQ(WaypointList.Count(), 2);
    ASSERT_EQ(RouteList.Count(), 1);
    Route* route = RouteList.GetAt(0);
    EXPECT_EQ(route->GetName(), QStringLiteral("R1"));
    ASSERT_EQ(route->WaypointCount(), 2);
    EXPECT_EQ(route->WaypointAt(0)->GetName(), QStringLiteral("WPT1"));
    EXPECT_EQ(route->WaypointAt(1)->GetName(), QStringLiteral("WPT2"));

    // Sent again unchanged, they change nothing.
    const int marks = window.marks;
    Sentence("GPWPL,4807.038,N,01131.000,E,WPT1");
    Sentence("GPRTE,1,1,c,R1,WPT1,WPT2");
    EXPECT_EQ(window.marks, marks);

    // A waypoint sent again at another place moves; the route follows.
    Sentence("GPWPL,4809.000,N,01131.000,E,WPT1");
    double lat = 0, lon = 0;
    route->WaypointAt(0)->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, 48.15, 1e-9);
    EXPECT_EQ(WaypointList.Count(), 2);

    // The same route sent with other waypoints is updated in place.
    Sentence("GPRTE,1,1,c,r1,WPT2,WPT1,WPT2");
    ASSERT_EQ(RouteList.Count(), 1);
    EXPECT_EQ(route->WaypointCount(), 3);
}

TEST_F(NmeaEventsTest, RouteNameSentenceRenamesOnlyThatRoute)
{
    Sentence("GPWPL,4807.038,N,01131.000,E,A");
    Sentence("GPRTE,1,1,c,01,A");
    Sentence("GPRTE,1,1,c,02,A");
    ASSERT_EQ(RouteList.Count(), 2);
    window.view = nullptr;  // renaming needs no chart window
    Sentence("PFEC,GPrtc, 01 ,Baia");
    EXPECT_EQ(RouteList.GetAt(0)->GetName(), QStringLiteral("BAIA"));  // the unit's upper case
    EXPECT_EQ(RouteList.GetAt(1)->GetName(), QStringLiteral("02"));
}

// Units in demo mode send an empty route every 2 s ("$GPRTE,1,1,c,*37"),
// others one named "0" without waypoints: no log of the data adds a route.
TEST_F(NmeaEventsTest, NoReceiverLogAddsAnEmptyRoute)
{
    VELMORA_REQUIRE_DATA(root, "nmea");
    int routesSent = 0;
    nmea.SetHandler([&](int code, const SentenceEvent& e) {
        routesSent += e.kind == KIND_RTE;
        return events.OnNmeaEvent(code, e);
    });
    QDirIterator it(root, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    int logs = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        SCOPED_TRACE(path.toStdString());
        testsupport::EmptyObjectLists();
        ReceiveLog(path);
        EXPECT_EQ(RouteList.Count(), 0);
        EXPECT_EQ(WaypointList.Count(), 0);
        ++logs;
    }
    EXPECT_GT(logs, 0);
    EXPECT_GT(routesSent, 0);  // the logs do send routes
}

TEST(NmeaEventsNames, BlanksAndControlCharactersTrimmed)
{
    const struct {
        std::string in;
        const char* out;
    } cases[] = {{" WPT1 ", "WPT1"}, {"\tA B\r\n", "A B"}, {"\x01X\x7f", "X"}, {"", ""}, {"   ", ""},
                 {"Ma\xe7\xe3", "Maçã"}};
    for (const auto& c : cases)
        EXPECT_EQ(NmeaEvents::TrimmedName(c.in), QString::fromUtf8(c.out)) << c.in;
}

} // namespace
