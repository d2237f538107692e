/*
 * Exercises zones in memory and on disk: alarm and containment answers, the limits on holes, a
 * circle's paired points, saving and loading, and area figures. Zones come from Box or a
 * constructor, are changed through their setters and are then asked again, so whatever they derive
 * from their vertices has to keep up. The file tests either save and load through a temporary
 * folder or parse text given by Doc, and compare fields or raw bytes. The editor test goes through
 * the shared dialogs pointer and must put the former one back at its end.
 */
#include "objects/Areacalc.h"
#include "objects/ObjectDialogs.h"
#include "objects/Zone.h"
#include "platform/IniDocument.h"

#include "KilledSaves.h"
#include "ObjectsFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Adds the corners south-west, north-west, north-east, south-east, as vertices 0 to 3; tests that
// move a side or add holes from index 4 rely on this order. East may be the smaller number, as for
// a box across 180 degrees.
std::unique_ptr<Zone> Box(double south, double west, double north, double east)
{
    auto zone = std::make_unique<Zone>();
    zone->SetType(Zone::KindPolygon);
    zone->AddPoint(south, west);
    zone->AddPoint(north, west);
    zone->AddPoint(north, east);
    zone->AddPoint(south, east);
    zone->SetClosed(true);
    return zone;
}

// Parses text straight from memory, so malformed content can be tried without writing a file.
IniDocument Doc(const char* text)
{
    return IniDocument::Parse(QByteArray(text));
}

} // namespace

TEST(ZoneAlarm, CircleRimSatisfiesBothModesAndZeroRadiusNeither)
{
    // The second point is the rim, one minute of latitude north of the centre, which makes the
    // radius one nautical mile.
    const std::vector<GeoPoint> pts{GeoPoint(-23.0, -43.0), GeoPoint(-23.0 + 1.0 / 60.0, -43.0)};
    Zone circle(Zone::KindCircle, QStringLiteral("c"), pts, 0xff, 0, 1, true, false, false, 128, false, true, true);
    EXPECT_NEAR(circle.radius, 1.0, 1e-6);
    const double d = GeoPoint(-23.0, -43.0).RhumbDistance(GeoPoint(-23.0 + circle.radius / 60.0, -43.0));
    // The radius is set to a distance computed by RhumbDistance itself, so the rim test meets an
    // equal value and not one that differs in the last bits.
    circle.radius = d; // exactly on the rim
    // The last argument picks the mode: true asks for an alarm inside, false for one outside. A
    // position on the rim counts for both, while the centre answers to the first alone.
    EXPECT_TRUE(circle.IsAlarmPosition(-23.0 + circle.radius / 60.0, -43.0, true));
    EXPECT_TRUE(circle.IsAlarmPosition(-23.0 + circle.radius / 60.0, -43.0, false));
    EXPECT_TRUE(circle.IsAlarmPosition(-23.0, -43.0, true));
    EXPECT_FALSE(circle.IsAlarmPosition(-23.0, -43.0, false));
    EXPECT_TRUE(circle.IsAlarmPosition(-22.0, -43.0, false));

    // Centre and rim coincide, so the radius is zero.
    const std::vector<GeoPoint> same{GeoPoint(-23.0, -43.0), GeoPoint(-23.0, -43.0)};
    Zone zero(Zone::KindCircle, QStringLiteral("z"), same, 0xff, 0, 1, true, false, false, 128, false, true, false);
    EXPECT_FALSE(zero.HasArea());
    // With a plain distance test this far position would count as outside; the lack of an area has
    // to be checked first.
    EXPECT_FALSE(zero.IsAlarmPosition(10.0, 10.0, false)); // no area, no alarm anywhere
    EXPECT_FALSE(zero.IsAlarmPosition(-23.0, -43.0, true));
}

TEST(ZoneAlarm, PolygonsUnderThreeVerticesNeverAlarm)
{
    Zone two(QStringLiteral("two"), 2);
    two.SetPoint(1, 1.0, 1.0);
    EXPECT_FALSE(two.IsAlarmPosition(0.5, 0.5, true));
    // An outside alarm is refused too, although a zone that contains nothing has everything
    // outside it.
    EXPECT_FALSE(two.IsAlarmPosition(40.0, 40.0, false));
}

