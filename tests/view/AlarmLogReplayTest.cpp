// The alarm monitor on real receiver logs (nmea/ of the test data): own fixes
// from RMC and AIS position reports turned into targets, one update per
// logged second. The closest points of approach are held against a step
// simulation of both ships on their rhumb lines over the WGS-84 ellipsoid
// (GeographicLib), zone alarms of targets must come soon after the target
// enters, and the destination of RMB sentences is measured as the plotter
// that wrote them measured it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AlarmWorld.h"
#include "ApproachOracle.h"
#include "ClockDouble.h"
#include "ReceiverLog.h"
#include "TestSupport.h"
#include "geo/Utilities.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "traffic/Ais.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

using namespace alarmworld;

namespace {

// Splits a sentence at its commas, without the checksum. Empty fields are kept, so an index always
// means the same field: "$GPRMB,A,,L*00" gives "$GPRMB", "A", "" and "L". A line without '*' is
// taken whole, because find then returns npos.
std::vector<std::string> Fields(const std::string& line)
{
    std::string body = line.substr(0, line.find('*'));
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = body.find(',', from);
        // The last field is stored before the loop ends, so a trailing comma yields an empty last
        // field.
        fields.push_back(body.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return fields;
        from = at + 1;
    }
}

bool IsSentence(const std::string& line, const char* kind)
{
    // Skips the start character and the two talker letters: in "$GPRMC,1" the four characters from
    // index 3 are "RMC,". The length test comes first because compare throws when its start lies
    // past the end. The kind must have three letters.
    return line.size() > 7 && (line[0] == '$' || line[0] == '!') && line.compare(3, 4, std::string(kind) + ",") == 0;
}

// Seconds of the day of an RMC line, -1 when it has none.
int RmcSecond(const std::string& line)
{
    const std::vector<std::string> f = Fields(line);
    double hhmmss = 0;
    if (f.size() < 2 || f[1].size() < 6 || !ParseDecimal(f[1], hhmmss))
        return -1;
    // Fractions of a second are cut off, so two fixes within one second count as the same time.
    const int t = static_cast<int>(hhmmss);
    // 123519 gives 12 * 3600 + 35 * 60 + 19 = 45319; the division and remainder run from left to
    // right, so 1235 % 100 leaves the 35 minutes.
    return t / 10000 * 3600 + t / 100 % 100 * 60 + t % 100;
}

// "ddmm.mmmm" and its hemisphere as signed degrees.
bool NmeaAngle(const std::string& value, const std::string& hemisphere, double& degrees)
{
    double v = 0;
    if (value.empty() || !ParseDecimal(value, v))
        return false;
    // Dividing by 100 parts degrees from minutes: 5802.4 gives 58 whole degrees and 2.4 minutes,
    // so 58.04 degrees. On failure the output is left untouched.
    const double whole = std::floor(v / 100);
    degrees = whole + (v - whole * 100) / 60;
    if (hemisphere == "S" || hemisphere == "W")
        degrees = -degrees;
    return true;
}

// A flat estimate of the approach, independent of the program's, to find
// the pairs worth simulating.
Approach FlatApproach(const GeoPoint& own, double ownCourse, double ownSpeed, const GeoPoint& other,
                      double otherCourse, double otherSpeed)
{
    // East-west distances shrink by the cosine of the latitude. One factor, taken at the own ship,
    // serves for both ships, which is close enough over the few miles that matter here.
    const double k = std::cos(own.Lat.Degrees() * M_PI / 180);
    double dlon = other.Lon.Degrees() - own.Lon.Degrees();
    // Takes the short way round the date line: from -179.99 to 179.99 the difference 359.98
    // becomes -0.02.
    dlon -= 360 * std::round(dlon / 360);
    const double x = dlon * 60 * k, y = (other.Lat.Degrees() - own.Lat.Degrees()) * 60;
    const double vx = otherSpeed * std::sin(otherCourse * M_PI / 180) - ownSpeed * std::sin(ownCourse * M_PI / 180);
    const double vy = otherSpeed * std::cos(otherCourse * M_PI / 180) - ownSpeed * std::cos(ownCourse * M_PI / 180);
    const double v2 = vx * vx + vy * vy;
    // The time at which the relative position x, y moving at vx, vy is nearest to the origin. A
    // target 6 nm north, heading south at 10 knots against 10 knots north, has vy -20 and v2 400,
    // so 120 / 400 = 0.3 hours. Ships that draw apart get 0, and equal velocities also get 0
    // instead of a division by zero.
    const double hours = v2 > 0 ? std::max(0.0, -(x * vx + y * vy) / v2) : 0.0;
    return {std::hypot(x + vx * hours, y + vy * hours), hours * 3600};
}

// Every log of the data's nmea folder, by path.
QStringList NmeaLogs(const QString& root)
{
    QStringList logs;
    QDirIterator it(root, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        logs << it.next();
    // The iterator promises no order; sorting keeps the replay and its printed lines in the same
    // sequence on each run.
    logs.sort();
    return logs;
}

// What the main window does with the input object's complete AIS messages:
// decode, copy into a scratch target, update the listed target or list one.
class AisTargets {
public:
    explicit AisTargets(Nmea& nmea)
    {
        // The handler captures this object and the receiver by reference, so both must be alive,
        // and this object unmoved, whenever a sentence is fed.
        nmea.SetHandler([this, &nmea](int, const SentenceEvent& e) {
            if (e.kind == KIND_VDM && !nmea.VdmPayload.empty())
                Take(nmea.VdmPayload, nmea.VdmFillBits);
            return 1;
        });
        nmea.Subscribe(NMEA_DATA);
    }
    int positionReports = 0;

private:
    void Take(const std::string& payload, int fillBits)
    {
        // A negative count of fill bits is taken as none.
        const std::unique_ptr<AisMessage> message =
            Ais::DecodeMessage(payload.c_str(), static_cast<int>(payload.size()), std::max(fillBits, 0));
        if (!message)
            return;
        // The report is decoded into a scratch target first, so its MMSI is known before a listed
        // target is looked up or touched.
        Target scratch;
        if (!Ais::UpdateTarget(message.get(), &scratch))
            return;
        const int id = message->MessageId;
        // The index operator inserts a null entry for an MMSI not seen before, and target is a
        // reference to that entry.
        Target*& target = byMmsi_[scratch.Mmsi];
        if (!target) {
            if (!Target::ReportCreatesTarget(scratch, id)) {
                // The null entry is removed when the report may not create a target. The reference
                // is dead after this, hence the return at once.
                byMmsi_.erase(scratch.Mmsi);
                return;
            }
            target = new Target();
            target->SetName(scratch.Identifier.toQString());
            // The list gets the target and the map keeps a plain pointer to it, so no more reports
            // may be fed here once the list has been cleared.
            TargetList.Add(target);
        }
        // Message types 5 and 24 carry a ship's static data and no position, so they are taken but
        // not counted.
        if (target->TakeAisReport(scratch, id) && id != 5 && id != 24)
            ++positionReports;
    }
    std::map<std::uint32_t, Target*> byMmsi_;
};

// Totals of one log. The counts go up per target and update, so one ship that stays close for a
// minute is counted many times.
struct Reading {
    double worstCpa = 0;   // nm
    double worstTcpa = 0;  // relative
    int compared = 0;
    int qualifying = 0;
    int missed = 0;
};

} // namespace

class AlarmLogReplay : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    Scope scope;
    // Time moves only by Advance, so the alarms' repeat interval follows the logged seconds and
    // not the speed of the replay.
    ClockDouble clock{QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), 1000000};
};

