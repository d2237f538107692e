// The autopilot output: the sentence set of a period (fields, limits,
// identifiers, checksums), rebuilt against recorded navigation and decoded by
// an outside NMEA decoder, and its bytes on a pseudo-terminal of its own or
// through the GPS port.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "PtySupport.h"
#include "TestSupport.h"
#include "links/AutoPilot.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "traffic/Vessel.h"

namespace {

// Builds autopilot sentence sets from a fixed scene or from recorded fixes, cuts them into lines
// and checks single fields as well as the form of the whole sentence. Recorded sets also go
// through the gpsdecode program as a second opinion. The last tests send the same sets through a
// pseudo-terminal and compare the bytes read on its master side with a set built afresh from the
// same input, so that input must stay unchanged between sending and comparing.
std::vector<std::string> Lines(const std::string& set)
{
    std::vector<std::string> out;
    std::size_t from = 0;
    // The step of 2 passes over CR LF. A tail without it is not returned, and from then stays
    // short of the set's size, which the check below reports.
    for (std::size_t at; (at = set.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(set.substr(from, at - from));
    EXPECT_EQ(from, set.size()) << "the set ends with a whole line";
    return out;
}

// Compares only the start of each line and returns the first match without its CR LF, or an empty
// string if the set has no such sentence.
std::string Find(const std::string& set, const std::string& address)
{
    for (const std::string& line : Lines(set))
        if (line.rfind(address, 0) == 0)
            return line;
    return {};
}

// Field i of a sentence (0 = address).
std::string Field(const std::string& sentence, std::size_t i)
{
    const NmeaFields f(sentence);
    return std::string(f[i]);
}

double Number(const std::string& text)
{
    double v = 0;
    // A text that does not parse marks the test as failed but lets it run on, so the caller's own
    // comparison is still reported.
    EXPECT_TRUE(ParseDecimal(text, v)) << text;
    return v;
}

// A sentence as the line carries it: "$", printable ASCII, a checksum that
// matches and at most 82 characters with CR LF.
void ExpectWellFormed(const std::string& line)
{
    EXPECT_EQ(line.substr(0, 3), "$GP") << line;
    // Lines has taken off CR LF, so 2 is added back: the text itself may have 80 characters.
    EXPECT_LE(line.size() + 2, 82u) << line;
    for (const char c : line)
        EXPECT_TRUE(c >= 0x20 && c <= 0x7e) << line;
    const std::size_t star = line.rfind('*');
    // Leaves this helper only, not the test that called it. It keeps the position arithmetic below
    // from working on npos.
    ASSERT_NE(star, std::string::npos) << line;
    // The star and two checksum digits must be the last three characters.
    EXPECT_EQ(star + 3, line.size()) << line;
    EXPECT_TRUE(ChecksumMatches(std::string_view(line).substr(1))) << line;
}

// An eastbound leg along the equator, one degree or about 60 nm long, with the ship at its start.
// The input points at the ship and destination of the same object, so a copied Scene would still
// refer to those of the first one.
struct Scene
{
    Vessel ship;
    WayPoint destination{0.0, 1.0, 0, QStringLiteral("Destino")};
    NavigationInput input;

    Scene()
    {
        ship.SetPosition(0.0, 0.0, 4);
        ship.SetLegOrigin(0.0, 0.0);
        input.Ship = &ship;
        input.Destination = &destination;
        // A fixed time keeps the expected sentences the same on every run: 7:08:09 appears as
        // 070809.
        input.Utc = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    }
    // Every sentence is checked for form before the set is returned, so tests that build through
    // here need not repeat it.
    std::string Build()
    {
        std::string set;
        EXPECT_TRUE(BuildNavigationSentences(input, set));
        for (const std::string& line : Lines(set))
            ExpectWellFormed(line);
        return set;
    }
};

TEST(AutoPilotSentences, EdgeCases)
{
    {
        // Identifier: upper-cased, six characters, letters and digits only.
        Scene s;
        s.destination.SetName(QStringLiteral("Ilha Grande-2"));
        const std::string set = s.Build();
        // The cut to six characters comes before the filter: "Ilha G" loses its space and five
        // letters remain.
        EXPECT_EQ(Field(Find(set, "$GPAPB"), 10), "ILHAG");
        EXPECT_EQ(Field(Find(set, "$GPRMB"), 5), "ILHAG");
        // The identifier is made from a copy, and the waypoint keeps its full name.
        EXPECT_EQ(s.destination.GetName(), QStringLiteral("Ilha Grande-2"));
    }
    {
        // Cross-track error of 12.3 nm to port of an eastbound leg: RMB
        // limits it, APB does not; the side letter is the ship's.
        Scene s;
        // 12.3 / 60 of a degree north is 12.3 nm off an equatorial leg, and north is to port when
        // heading east. The error is therefore negative, and the ship has to steer right.
        s.ship.SetPosition(12.3 / 60.0, 0.5, 4);
        const double xte = s.ship.CrossTrackError(GeoPoint(0.0, 1.0));
        ASSERT_LT(xte, -12.0);
        ASSERT_GT(xte, -12.5);
        char side = 0;
        s.ship.SteerSide(GeoPoint(0.0, 1.0), side);
        const std::string set = s.Build();
        const std::string apb = Find(set, "$GPAPB"), rmb = Find(set, "$GPRMB");
        EXPECT_EQ(Field(rmb, 2), "9.99");
        EXPECT_EQ(Field(apb, 3), FormatDecimal(std::fabs(xte), 2));
        EXPECT_EQ(Field(rmb, 3), std::string(1, side));
        EXPECT_EQ(Field(apb, 4), std::string(1, side));
        EXPECT_EQ(side, 'R');
    }
    {
        // Range beyond 999.9 nm.
        Scene s;
        // 25 degrees along the equator are about 1500 nm, well over what the range field is
        // allowed to show.
        s.destination.SetPosition(0.0, 25.0);
        ASSERT_GT(GeoPoint(0, 0).RhumbDistance(GeoPoint(0, 25)), 1499.0);
        EXPECT_EQ(Field(Find(s.Build(), "$GPRMB"), 10), "999.90");
    }
    {
        // Reference M with a declination of 21: int(350.6 + 21 + 360) % 360.
        Scene s;
        GeoPoint dest(0, 0);
        dest.RhumbDestination(10.0, 350.6);
        s.destination.SetPosition(dest.Lat.Degrees(), dest.Lon.Degrees());
        // Moves the leg's start away from the ship so that the two bearings differ. From here the
        // destination bears about 349.2, which would end up as 10.0, so the expected 11.0 can only
        // come from the ship's own position.
        s.ship.SetLegOrigin(-0.5, 0.1);
        s.input.Reference = 'M';
        s.input.Declination = 21;
        const std::string apb = Find(s.Build(), "$GPAPB");
        // 350.6 + 21 + 360 is 731.6, cut to 731, and the remainder by 360 is 11.
        EXPECT_EQ(Field(apb, 11), "11.0");
        EXPECT_EQ(Field(apb, 12), "M");
        EXPECT_EQ(Field(apb, 13), "11.0");
        EXPECT_EQ(Field(apb, 14), "M");
    }
    {
        // VTG: the true course as given, the magnetic one whole degrees.
        Scene s;
        s.ship.SetCourse(359.96);
        s.ship.SetSpeed(5.0);
        s.ship.SetMagneticVariation(-21.5);
        const std::string vtg = Find(s.Build(), "$GPVTG");
        // 359.96 rounds to 360.0 and is not turned into 0. The magnetic course is 359.96 - 21.5 =
        // 338.46, given as 338, and 5 knots are 9.26 km/h, written as 009.3.
        EXPECT_EQ(vtg.substr(0, vtg.find('*')), "$GPVTG,360.0,T,338.0,M,005.0,N,009.3,K");
    }
    {
        // No ship, or a destination without a position: nothing at all.
        Scene s;
        // Filled beforehand to prove that a refused build empties the set and does not leave old
        // sentences in it.
        std::string set = "x";
        s.input.Ship = nullptr;
        EXPECT_FALSE(BuildNavigationSentences(s.input, set));
        EXPECT_TRUE(set.empty());
        const Track nowhere;  // an object without points
        GeoPoint p;
        // Confirms the precondition: the object exists but has no position to give.
        ASSERT_FALSE(nowhere.GetPosition(p));
        s.input.Ship = &s.ship;
        s.input.Destination = &nowhere;
        EXPECT_FALSE(BuildNavigationSentences(s.input, set));
        EXPECT_TRUE(set.empty());
    }
    {
        // Only GLL and VTG, no destination.
        Scene s;
        s.input.Destination = nullptr;
        s.input.Choices = {false, false, true, true, false};
        const std::vector<std::string> lines = Lines(s.Build());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].substr(0, 6), "$GPVTG");
        // Zero latitude and longitude count as north and east.
        EXPECT_EQ(lines[1].substr(0, lines[1].find('*')), "$GPGLL,0000.00,N,00000.00,E,070809,A");
    }
    std::string sentence = "$AK*";
    AppendChecksum(sentence);
    // The checksum covers what lies between "$" and "*": 41 xor 4B in hexadecimal is 0A, and the
    // leading zero must be kept.
    EXPECT_EQ(sentence, "$AK*0A");
}

TEST(AutoPilotSentences, RmcIsTheLastReceivedWithItsChecksumRedone)
{
    struct Case
    {
        std::string received, sent;
    } const cases[] = {
        {"$IIRMC,195811,A,5310.8130,N,00525.7037,E,0.0,0.0,160414,0.7,E,A*13",
         "$GPRMC,195811,A,5310.8130,N,00525.7037,E,0.0,0.0,160414,0.7,E,A*"},
        {"RMC,195811,A,5310.8130,N,00525.7037,E,0.0,0.0,160414,0.7,E,A*1E\r\n",
         "$GPRMC,195811,A,5310.8130,N,00525.7037,E,0.0,0.0,160414,0.7,E,A*"},
        {"$GPRMC,1,V,,,,,,,,,", "$GPRMC,1,V,,,,,,,,,*"},
        {"$GPGLL,5310.81,N", ""},
        {"$GPRMC,12\x01", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The table leaves the checksum off and it is added here. A changed address, such as IIRMC
        // to GPRMC, makes the received one invalid.
        std::string want = c.sent;
        AppendChecksum(want);
        EXPECT_EQ(RebuiltRmc(c.received), want) << c.received;
    }
    Scene s;
    s.input.Choices.Rmc = true;
    s.input.LastRmc = cases[0].received;
    // rfind with position 0 matches only at the very start, so this also shows that RMC leads the
    // set.
    EXPECT_EQ(s.Build().rfind("$GPRMC,195811,A,5310.8130,N", 0), 0u);
}

TEST(AutoPilotSentences, OriginNamesNeverBreakTheRmb)
{
    // A comma in a name would add a field and a star would end the sentence early. Names are cut
    // to six characters and then filtered, so "Praia," gives PRAIA and a name of signs alone gives
    // an empty field.
    struct Case
    {
        QString name;
        std::string id;
    } const cases[] = {
        {QStringLiteral("Praia, norte"), "PRAIA"},
        {QStringLiteral("Ponta*Sul"), "PONTA"},
        {QStringLiteral("Abraão"), "ABRAO"},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), "ABCDEF"},
        {QStringLiteral("$!\r\n"), ""},
        {QString(), ""},
    };
    for (const Case& c : cases) {
        Scene s;
        WayPoint origin(-0.1, -0.1, 0, c.name);
        s.input.Origin = &origin;
        s.destination.SetName(QStringLiteral("Ilha Grande-2"));
        s.ship.SetPosition(-80.0, 170.0, 4);  // the longest coordinates
        s.destination.SetPosition(89.5, -179.5);
        const std::string rmb = Find(s.Build(), "$GPRMB");
        const NmeaFields f(rmb);
        // The address and 13 fields. A comma let through from a name would raise the count.
        EXPECT_EQ(f.count(), 14u) << rmb;
        EXPECT_EQ(f[4], c.id) << rmb;
        EXPECT_EQ(f[5], "ILHAG") << rmb;
    }
    Scene s;
    s.input.Origin = nullptr;
    EXPECT_EQ(Field(Find(s.Build(), "$GPRMB"), 4), "");
}

