// The rules of the waypoint properties dialog, the waypoint list and the
// coordinate picker, without windows.
#include "geo/ObjectHold.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Waypointcfg.h"
#include "view/WaypointNavigation.h"
#include "objects/Waypointpick.h"
#include "objects/Waypointslist.h"
#include "platform/Numbers.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "WaypointSettings.h"
#include "TestSupport.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstring>

namespace {

// A distance unit as the dialog shows it: its label and how many of it make one nautical mile, so
// 0.05 nm with factor 1.852 is 0.0926 km. "M" (nautical miles) and "m" (metres) differ only by
// case.
struct Unit {
    const char* label;
    double factor;
};
// Tests below pick entries by index, kUnits[0] for nautical miles and kUnits[1] for kilometres, so
// a new unit belongs at the end.
constexpr Unit kUnits[] = {{"M", 1.0}, {"km", 1.852}, {"m", 1852.0}};

void UseUnit(const Unit& unit, int decimals)
{
    UseDistanceUnit(unit.label, unit.factor, decimals);
}

// Degrees of an NMEA "ddmm.mmmm" field and its hemisphere.
bool NmeaDegrees(const QString& field, const QString& hemisphere, int degreeDigits, double& degrees)
{
    // degreeDigits serves only as a length check: the field must hold the degree digits and two
    // digits of whole minutes. An empty or short field, or one that is no number, returns false
    // and leaves degrees unwritten.
    const std::string text = field.toStdString();
    double value = 0;
    if (text.size() < static_cast<size_t>(degreeDigits) + 2 || !ParseDecimal(text, value))
        return false;
    // Degrees and minutes share one number, so the hundreds are the degrees: 2230.5 gives whole
    // 22, minutes 30.5 and 22 + 30.5 / 60 = 22.50833.
    const double whole = std::floor(value / 100);
    degrees = whole + (value - whole * 100) / 60;
    // The field carries no sign of its own; south and west become negative here, and any other
    // hemisphere text leaves the value positive.
    if (hemisphere == QLatin1String("S") || hemisphere == QLatin1String("W"))
        degrees = -degrees;
    return true;
}

// The positions of every valid RMC sentence of a log.
std::vector<std::pair<double, double>> RmcFixes(const QString& path)
{
    // A file that does not open gives an empty list rather than an error, so the caller has to
    // check for emptiness or its loops would pass without testing anything.
    std::vector<std::pair<double, double>> fixes;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fixes;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).trimmed();
        // Searching inside the line accepts any talker prefix and whatever a logger wrote before
        // the sentence. Cutting at the match makes f[0] "RMC", f[2] the status, f[3] and f[4] the
        // latitude, f[5] and f[6] the longitude.
        const qsizetype at = line.indexOf(QLatin1String("RMC,"));
        if (at < 0)
            continue;
        const QStringList f = line.mid(at).split(u',');
        double lat = 0, lon = 0;
        // The size test comes first because it guards the indexing up to f[6]. Status "A" marks a
        // valid fix, and a sentence counts only when both coordinates read, so a half-read pair
        // never enters the list.
        if (f.size() > 6 && f[2] == QLatin1String("A") && NmeaDegrees(f[3], f[4], 2, lat) &&
            NmeaDegrees(f[5], f[6], 3, lon))
            fixes.emplace_back(lat, lon);
    }
    return fixes;
}

// Common ground of the tests below: known units before each one and empty object lists after it.
// The waypoint, route and track lists are global, so objects left behind would shift the indexes
// the next test relies on.
class WaypointRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseWaypointTestUnits();
    }
    void TearDown() override { testsupport::EmptyObjectLists(); }

    // As a member it is constructed before SetUp runs and destroyed after TearDown, so it spans
    // the whole test.
    DefaultObjectSettings settings;
};

} // namespace