TEST(ZoneAlarm, HolesAreOutsideAndTheTableIsGuarded)
{
    auto zone = Box(0.0, 0.0, 10.0, 10.0);
    EXPECT_TRUE(zone->AddHole());
    EXPECT_FALSE(zone->AddHole()) << "the hole before it has no vertex yet";
    zone->AddPoint(4.0, 4.0);
    zone->AddPoint(6.0, 4.0);
    zone->AddPoint(6.0, 6.0);
    EXPECT_TRUE(zone->IsAlarmPosition(2.0, 2.0, true));
    // The hole is a triangle whose slanted side runs from 4, 4 to 6, 6. At latitude 5 it spans
    // longitudes 4 to 5, so 4.5 falls in the hole and counts as outside the zone.
    EXPECT_FALSE(zone->IsAlarmPosition(5.0, 4.5, true));
    EXPECT_TRUE(zone->IsAlarmPosition(5.0, 4.5, false));
    EXPECT_FALSE(zone->DeletePoint(0)) << "a zone with holes keeps its vertices";
    // One hole exists already, so nine more reach the limit of ten. They share the same
    // coordinates, which AddHole accepts.
    for (int k = 1; k < 10; ++k) {
        ASSERT_TRUE(zone->AddHole()) << k;
        zone->AddPoint(1.0, 1.0);
        zone->AddPoint(1.1, 1.0);
        zone->AddPoint(1.1, 1.1);
    }
    EXPECT_FALSE(zone->AddHole()) << "an 11th hole";
    EXPECT_EQ(zone->GetOutlinePartCount(), 10);

    const std::vector<GeoPoint> pts{GeoPoint(0, 0), GeoPoint(1, 0)};
    Zone circle(Zone::KindCircle, QString(), pts, 0, 0, 1, true, false, false, 128, false, true, true);
    EXPECT_FALSE(circle.AddHole());
}

TEST(ZoneAlarm, BoxAcrossTheAntimeridian)
{
    // 0.4 deg of longitude by 0.3 of latitude, centred on 180
    auto zone = Box(-17.0, 179.8, -16.7, -179.8);
    zone->alarmInside = true;
    EXPECT_TRUE(zone->ContainsPosition(-16.85, 179.9));
    EXPECT_TRUE(zone->ContainsPosition(-16.85, -179.9));
    EXPECT_TRUE(zone->ContainsPosition(-16.85, 180.0));
    // A box read as running from -179.8 to 179.8 the long way round would contain longitude 0, so
    // this tells the two readings apart.
    EXPECT_FALSE(zone->ContainsPosition(-16.85, 0.0));
    EXPECT_FALSE(zone->ContainsPosition(-16.85, -90.0));
    EXPECT_FALSE(zone->ContainsPosition(-16.85, 179.7));

    // The rings are left empty, which makes the vertices one outline.
    AreaRings area;
    for (int i = 0; i < zone->VertexCount(); ++i)
        area.vertices.push_back(*zone->GetVertex(i));
    double lat = 0, lon = 0;
    ASSERT_TRUE(ProposedAreaOrigin(area, lat, lon));
    EXPECT_NEAR(lat, -16.85, 1e-9);
    // The meridian may come back as 180 or -180, and both are right.
    EXPECT_NEAR(std::fabs(lon), 180.0, 1e-9);
    // a 0.4 x 0.3 degree box there: 412.6 square nautical miles
    const double nm2 = TopographicAreaNm2(area, lat, lon, 0.0);
    EXPECT_NEAR(nm2, 412.6, 412.6 * 1e-4);
}

TEST(ZoneAlarm, PreparedRingsFollowVertexChanges)
{
    auto zone = Box(0.0, 0.0, 1.0, 1.0);
    // This first question comes before the changes on purpose: any geometry prepared for it has to
    // be renewed once a vertex moves.
    EXPECT_TRUE(zone->IsAlarmPosition(0.5, 0.5, true));
    // Vertices 2 and 3 are the eastern corners. Moving them from 1.0 to 0.2 leaves longitude 0.5
    // outside.
    zone->SetPoint(2, 1.0, 0.2);
    zone->SetPoint(3, 0.0, 0.2);
    EXPECT_FALSE(zone->IsAlarmPosition(0.5, 0.5, true));
    // The new vertex lies on the southern side, so the shape stays the same while the vertex count
    // changes; the last check shows the zone still has an inside.
    zone->AddPoint(0.0, 0.1);
    EXPECT_FALSE(zone->IsAlarmPosition(0.5, 0.5, true));
    EXPECT_TRUE(zone->IsAlarmPosition(0.5, 0.05, true));
}