// Each log runs in a fresh world. AIS sentences only feed the targets; an RMC with a valid, later
// time moves the clock and the own ship, asks the monitor once, and compares every near pair with
// the simulation.
TEST_F(AlarmLogReplay, TargetsPassingTooCloseAndEnteringAZone)
{
    VELMORA_REQUIRE_DATA(root, "nmea");
    const StepSimulation simulation;
    const Utilities util;
    int logsReplayed = 0;
    for (const QString& path : NmeaLogs(root)) {
        const std::vector<std::string> lines = ReceiverLogLines(path);
        // The log is scanned once beforehand, since without both kinds of sentence there is no own
        // ship or no target to test.
        bool rmc = false, vdm = false;
        for (const std::string& l : lines) {
            rmc = rmc || IsSentence(l, "RMC");
            vdm = vdm || IsSentence(l, "VDM");
        }
        if (!rmc || !vdm)
            continue;
        const QString log = QFileInfo(path).fileName();
        SCOPED_TRACE(log.toStdString());
        Reset();
        GeoCanvas view(ViewServices{});
        Zone* box = AddBoxZone(QStringLiteral("Caixa"), 57.99, 11.69, 58.10, 11.84, 2, true);
        Nmea nmea;
        AisTargets traffic(nmea);
        Reading reading;
        std::map<const Target*, int> firstInside, firstAlarm;
        int alarms8 = 0;
        int last = -1;
        for (const std::string& line : lines) {
            if (!IsSentence(line, "RMC") && !IsSentence(line, "VDM"))
                continue;
            nmea.FeedSentence(line);
            const int second = IsSentence(line, "RMC") ? RmcSecond(line) : -1;
            if (second < 0 || !nmea.FixValid)
                continue;
            // The first fix has nothing before it and counts as one second.
            int elapsed = last < 0 ? 1 : second - last;
            // From 23:59:59 to 00:00:01 the difference is 1 - 86399 = -86398, which becomes 2. A
            // step back of less than half a day is not midnight but an older fix.
            if (elapsed < -43200)
                elapsed += 86400; // past midnight
            if (elapsed <= 0)
                continue; // a talker behind the other: the same update
            last = second;
            // The clock moves before the check, so an alarm is stamped with the time of the fix
            // that raised it.
            clock.Advance(1000LL * elapsed);
            OwnVessel.SetPosition(nmea.Latitude, nmea.Longitude, 4);
            OwnVessel.SetSpeed(nmea.SpeedKnots);
            OwnVessel.SetCourse(nmea.CourseTrue);

            QString text, name;
            Zone* zone = nullptr;
            const int code = view.CheckAlarms(text, name, false, 0, false, &zone);

            GeoPoint own;
            ASSERT_TRUE(OwnVessel.GetPosition(own));
            const double ownSpeed = OwnVessel.GetSpeed(), ownCourse = OwnVessel.GetCourse();
            // MinTPMA is in minutes, the approach times are in seconds.
            const double limit = Settings.MinTPMA * 60;
            std::map<QString, Approach> simulated; // by target name, the pairs worth simulating
            std::map<QString, const Target*> byName;
            for (int i = 0; i < TargetList.Count(); ++i) {
                const Target* t = TargetList.Get(i);
                GeoPoint p;
                if (!t->GetPosition(p))
                    continue;
                byName[t->GetName()] = t;
                if (box->ContainsPosition(p.Lat.Degrees(), p.Lon.Degrees()) && !firstInside.count(t))
                    firstInside[t] = second;
                GeoPoint ownAtCpa;
                double cpa = 0, tcpa = 0;
                const bool approaches = util.ComputeCPA(ownAtCpa, own, ownCourse, ownSpeed, p, t->GetCourse(),
                                                        t->GetSpeed(), nullptr, nullptr, &cpa, nullptr, &tcpa);
                const Approach flat = FlatApproach(own, ownCourse, ownSpeed, p, t->GetCourse(), t->GetSpeed());
                // Either estimate may pick a pair, with margins wider than the alarm limits. The
                // flat one brings in approaches that the program's own figures would have left
                // out; these are what the missed count is about.
                const bool near = (approaches && cpa < 1.5 && tcpa > 0 && tcpa < 2 * limit)
                                  || (flat.cpa < 1.5 && flat.tcpa > 0 && flat.tcpa < 2 * limit);
                if (!near)
                    continue;
                const Approach sim = simulation.Run(own, ownCourse, ownSpeed, p, t->GetCourse(), t->GetSpeed());
                simulated[t->GetName()] = sim;
                const bool simQualifies = sim.cpa < Settings.MinPMA && sim.tcpa > 0 && sim.tcpa < limit;
                reading.qualifying += simQualifies;
                // clear of the limits by the tolerances: the program must agree
                if (sim.cpa < Settings.MinPMA - 0.01 && sim.tcpa > 1 && sim.tcpa < 0.98 * limit
                    && !(approaches && cpa < Settings.MinPMA && tcpa > 0 && tcpa < limit))
                    ++reading.missed;
                if (sim.tcpa <= 1 || sim.tcpa >= 1799)
                    continue; // passing now, or beyond the simulated half hour
                ++reading.compared;
                const double cpaError = std::fabs(cpa - sim.cpa);
                // A share of the simulated time, so the 0.02 below means two percent. The skip
                // above keeps the divisor over one second.
                const double tcpaError = std::fabs(tcpa - sim.tcpa) / sim.tcpa;
                reading.worstCpa = std::max(reading.worstCpa, cpaError);
                reading.worstTcpa = std::max(reading.worstTcpa, tcpaError);
                EXPECT_LT(cpaError, 0.01) << t->GetName().toStdString() << " at " << second;
                EXPECT_LT(tcpaError, 0.02) << t->GetName().toStdString() << " at " << second << ": " << tcpa
                                           << " s against " << sim.tcpa << " s";
            }
            if (code == 8) {
                ++alarms8;
                // The ship named by code 8 must be one of the pairs simulated in this same update.
                ASSERT_TRUE(simulated.count(name)) << name.toStdString() << " at " << second;
                // Stays at this large value when the simulation puts every pair just outside the
                // limits; the named ship is then not compared with another. Otherwise it may be at
                // most 0.01 nm farther off than the closest one.
                double closest = 1e9;
                for (const auto& [n, a] : simulated)
                    if (a.cpa < Settings.MinPMA && a.tcpa > 0 && a.tcpa < limit)
                        closest = std::min(closest, a.cpa);
                EXPECT_LE(simulated[name].cpa, closest + 0.01) << name.toStdString() << " at " << second;
            }
            if (code == 6 && zone == box) {
                const QString prefix = QStringLiteral("Caixa [");
                ASSERT_TRUE(name.startsWith(prefix) && name.endsWith(QLatin1Char(']')));
                // Cuts the target's name out of the brackets: "Caixa [Zefir]" has 13 characters
                // and the prefix 7, so 13 - 7 - 1 = 5 are taken.
                const auto it = byName.find(name.mid(prefix.size(), name.size() - prefix.size() - 1));
                ASSERT_NE(it, byName.end()) << name.toStdString();
                if (!firstAlarm.count(it->second))
                    firstAlarm[it->second] = second;
            }
        }
        ++logsReplayed;
        std::printf("%s: %d AIS position reports, %d targets; CPA compared %d times, worst %.4f nm, TCPA worst "
                    "%.2f %%; %d qualifying, %d missed; code 8 %d times; %zu targets in the box\n",
                    qPrintable(log), traffic.positionReports, TargetList.Count(), reading.compared,
                    reading.worstCpa, 100 * reading.worstTcpa, reading.qualifying, reading.missed, alarms8,
                    firstInside.size());
        EXPECT_EQ(reading.missed, 0);
        // One check reports one alarm, so targets that enter together have to take turns; each
        // gets 20 logged seconds to be named.
        for (const auto& [target, inside] : firstInside) {
            SCOPED_TRACE(target->GetName().toStdString());
            ASSERT_TRUE(firstAlarm.count(target)) << "entered at " << inside << " and never alarmed";
            EXPECT_LE(firstAlarm[target] - inside, 20);
        }
        // Fixed figures for one known log, so that a replay in which targets are no longer decoded
        // cannot pass by finding nothing.
        if (log == QLatin1String("Hakefjord.log")) {
            EXPECT_EQ(firstInside.size(), 15u);
            EXPECT_GT(reading.qualifying, 0);
            EXPECT_GT(alarms8, 0);
        }
        Clear();
    }
    // With no suitable log the loop above checks nothing, and the test would pass empty.
    EXPECT_GT(logsReplayed, 0) << "no log with RMC and AIS position reports";
}

