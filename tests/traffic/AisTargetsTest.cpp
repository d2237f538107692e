// AIS reports copied into targets kept by MMSI, as the main window keeps
// them, on real traffic; and the own ship from its own VDO reports.
#include "traffic/Ais.h"
#include "traffic/AisStaticMessage.h"
#include "traffic/Target.h"
#include "traffic/Vessel.h"

#include "AisTestSupport.h"
#include "ClockDouble.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Replays recorded AIS payloads through decoding, copying into a Target and merging into a listed
// Target, and checks the outcome against fixed counts and hand-built cases. Take runs that path
// for one payload, and Traffic holds the target list by MMSI together with counters of what
// happened on the way. The other tests call UpdateTarget and TakeAisReport directly to pin down
// missing values, ship dimensions and names. The last one feeds the own ship's reports into a
// Vessel, bypassing Traffic.
struct Traffic {
    std::map<std::uint32_t, std::unique_ptr<Target>> targets;
    std::map<int, int> positionReports; // by id, reports that moved a target
    int staticApplied5 = 0;
    int staticApplied24 = 0;
    int staticBeforeFirstPosition = 0;
    int noCourseReports = 0;
    int decoded = 0;
};

// What the main window does with a VDM payload: decode, copy into a scratch
// target, update the listed target or create one.
void Take(Traffic& traffic, const aistest::LogPayload& p)
{
    // A negative fill bit count is raised to 0 before decoding.
    const std::unique_ptr<AisMessage> message =
        Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()), std::max(p.fillBits, 0));
    if (!message)
        return;
    ++traffic.decoded;
    // A fresh scratch per payload keeps values of an earlier ship from leaking into this report.
    Target scratch;
    // False means the message kind is not copied, as with a base station report, so such payloads
    // count as decoded and nothing more.
    if (!Ais::UpdateTarget(message.get(), &scratch))
        return;
    const int id = message->MessageId;
    auto it = traffic.targets.find(scratch.Mmsi);
    if (it == traffic.targets.end()) {
        if (!Target::ReportCreatesTarget(scratch, id)) {
            // The comparison adds 0 or 1, so only static reports dropped for want of a listed
            // target are counted here.
            traffic.staticBeforeFirstPosition += id == 5 || id == 24;
            return;
        }
        // After the insert, the iterator points at the new entry, so new and known targets share
        // the code below.
        it = traffic.targets.emplace(scratch.Mmsi, std::make_unique<Target>()).first;
        // The MMSI text serves as the name until static data brings a real one.
        it->second->SetName(scratch.Identifier.toQString());
    }
    // A newly created target takes its first report here too. A refused report changes none of the
    // counters below.
    if (!it->second->TakeAisReport(scratch, id))
        return;
    if (id == 5)
        ++traffic.staticApplied5;
    else if (id == 24)
        ++traffic.staticApplied24;
    else {
        // Any accepted id other than 5 and 24 lands here; the map starts a new id at 0.
        ++traffic.positionReports[id];
        traffic.noCourseReports += !scratch.CourseValid;
    }
}

} // namespace

TEST(AisTargets, HakefjordTrafficBecomesThirtySevenSoundTargets)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    ClockDouble clock;
    const std::vector<aistest::LogPayload> payloads = aistest::ReadLogPayloads(raw + "/Hakefjord.log");
    Traffic traffic;
    int vdm = 0;
    for (const aistest::LogPayload& p : payloads) {
        // The own ship's reports are left out here; a separate test below covers them.
        if (p.own)
            continue;
        ++vdm;
        Take(traffic, p);
    }
    EXPECT_EQ(vdm, 10588);
    // The three position ids add up to 2728 + 928 + 772 = 4428 accepted reports.
    EXPECT_EQ(traffic.positionReports[1], 2728);
    EXPECT_EQ(traffic.positionReports[3], 928);
    EXPECT_EQ(traffic.positionReports[18], 772);
    EXPECT_EQ(traffic.staticApplied5, 88);
    EXPECT_EQ(traffic.staticApplied24, 179);
    EXPECT_EQ(traffic.staticBeforeFirstPosition, 5);
    EXPECT_EQ(traffic.noCourseReports, 16);
    EXPECT_EQ(traffic.targets.size(), 37u);
    int withoutCourse = 0;
    for (const auto& [mmsi, target] : traffic.targets) {
        double lat = 0, lon = 0;
        ASSERT_TRUE(target->GetPositionDegrees(lat, lon));
        EXPECT_FALSE(lat == 0.0 && lon == 0.0) << mmsi;
        // 102.3 is the raw "not available" speed 1023 in tenths, and 360.0 below is the same for
        // course 3600. Reaching either would mean a placeholder was stored as a real value.
        EXPECT_LT(target->GetSpeed(), 102.3) << mmsi;
        EXPECT_LT(target->GetCourse(), 360.0) << mmsi;
        EXPECT_EQ(target->Identifier.toQString(), QString::number(mmsi));
        withoutCourse += !target->CourseValid;
    }
    // This counts targets whose course flag ended up false, whereas the 16 above counts single
    // reports.
    EXPECT_EQ(withoutCourse, 3);
    // The pilot boat's static data came through.
    const auto pilot = traffic.targets.find(265514850);
    ASSERT_NE(pilot, traffic.targets.end());
    EXPECT_TRUE(pilot->second->AisNameValid);
    // The name began as the MMSI text set in Take, so equality with AisName shows that static data
    // replaced it.
    EXPECT_EQ(pilot->second->GetName().toStdString(), pilot->second->AisName);
}

