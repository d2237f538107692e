// The companion program's lines on a real chart view: targets created and
// moved, polygons placed vertex by vertex, circles with their rim and hatch,
// and unknown charts left alone.
#include "ObjectListsFixture.h"
#include "charts/Atlas.h"
#include "links/ExtItfCanvasView.h"
#include "objects/Zone.h"
#include "traffic/Target.h"

#include <gtest/gtest.h>

namespace {

// Feeds text lines through an ExtItfCommands into an ExtItfCanvasView laid over the fixture's
// view, then reads the resulting targets and zones back from that view. Run builds the canvas, the
// host and the interpreter anew for each call and hands over the lines in the order given. The
// order matters, since a polygon's vertices refer to a zone that an earlier line created. The host
// answers with fixed values and leads the interpreter to the canvas through ActiveView.
struct ExtItfCanvasViewTest : ObjectListsFixture {
    void Run(std::initializer_list<const char*> lines)
    {
        // a catalogue of its own: the program's one stays as the other tests left it
        ExtItfCanvasView canvas(*view, atlas, [this] { return view->ClientRect(); });
        struct Host final : ExtItfHost {
            explicit Host(ExtItfView& v) : view(v) {}
            int OwnPositionMode() override { return 4; }
            void OwnPosition(double& latitude, double& longitude) override
            {
                latitude = ShipLat;
                longitude = ShipLon;
            }
            bool GpsLossDeadReckoning() override { return false; }
            void ApplyGpsFix(bool, std::optional<std::pair<double, double>>, std::optional<double>,
                             std::optional<double>, double) override
            {
            }
            std::string GpsSerialPort() override { return "COM1"; }
            Nmea* NmeaInput() override { return nullptr; }
            ExtItfView* ActiveView() override { return &view; }
            void RefreshChartWindows() override {}
            ExtItfView& view;
        } host(canvas);
        ExtItfCommands commands(host);
        for (const char* line : lines)
            commands.HandleLine(line);
    }
    Atlas atlas;
};

TEST_F(ExtItfCanvasViewTest, TargetsAndZonesLandOnTheView)
{
    // The second line spells the name in lower case and must move the first target, so the
    // position read back is -23.2, -43.3. Z1 is created with three vertices, numbered 0 to 2; the
    // line for number 3 is one past the end and must leave the count at 3.
    Run({"OBJ=ALVO,NOME=Sirius,LAT=-23.1,LON=-43.2,SOG=3,COG=45",
         "OBJ=ALVO,NOME=sirius,LAT=-23.2,LON=-43.3,DATA=10112010,HORA=143000,SOG=4",
         "OBJ=AREA,CMDO=CRIA,NOME=Z1,NUM=3", "OBJ=AREA,NOME=Z1,NUM=0,LAT=-23,LON=-43",
         "OBJ=AREA,NOME=Z1,NUM=1,LAT=-23.1,LON=-43", "OBJ=AREA,NOME=Z1,NUM=2,LAT=-23.1,LON=-43.1",
         "OBJ=AREA,NOME=Z1,NUM=3,LAT=-24,LON=-44",
         "OBJ=AREA,CMDO=CRIA,NOME=C1,RAD=1.5,LAT=-23.5,LON=-43.5", "OBJ=CARTA,CMDO=CARREGA,NOME=NO-SUCH-CHART"});
    const Target* t = view->FindTarget(QStringLiteral("Sirius"));
    ASSERT_NE(t, nullptr);
    double lat = 0, lon = 0;
    ASSERT_TRUE(t->GetPositionDegrees(lat, lon));
    EXPECT_NEAR(lat, -23.2, 1e-9);
    EXPECT_NEAR(lon, -43.3, 1e-9);

    const Zone* z = view->FindZone(QStringLiteral("Z1"));
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->VertexCount(), 3);
    ASSERT_TRUE(z->GetPoint(2, lat, lon));
    EXPECT_NEAR(lat, -23.1, 1e-9);
    EXPECT_NEAR(lon, -43.1, 1e-9);

    const Zone* c = view->FindZone(QStringLiteral("C1"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetKind(), Zone::KindCircle);
    EXPECT_EQ(c->radius, 1.5);
    EXPECT_TRUE(c->hatch);
    ASSERT_TRUE(c->GetPoint(1, lat, lon));
    // Point 1 is the rim, due north of the centre. A radius of 1.5 nautical miles is 1.5 minutes
    // of latitude, 0.025 degrees, which puts it at -23.475 on the centre's own longitude.
    EXPECT_NEAR(lat, -23.5 + 1.5 / 60, 1e-9);
    EXPECT_NEAR(lon, -43.5, 1e-9);
}

} // namespace
