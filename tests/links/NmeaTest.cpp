// The input object's dispatching: what each kind changes, what reaches the
// owner, AIS assembly, time-outs, depth and heading polling.
#include "ClockDouble.h"
#include "geo/Geopoint.h"
#include "links/GpsMonitor.h"
#include "links/Nmea.h"
#include "links/Serialdevice.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A snapshot of one handler call. The payload is copied while the call runs, because the input has
// emptied VdmPayload again by the time a test looks at it.
struct OwnerCall
{
    int kind;
    std::string text;
    std::string vdmPayload;
};

// Drives the input without a port or a thread. Receive builds the event, OnPortMessage parses it,
// and whatever the input passes on to its owner lands in calls through the handler set in SetUp.
// An empty calls therefore means that the owner was told nothing, even where the input's own
// fields changed. GoogleTest builds a new fixture for each test, so neither fixes nor pending
// fragments carry over from one test to the next.
class NmeaDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler captures this, which holds because nmea and calls live in the same fixture.
        // It also checks the code, so a time-out passed to the owner as a call would fail the test
        // that caused it.
        nmea.SetHandler([this](int code, const SentenceEvent& e) {
            EXPECT_EQ(code, NMEA_DATA);
            calls.push_back({e.kind, e.text, nmea.VdmPayload});
            return 1;
        });
        nmea.Subscribe(NMEA_DATA);
    }
    // A sentence as a read thread hands it over: from the formatter on.
    void Receive(int kind, const std::string& text)
    {
        // The text starts at the formatter, without "$" and talker, and gets the CR LF of a real
        // line. The received member stays unset, as these tests look at parsing and not at
        // logging.
        SentenceEvent e;
        e.kind = kind;
        e.text = text + "\r\n";
        e.portName = "COM3";
        nmea.OnPortMessage(NMEA_DATA, e);
    }
    ClockDouble clock;
    Nmea nmea;
    std::vector<OwnerCall> calls;
};

