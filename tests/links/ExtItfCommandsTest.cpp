// The companion program's lines: the key rules, the own ship's fix, targets
// and radar offsets, zones with bounded counts and checked indices, charts,
// and sentences passed to the NMEA input without disturbing its fix.
#include "ClockDouble.h"
#include "links/ExtItfCommands.h"
#include "links/ExtItfFields.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "platform/Numbers.h"
#include "shell/GpsFix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

// The fake view's record of one target. AddTarget fills it whole, the other setters change single
// fields, and tests read it back directly, so a field that a line leaves out must still hold its
// earlier value.
struct FakeTarget {
    double latitude = 0, longitude = 0, course = 0, speed = 0;
    std::string time;
};
// A circle keeps its centre as vertex 0, so one vertex list serves both kinds and the flag alone
// tells FindZone which kind to report.
struct FakeZone {
    std::vector<std::pair<double, double>> vertices;
    bool circle = false;
    double radius = 0;
};

class FakeView final : public ExtItfView
{
public:
    bool HasTarget(const std::string& name) override { return targets.count(name) > 0; }
    void AddTarget(const std::string& name, double latitude, double longitude, double course,
                   double speed) override
    {
        // Counts creations apart from the map's size: adding a known name again would leave the
        // size unchanged, but not this counter.
        ++added;
        targets[name] = {latitude, longitude, course, speed, {}};
    }
    // The subscript creates a missing entry, here and in the setters below, so a change wrongly
    // sent for an unknown name shows up as an extra target in the map.
    void MoveTarget(const std::string& name, double latitude, double longitude) override
    {
        targets[name].latitude = latitude;
        targets[name].longitude = longitude;
    }
    void SetTargetTime(const std::string& name, const std::string& timeText) override { targets[name].time = timeText; }
    void SetTargetSpeed(const std::string& name, double speed) override { targets[name].speed = speed; }
    void SetTargetCourse(const std::string& name, double course) override { targets[name].course = course; }
    void LoadTrack(const std::string& path) override { calls.push_back("track " + path); }
    void LoadWaypoints(const std::string& path) override { calls.push_back("wpt " + path); }
    // For an unknown name vertexCount is left as the caller set it; only the returned kind says
    // whether the count means anything.
    ZoneKind FindZone(const std::string& name, int& vertexCount) override
    {
        const auto it = zones.find(name);
        if (it == zones.end())
            return ZoneKind::None;
        vertexCount = static_cast<int>(it->second.vertices.size());
        return it->second.circle ? ZoneKind::Circle : ZoneKind::Polygon;
    }
    // The count must be bounded before this call: a negative int cast to size_t becomes a huge
    // size, and assign would throw. The vertices start at 0,0 until SetZoneVertex fills them.
    bool AddBlankZone(const std::string& name, int vertexCount) override
    {
        zones[name].vertices.assign(static_cast<std::size_t>(vertexCount), {0.0, 0.0});
        return true;
    }
    // Both at() calls throw for an unknown zone or an index outside its vertices, so an index
    // passed on unchecked fails the test instead of being absorbed.
    void SetZoneVertex(const std::string& name, int index, double latitude, double longitude) override
    {
        zones.at(name).vertices.at(static_cast<std::size_t>(index)) = {latitude, longitude};
    }
    // The zone must already exist, and needs at least one vertex when a centre is given. An absent
    // centre or radius leaves the stored one alone, which lets a line change just one of them.
    void SetZoneCircle(const std::string& name, std::optional<std::pair<double, double>> centre,
                       std::optional<double> radius) override
    {
        FakeZone& z = zones.at(name);
        z.circle = true;
        if (centre)
            z.vertices.at(0) = *centre;
        if (radius)
            z.radius = *radius;
    }
    void OpenCatalogChart(const std::string& identifier) override { calls.push_back("chart " + identifier); }
    void GoToPosition(double latitude, double longitude) override
    {
        calls.push_back("goto " + FormatDecimal(latitude, 3) + " " + FormatDecimal(longitude, 3));
    }

