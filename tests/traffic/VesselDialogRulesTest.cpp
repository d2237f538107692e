// The rules of the own ship's dialogs and of the target dialog's lists and
// symbol rows: texts shown, what OK changes, the hull preview's geometry.
#include "geo/Geoobject.h"
#include "shell/Globals.h"
#include "traffic/ShipTypeTexts.h"
#include "traffic/SymbolRows.h"
#include "traffic/Vessel.h"
#include "traffic/VesselCfgRules.h"

#include "TestSupport.h"
#include "TrafficSettings.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// The tests change Settings freely (declination, decimals, kilometres) because this member puts
// them back after each one. They work on Vessel objects of their own and leave OwnVessel alone.
class VesselRules : public ::testing::Test
{
protected:
    TrafficTestSettings settings_;
};

// Stricter than ==, which takes 0.0 and -0.0 as equal. A value that went out to a rounded text and
// was read back would differ in its bits and show up here.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The program's own symbol file, read from the source tree. Tests that use it lean on its
// contents: a section 01, at least three sections, and none called ZZ, nope or missing.
QString SymbolsFile()
{
    return testsupport::SourceDir() + QStringLiteral("/resources/symbols.ini");
}

} // namespace

// The rows sit on the edges of the groups. Codes below 10 and above 99 have no text. In the groups
// that carry dangerous goods the last digit picks the letter, 1 to 4 giving A to D: 21 ends in
// (A), 42 in (B), 63 in (C) and 84 in (D), while 25 and 49 go back to the plain wording.
TEST(ShipTypeTexts, WordingOfEveryGroup)
{
    const struct {
        unsigned code;
        const char* text;
    } cases[] = {
        {0, ""},
        {9, ""},
        {10, "10 - FUTURE USE"},
        {19, "19 - FUTURE USE"},
        {20, "20 - WING IN GROUND"},
        {21, "21 - WING IN GROUND CARRYING DG, HS OR MP(A)"},
        {24, "24 - WING IN GROUND CARRYING DG, HS OR MP(D)"},
        {25, "25 - WING IN GROUND"},
        {30, "30 - FISHING"},
        {32, "32 - LENGTH OF THE TOW > 200M OR BREADTH > 25M"},
        {37, "37 - PLEASURE CRAFT"},
        {38, "38 - FUTURE USE"},
        {39, "39 - FUTURE USE"},
        {42, "42 - HIGH SPEED CRAFT CARRYING DG, HS OR MP(B)"},
        {49, "49 - HIGH SPEED CRAFT"},
        {54, "54 - VESSEL WITH ANTI-POLUTION FACILITIES OR EQUIPMENT"},
        {56, "56 - SPARE-FOR ASSIGNMENTS TO LOCAL VESSELS"},
        {57, "57 - SPARE-FOR ASSIGNMENTS TO LOCAL VESSELS"},
        {59, "59 - SHIPS ACCORDING TO RES NO 18"},
        {60, "60 - PASSENGER SHIPS"},
        {63, "63 - PASSENGER SHIPS CARRYING DG, HS OR MP(C)"},
        {70, "70 - CARGO SHIPS"},
        {80, "80 - TANKER"},
        {84, "84 - TANKER CARRYING DG, HS OR MP(D)"},
        {90, "90 - OTHER TYPE"},
        {99, "99 - OTHER TYPE"},
        {100, ""},
        {255, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShipTypeText(c.code).toStdString(), c.text) << c.code;
    // The list has 100 entries so that the row number is the code itself. Rows 0 to 9 have to be
    // there as well, or each later code would land on a wrong row.
    const QStringList entries = ShipTypeEntries();
    ASSERT_EQ(entries.size(), 100);
    for (int code = 10; code < 100; ++code)
        EXPECT_TRUE(entries[code].startsWith(QString::number(code) + QStringLiteral(" - "))) << code;
}

TEST(ShipTypeTexts, EntryShownForEachValue)
{
    const QStringList status = NavStatusEntries();
    const QStringList epfd = EpfdTypeEntries();
    const QStringList accuracy = PositionAccuracyEntries();
    EXPECT_EQ(status.size(), 10);
    EXPECT_EQ(status[1], QStringLiteral("0 - UNDER WAY USING ENGINE"));
    EXPECT_EQ(epfd[8], QStringLiteral("7 - SURVEYED"));
    EXPECT_EQ(accuracy[2], QStringLiteral("1 - HIGH"));
    // These lists have one entry ahead of value 0, so value v sits at row v + 1: status 8 at row
    // 9, the last of ten. A value past the end gives -1 (status 9 would need row 10), and so does
    // a value marked not valid, even one the list holds, such as 3.
    const struct {
        const QStringList* list;
        unsigned value;
        bool valid;
        int entry;
    } cases[] = {
        {&status, 0, true, 1},   {&status, 8, true, 9},   {&status, 9, true, -1},  {&status, 14, true, -1},
        {&status, 15, false, -1}, {&status, 3, false, -1}, {&epfd, 0, true, 1},    {&epfd, 7, true, 8},
        {&epfd, 8, true, -1},    {&accuracy, 1, true, 2}, {&accuracy, 2, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CodeListEntry(*c.list, c.value, c.valid), c.entry) << c.value << ' ' << c.valid;
    // No shift here, unlike the lists above: ship type 70 is row 70. The valid flag and the upper
    // end still give -1.
    EXPECT_EQ(ShipTypeEntry(70, true), 70);
    EXPECT_EQ(ShipTypeEntry(70, false), -1);
    EXPECT_EQ(ShipTypeEntry(100, true), -1);
}

TEST_F(VesselRules, CourseShownWithDeclinationAndTypedBackUnrounded)
{
    // Shown is the true course plus the declination, brought into 0 to 360 and cut to whole
    // degrees, not rounded: 100.7 - 21.5 = 79.2 shows 079, and 10 - 21.5 = -11.5 becomes 348.5 and
    // shows 348. Typing goes the other way: 001 - 2 = -1 is stored as 359, and 348.5 + 21.5 = 370
    // as 10.
    const struct {
        double declination;
        double trueCourse;
        const char* shown;
        const char* typed;
        double stored;
    } cases[] = {
        {2.0, 359.0, "001° M", "001", 359.0},
        {2.0, 0.0, "002° M", "2", 0.0},
        {-21.5, 100.7, "079° M", "79,2", 100.7},
        {-21.5, 100.7, "079° M", "079", 100.5},
        {0.0, 100.7, "100° M", "100.7", 100.7},
        {-21.5, 10.0, "348° M", "348.5", 10.0},
    };
    Settings.CourseRefLabel = "M";
    for (const auto& c : cases) {
        Settings.MagneticDeclination = c.declination;
        EXPECT_EQ(VesselCourseText(c.trueCourse).toStdString(), c.shown) << c.trueCourse;
        // Starts at a value no course can have, so a call that reported success without storing
        // anything would be caught. The comparison has a tolerance because adding and taking off
        // the declination may disturb the last bits.
        double stored = -1;
        ASSERT_TRUE(TypedVesselCourse(QString::fromUtf8(c.typed), stored)) << c.typed;
        EXPECT_NEAR(stored, c.stored, 1e-9) << c.typed;
    }
    double v = 0;
    EXPECT_FALSE(TypedVesselCourse(QStringLiteral("rumo"), v));
}

TEST_F(VesselRules, OkWithNothingTypedChangesNoBit)
{
    Settings.MagneticDeclination = -21.5;
    Settings.CourseRefLabel = "M";
    // With few decimals the texts drop digits the vessel holds: a circle of 1.2345 cannot survive
    // a text with two decimals or fewer. OK must therefore leave a field alone when its text is
    // still the one shown, instead of reading it back.
    for (int decimals = 0; decimals <= 2; ++decimals) {
        Settings.CoordinatesDecPlaces = decimals;
        Settings.DistancesDecPlaces = decimals;
        // The masks are built from Settings, so they are built again after the number of decimals
        // changes.
        BuildEditMasks(Settings);
        Vessel v;
        // In this mode OK does take a position, so the latitude and longitude checks below test
        // that an unchanged text is passed over, not that the mode ignores it.
        v.SetPositionMode(1);
        v.SetPosition(-22.912345678, -43.154321987, 4);
        v.SetCourse(100.7);
        v.SetSpeed(5.4321);
        v.SetCircle1Radius(0.3);
        v.SetCircle2Radius(1.2345);
        v.SetSymbolZoom(1.25);
        v.SetVectorSeconds(360);
        const QStringList sections = SymbolSectionNames(SymbolsFile());
        v.LoadSymbolOutline(QStringLiteral("01"), SymbolsFile());
        // The edit is made from the vessel, so the vessel needs all its values and its outline
        // first. Opened gives the texts as first shown, and passing them back unchanged stands for
        // pressing OK with nothing typed; Apply answers false because there was nothing to take.
        const VesselCfgEdit edit(v, sections);
        EXPECT_EQ(edit.Opened().symbolSection, QStringLiteral("01"));
        EXPECT_FALSE(edit.Apply(v, edit.Opened(), SymbolsFile())) << decimals;
        double lat = 0, lon = 0;
        v.GetPositionDegrees(lat, lon);
        EXPECT_TRUE(SameBits(lat, -22.912345678));
        EXPECT_TRUE(SameBits(lon, -43.154321987));
        EXPECT_TRUE(SameBits(v.GetCourse(), 100.7));
        EXPECT_TRUE(SameBits(v.GetSpeed(), 5.4321));
        EXPECT_TRUE(SameBits(v.Circle1Radius(), 0.3));
        EXPECT_TRUE(SameBits(v.Circle2Radius(), 1.2345));
        EXPECT_TRUE(SameBits(v.GetSymbolZoom(), 1.25));
        EXPECT_EQ(v.GetSymbolSection(), QStringLiteral("01"));
    }
}

// Ok takes the typed fields only when every changed one reads and is in its
// range: the first faulty field (in the dialog's order) is named and nothing
// at all is taken, the fields that read beside it included.
TEST_F(VesselRules, TypedValuesReadWithEitherDecimalMarkAllOrNothing)
{
    // Row 3 has four faulty texts and names the speed, so the speed is looked at before the
    // circles and the zoom. A zoom of 0 is refused but a speed of 0 is not. A unit may follow the
    // number if it is the one in force: 0,5 M reads, while 0,5 km is refused as long as the unit
    // is M.
    const struct {
        const char* circle1;
        const char* circle2;
        const char* zoom;
        const char* speed;
        double r1, r2, z, s;
        int field; // the first faulty field; -1 none
    } cases[] = {
        {"0,5 M", "0.25", "1,5", "6,5 nós", 0.5, 0.25, 1.5, 6.5, -1},
        {" 0,125", ".5", "2", "0", 0.125, 0.5, 2.0, 0.0, -1},
        {"raio", "-1", "zero", "x", 1.0, 2.0, 1.0, 3.0, static_cast<int>(VesselCfgField::Speed)},
        {"0,5", "-1", "2", "6", 1.0, 2.0, 1.0, 3.0, static_cast<int>(VesselCfgField::Circle2)},
        {"0,5", "1", "-2", "6", 1.0, 2.0, 1.0, 3.0, static_cast<int>(VesselCfgField::Zoom)},
        {"0,5", "1", "0", "6", 1.0, 2.0, 1.0, 3.0, static_cast<int>(VesselCfgField::Zoom)},
        {"0,5 km", "1", "1", "6", 1.0, 2.0, 1.0, 3.0, static_cast<int>(VesselCfgField::Circle1)},
    };
    for (const auto& c : cases) {
        // The refused rows expect exactly these starting values back: 1, 2, 1 and 3.
        Vessel w;
        w.SetPositionMode(2);
        w.SetCircle1Radius(1.0);
        w.SetCircle2Radius(2.0);
        w.SetSymbolZoom(1.0);
        w.SetSpeed(3.0);
        const VesselCfgEdit edit(w, {});
        VesselCfgFields typed = edit.Opened();
        typed.circle1 = QString::fromUtf8(c.circle1);
        typed.circle2 = QString::fromUtf8(c.circle2);
        typed.zoom = QString::fromUtf8(c.zoom);
        typed.speed = QString::fromUtf8(c.speed);
        // A sound change typed beside each row. It shows the all-or-nothing rule on a field that
        // has no fault of its own: after a refusal the contact must still be empty.
        typed.contact = QStringLiteral("PY1234");
        // Check judges the texts without touching the vessel. Apply must come to the same verdict
        // by itself, returning true just for the rows where Check found no fault.
        const FormProblem problem = edit.Check(typed);
        EXPECT_EQ(problem.Field, c.field) << problem.Message.toStdString();
        EXPECT_EQ(problem.Failed(), c.field >= 0) << c.circle1;
        EXPECT_EQ(edit.Apply(w, typed, QString()), c.field < 0) << c.circle1;
        EXPECT_DOUBLE_EQ(w.Circle1Radius(), c.r1) << c.circle1;
        EXPECT_DOUBLE_EQ(w.Circle2Radius(), c.r2) << c.circle2;
        EXPECT_DOUBLE_EQ(w.GetSymbolZoom(), c.z) << c.zoom;
        EXPECT_DOUBLE_EQ(w.GetSpeed(), c.s) << c.speed;
        EXPECT_EQ(w.GetContact(), c.field < 0 ? QStringLiteral("PY1234") : QString()) << c.circle1;
    }
}

// The vessel's field table: each changed field with its range and its name in
// the message; a position only in the fixed mode, where Ok takes it.
TEST_F(VesselRules, FieldTableRangesAndMessages)
{
    Settings.CourseRefLabel = "T";
    Settings.MagneticDeclination = 0.0;
    Settings.CoordinatesDecPlaces = 3;
    using F = VesselCfgField;
    // With three decimals a position is typed as bare digits, degrees, minutes, then thousandths:
    // 9100000N is 91 degrees and beyond 90, while 2330000S is 23 degrees 30 minutes and passes.
    // The upper ends belong to the range, so 360 and 86400 are accepted, 360,5 and 86401 are not.
    // The message repeats the text as typed, comma included.
    const struct {
        VesselMode mode;
        // A pointer to a member, so that each row can change one field of the opened texts and
        // leave the others as shown. A problem can then come from that field alone.
        QString VesselCfgFields::*field;
        const char* typed;
        int problem; // -1 none
        const char* message;
    } cases[] = {
        {VesselMode::Fixed, &VesselCfgFields::latitude, "9100000N", int(F::Latitude),
         "Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S."},
        {VesselMode::Gps, &VesselCfgFields::latitude, "9100000N", -1, ""},
        {VesselMode::Fixed, &VesselCfgFields::latitude, "2330000S", -1, ""},
        {VesselMode::Fixed, &VesselCfgFields::longitude, "18100000E", int(F::Longitude),
         "Longitude inválida: de 0 a 180 graus, minutos abaixo de 60, E ou W."},
        {VesselMode::Gps, &VesselCfgFields::course, "360° T", -1, ""},
        {VesselMode::Gps, &VesselCfgFields::course, "360,5", int(F::Course), "Rumo: 360,5 fora da faixa de 0 a 360."},
        {VesselMode::Gps, &VesselCfgFields::course, "-1", int(F::Course), "Rumo: -1 fora da faixa de 0 a 360."},
        {VesselMode::Gps, &VesselCfgFields::speed, "-0,5", int(F::Speed),
         "Velocidade: -0,5 deve ser maior ou igual a 0."},
        {VesselMode::Gps, &VesselCfgFields::vectorSeconds, "86400 s", -1, ""},
        {VesselMode::Gps, &VesselCfgFields::vectorSeconds, "86401", int(F::VectorSeconds),
         "Extensor: 86401 fora da faixa de 0 a 86400."},
        {VesselMode::Gps, &VesselCfgFields::circle1, "", int(F::Circle1),
         "Círculo 1 (raio): \"\" não é um número (vírgula ou ponto como separador decimal)."},
        {VesselMode::Gps, &VesselCfgFields::zoom, "0,0", int(F::Zoom), "fator escala: 0,0 deve ser maior que 0."},
    };
    for (const auto& c : cases) {
        Vessel v;
        v.SetPosition(-22.5, -43.0, 4);
        v.SetPositionMode(static_cast<int>(c.mode));
        const VesselCfgEdit edit(v, {});
        VesselCfgFields typed = edit.Opened();
        typed.*c.field = QString::fromUtf8(c.typed);
        const FormProblem problem = edit.Check(typed);
        EXPECT_EQ(problem.Field, c.problem) << c.typed;
        EXPECT_EQ(problem.Message, QString::fromUtf8(c.message)) << c.typed;
    }
}

TEST_F(VesselRules, KilometresTypedBackToNauticalMiles)
{
    // With the unit set to km, the same 0,5 km that is refused under M reads well. It is divided
    // by the factor before it is stored: 0.5 / 1.852 is about 0.27 nautical miles.
    Settings.DistanceFactor = 1.852;
    Settings.DistanceUnitLabel = "km";
    Vessel v;
    const VesselCfgEdit edit(v, {});
    VesselCfgFields typed = edit.Opened();
    typed.circle1 = QStringLiteral("0,5 km");
    edit.Apply(v, typed, QString());
    EXPECT_DOUBLE_EQ(v.Circle1Radius(), 0.5 / 1.852);
}

TEST_F(VesselRules, SymbolChoiceAndTrueScaleOutline)
{
    const QStringList sections = SymbolSectionNames(SymbolsFile());
    // The cases below take sections[2], so fewer than three sections must stop the test here.
    ASSERT_GE(sections.size(), 3);
    {
        // a section the file does not hold: no row chosen, OK gives the outline
        Vessel v;
        // No section of this name exists, so the opened texts hold none either. Pressing OK on
        // them still changes the vessel, unlike the numeric fields: an empty section ends in the
        // vector outline.
        v.LoadSymbolOutline(QStringLiteral("ZZ"), SymbolsFile());
        const VesselCfgEdit edit(v, sections);
        EXPECT_TRUE(edit.Opened().symbolSection.isEmpty());
        edit.Apply(v, edit.Opened(), SymbolsFile());
        EXPECT_TRUE(v.IsVectorSymbol());
    }
    {
        // a row chosen replaces the outline; the case of the name does not matter
        Vessel v;
        v.LoadSymbolOutline(QStringLiteral("01"), SymbolsFile());
        const VesselCfgEdit edit(v, sections);
        VesselCfgFields typed = edit.Opened();
        typed.symbolSection = sections[2];
        EXPECT_TRUE(edit.Apply(v, typed, SymbolsFile()));
        // The vessel is expected to hold no more than the first three characters of the section
        // name; a shorter name is compared whole.
        EXPECT_EQ(v.GetSymbolSection(), sections[2].left(3));
        EXPECT_EQ(SymbolRowOf(sections, sections[2].toLower()), 2);
        EXPECT_EQ(SymbolRowOf(sections, QStringLiteral("nope")), -1);
    }
    {
        // the vector box wins over a chosen row
        Vessel v;
        v.LoadSymbolOutline(QStringLiteral("01"), SymbolsFile());
        const VesselCfgEdit edit(v, sections);
        VesselCfgFields typed = edit.Opened();
        // The section 01 is still in the typed fields, so both choices reach Apply together and
        // the box has to decide.
        typed.vectorSymbol = true;
        edit.Apply(v, typed, SymbolsFile());
        EXPECT_TRUE(v.IsVectorSymbol());
    }
}

TEST_F(VesselRules, FixedPositionOnlyWhenTypedOrPicked)
{
    Vessel v;
    v.SetPosition(-22.5, -43.0, 4);
    v.SetPositionMode(1);
    VesselCfgEdit edit(v, {});
    VesselCfgFields typed = edit.Opened();
    QString latText, lonText;
    // The edit remembers the exact point beside the texts it hands out, which is why it is not
    // const here. The text has three decimals of a minute: 22.123456789 shows as 22 degrees 07.407
    // minutes, which would read back as 22.12345. As long as the texts stay as handed out, the
    // exact point counts.
    edit.PointPicked(-22.123456789, -43.987654321, latText, lonText);
    typed.latitude = latText;
    typed.longitude = lonText;
    // the point editor's position is taken unrounded
    double lat = 0, lon = 0;
    edit.PointToEdit(v, typed, lat, lon);
    EXPECT_DOUBLE_EQ(lat, -22.123456789);
    edit.Apply(v, typed, QString());
    v.GetPositionDegrees(lat, lon);
    EXPECT_DOUBLE_EQ(lat, -22.123456789);
    EXPECT_DOUBLE_EQ(lon, -43.987654321);
    // a position half typed opens the point editor at the vessel
    typed.latitude = QStringLiteral("22");
    // A bare 22 does not read as a latitude, so the vessel's own position is used. That is the
    // picked point by now, not -22.5, because Apply has already stored it.
    edit.PointToEdit(v, typed, lat, lon);
    EXPECT_DOUBLE_EQ(lat, -22.123456789);
    // in another mode the typed position is not taken
    Vessel w;
    w.SetPosition(-22.5, -43.0, 4);
    w.SetPositionMode(4);
    const VesselCfgEdit gps(w, {});
    // Starts afresh from this vessel's texts, so that just the two position texts differ. They are
    // valid, and the mode alone keeps the vessel at -22.5.
    typed = gps.Opened();
    typed.latitude = latText;
    typed.longitude = lonText;
    gps.Apply(w, typed, QString());
    w.GetPositionDegrees(lat, lon);
    EXPECT_DOUBLE_EQ(lat, -22.5);
    EXPECT_EQ(w.GetPositionMode(), 4);
}

TEST(VesselModes, ControlsEachModeEnables)
{
    // The position can be edited in the fixed mode alone, and following can be chosen in dead
    // reckoning alone. Gps and Fixed also clear the follow choice, whereas None disables it and
    // leaves it as it was.
    const struct {
        VesselMode mode;
        bool position, follow, cleared;
    } cases[] = {
        {VesselMode::DeadReckoning, false, true, false},
        {VesselMode::Gps, false, false, true},
        {VesselMode::Fixed, true, false, true},
        {VesselMode::None, false, false, false},
    };
    for (const auto& c : cases) {
        const VesselModeControls got = VesselModeControlsOf(c.mode);
        EXPECT_EQ(got.positionEnabled, c.position) << static_cast<int>(c.mode);
        EXPECT_EQ(got.followEnabled, c.follow) << static_cast<int>(c.mode);
        EXPECT_EQ(got.followCleared, c.cleared) << static_cast<int>(c.mode);
    }
}

TEST(HullDialog, TypedSizesAndOffsets)
{
    // A size drops its sign and an offset keeps it: -1,2 m reads as 1.2 and as -1.2. It is
    // HullCheck, tested below, that refuses a negative beam or length. A lone point, a lone unit
    // or an empty text holds no number and does not read.
    const struct {
        const char* text;
        bool sizeReads;
        double size;
        bool offsetReads;
        double offset;
    } cases[] = {
        {"-6.5", true, 6.5, true, -6.5},   {"-1,2 m", true, 1.2, true, -1.2}, {"6,5", true, 6.5, true, 6.5},
        {"10.00 m", true, 10.0, true, 10.0}, {".", false, 0, false, 0},        {"", false, 0, false, 0},
        {"m", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        // The value is compared only where the text reads; what these variables hold after a
        // refusal is left open.
        double size = -99, offset = -99;
        EXPECT_EQ(TypedHullSize(QString::fromUtf8(c.text), size), c.sizeReads) << c.text;
        EXPECT_EQ(TypedHullOffset(QString::fromUtf8(c.text), offset), c.offsetReads) << c.text;
        if (c.sizeReads) {
            EXPECT_DOUBLE_EQ(size, c.size) << c.text;
        }
        if (c.offsetReads) {
            EXPECT_DOUBLE_EQ(offset, c.offset) << c.text;
        }
    }
    EXPECT_EQ(HullMetresText(6.5), DisplayDecimalPoint(QStringLiteral("6.50 m")));
}

// The hull's field table: a changed beam or length above 0, an offset any
// number; a text left as shown is no refusal (a hull never given is 0 m).
TEST(HullDialog, OkChecksTheChangedTexts)
{
    const QString opened[4] = {QStringLiteral("0,00 m"), QStringLiteral("0,00 m"), QStringLiteral("0,00 m"),
                               QStringLiteral("0,00 m")};
    const QString names[4] = {QStringLiteral("Boca"), QStringLiteral("Comprimento"), QStringLiteral("X"),
                              QStringLiteral("Y")};
    // Whether a field changed goes by its text, not its value: a length left at 0,00 m passes, but
    // 0 typed over it is refused. The lowest faulty index is reported, so -4 and 12x together name
    // field 0. The offsets may be 0 or negative.
    const struct {
        const char* typed[4];
        int field;
        const char* message;
    } cases[] = {
        {{"0,00 m", "0,00 m", "0,00 m", "0,00 m"}, -1, ""},
        {{"3,5", "12 m", "-1,2", "0"}, -1, ""},
        {{"3,5", "12x", "-1,2", "0"}, 1, "Comprimento: \"12x\" não é um número (vírgula ou ponto como separador decimal)."},
        {{"-4", "12x", "0", "0"}, 0, "Boca: -4 deve ser maior que 0."},
        {{"3", "0", "0", "0"}, 1, "Comprimento: 0 deve ser maior que 0."},
        {{"3", "12", "0", "y"}, 3, "Y: \"y\" não é um número (vírgula ou ponto como separador decimal)."},
    };
    for (const auto& c : cases) {
        QString typed[4];
        for (int i = 0; i < 4; ++i)
            typed[i] = QString::fromUtf8(c.typed[i]);
        const FormProblem problem = HullCheck(typed, opened, names);
        EXPECT_EQ(problem.Field, c.field) << c.typed[0] << ' ' << c.typed[1];
        EXPECT_EQ(problem.Message, QString::fromUtf8(c.message));
    }
}

TEST(HullDialog, PreviewGeometry)
{
    // 200 x 100 box, a 10 m hull 5 m wide: 60 px long, 30 px wide about x = 60
    const HullPreview p = HullPreviewOf(200, 100, 5.0, 10.0, 1.0, 2.0);
    // The scale is 60 px / 10 m = 6 px a metre, so the half beam is 15 px and the sides lie at 45
    // and 75. The bow tip is at y = 20 and the sides begin 10 px below it. The first point comes
    // again at the end to close the line.
    const std::vector<QPoint> outline = {{60, 20}, {45, 30}, {45, 80}, {75, 80}, {75, 30}, {60, 20}};
    EXPECT_EQ(p.outline, outline);
    EXPECT_EQ(p.centre, QPoint(60, 50));
    // At 6 px a metre this is 60 + 6 across and 50 - 12 up, since y grows downwards on the screen.
    EXPECT_EQ(p.antenna, QPoint(66, 38)); // 1 m to starboard, 2 m forward
    EXPECT_EQ(p.lengthTextLeft, 75);
    // A hull without a beam or a length has nothing to draw and gives no outline at all.
    for (const auto& [beam, length] : {std::pair{0.0, 10.0}, std::pair{5.0, 0.0}})
        EXPECT_TRUE(HullPreviewOf(200, 100, beam, length, 0, 0).outline.empty());
    // sizes out of all proportion stay finite
    const HullPreview wild = HullPreviewOf(200, 100, 1e300, 1e-300, 1e300, -1e300);
    // A ratio of 1e300 to 1e-300 is beyond what a double can hold. Just the number of points is
    // checked, since no position would mean anything here.
    EXPECT_EQ(wild.outline.size(), 6u);
}

TEST(SymbolRows, EveryRowOfTheProgramSymbolsIsTheChartOutline)
{
    const QString file = SymbolsFile();
    const QStringList sections = SymbolSectionNames(file);
    ASSERT_FALSE(sections.isEmpty());
    for (const QString& section : sections) {
        GeoObject chart;
        chart.LoadSymbolOutline(section, file);
        const SymbolRow row = LoadSymbolRow(section, file);
        // ASSERT, because the loop below uses one index for both outlines. The chart counts y
        // upwards and the row counts it downwards, hence the minus sign there.
        ASSERT_EQ(row.points.size(), chart.GetOutline().size()) << section.toStdString();
        for (size_t i = 0; i < row.points.size(); ++i)
            EXPECT_EQ(row.points[i], QPoint(chart.GetOutline()[i].x(), -chart.GetOutline()[i].y()));
        EXPECT_EQ(row.filled, chart.IsFilled());
        EXPECT_EQ(row.RowHeight(), chart.GetSymbolHeight() + 4);
        int16_t r = 0, g = 0, b = 0;
        chart.GetColor(r, g, b);
        EXPECT_EQ(row.colour, QColor(r, g, b));
        // A white line would not be seen on a white list, so the line turns black while the colour
        // itself stays as the chart has it.
        const bool white = r == 255 && g == 255 && b == 255;
        EXPECT_EQ(row.lineColour, white ? QColor(Qt::black) : QColor(r, g, b)) << section.toStdString();
        // placed about the row's centre, y downwards
        const QRect rect(0, 10, 40, row.RowHeight());
        // The rectangle starts at y = 10, not 0, so a placement that forgot its top would be found
        // out. The centre is x = 20 and half the row height below the top, in whole pixels.
        const std::vector<QPoint> placed = row.PlacedIn(rect);
        for (size_t i = 0; i < placed.size(); ++i)
            EXPECT_EQ(placed[i], QPoint(20, 10 + row.RowHeight() / 2) + row.points[i]);
    }
    EXPECT_TRUE(LoadSymbolRow(QStringLiteral("missing"), file).points.empty());
}

TEST(SymbolRows, WhiteSymbolsDrawnBlack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbols.ini"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // W has no colour and both its points at y = 0, so its height is 0 and the row gets the 4
    // pixels of margin alone. R runs from y = -6 to 6, which makes 12 + 4 = 16.
    f.write("[W]\nFill=F\nNumPoints=2\np0X=-5\np0Y=0\np1X=5\np1Y=0\n"
            "[R]\nFill=T\nColor=255000000\nNumPoints=4\np0X=0\np0Y=6\np1X=6\np1Y=-6\np2X=-6\np2Y=-6\np3X=0\np3Y=6\n");
    // Closed before it is loaded, because what is still in the buffer would not be in the file
    // yet.
    f.close();
    const SymbolRow white = LoadSymbolRow(QStringLiteral("W"), file);
    EXPECT_EQ(white.colour, QColor(255, 255, 255)); // no colour: white
    EXPECT_EQ(white.lineColour, QColor(Qt::black));
    EXPECT_EQ(white.RowHeight(), 4);
    const SymbolRow red = LoadSymbolRow(QStringLiteral("R"), file);
    EXPECT_TRUE(red.filled);
    EXPECT_EQ(red.RowHeight(), 16);
    EXPECT_EQ(red.points[0], QPoint(0, -6)); // the bow points up on the screen
}
