// Waypoints and routes uploaded as Furuno and NMEA sentences: the sentences
// themselves, the idents that keep waypoints apart, reading them back with
// our parsers and with gpsbabel, and the bytes on a pseudo-terminal.
#include <gtest/gtest.h>

#include "ChartObjectNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <set>
#include <thread>

#include "ObjectListsReset.h"
#include "PtySupport.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "links/Nmeaparsers.h"
#include "links/Sentence.h"
#include "links/SentenceUpload.h"
#include "links/SerialSentencePort.h"
#include "links/Serialdevice.h"
#include "links/UploadIdents.h"
#include "links/UploadSentences.h"
#include "platform/Text.h"

namespace {

// WaypointList and RouteList are shared by the whole program, so they are emptied before each test
// as well as after it; otherwise indexes and idents would depend on what ran earlier.
class SentenceUploadTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::EmptyObjectLists(); }
    void TearDown() override { testsupport::EmptyObjectLists(); }

    // The list holds the new object from here on. The returned pointer is for building routes and
    // looking up idents, and tests must not delete it.
    WayPoint* AddWaypoint(const QString& name, double latitude, double longitude, const QString& comment = {})
    {
        auto* w = new WayPoint(latitude, longitude, 2, name);
        w->SetComment(comment);
        WaypointList.Append(w);
        return w;
    }
    // The route refers to the same waypoint objects that are in WaypointList, in the order given,
    // and one waypoint may be in several routes. The first route added has index 0 here but number
    // 01 in the sentences.
    Route* AddRoute(const QString& name, const std::vector<WayPoint*>& waypoints)
    {
        auto* r = new Route;
        r->SetName(name);
        for (WayPoint* w : waypoints)
            r->AddWaypoint(w);
        RouteList.Append(r);
        return r;
    }
    // Each step is 0.01 degrees, which is 0.6 minutes, so W1 is written as 2200.600,S and
    // 04300.600,W and W2 as 2201.200,S and 04301.200,W.
    std::vector<WayPoint*> AddNumbered(int count)
    {
        std::vector<WayPoint*> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(AddWaypoint(QStringLiteral("W%1").arg(i), -22.0 - i / 100.0, -43.0 - i / 100.0));
        return out;
    }
};

// Keeps each kind of report in its own list, in order of arrival, so a test can compare whole
// sequences.
class RecordingObserver : public UploadObserver
{
public:
    void SentenceSent(const QString& sentence) override { lines.push_back(sentence); }
    void ProgressRange(int maximum) override { ranges.push_back(maximum); }
    void ProgressPosition(int position) override { positions.push_back(position); }
    std::vector<QString> lines;
    std::vector<int> ranges;
    std::vector<int> positions;
};

class MemoryPort : public SentencePort
{
public:
    bool Write(const QByteArray& bytes) override
    {
        // Counting comes before the comparison, so failAt is the number of the failing write
        // starting from 1, and -1 never matches. The failed write leaves nothing in wire, but
        // later writes succeed again.
        ++writes;
        if (writes == failAt)
            return false;
        wire += bytes;
        return true;
    }
    QByteArray wire;
    int writes = 0;
    int failAt = -1;
};

// Flattens the plan in sending order. The grouping into items, which decides what is dropped after
// a failed write, is lost here.
std::vector<QByteArray> AllSentences(const UploadPlan& plan)
{
    std::vector<QByteArray> out;
    for (const UploadItem& item : plan.items)
        out.insert(out.end(), item.sentences.begin(), item.sentences.end());
    return out;
}

// South and west are negative. The values are built from degrees and minutes so that the sentences
// must show exactly 2210.888,S and 04315.888,W.
constexpr double kAbLatitude = -(22.0 + 10.888 / 60.0);
constexpr double kAbLongitude = -(43.0 + 15.888 / 60.0);

