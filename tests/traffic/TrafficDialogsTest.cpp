// The own ship's dialogs and the target properties dialog driven through
// their controls (offscreen), the target recording's files, and the "AIS"
// page of real traffic beside gpsd's own decoder.
#include "config/ui/MaskedEdit.h"
#include "links/Nmea.h"
#include "objects/ObjectDialogs.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Numbers.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "traffic/Ais.h"
#include "traffic/Target.h"
#include "traffic/TargetCfgRules.h"
#include "traffic/SymbolRows.h"
#include "traffic/TargetRecording.h"
#include "traffic/Vessel.h"
#include "traffic/ui/TTargetCfgDlg.h"
#include "traffic/ui/TVectorVesselCfgDlg.h"
#include "traffic/ui/TVesselCfgDlg.h"
#include "view/WaypointNavigation.h"

#include "AisTestSupport.h"
#include "MessagesDouble.h"
#include "TestSupport.h"
#include "TrafficSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

namespace {

// Compares the stored bytes, which is stricter than ==: 0.0 and -0.0 differ here. A value that was
// rounded into a text and read back fails this, however close it lies.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A program folder with the program's symbols and a data folder of its own;
// settings put back afterwards.
class TrafficDialogs : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so no test works on a half-built
    // folder. TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        SetAppDir(dir_.path());
        // The copy fails if the source is missing. HandTarget and SymbolsFile() both read the
        // symbols from this copy.
        ASSERT_TRUE(QFile::copy(testsupport::SourceDir() + QStringLiteral("/resources/symbols.ini"),
                                dir_.filePath(QStringLiteral("symbols.ini"))));
        data_ = dir_.filePath(QStringLiteral("data"));
        QDir().mkpath(data_);
        // The data folder is named in the ini file of the temporary program folder, so recordings
        // made by a test end up under data_ and vanish with dir_.
        WritePrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Data"), data_,
                                  dir_.filePath(QStringLiteral("redov.ini")));
        FlushPrivateProfile();
    }
    // The active waypoint and route are globals, and a test may point them at an object on its own
    // stack. They are cleared here so that the next test doesn't start with a dangling pointer.
    void TearDown() override
    {
        ActiveWaypoint = nullptr;
        PreviousWaypoint = nullptr;
        ActiveRoute = nullptr;
        SetAppDir(QString());
    }

    QString SymbolsFile() const { return dir_.filePath(QStringLiteral("symbols.ini")); }

    // Declared first and therefore destroyed last: the folder is removed after the settings and
    // the message double are gone.
    QTemporaryDir dir_;
    QString data_;
    TrafficTestSettings settings_;
    // Collects the messages the dialogs raise, for the tests to read through Questions(). They add
    // up until Clear(), so the table-driven tests clear it just before the click they check.
    MessagesDouble messages_;
};

// A target made by hand, as the chart's "new target" makes one.
std::unique_ptr<Target> HandTarget(const QString& name)
{
    // The position, course and speed carry more digits than the dialog shows (123.4567 appears as
    // 123.457, 3.21987 as 3.22), so a value wrongly read back from its text is noticed. The
    // symbols path is joined without a separator, so AppDir() has to end in one.
    auto t = std::make_unique<Target>(name, QStringLiteral("00"), AppDir() + QStringLiteral("symbols.ini"), QString(),
                                      -22.912345678, -43.154321987, 123.4567, 3.21987, 10, 10, 'N');
    t->SetName(name);
    return t;
}

// Records the track dialog's openings.
class TrackDialogSpy final : public ObjectDialogs
{
public:
    bool EditWaypoint(WayPoint&) override { return false; }
    // Returns true as an accepted dialog would, and keeps the track and the point index for the
    // test to compare.
    bool EditTrack(Track& track, int pointIndex) override
    {
        opened = &track;
        index = pointIndex;
        return true;
    }
    Track* opened = nullptr;
    // A start value no caller here passes: the index expected is RecordCount() - 1, which is never
    // below -1.
    int index = -99;
};

} // namespace

// ---- the vessel dialog

TEST_F(TrafficDialogs, VesselOpenAndOkChangesNothing)
{
    // The shown course is the true course plus the declination: 100.7 - 21.5 = 79.2, displayed as
    // 079° M. Read back, that text would give 79 + 21.5 = 100.5, so an Ok that stored it would be
    // caught.
    Settings.MagneticDeclination = -21.5;
    Settings.CourseRefLabel = "M";
    Settings.CoordinatesDecPlaces = 0;
    Settings.DistancesDecPlaces = 0;
    // The masks are built from the settings, so this comes after the decimal places are set and
    // before a dialog is made.
    BuildEditMasks(Settings);
    // Mode 1 is the typed, fixed position and the only one with the position boxes enabled; mode 2
    // is the only one that offers the waypoint box; mode 4 has neither.
    for (int mode : {1, 2, 4}) {
        Vessel v;
        v.SetPositionMode(mode);
        v.SetPosition(-22.912345678, -43.154321987, 4);
        v.SetCourse(100.7);
        v.SetSpeed(5.4321);
        v.SetCircle1Radius(0.3);
        v.SetCircle2Radius(0.04);
        v.SetSymbolZoom(1.25);
        v.SetFollowWaypoint(mode == 2);
        v.LoadSymbolOutline(QStringLiteral("02"), SymbolsFile());
        TVesselCfgDlg dialog(nullptr, &v);
        EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("079° M"));
        // With no distance decimals the 0.3 radius shows as 0. Stored from this text, the circle
        // would be lost.
        EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("0 M"));
        // 1.25 is exact in binary and comes out as 1.2 with one decimal, so this text can't give
        // the zoom back either.
        EXPECT_EQ(dialog.Edit9->text(), DisplayDecimalPoint(QStringLiteral("1.2")));
        EXPECT_EQ(dialog.MaskEdit1->isEnabled(), mode == 1);
        EXPECT_EQ(dialog.CheckBox4->isEnabled(), mode == 2);
        dialog.Button1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(messages_.Questions().isEmpty());
        double lat = 0, lon = 0;
        v.GetPositionDegrees(lat, lon);
        // Identical bits show that Ok left alone the fields whose text was not edited; any trip
        // through the rounded texts above would change them.
        EXPECT_TRUE(SameBits(lat, -22.912345678)) << mode;
        EXPECT_TRUE(SameBits(lon, -43.154321987)) << mode;
        EXPECT_TRUE(SameBits(v.GetCourse(), 100.7)) << mode;
        EXPECT_TRUE(SameBits(v.GetSpeed(), 5.4321)) << mode;
        EXPECT_TRUE(SameBits(v.Circle1Radius(), 0.3)) << mode;
        EXPECT_TRUE(SameBits(v.Circle2Radius(), 0.04)) << mode;
        EXPECT_TRUE(SameBits(v.GetSymbolZoom(), 1.25)) << mode;
        EXPECT_EQ(v.GetPositionMode(), mode);
        EXPECT_EQ(v.FollowWaypoint(), mode == 2);
        EXPECT_EQ(v.GetSymbolSection(), QStringLiteral("02"));
    }
}