// Pressing OK on an untouched dialog must not write the rounded texts back. Each log is run
// through 2 coordinate formats, 4 decimal counts and 3 units, 24 combinations, because the coarser
// the display, the more a re-read text would move the waypoint.
TEST_F(WaypointRules, OkWithoutEditLeavesEveryRealFixBitEqual)
{
    const QString root = testsupport::DataDir(QStringLiteral("nmea"));
    if (root.isEmpty())
        GTEST_SKIP() << "no nmea data";
    const char* logs[] = {"raw/Hakefjord.log", "raw/gofree-merrimac.log", "gpsd/bundg_zeus_9.log",
                          "gpsd/humminbird-M37.log"};
    for (const char* log : logs) {
        const auto fixes = RmcFixes(root + u'/' + QLatin1String(log));
        // Guards against a missing or unreadable log, with which the count of moved fixes would be
        // zero for want of fixes.
        ASSERT_FALSE(fixes.empty()) << log;
        for (int format = 0; format < 2; ++format)
            for (int decimals = 0; decimals <= 3; ++decimals)
                for (const Unit& unit : kUnits) {
                    Settings.CoordinateFormat = format;
                    Settings.CoordinatesDecPlaces = decimals;
                    UseUnit(unit, decimals);
                    // The masks are built from Settings, so this follows the new format and
                    // decimals and comes before any dialog edit is created.
                    BuildEditMasks(Settings);
                    int moved = 0;
                    for (const auto& [lat, lon] : fixes) {
                        WayPoint w(lat, lon, 2, QStringLiteral("fix"));
                        // Values that do not survive a coarse display: with no decimals 0.05 nm
                        // shows as "0 M", so reading that text back would turn the radius into
                        // zero.
                        w.SetArrivalRadius(0.05);
                        w.SetMaxXte(0.02);
                        double lat0 = 0, lon0 = 0;
                        w.GetPositionDegrees(lat0, lon0);
                        const WaypointCfgEdit edit(&w);
                        EXPECT_FALSE(edit.Apply(w, edit.Opened()));
                        double lat1 = 0, lon1 = 0;
                        w.GetPositionDegrees(lat1, lon1);
                        // memcmp compares the bits, so even a last-digit change or a flipped sign
                        // of zero counts. Fixes are counted and checked once per combination,
                        // which keeps a failure to one message instead of one for every fix.
                        moved += std::memcmp(&lat0, &lat1, sizeof lat0) != 0 ||
                                 std::memcmp(&lon0, &lon1, sizeof lon0) != 0 || w.ArrivalRadius() != 0.05 ||
                                 w.MaxXte() != 0.02;
                    }
                    EXPECT_EQ(moved, 0) << log << " format " << format << " decimals " << decimals << " "
                                        << unit.label;
                }
    }
}

// Apply works field by field: latitude, radius and name are typed over, while longitude and XTE
// keep the opened texts and so must keep their stored values.
TEST_F(WaypointRules, ChangedFieldsApplyAndTheOthersStay)
{
    WayPoint w(-22.91234567, -43.15432198, 2, QStringLiteral("Boia"));
    w.SetArrivalRadius(0.05);
    w.SetMaxXte(0.05);
    double lat0 = 0, lon0 = 0;
    w.GetPositionDegrees(lat0, lon0);

    const WaypointCfgEdit edit(&w);
    EXPECT_EQ(edit.Opened().radius, DisplayDecimalPoint(QStringLiteral("0.050 M")));
    WaypointCfgFields typed = edit.Opened();
    // Compact form without separators: 23 degrees, 30.500 minutes, south, which is -(23 + 30.5 /
    // 60) = -23.50833.
    typed.latitude = QStringLiteral("2330500S");
    typed.radius = QStringLiteral("0,1 M");
    // The characters "/" and "?" are dropped from the name rather than refused, so "Bo/ia?" is
    // stored as "Boia".
    typed.name = QStringLiteral("Bo/ia?");
    EXPECT_TRUE(edit.Apply(w, typed));
    double lat = 0, lon = 0;
    w.GetPositionDegrees(lat, lon);
    EXPECT_DOUBLE_EQ(lat, -(23 + 30.5 / 60));
    EXPECT_EQ(std::memcmp(&lon, &lon0, sizeof lon), 0) << "a typed latitude keeps the longitude bit-equal";
    EXPECT_DOUBLE_EQ(w.ArrivalRadius(), 0.1);
    EXPECT_EQ(w.MaxXte(), 0.05);
    EXPECT_EQ(w.GetName(), QStringLiteral("Boia"));
}