TEST_F(SentenceUploadTest, WaypointAbGivesTheExactSentencesInAnyCoordinateFormat)
{
    AddWaypoint("ab", kAbLatitude, kAbLongitude);
    // The coordinate format is a display setting; the uploaded position must not follow it, nor
    // may building a sentence change it.
    for (int format : {0, 1}) {
        Settings.CoordinateFormat = format;
        SentenceUpload upload(WaypointList, RouteList);
        const auto furuno = upload.FurunoWaypoint(0);
        const auto nmea = upload.NmeaWaypoint(0);
        ASSERT_TRUE(furuno && nmea);
        ASSERT_EQ(furuno->sentences.size(), 1u);
        // The Furuno sentence pads the name to six characters and has no checksum, while the NMEA
        // one below writes the bare name and ends in one.
        EXPECT_EQ(furuno->sentences[0], QByteArray("$PFEC,GPwpl,2210.888,S,04315.888,W,AB    ,,@r                ,A,,,,"));
        ASSERT_EQ(nmea->sentences.size(), 1u);
        EXPECT_EQ(nmea->sentences[0], QByteArray("$GPWPL,2210.888,S,04315.888,W,AB*45"));
        EXPECT_EQ(Settings.CoordinateFormat, format);
    }
    // Settings outlives the test and the fixture does not restore it.
    Settings.CoordinateFormat = 0;
    EXPECT_EQ(WaypointList.GetAt(0)->GetName(), "ab");
    // An index past the end gives an empty result: there is one waypoint, so index 1 is out of
    // range, and there is no route at all.
    EXPECT_FALSE(SentenceUpload(WaypointList, RouteList).FurunoWaypoint(1));
    EXPECT_FALSE(SentenceUpload(WaypointList, RouteList).NmeaRoute(0));
}