// Adding the declination wraps past north: 359 + 2 = 361, shown as 001.
TEST_F(TrafficDialogs, VesselTypedCourseSpeedAndCircles)
{
    Settings.MagneticDeclination = 2.0;
    Settings.CourseRefLabel = "M";
    Vessel v;
    v.SetPositionMode(2);
    v.SetCourse(359.0);
    TVesselCfgDlg dialog(nullptr, &v);
    EXPECT_EQ(dialog.Edit3->text(), QStringLiteral("001° M"));
    // Read as magnetic, 001 gives 1 - 2 = -1, which wraps to 359, the course the vessel already
    // had. The unit after the number may be left out.
    dialog.Edit3->setText(QStringLiteral("001"));
    // A comma and a point are both taken as the decimal mark, whichever one the display uses:
    // "6,5" here and "2.0" below.
    dialog.Edit4->setText(QStringLiteral("6,5"));
    dialog.Edit1->setText(QStringLiteral("0,5"));
    dialog.Edit2->setText(QStringLiteral("2.0"));
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(v.GetCourse(), 359.0);
    EXPECT_DOUBLE_EQ(v.GetSpeed(), 6.5);
    EXPECT_DOUBLE_EQ(v.Circle1Radius(), 0.5);
    EXPECT_DOUBLE_EQ(v.Circle2Radius(), 2.0);
    EXPECT_TRUE(messages_.Questions().isEmpty());
}

// Ok with one faulty field beside good ones: the dialog stays open on that
// field, says what is wrong with it, and the vessel keeps every value, the
// good fields and the mode clicked beside it included.
TEST_F(TrafficDialogs, VesselOkWithAFaultyFieldChangesNothing)
{
    // True courses without declination keep the typed number and the checked number the same, so
    // the message can quote 400 as typed.
    Settings.CourseRefLabel = "T";
    Settings.MagneticDeclination = 0.0;
    // Three decimals fix how many digits the typed positions below need: "9100000N" is 91° 00.000'
    // N and "18100000W" is 181° 00.000' W, each one degree past its limit.
    Settings.CoordinatesDecPlaces = 3;
    BuildEditMasks(Settings);
    // Each row names its field by a pointer to member, so one loop can drive every control. The
    // texts are UTF-8 and go through fromUtf8 before they are used.
    const struct Case {
        const char* what;
        QLineEdit* TVesselCfgDlg::*field;
        const char* typed;
        const char* message;
    } cases[] = {
        {"91°N in fixo", &TVesselCfgDlg::MaskEdit1, "9100000N", "Latitude inválida"},
        {"longitude", &TVesselCfgDlg::MaskEdit2, "18100000W", "Longitude inválida"},
        {"course", &TVesselCfgDlg::Edit3, "abc", "Rumo: \"abc\" não é um número"},
        {"course", &TVesselCfgDlg::Edit3, "400", "Rumo: 400 fora da faixa de 0 a 360."},
        {"speed", &TVesselCfgDlg::Edit4, "-3", "Velocidade: -3 deve ser maior ou igual a 0."},
        {"vector", &TVesselCfgDlg::Edit6, "2 dias", "Extensor: \"2 dias\" não é um número"},
        {"circle", &TVesselCfgDlg::Edit1, "-1", "Círculo 1 (raio): -1 deve ser maior ou igual a 0."},
        {"circle", &TVesselCfgDlg::Edit2, "x", "Círculo 2 (raio): \"x\" não é um número"},
        {"zoom", &TVesselCfgDlg::Edit9, "0", "fator escala: 0 deve ser maior que 0."},
    };
    // Each case starts from a new vessel and dialog, because the end of the loop body applies the
    // mended values.
    for (const Case& c : cases) {
        Vessel v;
        // The vessel starts in mode 2 so that the click on "fixo" below is a real change, which a
        // refused Ok must not carry over.
        v.SetPositionMode(2);
        v.SetPosition(-22.5, -43.25, 4);
        v.SetCourse(100.0);
        v.SetSpeed(5.0);
        v.SetCircle1Radius(0.3);
        v.SetSymbolZoom(1.5);
        v.SetVectorSeconds(60);
        v.SetContact(QStringLiteral("PY1234"));
        // Snapshot of what the dialog could change, the contact and the mode included. Exact
        // comparison is right here, since a refused Ok writes nothing and so rounds nothing.
        const auto state = [&v] {
            double lat = 0, lon = 0;
            v.GetPositionDegrees(lat, lon);
            return std::make_tuple(lat, lon, v.GetCourse(), v.GetSpeed(), v.Circle1Radius(), v.Circle2Radius(),
                                   v.GetSymbolZoom(), v.GetVectorSeconds(), v.GetPositionMode(), v.GetContact());
        };
        const auto before = state();
        TVesselCfgDlg dialog(nullptr, &v);
        // The dialog has to be shown, since isVisible() is how the test tells whether Ok closed
        // it.
        dialog.show();
        // This also enables the latitude and longitude boxes, which the first two cases type into.
        dialog.RadioButton3->click(); // "fixo"
        dialog.Edit4->setText(QStringLiteral("8"));
        dialog.Edit7->setText(QStringLiteral("PY9999"));
        QLineEdit* field = dialog.*c.field;
        // Set after the good fields, so in the speed case it replaces the 8 typed above with the
        // faulty -3.
        field->setText(QString::fromUtf8(c.typed));
        messages_.Clear();
        dialog.Button1->click();
        EXPECT_TRUE(dialog.isVisible()) << c.what << ": the dialog stays open";
        // focusWidget() gives the child that last received the focus inside the dialog, so this
        // doesn't depend on the window being active on an offscreen platform.
        EXPECT_EQ(dialog.focusWidget(), field) << c.what;
        // Exactly one message: checking stops at the first faulty field. The ASSERT also ends the
        // test before [0] is read from an empty list.
        ASSERT_EQ(messages_.Questions().size(), 1) << c.what;
        EXPECT_TRUE(messages_.Questions()[0].text.contains(QString::fromUtf8(c.message)))
            << messages_.Questions()[0].text.toStdString();
        EXPECT_EQ(state(), before) << c.what << ": nothing taken";
        // mended, Ok takes all of it
        dialog.Edit4->setText(QStringLiteral("8"));
        // Each replacement is valid for its field: 23° 00.000' S, 043° 00.000' W, and 1, which
        // lies inside the range of each of the other fields.
        field->setText(dialog.*c.field == dialog.MaskEdit1   ? QStringLiteral("2300000S")
                       : dialog.*c.field == dialog.MaskEdit2 ? QStringLiteral("04300000W")
                                                               : QStringLiteral("1"));
        dialog.Button1->click();
        EXPECT_FALSE(dialog.isVisible()) << c.what;
        // In the speed case the mended field is Edit4 itself, whose 8 was just overwritten by 1.
        EXPECT_DOUBLE_EQ(v.GetSpeed(), c.field == &TVesselCfgDlg::Edit4 ? 1.0 : 8.0) << c.what;
        // The mode clicked before the refused Ok was kept by the dialog and is applied now.
        EXPECT_EQ(v.GetPositionMode(), 1) << c.what;
        EXPECT_EQ(v.GetContact(), QStringLiteral("PY9999")) << c.what;
    }
}