// Apply ignores a field it cannot read. Besides plain non-numbers the cases cover "nan" and "inf",
// which a general number parser may accept, a negative radius, an unfilled mask, and minutes out
// of range: 75 in "2375000S" and exactly 60 in "04360000W".
TEST_F(WaypointRules, TextsThatDoNotReadChangeNothing)
{
    struct Case {
        const char* field;
        const char* text;
    } cases[] = {
        {"radius", "abc"},  {"radius", "nan"},   {"radius", "inf"},      {"radius", "-1"},
        {"xte", ""},        {"latitude", "2375000S"}, {"latitude", "__ _____"}, {"longitude", "04360000W"},
    };
    for (const Case& c : cases) {
        WayPoint w(-22.5, -43.25, 2, QStringLiteral("w"));
        w.SetArrivalRadius(0.05);
        w.SetMaxXte(0.05);
        const WaypointCfgEdit edit(&w);
        WaypointCfgFields typed = edit.Opened();
        // A reference into typed, so the assignment below changes just that one field. A field
        // name that matches none of the first three falls through to longitude.
        QString& field = std::strcmp(c.field, "radius") == 0     ? typed.radius
                         : std::strcmp(c.field, "xte") == 0      ? typed.xte
                         : std::strcmp(c.field, "latitude") == 0 ? typed.latitude
                                                                 : typed.longitude;
        field = QString::fromUtf8(c.text);
        edit.Apply(w, typed);
        double lat = 0, lon = 0;
        w.GetPositionDegrees(lat, lon);
        EXPECT_EQ(lat, -22.5) << c.field << " " << c.text;
        EXPECT_EQ(lon, -43.25) << c.field << " " << c.text;
        EXPECT_EQ(w.ArrivalRadius(), 0.05) << c.text;
        EXPECT_EQ(w.MaxXte(), 0.05) << c.text;
    }
}