TEST_F(SentenceUploadTest, ChecksumCoversTheWrittenBytes)
{
    struct Case
    {
        QByteArray sentence;
        QByteArray expected;
    };
    // The input already ends in its star; the sum runs over the bytes between the start character
    // and that star. "AB" gives 41 xor 42 = 03, and two equal letters cancel to 00.
    const Case cases[] = {
        {"$GPWPL,2210.888,S,04315.888,W,AB*", "$GPWPL,2210.888,S,04315.888,W,AB*45"},
        {"$A*", "$A*41"},
        {"$*", "$*00"},
        // a one-digit checksum keeps its leading zero
        {"$AA*", "$AA*00"},
        {"$AB*", "$AB*03"},
        // Windows-1252 bytes count as they are written
        {QByteArray("$\xD3*"), QByteArray("$\xD3*D3")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppendChecksum(c.sentence), c.expected) << c.sentence.toStdString();
}

TEST_F(SentenceUploadTest, FieldsAreUpperCaseWindows1252WithoutSentenceDelimiters)
{
    struct Case
    {
        QString text;
        int width;
        QByteArray expected;
    };
    // Delimiters and control characters each become one hyphen, so the length is kept and a name
    // cannot break up a sentence. The width counts Windows-1252 bytes, one per letter: "bóia açú"
    // is cut after its sixth character, and the small ó turns into the capital, D3.
    const Case cases[] = {
        {"ab", 6, "AB"},
        {"A,1*", 6, "A-1-"},
        {"$!\\^~x", 6, "-----X"},
        {QString("a\tb\x7f") + QChar(0x85), 6, "A-B--"},
        {QString::fromUtf8("bóia açú"), 6, "B\xD3IA A"},
        {"Ilha Grande Sul", 16, "ILHA GRANDE SUL"},
        {"", 6, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UploadField(c.text, c.width), c.expected) << c.text.toStdString();
    // Padding only adds spaces at the end; a field already at its full width stays as it is.
    EXPECT_EQ(PaddedField("AB", 6), QByteArray("AB    "));
    EXPECT_EQ(PaddedField("ABCDEF", 6), QByteArray("ABCDEF"));
}

TEST_F(SentenceUploadTest, NineWaypointsGiveTwoFurunoPartsAndFiveNmeaParts)
{
    // Furuno parts hold eight waypoints, so nine split into 8 + 1; NMEA parts hold two, so they
    // split into 2 + 2 + 2 + 2 + 1. The Furuno route name travels in a sentence of its own after
    // the parts, whereas each NMEA part repeats it.
    const auto ws = AddNumbered(9);
    AddRoute("Volta", ws);
    SentenceUpload upload(WaypointList, RouteList);
    const auto furuno = upload.FurunoRoute(0);
    ASSERT_TRUE(furuno);
    const std::vector<QByteArray> expectedFuruno = {
        "$GPRTE,2,1,C,01, W1    , W2    , W3    , W4    , W5    , W6    , W7    , W8    ",
        "$GPRTE,2,2,C,01, W9    ",
        "$PFEC,GPrtc,01,VOLTA",
    };
    EXPECT_EQ(furuno->sentences, expectedFuruno);

    const auto nmea = upload.NmeaRoute(0);
    ASSERT_TRUE(nmea);
    ASSERT_EQ(nmea->sentences.size(), 5u);
    EXPECT_EQ(nmea->sentences[0], AppendChecksum("$GPRTE,5,1,c,VOLTA,W1,W2*"));
    EXPECT_EQ(nmea->sentences[4], AppendChecksum("$GPRTE,5,5,c,VOLTA,W9*"));
    std::string names;
    for (int i = 0; i < 5; ++i) {
        // A fresh object for each part, so no value left from the part before can make the checks
        // pass.
        RteValues rte;
        ASSERT_TRUE(ParseRteText(nmea->sentences[static_cast<std::size_t>(i)].toStdString(), rte));
        EXPECT_EQ(rte.total, 5);
        EXPECT_EQ(rte.number, i + 1);
        EXPECT_EQ(rte.routeName, "VOLTA");
        names += (names.empty() ? "" : ",") + rte.waypointNames;
        // ChecksumMatches takes the text after the start character, hence mid(1), while
        // ParseRteText is given the sentence with it.
        EXPECT_TRUE(ChecksumMatches(nmea->sentences[static_cast<std::size_t>(i)].mid(1).toStdString()));
    }
    EXPECT_EQ(names, "W1,W2,W3,W4,W5,W6,W7,W8,W9");
}

TEST_F(SentenceUploadTest, EmptyRoutesAreSkippedAndRoutesKeepTheirNumbers)
{
    const auto ws = AddNumbered(2);
    // The empty route sends nothing but still uses up number 01, so the next two go out as 02 and
    // 03, matching their places in RouteList.
    AddRoute("vazia", {});
    AddRoute("b", {ws[0]});
    AddRoute("c", {ws[0], ws[1]});
    SentenceUpload upload(WaypointList, RouteList);

    const UploadPlan furuno = upload.Plan(UploadKind::Furuno);
    // Waypoints come before the routes that name them, and W1 is sent once though both routes use
    // it. The closing transfer sentence belongs to the Furuno plan only: the NMEA plan below has
    // just two waypoints and two one-part routes.
    const std::vector<QByteArray> expected = {
        "$PFEC,GPwpl,2200.600,S,04300.600,W,W1    ,,@r                ,A,,,,",
        "$PFEC,GPwpl,2201.200,S,04301.200,W,W2    ,,@r                ,A,,,,",
        "$GPRTE,1,1,C,02, W1    ",
        "$PFEC,GPrtc,02,B",
        "$GPRTE,1,1,C,03, W1    , W2    ",
        "$PFEC,GPrtc,03,C",
        "$PFEC,GPxfr,CTL,E",
    };
    EXPECT_EQ(AllSentences(furuno), expected);

    const UploadPlan nmea = upload.Plan(UploadKind::Nmea);
    const auto sentences = AllSentences(nmea);
    ASSERT_EQ(sentences.size(), 4u);
    // The first two sentences are the waypoints; the rest are routes.
    for (std::size_t i = 2; i < sentences.size(); ++i) {
        RteValues rte;
        EXPECT_TRUE(ParseRteText(sentences[i].toStdString(), rte)) << sentences[i].toStdString();
    }
    EXPECT_EQ(sentences[2], AppendChecksum("$GPRTE,1,1,c,B,W1*"));
}

TEST_F(SentenceUploadTest, CollidingNamesGetIdentsOfTheirOwnAndRoutesPointAtThem)
{
    // Three pairs clash at six characters: "Boia 1" and "Boia 10" both cut to BOIA 1, both Ilha
    // names to ILHA G, and the WPT1 names become equal once trailing spaces and case are gone. The
    // first of each pair keeps the plain cut and the second gets another ident.
    WayPoint* boia1 = AddWaypoint("Boia 1", -23, -44);
    WayPoint* boia10 = AddWaypoint("Boia 10", -23.1, -44.1);
    WayPoint* ilha = AddWaypoint("Ilha Grande", -23.2, -44.2);
    WayPoint* ilhaSul = AddWaypoint("Ilha Grande Sul", -23.3, -44.3);
    WayPoint* wpt = AddWaypoint("WPT1  ", -23.4, -44.4);
    WayPoint* wptLower = AddWaypoint("Wpt1", -23.5, -44.5);
    // a later waypoint whose own name is what a numbered ident would be
    WayPoint* boiaNumbered = AddWaypoint("BOIA1", -23.6, -44.6);
    // The route uses the second waypoint of each pair, so a route built from plainly cut names
    // would point at the wrong places.
    AddRoute("r", {boia10, ilhaSul, wptLower});

    UploadIdents idents(WaypointList, RouteList, kUploadIdentWidth);
    EXPECT_EQ(idents.Ident(boia1), "BOIA 1");
    EXPECT_EQ(idents.Ident(ilha), "ILHA G");
    EXPECT_EQ(idents.Ident(wpt), "WPT1");
    EXPECT_EQ(idents.Ident(boiaNumbered), "BOIA1");
    // Insertion fails on a repeated ident, which makes the set a test that all of them differ. A
    // changed ident must also stay within the width.
    std::set<QByteArray> seen;
    for (int i = 0; i < WaypointList.Count(); ++i) {
        const QByteArray ident = idents.Ident(WaypointList.GetAt(i));
        EXPECT_FALSE(ident.isEmpty());
        EXPECT_LE(ident.size(), kUploadIdentWidth);
        EXPECT_TRUE(seen.insert(ident).second) << ident.toStdString();
    }

    SentenceUpload upload(WaypointList, RouteList);
    const auto route = upload.NmeaRoute(0);
    ASSERT_TRUE(route);
    std::string names;
    for (const QByteArray& s : route->sentences) {
        RteValues rte;
        ASSERT_TRUE(ParseRteText(s.toStdString(), rte));
        names += (names.empty() ? "" : ",") + rte.waypointNames;
    }
    // The idents object here and the upload are built separately from the same lists, so this also
    // needs the numbering to come out the same each time.
    EXPECT_EQ(names, (idents.Ident(boia10) + ',' + idents.Ident(ilhaSul) + ',' + idents.Ident(wptLower)).toStdString());
    // Idents exist only in the sentences; the user's own names stay untouched, trailing spaces
    // included.
    EXPECT_EQ(boia10->GetName(), "Boia 10");
    EXPECT_EQ(wpt->GetName(), "WPT1  ");
}

TEST_F(SentenceUploadTest, ChartObjectNamesGetDistinctIdents)
{
    const std::set<QString> names = US1AK90MObjectNames();
    if (names.empty())
        GTEST_SKIP() << "US1AK90M or ogrinfo absent";
    ASSERT_EQ(names.size(), 428u);
    std::set<QByteArray> cut;
    int i = 0;
    for (const QString& name : names) {
        // The small steps give each object a position of its own.
        AddWaypoint(name, 60.0 + i / 1000.0, -150.0 - i / 1000.0);
        cut.insert(UploadField(name, kUploadIdentWidth));
        ++i;
    }
    // the plain cut shares idents between many of them
    EXPECT_LT(cut.size(), names.size());

    SentenceUpload upload(WaypointList, RouteList);
    const auto sentences = AllSentences(upload.Plan(UploadKind::Nmea));
    // With no routes in the list, the NMEA plan is exactly one sentence for each name.
    ASSERT_EQ(sentences.size(), names.size());
    std::set<std::string> idents;
    for (const QByteArray& s : sentences) {
        WplValues wpl;
        ASSERT_TRUE(ParseWplText(s.toStdString(), wpl)) << s.toStdString();
        // Uniqueness is checked on the names as parsed, after any cutting or padding, since that
        // is what a receiver would see.
        EXPECT_TRUE(idents.insert(wpl.name).second) << wpl.name;
    }
    EXPECT_EQ(idents.size(), names.size());
}

bool IsAscii(const QByteArray& bytes)
{
    // Where char is signed, a byte above 127 is negative and would pass the comparison without the
    // cast.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 127)
            return false;
    return true;
}

struct ReadBack
{
    QString name;
    double latitude;
    double longitude;
};

// The positions sit at awkward spots: next to the date line, near the pole, on zero, and just
// below the equator. -0.00001 degrees is 0.0006 minutes, which rounds to 0.001, so the hemisphere
// letter still matters. "Bóia" at index 2 is the one name with a byte above 127.
const ReadBack kPlaces[] = {
    {"ab", kAbLatitude, kAbLongitude},
    {"A,1*", 0.5, 179.99999},
    {QString::fromUtf8("Bóia"), 45.18, -0.0055},
    {"Norte", 89.9, -179.5},
    {"Zero", 0.0, 0.0},
    {"Leste", -0.00001, 12.3456789},
};

TEST_F(SentenceUploadTest, WaypointsReadBackByOurParsersAndGpsbabel)
{
    std::vector<WayPoint*> ws;
    for (const ReadBack& p : kPlaces)
        ws.push_back(AddWaypoint(p.name, p.latitude, p.longitude));
    AddRoute("Rota, 1", ws);
    SentenceUpload upload(WaypointList, RouteList);
    const auto sentences = AllSentences(upload.Plan(UploadKind::Nmea));
    // Six waypoints plus a route of six at two per part, which makes three more sentences.
    ASSERT_EQ(sentences.size(), std::size(kPlaces) + 3);

    QByteArray file;
    std::vector<std::size_t> skipped;
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        WplValues wpl;
        ASSERT_TRUE(ParseWplText(sentences[i].toStdString(), wpl)) << sentences[i].toStdString();
        // Minutes are written with three decimals, so rounding moves a position by at most 0.0005
        // / 60, about 0.0000083 degrees, which is inside the tolerance.
        EXPECT_NEAR(wpl.latitude, kPlaces[i].latitude, 1e-5);
        EXPECT_NEAR(wpl.longitude, kPlaces[i].longitude, 1e-5);
        EXPECT_EQ(wpl.name, UploadField(kPlaces[i].name, kUploadIdentWidth).toStdString());
        // gpsbabel sums the checksum over signed characters and so drops every
        // sentence with a byte above 127; it reads the others
        if (IsAscii(sentences[i]))
            file += sentences[i] + "\r\n";
        else
            skipped.push_back(i);
    }
    std::string route;
    for (std::size_t i = std::size(kPlaces); i < sentences.size(); ++i) {
        RteValues rte;
        ASSERT_TRUE(ParseRteText(sentences[i].toStdString(), rte));
        EXPECT_EQ(rte.routeName, "ROTA- 1");
        route += (route.empty() ? "" : ",") + rte.waypointNames;
        file += sentences[i] + "\r\n";
    }
    // The route must name the waypoints by the same cleaned idents as their own sentences. The
    // parser hands back the Windows-1252 byte unchanged.
    EXPECT_EQ(route, "AB,A-1-,B\xD3IA,NORTE,ZERO,LESTE");

    if (QStandardPaths::findExecutable("gpsbabel").isEmpty())
        GTEST_SKIP() << "gpsbabel absent";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile out(dir.filePath("upload.nmea"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing flushes the buffered bytes to disk, which has to happen before the other process
    // opens the file.
    out.close();
    QProcess babel;
    babel.start("gpsbabel", {"-i", "nmea", "-f", out.fileName(), "-o", "unicsv", "-F", "-"});
    ASSERT_TRUE(babel.waitForFinished(60000));
    const QList<QByteArray> lines = babel.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(skipped, std::vector<std::size_t>{2});
    // One header line plus five waypoints: the skipped sentence and the header balance out.
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(kPlaces)));
    // Starts past the header. It moves separately from i because the skipped place has no line in
    // the output.
    qsizetype line = 1;
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
        if (i == 2)
            continue;
        const QList<QByteArray> f = lines[line++].trimmed().split(',');
        ASSERT_EQ(f.size(), 4);
        EXPECT_NEAR(f[1].toDouble(), kPlaces[i].latitude, 1e-5);
        EXPECT_NEAR(f[2].toDouble(), kPlaces[i].longitude, 1e-5);
        // The name may come back in quotes, and both sides are put in upper case, so only the
        // characters themselves are compared.
        QByteArray name = f[3];
        name.replace('"', "");
        EXPECT_EQ(FromCp1252(name).toUpper(), FromCp1252(UploadField(kPlaces[i].name, 6)).toUpper());
    }
}

