/*
 * Checks a route in memory and on disk: how it is followed when waypoints repeat, when its saved
 * flag falls, and how its file refers to the files of its waypoints. Routes hold plain pointers,
 * so ownership needs care throughout. Waypoints the tests make belong to Owned, which is declared
 * before the route and so outlives it; those created by LoadFromFile belong to nobody else and go
 * through DeleteWaypoints. The file tests write real files into a temporary folder of their own
 * and compare what is loaded with what was saved.
 */
#include "objects/Route.h"
#include "objects/Waypoint.h"

#include "ObjectsFixture.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Waypoints owned by the test, as the waypoint list owns them in the program.
struct Owned {
    // Holding pointers keeps each WayPoint at its address when the vector grows, so those already
    // handed to a route stay valid.
    std::vector<std::unique_ptr<WayPoint>> list;
    WayPoint* Make(const QString& name, double lat, double lon)
    {
        list.push_back(std::make_unique<WayPoint>(lat, lon, 2, name));
        return list.back().get();
    }
};

// Frees the waypoints of a loaded route. One waypoint may stand at several places, as in a, b, a,
// so the distinct pointers are gathered first and each is deleted once. Not for waypoints held by
// Owned, which would be freed twice.
void DeleteWaypoints(Route& r)
{
    std::vector<WayPoint*> seen;
    for (int i = 0; i < r.WaypointCount(); ++i)
        if (std::find(seen.begin(), seen.end(), r.WaypointAt(i)) == seen.end())
            seen.push_back(r.WaypointAt(i));
    // The route lets go of its pointers before the objects are deleted, so it never holds dangling
    // ones; the copies in seen are what is left to delete from.
    r.ClearWaypoints();
    for (WayPoint* w : seen)
        delete w;
}

} // namespace

TEST(Route, RepeatedWaypointsAreFollowedByLeg)
{
    DefaultObjectSettings settings;
    Owned o;
    WayPoint* a = o.Make("A", 0, 0);
    WayPoint* b = o.Make("B", 0, 1);
    WayPoint* c = o.Make("C", 0, 2);
    Route r;
    for (WayPoint* w : {a, b, c, b, a})
        ASSERT_TRUE(r.AddWaypoint(w));
    // arrive at the destination of each leg and go on as the route says
    int leg = 0;
    int arrivals = 0;
    std::vector<WayPoint*> visited{r.WaypointAt(0)};
    // Five arrivals, at legs 0 to 4, end the route, the last finding no next waypoint. Were the
    // next one looked up by waypoint, B would lead to C each time and the walk would circle
    // between them; the limit of 100 turns that into a failed test instead of a hang.
    while (arrivals < 100) {
        ++arrivals;
        WayPoint* next = r.WaypointAfter(leg);
        if (!next)
            break;
        ++leg;
        visited.push_back(next);
    }
    EXPECT_EQ(arrivals, 5);
    EXPECT_EQ(visited, (std::vector<WayPoint*>{a, b, c, b, a}));
    // Leg 1 and leg 3 are both B yet have opposite neighbours. Outside 0 to 4 both answers are
    // null, even for -1 and 5, which lie right next to a valid leg.
    const struct {
        int leg;
        WayPoint* before;
        WayPoint* after;
    } cases[] = {{-1, nullptr, nullptr}, {0, nullptr, b}, {1, a, c}, {2, b, b},
                 {3, c, a},              {4, b, nullptr}, {5, nullptr, nullptr}};
    for (const auto& t : cases) {
        EXPECT_EQ(r.WaypointBefore(t.leg), t.before) << t.leg;
        EXPECT_EQ(r.WaypointAfter(t.leg), t.after) << t.leg;
    }
    // by waypoint: the first visit decides
    EXPECT_EQ(r.WaypointAfter(b), c);
    // A is also the last waypoint, with B before it, but its first visit opens the route and so
    // has nothing before it.
    EXPECT_EQ(r.WaypointBefore(a), nullptr);
    EXPECT_EQ(r.WaypointAfter(static_cast<const WayPoint*>(nullptr)), nullptr);
}

