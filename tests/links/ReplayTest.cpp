// Real receiver logs replayed through a pseudo-terminal, every line ended by
// CR LF: the values our parsers read equal gpsd's decodings of the same
// sentences (nmea/gpsd/*.log with their .chk), and every line of every log
// gives exactly one event of its kind or one counted drop.
#include "PtySupport.h"
#include "GpsdReference.h"
#include "ReceiverLog.h"
#include "TestSupport.h"
#include "links/Nmea.h"
#include "links/Nmeaparsers.h"
#include "links/Rthread.h"
#include "links/Serialdevice.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace {

std::optional<int> GgaQualityOf(const std::string& sentence)
{
    const NmeaFields f(sentence);
    int quality = 0;
    if (!ReadInteger(f[6], quality))
        return std::nullopt;
    return quality;
}

constexpr double kKnotsToMps = 1852.0 / 3600.0;

std::string WithCrLf(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines)
        all += l + "\r\n";
    return all;
}

// What the input object held right after handling one sentence.
struct Snapshot
{
    int kind = -1;
    std::string text;
    bool fixValid = false;
    double latitude = 0, longitude = 0, speedKnots = 0, courseTrue = 0;
    bool gllValid = false;
    double gllLatitude = 0, gllLongitude = 0;
    bool ggaValid = false;
    double ggaLatitude = 0, ggaLongitude = 0;
    bool vtgParsed = false;
    std::optional<double> vtgCourse, vtgSpeed;
    bool dbtValid = false;
    double dbtDepth = 0;
    bool hdtValid = false;
    double hdtHeading = 0;
};

struct Replay
{
    std::vector<std::string> lines;
    std::vector<Snapshot> events;
    ReadThreadCounts counts;
    double finalLatitude = 0, finalLongitude = 0;
    bool completed = false;
};

// Replays the lines through a pseudo-terminal as fast as it takes them.
Replay ReplayLines(std::vector<std::string> lines)
{
    Replay r;
    r.lines = std::move(lines);
    Pty pty;
    if (!pty.ok())
        return r;
    Nmea nmea;
    QString name = QString::fromStdString(pty.slavePath());
    if (!nmea.OpenPort(name, 4800))
        return r;
    ReadThread* thread = nmea.GpsPort()->Thread();
    thread->SetCallback([&](int code, const SentenceEvent& e) {
        const int result = nmea.OnPortMessage(code, e);
        if (code != NMEA_DATA)
            return result;
        Snapshot s;
        s.kind = e.kind;
        s.text = e.text;
        s.fixValid = nmea.FixValid;
        s.latitude = nmea.Latitude;
        s.longitude = nmea.Longitude;
        s.speedKnots = nmea.SpeedKnots;
        s.courseTrue = nmea.CourseTrue;
        s.gllValid = nmea.GllValid;
        s.gllLatitude = nmea.GllLatitude;
        s.gllLongitude = nmea.GllLongitude;
        s.ggaValid = nmea.GgaValid;
        s.ggaLatitude = nmea.GgaLatitude;
        s.ggaLongitude = nmea.GgaLongitude;
        s.vtgParsed = nmea.VtgParsed;
        s.vtgCourse = nmea.VtgCourse;
        s.vtgSpeed = nmea.VtgSpeed;
        s.dbtValid = nmea.DbtValid == 1.0;
        s.dbtDepth = nmea.DbtDepth;
        s.hdtValid = nmea.HdtValid;
        s.hdtHeading = nmea.HdtHeading;
        r.events.push_back(std::move(s));
        return result;
    });
    pty.WriteInBackground(WithCrLf(r.lines));
    const std::size_t expected = r.lines.size();
    r.completed = WaitFor(
        [&] { return r.events.size() + thread->Counts().Dropped() >= expected; }, 300000);
    RunEvents(50);  // anything doubled would arrive now
    r.counts = thread->Counts();
    r.finalLatitude = nmea.Latitude;
    r.finalLongitude = nmea.Longitude;
    pty.StopWriter();
    nmea.ClosePorts();
    return r;
}