TEST(Zone, CircleCentreCarriesTheRimAndTheRimSetsTheRadius)
{
    const std::vector<GeoPoint> pts{GeoPoint(-23.0, -43.0), GeoPoint(-23.0 + 2.0 / 60.0, -43.0)};
    Zone circle(Zone::KindCircle, QString(), pts, 0, 0, 1, true, false, false, 128, false, true, true);
    const double r = circle.radius;
    // Moving the centre carries the rim along and keeps the radius: the rim is placed r minutes
    // north of the new centre, on its meridian.
    ASSERT_TRUE(circle.SetPoint(0, -20.0, -40.0));
    double lat = 0, lon = 0;
    ASSERT_TRUE(circle.GetPoint(1, lat, lon));
    EXPECT_NEAR(lat, -20.0 + r / 60.0, 1e-12);
    EXPECT_DOUBLE_EQ(lon, -40.0);
    // Moving the rim works the other way round: the centre stays and the radius becomes the
    // distance between them, here to a point due east.
    ASSERT_TRUE(circle.SetPoint(1, -20.0, -39.9));
    EXPECT_DOUBLE_EQ(circle.radius, GeoPoint(-20.0, -40.0).RhumbDistance(GeoPoint(-20.0, -39.9)));
    EXPECT_FALSE(circle.IsSaved());
    // A circle has points 0 and 1 and no others.
    EXPECT_FALSE(circle.SetPoint(2, 0, 0));
    EXPECT_EQ(circle.GetPointCount(), 2);
    EXPECT_TRUE(circle.DeletePoint(1));
    EXPECT_EQ(circle.VertexCount(), 0) << "deleting a circle's vertex deletes both";
}

TEST(Zone, ConstructorCopiesEveryVertex)
{
    std::vector<GeoPoint> track;
    // Longitude alternates between two values, so neighbouring vertices do not lie on one straight
    // line.
    for (int i = 0; i < 3600; ++i)
        track.emplace_back(-23.0 + i * 1e-4, -43.0 + (i % 2) * 1e-4);
    Zone zone(Zone::KindPolygon, QString(), track, 0xff, 0, 1, true, false, false, 128, false, false, false);
    EXPECT_EQ(zone.VertexCount(), 3600);
    const std::vector<GeoPoint> none;
    // Kind 7 is not known: the zone falls back to kind 0 and takes none of the vertices offered.
    Zone other(7, QString(), track, 0, 0, 1, true, false, false, 128, false, false, false);
    EXPECT_EQ(other.GetKind(), 0);
    EXPECT_EQ(other.VertexCount(), 0);
}