TEST(Route, EveryChangeOfTheListClearsTheSavedFlag)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    Owned o;
    WayPoint* a = o.Make("A", 0, 0);
    WayPoint* b = o.Make("B", 0, 1);
    Route r;
    r.AddWaypoint(a);
    const QString path = dir.filePath(QStringLiteral("r.rte"));
    ASSERT_TRUE(r.SaveToFile(path));
    ASSERT_TRUE(r.IsSaved());
    // Position 3 in a list of one and a null waypoint are both refused, and a refused call must
    // leave the saved flag alone.
    EXPECT_FALSE(r.InsertWaypoint(3, b));
    EXPECT_FALSE(r.InsertWaypoint(0, nullptr));
    EXPECT_TRUE(r.IsSaved());
    EXPECT_TRUE(r.InsertWaypoint(0, b));
    EXPECT_FALSE(r.IsSaved());
    // Saving again before each change makes the flag true first, so that its fall can only come
    // from the change that follows.
    ASSERT_TRUE(r.SaveToFile(path));
    EXPECT_TRUE(r.RemoveWaypoint(b));
    EXPECT_FALSE(r.IsSaved());
    ASSERT_TRUE(r.SaveToFile(path));
    // B is already out of the list, so nothing is removed and the flag stays.
    EXPECT_FALSE(r.RemoveWaypoint(b));
    EXPECT_TRUE(r.IsSaved());
    EXPECT_TRUE(r.AddWaypoint(b));
    EXPECT_FALSE(r.IsSaved());
    EXPECT_EQ(r.GetKind(), 5);
}

TEST(RouteFile, UnsavedWaypointsAreWrittenBesideUnderFreeNames)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    Owned o;
    Route r;
    r.SetName(QStringLiteral("Baía"));
    // None of these has a file yet, so saving the route has to write them too, and their names
    // clash or are unfit as file names.
    r.AddWaypoint(o.Make("001", -23, -43));
    r.AddWaypoint(o.Make("001", -23.1, -43.1));
    r.AddWaypoint(o.Make("", -23.2, -43.2));
    r.AddWaypoint(o.Make(".x", -23.3, -43.3));
    const QString path = dir.filePath(QStringLiteral("r.rte"));
    ASSERT_TRUE(r.SaveToFile(path));
    // The second 001 gets a 0 appended as its name is taken, the empty name becomes an underscore,
    // and a leading dot gets one in front.
    const QString wanted[] = {"001.wpt", "0010.wpt", "_.wpt", "_.x.wpt"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.WaypointAt(i)->GetFileName(), dir.filePath(wanted[i]));
        // The route file keeps the full path of each waypoint under Wp0, Wp1 and so on, the same
        // path the waypoint itself now carries.
        EXPECT_EQ(GetPrivateProfileString("Route", QStringLiteral("Wp%1").arg(i), "", 255, path),
                  dir.filePath(wanted[i]));
        EXPECT_TRUE(r.WaypointAt(i)->IsSaved());
    }
    Route back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetName(), QStringLiteral("Baía"));
    ASSERT_EQ(back.WaypointCount(), 4);
    double lat = 0, lon = 0;
    ASSERT_TRUE(back.GetPoint(1, lat, lon));
    EXPECT_DOUBLE_EQ(lat, -23.1);
    // Four waypoints have indices 0 to 3; index 4 is refused.
    EXPECT_FALSE(back.GetPoint(4, lat, lon));
    DeleteWaypoints(back);
}