TEST_F(WaypointRules, DistancesInEveryUnitAndTypedNumbers)
{
    UseUnit(kUnits[1], 3);
    // 0.05 nm times 1.852 is 0.0926, shown with three decimals as 0.093.
    EXPECT_EQ(WaypointDistanceText(0.05), DisplayDecimalPoint(QStringLiteral("0.093 km")));
    double nm = 0;
    ASSERT_TRUE(TypedDistance(QStringLiteral("0.093 km"), nm));
    // The text reads back as 0.093 / 1.852, about 0.0502 nm and not the 0.05 it was made from.
    // This loss is why unedited fields must not be parsed again.
    EXPECT_DOUBLE_EQ(nm, 0.093 / 1.852);
    UseUnit(kUnits[0], 0);
    EXPECT_EQ(WaypointDistanceText(0.05), QStringLiteral("0 M"));
    // The unit in use is "M" here. A number may stand alone or carry that unit in either case, so
    // "0,2m" is 0.2 nautical miles and not metres, while "1,5 km" is refused instead of being
    // converted.
    const struct {
        const char* text;
        bool ok;
        double nm;
    } cases[] = {{"0,05", true, 0.05}, {"0.050 M", true, 0.05}, {"12", true, 12}, {"0,2m", true, 0.2},
                 {"1,5 km", false, 0}, {"5x", false, 0},        {"nan", false, 0}, {"inf", false, 0},
                 {"", false, 0},       {"M", false, 0},         {"-1", false, 0}};
    for (const auto& c : cases) {
        // The start value shows that a refused text leaves the output as it was.
        double v = -1;
        EXPECT_EQ(TypedDistance(QString::fromUtf8(c.text), v), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(v, c.ok ? c.nm : -1) << c.text;
    }
}

// OK of the waypoint dialog names what it cannot take and changes nothing:
// an empty name, a latitude past the pole, a distance with letters.
TEST_F(WaypointRules, OkNamesWhatItCannotTake)
{
    UseUnit(kUnits[0], 3);
    WayPoint w(-22.5, -43.25, 2, QStringLiteral("w"));
    const WaypointCfgEdit edit(&w);
    // One change to the opened fields and the refusal it must bring; an empty why means the dialog
    // accepts the fields.
    struct Case {
        const char* what;
        std::function<void(WaypointCfgFields&)> type;
        const char* why;
    };
    const Case cases[] = {
        {"as opened", [](WaypointCfgFields&) {}, ""},
        {"another name", [](WaypointCfgFields& f) { f.name = "Laje"; }, ""},
        {"empty name", [](WaypointCfgFields& f) { f.name = ""; }, "Dê um nome ao waypoint."},
        {"blank name", [](WaypointCfgFields& f) { f.name = "   "; }, "Dê um nome ao waypoint."},
        {"latitude 91", [](WaypointCfgFields& f) { f.latitude = "9100000N"; },
         "Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S."},
        {"longitude 180 and a minute", [](WaypointCfgFields& f) { f.longitude = "18000100W"; },
         "Longitude inválida: de 0 a 180 graus, minutos abaixo de 60, E ou W."},
        {"radius with a comma", [](WaypointCfgFields& f) { f.radius = "0,2"; }, ""},
        {"radius with letters", [](WaypointCfgFields& f) { f.radius = "abc"; },
         "Raio: \"abc\" não é um número (vírgula ou ponto como separador decimal)."},
        {"xte half typed", [](WaypointCfgFields& f) { f.xte = "0,1,"; },
         "XTE: \"0,1,\" não é um número (vírgula ou ponto como separador decimal)."},
    };
    for (const Case& c : cases) {
        // Each case starts again from the opened texts, so a refusal can only come from the one
        // field it changes.
        WaypointCfgFields typed = edit.Opened();
        c.type(typed);
        EXPECT_EQ(edit.Refusal(typed), QString::fromUtf8(c.why)) << c.what;
    }
    // the point editor's position stands while its texts do
    QString latText, lonText;
    WaypointCfgEdit picked(&w);
    picked.PointPicked(-23.5, -44.0, latText, lonText);
    WaypointCfgFields typed = picked.Opened();
    typed.latitude = latText;
    typed.longitude = lonText;
    EXPECT_EQ(picked.Refusal(typed), QString());
}

// The picked position has more digits than the texts show. The edit remembers it next to the texts
// it handed out, and Apply uses the remembered numbers as long as those texts come back unchanged,
// hence the exact comparison.
TEST_F(WaypointRules, PointEditorValueIsKeptUnrounded)
{
    WayPoint w(-22.5, -43.25, 2, QStringLiteral("w"));
    WaypointCfgEdit edit(&w);
    QString latText, lonText;
    edit.PointPicked(-23.123456789, -44.987654321, latText, lonText);
    WaypointCfgFields typed = edit.Opened();
    typed.latitude = latText;
    typed.longitude = lonText;
    ASSERT_TRUE(edit.Apply(w, typed));
    double lat = 0, lon = 0;
    w.GetPositionDegrees(lat, lon);
    EXPECT_EQ(lat, -23.123456789);
    EXPECT_EQ(lon, -44.987654321);
}

// Both routes hold waypoint B, so the choice depends on their order in the list and on which route
// is already followed.
TEST_F(WaypointRules, NavigationKeepsTheFollowedRouteElseTakesTheFirstHolding)
{
    ViewServices services;
    GeoCanvas canvas{services};
    for (const char* name : {"A", "B", "C"})
        canvas.AddNamedWaypoint(QString::fromLatin1(name), -23, -43, false);
    WayPoint* b = WaypointList.GetAt(1);
    auto* first = new Route;
    first->AddWaypoint(WaypointList.GetAt(0));
    first->AddWaypoint(b);
    auto* second = new Route;
    second->AddWaypoint(b);
    canvas.AddRoute(first);
    canvas.AddRoute(second);
    EXPECT_EQ(WaypointNavCaption(false), QStringLiteral("Navegar para"));
    EXPECT_EQ(WaypointNavCaption(true), QStringLiteral("Cancelar navegação"));
    // No route is followed yet, so the first one in the list that holds B becomes active along
    // with it.
    ToggleWaypointNavigation(canvas, *b);
    EXPECT_EQ(ActiveWaypoint, b);
    EXPECT_EQ(ActiveRoute, first);
    // Toggling the waypoint already navigated to cancels, and clears the route as well as the
    // waypoint.
    ToggleWaypointNavigation(canvas, *b);
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
    // Set by hand to stand for a route already being followed. It comes later in the list than
    // first, which also holds B, so a plain search from the start would give the wrong one.
    ActiveRoute = second;
    ToggleWaypointNavigation(canvas, *b);
    EXPECT_EQ(ActiveRoute, second) << "the followed route holds it";
}

// The ship is at 0, 0 and leaves on 12/12/2026 at 22:00. The waypoint lies 0.2 degrees due north,
// which is 12 nautical miles on bearing 0.
TEST_F(WaypointRules, ListRowsFromTheShip)
{
    WaypointListModel model(GeoPoint(0, 0), DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(22, 0))));
    WayPoint north(0.2, 0, 2, QStringLiteral("N12"));
    north.SetArrivalRadius(0.05);
    // The whole part of the day number is midnight of that day. Rows compare the arrival with it
    // to decide whether the date has to be shown.
    const double today = std::floor(DateTimeToDays(QDateTime(QDate(2026, 12, 12), QTime(22, 0))));
    // With a speed of zero there is no time to go and no arrival, so both read "N/A". The true
    // argument marks the row as the active waypoint and puts ">> " before its name.
    QStringList row = model.Row(0, north, true, 0.0, today);
    EXPECT_EQ(row[WptColumnSaved], QStringLiteral("*"));
    EXPECT_EQ(row[WptColumnName], QStringLiteral(">> N12"));
    EXPECT_EQ(row[WptColumnBearing], DisplayDecimalPoint(QStringLiteral("0.0° T")));
    EXPECT_EQ(row[WptColumnTimeToGo], QStringLiteral("N/A"));
    EXPECT_EQ(row[WptColumnArrival], QStringLiteral("N/A"));
    EXPECT_EQ(row[WptColumnRadius], DisplayDecimalPoint(QStringLiteral("0.05 M")));

    // two hours typed for 12 nm: 6 knots, that row only
    ASSERT_EQ(model.EditText(WptColumnTimeToGo, north, row[WptColumnTimeToGo]), QStringLiteral("00d 00h 00m 00s"));
    model.KeyDown(Qt::Key_Return);
    ASSERT_TRUE(model.ApplyEdit(WptColumnTimeToGo, 0, QStringLiteral("00d 02h 00m 00s")));
    EXPECT_NEAR(model.RowSpeed(0, 0), 6.0, 0.05);
    // Row 1 has no typed speed of its own and falls back to the speed passed in.
    EXPECT_EQ(model.RowSpeed(1, 3.0), 3.0);
    row = model.Row(0, north, false, 0.0, today);
    EXPECT_EQ(row[WptColumnSpeed], DisplayDecimalPoint(QStringLiteral("6.0 nós")));
    // 22:00 plus two hours is midnight of the 13th, another day than today, so the date comes
    // before the time.
    EXPECT_TRUE(row[WptColumnArrival].startsWith(QStringLiteral("13/12/2026 "))) << row[WptColumnArrival].toStdString();
    EXPECT_TRUE(row[WptColumnArrival].endsWith(QStringLiteral("12:00 AM")));
    model.SetDeparture(today + 10.0 / 24);
    // Leaving at 10:00 instead, the same two hours end at noon of the same day, and the time
    // stands alone.
    EXPECT_EQ(model.Row(0, north, false, 0.0, today)[WptColumnArrival], QStringLiteral("12:00:00"));

    // a true bearing of 10° with declination -20 reads 350.0° M; 359.96 never reads 360.0
    Settings.CourseRefLabel = "M";
    // The declination is added to the true bearing: 10 + (-20) = -10, which wraps to 350.
    Settings.MagneticDeclination = -20;
    EXPECT_EQ(WaypointListBearingText(10), DisplayDecimalPoint(QStringLiteral("350.0° M")));
    // With one decimal 359.96 rounds to 360.0, so the wrap to zero has to hold for the rounded
    // value too.
    Settings.MagneticDeclination = 0;
    EXPECT_EQ(WaypointListBearingText(359.96), DisplayDecimalPoint(QStringLiteral("0.0° M")));
}