TEST(AisTargets, ReportsWithoutPositionCreateAndChangeNothing)
{
    VELMORA_REQUIRE_DATA(pyais, "ais/pyais");
    ClockDouble clock;
    Traffic traffic;
    int seen = 0;
    for (const aistest::LogPayload& p : aistest::ReadLogPayloads(pyais + "/nmea_data_sample.txt")) {
        // Decoded here only to pick out one MMSI; Take decodes the payload again.
        const auto message = Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()),
                                                std::max(p.fillBits, 0));
        if (message && message->Mmsi == 247120860u) {
            ++seen;
            Take(traffic, p);
        }
    }
    // Without this count, the next check would also pass if the file held no report from that
    // ship.
    EXPECT_EQ(seen, 4);
    EXPECT_EQ(traffic.targets.count(247120860u), 0u);

    // A listed target keeps its position, speed and time when such a report comes.
    Target listed;
    Target first;
    first.PositionValid = true;
    first.SetPosition(57.5, 11.5);
    first.SetReportedSpeed(6.5);
    first.SetReportedCourse(42.0);
    ASSERT_TRUE(listed.TakeAisReport(first, 1));
    const double stamp = listed.GetTime();
    // Moving the clock makes the time check below meaningful: had the refused report touched the
    // time, the stamp would differ.
    clock.Advance(60000);
    Target silent;
    silent.PositionValid = false;
    silent.SpeedValid = false;
    // The placeholder speed is put in deliberately, so that a merge ignoring the flags would show
    // up as something other than 6.5.
    silent.SetReportedSpeed(1023.0);
    EXPECT_FALSE(listed.TakeAisReport(silent, 1));
    EXPECT_DOUBLE_EQ(listed.GetSpeed(), 6.5);
    EXPECT_DOUBLE_EQ(listed.GetTime(), stamp);
    // A report with position but no speed or course keeps the last valid ones.
    Target moved;
    moved.PositionValid = true;
    moved.SetPosition(57.6, 11.5);
    moved.SpeedValid = false;
    moved.CourseValid = false;
    ASSERT_TRUE(listed.TakeAisReport(moved, 18));
    // Validity follows the newest report while the numbers stay from the older one, so a reader
    // must check the flag before treating the speed or course as current.
    EXPECT_FALSE(listed.SpeedValid);
    EXPECT_FALSE(listed.CourseValid);
    EXPECT_DOUBLE_EQ(listed.GetSpeed(), 6.5);
    EXPECT_DOUBLE_EQ(listed.GetCourse(), 42.0);
    EXPECT_GT(listed.GetTime(), stamp);
    // The 60000 ms advanced above are included, which matches a clock starting at 1000 ms.
    EXPECT_EQ(listed.LastReportMs(), 61000);
}