// The destination of the first active RMB becomes the destination followed
// from the ship's position; every RMB then gives the range, bearing and
// cross-track error the program reads from the preceding fix.
TEST_F(AlarmLogReplay, RmbDestinationsMeasuredAlike)
{
    VELMORA_REQUIRE_DATA(root, "nmea");
    int rmbCompared = 0;
    for (const QString& path : NmeaLogs(root)) {
        const std::vector<std::string> lines = ReceiverLogLines(path);
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        Reset();
        GeoCanvas view(ViewServices{});
        Nmea nmea;
        // Set at the first usable RMB and kept for the rest of the log, so later sentences are
        // measured on the leg that began at the ship's position then.
        WayPoint* destination = nullptr;
        for (const std::string& line : lines) {
            if (IsSentence(line, "RMC")) {
                nmea.FeedSentence(line);
                if (nmea.FixValid)
                    OwnVessel.SetPosition(nmea.Latitude, nmea.Longitude, 4);
                continue;
            }
            if (!IsSentence(line, "RMB") || !nmea.FixValid)
                continue;
            // The RMB is split here and not fed to the receiver object, so the expected figures do
            // not pass through the program's own parser.
            const std::vector<std::string> f = Fields(line);
            double lat = 0, lon = 0, xte = 0, range = 0, bearing = 0;
            // The highest field used is 11, hence the size of 12. Only status A, with every number
            // readable, is compared.
            if (f.size() < 12 || f[1] != "A" || !NmeaAngle(f[6], f[7], lat) || !NmeaAngle(f[8], f[9], lon)
                || !ParseDecimal(f[2], xte) || !ParseDecimal(f[10], range) || !ParseDecimal(f[11], bearing))
                continue;
            if (!destination)
                destination = FollowDestination(QString::fromStdString(f[5]), lat, lon, 0.1, 0.1);
            GeoPoint own, dest;
            ASSERT_TRUE(OwnVessel.GetPosition(own));
            ASSERT_TRUE(destination->GetPosition(dest));
            EXPECT_NEAR(own.RhumbDistance(dest), range, 0.0076) << line;
            double bearingError = std::fabs(own.RhumbBearing(dest) - bearing);
            // Bearings meet at north: 359.99 against 0.01 differs by 359.98 at first and by 0.02
            // after this.
            bearingError = std::min(bearingError, 360 - bearingError);
            EXPECT_LT(bearingError, 0.035) << line;
            // steer left: the ship lies to starboard of the leg
            const double signedXte = f[3] == "L" ? xte : -xte;
            EXPECT_NEAR(OwnVessel.CrossTrackError(dest), signedXte, 0.001) << line;
            ++rmbCompared;
            clock.Advance(1000);
            QString text, name;
            // Code 2 is the cross-track alarm. The clock moves a second per sentence, and the
            // plotter's track must not set it off.
            EXPECT_NE(view.CheckAlarms(text, name, false, 0, false), 2) << line;
        }
        Clear();
    }
    std::printf("%d RMB sentences compared\n", rmbCompared);
    EXPECT_GT(rmbCompared, 0) << "no log with an active RMB";
}