// The position of an RMC line, false unless it is one with status A (or any
// status with a position, for a simulating receiver's void fixes).
bool RmcFix(const std::string& line, double& lat, double& lon, bool anyStatus = false)
{
    const NmeaFields f(line);
    // The length is tested first, so the character and substring reads that follow stay inside the
    // address. Any two-letter talker is accepted.
    if (f[0].size() != 6 || f[0][0] != '$' || f[0].substr(3) != "RMC" || (f[2] != "A" && !anyStatus))
        return false;
    if (!ReadLatitude(f[3], lat) || !ReadLongitude(f[5], lon))
        return false;
    // The coordinate fields carry no sign of their own, so the hemisphere letter has to supply it.
    if (Letter(f[4]) == 'S')
        lat = -lat;
    if (Letter(f[6]) == 'W')
        lon = -lon;
    return true;
}

std::vector<std::string> FileLines(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<std::string> out;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        std::string line = raw.toStdString();
        // Recorded lines may end in CR or blanks, which would otherwise stay attached to the last
        // field.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

TEST(AutoPilotSentences, RecordedNavigationIsRebuiltFromTheFixBeforeEach)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    Vessel ship;
    // Written as degrees plus minutes, so 53 degrees 7.2833 minutes can be compared directly with
    // the 5307.28 expected below.
    WayPoint destination(53.0 + 7.2833 / 60.0, 5.0 + 21.7536 / 60.0, 0, QStringLiteral("wp"));
    bool haveFix = false;
    int navigating = 0;
    for (const std::string& line : FileLines(dir + QStringLiteral("/gofree-merrimac.log"))) {
        double lat = 0, lon = 0;
        if (RmcFix(line, lat, lon)) {
            ship.SetPosition(lat, lon, 4);
            // The leg starts at the first fix only. Moving it with each fix would make the
            // cross-track error meaningless.
            if (!haveFix)
                ship.SetLegOrigin(lat, lon);
            haveFix = true;
            continue;
        }
        if (line.rfind("$GPRMB,A,", 0) != 0)
            continue;
        // An RMB ahead of the first fix would be rebuilt from a ship that was never given a
        // position.
        ASSERT_TRUE(haveFix);
        ++navigating;
        NavigationInput input;
        input.Ship = &ship;
        input.Destination = &destination;
        input.Choices = {false, true, false, false, false};
        std::string set;
        ASSERT_TRUE(BuildNavigationSentences(input, set));
        const std::string rmb = Find(set, "$GPRMB");
        ExpectWellFormed(rmb);
        const NmeaFields f(rmb);
        EXPECT_EQ(std::string(f[6]) + "," + std::string(f[7]) + "," + std::string(f[8]) + "," + std::string(f[9]),
                  "5307.28,N,00521.75,E");
        EXPECT_NEAR(Number(std::string(f[10])), 4.25, 0.01);
        EXPECT_NEAR(Number(std::string(f[11])), 213.9, 0.1);
        EXPECT_LT(Number(std::string(f[2])), 0.01);
    }
    // The exact count shows that no recorded sentence was passed over. Without it a log with no
    // matching lines would pass.
    EXPECT_EQ(navigating, 90);
}