TEST(AisTargets, StaticDataGivesSizeOffsetsAndName)
{
    struct Row {
        int id;
        unsigned a, b, c, d;
        double x, y; // expected offsets, starting from 7 and 9
        unsigned length, beam;
    };
    // The expected offsets follow x = (c - d) / 2 and y = (b - a) / 2; the last row gives (1 - 2)
    // / 2 = -0.5 and (1 - 10) / 2 = -4.5. In the two rows with c = 0, x keeps its starting 7.0,
    // while y, length and beam are still taken over.
    const Row rows[] = {
        {5, 100, 20, 5, 5, 0.0, -40.0, 120, 10},
        {5, 100, 20, 0, 10, 7.0, -40.0, 120, 10},
        {24, 100, 20, 0, 10, 7.0, -40.0, 120, 10},
        {24, 10, 1, 1, 2, -0.5, -4.5, 11, 3},
    };
    for (const Row& r : rows) {
        std::unique_ptr<AisMessage> message;
        if (r.id == 5) {
            auto m = std::make_unique<AisMessage5ShipStaticAndVoyageRelated>();
            m->DimensionA = r.a, m->DimensionB = r.b, m->DimensionC = r.c, m->DimensionD = r.d;
            // No decoder runs here, so the sums and their availability flags have to be filled in
            // by hand.
            m->Length = r.a + r.b, m->Beam = r.c + r.d, m->LengthAvailable = m->BeamAvailable = true;
            m->Name = "NORDIC STAR", m->NameAvailable = true;
            message = std::move(m);
        } else {
            auto m = std::make_unique<AisMessage24ClassBStaticData>();
            // Part number 1 is part B of message 24, the part with the dimensions. No name is set
            // in it.
            m->PartNumber = 1;
            m->DimensionA = r.a, m->DimensionB = r.b, m->DimensionC = r.c, m->DimensionD = r.d;
            m->Length = r.a + r.b, m->Beam = r.c + r.d, m->LengthAvailable = m->BeamAvailable = true;
            message = std::move(m);
        }
        message->Mmsi = 123456789;
        Target scratch;
        // Starting values that differ from the expected results reveal whether an offset was
        // written or left alone.
        scratch.AntennaOffsetX = 7.0;
        scratch.AntennaOffsetY = 9.0;
        ASSERT_TRUE(Ais::UpdateTarget(message.get(), &scratch));
        EXPECT_EQ(scratch.Length, r.length);
        EXPECT_EQ(scratch.Beam, r.beam);
        EXPECT_DOUBLE_EQ(scratch.AntennaOffsetX, r.x) << r.id << " " << r.c << " " << r.d;
        EXPECT_DOUBLE_EQ(scratch.AntennaOffsetY, r.y);
        EXPECT_EQ(scratch.Identifier.toQString(), QStringLiteral("123456789"));
        Target listed;
        listed.SetName(QStringLiteral("123456789"));
        ASSERT_TRUE(listed.TakeAisReport(scratch, r.id));
        // Only the id 5 rows carry a name; after id 24 the earlier MMSI text has to survive.
        EXPECT_EQ(listed.GetName(), r.id == 5 ? QStringLiteral("NORDIC STAR") : QStringLiteral("123456789"));
        EXPECT_TRUE(listed.HasStaticData());
    }
    // Messages 4, 9 and 11 are not copied but still name the identity.
    AisMessage4BaseStationReport base;
    base.Mmsi = 2655000;
    Target scratch;
    // The result tells whether the report was copied, not whether scratch was touched: the MMSI is
    // set even though this returns false.
    EXPECT_FALSE(Ais::UpdateTarget(&base, &scratch));
    EXPECT_EQ(scratch.Mmsi, 2655000u);
    EXPECT_FALSE(Ais::UpdateTarget(nullptr, &scratch));
    EXPECT_FALSE(Ais::UpdateTarget(&base, nullptr));
}

TEST(AisTargets, HakefjordOwnShipFromItsVdo)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    int position18 = 0;
    int headings = 0;
    Vessel own;
    // Unlike in Take, one scratch serves the whole loop.
    Target scratch;
    for (const aistest::LogPayload& p : aistest::ReadLogPayloads(raw + "/Hakefjord.log")) {
        if (!p.own)
            continue;
        const auto message = Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()),
                                                std::max(p.fillBits, 0));
        if (!message || !Ais::UpdateTarget(message.get(), &scratch))
            continue;
        EXPECT_EQ(message->Mmsi, 265599690u);
        if (message->MessageId == 18) {
            ++position18;
            // The flag adds 0 or 1; the expected total of 0 means that none of the 5212 position
            // reports gave a heading.
            headings += scratch.HeadingValid;
        }
        // Message 24 comes in parts, so dimensions are passed on only when both size flags are
        // set.
        if (message->MessageId == 24 && scratch.LengthValid && scratch.BeamValid)
            own.ApplyAisDistances(scratch.DimensionA, scratch.DimensionB, scratch.DimensionC, scratch.DimensionD);
    }
    EXPECT_EQ(position18, 5212);
    EXPECT_EQ(headings, 0);
    // Height 11 and width 3 with offsets -4.5 and -0.5 are the same results as the last row of the
    // static data test, with a = 10, b = 1, c = 1, d = 2.
    EXPECT_DOUBLE_EQ(own.GetVectorHeightMeters(), 11.0);
    EXPECT_DOUBLE_EQ(own.GetVectorWidthMeters(), 3.0);
    EXPECT_DOUBLE_EQ(own.AntennaOffsetY(), -4.5);
    EXPECT_DOUBLE_EQ(own.AntennaOffsetX(), -0.5);
}