TEST_F(TrafficDialogs, VesselModeButtonsCoupleThePositionAndWpt)
{
    Vessel v;
    v.SetPositionMode(2);
    v.SetFollowWaypoint(true);
    TVesselCfgDlg dialog(nullptr, &v);
    EXPECT_TRUE(dialog.RadioButton1->isChecked());
    EXPECT_TRUE(dialog.CheckBox4->isEnabled());
    EXPECT_TRUE(dialog.CheckBox4->isChecked());
    // Choosing the fixed position opens the position controls and both disables and unticks the
    // waypoint box, because following a waypoint belongs to mode 2 alone.
    dialog.RadioButton3->click();
    EXPECT_TRUE(dialog.MaskEdit1->isEnabled());
    EXPECT_TRUE(dialog.Button6->isEnabled());
    EXPECT_FALSE(dialog.CheckBox4->isEnabled());
    EXPECT_FALSE(dialog.CheckBox4->isChecked());
    // Going back closes the position boxes and makes the waypoint box available again.
    dialog.RadioButton1->click();
    EXPECT_FALSE(dialog.MaskEdit2->isEnabled());
    EXPECT_TRUE(dialog.CheckBox4->isEnabled());
    dialog.CheckBox4->click();
    // RadioButton2 stands for mode 4. Leaving mode 2 must clear the waypoint box, or Ok would
    // store a follow flag in a mode that doesn't offer it.
    dialog.RadioButton2->click();
    EXPECT_FALSE(dialog.CheckBox4->isChecked());
    dialog.Button1->click();
    EXPECT_EQ(v.GetPositionMode(), 4);
    EXPECT_FALSE(v.FollowWaypoint());
}

TEST_F(TrafficDialogs, VesselSymbolListAndVectorBox)
{
    Vessel v;
    v.LoadSymbolOutline(QStringLiteral("01"), SymbolsFile());
    TVesselCfgDlg dialog(nullptr, &v);
    const QStringList sections = GetPrivateProfileSectionNames(SymbolsFile());
    // One row for each section of the file. The row checks below use a section's index as its row,
    // so a different count ends the test here.
    ASSERT_EQ(dialog.ListBox1->count(), sections.size());
    EXPECT_EQ(dialog.ListBox1->currentRow(), static_cast<int>(sections.indexOf(QStringLiteral("01"))));
    // Button3 opens the hull dialog, which applies only to a vector symbol; with an outline chosen
    // it stays off.
    EXPECT_FALSE(dialog.Button3->isEnabled());
    // rows as tall as their symbols
    const QModelIndex first = dialog.ListBox1->model()->index(0, 0);
    QStyleOptionViewItem option;
    // The delegate is asked directly, without showing the list; it has to give the height that the
    // loaded symbol itself needs.
    EXPECT_EQ(dialog.ListBox1->itemDelegate()->sizeHint(option, first).height(),
              LoadSymbolRow(sections[0], SymbolsFile()).RowHeight());
    // Ticking the vector box swaps the two ways of choosing a symbol: the list loses its selection
    // and is disabled, and the hull button comes on.
    dialog.CheckBox3->click();
    EXPECT_FALSE(dialog.ListBox1->isEnabled());
    EXPECT_TRUE(dialog.Button3->isEnabled());
    EXPECT_TRUE(dialog.ListBox1->selectedItems().isEmpty());
    dialog.Button1->click();
    EXPECT_TRUE(v.IsVectorSymbol());
    // a vector vessel opens with the box ticked and the list off
    TVesselCfgDlg again(nullptr, &v);
    EXPECT_TRUE(again.CheckBox3->isChecked());
    EXPECT_FALSE(again.ListBox1->isEnabled());
    // The list is disabled while the box is ticked, so it is unticked before a row is chosen.
    again.CheckBox3->click();
    again.ListBox1->setCurrentRow(2);
    again.Button1->click();
    // The vessel is expected to hold at most the first three characters of the section name; a
    // shorter name passes through left(3) whole.
    EXPECT_EQ(v.GetSymbolSection(), sections[2].left(3));
}

TEST_F(TrafficDialogs, HullOkSurvivesCancelAndClearsOwnAisSize)
{
    Vessel v;
    v.SetVectorWidthMeters(3.333);
    v.SetVectorHeightMeters(10.0);
    // The section ".." without a file makes this a vector vessel. Otherwise Button3 would be
    // disabled, and click() on a disabled button does nothing.
    v.LoadSymbolOutline(QStringLiteral(".."), QString());
    Nmea nmea;
    // Non-zero on purpose, so the zeros checked after the hull's Ok can only come from the dialog.
    nmea.VdoDimensions = {5, 5, 2, 2};
    TVesselCfgDlg dialog(nullptr, &v);
    dialog.OwnNmea = [&nmea] { return &nmea; };
    // Takes the place of running the hull dialog modally: the callback gets the filled dialog,
    // works its controls and returns its result, which decides whether the vessel dialog takes the
    // values.
    dialog.RunHullDialog = [](TVectorVesselCfgDlg& hull) {
        EXPECT_EQ(hull.Edit1->text(), DisplayDecimalPoint(QStringLiteral("3.33 m")));
        hull.Edit1->setText(QStringLiteral("6,5"));
        // Antenna offsets may be negative, unlike the beam and the length, which must be above 0.
        hull.Edit3->setText(QStringLiteral("-1.2"));
        hull.Button1->click();
        return hull.result();
    };
    dialog.Button3->click();
    // Cancelling the vessel dialog doesn't undo the hull: its values were written to the vessel
    // when the hull dialog's own Ok returned.
    dialog.Button2->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(v.GetVectorWidthMeters(), 6.5);
    // The length was not edited, so it stays 10.0 exactly.
    EXPECT_DOUBLE_EQ(v.GetVectorHeightMeters(), 10.0);
    EXPECT_DOUBLE_EQ(v.AntennaOffsetX(), -1.2);
    EXPECT_DOUBLE_EQ(v.AntennaOffsetY(), 0.0);
    // A new hull makes the size held for the own ship's AIS obsolete, so accepting the hull dialog
    // zeroes all four dimensions.
    EXPECT_EQ(nmea.VdoDimensions, (std::array<int, 4>{0, 0, 0, 0}));
    // cancelled: nothing taken
    dialog.RunHullDialog = [](TVectorVesselCfgDlg& hull) {
        hull.Edit1->setText(QStringLiteral("99"));
        hull.Button2->click();
        return hull.result();
    };
    dialog.Button3->click();
    EXPECT_DOUBLE_EQ(v.GetVectorWidthMeters(), 6.5);
}

