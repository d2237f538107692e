// The user's track recorder on a real sailing log: how many of its fixes each
// set of recording rules keeps.
#include "shell/Globals.h"

#include "RmcFixes.h"
#include "TestSupport.h"
#include "objects/Track.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace {

// One row of the table: the settings given to the track and the count expected back. Zero turns an
// interval, course or distance rule off. Record never reads kept, so a caller that makes no use of
// the count can leave it at 0.
struct Rules {
    const char* name;
    int interval;
    int course;
    double distance;
    // True joins the rules with AND, false with OR. With every rule off this alone decides: AND
    // has no condition left to fail and keeps all 658 fixes, OR has none to meet and keeps 1.
    bool all;
    int kept;
};

// The recorder attached to a track on a file of its own, detached at the end.
int Record(const std::vector<RmcFix>& fixes, const Rules& rules, const QString& path)
{
    Track track(path);
    track.SetTimeInterval(rules.interval);
    track.SetCourseDelta(rules.course);
    track.SetDistanceDelta(rules.distance);
    track.SetAndLogic(rules.all);
    // Far above the 658 fixes of the counted log, so that the limit plays no part in the counts.
    track.SetMaxRecords(1000000);
    TrackRecorder.Attach(&track);
    for (const RmcFix& f : fixes)
        TrackRecorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course, f.speed,
                                  " ");
    // The recorder outlives this function and was given a pointer to a local track, so it must let
    // go before the return destroys it.
    TrackRecorder.Detach();
    return track.RecordCount();
}

// gpsbabel's reading of some sentences, as (date ddmmyyyy, time hhnnss) and
// position; false when gpsbabel cannot be run.
struct PeerFix {
    QString date;
    QString time;
    double latitude = 0;
    double longitude = 0;
};

// Fixes are appended to out, which the caller passes in empty. True with nothing appended means
// gpsbabel ran and found no point, which is not a failure.
bool PeerFixes(const QString& program, const std::vector<std::string>& sentences, const QString& folder,
               std::vector<PeerFix>& out)
{
    const QString input = folder + QStringLiteral("/peer.nmea");
    QFile f(input);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    for (const std::string& s : sentences)
        f.write(QByteArray::fromStdString(s) + "\r\n");
    // Closed before gpsbabel starts, so that it reads every sentence and not just what has left
    // the buffer.
    f.close();
    QProcess peer;
    // The transform filter turns the track points into waypoints for the unicsv writer, and "-F -"
    // sends the table to standard output, where it is read below.
    peer.start(program, {"-t", "-i", "nmea", "-f", input, "-x", "transform,wpt=trk", "-o", "unicsv", "-F", "-"});
    if (!peer.waitForFinished(60000) || peer.exitCode() != 0)
        return false;
    const QList<QByteArray> lines = peer.readAllStandardOutput().split('\n');
    if (lines.isEmpty())
        return false;
    // Columns are found by their header names, so neither their order nor extra columns matter.
    const QList<QByteArray> header = lines[0].trimmed().split(',');
    const qsizetype lat = header.indexOf("Latitude"), lon = header.indexOf("Longitude"), date = header.indexOf("Date"),
                    time = header.indexOf("Time");
    if (lat < 0 || lon < 0 || date < 0 || time < 0) // no point at all: no columns for them
        return lines.size() <= 1 || lines[1].trimmed().isEmpty();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> c = lines[i].trimmed().split(',');
        // Skips short rows, such as the empty piece that split leaves after the last line break.
        if (c.size() < header.size())
            continue;
        const QString d = QString::fromLatin1(c[date]); // yyyy/mm/dd
        const QString t = QString::fromLatin1(c[time]); // hh:mm:ss[.fff]
        PeerFix fix;
        // "2016/07/05" becomes "05072016", the form the track's dates are compared in.
        fix.date = d.mid(8, 2) + d.mid(5, 2) + d.left(4);
        // "09:22:12.500" becomes "092212": the fraction is dropped, so fixes within one second
        // share a key.
        fix.time = t.left(2) + t.mid(3, 2) + t.mid(6, 2);
        fix.latitude = c[lat].toDouble();
        fix.longitude = c[lon].toDouble();
        out.push_back(fix);
    }
    return true;
}

// The RMC sentences of a log (any talker), a log that starts over read once.
std::vector<std::string> RmcSentences(const QString& log, const std::string& talker, bool wholeSeconds)
{
    std::vector<std::string> out;
    std::string first;
    for (const std::string& line : ReceiverLogLines(log)) {
        const NmeaFields f(line);
        const std::string_view address = f[0];
        // For "$GPRMC" the talker is "GP" and the rest "RMC". The length is tested first because
        // the later index and substr calls rely on it. With wholeSeconds, "092212" passes and
        // "092212.00" does not.
        if (address.size() != 6 || address[0] != '$' || address.substr(3) != "RMC"
            || (!talker.empty() && address.substr(1, 2) != talker) || (wholeSeconds && f[1].size() != 6))
            continue;
        // The first accepted sentence is the mark: meeting the same text again means the log has
        // started over, and reading stops there.
        if (first.empty())
            first = line;
        else if (line == first)
            break;
        out.push_back(line);
    }
    return out;
}