// A cell edit takes three calls in order: EditText opens the cell and fixes the waypoint and the
// starting text, KeyDown records the key that ends it, and ApplyEdit commits. ApplyEdit is not
// given the waypoint, so without the first call it has nothing to change.
TEST_F(WaypointRules, CellEditsApplyOnEnterWhenChangedAndEditTheBareName)
{
    WayPoint w(-22.5, -43.25, 2, QStringLiteral("001"));
    w.SetArrivalRadius(0.05);
    WaypointListModel model(GeoPoint(-23, -43), 0);
    // the shown ">> 001" opens as the bare name
    EXPECT_EQ(model.EditText(WptColumnName, w, QStringLiteral(">> 001")), QStringLiteral("001"));
    model.KeyDown(Qt::Key_Return);
    EXPECT_FALSE(model.ApplyEdit(WptColumnName, 0, QStringLiteral("001")));
    EXPECT_EQ(w.GetName(), QStringLiteral("001"));
    model.EditText(WptColumnName, w, QStringLiteral(">> 001"));
    // Any key but Enter abandons the edit, even though the text differs.
    model.KeyDown(Qt::Key_Tab);
    EXPECT_FALSE(model.ApplyEdit(WptColumnName, 0, QStringLiteral("Nova")));
    EXPECT_EQ(w.GetName(), QStringLiteral("001")) << "left without Enter";

    // an untouched radius cell keeps the unrounded radius; a typed one applies
    const QString shown = QStringLiteral("0.05 M");
    model.EditText(WptColumnRadius, w, shown);
    model.KeyDown(Qt::Key_Return);
    EXPECT_FALSE(model.ApplyEdit(WptColumnRadius, 0, shown));
    // 0.054 shows as the same "0.05 M". Applying the untouched text would cut the radius to 0.05,
    // so unchanged text has to count as no edit.
    w.SetArrivalRadius(0.054);
    model.EditText(WptColumnRadius, w, shown);
    model.KeyDown(Qt::Key_Return);
    EXPECT_FALSE(model.ApplyEdit(WptColumnRadius, 0, shown));
    EXPECT_EQ(w.ArrivalRadius(), 0.054);
    model.EditText(WptColumnRadius, w, shown);
    model.KeyDown(Qt::Key_Return);
    EXPECT_TRUE(model.ApplyEdit(WptColumnRadius, 0, QStringLiteral("0,02")));
    EXPECT_DOUBLE_EQ(w.ArrivalRadius(), 0.02);

    // a cell that does not read whole changes nothing and says why
    const QString bad = QStringLiteral(" não é um número (vírgula ou ponto como separador decimal).");
    // Each text has to be readable to its last character: "6 nósx" fails although it starts with a
    // good number and unit. "*?" is refused like an empty name, because nothing is left once the
    // characters a name cannot hold are dropped.
    const struct {
        int column;
        const char* text;
        QString why;
    } refused[] = {
        {WptColumnRadius, "5x", QStringLiteral("Raio: \"5x\"") + bad},
        {WptColumnRadius, "0,02 km", QStringLiteral("Raio: \"0,02 km\"") + bad},
        {WptColumnSpeed, "6 nósx", QStringLiteral("Veloc: \"6 nósx\"") + bad},
        {WptColumnTimeToGo, "01d 02x 00m 00s",
         QStringLiteral("TTG: \"01d 02x 00m 00s\" não é um tempo maior que zero (dias, horas, minutos e segundos).")},
        {WptColumnLatitude, "9100000N", CompactLatitudeProblem(QStringLiteral("9100000N"))},
        {WptColumnName, "", QStringLiteral("Dê um nome ao waypoint.")},
        {WptColumnName, " ", QStringLiteral("Dê um nome ao waypoint.")},
        {WptColumnName, "*?", QStringLiteral("Dê um nome ao waypoint.")},
    };
    for (const auto& c : refused) {
        const double radius = w.ArrivalRadius();
        double lat = 0, lon = 0;
        w.GetPositionDegrees(lat, lon);
        // Opening with "0" makes every text in the table differ from the opened one, so false
        // comes from the refusal and not from the unchanged-text rule.
        model.EditText(c.column, w, QStringLiteral("0"));
        model.KeyDown(Qt::Key_Return);
        EXPECT_FALSE(model.ApplyEdit(c.column, 0, QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(model.Problem(), c.why) << c.text;
        EXPECT_FALSE(c.why.isEmpty()) << c.text;
        EXPECT_EQ(w.ArrivalRadius(), radius) << c.text;
        double lat2 = 0, lon2 = 0;
        w.GetPositionDegrees(lat2, lon2);
        EXPECT_EQ(lat2, lat) << c.text;
        EXPECT_EQ(w.GetName(), QStringLiteral("001")) << c.text;
    }
    // An accepted edit also clears the problem left by the last refusal; otherwise the old message
    // would still be reported.
    model.EditText(WptColumnSpeed, w, QStringLiteral("0"));
    model.KeyDown(Qt::Key_Return);
    EXPECT_TRUE(model.ApplyEdit(WptColumnSpeed, 0, QStringLiteral("6,5 nós")));
    EXPECT_EQ(model.Problem(), QString());

    // a time to go of zero or unreadable pieces changes nothing
    for (const char* text : {"00d 00h 00m 00s", "__d __h __m __s", "01d 02h", "01h 02d 00m 00s", "1xd 00h 00m 00s"}) {
        double hours = 0;
        EXPECT_FALSE(TypedTimeToGo(QString::fromLatin1(text), hours)) << text;
    }
    double hours = 0;
    ASSERT_TRUE(TypedTimeToGo(QStringLiteral("01d 02h 30m 00s"), hours));
    // One day, two hours and thirty minutes: 24 + 2 + 0.5 hours.
    EXPECT_DOUBLE_EQ(hours, 26.5);
}

// A waypoint can be deleted while its cell is open in the list. The model opens the cell first and
// the waypoint is destroyed before Enter, so ApplyEdit has to notice that it is gone and return
// false without reaching into freed memory.
TEST_F(WaypointRules, EditedWaypointDestroyedMeanwhileIsNotTouched)
{
    auto* w = new WayPoint(-22.5, -43.25, 2, QStringLiteral("w"));
    WaypointListModel model(GeoPoint(-23, -43), 0);
    model.EditText(WptColumnName, *w, QStringLiteral("w"));
    // Has to be made while the waypoint lives. After the delete, w dangles and only the hold can
    // be asked about it.
    ObjectHold<WayPoint> hold(w);
    delete w;
    EXPECT_TRUE(hold.Gone());
    EXPECT_EQ(hold.Get(), nullptr);
    model.KeyDown(Qt::Key_Return);
    EXPECT_FALSE(model.ApplyEdit(WptColumnName, 0, QStringLiteral("x")));
}

TEST_F(WaypointRules, PickerEntriesHoldTheirWaypointsAndRecords)
{
    ViewServices services;
    GeoCanvas canvas{services};
    // names repeat: the second "004" is picked as itself
    const double lats[] = {-22.0, -22.1, -22.2, -22.3};
    const char* names[] = {"000", "004", "003", "004"};
    for (int i = 0; i < 4; ++i)
        canvas.AddNamedWaypoint(QString::fromLatin1(names[i]), lats[i], -43, false);
    auto* track = new Track;
    track->SetFileName(QStringLiteral("/data/Tracks/viagem.trk"));
    track->AppendRecord('G', QStringLiteral("16112010,143005,2230500S,04310250W,6.34,045,Boia 3,12.40"), false);
    // Its latitude does not read. The track still keeps it as a record, but it has no position to
    // give.
    track->AppendRecord('G', QStringLiteral("16112010,143010,bad,04310250W,6.34,045,Boia 3,12.40"), false);
    track->AppendRecord('G', QStringLiteral("16112010,143015,2231000S,04311000W,6.34,045,Boia 3,12.40"), false);
    TrackList.Append(track);

    WaypointPickModel model;
    // The waypoint list is source 0 and the loaded tracks follow, each shown by its file name
    // without the folder.
    EXPECT_EQ(model.Sources(), (QStringList{"Wpts", "viagem.trk"}));
    model.Choose(0);
    ASSERT_EQ(model.Available().size(), 4u);
    // Picks go in by list order, not by the order given, and repeats are kept: {3, 1, 3} becomes
    // 1, 3, 3, so the latitudes are -22.1, -22.3, -22.3.
    model.Pick({3, 1, 3});
    ASSERT_EQ(model.Picked().size(), 3u);
    auto points = model.ExtractPoints();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[0].Lat.Degrees(), -22.1);
    EXPECT_DOUBLE_EQ(points[1].Lat.Degrees(), -22.3);
    EXPECT_DOUBLE_EQ(points[2].Lat.Degrees(), -22.3);
    model.Reverse();
    EXPECT_DOUBLE_EQ(model.ExtractPoints()[0].Lat.Degrees(), -22.3);
    // These indexes count within the picked list. After the reversal it holds 3, 3, 1, so removing
    // the first two leaves waypoint 1, the one deleted next.
    model.Unpick({0, 1});
    ASSERT_EQ(model.Picked().size(), 1u);
    // the waypoint removed meanwhile gives no point
    canvas.RemoveWaypoint(1);
    EXPECT_TRUE(model.ExtractPoints().empty());

    model.Choose(1);
    EXPECT_TRUE(model.Picked().empty()) << "changing the source empties the picked list";
    ASSERT_EQ(model.Available().size(), 3u);
    EXPECT_EQ(model.Available()[0].text, QStringLiteral("0 - 16/11/2010  14:30:05"));
    // The unreadable record keeps its place and number, without a time, so that positions in this
    // list still match the records of the track.
    EXPECT_EQ(model.Available()[1].text, QStringLiteral("1 - "));
    // Again sorted to 0, 1, 2; record 1 is picked but gives no point, which leaves the first and
    // third records in track order.
    model.Pick({2, 1, 0});
    points = model.ExtractPoints();
    ASSERT_EQ(points.size(), 2u) << "the record without a position is skipped";
    EXPECT_NEAR(points[0].Lat.Degrees(), -(22 + 30.5 / 60), 1e-12);
    EXPECT_NEAR(points[1].Lat.Degrees(), -(22 + 31.0 / 60), 1e-12);
    // The picked entries outlive the track, so extraction has to check that it still exists. The
    // track pointer must not be used after this.
    TrackList.DeleteAll();
    EXPECT_TRUE(model.ExtractPoints().empty()) << "the track unloaded meanwhile";
}