// An oracle of our own making for the kind of a line: the address after its
// first "$" or "!" (talker and formatter, or a proprietary address).
int ExpectedKind(const std::string& line)
{
    static const QRegularExpression address(QStringLiteral("[$!]([^,*]*)"));
    static const std::map<QString, int> kinds = {
        {"RMC", KIND_RMC}, {"VTG", KIND_VTG}, {"GLL", KIND_GLL}, {"GGA", KIND_GGA}, {"TLL", KIND_TLL},
        {"TTM", KIND_TTM}, {"VDO", KIND_VDO}, {"VDM", KIND_VDM}, {"DPT", KIND_DPT}, {"DBT", KIND_DBT},
        {"WPL", KIND_WPL}, {"RTE", KIND_RTE}, {"HDM", KIND_HDM}, {"HDT", KIND_HDT}};
    const QRegularExpressionMatch m =
        address.match(QString::fromLatin1(line.data(), static_cast<int>(line.size())));
    if (!m.hasMatch() || m.captured(1).isEmpty())
        return -1;
    const QString a = m.captured(1);
    if (a.startsWith(QLatin1String("PFEC")))
        return KIND_PFEC;
    const auto it = a.size() == 5 && !a.startsWith(QLatin1Char('P')) ? kinds.find(a.mid(2)) : kinds.end();
    return it == kinds.end() ? KIND_OTHER : it->second;
}

// The checksum over everything between the line's first "$" or "!" and its
// last "*", against the hex digits after it (at most two).
bool ChecksumOk(const std::string& line)
{
    const std::size_t start = line.find_first_of("$!");
    const std::size_t star = line.rfind('*');
    if (star == std::string::npos || start == std::string::npos || star < start)
        return true;
    unsigned sum = 0;
    for (std::size_t i = start + 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,2}"));
    const QRegularExpressionMatch m = hex.match(QString::fromStdString(line.substr(star + 1)));
    return m.hasMatch() && m.captured(0).toUInt(nullptr, 16) == sum;
}

QStringList LogsIn(const QString& dir)
{
    QStringList out;
    for (const QString& f : QDir(dir).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name))
        out << QDir(dir).filePath(f);
    return out;
}

// What one log line, sent with CR LF, should give: the reader drops every
// 1022 characters that come without LF as too long and judges the rest with
// its LF as a line. Adds the drops and the event's kind (or one more drop).
void ExpectOutcome(const std::string& line, std::map<int, std::size_t>& kinds, std::size_t& drops)
{
    const std::string received = line + "\r\n";
    const std::size_t full = ReadThread::kLineCapacity - 2;
    const std::size_t overflows = (received.size() - 1) / full;
    drops += overflows;
    const std::string tail = received.substr(overflows * full);
    if (tail.size() < 2 || tail.compare(tail.size() - 2, 2, "\r\n") != 0) {
        ++drops;
        return;
    }
    const std::string content = tail.substr(0, tail.size() - 2);
    const int kind = ExpectedKind(content);
    if (kind < 0 || !ChecksumOk(content)) {
        ++drops;
        return;
    }
    // the event text: from the formatter of a recognised kind, else from
    // after the start character; longer than an event holds is dropped
    const std::size_t start = content.find_first_of("$!") + 1;
    const std::size_t textStart = start + (kind == KIND_OTHER || kind == KIND_PFEC ? 0 : 2);
    if (tail.size() - textStart > kMaxSentenceText)
        ++drops;
    else
        ++kinds[kind];
}

void CheckEveryLineAccountedFor(const QString& path)
{
    SCOPED_TRACE(path.toStdString());
    const Replay r = ReplayLines(ReceiverLogLines(path));
    ASSERT_FALSE(r.lines.empty());
    ASSERT_TRUE(r.completed) << r.events.size() << " events, " << r.counts.Dropped() << " drops of "
                             << r.lines.size() << " lines";
    std::map<int, std::size_t> expected, got;
    std::size_t expectedDrops = 0;
    for (const std::string& line : r.lines)
        ExpectOutcome(line, expected, expectedDrops);
    for (const Snapshot& s : r.events)
        ++got[s.kind];
    EXPECT_EQ(got, expected);
    EXPECT_EQ(r.counts.Dropped(), expectedDrops);
    // nothing lost, nothing doubled
    std::size_t events = 0;
    for (const auto& [kind, n] : expected)
        events += n;
    EXPECT_EQ(r.events.size() + r.counts.Dropped(), events + expectedDrops);
}