TEST_F(SentenceUploadTest, SendingReportsEverySentenceAndCountsShortWrites)
{
    const auto ws = AddNumbered(3);
    AddRoute("a", ws);
    AddRoute("b", {ws[0]});
    SentenceUpload upload(WaypointList, RouteList);
    // Eight sentences: three waypoints, a part and a name sentence for each of the two routes, and
    // the closing one.
    const UploadPlan plan = upload.Plan(UploadKind::Furuno);

    MemoryPort port;
    RecordingObserver seen;
    EXPECT_TRUE(SendPlan(plan, port, &seen));
    QByteArray expected;
    for (const QByteArray& s : AllSentences(plan))
        expected += s + "\r\n";
    EXPECT_EQ(port.wire, expected);
    ASSERT_EQ(seen.lines.size(), AllSentences(plan).size());
    EXPECT_EQ(seen.lines.front(), FromCp1252(AllSentences(plan).front()));
    // Progress counts waypoints and routes, not sentences: a range of 3 running from 0 to 3, then
    // a range of 2 running from 0 to 2. The closing sentence is reported as a line but moves no
    // progress.
    EXPECT_EQ(seen.ranges, (std::vector<int>{3, 2}));
    EXPECT_EQ(seen.positions, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));

    // the first route part fails: that route stops, the rest goes on
    MemoryPort failing;
    // Each sentence is one write, so writes 1 to 3 are the waypoints and the fourth is the part of
    // route 01. Its name sentence is then left out, while route 02 and the closing sentence still
    // go. The result is false although most of the plan was sent.
    failing.failAt = 4;
    EXPECT_FALSE(SendPlan(plan, failing, nullptr));
    EXPECT_FALSE(failing.wire.contains("GPrtc,01"));
    EXPECT_TRUE(failing.wire.contains("GPrtc,02"));
    EXPECT_TRUE(failing.wire.endsWith("$PFEC,GPxfr,CTL,E\r\n"));

    // The flag is set before sending begins, so not even the first sentence or the closing one may
    // be written.
    const std::atomic<bool> stop{true};
    MemoryPort stopped;
    EXPECT_FALSE(SendPlan(plan, stopped, nullptr, &stop));
    EXPECT_TRUE(stopped.wire.isEmpty());
}

