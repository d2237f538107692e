// The navigation readouts: the texts in the user's units with the decimal
// separator, the position as X/Y from the reference point, the depth's
// source, the arrival time's two forms, the destination and route names, and
// the order and conditions of the writes to the windows.
#include "CyclePortDouble.h"
#include "config/OptionsModel.h"
#include "config/SettingsTable.h"
#include "shell/NavigationReadouts.h"

#include <QLocale>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// Checks the readouts in two steps: MakeReadoutTexts turns a ReadoutInput into strings, and
// WriteReadoutTexts hands those strings to a panel and a set of windows. The first step is checked
// field by field against tables of inputs, the second through a fake receiver that logs what
// arrives and in which order. Units, labels and decimals come not from the input but from the
// global Settings, so they must be in place before the texts are made. The rule for a usable
// decimal separator is checked both where the readouts fall back from a bad one and where the
// options refuse it.
class NavigationReadoutsTest : public CycleFixture
{
protected:
    // The units must come last: FillSettingsDefaults works on the same Settings record and could
    // replace them. Every test then starts from factors of 1 and two decimals, so an expected
    // number is the input itself unless the test changes the units.
    void SetUp() override
    {
        CycleFixture::SetUp();
        FillSettingsDefaults(Settings);
        Units(1.0, "M", 1.0, "nós", 2);
    }
    // Static because the captureless lambdas in the case tables call it without a fixture object.
    // It writes to the global Settings, so the change lasts until somebody restores it.
    static void Units(double distanceFactor, const char* distance, double speedFactor, const char* speed,
                      int decimals)
    {
        Settings.DistanceFactor = distanceFactor;
        Settings.DistanceUnitLabel = distance;
        Settings.SpeedFactor = speedFactor;
        Settings.SpeedUnitLabel = speed;
        Settings.DistancesDecPlaces = decimals;
    }
    // The neutral input that the cases alter. Mode 4 is the one whose source reads "GPS"; with
    // nothing else set there is no depth, heading or destination, and those fields read "--" or
    // the "sem ..." names.
    static ReadoutInput Input()
    {
        ReadoutInput in;
        in.Own = GeoPoint(-22.9, -43.1);
        in.PositionMode = 4;
        return in;
    }
};

// A digit would merge with the number, and "a1" is not a single sign, so these and the empty text
// give way to the system's separator.
TEST_F(NavigationReadoutsTest, SeparatorIsTheTypedOneOnlyWhenNumbersCanBeReadWithIt)
{
    // Read at run time rather than written as a comma or point, so the test holds under whatever
    // locale it runs.
    const QString system = QLocale::system().decimalPoint();
    const struct
    {
        const char* typed;
        QString used;
    } cases[] = {{",", ","}, {".", "."}, {"", system}, {"5", system}, {"a1", system}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ReadoutSeparator(QString::fromUtf8(c.typed)), c.used);
    }
}