TEST_F(TrafficDialogs, HullOpenAndOkKeepsUnroundedValues)
{
    TVectorVesselCfgDlg hull(nullptr);
    hull.BeamMeters = 3.333;
    hull.LengthMeters = 10.126;
    hull.AntennaOffsetX = -0.005;
    hull.AntennaOffsetY = 1.0;
    // The dialog is never shown in this test, so the call that fills the texts from the four
    // values is made by hand. It must follow the assignments.
    hull.FormShow();
    hull.Button1->click();
    EXPECT_EQ(hull.result(), QDialog::Accepted);
    // The texts carry two decimals (3.333 reads "3.33 m"), so equality here means that untouched
    // fields were not read back. The same goes for 10.126 and -0.005.
    EXPECT_DOUBLE_EQ(hull.BeamMeters, 3.333);
    EXPECT_DOUBLE_EQ(hull.LengthMeters, 10.126);
    EXPECT_DOUBLE_EQ(hull.AntennaOffsetX, -0.005);
    EXPECT_TRUE(messages_.Questions().isEmpty());
    // a hull the own ship was never given (0 m) is no refusal while its texts stand
    TVectorVesselCfgDlg blank(nullptr);
    blank.FormShow();
    // A typed 0 is refused as a beam, but the 0 shown here was not edited, so it isn't checked and
    // Ok goes through.
    blank.Button1->click();
    EXPECT_EQ(blank.result(), QDialog::Accepted);
}

// The vessel dialog's "cfg" with a faulty field: the hull dialog stays open on
// it, and the vessel keeps its hull, the good fields typed beside it included.
TEST_F(TrafficDialogs, HullOkWithAFaultyFieldChangesNothing)
{
    const struct Case {
        QLineEdit* TVectorVesselCfgDlg::*field;
        const char* typed;
        const char* message;
    } cases[] = {
        {&TVectorVesselCfgDlg::Edit2, "12x", "Comprimento: \"12x\" não é um número"},
        {&TVectorVesselCfgDlg::Edit1, "-4", "Boca: -4 deve ser maior que 0."},
        {&TVectorVesselCfgDlg::Edit1, "0", "Boca: 0 deve ser maior que 0."},
        {&TVectorVesselCfgDlg::Edit3, ".", "Offset da Antena X: \".\" não é um número"},
    };
    for (const Case& c : cases) {
        Vessel v;
        v.SetVectorWidthMeters(3.0);
        v.SetVectorHeightMeters(10.0);
        v.SetAntennaOffsetX(0.5);
        v.LoadSymbolOutline(QStringLiteral(".."), QString());
        TVesselCfgDlg dialog(nullptr, &v);
        // Set inside the callback, because the hull dialog exists only while Button3's click is
        // being handled.
        bool stayed = false;
        dialog.RunHullDialog = [&](TVectorVesselCfgDlg& hull) {
            hull.show();
            // A good value beside the faulty one. The vessel's Y offset must still be 0 at the
            // end, which shows that valid fields aren't applied one by one.
            hull.Edit4->setText(QStringLiteral("2"));
            QLineEdit* field = hull.*c.field;
            field->setText(QString::fromUtf8(c.typed));
            messages_.Clear();
            hull.Button1->click();
            stayed = hull.isVisible();
            EXPECT_EQ(hull.focusWidget(), field) << c.typed;
            EXPECT_EQ(messages_.Questions().size(), 1) << c.typed;
            // ASSERT macros return void and can't be used in a callback that returns a result, so
            // this test guards the access to the first message.
            if (!messages_.Questions().isEmpty()) {
                EXPECT_TRUE(messages_.Questions()[0].text.contains(QString::fromUtf8(c.message)))
                    << messages_.Questions()[0].text.toStdString();
            }
            hull.Button2->click(); // the user gives up
            return hull.result();
        };
        dialog.Button3->click();
        EXPECT_TRUE(stayed) << c.typed << ": the hull dialog stays open";
        // The hull dialog saw a refused Ok and then a cancel; neither may leave anything behind in
        // the vessel.
        EXPECT_DOUBLE_EQ(v.GetVectorWidthMeters(), 3.0) << c.typed;
        EXPECT_DOUBLE_EQ(v.GetVectorHeightMeters(), 10.0) << c.typed;
        EXPECT_DOUBLE_EQ(v.AntennaOffsetX(), 0.5) << c.typed;
        EXPECT_DOUBLE_EQ(v.AntennaOffsetY(), 0.0) << c.typed;
    }
}

TEST_F(TrafficDialogs, HullPreviewPicture)
{
    TVectorVesselCfgDlg hull(nullptr);
    hull.BeamMeters = 5.0;
    hull.LengthMeters = 10.0;
    hull.AntennaOffsetX = 1.0;
    hull.AntennaOffsetY = 2.0;
    QImage image(200, 100, QImage::Format_RGB32);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        hull.PaintPreview(painter, image.size());
    }
    const QRgb red = qRgb(255, 0, 0);
    // The scale here works out at 6 pixels to the metre around the centre (60, 50). The 5 m beam
    // spans 30 pixels, from x = 45 to 75, and the 10 m length spans 60, which puts the stern at y
    // = 80.
    EXPECT_EQ(image.pixel(45, 55), red);  // port side
    EXPECT_EQ(image.pixel(75, 55), red);  // starboard side
    EXPECT_EQ(image.pixel(60, 80), red);  // stern
    // The antenna lies 1 m to starboard and 2 m ahead of the centre: 60 + 1 * 6 = 66, and 50 - 2 *
    // 6 = 38, as y grows downwards in the image.
    EXPECT_EQ(image.pixel(66, 38), red);  // the antenna's cross
    // Counts the red pixels in the 9 by 9 square around (60, 50). Asking for more than 8 of the 81
    // allows for small differences in how a circle is rasterised.
    int circle = 0; // the centre's circle
    for (int y = 46; y <= 54; ++y)
        for (int x = 56; x <= 64; ++x)
            circle += image.pixel(x, y) == red && !(x == 45 || x == 75);
    EXPECT_GT(circle, 8);
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 0));
    // no beam: the black box alone
    hull.BeamMeters = 0.0;
    // Filled with white first, so that a black pixel below was really painted by this second call
    // and isn't left from the first picture.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        hull.PaintPreview(painter, image.size());
    }
    int notBlack = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            notBlack += image.pixel(x, y) != qRgb(0, 0, 0);
    EXPECT_EQ(notBlack, 0);
}