    std::map<std::string, FakeTarget> targets;
    std::map<std::string, FakeZone> zones;
    std::vector<std::string> calls;
    int added = 0;
};

// The optionals keep "not in the line" apart from zero, since 0 is a real latitude, speed and
// course.
struct AppliedFix {
    bool valid;
    std::optional<std::pair<double, double>> position;
    std::optional<double> speed, course;
    double variation;
};

// Stands in for the application around the commands. Its answers are plain members that a test
// changes between batches, and what the commands apply is recorded. The NMEA input is a real Nmea
// object, so sentences passed to it are truly decoded.
class FakeHost final : public ExtItfHost
{
public:
    int OwnPositionMode() override { return mode; }
    void OwnPosition(double& latitude, double& longitude) override
    {
        latitude = ownLatitude;
        longitude = ownLongitude;
    }
    bool GpsLossDeadReckoning() override { return deadReckoning; }
    void ApplyGpsFix(bool valid, std::optional<std::pair<double, double>> position, std::optional<double> speed,
                     std::optional<double> course, double variation) override
    {
        fixes.push_back({valid, position, speed, course, variation});
    }
    std::string GpsSerialPort() override { return port; }
    Nmea* NmeaInput() override { return &nmea; }
    ExtItfView* ActiveView() override { return hasView ? &view : nullptr; }
    void RefreshChartWindows() override { ++refreshes; }

    int mode = ExtItfCommands::kGpsMode;
    // The base for radar offsets, returned by OwnPosition; the expected R1 and R2 positions are
    // computed from these two values.
    double ownLatitude = -23.5, ownLongitude = -46.6;
    bool deadReckoning = false;
    std::string port = "TCPIP";
    bool hasView = true;
    FakeView view;
    Nmea nmea;
    std::vector<AppliedFix> fixes;
    int refreshes = 0;
};

// What the input object offered its monitor: the fed sentences.
class FedLog final : public NmeaMonitor
{
public:
    void AddLogLine(const std::string& line) override { lines.push_back(line); }
    void ShowLastSentence(const std::string&) override {}
    void ShowStatus(const std::string&) override {}
    void ShowFix(double, double, const QDateTime&) override {}
    std::vector<std::string> lines;
};

// The checksum covers the body alone, without the start character or the asterisk. The start is a
// parameter because AIS sentences begin with '!' and the GPS ones with '$'.
std::string Sentence(char start, const std::string& body)
{
    return start + body + "*" + NmeaChecksum(body);
}

class ExtItfCommandsTest : public ::testing::Test
{
protected:
    // One call is one batch: all its lines are handled first, then Finish runs once. Tests that
    // count refreshes depend on this.
    void Lines(std::initializer_list<const char*> lines)
    {
        for (const char* line : lines)
            commands.HandleLine(line);
        commands.Finish();
    }
    // Members are built in this order and destroyed in reverse: the clock double is in place
    // before the host and its Nmea, and commands, which is given the host, goes first.
    ClockDouble clock;
    FakeHost host;
    ExtItfCommands commands{host};
};