TEST_F(NmeaDispatch, FixSentencesAndUseVdo)
{
    // Status V and quality 0 both parse but leave no fix. A GLL without a status field counts as
    // valid: 4916.45 N becomes 49 + 16.45 / 60 = 49.274167.
    Receive(KIND_GLL, "GLL,4916.45,N,12311.12,W,225444,V");
    EXPECT_FALSE(nmea.FixValid);
    Receive(KIND_GGA, "GGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,");
    EXPECT_FALSE(nmea.FixValid);
    Receive(KIND_GLL, "GLL,4916.45,N,12311.12,W");
    EXPECT_TRUE(nmea.FixValid);
    // FixSeen is separate from FixValid: a GLL fix sets the second and leaves the first alone.
    EXPECT_FALSE(nmea.FixSeen);
    EXPECT_NEAR(nmea.Latitude, 49.274167, 1e-6);

    // With UseVDO set, the position, course and speed sentences no longer move the own ship. The
    // latitude stays the GLL's and the speed stays 0, although RMC carries 22.4 and VTG 5.5.
    nmea.UseVDO = true;
    Receive(KIND_RMC, "RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    Receive(KIND_GGA, "GGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");
    Receive(KIND_VTG, "VTG,054.7,T,034.4,M,005.5,N,010.2,K");
    EXPECT_NEAR(nmea.Latitude, 49.274167, 1e-6);
    EXPECT_EQ(nmea.SpeedKnots, 0);
    // The last text and time of a kind are recorded even when its values are ignored, and the text
    // keeps its CR LF.
    EXPECT_EQ(LastSentenceText[LAST_VTG], "VTG,054.7,T,034.4,M,005.5,N,010.2,K\r\n");
    EXPECT_EQ(LastSentenceTime[LAST_RMC], clock.LocalNow());
    EXPECT_TRUE(calls.empty());
}

TEST_F(NmeaDispatch, FixExpiresTenSecondsAfterTheLastPosition)
{
    Receive(KIND_RMC, "RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    ASSERT_TRUE(nmea.FixValid);
    nmea.LastError = "COM3";
    // The time is in milliseconds. The VTG at 9000 renews the speed but not the fix, so the next
    // one, at 9000 + 1001 = 10001 after the RMC, finds the position older than ten seconds.
    clock.Advance(9000);
    Receive(KIND_VTG, "VTG,054.7,T,034.4,M,005.5,N,010.2,K");  // course and speed, no fix
    EXPECT_TRUE(nmea.FixValid);
    EXPECT_DOUBLE_EQ(nmea.SpeedKnots, 5.5);
    clock.Advance(1001);
    Receive(KIND_VTG, "VTG,054.7,T,034.4,M,005.5,N,010.2,K");
    EXPECT_FALSE(nmea.FixValid);
    // LastError was set by hand above; sentences coming in again clear it.
    EXPECT_TRUE(nmea.LastError.empty());
}

TEST_F(NmeaDispatch, SilenceAndErrorsClearTheState)
{
    Receive(KIND_RMC, "RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    nmea.FixSeen = true;
    Receive(KIND_TTM, "TTM,03,2.0,90,T,5.0,180,T,,,N");
    // Target number 03 is kept at index 2, one below its number.
    ASSERT_TRUE(nmea.TtmTargets[2].valid);
    SentenceEvent e;
    e.portName = "COM3";
    // A time-out event needs no kind or text. It drops the fix and the radar targets together, and
    // the port's name becomes LastError.
    EXPECT_EQ(nmea.OnPortMessage(NMEA_TIMEOUT, e), 1);
    EXPECT_FALSE(nmea.FixValid);
    EXPECT_FALSE(nmea.TtmTargets[2].valid);
    EXPECT_EQ(nmea.LastError, "COM3");
}

TEST_F(NmeaDispatch, AisAssemblyPerSequenceId)
{
    // The fields after VDM are the number of fragments, this fragment's number, the sequence id,
    // the channel, the payload and the fill bits. The first of two is held back under id 3 and the
    // owner hears nothing yet.
    Receive(KIND_VDM, "VDM,2,1,3,A,55P5TL01VIaAL@7WKO@mBplU@<PDhh000000001S;AJ::4A80?4i@E53,0");
    EXPECT_TRUE(calls.empty());
    // a one-part message between the two fragments is reported at once and
    // does not break the assembly
    Receive(KIND_VDM, "VDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0");
    Receive(KIND_VDM, "VDM,2,2,3,A,1@0000000000000,2");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].vdmPayload, "13u=gHP3CWPlvs2Q8sHW:5fD0h6a");
    // The joined payload is the two fragments' payloads end to end, in fragment order, with
    // nothing of the one-part message between them.
    EXPECT_EQ(calls[1].vdmPayload,
              "55P5TL01VIaAL@7WKO@mBplU@<PDhh000000001S;AJ::4A80?4i@E531@0000000000000");
    EXPECT_EQ(calls[1].kind, KIND_VDM);
    // The payload lasts for the handler call only, so an owner that needs it later must copy it
    // there.
    EXPECT_TRUE(nmea.VdmPayload.empty());

    // another sequence id, a missing fragment or a fragment without its first
    // one complete nothing
    calls.clear();
    Receive(KIND_VDM, "VDM,2,1,4,A,55P5TL01VIaAL@7WKO@mBplU@<PDhh,0");
    Receive(KIND_VDM, "VDM,2,2,5,A,1@0000000000000,2");
    // Id 6 goes from fragment 1 to fragment 3, so the last one finds a gap and completes nothing.
    // Neither this nor the stray fragment of id 5 disturbs id 4, which is still waiting for its
    // second part.
    Receive(KIND_VDM, "VDM,3,1,6,A,55P5TL01VIaAL@7WKO@mBplU@<PDhh,0");
    Receive(KIND_VDM, "VDM,3,3,6,A,1@0000000000000,2");
    Receive(KIND_VDM, "VDM,2,2,4,A,1@0000000000000,2");  // 4 is still pending: completes
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vdmPayload, "55P5TL01VIaAL@7WKO@mBplU@<PDhh1@0000000000000");
    // At least the lone fragment of id 5 and the out-of-order one of id 6 count as dropped. The
    // bound leaves open whether more are counted.
    EXPECT_GE(nmea.DroppedFragments, 2u);
}