TEST_F(TrafficDialogs, VesselPointEditorOpensAtTypedOrVesselPosition)
{
    Vessel v;
    v.SetPositionMode(1);
    v.SetPosition(-22.5, -43.25, 4);
    TVesselCfgDlg dialog(nullptr, &v);
    double askedLat = 0, askedLon = 0;
    // Stands in for the point editor: it receives the starting point by reference, writes the new
    // one into the same variables and returns true for Ok.
    dialog.EditPoint = [&](double& lat, double& lon) {
        askedLat = lat;
        askedLon = lon;
        lat = -23.123456789;
        lon = -44.987654321;
        return true;
    };
    dialog.MaskEdit1->clear(); // a latitude that reads as nothing
    dialog.Button6->click();
    // One unreadable coordinate is enough for the editor to open at the vessel's own position,
    // with both values taken from it.
    EXPECT_DOUBLE_EQ(askedLat, -22.5);
    EXPECT_DOUBLE_EQ(askedLon, -43.25);
    // The edited point reaches the vessel with its nine decimals, so it isn't taken from the
    // rounded texts of the position boxes.
    dialog.Button1->click();
    double lat = 0, lon = 0;
    v.GetPositionDegrees(lat, lon);
    EXPECT_DOUBLE_EQ(lat, -23.123456789);
    EXPECT_DOUBLE_EQ(lon, -44.987654321);
}

TEST_F(TrafficDialogs, VesselCancelNavigationLeavesTheDestination)
{
    WayPoint destination(-22.0, -43.0, 0, QStringLiteral("D"));
    destination.SetActive();
    ActiveWaypoint = &destination;
    Vessel v;
    TVesselCfgDlg dialog(nullptr, &v);
    // There is no chart in this test; cancelling the navigation has to work with a null canvas.
    dialog.Canvas = [] { return nullptr; };
    EXPECT_TRUE(dialog.Button5->isEnabled());
    // One click clears the global destination, takes the active mark off the waypoint and disables
    // the button, as there is nothing left to cancel.
    dialog.Button5->click();
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
    EXPECT_FALSE(destination.IsActive());
    EXPECT_FALSE(dialog.Button5->isEnabled());
}

// ---- the target dialog

TEST_F(TrafficDialogs, TargetOpenAndOkChangesNothing)
{
    // With 0 decimals the position text loses the most, with 3 the least; in both cases an
    // untouched position must stay as it was.
    for (int decimals : {0, 3}) {
        Settings.CoordinatesDecPlaces = decimals;
        BuildEditMasks(Settings);
        auto t = HandTarget(QStringLiteral("ALV1"));
        t->SetVectorSeconds(300);
        // The dialog gets a handle and not a pointer, so it can find out that the target has gone
        // while it is open.
        TTargetCfgDlg dialog(nullptr, t->Handle());
        EXPECT_EQ(dialog.Edit13->text(), DisplayDecimalPoint(QStringLiteral("123.457° T")));
        EXPECT_EQ(dialog.Edit26->text(), DisplayDecimalPoint(QStringLiteral("3.22 nós")));
        EXPECT_FALSE(dialog.PositionEdited());
        EXPECT_EQ(dialog.PageControl1->count(), 1); // no AIS page
        EXPECT_EQ(dialog.ListBox1->currentRow(), 0); // section "00"
        dialog.Button1->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        double lat = 0, lon = 0;
        t->GetPositionDegrees(lat, lon);
        // The texts checked above are rounded, so only an Ok that skips unedited fields leaves
        // these bits unchanged.
        EXPECT_TRUE(SameBits(lat, -22.912345678));
        EXPECT_TRUE(SameBits(lon, -43.154321987));
        EXPECT_TRUE(SameBits(t->GetCourse(), 123.4567));
        EXPECT_TRUE(SameBits(t->GetSpeed(), 3.21987));
        EXPECT_EQ(t->GetName(), QStringLiteral("ALV1"));
        EXPECT_EQ(t->GetVectorSeconds(), 300);
    }
    EXPECT_TRUE(messages_.Questions().isEmpty());
}

TEST_F(TrafficDialogs, TargetUpdatedUnderTheDialogKeepsTheNewValues)
{
    auto t = HandTarget(QStringLiteral("ALV2"));
    TTargetCfgDlg dialog(nullptr, t->Handle());
    // The only edit in this test. The other texts still show the target's state from when the
    // dialog was opened.
    dialog.Edit2->setText(QStringLiteral("visto ao largo"));
    // the cycle updates the target while the dialog is open
    t->SetReportedCourse(200.25);
    t->SetReportedSpeed(7.5);
    t->SetName(QStringLiteral("CORAL"));
    t->SetPosition(-23.0, -44.0);
    // Ok must write just the edited comment. Writing the other texts as well would put back the
    // old course of about 123.457 and the name ALV2 over the newer values.
    dialog.Button1->click();
    EXPECT_DOUBLE_EQ(t->GetCourse(), 200.25);
    EXPECT_DOUBLE_EQ(t->GetSpeed(), 7.5);
    EXPECT_EQ(t->GetName(), QStringLiteral("CORAL"));
    double lat = 0, lon = 0;
    t->GetPositionDegrees(lat, lon);
    EXPECT_DOUBLE_EQ(lat, -23.0);
    EXPECT_EQ(t->GetComment(), QStringLiteral("visto ao largo"));
}

TEST_F(TrafficDialogs, TargetRemovedUnderTheDialogClosesItWithNothingApplied)
{
    auto t = HandTarget(QStringLiteral("ALV3"));
    // Copied while the target is alive; after the reset the handle is all that is left to ask
    // with.
    const TargetHandle handle = t->Handle();
    TTargetCfgDlg dialog(nullptr, handle);
    dialog.Edit5->setText(QStringLiteral("OUTRO"));
    t.reset();
    EXPECT_EQ(ResolveTarget(handle), nullptr);
    // Each of these clicks would normally reach the target. With the handle resolving to null they
    // must do nothing, and Ok ends as a rejection.
    dialog.CheckBox1->click();
    dialog.CheckBox3->click();
    dialog.Button3->click();
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // a new target never takes the old handle
    auto u = HandTarget(QStringLiteral("ALV4"));
    // The new target may well be allocated at the address just freed. Handles must still differ,
    // or an open dialog would start to edit a stranger.
    EXPECT_NE(u->Handle(), handle);
    EXPECT_EQ(ResolveTarget(u->Handle()), u.get());
}

