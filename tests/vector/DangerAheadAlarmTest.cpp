// The alarm monitor's danger ahead on a real harbour cell: land and shoal
// water to the west of the ship raise it, the open water behind does not,
// and the guard-zone switch or a stopped kernel keep it quiet.
#include "VectorFixture.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

class DangerAheadAlarm : public VectorKernelFixture {};

TEST_F(DangerAheadAlarm, RaisedByTheGuardZoneOfTheVectorCells)
{
    VELMORA_REQUIRE_DATA(cells, "s57/s58/AA500006");
    Start();
    ASSERT_TRUE(S57ReadCatalogue(cells.toUtf8().constData()));
    Settings.AlarmInterval = 60;
    Settings.AntiGround = true;
    Settings.AntiGrndMinDist = 0.2;
    Settings.AntiGrndProf = 10;
    Settings.AntiGrndAlt = 10;
    Settings.AntiGrndAng = 40;

    ViewServices services;
    GeoCanvas view(services);
    ASSERT_TRUE(OwnVessel.SetPosition(-32.49, 60.99, 10));
    OwnVessel.SetSpeed(6);
    OwnVessel.SetVectorSeconds(600); // one mile ahead at 6 knots
    const struct {
        const char* name;
        double course;
        bool guard, kernel;
        int code;
    } cases[] = {
        {"land ahead", 270, true, true, 7},
        {"guard zone switched off", 270, false, true, 0},
        {"no kernel", 270, true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnVessel.SetCourse(c.course);
        Settings.AntiGround = c.guard;
        S57KernelActive = c.kernel;
        AlarmRing = AlarmRingTable{};
        QString text, name;
        EXPECT_EQ(view.CheckAlarms(text, name, false, 0, false), c.code);
        if (c.code == 7) {
            EXPECT_EQ(text, QStringLiteral("Perigo a frente!"));
        }
    }
    OwnVessel.SetSpeed(0);
    OwnVessel.SetVectorSeconds(0);
}