TEST(RouteFile, WaypointsAreFoundBesideThenAtTheirStoredPath)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("routes");
    QDir(dir.path()).mkpath("points");
    QDir(dir.path()).mkpath("other");
    // Each waypoint has its own latitude, so the latitudes loaded tell which files were read: 1 is
    // the a.wpt beside the route, 4 the one in the other folder.
    WayPoint a(1, 1, 2, "a"), b(2, 2, 2, "b"), far(3, 3, 2, "far"), otherA(4, 4, 2, "a2");
    ASSERT_TRUE(a.SaveToFile(dir.filePath("routes/a.wpt")));
    ASSERT_TRUE(b.SaveToFile(dir.filePath("routes/b.wpt")));
    ASSERT_TRUE(far.SaveToFile(dir.filePath("points/far.wpt")));
    ASSERT_TRUE(otherA.SaveToFile(dir.filePath("other/a.wpt")));
    const QString route = dir.filePath("routes/r.rte");
    const struct {
        QByteArray keys;
        bool loads;
        std::vector<double> latitudes;
    } cases[] = {
        // stored in another system's folder: the file beside the route
        {"Wp0=D:\\old\\a.wpt\r\nWp1=b.wpt\r\n", true, {1, 2}},
        // a gap ends the list
        {"Wp0=a.wpt\r\nWp1=b.wpt\r\nWp3=a.wpt\r\n", true, {1, 2}},
        // not beside: at the stored path
        {"Wp0=" + dir.filePath("points/far.wpt").toUtf8() + "\r\n", true, {3}},
        {"Wp0=" + dir.filePath("points\\far.wpt").toUtf8().replace('/', '\\') + "\r\n", true, {3}},
        // two files named a.wpt in different folders stay apart
        {"Wp0=" + dir.filePath("routes/a.wpt").toUtf8() + "\r\nWp1=" + dir.filePath("other/a.wpt").toUtf8() + "\r\n",
         true,
         {1, 4}},
        // the same file twice is the same file
        {"Wp0=a.wpt\r\nWp1=b.wpt\r\nWp2=a.wpt\r\n", true, {1, 2, 1}},
        {"Wp0=a.wpt\r\nWp1=missing.wpt\r\n", false, {}},
    };
    for (const auto& c : cases) {
        // Rewrites the same route file for every case, with only the waypoint keys changing.
        WriteBytes(route, "[Route]\r\nName=r\r\n" + c.keys);
        Route r;
        ASSERT_EQ(r.LoadFromFile(route), c.loads) << c.keys.toStdString();
        std::vector<double> got;
        for (int i = 0; i < r.WaypointCount(); ++i) {
            double lat = 0, lon = 0;
            r.GetPoint(i, lat, lon);
            got.push_back(lat);
        }
        // For the missing file the expected list is empty: the a.wpt found before it must not
        // remain in a route that failed to load.
        EXPECT_EQ(got, c.latitudes) << c.keys.toStdString();
        EXPECT_EQ(r.IsSaved(), c.loads);
        DeleteWaypoints(r);
    }
}

TEST(RouteFile, RouteInAnotherFolderThanItsWaypointsReloadsEqual)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("w");
    QDir(dir.path()).mkpath("r");
    Owned o;
    Route route;
    route.SetComment("ida e volta");
    for (int i = 0; i < 3; ++i) {
        WayPoint* w = o.Make(QStringLiteral("P%1").arg(i), -20 - i * 0.1, -40 - i * 0.2);
        // Saved first, so each waypoint already has a file in w. The route saved in r must refer
        // to it there, and loading has to follow the stored path.
        ASSERT_TRUE(w->SaveToFile(dir.filePath(QStringLiteral("w/P%1.wpt").arg(i))));
        route.AddWaypoint(w);
    }
    // Closes the circle with the first waypoint, giving four entries from three files.
    route.AddWaypoint(route.WaypointAt(0));
    ASSERT_TRUE(route.SaveToFile(dir.filePath("r/route.rte")));
    Route back;
    ASSERT_TRUE(back.LoadFromFile(dir.filePath("r/route.rte")));
    EXPECT_EQ(back.GetComment(), route.GetComment());
    ASSERT_EQ(back.WaypointCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.WaypointAt(i)->GetName(), route.WaypointAt(i)->GetName());
        double a = 0, b = 0, c = 0, d = 0;
        back.GetPoint(i, a, b);
        route.GetPoint(i, c, d);
        // The positions have been through a file, so they are compared within a millionth of a
        // degree, about 0.1 m of latitude.
        EXPECT_NEAR(a, c, 1e-6);
        EXPECT_NEAR(b, d, 1e-6);
    }
    DeleteWaypoints(back);
}

TEST(RouteFile, AWaypointThatCannotBeWrittenFailsTheSave)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    Owned o;
    Route r;
    r.AddWaypoint(o.Make("ok", 0, 0));
    // a waypoint whose file lies in a folder that is gone
    QDir(dir.path()).mkpath("gone");
    WayPoint* stale = o.Make("stale", 2, 2);
    ASSERT_TRUE(stale->SaveToFile(dir.filePath("gone/stale.wpt")));
    // The change makes the waypoint unsaved again, so saving the route has to write it once more,
    // to its own path in the folder removed next.
    stale->SetComment("changed");
    QDir(dir.filePath("gone")).removeRecursively();
    r.AddWaypoint(stale);
    EXPECT_FALSE(r.SaveToFile(dir.filePath("r.rte")));
    EXPECT_FALSE(r.IsSaved());
    EXPECT_FALSE(stale->IsSaved());
    // The waypoint ahead of the failing one was written and stays saved, although the route as a
    // whole does not count as saved.
    EXPECT_TRUE(r.WaypointAt(0)->IsSaved());
}