// What the decoder says of a file of sentences.
QString Decode(const QString& path)
{
    QProcess decoder;
    decoder.setStandardInputFile(path);
    // Joins the error output to the normal one, because the caller searches a single report for
    // complaints.
    decoder.setProcessChannelMode(QProcess::MergedChannels);
    decoder.start(QStringLiteral("gpsdecode"), {QStringLiteral("-D"), QStringLiteral("8")});
    // Returns a text the caller looks for, so a decoder that is not installed fails the test with
    // a message of its own.
    if (!decoder.waitForStarted(10000))
        return QStringLiteral("gpsdecode did not start");
    decoder.waitForFinished(60000);
    return QString::fromLatin1(decoder.readAll());
}

TEST(AutoPilotSentences, SetsFromRecordedFixesDecodeCleanly)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    int logs = 0;
    for (const QString& name : QDir(dir).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name)) {
        // New for each log, so that no position, speed or course carries over from the one before.
        Vessel ship;
        WayPoint origin(0, 0, 0, QStringLiteral("Ponta*Sul, Abraão"));
        WayPoint destination(0, 0, 0, QStringLiteral("Praia, norte"));
        std::string all;
        int fixes = 0;
        std::vector<std::pair<double, double>> positions;
        for (const std::string& line : FileLines(dir + "/" + name)) {
            double lat = 0, lon = 0;
            // Void fixes are taken too, as long as they carry a position.
            if (!RmcFix(line, lat, lon, true))
                continue;
            // True for the first fix only. The leg starts a little south-west of it and ends
            // north-east of it, which places the ship between the two.
            if (fixes++ == 0) {
                ship.SetLegOrigin(lat - 0.01, lon - 0.02);
                destination.SetPosition(lat + 0.05, lon + 0.03);
            }
            ship.SetPosition(lat, lon, 4);
            const NmeaFields f(line);
            double speed = 0, course = 0;
            // An empty or unreadable field leaves the ship's last speed in place, and the course
            // below is treated the same way.
            if (ReadNumber(f[7], speed))
                ship.SetSpeed(speed);
            if (ReadNumber(f[8], course))
                ship.SetCourse(course);
            NavigationInput input;
            input.Ship = &ship;
            input.Destination = &destination;
            input.Origin = &origin;
            input.LastRmc = line;
            // fixes has already been raised, so the first set is stamped 12:00:01 and each later
            // one a second more.
            input.Utc = QDateTime(QDate(2024, 1, 1), QTime(12, 0, 0), Qt::UTC).addSecs(fixes);
            input.Choices = {true, true, true, true, true};
            std::string set;
            ASSERT_TRUE(BuildNavigationSentences(input, set));
            for (const std::string& sentence : Lines(set)) {
                ExpectWellFormed(sentence);
                double sLat = 0, sLon = 0;
                const NmeaFields sf(sentence);
                if (RmcFix(sentence, sLat, sLon, true)) {
                    // 1e-4 degree is 0.006 minute. Minutes rounded to two decimals are off by at
                    // most 0.005, so a correct position just fits.
                    EXPECT_NEAR(sLat, lat, 1e-4);
                    EXPECT_NEAR(sLon, lon, 1e-4);
                } else if (sf[0] == "$GPGLL") {
                    ASSERT_TRUE(ReadLatitude(sf[1], sLat) && ReadLongitude(sf[3], sLon)) << sentence;
                    EXPECT_NEAR(Letter(sf[2]) == 'S' ? -sLat : sLat, lat, 1e-4) << sentence;
                    EXPECT_NEAR(Letter(sf[4]) == 'W' ? -sLon : sLon, lon, 1e-4) << sentence;
                    EXPECT_EQ(sf[6], "A");
                }
            }
            all += set;
        }
        // A log without a usable RMC position has produced no sentences and is not counted.
        if (fixes == 0)
            continue;
        ++logs;
        const QString path = out.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(all.data(), static_cast<qint64>(all.size()));
        // Closing writes out the buffered data, which must be on disk before the decoder opens the
        // file.
        file.close();
        const QString report = Decode(path);
        EXPECT_FALSE(report.contains(QStringLiteral("bad checksum"))) << name.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("too short"))) << name.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("overlong"), Qt::CaseInsensitive)) << name.toStdString();
        EXPECT_FALSE(report.contains(QStringLiteral("did not start"))) << "gpsdecode (gpsd-clients) is missing";
        // The checks above would pass on an empty report. This one proves that the decoder did
        // read the sentences.
        EXPECT_TRUE(report.contains(QStringLiteral("GPRMB"))) << name.toStdString();
    }
    EXPECT_GT(logs, 0);
}