// Own-ship reports of a real AIS transponder (saab-r4.log of the gpsd suite)
// and a real static report (gpsd's sample.aivdm) sent as VDO; the values
// are gpsd's decodings of them.
TEST_F(NmeaDispatch, OwnShipReports)
{
    // Without UseVDO the report is still decoded and passed to the owner, and its heading is kept,
    // but it gives no fix.
    Receive(KIND_VDO, "VDO,1,1,,B,13`kvwO005wJnb0Lfo:@7P8F05`L,0*5B");
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(nmea.FixValid);  // not the position source
    EXPECT_EQ(nmea.VdoHeading, 4);
    EXPECT_EQ(nmea.VdoHeadingValid, 1);

    nmea.UseVDO = true;
    Receive(KIND_VDO, "VDO,1,1,,B,13`kvwO005wJnb0Lfo:@7P8F05`L,0*5B");
    EXPECT_TRUE(nmea.FixValid);
    EXPECT_TRUE(nmea.FixSeen);
    // AIS positions come in 1/10000 minute, so a raw value divided by 600000 gives degrees:
    // 30127913 becomes about 50.21319 N, and the negative longitude is west.
    EXPECT_NEAR(nmea.Latitude, 30127913 / 600000.0, 1e-6);
    EXPECT_NEAR(nmea.Longitude, -4868800 / 600000.0, 1e-6);
    EXPECT_NEAR(nmea.SpeedKnots, 0.5, 1e-9);
    EXPECT_NEAR(nmea.CourseTrue, 3.0, 1e-9);

    calls.clear();
    Receive(KIND_VDO, "VDO,2,1,1,A,55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp8,0*1C");
    // The first half of a static report changes no dimensions; they are taken once the second half
    // has completed the message.
    EXPECT_EQ(nmea.VdoDimensions, (std::array<int, 4>{0, 0, 0, 0}));
    Receive(KIND_VDO, "VDO,2,2,1,A,88888888880,2*25");
    // This differs from VDM, where the owner hears of a message only when it is complete.
    EXPECT_EQ(calls.size(), 2u);  // told of every fragment
    EXPECT_EQ(nmea.VdoDimensions, (std::array<int, 4>{225, 70, 1, 31}));
    EXPECT_TRUE(nmea.FixValid);  // a static report does not touch the fix
}