// Every peer fix has a record of its date and second within 5e-7 degrees.
void ExpectPeerFixesRecorded(const std::vector<PeerFix>& peer, const Track& track, const QString& log)
{
    // A multimap, because several records may fall in the same second and a peer fix may match
    // whichever of them is near enough.
    std::multimap<QString, std::pair<double, double>> recorded;
    for (int i = 0; i < track.RecordCount(); ++i) {
        char kind = 0;
        QString date, time, text;
        double lat = 0, lon = 0, speed = 0, course = 0;
        ASSERT_TRUE(track.ParseRecord(i, kind, date, time, lat, lon, speed, course, text)) << i;
        recorded.emplace(date + time, std::make_pair(lat, lon));
    }
    // The check runs one way: a record without a peer fix is not reported here.
    for (const PeerFix& p : peer) {
        const auto [from, to] = recorded.equal_range(p.date + p.time);
        bool found = false;
        for (auto it = from; it != to && !found; ++it)
            found = std::fabs(it->second.first - p.latitude) <= 5e-7 && std::fabs(it->second.second - p.longitude) <= 5e-7;
        EXPECT_TRUE(found) << log.toStdString() << " " << p.date.toStdString() << " " << p.time.toStdString() << " "
                           << p.latitude << " " << p.longitude;
    }
}

} // namespace

TEST(TrackRecorderOnHakefjord, EachSetOfRulesKeepsItsCount)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const QString log = QDir(dir).filePath(QStringLiteral("Hakefjord.log"));
    if (!QFile::exists(log))
        GTEST_SKIP() << "Hakefjord.log absent";
    const SettingsRecord saved = Settings;
    Settings.CoordinatesDecPlaces = 3;
    const std::vector<RmcFix> fixes = RmcFixes(log, "GP", true);
    ASSERT_EQ(fixes.size(), 658u);
    EXPECT_EQ(fixes.front().time, QStringLiteral("092212"));
    // These 658 fixes span 1316 s, about one every 2 s. T10 therefore keeps every fifth, 132 in
    // all, and T5 every third, since 6 s is the first step past 5: 220.
    EXPECT_EQ(fixes.back().time, QStringLiteral("094408"));
    // T seconds, C degrees, D nautical miles; OR unless AND
    const Rules cases[] = {
        {"T5", 5, 0, 0, false, 220},          {"T10", 10, 0, 0, false, 132},
        {"T30", 30, 0, 0, false, 44},         {"T60", 60, 0, 0, false, 22},
        {"C5", 0, 5, 0, false, 18},           {"C10", 0, 10, 0, false, 2},
        {"D0.01", 0, 0, 0.01, false, 149},    {"D0.05", 0, 0, 0.05, false, 34},
        {"D0.1", 0, 0, 0.1, false, 17},       {"D0.5", 0, 0, 0.5, false, 4},
        {"D1.0", 0, 0, 1.0, false, 2},        {"T0 C5 D1.0", 0, 5, 1.0, false, 18},
        {"T10 AND C5", 10, 5, 0, true, 18},   {"T10 AND D0.05", 10, 0, 0.05, true, 34},
        {"C5 AND D0.05", 0, 5, 0.05, true, 16}, {"all off", 0, 0, 0, false, 1},
        {"all off AND", 0, 0, 0, true, 658},
    };
    QTemporaryDir tracks;
    for (const Rules& rules : cases) {
        const QString path = tracks.filePath(QStringLiteral("%1.trk").arg(rules.name));
        EXPECT_EQ(Record(fixes, rules, path), rules.kept) << rules.name;
        // Record's own track is gone by now, so this second count comes from what reached the
        // file.
        Track back;
        ASSERT_TRUE(back.LoadFromFile(path));
        EXPECT_EQ(back.RecordCount(), rules.kept) << rules.name;
    }
    Settings = saved;
}

TEST(TrackRecorderOnRealLogs, RecordsReloadAsGpsbabelReadsTheSentences)
{
    VELMORA_REQUIRE_DATA(root, QStringLiteral("nmea"));
    const SettingsRecord saved = Settings;
    QTemporaryDir dir;
    QStringList logs;
    for (const QString& sub : {QStringLiteral("gpsd"), QStringLiteral("raw")})
        for (const QFileInfo& f : QDir(root + "/" + sub).entryInfoList({"*.log"}, QDir::Files, QDir::Name))
            logs << f.filePath();
    ASSERT_FALSE(logs.isEmpty());
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (program.isEmpty())
        GTEST_SKIP() << "no gpsbabel (scripts/setup installs it)";
    // AND with no rule set keeps each fix offered, so a fix missing from the file cannot be blamed
    // on a rule.
    const Rules everyOffer{"every offer", 0, 0, 0, true, 0};
    for (const QString& log : logs) {
        const bool hakefjord = log.endsWith(QStringLiteral("/Hakefjord.log"));
        // the Hakefjord fixes at the user's precision; the other logs' finer
        // fixes with every decimal a record can hold
        Settings.CoordinatesDecPlaces = hakefjord ? 3 : 9;
        const std::string talker = hakefjord ? "GP" : "";
        // The same talker and whole-second choice goes to RmcFixes below, so gpsbabel and the
        // recorder work from the same selection of sentences.
        const std::vector<std::string> sentences = RmcSentences(log, talker, hakefjord);
        if (sentences.empty())
            continue;
        std::vector<PeerFix> peer;
        ASSERT_TRUE(PeerFixes(program, sentences, dir.path(), peer)) << log.toStdString();
        const QString path = dir.filePath(QFileInfo(log).baseName() + ".trk");
        Record(RmcFixes(log, talker, hakefjord), everyOffer, path);
        Track back;
        ASSERT_TRUE(back.LoadFromFile(path));
        // Only this log has a known count; the others are judged by matching positions alone.
        if (hakefjord) {
            EXPECT_EQ(peer.size(), 658u);
            EXPECT_EQ(back.RecordCount(), 658);
        }
        ExpectPeerFixesRecorded(peer, back, log);
    }
    Settings = saved;
}