TEST(ExtItfFieldsTest, KeysMatchWholeAndNumbersOnlyWhenTheyAreNumbers)
{
    // a key inside another key's name is not that key
    ExtItfFields f = ExtItfFields::Parse("OBJ=ALVO,DLAT=0.01,LAT=-20,DLON=1,LON=-40");
    // A plain search for "LAT=" would stop inside "DLAT=0.01" and give 0.01; the offset keys come
    // first in the line to catch that.
    EXPECT_EQ(f.Latitude, -20.0);
    EXPECT_EQ(f.DeltaLatitude, 0.01);
    EXPECT_EQ(f.Longitude, -40.0);
    EXPECT_EQ(f.DeltaLongitude, 1.0);
    EXPECT_EQ(f.Object, "ALVO");

    f = ExtItfFields::Parse("LAT=,LON=12,5,SOG=fast,COG=1e999,NUM=-1,XNOME=a,NOME=b");
    // An empty value is absent, not 0, which would place the object on the equator.
    EXPECT_FALSE(f.Latitude);
    EXPECT_EQ(f.Longitude, 12.0);  // the comma ends the value
    EXPECT_FALSE(f.Speed);
    EXPECT_FALSE(f.Course);        // not finite
    EXPECT_EQ(f.Number, -1.0);
    EXPECT_EQ(f.Name, "b");
    EXPECT_EQ(f.GpsValid, "A");    // absent

    f = ExtItfFields::Parse("GPSVALID=V,NOME=" + std::string(300, 'x') + ",NOME=second");
    EXPECT_EQ(f.GpsValid, "V");
    // Two rules at once: 300 characters are cut to 255, and the first of two equal keys wins, so
    // "second" is not taken.
    EXPECT_EQ(f.Name, std::string(255, 'x'));
}

