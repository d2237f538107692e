// The approach panel's rules: where the own ship passes closest to a fixed
// object or a target, the texts, the followed object across renames and
// removals, and the typed alarm radius; positions checked against
// GeographicLib's rhumb line and geodesics.
#include "geo/Utilities.h"
#include "objects/Waypoint.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "view/ApproachFollower.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "ListedTargets.h"
#include "TrafficSettings.h"
#include "traffic/Ais.h"
#include "traffic/Pma.h"

#include "AisTestSupport.h"
#include "ClockDouble.h"
#include "TestSupport.h"

#include <map>
#include <memory>

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double MetresPerNm = 1852.0;
const QString NA = QStringLiteral("N/A");

// A point D nm from the origin along a rhumb line, as GeographicLib places it.
GeoPoint RhumbPoint(double lat, double lon, double bearing, double nm)
{
    double lat2 = 0, lon2 = 0;
    GeographicLib::Rhumb::WGS84().Direct(lat, lon, bearing, nm * MetresPerNm, lat2, lon2);
    return GeoPoint(lat2, lon2);
}

double GeodesicNm(GeoPoint a, GeoPoint b)
{
    double s12 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.Lat.Degrees(), a.Lon.Degrees(), b.Lat.Degrees(), b.Lon.Degrees(),
                                             s12);
    return s12 / MetresPerNm;
}

// The point of the own rhumb track nearest (geodesically) to the object, by a
// golden-section search along the track.
GeoPoint NearestOnTrack(GeoPoint own, double course, GeoPoint object, double reachNm)
{
    // The ratio is about 0.618, and each step keeps that share of the interval, so 200 steps
    // narrow it down to rounding. The search relies on the distance having a single minimum
    // between 0 and reachNm.
    const double phi = (std::sqrt(5.0) - 1) / 2;
    double lo = 0, hi = reachNm;
    auto far = [&](double s) {
        return GeodesicNm(RhumbPoint(own.Lat.Degrees(), own.Lon.Degrees(), course, s), object);
    };
    for (int i = 0; i < 200; ++i) {
        const double a = hi - phi * (hi - lo), b = lo + phi * (hi - lo);
        // The minimum cannot lie beyond the farther of the two probes, so that end is cut off.
        if (far(a) < far(b))
            hi = b;
        else
            lo = a;
    }
    return RhumbPoint(own.Lat.Degrees(), own.Lon.Degrees(), course, (lo + hi) / 2);
}

// Each test starts from the same own ship, at 23 S 43 W on course 45 at 8 kn, with a hidden marker
// of radius 0. The ship, the marker and both object lists are globals, so the destructor empties
// the lists and resets the marker for the next test; its body runs while the follower and the
// settings member still exist.
class ApproachPanel : public ::testing::Test
{
protected:
    ApproachPanel() : follower(CpaMarker, OwnVessel)
    {
        OwnVessel.SetPosition(-23.0, -43.0, 4);
        OwnVessel.SetCourse(45.0);
        OwnVessel.SetSpeed(8.0);
        CpaMarker.SetShown(false);
        CpaMarker.SetRadius(0.0);
    }
    ~ApproachPanel() override
    {
        WaypointList.DeleteAll();
        TargetList.DeleteAll();
        CpaMarker.SetShown(false);
        CpaMarker.SetRadius(0.0);
    }

    WayPoint* AddWaypoint(GeoPoint at, const QString& name)
    {
        auto* point = new WayPoint(at.Lat.Degrees(), at.Lon.Degrees(), 2, name);
        WaypointList.Append(point);
        return point;
    }
    Target* AddTarget(GeoPoint at, double course, double speed, const QString& name)
    {
        return ListTarget(at, course, speed, 0.0, name);
    }
    // Chooses the first listed item whose text matches exactly. FAIL leaves only this helper, so
    // after a missing item the calling test still runs on.
    void Follow(const QString& text)
    {
        for (const ApproachItem& item : follower.Items())
            if (item.Text == text) {
                follower.Choose(item);
                return;
            }
        FAIL() << "no item " << text.toStdString();
    }
    GeoPoint Own() const
    {
        GeoPoint own;
        OwnVessel.GetPosition(own);
        return own;
    }