TEST_F(NmeaDispatch, OwnerHearsOnlyOfWhatParsed)
{
    Receive(KIND_WPL, "WPL,2330.000,S,04630.000,W,HOME");
    // The missing latitude makes the sentence fail. The owner is not called and WplName keeps HOME
    // from the sentence before.
    Receive(KIND_WPL, "WPL,,S,04630.000,W,BROKEN");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(nmea.WplName, "HOME");

    calls.clear();
    // A PFEC line wraps another sentence. The inner one is handled and reported first, then the
    // PFEC itself, which makes two calls. The inner text is put into capitals, so point1 is stored
    // as POINT1.
    Receive(KIND_PFEC, "PFEC,GPwpl,3537.254,N,13944.183,E,point1,,,,*7C");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, KIND_WPL);
    EXPECT_EQ(calls[1].kind, KIND_PFEC);
    EXPECT_EQ(nmea.WplName, "POINT1");
    Receive(KIND_PFEC, "PFEC,GPwpl,,N,13944.183,E,point2");
    Receive(KIND_PFEC, "PFEC,AIcmd,0,35,A,01062011,130711*05");
    // Still two: an inner sentence that fails to parse and a PFEC that wraps none both stay
    // silent.
    EXPECT_EQ(calls.size(), 2u);
    Receive(KIND_PFEC, "PFEC,GPrtc,01,MY ROUTE");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].kind, KIND_RTC);
    EXPECT_EQ(nmea.RenameNew, "MY ROUTE");

    calls.clear();
    // A route is reported once, when its last sentence arrives, with the waypoint names of all its
    // sentences joined by commas.
    Receive(KIND_RTE, "RTE,2,1,c,R1,A,B");
    Receive(KIND_RTE, "RTE,2,2,c,R1,C");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(nmea.RteWaypointNames, "A,B,C");

    calls.clear();
    // A target is given by distance and bearing from the own ship, so without an own position it
    // cannot be placed and is not reported.
    Receive(KIND_TTM, "TTM,03,2.0,90,T,5.0,180,T,,,N");  // no own position yet
    EXPECT_TRUE(calls.empty());
    Receive(KIND_RMC, "RMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W");
    Receive(KIND_TTM, "TTM,03,2.0,90,T,5.0,180,T,,,N");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(NmeaDispatch, FeedSentenceRecognisesByAddress)
{
    // fed lines were checked where they came from (or come without a checksum)
    EXPECT_TRUE(nmea.FeedSentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00"));
    EXPECT_TRUE(nmea.FixValid);
    // The leading "$" may be missing; the kind is read from the address behind the talker.
    EXPECT_TRUE(nmea.FeedSentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K,RMC"));
    EXPECT_DOUBLE_EQ(nmea.SpeedKnots, 5.5);
    // False means that the line was not taken. Depth sentences are refused here although
    // OnPortMessage accepts them.
    EXPECT_FALSE(nmea.FeedSentence("$SDDBT,7.7,f,2.3,M,1.3,F*05"));
    EXPECT_FALSE(nmea.FeedSentence("$GPXTE,A,A,0.10,L,N*6F"));
    EXPECT_TRUE(nmea.FeedSentence("!AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0*1B"));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].vdmPayload, "13u=gHP3CWPlvs2Q8sHW:5fD0h6a");
}

TEST_F(NmeaDispatch, ParseBlockTakesTheFirstOfEachKind)
{
    // The RMC stands last on purpose: its position and its 22.4 knots must win over the GLL's
    // position and the VTG's 5.5 knots, whatever the order in the block.
    const std::string block =
        "$GPGLL,4916.45,N,12311.12,W,225444,A*1D\r\n"
        "$GPVTG,054.7,T,034.4,M,005.5,N,010.2,K*48\r\n"
        "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n";
    EXPECT_TRUE(nmea.ParseBlock(block));
    EXPECT_TRUE(nmea.FixValid);
    EXPECT_NEAR(nmea.Latitude, 48.1173, 1e-6);  // RMC wins
    EXPECT_DOUBLE_EQ(nmea.SpeedKnots, 22.4);
    // A block without a usable sentence returns false and also drops the fix left by the block
    // before.
    EXPECT_FALSE(nmea.ParseBlock("$GPXTE,A,A,0.10,L,N*6F\r\n"));
    EXPECT_FALSE(nmea.FixValid);
}