TEST(ReplayRawLogs, EveryLineGivesOneEventOrOneCountedDrop)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const QStringList logs = LogsIn(dir);
    ASSERT_FALSE(logs.isEmpty());
    for (const QString& log : logs)
        CheckEveryLineAccountedFor(log);
}

// The counts of Hakefjord.log, from a tally of the log made apart from our code.
TEST(ReplayRawLogs, HakefjordCounts)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const QString path = QDir(dir).filePath(QStringLiteral("Hakefjord.log"));
    if (!QFile::exists(path))
        GTEST_SKIP() << "Hakefjord.log absent";
    const Replay r = ReplayLines(ReceiverLogLines(path));
    ASSERT_TRUE(r.completed);
    std::map<int, std::size_t> got;
    for (const Snapshot& s : r.events)
        ++got[s.kind];
    const std::map<int, std::size_t> expected = {
        {KIND_RMC, 11492}, {KIND_VDM, 10676}, {KIND_VDO, 5236}, {KIND_DPT, 7528}, {KIND_GGA, 2632},
        {KIND_GLL, 2632},  {KIND_RTE, 2628},  {KIND_TTM, 2},    {KIND_OTHER, 60109}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(r.lines.size(), 102935u);
    EXPECT_EQ(r.counts.Dropped(), 0u);
}