    TrafficTestSettings settings;
    ViewServices services;
    GeoCanvas canvas{services};
    ApproachFollower follower;
    // A fixed moment, so that arrival times can be compared as exact text.
    const QDateTime now{QDate(2026, 7, 22), QTime(12, 0, 0)};
};

TEST_F(ApproachPanel, FixedObjectCasesAroundTheBeam)
{
    // The offset is the object's bearing relative to the course, positive to starboard. The run is
    // the distance to go along the track to the closest point, nm * cos(offset), and the passing
    // distance is nm * |sin(offset)|: 30 degrees off at 10 nm gives 8.66 and 5.
    struct Case {
        const char* name;
        double course, speed, offset, nm;
        bool found, timed;
        double run, passing; // nm, checked within 0.01
    };
    // A closest point can be found without a time: abeam there is nothing left to run, and a
    // stopped ship has a course to measure along but no speed to divide by. Behind the beam the
    // closest point is already passed, so nothing is found.
    const Case cases[] = {
        {"dead ahead", 45, 8, 0, 10, true, true, 10, 0},
        {"fine on the bow", 45, 8, 30, 10, true, true, 10 * std::cos(M_PI / 6), 5},
        {"abeam to starboard", 45, 8, 90, 6, true, false, 0, 6},
        {"abeam to port", 300, 8, -90, 6, true, false, 0, 6},
        {"behind the beam", 45, 8, 120, 6, false, false, 0, 0},
        {"right astern", 45, 8, 180, 6, false, false, 0, 0},
        {"own ship stopped, object ahead", 45, 0, 30, 10, true, false, 10 * std::cos(M_PI / 6), 5},
        {"course 180, object ahead", 180, 6, 10, 5, true, true, 5 * std::cos(M_PI / 18), 5 * std::sin(M_PI / 18)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GeoPoint own = Own();
        // placed by the chart's own rhumb line, in its miles (a minute of latitude each)
        GeoPoint object = own;
        // The object starts as a copy of the own position and is moved in place.
        object.RhumbDestination(c.nm, c.course + c.offset);
        const ApproachFix fix = FixedObjectApproach(own, c.course, c.speed, object);
        ASSERT_EQ(fix.Found, c.found);
        if (!c.found)
            continue;
        EXPECT_EQ(fix.TimeKnown, c.timed);
        EXPECT_NEAR(fix.RunNm, c.run, 0.01);
        EXPECT_NEAR(fix.PassingNm, c.passing, 0.01);
        // The expected time is hours times 3600, and the factor 18 is 0.5 % of that: 10 nm at 8 kn
        // gives 4500 s, give or take 22.5 s.
        if (c.timed) {
            // the time runs the true distance, within 0.5 % of the chart's miles
            EXPECT_NEAR(fix.Seconds, c.run / c.speed * 3600.0, c.run / c.speed * 18.0);
        }
        if (c.offset == 90 || c.offset == -90) {
            EXPECT_LT(fix.Point.RhumbDistance(own), 1e-9) << "abeam: the own ship is at its closest point";
        }
        // The passing and run distances alone would not notice a point placed on the wrong side of
        // the ship, so the southward case checks the latitude as well.
        if (c.course == 180) {
            EXPECT_LT(fix.Point.Lat.Degrees(), own.Lat.Degrees()) << "heading south, the point lies south";
        }
        const ApproachTexts texts = FormatApproach(fix, now);
        EXPECT_NE(texts.Lat, NA);
        EXPECT_NE(texts.Pg, NA);
        // Time to go and arrival time must be blank together, and exactly when the fix has no
        // time.
        EXPECT_EQ(texts.Ttg == NA, !c.timed);
        EXPECT_EQ(texts.Eta == NA, !c.timed);
    }
}

TEST_F(ApproachPanel, DeadAheadThePointIsTheObject)
{
    // The courses include the meridian (0 and 180) and the parallel (90). Along a parallel the
    // latitude does not change, where the usual rhumb line formula would divide zero by zero.
    for (double lat : {-60.0, -23.0, 0.0, 45.0, 70.0})
        for (double course : {0.0, 37.0, 90.0, 180.0, 271.0})
            for (double nm : {1.0, 10.0, 50.0}) {
                SCOPED_TRACE(QStringLiteral("lat %1 course %2 D %3").arg(lat).arg(course).arg(nm).toStdString());
                const GeoPoint own(lat, 10.0);
                const GeoPoint object = RhumbPoint(lat, 10.0, course, nm);
                const ApproachFix fix = FixedObjectApproach(own, course, 12.0, object);
                ASSERT_TRUE(fix.Found);
                EXPECT_LT(fix.Point.RhumbDistance(object), 1e-6);
                EXPECT_LT(fix.PassingNm, 1e-6);
            }
}

TEST_F(ApproachPanel, ClosestPointMatchesAGeodesicSearchAlongTheRhumbTrack)
{
    double worst = 0;
    // The offsets stop at 80 degrees on either side, short of the beam, so a closest point must be
    // found for all 320 combinations.
    for (double lat : {-23.0, 58.0})
        for (double course : {0.0, 45.0, 135.0, 270.0})
            for (double nm : {1.0, 5.0, 20.0, 50.0})
                for (double delta : {0.0, 20.0, 40.0, 60.0, 80.0})
                    for (double side : {-1.0, 1.0}) {
                        const GeoPoint own(lat, -43.0);
                        const GeoPoint object = RhumbPoint(lat, -43.0, course + side * delta, nm);
                        const ApproachFix fix = FixedObjectApproach(own, course, 7.0, object);
                        ASSERT_TRUE(fix.Found);
                        // The closest point lies roughly nm * cos(delta) along the track, at most
                        // about nm, so a reach of twice the distance leaves the minimum well
                        // inside the search interval.
                        const GeoPoint nearest = NearestOnTrack(own, course, object, 2 * nm);
                        const double apart = GeodesicNm(fix.Point, nearest);
                        worst = std::max(worst, apart);
                        // The limit of 0.005 nm is a little over 9 metres, also for objects 50 nm
                        // away.
                        EXPECT_LT(apart, 0.005) << "lat " << lat << " course " << course << " D " << nm
                                                << " delta " << side * delta;
                    }
    std::printf("closest point, largest distance from the geodesic search: %.6f nm\n", worst);
}

TEST_F(ApproachPanel, TargetApproachesAndMovingAway)
{
    const GeoPoint own = Own();
    // crossing ahead from starboard to port
    const GeoPoint crossing = RhumbPoint(-23.0, -43.0, 90.0, 3.0);
    // On a flat sketch the target is 3 nm east and moves relative to the own ship at about 12.7 kn
    // west and 1.4 kn north. The closest approach is then some 0.23 hours ahead, so a positive
    // time is expected.
    Target* target = AddTarget(crossing, 315.0, 10.0, QStringLiteral("CROSS"));
    ApproachFix fix = TargetApproach(own, 45.0, 8.0, *target);
    ASSERT_TRUE(fix.Found);
    EXPECT_TRUE(fix.TimeKnown);
    EXPECT_GT(fix.Seconds, 0.0);
    // course or speed not reported: no closest point
    target->SpeedValid = false;
    EXPECT_FALSE(TargetApproach(own, 45.0, 8.0, *target).Found);
    // The speed flag is set back before the course flag is cleared, so each refusal is down to one
    // missing value.
    target->SpeedValid = true;
    target->CourseValid = false;
    EXPECT_FALSE(TargetApproach(own, 45.0, 8.0, *target).Found);
    target->CourseValid = true;
    // opening: astern and faster on the same course
    Target* away = AddTarget(RhumbPoint(-23.0, -43.0, 45.0, 2.0), 45.0, 15.0, QStringLiteral("AWAY"));
    // The target lies 2 nm ahead on the own course and makes 15 kn against 8, so the gap widens by
    // 7 nm an hour and there is no closest point to come.
    EXPECT_FALSE(TargetApproach(own, 45.0, 8.0, *away).Found);

    Follow(QStringLiteral("AWAY"));
    // The marker is shown by hand first; otherwise the check below would pass even if the tick
    // left it alone.
    CpaMarker.SetShown(true);
    const ApproachTexts texts = follower.Tick(&canvas, now);
    for (const QString& text : {texts.Lat, texts.Lon, texts.Dtg, texts.Ttg, texts.Eta, texts.Pg})
        EXPECT_EQ(text, NA);
    EXPECT_FALSE(CpaMarker.IsShown());
}

TEST_F(ApproachPanel, ListsWaypointsThenTargetsAndFollowsAChosenOne)
{
    // The target is added before the waypoints, so the order checked below comes from the list
    // building and not from the order of adding.
    AddTarget(RhumbPoint(-23.0, -43.0, 60.0, 4.0), 270.0, 6.0, QStringLiteral("ALV1"));
    GeoPoint buoy = Own();
    buoy.RhumbDestination(10.0, 45.0);
    AddWaypoint(buoy, QStringLiteral("BOIA"));
    AddWaypoint(RhumbPoint(-23.0, -43.0, 10.0, 3.0), QStringLiteral("PEDRA"));
    const std::vector<ApproachItem> items = follower.Items();
    // One blank entry, two waypoints and one target.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].ItemKind, ApproachItem::None);
    EXPECT_EQ(items[1].Text, QStringLiteral("BOIA"));
    EXPECT_EQ(items[2].Text, QStringLiteral("PEDRA"));
    EXPECT_EQ(items[3].Text, QStringLiteral("ALV1"));
    EXPECT_EQ(items[3].ItemKind, ApproachItem::Target);
    // With nothing chosen the index points at the blank entry.
    EXPECT_EQ(follower.ChosenIndex(items), 0);

    // the blank: nothing followed, the tick fails at once
    ApproachTexts texts = follower.Tick(&canvas, now);
    EXPECT_EQ(texts.Lat, NA);
    EXPECT_FALSE(CpaMarker.IsShown());

    follower.Choose(items[1]);
    ASSERT_TRUE(follower.SetRadiusText(QStringLiteral("0.3")));
    texts = follower.Tick(&canvas, now);
    EXPECT_TRUE(CpaMarker.IsShown());
    EXPECT_DOUBLE_EQ(CpaMarker.Radius(), 0.3);
    GeoPoint marked;
    ASSERT_TRUE(CpaMarker.GetPosition(marked));
    // The marker must stand on the point of the last fix, not on the buoy's own coordinates taken
    // separately.
    EXPECT_LT(marked.RhumbDistance(follower.LastFix().Point), 1e-9);
    // The buoy lies 10 miles off on bearing 45, which is the own course, so the whole distance is
    // still to run and the passing distance is zero.
    EXPECT_EQ(texts.Dtg, DisplayDecimalPoint(QStringLiteral("10.00 M")));
    EXPECT_EQ(texts.Pg, DisplayDecimalPoint(QStringLiteral("0.00 M")));
    // the time runs the true distance (a little under the chart's 10 miles here) at 8 kn
    const double seconds = follower.LastFix().Seconds;
    EXPECT_NEAR(seconds, 4500.0, 20.0);
    QString duration;
    Utilities().FormatDuration(seconds, duration);
    EXPECT_EQ(texts.Ttg, duration);
    // The tolerance above allows 4480 to 4520 s, which is 1:14:40 to 1:15:20, so the text starts
    // the same way across the whole range.
    EXPECT_TRUE(texts.Ttg.startsWith(QStringLiteral("01:1")));
    // The seconds are rounded to whole milliseconds before being added, as the displayed arrival
    // time must match to the second.
    EXPECT_EQ(texts.Eta, now.addMSecs(std::llround(seconds * 1000)).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));

    // a target is chosen like a waypoint, and refilling the list keeps it
    follower.Choose(items[3]);
    // The list is built afresh here, so the chosen target is found again in new items rather than
    // in the ones it was picked from.
    EXPECT_EQ(follower.ChosenIndex(follower.Items()), 3);
    texts = follower.Tick(&canvas, now);
    EXPECT_NE(texts.Pg, NA);
    EXPECT_TRUE(CpaMarker.IsShown());

    // no chart view: the marker goes all the same
    follower.Tick(nullptr, now);
    EXPECT_FALSE(CpaMarker.IsShown());
}

