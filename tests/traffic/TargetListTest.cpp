// The target list's pages and the closest-approach table they read: which
// targets each page lists, in which order, and what their cells say.
#include "TargetPlacing.h"
#include "TrafficSettings.h"
#include "geo/Utilities.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "shell/Globals.h"
#include "traffic/ShipTypeTexts.h"
#include "traffic/Target.h"
#include "traffic/TargetCpaTable.h"
#include "traffic/TargetListRows.h"

#include <GeographicLib/Rhumb.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <memory>
#include <vector>

namespace {

// The own ship's place for the fixture; Add measures range and bearing from here, so the distances
// the tests expect hold while own.position stays at this point.
const GeoPoint kOwn(57.70, 11.80);

class TargetListRules : public ::testing::Test
{
protected:
    // Members are constructed before this body runs, so these limits are written after settings_
    // has been set up. Distances are in nautical miles, MinTPMA is in minutes and CutSpeed in
    // knots.
    TargetListRules()
    {
        Settings.CutSpeed = 0.5;
        Settings.MinPMA = 1.0;
        Settings.MinTPMA = 5.0;
        own.position = kOwn;
    }
    ~TargetListRules() override
    {
        // Removing from the end keeps the index valid as the count shrinks, and no other target
        // changes its place on the way.
        while (targets.Count() > 0)
            targets.Delete(targets.Count() - 1, true);
    }

    // A target at a rhumb distance and bearing from the own ship.
    Target* Add(const QString& name, double rangeNm, double bearing, double course, double speed)
    {
        return AddTargetFrom(targets, kOwn, name, rangeNm, bearing, course, speed);
    }

    // Fills the table and builds one page from what own, targets and Settings hold at the moment
    // of the call. A test can therefore change any of them between two calls, and can read table
    // afterwards to see the entries behind the rows.
    std::vector<TargetListRow> Page(TargetListPage page, bool tpmaZero = false)
    {
        // The input only points at the table, so the fill has to come before the page is built;
        // otherwise the rows would be made from the previous call's entries.
        table.Fill(&own, targets, Settings.CutSpeed);
        TargetListInput in;
        in.targets = &targets;
        in.cpas = &table;
        in.hasOwn = true;
        in.own = own.position;
        in.minPma = Settings.MinPMA;
        in.minTpma = Settings.MinTPMA;
        in.tpmaZero = tpmaZero;
        std::vector<TargetListRow> rows;
        // EXPECT and not ASSERT, since a fatal GoogleTest assertion needs a function returning
        // void. Own position is set here, so every page has to build.
        EXPECT_TRUE(BuildTargetListPage(page, in, rows));
        return rows;
    }

    // Reduces rows to their names in page order, exactly as stored, so spaces and letter case show
    // up in the comparisons.
    static QStringList Names(const std::vector<TargetListRow>& rows)
    {
        QStringList names;
        for (const TargetListRow& r : rows)
            names << r.name;
        return names;
    }

