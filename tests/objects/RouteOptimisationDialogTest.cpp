// The route editor's hidden optimisation: the solve runs beside the window,
// its progress shows in the label, a second press stops it, and the legs
// arrive in the order found.
#include "objects/Waypoint.h"
#include "objects/ui/TRouteEditDlg.h"
#include "platform/AppDir.h"
#include "platform/ShellOpen.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "AlaskaLights.h"
#include "ClockDouble.h"
#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "RouteUnits.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// Stands in for the shell opener as long as it lives, noting each path instead of opening it, and
// puts the former opener back when destroyed. Open answers true so that the caller goes on as
// after a success.
struct OpenSpy final : ShellOpener {
    OpenSpy() : previous(SetShellOpener(this)) {}
    ~OpenSpy() override { SetShellOpener(previous); }
    bool Open(const QString& path) override
    {
        opened.push_back(path);
        return true;
    }
    ShellOpener* previous;
    QStringList opened;
};

class RouteOptimisation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failure here skips the test body, so no test runs with an unusable folder as the
        // application folder.
        ASSERT_TRUE(folder.isValid());
        SetAppDir(folder.path());
        UseRouteUnits(6.0);
    }
    void TearDown() override
    {
        // The editors are locals of the test bodies and are already destroyed here, so none is
        // left pointing at the waypoints that go with the lists.
        SetAppDir(QString());
        testsupport::EmptyObjectLists();
    }
    void Add(const QString& name, double lat, double lon)
    {
        WaypointList.Append(new WayPoint(lat, lon, 2, name));
    }
    std::unique_ptr<TRouteEditDlg> Editor()
    {
        // The editor gets the address of the global list, and the tests add their points before
        // calling this.
        return std::make_unique<TRouteEditDlg>(nullptr, -1, 6.0, 46000.0, &canvas, &WaypointList, nullptr);
    }
    // Lets the window's events run until the condition holds (or a generous
    // guard against a hang runs out).
    template <class Condition>
    static bool RunUntil(Condition condition)
    {
        QElapsedTimer guard;
        guard.start();
        while (!condition()) {
            if (guard.elapsed() > 300000)
                return false;
            // Each turn handles events for at most 20 ms, then the condition is checked again.
            // Without these turns the window could not take in what the solve reports. The guard
            // gives up after 300000 ms, five minutes.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
    QStringList LegNames(TRouteEditDlg& dialog) const
    {
        QStringList names;
        for (int k = 0; k < dialog.Model().LegCount(); ++k)
            names << dialog.Model().Leg(k)->GetName();
        return names;
    }

    QTemporaryDir folder;
    DefaultObjectSettings settings;
    ViewServices services;
    // Built from services, so it has to be declared after it.
    GeoCanvas canvas{services};
};

} // namespace

TEST_F(RouteOptimisation, EightPointsOnAParallelArriveInTheShortestOrder)
{
    // Minutes of longitude along 23° S, starting at 4 and ending at 3. The shortest way runs east
    // to 17, back to 1 and on to 3: 13 + 16 + 2 = 31 minutes, times cos 23° about 28.5357 nm.
    // Going to 1 first would take 3 + 16 + 14 = 33. Points between may be visited on the way out
    // or back, hence several equal orders.
    for (int k : {4, 1, 7, 9, 16, 17, 6, 3})
        Add(QStringLiteral("P%1").arg(k), -23.0, -43.0 + k / 60.0);
    // Set before the press, because the log is handed to the shell opener; declared before the
    // editor, so it also outlives it.
    OpenSpy spy;
    auto dialog = Editor();
    dialog->CheckBox2->setChecked(true);
    dialog->Button8Click();
    // The press only starts the solve and returns; the new order arrives while RunUntil handles
    // events.
    EXPECT_TRUE(dialog->Optimising());
    ASSERT_TRUE(RunUntil([&] { return !dialog->Optimising(); }));
    // the ends stay, every point once, and the shortest length (more than one
    // order gives it)
    const QStringList legs = LegNames(*dialog);
    ASSERT_EQ(legs.size(), 8);
    EXPECT_EQ(legs.front(), QStringLiteral("P4"));
    EXPECT_EQ(legs.back(), QStringLiteral("P3"));
    EXPECT_EQ(std::set<QString>(legs.begin(), legs.end()).size(), 8u);
    double length = 0.0;
    for (int k = 0; k + 1 < dialog->Model().LegCount(); ++k) {
        GeoPoint a, b;
        ASSERT_TRUE(dialog->Model().Leg(k)->GetPosition(a) && dialog->Model().Leg(k + 1)->GetPosition(b));
        length += a.RhumbDistance(b);
    }
    EXPECT_NEAR(length, 28.5357, 5e-5);
    EXPECT_EQ(dialog->SelectedRow(), 1);
    EXPECT_TRUE(dialog->Label4->text().isEmpty());
    const QString log = folder.path() + QStringLiteral("/Data/TSP/TSP.LOG.TXT");
    EXPECT_TRUE(QFile::exists(log));
    EXPECT_EQ(spy.opened, QStringList{log});
}

TEST_F(RouteOptimisation, ASecondPressStopsAWideWindowWithEveryLegOnce)
{
    const auto lights = AlaskaLightsUnder(testsupport::DataRoot());
    if (lights.empty())
        GTEST_SKIP() << "no US1AK90M lights";
    int k = 0;
    // The counter gives each light its own name, L0 to L34, so that a lost or doubled leg shows in
    // the set below.
    for (const auto& [lat, lon] : lights)
        Add(QStringLiteral("L%1").arg(k++), lat, lon);
    auto dialog = Editor();
    dialog->Edit2->setText(QStringLiteral("12"));
    dialog->Button8Click();
    // Also leaves the wait if the solve ends early; the next assertion then reports that, instead
    // of the guard running out.
    ASSERT_TRUE(RunUntil([&] { return dialog->Label4->text().startsWith(QStringLiteral("12  ")) || !dialog->Optimising(); }));
    ASSERT_TRUE(dialog->Optimising()) << "ended before windows of 12";
    // The solve may still be running when this press returns, so its end is awaited before the
    // legs are read.
    dialog->Button8Click();
    ASSERT_TRUE(RunUntil([&] { return !dialog->Optimising(); }));
    const QStringList legs = LegNames(*dialog);
    ASSERT_EQ(legs.size(), 35);
    EXPECT_EQ(legs.front(), QStringLiteral("L0"));
    EXPECT_EQ(legs.back(), QStringLiteral("L34"));
    EXPECT_EQ(std::set<QString>(legs.begin(), legs.end()).size(), 35u);
}

TEST_F(RouteOptimisation, ClosingDuringASolveStopsIt)
{
    const auto lights = AlaskaLightsUnder(testsupport::DataRoot());
    if (lights.empty())
        GTEST_SKIP() << "no US1AK90M lights";
    for (const auto& [lat, lon] : lights)
        Add(QStringLiteral("L"), lat, lon);
    auto dialog = Editor();
    dialog->Button8Click();
    // Progress in the label proves that the solve is under way before the editor is destroyed.
    ASSERT_TRUE(RunUntil([&] { return dialog->Label4->text().contains(QStringLiteral(" / ")); }));
    dialog.reset();
    // Delivers events still queued from the solve, which must no longer reach the destroyed
    // editor.
    QCoreApplication::processEvents();
}