TEST_F(NmeaDispatch, DepthAndHeadingGoStale)
{
    double depth = 0;
    bool stale = false;
    // The last argument is a correction in metres that is added to a depth without its own offset.
    // Before any depth has come the call returns false.
    EXPECT_FALSE(nmea.GetDepth(depth, 1, stale, 0.5));
    Receive(KIND_DPT, "DPT,,0.4,100.0");  // empty: no depth of 0 m
    EXPECT_FALSE(nmea.GetDepth(depth, 1, stale, 0.5));
    Receive(KIND_DBT, "DBT,36.1,f,11.0,M,6.0,F");
    // Polling itself ages the value. One DBT serves ten fresh reads, the eleventh still returns
    // 11.0 + 0.5 = 11.5 but flags it stale, and the twelfth fails until a new depth arrives.
    for (int i = 1; i <= 11; ++i) {
        ASSERT_TRUE(nmea.GetDepth(depth, 1, stale, 0.5)) << i;
        EXPECT_DOUBLE_EQ(depth, 11.5);
        EXPECT_EQ(stale, i == 11);
    }
    EXPECT_FALSE(nmea.GetDepth(depth, 1, stale, 0.5));
    Receive(KIND_DBT, "DBT,36.1,f,11.0,M,6.0,F");
    Receive(KIND_DPT, "DPT,5.2,-0.5");
    // The DPT is used, with its own offset in place of the caller's correction: 5.2 - 0.5 = 4.7,
    // not 5.2.
    ASSERT_TRUE(nmea.GetDepth(depth, 1, stale, 0.5));
    EXPECT_DOUBLE_EQ(depth, 4.7);

    double heading = 0;
    bool isTrue = false;
    Receive(KIND_HDT, "HDT,,T");
    EXPECT_FALSE(nmea.GetHeading(heading, 1, stale, isTrue));
    Receive(KIND_HDT, "HDT,274.07,T");
    Receive(KIND_HDM, "HDM,270.0,M");
    // Headings last longer than depths: fifteen fresh reads, a stale sixteenth, then failure. The
    // magnetic 270.0 is returned with isTrue false, and once it has run out the earlier true
    // heading does not step in.
    for (int i = 1; i <= 16; ++i) {
        ASSERT_TRUE(nmea.GetHeading(heading, 1, stale, isTrue));
        EXPECT_DOUBLE_EQ(heading, 270.0);
        EXPECT_FALSE(isTrue);
        EXPECT_EQ(stale, i == 16);
    }
    EXPECT_FALSE(nmea.GetHeading(heading, 1, stale, isTrue));
}

TEST(NmeaPorts, NetworkNamesOpenNothing)
{
    Nmea nmea;
    // Set by hand to show that opening a port discards the old fix.
    nmea.FixValid = true;
    QString name = QStringLiteral("tcpip");
    EXPECT_TRUE(nmea.OpenPort(name, 4800));
    // OpenPort takes the name by reference and writes it back in capitals. It reports success for
    // TCPIP although there is no serial device behind it, hence the null port and the handle of
    // -1.
    EXPECT_EQ(name, QStringLiteral("TCPIP"));
    EXPECT_FALSE(nmea.FixValid);
    EXPECT_EQ(nmea.GpsPort(), nullptr);
    EXPECT_EQ(nmea.MainPortHandle(), -1);
    // With no port open there is nowhere to write, so the sentence is refused and not kept for
    // later.
    EXPECT_FALSE(nmea.QueueOutput("$GPAPB,A*00\r\n"));
    QString aux = QStringLiteral("EXT");
    EXPECT_FALSE(nmea.OpenAuxPort(0, aux, 4800));
    std::string rmc;
    EXPECT_FALSE(nmea.GetLastRmc(rmc));

    FixedText<15> setting("com99");  // the settings' text changes with it
    // Opening fails, yet the name is still put into capitals in the caller's own text.
    EXPECT_FALSE(nmea.OpenPort(setting, 4800));
    EXPECT_EQ(setting.view(), "COM99");
    // A callback without an object returns 0 instead of reaching through the null pointer.
    EXPECT_EQ(Nmea::PortCallback(nullptr, NMEA_DATA, SentenceEvent{}), 0);
}