    TrafficTestSettings settings_;
    FastLinkedList<Target> targets{16};
    TargetCpaTable table;
    TargetCpaTable::Own own;
};

// Own ship nearly stopped, a target beside it just as slow: below the cut
// speed both count as stopped, so the closest point is now.
TEST_F(TargetListRules, SpeedsBelowTheCutSpeedCountAsStopped)
{
    own.course = 90;
    own.speed = 0.3;
    // behind on the port quarter, the same course, a little faster
    Target* t = Add(QStringLiteral("PARALELO"), 0.5, 300, 90, 0.4);
    // Both speeds, 0.3 and 0.4 kn, are under the cut speed of 0.5, which puts the closest point at
    // time zero. Such a target stays off the approach pages unless tpmaZero asks for it.
    EXPECT_TRUE(Page(TargetListPage::ByCpa).empty());
    EXPECT_TRUE(Page(TargetListPage::ByTcpa).empty());
    const auto withZero = Page(TargetListPage::ByCpa, true);
    ASSERT_EQ(withZero.size(), 1u);
    EXPECT_EQ(withZero[0].handle, t->Handle());
    // Column 2 is the time to the closest point and column 1 its distance. With nothing counted as
    // moving, that distance is the present range of 0.50 nm.
    EXPECT_EQ(TargetListCell(TargetListPage::ByCpa, withZero[0], 2), QStringLiteral("0"));
    EXPECT_EQ(TargetListCell(TargetListPage::ByCpa, withZero[0], 1), DisplayDecimalPoint(QStringLiteral("0.50 M")));
    EXPECT_EQ(Page(TargetListPage::ByTcpa, true).size(), 1u);
    // tpmaZero does not reach the dangerous page: 0.5 nm is inside the 1.0 nm limit, but a time of
    // zero is not ahead.
    EXPECT_TRUE(Page(TargetListPage::Dangerous, true).empty());
    // the cut speed is strict: exactly at it the speeds count
    Settings.CutSpeed = 0.3;
    // The comma operator runs Page first, just for its refill with the new cut speed, and then
    // looks the target up. Own speed equals the cut and so counts: the target lies about 0.43 nm
    // behind and gains 0.1 kn, which puts the closest point some 4.3 hours ahead.
    const TargetCpa* cpa = (Page(TargetListPage::ByCpa), table.Find(t->Handle()));
    ASSERT_NE(cpa, nullptr);
    EXPECT_TRUE(cpa->approaching);
    EXPECT_NE(cpa->tcpaSeconds, 0.0);
}

// The limits are passed as arguments, so no fixture or settings are needed. The distance limit is
// in nautical miles and the time limit in minutes, while the entry holds seconds: 5.0 minutes
// makes 300 s the first value that is no longer dangerous.
TEST(TargetListLimits, DangerousOnlyStrictlyInsideBothLimitsAndAhead)
{
    struct Case {
        bool approaching;
        double cpaNm, tcpaSeconds;
        bool dangerous;
    } cases[] = {
        {true, 0.8, 240, true},   // 0.8 nm in 4 min
        {true, 1.0, 240, false},  // at the distance limit
        {true, 0.8, 300, false},  // at the time limit
        {true, 0.999, 299.9, true},
        {true, 0.0, 0.0, false},  // passing now, or equal motion
        {false, 0.1, 10, false},  // no closest point ahead
        {true, 0.0, 1.0, true},
    };
    for (const Case& c : cases) {
        TargetCpa cpa;
        cpa.approaching = c.approaching;
        cpa.cpaNm = c.cpaNm;
        cpa.tcpaSeconds = c.tcpaSeconds;
        EXPECT_EQ(IsDangerousCpa(cpa, 1.0, 5.0), c.dangerous) << c.cpaNm << " nm " << c.tcpaSeconds << " s";
    }
}

// One target for each way of being listed or left out: closing soon, opening, closing late, and of
// unknown motion.
TEST_F(TargetListRules, ApproachPagesListOnlyClosingTargets)
{
    own.course = 0;
    own.speed = 6;
    // dead ahead, coming at us: CPA about 0 in well under 5 minutes
    Target* head = Add(QStringLiteral("PROA"), 0.8, 0, 180, 6);
    // astern and slower: opening
    Add(QStringLiteral("POPA"), 0.5, 180, 0, 3);
    // far ahead, crossing late: closing but not dangerous
    Target* far = Add(QStringLiteral("LONGE"), 6, 20, 270, 8);
    // no valid course: its motion is unknown, no closest point
    Target* unknown = Add(QStringLiteral("SEM RUMO"), 0.3, 0, 180, 6);
    unknown->CourseValid = false;

    // LONGE passes about 3.3 nm off after some 30 minutes, so it is closing but outside both
    // limits. PROA, with a distance near zero, sorts ahead of it.
    EXPECT_EQ(Names(Page(TargetListPage::ByCpa)), (QStringList{"PROA", "LONGE"}));
    EXPECT_EQ(Names(Page(TargetListPage::Dangerous)), QStringList{"PROA"});
    // This page needs a position but no motion, so the target without a course and the opening one
    // are listed too, nearest first: 0.3, 0.5, 0.8 and 6 nm.
    EXPECT_EQ(Names(Page(TargetListPage::ByDistance)), (QStringList{"SEM RUMO", "POPA", "PROA", "LONGE"}));
    const TargetCpa* h = table.Find(head->Handle());
    ASSERT_NE(h, nullptr);
    EXPECT_LT(h->cpaNm, 0.01);
    // Head-on at 6 kn each closes at 12 kn, so 0.8 nm takes 240 s, under the 300 s limit.
    EXPECT_NEAR(h->tcpaSeconds, 0.8 / 12 * 3600, 1.0);
    EXPECT_TRUE(table.Find(far->Handle())->approaching);
    // A target of unknown course still has an entry in the table; it is merely marked as not
    // approaching.
    EXPECT_FALSE(table.Find(unknown->Handle())->approaching);
}

TEST_F(TargetListRules, SoonerFirstAndEqualShownDistancesKeepListOrder)
{
    own.course = 0;
    own.speed = 0; // stopped: the targets' own runs decide
    Add(QStringLiteral("B"), 1.0, 90, 270, 10);
    Add(QStringLiteral("A"), 1.0, 270, 90, 10);
    // Its eastward offset is sin 80° of 1 nm, about 0.985 nm, so at 10 kn it is closest after
    // about 354 s, against 360 s for the other two. It is added last, so coming first cannot be
    // due to list order.
    Add(QStringLiteral("SOONER"), 1.0, 80, 270, 10);
    const auto tcpa = Page(TargetListPage::ByTcpa);
    ASSERT_EQ(tcpa.size(), 3u);
    EXPECT_EQ(tcpa[0].name, QStringLiteral("SOONER"));
    // B and A both show 1.00 M: list order
    EXPECT_EQ(Names(Page(TargetListPage::ByDistance)).mid(0, 2), (QStringList{"B", "A"}));
}

TEST_F(TargetListRules, EqualTcpaSmallerCpaFirst)
{
    own.course = 0;
    own.speed = 0;
    // same westward run from the same meridian, passing north of us at
    // different distances: the same time to the closest point
    GeoPoint a = kOwn, b = kOwn;
    // The northward leg comes first, so both eastward legs start on the own ship's meridian. Each
    // target then has 2.0 nm to run back at 12 kn, which is 10 minutes for both.
    a.RhumbDestination(0.4, 0);
    a.RhumbDestination(2.0, 90);
    b.RhumbDestination(0.2, 0);
    b.RhumbDestination(2.0, 90);
    for (const auto& [name, p] : {std::pair{QStringLiteral("LARGO"), a}, std::pair{QStringLiteral("PERTO"), b}}) {
        auto* t = new Target();
        t->SetName(name);
        t->SetPositionPoint(p);
        t->SetCourse(270);
        t->SetSpeed(12);
        targets.Add(t);
    }
    const auto rows = Page(TargetListPage::ByTcpa);
    ASSERT_EQ(rows.size(), 2u);
    // LARGO passes at 0.4 nm and was added first, so list order would give the opposite result;
    // the smaller distance of 0.2 nm decides.
    EXPECT_EQ(Names(rows), (QStringList{"PERTO", "LARGO"}));
}

TEST_F(TargetListRules, KilometresShownAndSortedAsShown)
{
    // The factor turns nautical miles into the shown unit. Ranges stay in nautical miles inside
    // the rows, and the sort works on the converted and rounded value.
    Settings.DistanceFactor = 1.852;
    Settings.DistanceUnitLabel = "km";
    Settings.DistancesDecPlaces = 2;
    // 1 nm shows 1.85 km; 0.9992 nm is 1.8504 km: shown alike, so list order stays
    Add(QStringLiteral("UM"), 1.0, 45, 0, 0);
    Add(QStringLiteral("QUASE"), 0.9992, 45, 0, 0);
    Add(QStringLiteral("PERTO"), 0.99, 45, 0, 0);
    const auto rows = Page(TargetListPage::ByDistance);
    // PERTO shows 1.83 km and leads. QUASE is really nearer than UM, but both show 1.85 km, so
    // they keep the order in which they were added.
    EXPECT_EQ(Names(rows), (QStringList{"PERTO", "UM", "QUASE"}));
    EXPECT_EQ(TargetListCell(TargetListPage::ByDistance, rows[1], 1), DisplayDecimalPoint(QStringLiteral("1.85 km")));
    EXPECT_EQ(TargetListCell(TargetListPage::ByDistance, rows[2], 1), DisplayDecimalPoint(QStringLiteral("1.85 km")));
    // The result is rounded as well as converted: 1.852 becomes 1.85 at two decimal places.
    EXPECT_DOUBLE_EQ(ShownDistance(1.0), 1.85);
    // The distance limit is held in nautical miles and follows the unit setting; the time limit
    // stays in minutes.
    EXPECT_EQ(MinPmaText(1.0), DisplayDecimalPoint(QStringLiteral("1.85 km")));
    EXPECT_EQ(MinTpmaText(5), DisplayDecimalPoint(QStringLiteral("5.0 min")));
}

TEST_F(TargetListRules, StaticDataPagesListOnlyWhatIsAvailable)
{
    Target* pleasure = Add(QStringLiteral("veleiro "), 1, 0, 0, 0);
    pleasure->ShipType = 37;
    pleasure->ShipTypeValid = true;
    pleasure->Destination = "PORVOO  FIN";
    pleasure->DestinationValid = true;
    pleasure->Length = 12;
    pleasure->Beam = 4;
    Target* odd = Add(QStringLiteral("Barco"), 2, 0, 0, 4.26);
    odd->ShipType = 120;
    odd->ShipTypeValid = true;
    odd->Length = 120;
    odd->Destination = "ignored";
    Target* none = Add(QStringLiteral("  alfa"), 3, 0, 0, 4.24);
    none->ShipType = 0;
    none->Length = 30;
    none->SpeedValid = false;
    Target* tug = Add(QStringLiteral("Zeta"), 4, 0, 0, 9);
    tug->ShipType = 52;
    tug->ShipTypeValid = true;
    tug->Destination = "goteborg";
    tug->DestinationValid = true;

    const auto types = Page(TargetListPage::ByType);
    // the number as text: "120" before "37" before "52"
    EXPECT_EQ(Names(types), (QStringList{"Barco", "veleiro ", "Zeta"}));
    EXPECT_EQ(TargetListCell(TargetListPage::ByType, types[1], 1), QStringLiteral("37 - PLEASURE CRAFT"));
    // A type number without a text keeps its row on the page but leaves the cell empty.
    EXPECT_EQ(TargetListCell(TargetListPage::ByType, types[0], 1), QString());
    // Letter case is ignored here: by character code the capital P of PORVOO would come before the
    // small g of goteborg. Barco has a destination text but was not marked valid, so it is absent.
    EXPECT_EQ(Names(Page(TargetListPage::ByDestination)), (QStringList{"Zeta", "veleiro "}));
    // Longest first, compared as numbers: 120, 30, 12. Zeta was given no length and is still
    // listed, at the end.
    EXPECT_EQ(Names(Page(TargetListPage::BySize)), (QStringList{"Barco", "  alfa", "veleiro ", "Zeta"}));
    // fastest first by the shown speed: 4.26 shows 4.3, ahead of nothing else at 4.3
    const auto speeds = Page(TargetListPage::BySpeed);
    // A known speed of zero is listed, last; the target whose speed is marked invalid is left out.
    EXPECT_EQ(Names(speeds), (QStringList{"Zeta", "Barco", "veleiro "}));
    EXPECT_EQ(TargetListCell(TargetListPage::BySpeed, speeds[1], 1), DisplayDecimalPoint(QStringLiteral("4.3 kts")));
    EXPECT_EQ(TargetListCell(TargetListPage::BySize, Page(TargetListPage::BySize)[0], 1), QStringLiteral("120 m"));
    // names trimmed and compared without case
    EXPECT_EQ(Names(Page(TargetListPage::ByName)), (QStringList{"  alfa", "Barco", "veleiro ", "Zeta"}));
}

TEST_F(TargetListRules, EqualNamesOrderedByTheRestOfTheRow)
{
    Add(QStringLiteral("ALV1"), 2.0, 0, 0, 0);
    Add(QStringLiteral("alv1"), 1.0, 0, 0, 0);
    // The names are equal once case is ignored, so the distance decides: 1.0 nm comes before 2.0
    // nm, against the order of adding.
    EXPECT_EQ(Names(Page(TargetListPage::ByName)), (QStringList{"alv1", "ALV1"}));
}

// hasOwn and cpas are left at their defaults. The seeded row shows what happens to the caller's
// rows: a refused page leaves them untouched, while a built page replaces them, since appending
// would give two.
TEST_F(TargetListRules, WithoutOwnPositionOnlySizeAndSpeedPagesBuild)
{
    Add(QStringLiteral("X"), 1.0, 0, 0, 1);
    TargetListInput in;
    in.targets = &targets;
    std::vector<TargetListRow> rows(1);
    rows[0].name = QStringLiteral("kept");
    // Walks the pages by number, so the enumerators must run from zero without gaps for the loop
    // to reach them all.
    for (int p = 0; p < kTargetListPageCount; ++p) {
        const auto page = static_cast<TargetListPage>(p);
        std::vector<TargetListRow> r = rows;
        EXPECT_EQ(BuildTargetListPage(page, in, r), !TargetListNeedsOwn(page)) << p;
        if (TargetListNeedsOwn(page)) {
            EXPECT_EQ(r[0].name, QStringLiteral("kept"));
        } else {
            EXPECT_EQ(r.size(), 1u);
        }
    }
    // A null own ship means no own position: the fill leaves no entries, even though a target is
    // listed.
    table.Fill(nullptr, targets, 0.5);
    EXPECT_TRUE(table.Entries().empty());
    EXPECT_FALSE(table.HasOwnPosition());
}

// Checks the cells against an independent rhumb line solution, over short, long and very distant
// legs, including due north and due south.
TEST_F(TargetListRules, DistanceAndBearingAgainstGeographicLibRhumbLines)
{
    Settings.DistancesDecPlaces = 2;
    // With no declination the shown bearing can be compared directly with the true azimuth.
    Settings.MagneticDeclination = 0;
    const GeographicLib::Rhumb& rhumb = GeographicLib::Rhumb::WGS84();
    struct Case {
        double lat, lon;
    } cases[] = {{57.71, 11.81}, {57.2, 11.8}, {58.9, 9.3}, {57.7, 12.9}, {-33.9, 151.2}, {57.7001, 11.8}, {60.0, 5.0}};
    for (const Case& c : cases) {
        auto* t = new Target();
        t->SetName(QStringLiteral("%1 %2").arg(c.lat).arg(c.lon));
        t->SetPosition(c.lat, c.lon);
        targets.Add(t);
    }
    const auto rows = Page(TargetListPage::ByName);
    // The page sorts by name, not in the order of cases, so the expected values are worked out
    // from the position each row carries.
    for (const TargetListRow& row : rows) {
        double metres = 0, azimuth = 0;
        rhumb.Inverse(kOwn.Lat.Degrees(), kOwn.Lon.Degrees(), row.position.Lat.Degrees(), row.position.Lon.Degrees(),
                      metres, azimuth);
        const double nm = metres / 1852.0;
        double shown = 0;
        // Reads the number back out of the cell's text, so the check covers what the user sees and
        // not just the value behind it.
        ASSERT_TRUE(ReadTypedEntry(TargetListCell(TargetListPage::ByName, row, 1), shown, QStringLiteral("M")));
        // Allows half a percent of the distance plus half a unit of the second decimal place for
        // rounding.
        EXPECT_NEAR(shown, nm, nm * 0.005 + 0.005) << row.name.toStdString();
        // Inverse gives azimuths from -180 to 180 degrees; this brings them to 0 up to 360, so -10
        // becomes 350.
        const double bearing = std::fmod(azimuth + 360.0, 360.0);
        const int whole = TargetListCell(TargetListPage::ByName, row, 2).left(3).toInt();
        const double nearest = std::round(bearing);
        // The cell cuts the bearing to whole degrees rather than rounding, so 68.7 shows 068.
        // Right at a whole degree, as for the target due south, a tiny numerical difference could
        // tip the result either way, so those bearings are not compared.
        if (std::fabs(bearing - nearest) > 2e-6) {
            EXPECT_EQ(whole, static_cast<int>(std::floor(bearing)) % 360) << row.name.toStdString();
        }
    }
}

TEST_F(TargetListRules, TableEntriesFollowHandlesNotPlaces)
{
    own.course = 0;
    own.speed = 5;
    Target* a = Add(QStringLiteral("A"), 1, 10, 180, 5);
    Target* b = Add(QStringLiteral("B"), 2, 350, 180, 5);
    table.Fill(&own, targets, 0.5);
    const auto revision = table.Revision();
    // The handles are copied while both targets exist, because a must not be dereferenced once it
    // has been deleted.
    const TargetHandle ha = a->Handle(), hb = b->Handle();
    ASSERT_NE(table.Find(ha), nullptr);
    EXPECT_NEAR(table.Find(hb)->rangeNm, 2.0, 1e-6);
    // B moves from place 1 to place 0. An entry looked up by place would now give the wrong target
    // or none.
    targets.Delete(0, true);
    table.Fill(&own, targets, 0.5);
    EXPECT_EQ(table.Revision(), revision + 1);
    EXPECT_EQ(table.Find(ha), nullptr);
    ASSERT_NE(table.Find(hb), nullptr);
    EXPECT_EQ(table.Find(hb)->handle, hb);
    EXPECT_EQ(table.Find(TargetHandle{}), nullptr);
}

// A fill after a change of any input gives the entry a fresh computation
// gives; one after no change gives the same entries again.
TEST_F(TargetListRules, RefillsFollowEveryChangeOfTheirInputs)
{
    // Compares exactly, without a tolerance: an entry kept from an earlier fill must equal a fresh
    // computation to the last bit.
    const auto same = [](const TargetCpa& a, const TargetCpa& b) {
        return a.handle == b.handle && a.approaching == b.approaching && a.cpaNm == b.cpaNm
               && a.tcpaSeconds == b.tcpaSeconds && a.rangeNm == b.rangeNm && a.bearing == b.bearing
               && a.ownAtCpa.Lat.Degrees() == b.ownAtCpa.Lat.Degrees()
               && a.ownAtCpa.Lon.Degrees() == b.ownAtCpa.Lon.Degrees() && a.ownRunNm == b.ownRunNm;
    };
    // The name is more than a label: "nothing" and names starting with "target" choose the extra
    // check at the end of the loop, so a new case must be named accordingly.
    struct Case {
        const char* change;
        std::function<void(Target&, TargetCpaTable::Own&, double&)> apply;
    } const cases[] = {
        {"nothing", [](Target&, TargetCpaTable::Own&, double&) {}},
        {"target moved", [](Target& t, TargetCpaTable::Own&, double&) {
             GeoPoint p;
             t.GetPosition(p);
             p.RhumbDestination(0.1, 90);
             t.SetPositionPoint(p);
         }},
        {"target course", [](Target& t, TargetCpaTable::Own&, double&) { t.SetCourse(200); }},
        {"target speed", [](Target& t, TargetCpaTable::Own&, double&) { t.SetSpeed(9); }},
        {"target course unknown", [](Target& t, TargetCpaTable::Own&, double&) { t.CourseValid = false; }},
        {"own moved", [](Target&, TargetCpaTable::Own& o, double&) { o.position.RhumbDestination(0.1, 0); }},
        {"own course", [](Target&, TargetCpaTable::Own& o, double&) { o.course = 20; }},
        {"own speed", [](Target&, TargetCpaTable::Own& o, double&) { o.speed = 7; }},
        {"cut speed", [](Target&, TargetCpaTable::Own&, double& cut) { cut = 6; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Targets and own ship start afresh for each case, but the table is carried over, so the
        // first fill also has to replace the entries of the case before.
        while (targets.Count() > 0)
            targets.Delete(targets.Count() - 1, true);
        own.position = kOwn;
        own.course = 0;
        own.speed = 5;
        double cut = 0.5;
        Target* t = Add(QStringLiteral("A"), 2, 20, 180, 5.5);
        Add(QStringLiteral("B"), 3, 340, 150, 4);
        table.Fill(&own, targets, cut);
        // A copy, since the next fill changes the table's own entries.
        const std::vector<TargetCpa> before = table.Entries();
        // The starting entry must have a closest point ahead, or changes such as an unknown course
        // could leave it looking the same.
        ASSERT_TRUE(before[0].approaching);
        c.apply(*t, own, cut);
        table.Fill(&own, targets, cut);
        ASSERT_EQ(table.Entries().size(), 2u);
        // Both entries are checked, as a change to the own ship or the cut speed concerns B too,
        // while a change to A must leave B's entry correct.
        for (int i = 0; i < 2; ++i)
            EXPECT_TRUE(same(table.Entries()[i], TargetCpaTable::Compute(own, *targets.Get(i), cut))) << i;
        if (std::string(c.change) == "nothing") {
            EXPECT_TRUE(same(table.Entries()[0], before[0]));
        } else if (std::string(c.change).rfind("target", 0) == 0) {
            EXPECT_FALSE(same(table.Entries()[0], before[0]));
        }
    }
}

} // namespace