// Each row changes the neutral input, and where needed Settings, then compares one field of the
// result. The separator is passed in by the row, so apart from the row that asks for the system's,
// the expected texts do not depend on the locale.
TEST_F(NavigationReadoutsTest, ValuesInTheUsersUnitsWithTheSeparator)
{
    const struct Case
    {
        const char* name;
        std::function<void(ReadoutInput&)> set;
        // A pointer to member picks the string to compare, which lets one table cover fields as
        // different as speed and route name.
        QString ReadoutTexts::*field;
        QString separator;
        // Null marks the row whose text depends on the system's separator and so can't be a
        // literal; the loop builds it instead.
        const char* expected;
    } cases[] = {
        {"5.234 kn in km/h",
         [](ReadoutInput& in) {
             // 5.234 × 1.852 = 9.693, shown with two decimals as 9,69.
             Units(1.852, "km", 1.852, "km/h", 2);
             in.Speed = 5.234;
         },
         &ReadoutTexts::Speed, ",", "9,69 km/h"},
        // without a separator the digits would run together: "969 km/h"
        {"no separator: the system's",
         [](ReadoutInput& in) {
             Units(1.852, "km", 1.852, "km/h", 2);
             in.Speed = 5.234;
         },
         &ReadoutTexts::Speed, ReadoutSeparator(""), nullptr},
        {"359.6 T with 10 E, magnetic: truncated",
         [](ReadoutInput& in) {
             // East is negative here: 359.6 - 10 = 349.6, and the fraction is cut off. Rounding
             // would show 350.
             Settings.MagneticDeclination = -10;
             Settings.CourseRefLabel = "M";
             in.Course = 359.6;
         },
         &ReadoutTexts::Course, ",", "349° M"},
        {"XTE -0.123 to starboard",
         [](ReadoutInput& in) {
             // Three decimals keep the 0.123 whole. The sign is not printed but turned into
             // arrows: negative gives >>, positive <<, and zero, in the row on the track, none.
             Units(1.0, "M", 1.0, "nós", 3);
             in.Navigation.Valid = true;
             in.Navigation.CrossTrackError = -0.123;
         },
         &ReadoutTexts::CrossTrack, ".", "0.123 M >>"},
        {"XTE 0.123 to port",
         [](ReadoutInput& in) {
             Units(1.0, "M", 1.0, "nós", 3);
             in.Navigation.Valid = true;
             in.Navigation.CrossTrackError = 0.123;
         },
         &ReadoutTexts::CrossTrack, ",", "0,123 M <<"},
        {"XTE on the track", [](ReadoutInput& in) { in.Navigation.Valid = true; }, &ReadoutTexts::CrossTrack, ",",
         "0,00 M"},
        {"sounder depth", [](ReadoutInput& in) { in.Depth = {true, 12.34, false}; }, &ReadoutTexts::Depth, ",",
         "12,3 m"},
        {"sounder source", [](ReadoutInput& in) { in.Depth = {true, 12.34, false}; }, &ReadoutTexts::DepthSource, ",",
         "[SONDA]"},
        {"chart source", [](ReadoutInput& in) { in.Depth = {true, 12.34, true}; }, &ReadoutTexts::DepthSource, ",",
         "[CARTA]"},
        {"no depth", [](ReadoutInput&) {}, &ReadoutTexts::Depth, ",", "--"},
        {"no depth, no source", [](ReadoutInput&) {}, &ReadoutTexts::DepthSource, ",", ""},
        {"depth correction with the vector charts",
         [](ReadoutInput& in) {
             // 1.25 is exact in binary, so this is a true tie at one decimal, and the expected
             // text settles it at -1,2 rather than -1,3. The value shows only with KernelActive
             // set; the next row has a correction without it and gets "--".
             in.KernelActive = true;
             in.DepthCorrection = -1.25;
         },
         &ReadoutTexts::DepthCorrection, ",", "-1,2 m"},
        {"depth correction without the vector charts", [](ReadoutInput& in) { in.DepthCorrection = 1.5; },
         &ReadoutTexts::DepthCorrection, ",", "--"},
        // the compass fell silent: the ship keeps its last heading and validity
        {"last heading", [](ReadoutInput& in) {
             // Cut off like the course: 181.9 reads 181, not 182.
             in.HeadingValid = true;
             in.Heading = 181.9;
         },
         &ReadoutTexts::Heading, ",", "181° T"},
        {"no heading", [](ReadoutInput&) {}, &ReadoutTexts::Heading, ",", "--"},
        {"no destination: bearing", [](ReadoutInput&) {}, &ReadoutTexts::Bearing, ",", "--"},
        {"no destination: name", [](ReadoutInput&) {}, &ReadoutTexts::Destination, ",", "sem destino"},
        {"no destination: route", [](ReadoutInput&) {}, &ReadoutTexts::Route, ",", "sem rota"},
        {"a waypoint without route",
         [](ReadoutInput& in) {
             in.HasDestination = true;
             in.Destination = QStringLiteral("Boia 3");
         },
         &ReadoutTexts::Route, ",", "sem rota"},
        {"a route's waypoint",
         [](ReadoutInput& in) {
             // The route's name needs HasRoute as well; the row before has a destination alone and
             // still reads "sem rota".
             in.HasDestination = true;
             in.HasRoute = true;
             in.Route = QStringLiteral("Ilha Grande");
         },
         &ReadoutTexts::Route, ",", "Ilha Grande"},
        {"dead reckoning after a GPS loss", [](ReadoutInput& in) { in.GpsLossDeadReckoning = true; },
         &ReadoutTexts::Source, ",", "ESTIMADO-falha GPS"},
        {"dead reckoning", [](ReadoutInput& in) { in.PositionMode = 2; }, &ReadoutTexts::Source, ",", "ESTIMADO"},
        {"GPS", [](ReadoutInput&) {}, &ReadoutTexts::Source, ",", "GPS"},
        {"own AIS report", [](ReadoutInput& in) { in.UseVdo = true; }, &ReadoutTexts::Source, ",", "VDO"},
        {"fixed", [](ReadoutInput& in) { in.PositionMode = 1; }, &ReadoutTexts::Source, ",", "FIXO"},
        {"latitude", [](ReadoutInput&) { Settings.CoordinatesDecPlaces = 3; }, &ReadoutTexts::Latitude, ",",
         "22°54,000' S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's lambda may change the global Settings, so they are copied before it runs.
        // Otherwise the 10 degrees of declination and the "M" label of the course row would reach
        // the rows after it.
        const SettingsRecord kept = Settings;
        ReadoutInput in = Input();
        c.set(in);
        // Must follow the row's lambda, since the units and decimals are taken from Settings when
        // the texts are made.
        const QString text = MakeReadoutTexts(in, c.separator).*c.field;
        if (c.expected)
            EXPECT_EQ(text, QString::fromUtf8(c.expected));
        else
            EXPECT_EQ(text, QStringLiteral("9") + ReadoutSeparator("") + QStringLiteral("69 km/h"));
        // Reached even when a row fails, because EXPECT_EQ, unlike an ASSERT, does not leave the
        // test.
        Settings = kept;
    }
}

TEST_F(NavigationReadoutsTest, TimeToGoAndArrivalTime)
{
    ReadoutInput in = Input();
    in.Navigation.Valid = true;
    // Navigation is valid, yet a negative time means there is none to show. HasArrivalTime is
    // still unset, so the arrival reads "--" too.
    in.Navigation.TimeToGo = -1;
    ReadoutTexts t = MakeReadoutTexts(in, ",");
    EXPECT_EQ(t.TimeToGo, "--");
    EXPECT_EQ(t.Arrival, "--");

    // The time is in hours: 1.5 becomes 01:30:00.
    in.Navigation.TimeToGo = 1.5;
    in.Navigation.HasArrivalTime = true;
    in.Navigation.ArrivalTime = QDateTime(QDate(2024, 3, 9), QTime(14, 5, 7));
    // This flag alone chooses the form, not a comparison with the clock: the same ArrivalTime
    // gives the time with seconds when it is set, and the date with hours and minutes when it is
    // not. The result is therefore the same on whatever day the test runs.
    in.Navigation.ArrivalToday = true;
    t = MakeReadoutTexts(in, ",");
    EXPECT_EQ(t.TimeToGo, "01:30:00s");
    EXPECT_EQ(t.Arrival, "14:05:07");
    in.Navigation.ArrivalToday = false;
    EXPECT_EQ(MakeReadoutTexts(in, ",").Arrival, "09/03/2024 14:05");
}

// With the X/Y display on, the latitude field carries the north-south distance and the longitude
// field the east-west one. Both are unsigned; the quadrant tells the direction, and south-east is
// Q2.
TEST_F(NavigationReadoutsTest, PositionAsXYFromTheReferencePoint)
{
    ReadoutInput in = Input();
    in.XYDisplayOn = true;
    in.XYReference = GeoPoint(-22.9, -43.1);
    in.Own = in.XYReference;
    // on the reference point the quadrant is still one
    ReadoutTexts t = MakeReadoutTexts(in, ".");
    EXPECT_EQ(t.Latitude, "0.00 M  Q1");
    EXPECT_EQ(t.Longitude, "0.00 M  Q1");

    // 1.5 nm south and 2 nm east
    in.Own.RhumbDestination(1.5, 180);
    // Due east keeps the latitude, so the 1.5 miles south of the first leg stay as they were.
    in.Own.RhumbDestination(2, 90);
    t = MakeReadoutTexts(in, ".");
    EXPECT_EQ(t.Latitude, "1.50 M  Q2");
    EXPECT_EQ(t.Longitude, "2.00 M  Q2");
    EXPECT_EQ(MakeReadoutTexts(in, ",").Latitude, "1,50 M  Q2");
}

// Records what each window receives.
class FakeTargets final : public ReadoutTargets
{
public:
    bool PanelReady() const override { return ready; }
    // Panel and window writes share one list, which is what lets a test check their order relative
    // to each other.
    void SetPanelText(PanelLabel label, const QString& text) override
    {
        writes << QStringLiteral("panel %1 %2").arg(int(label)).arg(text);
    }
    bool InstrumentShown(Instrument window) const override { return shown.contains(int(window)); }
    void SetInstrumentText(Instrument window, InstrumentLabel label, const QString& text) override
    {
        writes << QStringLiteral("window %1.%2 %3").arg(int(window)).arg(int(label)).arg(text);
    }
    void LayoutValue(Instrument window) override { writes << QStringLiteral("layout %1").arg(int(window)); }
    // Looks are kept apart from the writes, so the exact list of writes can be compared without
    // them. A later look replaces the earlier one for the same window.
    void SetInstrumentLook(Instrument window, FixLook look) override { windowLooks[int(window)] = look; }
    void SetPanelLook(PanelLabel label, FixLook look) override { panelLooks[int(label)] = look; }

    // By default the panel is not ready and no window is shown; a test opens what it needs.
    bool ready = false;
    QList<int> shown;
    QStringList writes;
    QMap<int, FixLook> windowLooks, panelLooks;
};

TEST_F(NavigationReadoutsTest, WritesGoToShownWindowsThePanelFirstButForTheDepth)
{
    // Filled by hand with short marks, so each write can be traced to its field and the formatting
    // plays no part.
    ReadoutTexts t;
    t.Latitude = "lat";
    t.Longitude = "lon";
    t.Source = "GPS";
    t.Speed = "sog";
    t.Course = "cog";
    t.DepthCorrection = "--";
    t.DepthSource = "[SONDA]";
    t.Depth = "dpt";
    t.Heading = "hdg";
    t.Bearing = "brg";
    t.Distance = "dtg";
    t.TimeToGo = "ttg";
    t.Arrival = "eta";
    t.CrossTrack = "xte";
    t.Destination = "wpt";
    t.Route = "rte";

    // a panel not ready yet and no window: the panel's other rows only
    FakeTargets none;
    WriteReadoutTexts(t, false, none);
    // The panel has 14 rows; latitude, longitude and the position source wait for PanelReady,
    // which leaves 11.
    EXPECT_EQ(none.writes.size(), 11);
    EXPECT_FALSE(none.writes.join('|').contains("lat"));

    FakeTargets all;
    all.ready = true;
    // Relies on Rte being the last instrument: one added after it would not be shown here.
    for (int i = 0; i <= int(Instrument::Rte); ++i)
        all.shown << i;
    WriteReadoutTexts(t, false, all);
    // A window entry reads window.label text. Each reading goes to the panel, then to its window,
    // which is laid out once its texts are in; the depth alone reverses the first two. Window 3,
    // the depth correction, has no panel row.
    const QStringList expected = {
        "panel 0 lat", "panel 1 lon", "panel 2 GPS", "window 0.1 lat", "window 0.2 lon", "window 0.0 GPS", "layout 0",
        "panel 3 sog", "window 1.1 sog", "layout 1", "panel 4 cog", "window 2.1 cog", "layout 2",
        // without the vector charts the correction's "--" is not laid out
        "window 3.1 --",
        // the depth: its window first
        "window 4.3 [SONDA]", "window 4.1 dpt", "layout 4", "panel 5 dpt",
        "panel 6 hdg", "window 5.1 hdg", "layout 5", "panel 7 brg", "window 6.1 brg", "layout 6",
        "panel 8 dtg", "window 7.1 dtg", "layout 7", "panel 9 ttg", "window 8.1 ttg", "layout 8",
        "panel 10 eta", "window 9.1 eta", "layout 9", "panel 11 xte", "window 10.1 xte", "layout 10",
        "panel 12 wpt", "window 11.1 wpt", "layout 11", "panel 13 rte", "window 12.1 rte", "layout 12"};
    // Comparing the whole list also catches a write that is repeated or should not be there.
    EXPECT_EQ(all.writes, expected);

    FakeTargets kernel;
    kernel.shown << int(Instrument::DptOffset);
    // The text is still "--", so it is the flag, not the text, that has the correction's window
    // laid out.
    WriteReadoutTexts(t, true, kernel);
    EXPECT_TRUE(kernel.writes.contains("layout 3"));
}

// A stale fix dims the position, speed and course and what is worked out
// from them, in the windows and on the touch panel; heading, depth and the
// names stay as they are.
TEST_F(NavigationReadoutsTest, TheFixsLookGoesToTheReadoutsMadeFromIt)
{
    ReadoutInput in = Input();
    in.Look = FixLook::Stale;
    const ReadoutTexts t = MakeReadoutTexts(in, ",");
    EXPECT_EQ(t.Look, FixLook::Stale);
    FakeTargets all;
    all.ready = true;
    for (int i = 0; i <= int(Instrument::Rte); ++i)
        all.shown << i;
    WriteReadoutTexts(t, true, all);
    const struct
    {
        Instrument window;
        FixLook look;
    } windows[] = {
        {Instrument::LatLon, FixLook::Stale}, {Instrument::Sog, FixLook::Stale},
        {Instrument::Cog, FixLook::Stale},    {Instrument::DptOffset, FixLook::Current},
        {Instrument::Dpt, FixLook::Current},  {Instrument::Hdg, FixLook::Current},
        {Instrument::Brg, FixLook::Stale},    {Instrument::Dtg, FixLook::Stale},
        {Instrument::Ttg, FixLook::Stale},    {Instrument::Eta, FixLook::Stale},
        {Instrument::Xte, FixLook::Stale},    {Instrument::Wpt, FixLook::Current},
        {Instrument::Rte, FixLook::Current},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(int(w.window));
        ASSERT_TRUE(all.windowLooks.contains(int(w.window)));
        EXPECT_EQ(all.windowLooks.value(int(w.window)), w.look);
    }
    // The button with the position's source stays current although the latitude and longitude
    // beside it go stale.
    const struct
    {
        PanelLabel label;
        FixLook look;
    } rows[] = {
        {PanelLabel::Lat, FixLook::Stale},     {PanelLabel::Lon, FixLook::Stale},
        {PanelLabel::GpsButton, FixLook::Current}, {PanelLabel::Sog, FixLook::Stale},
        {PanelLabel::Cog, FixLook::Stale},     {PanelLabel::Dpt, FixLook::Current},
        {PanelLabel::Hdg, FixLook::Current},   {PanelLabel::Brg, FixLook::Stale},
        {PanelLabel::Dtg, FixLook::Stale},     {PanelLabel::Ttg, FixLook::Stale},
        {PanelLabel::Eta, FixLook::Stale},     {PanelLabel::Xte, FixLook::Stale},
        {PanelLabel::WptName, FixLook::Current}, {PanelLabel::RouteName, FixLook::Current},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(int(r.label));
        // Checked first because value() returns a default look for a missing key, which could pass
        // for one that was really written.
        ASSERT_TRUE(all.panelLooks.contains(int(r.label)));
        EXPECT_EQ(all.panelLooks.value(int(r.label)), r.look);
    }

    // reckoned: the same readouts lean; a fresh fix gives every one back
    for (const FixLook look : {FixLook::DeadReckoned, FixLook::Current}) {
        // The same receiver is used again and still holds the earlier looks, so the last round
        // passes only if Current is actually written and not just left out.
        in.Look = look;
        WriteReadoutTexts(MakeReadoutTexts(in, ","), true, all);
        EXPECT_EQ(all.windowLooks.value(int(Instrument::Sog)), look);
        EXPECT_EQ(all.panelLooks.value(int(PanelLabel::Xte)), look);
        EXPECT_EQ(all.windowLooks.value(int(Instrument::Hdg)), FixLook::Current);
    }
}

// The empty text is refused here, while the readouts replace it with the system's separator. The
// last row is a digit outside ASCII: digits of other scripts are refused as well.
TEST_F(NavigationReadoutsTest, OptionsRefuseASeparatorNumbersCannotBeReadWith)
{
    const struct
    {
        const char* typed;
        bool usable;
    } cases[] = {{",", true}, {".", true}, {"", false}, {"0", false}, {"٣", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(OptionsModel::UsableDecimalSeparator(QString::fromUtf8(c.typed)), c.usable);
    }
}

}  // namespace