TEST_F(ApproachPanel, FollowsATargetThroughItsRenameAndDropsItWhenRemoved)
{
    // an AIS target first listed by its MMSI, then named by its static report
    Target* target = AddTarget(RhumbPoint(-23.0, -43.0, 50.0, 4.0), 270.0, 6.0, QStringLiteral("265599690"));
    AddTarget(RhumbPoint(-23.0, -43.0, 80.0, 5.0), 200.0, 4.0, QStringLiteral("S/Y MOMO"));
    Follow(QStringLiteral("265599690"));
    const ApproachTexts before = follower.Tick(&canvas, now);
    ASSERT_NE(before.Pg, NA);
    // Only the name changes; position, course and speed stay, so the passing distance text must
    // come out identical.
    target->SetName(QStringLiteral("CORAL MILLEPORA"));
    const ApproachTexts after = follower.Tick(&canvas, now);
    EXPECT_EQ(after.Pg, before.Pg) << "the renamed target is still the one followed";
    EXPECT_EQ(follower.Items()[static_cast<std::size_t>(follower.ChosenIndex(follower.Items()))].Text,
              QStringLiteral("CORAL MILLEPORA"));
    // gone: nothing followed, never another target of the same list place
    ASSERT_TRUE(TargetList.Delete(0, true));
    EXPECT_FALSE(follower.Follows());
    EXPECT_EQ(follower.Tick(&canvas, now).Pg, NA);
    EXPECT_FALSE(CpaMarker.IsShown());
}