void CheckAgainstGpsd(const QString& logPath, const QString& chkPath)
{
    SCOPED_TRACE(logPath.toStdString());
    const Reference ref = ReadReference(chkPath);
    const Replay r = ReplayLines(ReceiverLogLines(logPath));
    ASSERT_TRUE(r.completed);

    // gpsd echoes the sentences it took; each is a line of the log, in order
    std::vector<std::size_t> lineOf(ref.sentences.size());
    std::size_t at = 0;
    for (std::size_t i = 0; i < ref.sentences.size(); ++i) {
        while (at < r.lines.size() && r.lines[at] != ref.sentences[i])
            ++at;
        ASSERT_LT(at, r.lines.size()) << ref.sentences[i];
        lineOf[i] = at++;
    }

    // the event of each line, matched in order by its text
    std::vector<const Snapshot*> ofLine(r.lines.size(), nullptr);
    std::size_t line = 0;
    for (const Snapshot& s : r.events) {
        const std::string text = s.text.substr(0, s.text.size() - 2);
        while (line < r.lines.size()
               && (r.lines[line].size() < text.size()
                   || r.lines[line].compare(r.lines[line].size() - text.size(), text.size(), text) != 0))
            ++line;
        ASSERT_LT(line, r.lines.size()) << s.text;
        ofLine[line++] = &s;
    }

    int compared = 0;
    std::optional<std::pair<double, double>> lastFix;
    for (std::size_t i = 0; i < ref.sentences.size(); ++i) {
        for (const QJsonObject& o : ref.reports[i]) {
            const QString cls = o.value(QLatin1String("class")).toString();
            // the last report's position, when it has one of mode 2 or 3
            if (cls == QLatin1String("TPV")) {
                lastFix.reset();
                if (o.value(QLatin1String("mode")).toInt() >= 2 && o.contains(QLatin1String("lat"))
                    && o.contains(QLatin1String("lon")))
                    lastFix = {o.value(QLatin1String("lat")).toDouble(),
                               o.value(QLatin1String("lon")).toDouble()};
            }
            const Snapshot* s = ofLine[lineOf[i]];
            if (!s)
                continue;
            SCOPED_TRACE(ref.sentences[i]);
            if (cls == QLatin1String("TPV")) {
                const bool position = o.value(QLatin1String("mode")).toInt() >= 2
                                      && o.contains(QLatin1String("lat")) && o.contains(QLatin1String("lon"));
                const double lat = o.value(QLatin1String("lat")).toDouble();
                const double lon = o.value(QLatin1String("lon")).toDouble();
                if (position && s->kind == KIND_RMC) {
                    EXPECT_TRUE(s->fixValid);
                    EXPECT_NEAR(s->latitude, lat, 1e-6);
                    EXPECT_NEAR(s->longitude, lon, 1e-6);
                    ++compared;
                } else if (position && s->kind == KIND_GLL) {
                    EXPECT_TRUE(s->gllValid);
                    EXPECT_NEAR(s->gllLatitude, lat, 1e-6);
                    EXPECT_NEAR(s->gllLongitude, lon, 1e-6);
                    ++compared;
                } else if (position && s->kind == KIND_GGA) {
                    // gpsd reports a simulated or estimated quality as a fix;
                    // such a position is no fix here
                    const std::optional<int> quality = GgaQualityOf(ref.sentences[i]);
                    ASSERT_TRUE(quality);
                    EXPECT_EQ(s->ggaValid, GgaQualityIsFix(*quality));
                    EXPECT_NEAR(s->ggaLatitude, lat, 1e-6);
                    EXPECT_NEAR(s->ggaLongitude, lon, 1e-6);
                    ++compared;
                }
                // speed and track where the sentence itself carries them;
                // what gpsd derives from successive fixes is not ours to match
                std::optional<double> speed, course;
                bool speedField = false, courseField = false;
                const NmeaFields fields(s->text);
                if (s->kind == KIND_RMC && s->fixValid) {
                    speed = s->speedKnots;
                    course = s->courseTrue;
                    speedField = fields.present(7);
                    courseField = fields.present(8);
                } else if (s->kind == KIND_VTG) {
                    speed = s->vtgSpeed;
                    course = s->vtgCourse;
                    // the old form without unit letters is no VTG we read
                    speedField = fields.present(5) && Letter(fields[6]) == 'N';
                    courseField = fields.present(1) && Letter(fields[2]) == 'T';
                }
                if (speedField && o.contains(QLatin1String("speed"))) {
                    ASSERT_TRUE(speed.has_value());
                    EXPECT_NEAR(*speed * kKnotsToMps, o.value(QLatin1String("speed")).toDouble(), 0.001);
                    ++compared;
                }
                if (courseField && o.contains(QLatin1String("track"))) {
                    ASSERT_TRUE(course.has_value());
                    EXPECT_NEAR(*course, o.value(QLatin1String("track")).toDouble(), 1e-4);
                    ++compared;
                }
                if (s->kind == KIND_DBT && o.contains(QLatin1String("depth"))) {
                    EXPECT_TRUE(s->dbtValid);
                    EXPECT_NEAR(s->dbtDepth, o.value(QLatin1String("depth")).toDouble(), 0.0005);
                    ++compared;
                }
            } else if (cls == QLatin1String("ATT") && s->kind == KIND_HDT
                       && o.contains(QLatin1String("heading"))) {
                EXPECT_TRUE(s->hdtValid);
                EXPECT_NEAR(s->hdtHeading, o.value(QLatin1String("heading")).toDouble(), 1e-4);
                ++compared;
            }
        }
        // a heading sentence with an empty heading, for which gpsd reports
        // no heading, leaves ours without one, never at 000
        const Snapshot* s = ofLine[lineOf[i]];
        if (s && s->kind == KIND_HDT && !NmeaFields(s->text).present(1)) {
            const auto& reports = ref.reports[i];
            const bool gpsdHeading = std::any_of(reports.begin(), reports.end(), [](const QJsonObject& o) {
                return o.value(QLatin1String("class")).toString() == QLatin1String("ATT")
                       && o.contains(QLatin1String("heading"));
            });
            if (!gpsdHeading) {
                EXPECT_FALSE(s->hdtValid) << ref.sentences[i];
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
    if (lastFix) {
        EXPECT_NEAR(r.finalLatitude, lastFix->first, 1e-6);
        EXPECT_NEAR(r.finalLongitude, lastFix->second, 1e-6);
    }
}

TEST(ReplayGpsdLogs, ValuesEqualGpsdsDecoding)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/gpsd"));
    int logs = 0;
    for (const QString& log : LogsIn(dir)) {
        const QString chk = log + QStringLiteral(".chk");
        if (!QFile::exists(chk))
            continue;
        CheckAgainstGpsd(log, chk);
        CheckEveryLineAccountedFor(log);
        ++logs;
    }
    EXPECT_GT(logs, 0);
}

} // namespace