TEST_F(TrafficDialogs, TargetTypedValuesAndEscapeIsOk)
{
    auto t = HandTarget(QStringLiteral("ALV5"));
    TTargetCfgDlg dialog(nullptr, t->Handle());
    dialog.Edit13->setText(QStringLiteral("45,5"));
    dialog.Edit26->setText(QStringLiteral("7.25 nós"));
    // The vector time is kept in whole seconds: 90.9 is cut to 90, not rounded to 91. The unit may
    // stay in the text.
    dialog.Edit6->setText(QStringLiteral("90,9 s"));
    // Sent as key events so that the field's own input filter applies: the slash is refused and
    // the X is appended.
    QTest::keyClicks(dialog.Edit5, QStringLiteral("/X"));
    EXPECT_EQ(dialog.Edit5->text(), QStringLiteral("ALV5X"));
    dialog.show();
    // A QDialog normally rejects on Escape; this one is expected to apply the typed values and
    // accept.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(t->GetCourse(), 45.5);
    EXPECT_DOUBLE_EQ(t->GetSpeed(), 7.25);
    EXPECT_EQ(t->GetVectorSeconds(), 90);
    EXPECT_EQ(t->GetName(), QStringLiteral("ALV5X"));
    EXPECT_TRUE(messages_.Questions().isEmpty());
}