struct PilotOnPty : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(logDir.isValid());
        // Sends log entries to a file of this test's own, where the last test counts them.
        SetLogFilePath(logDir.filePath(QStringLiteral("log.txt")));
        ship.SetPosition(-22.9, -43.1, 4);
        ship.SetLegOrigin(-23.0, -43.2);
        ship.SetCourse(45);
        ship.SetSpeed(6.5);
        // Points into the fixture, so a change to ship shows up in the next set without filling
        // the input again.
        input.Ship = &ship;
        input.Destination = &destination;
        input.Utc = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    }
    // Runs before the members are destroyed, so the log path is changed before logDir removes its
    // folder.
    void TearDown() override { SetLogFilePath(QString()); }

    // Builds from the current input. Call it before changing ship or the time if it is to match
    // the set just sent.
    std::string Expected()
    {
        std::string set;
        EXPECT_TRUE(BuildNavigationSentences(input, set));
        return set;
    }
    // Everything the master side holds now.
    std::string Drain()
    {
        std::string got;
        char buf[4096];
        for (;;) {
            pollfd p{pty.master(), POLLIN, 0};
            // 50 ms without new data counts as the end. A longer pause in the middle of a set
            // would cut the result short.
            if (poll(&p, 1, 50) <= 0)
                break;
            const ssize_t n = read(pty.master(), buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, static_cast<std::size_t>(n));
        }
        return got;
    }

    Pty pty;
    QTemporaryDir logDir;
    Vessel ship;
    WayPoint destination{-22.5, -42.8, 0, QStringLiteral("Cabo Frio")};
    NavigationInput input;
};