TEST(ZoneFile, RoundTripKeepsEveryKeyAndTheHoleStarts)
{
    DefaultObjectSettings settings;
    QTemporaryDir dir;
    auto zone = Box(-23.123456, -43.654321, -22.5, -43.0);
    // Holes go in after the outline's four vertices, so they start at 4 and at 4 + 3 = 7, the
    // values checked after loading.
    zone->AddHole();
    zone->AddPoint(-23.0, -43.5);
    zone->AddPoint(-22.9, -43.5);
    zone->AddPoint(-22.9, -43.4);
    zone->AddHole();
    zone->AddPoint(-22.8, -43.2);
    zone->AddPoint(-22.7, -43.2);
    zone->AddPoint(-22.7, -43.1);
    zone->AddPoint(-22.8, -43.1);
    // From here the fields get values that differ from the defaults checked in the next test, so a
    // key lost on the way would show.
    zone->SetName(QString(79, QLatin1Char('n')));
    zone->SetColor(12, 200, 255);
    zone->penStyle = 1;
    zone->penWidth = 5;
    zone->hatch = true;
    zone->transparent = true;
    zone->SetAlpha(77);
    zone->solid = true;
    zone->SetActive();
    zone->alarmInside = true;
    zone->SetVisible(false);
    zone->scope = 2;
    const QString path = dir.filePath(QStringLiteral("a.zon"));
    ASSERT_TRUE(zone->SaveToFile(path));
    EXPECT_TRUE(zone->IsSaved());
    const QByteArray bytes = ReadBytes(path);
    // The bytes are compared, not just the values read back, because the order of keys, the CRLF
    // line ends and the six decimals are part of the format.
    EXPECT_TRUE(bytes.startsWith("[Area]\r\nName=" + QByteArray(79, 'n') + "\r\nType=POLY\r\nP0=-23.123456 -43.654321\r\n"));
    EXPECT_TRUE(bytes.contains("NumBuracos=2\r\nBuraco0P0=-23.000000 -43.500000\r\n"));
    // Colour parts are padded to three digits, so 12 is written as 012.
    EXPECT_TRUE(bytes.contains("Buraco1P3=-22.800000 -43.100000\r\nColor=012|200|255\r\n"));

    Zone back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GetName(), zone->GetName());
    EXPECT_EQ(back.GetKind(), Zone::KindPolygon);
    ASSERT_EQ(back.VertexCount(), zone->VertexCount());
    for (int i = 0; i < back.VertexCount(); ++i) {
        // Six decimals round a coordinate by at most half a unit in the last place, which is 5e-7.
        EXPECT_NEAR(back.GetVertex(i)->Lat.Degrees(), zone->GetVertex(i)->Lat.Degrees(), 5e-7);
        EXPECT_NEAR(back.GetVertex(i)->Lon.Degrees(), zone->GetVertex(i)->Lon.Degrees(), 5e-7);
    }
    ASSERT_EQ(back.GetOutlinePartCount(), 2);
    EXPECT_EQ(back.GetOutlinePartStart(0), 4);
    EXPECT_EQ(back.GetOutlinePartStart(1), 7);
    int16_t r, g, b;
    back.GetColor(r, g, b);
    EXPECT_EQ(r, 12);
    EXPECT_EQ(g, 200);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(back.penStyle, 1);
    EXPECT_EQ(back.penWidth, 5);
    EXPECT_TRUE(back.hatch && back.transparent && back.solid && back.IsActive() && back.alarmInside);
    EXPECT_EQ(back.GetAlpha(), 77);
    EXPECT_FALSE(back.IsVisible());
    EXPECT_EQ(back.scope, 2);
    EXPECT_TRUE(back.IsSaved());
    EXPECT_EQ(back.GetFileName(), path);

    // The rim is 0.05 degrees north of the centre, a radius of three nautical miles.
    const std::vector<GeoPoint> pts{GeoPoint(-23.0, -43.0), GeoPoint(-22.95, -43.0)};
    Zone circle(Zone::KindCircle, QStringLiteral("c"), pts, 0, 0, 1, true, false, false, 128, false, true, true);
    ASSERT_TRUE(circle.SaveToFile(path));
    Zone circleBack;
    ASSERT_TRUE(circleBack.LoadFromFile(path));
    EXPECT_EQ(circleBack.GetKind(), Zone::KindCircle);
    EXPECT_NEAR(circleBack.radius, circle.radius, 1e-6);
}

TEST(ZoneFile, AbsentKeysTakeTheirDefaults)
{
    Zone zone;
    // The spelling "circular" is read as a circle. P1 lies half a degree north of P0, so the
    // radius is 30 nautical miles. A Thickness of 0 still ends as a pen width of 1.
    ASSERT_TRUE(zone.FromDocument(Doc("[Area]\r\nName=x\r\nType=circular\r\nP0=1 2\r\nP1=1.5 2\r\nTrace=0\r\nThickness=0\r\n")));
    EXPECT_EQ(zone.GetKind(), Zone::KindCircle);
    EXPECT_NEAR(zone.radius, 30.0, 1e-6);
    EXPECT_FALSE(zone.closed);
    int16_t r, g, b;
    zone.GetColor(r, g, b);
    // Without a Color key the zone is blue.
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(zone.scope, 3);
    EXPECT_EQ(zone.GetAlpha(), 128);
    EXPECT_EQ(zone.penStyle, 0);
    EXPECT_EQ(zone.penWidth, 1);
    EXPECT_TRUE(zone.IsVisible());
    EXPECT_FALSE(zone.IsActive());
}