TEST(NmeaPorts, DevicePaths)
{
    // COM numbers start at 1 and ttyS numbers at 0, so COM10 is ttyS9. Device paths pass
    // unchanged, while COM0, a missing or non-numeric number and the network names give an empty
    // path.
    const struct
    {
        const char* name;
        const char* path;
    } cases[] = {{"COM1", "/dev/ttyS0"}, {"com10", "/dev/ttyS9"}, {"COM16", "/dev/ttyS15"},
                 {"/dev/ttyUSB0", "/dev/ttyUSB0"}, {"COM0", ""}, {"COM", ""}, {"TCPIP", ""},
                 {"NULL", ""}, {"COMX", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SerialDevice::DevicePath(QString::fromLatin1(c.name)), QString::fromLatin1(c.path))
            << c.name;
    EXPECT_FALSE(SerialDevice::PortExists(QStringLiteral("TCPIP")));
    EXPECT_FALSE(SerialDevice::PortExists(QStringLiteral("/dev/velmora-no-such-port")));
}

} // namespace

namespace {

// Stands in for the rebroadcast and keeps the queued texts, so that they can be compared character
// by character.
class QueuedSentences : public SentenceRebroadcast
{
public:
    void QueueSentence(const std::string& text) override { queued.push_back(text); }
    std::vector<std::string> queued;
};

TEST(NmeaMonitoring, MonitorAndRebroadcastSeeEverySentence)
{
    ClockDouble clock;
    Nmea nmea;
    GpsMonitor monitor;
    QueuedSentences rebroadcast;
    nmea.SetMonitor(&monitor);
    nmea.SetRebroadcast(&rebroadcast);
    // The event carries the sentence twice: text from the formatter on, for parsing, and received
    // with "$" and talker, for the log and the rebroadcast.
    SentenceEvent e;
    e.kind = KIND_RMC;
    e.text = "RMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D\r\n";
    e.portName = "COM3";
    e.received = "$GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D";
    nmea.OnPortMessage(NMEA_DATA, e);
    // The asterisk marks a sentence without a valid fix; after the valid RMC below, a blank stands
    // in its place.
    EXPECT_EQ(monitor.StatusText(), "RMC *");
    EXPECT_TRUE(monitor.LatitudeText().isEmpty()) << "a void RMC shows no fix";
    nmea.FeedSentence("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    ASSERT_EQ(monitor.LogLines().size(), 2);
    EXPECT_EQ(monitor.LogLines()[0], "S COM3 $GPRMC,123519,V,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*7D")
        << "logged as received, without its CR LF";
    // A fed line is logged with R instead of S and has no port name, which leaves two blanks
    // before the "$".
    EXPECT_EQ(monitor.LogLines()[1], "R  $GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
    EXPECT_EQ(monitor.LastLine(), monitor.LogLines()[1]);
    EXPECT_EQ(monitor.StatusText(), "RMC  ");
    // The expected texts go through the program's own formatting, so the test does not depend on
    // the decimal point in use. 4807.038 is 48 + 7.038 / 60 = 48.1173.
    EXPECT_EQ(monitor.LatitudeText(), DisplayDecimalPoint(Latitude(48.1173).Format(3)));
    EXPECT_EQ(monitor.LongitudeText(), DisplayDecimalPoint(Longitude(11.516666666666667).Format(3)));
    // The time shown is the local clock's, not the 123519 in the sentence.
    EXPECT_EQ(monitor.TimeText(), LocalNow().toString(QStringLiteral("HH:mm:ss")));
    ASSERT_EQ(rebroadcast.queued.size(), 2u);
    // other installations get the sentences as they came, talker and checksum included
    EXPECT_EQ(rebroadcast.queued[0], e.received);
    EXPECT_EQ(rebroadcast.queued[1], "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");

    SentenceEvent failure;
    failure.portName = "COM3";
    // An error is also handled as a time-out, so one event writes two log lines, the error first.
    nmea.OnPortMessage(NMEA_ERROR, failure);
    EXPECT_EQ(monitor.LogLines()[2], "NME_OnError");
    EXPECT_EQ(monitor.LogLines()[3], "NME_OnTimeout");
}

} // namespace