TEST_F(PilotOnPty, OwnPortCarriesTheSetExactly)
{
    AutoPilot pilot;
    ASSERT_TRUE(pilot.Open(QString::fromStdString(pty.slavePath()), QStringLiteral("4800")));
    EXPECT_FALSE(pilot.SharesGpsPort());
    ASSERT_TRUE(pilot.Send(input));
    const std::string want = Expected();
    // Compared byte for byte, so line ends and sentence order count as well.
    EXPECT_EQ(pty.Read(want.size(), 5000), want);
    EXPECT_TRUE(pilot.Close());
    EXPECT_FALSE(pilot.IsOpen());
    // A speed that is not a number is refused, even on a port that opened a moment ago.
    EXPECT_FALSE(pilot.Open(QString::fromStdString(pty.slavePath()), QStringLiteral("fast")));
}

TEST_F(PilotOnPty, SharedPortQueuesTheSetToTheGpsPort)
{
    Nmea nmea;
    QString name = QString::fromStdString(pty.slavePath());
    ASSERT_TRUE(nmea.OpenPort(name, 4800));
    AutoPilot pilot;
    // The autopilot has no port of its own in this mode, so it needs the Nmea object to write
    // through.
    pilot.SetInput(&nmea);
    ASSERT_TRUE(pilot.Open(QStringLiteral("GPS"), QStringLiteral("4800")));
    EXPECT_TRUE(pilot.SharesGpsPort());
    EXPECT_FALSE(pilot.IsOpen()) << "a shared autopilot keeps no descriptor";
    ASSERT_TRUE(pilot.Send(input));
    const std::string want = Expected();
    // The pseudo-terminal was opened by nmea, so reading the set here proves that it went out
    // through the GPS port.
    EXPECT_EQ(pty.Read(want.size(), 5000), want);
    EXPECT_TRUE(pilot.Close());
    nmea.ClosePorts();

    // Without a GPS port (network source) nothing goes anywhere.
    Nmea network;
    QString tcp = QStringLiteral("TCPIP");
    ASSERT_TRUE(network.OpenPort(tcp, 4800));
    pilot.SetInput(&network);
    // Send still reports success, as having nowhere to write is not an error here. Drain then
    // confirms that no bytes appeared.
    EXPECT_TRUE(pilot.Send(input));
    EXPECT_TRUE(Drain().empty());
}