TEST(ZoneFile, BadFilesAreRefusedWhole)
{
    // The cases are hole counts outside 0 to 10, coordinates that are not finite, incomplete or
    // out of range, colours with too few parts, a part over 255 or letters, a hole of one vertex,
    // and a hole in an outline of two.
    const char* cases[] = {
        "[Area]\nP0=1 1\nP1=1 2\nP2=2 2\nNumBuracos=2147483647\n",
        "[Area]\nP0=1 1\nP1=1 2\nP2=2 2\nNumBuracos=11\n",
        "[Area]\nP0=1 1\nP1=1 2\nP2=2 2\nNumBuracos=-1\n",
        "[Area]\nP0=nan nan\n",
        "[Area]\nP0=1 inf\n",
        "[Area]\nP0=1\n",
        "[Area]\nP0=91 0\n",
        "[Area]\nP0=0 180.5\n",
        "[Area]\nP0=1 1\nColor=12\n",
        "[Area]\nP0=1 1\nColor=256|0|0\n",
        "[Area]\nP0=1 1\nColor=a|b|c\n",
        "[Area]\nP0=1 1\nP1=1 2\nP2=2 2\nNumBuracos=1\nBuraco0P0=1.1 1.1\n",
        "[Area]\nP0=1 1\nP1=1 2\nNumBuracos=1\nBuraco0P0=1.1 1.1\nBuraco0P1=1.2 1.1\nBuraco0P2=1.2 1.2\n",
    };
    // A new zone for each text, so the checks below see what this reading left behind.
    for (const char* text : cases) {
        Zone zone;
        EXPECT_FALSE(zone.FromDocument(Doc(text))) << text;
        // Several texts hold good vertices ahead of the bad key. Refusing the file whole means
        // none of them stays in the zone.
        EXPECT_EQ(zone.VertexCount(), 0) << text;
        EXPECT_FALSE(zone.IsActive()) << text;
    }
}

TEST(ZoneFile, KilledWhileSavingLeavesTheOldOrTheNewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.zon"));
    std::vector<GeoPoint> a, b;
    // Two rings of 5000 points, the second twice the size of the first, give long files of
    // different content, so old, new and mixed results can be told apart.
    for (int i = 0; i < 5000; ++i) {
        const double t = i * 2 * M_PI / 5000;
        a.emplace_back(std::sin(t), std::cos(t));
        b.emplace_back(2 * std::sin(t), 2 * std::cos(t));
    }
    Zone za(Zone::KindPolygon, QStringLiteral("a"), a, 0xff, 0, 1, true, false, false, 128, false, true, false);
    Zone zb(Zone::KindPolygon, QStringLiteral("b"), b, 0xff, 0, 1, true, false, false, 128, false, true, false);
    ASSERT_TRUE(za.SaveToFile(path));
    // Both complete versions are saved once and kept as bytes, the two results an interrupted save
    // may leave.
    const QByteArray oldBytes = ReadBytes(path);
    ASSERT_TRUE(zb.SaveToFile(path));
    const QByteArray newBytes = ReadBytes(path);
    testsupport::ExpectKilledSavesLeaveOldOrNew(
        path, [&] { zb.SaveToFile(path); }, [&] { za.SaveToFile(path); }, oldBytes, newBytes, 8, 1000, 20000, 24);
    Zone back;
    ASSERT_TRUE(back.LoadFromFile(path));
    // Both versions have 5000 vertices, so this holds whichever of them was left.
    EXPECT_EQ(back.VertexCount(), 5000);
}

namespace {

// An editor that changes its copy in the same way whether it then answers OK or cancel, so a
// cancel that let values through would be noticed.
struct ZoneEditorFake : ObjectDialogs {
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool EditZone(ZoneEdit& edit) override
    {
        // Kept before the changes below, to show what the zone passed in.
        seen = edit;
        edit.radiusNm = 0.0149; // 27.6 m
        edit.name = QStringLiteral("novo");
        edit.active = true;
        edit.alarmInside = false;
        edit.scope = 3;
        return ok;
    }
    ZoneEdit seen;
    bool ok = true;
};

} // namespace