TEST(ExtItfFieldsTest, TimeTextNeedsEightAndSixDigits)
{
    // The digits are copied in order, 10 11 2010 and 14 30 00, with separators put in. "10/11/10"
    // is eight characters long but not eight digits, so checking the length alone would let it
    // through.
    const struct { const char* date; const char* time; const char* text; } cases[] = {
        {"10112010", "143000", "10/11/2010 14:30:00"},
        {"1011201", "143000", ""},
        {"10112010", "1430", ""},
        {"10/11/10", "143000", ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtItfTimeText(c.date, c.time), c.text) << c.date << " " << c.time;
}

TEST_F(ExtItfCommandsTest, OwnShipTakesTheFixOnlyInGpsModeOrDeadReckoningAfterALoss)
{
    Lines({"OBJ=NAVE,LAT=-23.5,LON=-46.6,SOG=5,COG=90,GPSVALID=A",
           "OBJ=NAVE,LAT=-23.5,LON=-46.6,SOG=5,COG=90,GPSVALID=V",
           "OBJ=NAVE,SOG=5,DECLMAG=-21.5"});
    ASSERT_EQ(host.fixes.size(), 3u);
    EXPECT_TRUE(host.fixes[0].valid);
    EXPECT_EQ(host.fixes[0].position, std::make_pair(-23.5, -46.6));
    EXPECT_EQ(host.fixes[0].speed, 5.0);
    EXPECT_EQ(host.fixes[0].course, 90.0);
    EXPECT_FALSE(host.fixes[1].valid);
    // what the line leaves out stays absent
    EXPECT_TRUE(host.fixes[2].valid);
    EXPECT_FALSE(host.fixes[2].position);
    EXPECT_FALSE(host.fixes[2].course);
    EXPECT_EQ(host.fixes[2].variation, -21.5);

    // Outside GPS mode the line is ignored until dead reckoning after a loss is on, so the count
    // stays at 3 and then becomes 4.
    host.mode = 1;
    Lines({"OBJ=NAVE,LAT=-23.5,LON=-46.6"});
    EXPECT_EQ(host.fixes.size(), 3u);
    host.deadReckoning = true;
    Lines({"OBJ=NAVE,LAT=-23.5,LON=-46.6"});
    EXPECT_EQ(host.fixes.size(), 4u);

    // the own ship needs no chart window; a command or a wild position does not apply
    host.mode = ExtItfCommands::kGpsMode;
    host.hasView = false;
    Lines({"OBJ=NAVE,LAT=1,LON=2", "OBJ=NAVE,CMDO=CRIA,LAT=1,LON=2", "OBJ=NAVE,LAT=91,LON=2"});
    // Two of the three lines add a fix, 4 + 2 = 6: the one with a command is skipped. Latitude 91
    // is past the pole, so that line's fix still arrives but without a position.
    ASSERT_EQ(host.fixes.size(), 6u);
    EXPECT_FALSE(host.fixes[5].position);
}

TEST_F(ExtItfCommandsTest, OwnShipLinesEverySecondKeepTheNoDataWatchQuiet)
{
    for (int second = 0; second < 30; ++second) {
        clock.Advance(1000);
        Lines({"OBJ=NAVE,LAT=-23.5,LON=-46.6,SOG=5,COG=90"});
        // The fake ApplyGpsFix only records, so it is not what renews this tick. Checking at each
        // second, not just after the loop, makes a single late renewal fail and names the second.
        EXPECT_LE(MonotonicMs() - host.nmea.LastFixTick, GpsFix::kNoDataMs) << second;
    }
}

TEST_F(ExtItfCommandsTest, TargetsAreCreatedMovedAndNeverDuplicated)
{
    Lines({"OBJ=ALVO,NOME=T1,LAT=-23.5,LON=-46.6,SOG=3,COG=45"});
    // count() comes before any subscript, because the subscript would create the missing target
    // and hide the failure.
    ASSERT_TRUE(host.view.targets.count("T1"));
    EXPECT_EQ(host.view.targets["T1"].speed, 3.0);
    Lines({"OBJ=ALVO,NOME=T1,LAT=-23.4,LON=-46.5,DATA=10112010,HORA=143000"});
    EXPECT_EQ(host.view.targets["T1"].latitude, -23.4);
    EXPECT_EQ(host.view.targets["T1"].longitude, -46.5);
    EXPECT_EQ(host.view.targets["T1"].time, "10/11/2010 14:30:00");
    EXPECT_EQ(host.view.targets["T1"].speed, 3.0);  // absent: kept
    // a creation of a known name updates it
    Lines({"obj=x", "OBJ=ALVO,CMDO=CRIA,NOME=T1,LAT=-23.3,LON=-46.4,COG=10"});
    EXPECT_EQ(host.view.added, 1);
    EXPECT_EQ(host.view.targets["T1"].latitude, -23.3);
    EXPECT_EQ(host.view.targets["T1"].course, 10.0);
    // absent or garbled positions move nothing and create nothing
    Lines({"OBJ=ALVO,NOME=T1,LAT=x,LON=-46", "OBJ=ALVO,NOME=T2,SOG=4", "OBJ=ALVO,LAT=1,LON=1"});
    // One unreadable half spoils the whole position: LON=-46 was good, yet the target did not
    // move.
    EXPECT_EQ(host.view.targets["T1"].latitude, -23.3);
    // Neither T2, which had no position, nor the line without a name left an entry.
    EXPECT_EQ(host.view.targets.size(), 1u);
    // a line whose offset key comes first still gives its own latitude
    Lines({"OBJ=alvo,NOME=T3,DLAT=0.01,LAT=-20,LON=-40"});
    EXPECT_EQ(host.view.targets["T3"].latitude, -20.0);
    // no chart window: object lines change nothing
    host.hasView = false;
    Lines({"OBJ=ALVO,NOME=T4,LAT=1,LON=1"});
    EXPECT_FALSE(host.view.targets.count("T4"));
}

TEST_F(ExtItfCommandsTest, RadarTargetsAreOffsetsFromTheOwnShip)
{
    Lines({"OBJ=ARPA,NOME=R1,DLAT=0.01,DLON=0.02"});
    ASSERT_TRUE(host.view.targets.count("R1"));
    EXPECT_DOUBLE_EQ(host.view.targets["R1"].latitude, -23.49);
    // The eastward offset is divided by the cosine of the latitude halfway between -23.5 and
    // -23.49. That gives about 0.0218 degrees; adding 0.02 directly would give -46.58, outside the
    // tolerance.
    const double expected = -46.6 + 0.02 / std::cos(-23.495 * 3.14159265358979323846 / 180);
    EXPECT_NEAR(host.view.targets["R1"].longitude, expected, 0.0005);
    // The unrounded result is about -46.57819, so this exact match shows the longitude rounded to
    // three decimals.
    EXPECT_DOUBLE_EQ(host.view.targets["R1"].longitude, -46.578);
    // near the date line the longitude wraps; without offsets nothing happens
    host.ownLongitude = 179.99;
    // On the equator the cosine is 1, which leaves simple sums: 179.99 + 0.02 = 180.01, wrapped to
    // -179.99.
    host.ownLatitude = 0;
    Lines({"OBJ=ARPA,NOME=R2,DLAT=0,DLON=0.02", "OBJ=ARPA,NOME=R3,LAT=1,LON=1"});
    EXPECT_DOUBLE_EQ(host.view.targets["R2"].longitude, -179.99);
    EXPECT_FALSE(host.view.targets.count("R3"));
}

TEST_F(ExtItfCommandsTest, ZoneCountsAreBoundedAndIndicesChecked)
{
    Lines({"OBJ=AREA,CMDO=CRIA,NOME=Z1,NUM=4"});
    ASSERT_EQ(host.view.zones["Z1"].vertices.size(), 4u);
    Lines({"OBJ=AREA,NOME=Z1,NUM=0,LAT=-23,LON=-46", "OBJ=AREA,NOME=Z1,NUM=1,LAT=-23,LON=-45",
           "OBJ=AREA,NOME=Z1,NUM=2,LAT=-24,LON=-45", "OBJ=AREA,NOME=Z1,NUM=3,LAT=-24,LON=-46"});
    const std::vector<std::pair<double, double>> square{{-23, -46}, {-23, -45}, {-24, -45}, {-24, -46}};
    EXPECT_EQ(host.view.zones["Z1"].vertices, square);
    // the index must name a vertex; a creation never makes a twin
    Lines({"OBJ=AREA,NOME=Z1,NUM=4,LAT=1,LON=1", "OBJ=AREA,NOME=Z1,NUM=-1,LAT=1,LON=1",
           "OBJ=AREA,NOME=Z1,NUM=1.5,LAT=1,LON=1", "OBJ=AREA,NOME=Z1,LAT=1,LON=1",
           "OBJ=AREA,CMDO=CRIA,NOME=Z1,NUM=9"});
    // With four vertices the valid indices are 0 to 3, so 4 is one past the end. A fraction or a
    // missing index is refused too, and the second creation neither resized nor blanked the zone.
    EXPECT_EQ(host.view.zones["Z1"].vertices, square);

    // Each count must be refused before any vertices are allocated; 1501 is one above the largest
    // accepted, 1500. The joined string is a temporary that lives until Lines returns, so its
    // c_str() stays valid.
    for (const char* count : {"0", "-1", "2147483647", "1501", "2.5", "x"})
        Lines({("OBJ=AREA,CMDO=CRIA,NOME=Z2,NUM=" + std::string(count)).c_str()});
    EXPECT_FALSE(host.view.zones.count("Z2"));
    Lines({"OBJ=AREA,CMDO=CRIA,NOME=Z2,NUM=1500"});
    EXPECT_EQ(host.view.zones["Z2"].vertices.size(), 1500u);
}

TEST_F(ExtItfCommandsTest, CircleZonesTakeCentreAndRadius)
{
    Lines({"OBJ=AREA,CMDO=CRIA,NOME=C1,RAD=0.5,LAT=-23,LON=-46", "OBJ=AREA,CMDO=CRIA,NOME=C2,RAD=0.5",
           "OBJ=AREA,CMDO=CRIA,NOME=C3,RAD=-1,LAT=-23,LON=-46"});
    ASSERT_TRUE(host.view.zones["C1"].circle);
    EXPECT_EQ(host.view.zones["C1"].vertices.at(0), std::make_pair(-23.0, -46.0));
    EXPECT_EQ(host.view.zones["C1"].radius, 0.5);
    // A new circle needs a centre as well as a radius, and a negative radius creates nothing.
    EXPECT_FALSE(host.view.zones.count("C2"));
    EXPECT_FALSE(host.view.zones.count("C3"));
    Lines({"OBJ=AREA,NOME=C1,RAD=2", "OBJ=AREA,NOME=C1,LAT=-22,LON=-45"});
    EXPECT_EQ(host.view.zones["C1"].radius, 2.0);
    // Without NUM a position moves a circle's centre, while for a polygon it is ignored. The
    // radius of 2 from the line before survives the move.
    EXPECT_EQ(host.view.zones["C1"].vertices.at(0), std::make_pair(-22.0, -45.0));
}

TEST_F(ExtItfCommandsTest, FilesChartsAndOtherCommands)
{
    Lines({"OBJ=RASTRO,CMDO=CARREGA,NOME=/tmp/a.trk", "OBJ=WPT,CMDO=CARREGA,NOME=/tmp/b.wpt",
           "OBJ=CARTA,CMDO=CARREGA,NOME=BR1511", "OBJ=CARTA,CMDO=CENTRA,LAT=-23.5,LON=-46.5",
           "OBJ=CARTA,CMDO=CENTRA,LAT=-23.5", "OBJ=RASTRO,NOME=/tmp/c.trk", "OBJ=WPT,CMDO=carrega,NOME=x",
           "OBJ=NAVIO,CMDO=CRIA,NOME=x", "", ",,,===,"});
    // Four of the ten lines act. The others lack a longitude or a command, name an unknown object,
    // hold no fields, or spell the command in lower case: object names match in any case, commands
    // do not.
    EXPECT_EQ(host.view.calls, (std::vector<std::string>{"track /tmp/a.trk", "wpt /tmp/b.wpt", "chart BR1511",
                                                          "goto -23.500 -46.500"}));
    // The refresh belongs to the batch, not to the line: four lines acted, one refresh followed.
    EXPECT_EQ(host.refreshes, 1);
}

TEST_F(ExtItfCommandsTest, SentencesReachTheInputAndObjectLinesLeaveItsFix)
{
    FedLog fed;
    host.nmea.SetMonitor(&fed);
    const std::string rmc = Sentence('$', "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    const std::string vtg = Sentence('$', "GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    const std::string vdm = Sentence('!', "AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0");
    Lines({rmc.c_str()});
    EXPECT_TRUE(host.nmea.FixValid);
    // NMEA writes degrees and minutes together: 4807.038 is 48 + 7.038 / 60 = 48.1173.
    EXPECT_NEAR(host.nmea.Latitude, 48.1173, 1e-4);
    Lines({"OBJ=ALVO,NOME=T1,LAT=1,LON=1", vtg.c_str(), "OBJ=AREA,CMDO=CRIA,NOME=Z,NUM=3"});
    EXPECT_TRUE(host.nmea.FixValid);
    EXPECT_NEAR(host.nmea.Latitude, 48.1173, 1e-4);
    // Only the RMC and VTG sentences were fed; the object lines around them never reach the input.
    ASSERT_EQ(fed.lines.size(), 2u);
    // Searches within the logged line, so the test does not depend on anything the log adds around
    // the sentence.
    EXPECT_NE(fed.lines[0].find(rmc), std::string::npos);

    // "EXT" counts too, in any case
    host.port = "ext";
    Lines({vtg.c_str()});
    EXPECT_EQ(fed.lines.size(), 3u);

    // with a serial GPS, or the own ship not on the GPS, only AIS passes
    for (const auto& [mode, port] : {std::pair{4, "COM1"}, std::pair{1, "TCPIP"}}) {
        host.mode = mode;
        host.port = port;
        fed.lines.clear();
        // The target named VDM checks that an object line is not taken for an AIS sentence because
        // those letters appear in it.
        Lines({rmc.c_str(), vtg.c_str(), vdm.c_str(), "OBJ=ALVO,NOME=VDM,LAT=1,LON=1"});
        ASSERT_EQ(fed.lines.size(), 1u) << port;
        EXPECT_NE(fed.lines[0].find(vdm), std::string::npos);
    }
    // The log is a local destroyed before the fixture's host, so the input must let go of it here
    // or keep a dangling pointer.
    host.nmea.SetMonitor(nullptr);
}

} // namespace