TEST_F(ApproachPanel, ARemovedWaypointIsFollowedNoMore)
{
    AddWaypoint(RhumbPoint(-23.0, -43.0, 45.0, 10.0), QStringLiteral("BOIA"));
    Follow(QStringLiteral("BOIA"));
    ASSERT_NE(follower.Tick(&canvas, now).Pg, NA);
    // The replacement is added after the old waypoint is gone and may even be given the same
    // memory address, so neither name nor address is enough to tell the two apart.
    WaypointList.DeleteAll();
    // a new waypoint of the same name is another object
    AddWaypoint(RhumbPoint(-23.0, -43.0, 45.0, 2.0), QStringLiteral("BOIA"));
    EXPECT_FALSE(follower.Follows());
    // The new waypoint lies 2 nm dead ahead and would give a distance if it were taken for the old
    // one.
    EXPECT_EQ(follower.Tick(&canvas, now).Dtg, NA);
    EXPECT_EQ(follower.ChosenIndex(follower.Items()), 0);
}

TEST_F(ApproachPanel, TypedRadiusReadsEitherDecimalMark)
{
    // With 1.852 km to the mile, typed figures are divided by that factor: 0,5 km becomes about
    // 0.27 nm.
    Settings.DistanceFactor = 1.852;
    Settings.DistanceUnitLabel = "km";
    struct Case {
        const char* text;
        bool read;
        double nm; // after the text, from a radius of 1 nm
    };
    // Zero is a valid radius. Text without a number, an empty text, a negative number and one too
    // large for a double are refused.
    const Case cases[] = {
        {"0,5", true, 0.5 / 1.852},  {"0.5", true, 0.5 / 1.852}, {"0,5 km", true, 0.5 / 1.852},
        {" 6,5", true, 6.5 / 1.852}, {"0", true, 0.0},            {"abc", false, 1.0},
        {"", false, 1.0},            {"-1", false, 1.0},          {"1e400", false, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case starts again from 1 nm, so a refused text can be seen to leave the radius as
        // it was.
        ASSERT_TRUE(follower.SetRadiusText(QStringLiteral("1.852")));
        EXPECT_EQ(follower.SetRadiusText(QString::fromUtf8(c.text)), c.read);
        EXPECT_NEAR(follower.RadiusNm(), c.nm, 1e-12);
    }
    ASSERT_TRUE(follower.SetRadiusText(QStringLiteral("0,5")));
    EXPECT_EQ(follower.RadiusText(), DisplayDecimalPoint(QStringLiteral("0.50 km")));
    // The refusal message must quote the radius still in force.
    EXPECT_TRUE(follower.RadiusRefusedText(QStringLiteral("x")).contains(DisplayDecimalPoint(QStringLiteral("0.50 km"))));
}

// Hakefjord's traffic, the own ship from its VDO reports: one follower per
// target, chosen when the target first shows under its MMSI, still follows
// it after each AIS rename, and gives what the approach to that target gives.
TEST_F(ApproachPanel, HakefjordTargetsAreFollowedThroughTheirRenames)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    ClockDouble clock;
    std::map<std::uint32_t, Target*> byMmsi;
    // Each follower gets a marker of its own, so ticking one does not disturb another. The markers
    // are declared before the followers and therefore outlive them; the targets belong to
    // TargetList, and byMmsi just points at them.
    std::map<std::uint32_t, std::unique_ptr<PMA>> markers;
    std::map<std::uint32_t, std::unique_ptr<ApproachFollower>> followers;
    int renames = 0, ticks = 0, found = 0;
    int payloads = 0;
    for (const aistest::LogPayload& p : aistest::ReadLogPayloads(raw + "/Hakefjord.log")) {
        // The joiner reports an unreadable fill count as -1, which is taken as 0 here.
        const auto message =
            Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()), std::max(p.fillBits, 0));
        Target scratch;
        // The report is first applied to a scratch target, so its MMSI and validity flags can be
        // read before a listed target is touched.
        if (!message || !Ais::UpdateTarget(message.get(), &scratch))
            continue;
        const int id = message->MessageId;
        if (p.own) {
            GeoPoint at;
            // Own reports move the own ship when they carry a valid position, and a course or
            // speed that is not reported becomes 0. Until the first such report the own position
            // may be unknown.
            if (id == 18 && scratch.PositionValid && scratch.GetPosition(at)) {
                OwnVessel.SetPosition(at.Lat.Degrees(), at.Lon.Degrees(), 4);
                OwnVessel.SetCourse(scratch.CourseValid ? scratch.GetCourse() : 0.0);
                OwnVessel.SetSpeed(scratch.SpeedValid ? scratch.GetSpeed() : 0.0);
            }
            continue;
        }
        auto it = byMmsi.find(scratch.Mmsi);
        if (it == byMmsi.end()) {
            if (!Target::ReportCreatesTarget(scratch, id))
                continue;
            // The target is listed under its identifier with placeholder values; the report that
            // created it is applied further down, through the same path as later ones.
            Target* made = ListTarget(GeoPoint(), 0, 0, 0, scratch.Identifier.toQString());
            it = byMmsi.emplace(scratch.Mmsi, made).first;
            auto& marker = markers[scratch.Mmsi] = std::make_unique<PMA>();
            auto& follower = followers[scratch.Mmsi] = std::make_unique<ApproachFollower>(*marker, OwnVessel);
            for (const ApproachItem& item : follower->Items())
                if (item.Handle == made->Handle())
                    follower->Choose(item);
        }
        Target* target = it->second;
        // The name is kept from before the report, so a rename shows up as a difference
        // afterwards.
        const QString before = target->GetName();
        target->TakeAisReport(scratch, id);
        ApproachFollower& follower = *followers[scratch.Mmsi];
        if (target->GetName() != before) {
            ++renames;
            const std::vector<ApproachItem> items = follower.Items();
            // An assertion comes first because the chosen index is used to reach into the list
            // right after it.
            ASSERT_TRUE(follower.Follows()) << before.toStdString();
            EXPECT_EQ(items[static_cast<std::size_t>(follower.ChosenIndex(items))].Text, target->GetName());
        }
        // One target report in 97 gets a tick, which spreads the checks over the log and over
        // different ships without ticking for every report.
        if (++payloads % 97 == 0) {
            ++ticks;
            const ApproachTexts texts = follower.Tick(&canvas, now);
            GeoPoint own;
            // Without an own position the follower must show no passing distance.
            ASSERT_TRUE(OwnVessel.GetPosition(own) || texts.Pg == NA);
            const ApproachFix fix = OwnVessel.GetPosition(own)
                                        ? TargetApproach(own, OwnVessel.GetCourse(), OwnVessel.GetSpeed(), *target)
                                        : ApproachFix{};
            // The expected text is worked out directly from the target, so the follower is checked
            // for following the right ship as well as for its figures.
            EXPECT_EQ(texts.Pg, FormatApproach(fix, now).Pg) << target->GetName().toStdString();
            // Found adds 0 or 1, so this counts the ticks that had a closest point ahead.
            found += fix.Found;
        }
    }
    EXPECT_EQ(byMmsi.size(), 37u);
    EXPECT_GE(renames, 16);
    EXPECT_GT(found, 0);
    // Both outcomes must occur in the log, or the comparison above would have covered just one of
    // them.
    EXPECT_GT(ticks - found, 0) << "some targets open, some close";
    std::printf("Hakefjord: %d renames followed, %d ticks, %d with a closest point ahead\n", renames, ticks, found);
}

} // namespace