TEST(ZoneEdit, AppliesOnOkOnlyAndKeepsTheRadiusANumber)
{
    ZoneEditorFake fake;
    // Restored by hand on the last line, so the checks in between use EXPECT, which does not leave
    // the test early.
    ObjectDialogs* previous = SetObjectDialogs(&fake);
    const std::vector<GeoPoint> pts{GeoPoint(-23.0, -43.0), GeoPoint(-22.99, -43.0)};
    Zone circle(Zone::KindCircle, QStringLiteral("velho"), pts, 0, 0, 1, true, false, false, 128, false, false, true);
    // Cancelled first: the copy has been changed by then, but the zone must keep its name and stay
    // inactive.
    fake.ok = false;
    EXPECT_FALSE(circle.EditProperties(0));
    EXPECT_EQ(circle.GetName(), QStringLiteral("velho"));
    EXPECT_FALSE(circle.IsActive());
    fake.ok = true;
    EXPECT_TRUE(circle.EditProperties(0));
    EXPECT_TRUE(fake.seen.circle);
    EXPECT_EQ(circle.GetName(), QStringLiteral("novo"));
    // Checked as an exact number: a radius passed through a text of two decimals would come back
    // as 0.01.
    EXPECT_DOUBLE_EQ(circle.radius, 0.0149);
    EXPECT_TRUE(circle.IsActive());
    EXPECT_FALSE(circle.alarmInside);
    EXPECT_EQ(circle.scope, 3);
    double lat = 0, lon = 0;
    circle.GetPoint(1, lat, lon);
    // The rim point follows the new radius, due north of the centre.
    EXPECT_NEAR(lat, -23.0 + 0.0149 / 60.0, 1e-12);
    // The flag marking an edit in progress must be down again once the call returns.
    EXPECT_FALSE(circle.editing);
    SetObjectDialogs(previous);
}

TEST(ZoneArea, OuterRingLessHolesAndAnOriginThatDoesNotReadIsAnError)
{
    DefaultObjectSettings settings;
    Settings.DistanceFactor = 1.0;
    Settings.DistancesDecPlaces = 3;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    auto zone = Box(-23.0, -43.0, -22.0, -42.0);
    // The hole is half a degree on each side within an outline of one degree, a quarter of the
    // area in degrees, which is why the ratio below is 0.75.
    zone->AddHole();
    zone->AddPoint(-22.75, -42.75);
    zone->AddPoint(-22.25, -42.75);
    zone->AddPoint(-22.25, -42.25);
    zone->AddPoint(-22.75, -42.25);
    AreaRings area;
    for (int i = 0; i < zone->VertexCount(); ++i)
        area.vertices.push_back(*zone->GetVertex(i));
    area.rings = zone->Rings();
    double lat = 0, lon = 0;
    ASSERT_TRUE(ProposedAreaOrigin(area, lat, lon));
    // Limiting the rings to the range 0 to 4 measures the outline and ignores the hole vertices
    // after it in the list.
    const double whole = TopographicAreaNm2({area.vertices, {{0, 4}}}, lat, lon, 0.0);
    const double holed = TopographicAreaNm2(area, lat, lon, 0.0);
    // The tolerance is needed because a degree of longitude changes length with latitude, so the
    // hole is not exactly a quarter of the ground area.
    EXPECT_NEAR(holed / whole, 0.75, 0.002);
    // reversing the order changes nothing
    AreaRings reversed{{area.vertices.rbegin() + 4, area.vertices.rend()}, {}};
    // Skipping four elements from the back drops the hole and leaves the outline in the opposite
    // direction. The area must not depend on that direction or change sign.
    EXPECT_NEAR(TopographicAreaNm2(reversed, lat, lon, 0.0), whole, whole * 1e-12);
    // The origin is typed text and may not read. The answer is then a message in place of a
    // figure.
    EXPECT_EQ(AreaResultText(area, QStringLiteral("xx"), QStringLiteral("04230000W"), QStringLiteral("0")),
              QStringLiteral("Error: a posição de origem não é válida (latitude e longitude completas)."));
    const QString text = AreaResultText(area, QStringLiteral("2230000S"), QStringLiteral("04230000W"), QStringLiteral("0"));
    EXPECT_TRUE(text.endsWith(QStringLiteral(" M2"))) << text.toStdString();
    const AreaRings two{{GeoPoint(0, 0), GeoPoint(1, 1)}, {}};
    // Two vertices enclose nothing: no origin is proposed, and the area is exactly zero.
    EXPECT_FALSE(ProposedAreaOrigin(two, lat, lon));
    EXPECT_EQ(TopographicAreaNm2(two, 0, 0, 0), 0.0);
}