TEST_F(SentenceUploadTest, SentencesGoOverASerialPortByteExact)
{
    const auto ws = AddNumbered(9);
    // Adds a byte above 127 and a comment that is too long to the wire test, to show that neither
    // is altered by the terminal settings.
    AddWaypoint(QString::fromUtf8("Bóia"), kAbLatitude, kAbLongitude, QString::fromUtf8("Comentário longo demais"));
    AddRoute("Volta", ws);
    for (UploadKind kind : {UploadKind::Furuno, UploadKind::Nmea}) {
        Pty pty;
        ASSERT_TRUE(pty.ok());
        SerialDevice device;
        // The device is opened without its thread because the test only needs the handle to write
        // to.
        ASSERT_TRUE(device.OpenWithoutThread(QString::fromStdString(pty.slavePath()), 4800, false));
        SentenceUpload upload(WaypointList, RouteList);
        const UploadPlan plan = upload.Plan(kind);
        QByteArray expected;
        for (const QByteArray& s : AllSentences(plan))
            expected += s + "\r\n";

        SerialSentencePort port(device.Handle());
        bool sent = false;
        // Writing runs beside the reading: a pseudo-terminal buffers a limited amount, so a writer
        // with no reader could block.
        std::thread writer([&] { sent = SendPlan(plan, port, nullptr); });
        const std::string wire = pty.Read(static_cast<std::size_t>(expected.size()), 20000);
        // The thread holds references to plan, port and sent, so it must end before the device is
        // closed and before sent is read.
        writer.join();
        device.Close();
        EXPECT_TRUE(sent);
        EXPECT_EQ(QByteArray::fromStdString(wire), expected);
    }
}

} // namespace