// Ok (or Esc, which is Ok here) with one faulty field beside a new name: the
// dialog stays open on that field, says what is wrong, and the target keeps
// its name and every value.
TEST_F(TrafficDialogs, TargetOkWithAFaultyFieldChangesNothing)
{
    Settings.CoordinatesDecPlaces = 3;
    BuildEditMasks(Settings);
    // The limits show in the messages: a course from 0 to 360, a speed of at least 0, a vector
    // time from 0 to 86400. The last two rows show that a name of blanks, or one made only of
    // question marks, counts as empty.
    const struct Case {
        QLineEdit* TTargetCfgDlg::*field;
        const char* typed;
        const char* message;
        bool escape;
    } cases[] = {
        {&TTargetCfgDlg::Edit13, "abc", "COG: \"abc\" não é um número", false},
        {&TTargetCfgDlg::Edit13, "361", "COG: 361 fora da faixa de 0 a 360.", true},
        {&TTargetCfgDlg::MaskEdit1, "9100000N", "Latitude inválida", false},
        {&TTargetCfgDlg::Edit26, "-1", "SOG: -1 deve ser maior ou igual a 0.", false},
        {&TTargetCfgDlg::Edit6, "-5 s", "Extensor: -5 s fora da faixa de 0 a 86400.", false},
        {&TTargetCfgDlg::Edit5, "  ", "Nome: o nome não pode ficar em branco.", false},
        {&TTargetCfgDlg::Edit5, "???", "Nome: o nome não pode ficar em branco.", true},
    };
    for (const Case& c : cases) {
        auto t = HandTarget(QStringLiteral("ALV8"));
        // HandTarget doesn't set the vector time, so the starting value is read here for the
        // comparison at the end.
        const int seconds = t->GetVectorSeconds();
        TTargetCfgDlg dialog(nullptr, t->Handle());
        dialog.show();
        dialog.Edit5->setText(QStringLiteral("NOVO NOME"));
        // A valid edit next to the faulty field; the comment must still be empty after the refused
        // Ok.
        dialog.Edit2->setText(QStringLiteral("visto"));
        QLineEdit* field = dialog.*c.field;
        field->setText(QString::fromUtf8(c.typed));
        messages_.Clear();
        if (c.escape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.Button1->click();
        EXPECT_TRUE(dialog.isVisible()) << c.typed << ": the dialog stays open";
        EXPECT_EQ(dialog.focusWidget(), field) << c.typed;
        ASSERT_EQ(messages_.Questions().size(), 1) << c.typed;
        EXPECT_TRUE(messages_.Questions()[0].text.contains(QString::fromUtf8(c.message)))
            << messages_.Questions()[0].text.toStdString();
        EXPECT_EQ(t->GetName(), QStringLiteral("ALV8")) << c.typed;
        EXPECT_TRUE(t->GetComment().isEmpty()) << c.typed;
        double lat = 0, lon = 0;
        t->GetPositionDegrees(lat, lon);
        EXPECT_TRUE(SameBits(lat, -22.912345678)) << c.typed;
        EXPECT_TRUE(SameBits(t->GetCourse(), 123.4567)) << c.typed;
        EXPECT_TRUE(SameBits(t->GetSpeed(), 3.21987)) << c.typed;
        EXPECT_EQ(t->GetVectorSeconds(), seconds) << c.typed;
        dialog.hide();
    }
}

TEST_F(TrafficDialogs, TargetPositionTypedCountsOnlyWhenEdited)
{
    auto t = HandTarget(QStringLiteral("ALV6"));
    TTargetCfgDlg dialog(nullptr, t->Handle());
    // 23° 30.000' S, which is -(23 + 30 / 60) = -23.5. The tolerance is for the conversion from
    // minutes.
    dialog.MaskEdit1->setText(QStringLiteral("2330000S"));
    EXPECT_TRUE(dialog.PositionEdited());
    dialog.Button1->click();
    double lat = 0, lon = 0;
    t->GetPositionDegrees(lat, lon);
    EXPECT_NEAR(lat, -23.5, 1e-9);
    // The latitude and longitude are taken separately: the longitude box wasn't edited, so its
    // full value survives an Ok that changes the latitude.
    EXPECT_TRUE(SameBits(lon, -43.154321987));
}

TEST_F(TrafficDialogs, TargetTrailSwitchesAtOnce)
{
    auto t = HandTarget(QStringLiteral("ALV7"));
    TTargetCfgDlg dialog(nullptr, t->Handle());
    EXPECT_FALSE(t->TrailEnabled());
    // The trail box acts on the target directly, without waiting for Ok.
    dialog.CheckBox1->click();
    EXPECT_TRUE(t->TrailEnabled());
}

TEST_F(TrafficDialogs, RecordingIntoASanitisedFreeFileAndViewingIt)
{
    auto t = HandTarget(QStringLiteral("S/Y MOMO"));
    const QDateTime moment(QDate(2026, 7, 21), QTime(14, 5, 9));
    // a file of the name the recording would take exists already
    const QString taken = TargetRecordingFile(*t, moment);
    EXPECT_EQ(QFileInfo(taken).absolutePath(), QDir(data_).filePath(QStringLiteral("Tracks")));
    EXPECT_FALSE(QFileInfo(taken).fileName().contains(u'/'));
    EXPECT_TRUE(QFileInfo(taken).fileName().endsWith(QStringLiteral("_260721140509.trk")));
    QDir().mkpath(QFileInfo(taken).absolutePath());
    {
        QFile f(taken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Known contents, read again at the end of the test, to show that the recording didn't
        // overwrite this file.
        f.write("kept\r\n");
    }
    TrackDialogSpy spy;
    // Installs the spy and keeps the handler that was there. It has to be put back before the spy
    // goes out of scope, or the program would be left with a dangling pointer.
    ObjectDialogs* before = SetObjectDialogs(&spy);
    {
        TTargetCfgDlg dialog(nullptr, t->Handle());
        // With the clock fixed at the same moment, the dialog first arrives at the name already
        // taken and has to choose another in the same folder.
        dialog.Now = [moment] { return moment; };
        EXPECT_FALSE(dialog.Button3->isEnabled());
        dialog.CheckBox3->click();
        ASSERT_TRUE(t->RecordedTrack());
        EXPECT_TRUE(dialog.Button3->isEnabled());
        const QString file = t->RecordedTrack()->GetFileName();
        EXPECT_NE(file, taken);
        EXPECT_EQ(QFileInfo(file).absolutePath(), QFileInfo(taken).absolutePath());
        // Only the file name is cleaned up; the track keeps the target's name with its slash.
        EXPECT_EQ(t->RecordedTrack()->GetName(), QStringLiteral("S/Y MOMO"));
        EXPECT_TRUE(t->RecordedTrack()->IsVisible());
        // the target's updates record into it
        t->UpdateTrail(1.0);
        EXPECT_GE(t->RecordedTrack()->RecordCount(), 1);
        dialog.Button3->click();
        EXPECT_EQ(spy.opened, t->RecordedTrack());
        // The track dialog opens at the newest point, so the index is the record count less one.
        EXPECT_EQ(spy.index, t->RecordedTrack()->RecordCount() - 1);
        // The second click stops the recording: the target lets go of its track, while the file
        // stays on disk.
        dialog.CheckBox3->click();
        EXPECT_EQ(t->RecordedTrack(), nullptr);
        EXPECT_FALSE(dialog.Button3->isEnabled());
        EXPECT_TRUE(QFile::exists(file));
        dialog.Button1->click();
    }
    SetObjectDialogs(before);
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("kept\r\n"));
}

TEST_F(TrafficDialogs, RecordingThatCannotStartUnticksAndSaysSo)
{
    // the data folder's Tracks is a file: no folder can be made there
    QFile blocker(QDir(data_).filePath(QStringLiteral("Tracks")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    auto t = HandTarget(QStringLiteral("ALV8"));
    TTargetCfgDlg dialog(nullptr, t->Handle());
    // The click ticks the box, starting the recording fails, and the dialog has to take the tick
    // off again and give one message.
    dialog.CheckBox3->click();
    EXPECT_FALSE(dialog.CheckBox3->isChecked());
    EXPECT_FALSE(dialog.Button3->isEnabled());
    EXPECT_EQ(t->RecordedTrack(), nullptr);
    ASSERT_EQ(messages_.Questions().size(), 1);
    EXPECT_FALSE(messages_.Questions()[0].text.isEmpty());
}

TEST_F(TrafficDialogs, AisTargetWithoutStaticData)
{
    Target t;
    t.IsAis = true;
    t.Identifier = QStringLiteral("246397000");
    t.PositionValid = true;
    t.SetReportedCourse(10.5);
    t.SetReportedSpeed(12.25);
    // This status and the device type below are marked valid but have no entry in their lists, so
    // the boxes must show no choice instead of a wrong one.
    t.NavStatus = 11;
    t.NavStatusValid = true;
    t.EpfdType = 8;
    t.EpfdTypeValid = true;
    t.SetTimeText(QStringLiteral("21/07/2026 10:00:05"));
    TTargetCfgDlg dialog(nullptr, t.Handle());
    ASSERT_EQ(dialog.PageControl1->count(), 2);
    // For an AIS target the dialog opens on the AIS page, and the symbol choice is switched off
    // and left empty.
    EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.TabSheet4);
    EXPECT_FALSE(dialog.GroupBox2->isEnabled());
    EXPECT_EQ(dialog.ListBox1->count(), 0);
    EXPECT_EQ(dialog.Edit18->text(), QStringLiteral("246397000"));
    EXPECT_EQ(dialog.Edit21->text(), DisplayDecimalPoint(QStringLiteral("10.500° T")));
    EXPECT_EQ(dialog.Edit22->text(), DisplayDecimalPoint(QStringLiteral("12.25 nós")));
    EXPECT_EQ(dialog.Edit23->text(), QStringLiteral("21/07/2026 10:00:05"));
    EXPECT_FALSE(dialog.Edit19->text().isEmpty());
    // Fields that were never reported stay blank; a 0 or a default text would look like received
    // data.
    for (QLineEdit* empty : {dialog.Edit12, dialog.Edit11, dialog.Edit15, dialog.Edit16, dialog.Edit17, dialog.Edit9,
                             dialog.Edit24, dialog.Edit25, dialog.Edit10, dialog.Edit14})
        EXPECT_TRUE(empty->text().isEmpty()) << empty->text().toStdString();
    EXPECT_EQ(dialog.ComboBox3->currentIndex(), -1); // status 11 has no entry
    EXPECT_EQ(dialog.ComboBox2->currentIndex(), -1); // nor a fixing device 8
    EXPECT_EQ(dialog.ComboBox4->currentIndex(), -1);
    EXPECT_FALSE(dialog.ComboBox4->isEnabled());
    EXPECT_TRUE(dialog.Edit9->isReadOnly());
}

TEST_F(TrafficDialogs, RateOfTurnAndHeadingTexts)
{
    const struct {
        // The sign picks the arrow: positive gives >>, negative <<. Zero gets no arrow, but the
        // space after the degree sign stays.
        double turn;
        const char* text;
    } cases[] = {{12.34, "12.3° >>"}, {-4.0, "-4.0° <<"}, {0.0, "0.0° "}};
    for (const auto& c : cases) {
        Target t;
        t.IsAis = true;
        t.RateOfTurn = c.turn;
        t.RateOfTurnValid = true;
        // The heading is cut to whole degrees: 7.9 gives 007, not 008.
        t.SetReportedHeading(7.9);
        t.HeadingValid = true;
        const TargetAisPage p = TargetAisPageOf(t);
        EXPECT_EQ(p.rateOfTurn, DisplayDecimalPoint(QString::fromUtf8(c.text)));
        EXPECT_EQ(p.heading, QStringLiteral("007° T"));
    }
}

// ---- the AIS page of real traffic beside gpsdecode

TEST_F(TrafficDialogs, HakefjordAisPagesEqualGpsdecodeStaticFields)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    const QString gpsdecode = QStandardPaths::findExecutable(QStringLiteral("gpsdecode"));
    if (gpsdecode.isEmpty())
        GTEST_SKIP() << "no gpsdecode (scripts/setup installs gpsd-clients)";
    const QString log = raw + "/Hakefjord.log";
    QProcess peer;
    peer.setStandardInputFile(log);
    peer.start(gpsdecode, {QStringLiteral("-j")});
    ASSERT_TRUE(peer.waitForFinished(120000));
    // the last value gpsd gave each MMSI for each static field
    std::map<std::uint32_t, std::map<QString, QString>> expected;
    for (const QByteArray& line : peer.readAllStandardOutput().split('\n')) {
        // A line that isn't valid JSON gives an empty object, whose type reads as 0, so the check
        // below skips it.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const int type = o.value(QLatin1String("type")).toInt();
        // Types 5 and 24 are the AIS messages that carry static ship data.
        if (type != 5 && type != 24)
            continue;
        auto& fields = expected[static_cast<std::uint32_t>(o.value(QLatin1String("mmsi")).toDouble())];
        // An empty text doesn't replace an earlier one, so a name once received is kept.
        for (const char* key : {"shipname", "callsign", "destination", "eta"})
            if (o.contains(QLatin1String(key)) && !o.value(QLatin1String(key)).toString().isEmpty())
                fields[QLatin1String(key)] = o.value(QLatin1String(key)).toString();
        if (o.contains(QLatin1String("shiptype")))
            fields[QStringLiteral("shiptype")] = QString::number(o.value(QLatin1String("shiptype")).toInt());
        // An IMO number of 0 means none was given. The 'f' format with no decimals avoids an
        // exponent, which the default six digits would give for a seven-digit number.
        if (o.contains(QLatin1String("imo")) && o.value(QLatin1String("imo")).toDouble() != 0)
            fields[QStringLiteral("imo")] = QString::number(o.value(QLatin1String("imo")).toDouble(), 'f', 0);
        // Zero draught also means not given. The 'g' format drops trailing zeros, so 5.0 is
        // compared as 5.
        if (o.contains(QLatin1String("draught")) && o.value(QLatin1String("draught")).toDouble() != 0)
            fields[QStringLiteral("draught")] = QString::number(o.value(QLatin1String("draught")).toDouble(), 'g', 15);
    }
    // the targets as the program keeps them, by MMSI
    std::map<std::uint32_t, std::unique_ptr<Target>> targets;
    for (const aistest::LogPayload& p : aistest::ReadLogPayloads(log)) {
        if (p.own)
            continue;
        const auto message =
            Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()), std::max(p.fillBits, 0));
        if (!message)
            continue;
        // Each message is decoded into an empty target first and merged afterwards, so that one
        // report can be told apart from what is already known of the ship.
        Target scratch;
        if (!Ais::UpdateTarget(message.get(), &scratch))
            continue;
        auto it = targets.find(scratch.Mmsi);
        if (it == targets.end()) {
            // Not each message may start a target. One that may not is dropped if its MMSI is
            // still unknown, but is merged below once the target exists.
            if (!Target::ReportCreatesTarget(scratch, message->MessageId))
                continue;
            it = targets.emplace(scratch.Mmsi, std::make_unique<Target>()).first;
            it->second->SetName(scratch.Identifier.toQString());
        }
        it->second->TakeAisReport(scratch, message->MessageId);
    }
    // The number of distinct ships this log gives. A change in decoding, or in which messages
    // create a target, shows up here first.
    ASSERT_EQ(targets.size(), 37u);
    int compared = 0;
    for (const auto& [mmsi, target] : targets) {
        const auto e = expected.find(mmsi);
        // Ships for which gpsd printed no static message have nothing to compare with.
        if (e == expected.end())
            continue;
        TTargetCfgDlg dialog(nullptr, target->Handle());
        ASSERT_TRUE(dialog.Edit9) << mmsi;
        const auto& f = e->second;
        // A field gpsd never gave reads as an empty text, which is also what the dialog shows for
        // it.
        const auto field = [&](const char* key) {
            const auto it = f.find(QLatin1String(key));
            return it == f.end() ? QString() : it->second;
        };
        EXPECT_EQ(dialog.Edit18->text(), QString::number(mmsi));
        EXPECT_EQ(dialog.Edit9->text(), field("shipname")) << mmsi;
        EXPECT_EQ(dialog.Edit12->text(), field("callsign")) << mmsi;
        EXPECT_EQ(dialog.Edit10->text(), field("destination")) << mmsi;
        EXPECT_EQ(dialog.Edit11->text(), field("imo")) << mmsi;
        EXPECT_EQ(dialog.Edit15->text(),
                  field("draught").isEmpty() ? QString() : DisplayDecimalPoint(field("draught")) + QStringLiteral(" m"))
            << mmsi;
        // A missing type converts to 0 and so falls outside 10 to 99, where no entry is selected.
        // Inside that range the list index equals the type number.
        const int type = field("shiptype").toInt();
        EXPECT_EQ(dialog.ComboBox4->currentIndex(), type >= 10 && type <= 99 ? type : -1) << mmsi;
        if (type >= 10 && type <= 99) {
            EXPECT_TRUE(dialog.ComboBox4->currentText().startsWith(QString::number(type) + QStringLiteral(" - ")));
        }
        const QString eta = field("eta"); // "MM-DDThh:mmZ"
        // The length checks keep the slices inside both texts. A shown "22/07/yyyy 19:00:00" is
        // rearranged to "07-22T19:00"; the year and the seconds are left out because gpsd's text
        // has neither.
        if (eta.size() >= 11 && dialog.Edit14->text().size() >= 16) {
            const QString shown = dialog.Edit14->text(); // "dd/mm/yyyy hh:nn:ss"
            EXPECT_EQ(shown.mid(3, 2) + u'-' + shown.mid(0, 2) + u'T' + shown.mid(11, 5), eta.left(11)) << mmsi;
        }
        ++compared;
        // One ship is also checked against fixed texts, so an error shared with gpsd's output
        // wouldn't pass unnoticed. The two spaces inside the destination must be kept.
        if (mmsi == 246397000) {
            EXPECT_EQ(dialog.Edit9->text(), QStringLiteral("CORAL MILLEPORA"));
            EXPECT_EQ(dialog.Edit10->text(), QStringLiteral("PORVOO  FIN"));
            EXPECT_TRUE(dialog.Edit14->text().startsWith(QStringLiteral("22/07/")));
            EXPECT_TRUE(dialog.Edit14->text().endsWith(QStringLiteral(" 19:00:00")));
        }
    }
    // Without this the test would pass with nothing compared, for instance if gpsdecode printed no
    // static messages.
    EXPECT_GT(compared, 0);
}