TEST_F(PilotOnPty, UnreadPortHoldsWholeSentencesOnly)
{
    AutoPilot pilot;
    ASSERT_TRUE(pilot.Open(QString::fromStdString(pty.slavePath()), QStringLiteral("4800")));
    // Far more than the terminal buffers while nobody reads.
    for (int period = 0; period < 400; ++period) {
        // Speed and time change from period to period, so the sets differ and mixed pieces of two
        // sets would break a checksum.
        ship.SetSpeed(period % 17);
        input.Utc = input.Utc.addSecs(1);
        ASSERT_TRUE(pilot.Send(input));
    }
    int sends = 400;
    std::string stream = Drain();
    // Reading makes room, and each further Send lets the rest of a half-written set go out. Three
    // rounds are the limit, so a port that never catches up fails the check below instead of
    // looping.
    for (int period = 0; period < 3 && pilot.PendingBytes() > 0; ++period) {
        ASSERT_TRUE(pilot.Send(input));
        ++sends;
        stream += Drain();
    }
    EXPECT_EQ(pilot.PendingBytes(), 0u);
    ASSERT_FALSE(stream.empty());
    // Lines also reports a stream that stops inside a sentence, and the loop below finds any
    // sentence damaged in the middle.
    const std::vector<std::string> lines = Lines(stream);
    EXPECT_GE(lines.size(), 100u);
    for (const std::string& line : lines)
        ExpectWellFormed(line);
    QFile log(logDir.filePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The kernel moves a terminal's output on by itself, so on a loaded
    // machine the port can take a whole set again in the middle of the run
    // and a second episode begins; what must not happen is an entry for
    // every period skipped (about 300 here).
    const std::size_t perSet = Lines(Expected()).size();
    // Sets sent less sets that arrived: the lines read, divided by the sentences in one set.
    const qsizetype skipped = sends - static_cast<qsizetype>(lines.size() / perSet);
    const qsizetype entries = log.readAll().count("Piloto autom");
    EXPECT_GE(entries, 1);
    // Allows one entry for ten skipped sets at most. With 300 skipped, up to 30 entries pass,
    // while one entry a period would give 300.
    EXPECT_LE(entries * 10, skipped) << "a skipped episode is logged once, not once a period";
}

}  // namespace
