// Every report of a real log decoded and copied into a target, field by field
// beside gpsd's own decoder (gpsdecode -u) on the same file.
#include "traffic/Ais.h"
#include "traffic/Target.h"

#include "AisTestSupport.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <sstream>

namespace {

// Decodes one recorded log twice, once by running gpsdecode as a child process and once through
// Ais::DecodeMessage and Ais::UpdateTarget, then compares the results pair by pair. Both sides
// keep only the message ids in this set and preserve log order, so entry i on one side belongs to
// entry i on the other. Differences turns a pair into a list of field names, and the test counts
// the pairs whose list is not empty. For id 4 only the MMSI is compared.
const std::set<int> kComparedIds = {1, 3, 4, 5, 18};

// What differs between our target and gpsd's unscaled record, empty when nothing.
std::string Differences(int id, const Target& t, const QJsonObject& r)
{
    std::ostringstream out;
    // A missing key or a value that is not a number reads as 0 here, so an absent field is
    // compared as zero.
    const auto number = [&](const char* key) { return r.value(QLatin1String(key)).toDouble(); };
    const auto text = [&](const char* key) { return r.value(QLatin1String(key)).toString().toStdString(); };
    // A failed check only appends its name and the run goes on, so one string lists each field
    // that differs.
    const auto check = [&](const char* what, bool same) {
        if (!same)
            out << what << ' ';
    };
    check("mmsi", t.Mmsi == static_cast<std::uint32_t>(number("mmsi")));
    if (id == 1 || id == 3 || id == 18) {
        // Unscaled positions count in 1/600000 degree, and latitude 91 or longitude 181 means "not
        // available". Either one alone makes the position invalid.
        const bool hasPosition = number("lat") != 91 * 600000.0 && number("lon") != 181 * 600000.0;
        check("position flag", t.PositionValid == hasPosition);
        double lat = 0, lon = 0;
        t.GetPositionDegrees(lat, lon);
        if (hasPosition) {
            // One raw unit is about 1.7e-6 degree, so this tolerance absorbs rounding but still
            // catches an error of a single unit.
            check("lat", std::fabs(lat - number("lat") / 600000.0) < 1e-7);
            check("lon", std::fabs(lon - number("lon") / 600000.0) < 1e-7);
        }
        // Raw speed is in tenths, so 65 means 6.5, and 1023 marks it as not available. The value
        // is compared only when our flag is set, because a wrong flag has already been reported.
        check("speed flag", t.SpeedValid == (number("speed") != 1023));
        if (t.SpeedValid)
            check("speed", std::fabs(t.GetSpeed() - number("speed") / 10.0) < 1e-9);
        check("course flag", t.CourseValid == (number("course") != 3600));
        if (t.CourseValid)
            check("course", std::fabs(t.GetCourse() - number("course") / 10.0) < 1e-9);
        check("heading flag", t.HeadingValid == (number("heading") != 511));
        if (t.HeadingValid)
            check("heading", t.ReportedHeading() == number("heading"));
        check("accuracy", t.PositionAccuracy == (r.value(QLatin1String("accuracy")).toBool() ? 1u : 0u));
        // Class B position reports (id 18) carry neither navigational status nor rate of turn.
        if (id != 18) {
            check("status", !t.NavStatusValid || t.NavStatus == static_cast<std::uint32_t>(number("status")));
            check("turn flag", t.RateOfTurnValid == (number("turn") != -128));
            // The raw turn value is not in the target's scale, so only the direction is compared:
            // raw -20 demands a RateOfTurn that is not above zero. A raw 0 passes with any value.
            if (t.RateOfTurnValid)
                check("turn sign", (t.RateOfTurn > 0) == (number("turn") > 0) || number("turn") == 0);
        }
    }
    if (id == 5) {
        check("name", t.AisName == text("shipname"));
        check("callsign", t.CallSign == text("callsign"));
        check("destination", t.Destination == text("destination"));
        check("shiptype", t.ShipType == static_cast<std::uint32_t>(number("shiptype")));
        check("imo", t.ImoNumber == static_cast<std::uint32_t>(number("imo")));
        check("draught", std::fabs(t.Draught - number("draught") / 10.0) < 1e-9);
        check("bow", t.DimensionA == static_cast<std::uint32_t>(number("to_bow")));
        check("stern", t.DimensionB == static_cast<std::uint32_t>(number("to_stern")));
        check("port", t.DimensionC == static_cast<std::uint32_t>(number("to_port")));
        check("starboard", t.DimensionD == static_cast<std::uint32_t>(number("to_starboard")));
        const QString eta = r.value(QLatin1String("eta")).toString(); // "MM-DDThh:mmZ"
        // Fixed slices at 0, 3, 6 and 9 need at least 11 characters; "03-14T15:30Z" gives month 3,
        // day 14, hour 15, minute 30.
        check("eta", eta.size() >= 11 && t.EtaMonth == eta.mid(0, 2).toUInt() && t.EtaDay == eta.mid(3, 2).toUInt() &&
                         t.EtaHour == eta.mid(6, 2).toUInt() && t.EtaMinute == eta.mid(9, 2).toUInt());
    }
    return out.str();
}

} // namespace

TEST(AisTargetsPeer, HakefjordTargetsEqualGpsdecodeOnEveryReport)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    const QString gpsdecode = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (gpsdecode.isEmpty())
        GTEST_SKIP() << "no gpsdecode (scripts/setup installs gpsd-clients)";
    const QString log = raw + "/Hakefjord.log";
    QProcess peer;
    // The input file has to be set before start, since the process takes its redirection at
    // launch.
    peer.setStandardInputFile(log);
    peer.start(gpsdecode, {QStringLiteral("-u")});
    ASSERT_TRUE(peer.waitForFinished(120000));
    std::vector<QJsonObject> records;
    // Each output line is parsed as its own JSON object. A line that does not parse, such as the
    // empty one after the last newline, yields type 0 and is filtered out.
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        if (kComparedIds.count(o.value(QLatin1String("type")).toInt()))
            records.push_back(o);
    }
    std::vector<std::pair<int, std::unique_ptr<Target>>> ours;
    for (const aistest::LogPayload& p : aistest::ReadLogPayloads(log)) {
        const auto message = Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()),
                                                std::max(p.fillBits, 0));
        if (!message || !kComparedIds.count(message->MessageId))
            continue;
        auto target = std::make_unique<Target>();
        // The result is ignored on purpose: id 4 returns false yet still fills in the MMSI, and
        // its entry is needed to keep both lists aligned.
        Ais::UpdateTarget(message.get(), target.get());
        ours.emplace_back(message->MessageId, std::move(target));
    }
    // The fixed count stops two empty lists from passing as equal; the size check after it makes
    // index i valid in both.
    ASSERT_EQ(records.size(), 10684u);
    ASSERT_EQ(ours.size(), records.size());
    int mismatches = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const int id = records[i].value(QLatin1String("type")).toInt();
        // A differing id means the lists have slipped against each other, so the test stops
        // instead of reporting field differences for unrelated messages.
        ASSERT_EQ(ours[i].first, id) << "message " << i;
        const std::string diff = Differences(id, *ours[i].second, records[i]);
        // The counter rises for each differing pair, but only the first ten are printed.
        if (!diff.empty() && ++mismatches <= 10)
            ADD_FAILURE() << "message " << i << " (id " << id << ", MMSI " << ours[i].second->Mmsi << "): " << diff;
    }
    EXPECT_EQ(mismatches, 0);
}
