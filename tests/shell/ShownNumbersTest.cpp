// Numbers the user reads carry the decimal mark of the user's locale; what the
// program stores keeps the point whatever the locale.
#include "config/Settings.h"
#include "config/SettingsKeys.h"
#include "config/SettingsTable.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "platform/TypedEntry.h"
#include "shell/CsvWaypoints.h"
#include "view/RadarPlot.h"
#include "vector/S57FeatureTexts.h"
#include "vector/View3DControls.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the same text maker under the C locale and under Brazilian Portuguese and compares the two
// results. Text pairs a name for the failure trace with a function, so that the text is made while
// InLocale has the chosen locale in force. Texts for the user must differ in the decimal mark
// alone; texts for storage must not differ at all.
struct Text
{
    const char* what;
    std::function<QString()> make;
};

QString InLocale(const QLocale& locale, const std::function<QString()>& make)
{
    // A default-constructed QLocale copies the current default, so it has to be made before
    // setDefault changes it.
    const QLocale before;
    QLocale::setDefault(locale);
    const QString text = make();
    QLocale::setDefault(before);
    return text;
}

class ShownNumbers : public ::testing::Test
{
protected:
    void SetUp() override { FillSettingsDefaults(Settings); }
    void TearDown() override { ResetSettings(Settings); }
    const QLocale brazil{QLocale::Portuguese, QLocale::Brazil};
};

} // namespace

TEST_F(ShownNumbers, ShownTextsTakeTheCommaUnderPortuguese)
{
    Camera3D camera;
    camera.Set({12.5f, 3.0f, -4.25f}, {0.5f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    RadarPlot radar;
    radar.RangeTenths = 2.5;
    // The lambdas hold camera and radar by reference and are called within this test, while both
    // still exist.
    const Text shown[] = {
        {"coordinate of a list", [] { return DisplayCoordinate(Latitude(57.05125), 3); }},
        {"graticule label", [] { return DisplayCoordinate(Longitude(-135.3375), 2, true); }},
        {"feature query node", [] { return S57NodeLine(57.05125, -135.3375, 12.5, 0.25, 45); }},
        {"3-D view caption", [&] { return View3DCaption(camera); }},
        {"radar range", [&] { return radar.RangeText(); }},
    };
    for (const Text& t : shown) {
        SCOPED_TRACE(t.what);
        const QString c = InLocale(QLocale::c(), t.make);
        const QString portuguese = InLocale(brazil, t.make);
        EXPECT_TRUE(c.contains(u'.')) << c.toStdString();
        EXPECT_FALSE(portuguese.contains(u'.')) << portuguese.toStdString();
        // The whole text is compared, so a group separator or a further point left in place would
        // fail too.
        EXPECT_EQ(portuguese, QString(c).replace(u'.', u','));
    }
    // 0.05125 degrees times 60 is 3.075 minutes, shown with three decimals and a comma.
    EXPECT_EQ(InLocale(brazil, [] { return DisplayCoordinate(Latitude(57.05125), 3); }), QString::fromUtf8("57°03,075' N"));
    // 2.5 tenths of a mile read as 0,25.
    EXPECT_EQ(InLocale(brazil, [&] { return radar.RangeText(); }), QStringLiteral("0,25 M"));
    EXPECT_EQ(InLocale(brazil, [] { return TypedRangeProblem(QStringLiteral("Fator"), QStringLiteral("9"), 0.5, 2.5); }),
              QStringLiteral("Fator: 9 fora da faixa de 0,5 a 2,5."));
}

TEST_F(ShownNumbers, StoredTextsKeepThePointUnderPortuguese)
{
    const CsvWaypoint w{QStringLiteral("001"), -23.5, -46.25, 0.1, 0.25};
    const Text stored[] = {
        {"settings value", [] { return SettingsFixed(0.05); }},
        {"coordinate read out with its own mark", [] { return Latitude(57.05125).Format(3); }},
        {"waypoint line for spreadsheets", [&] { return CsvWaypointLine(w, QStringLiteral(".")); }},
    };
    for (const Text& t : stored) {
        SCOPED_TRACE(t.what);
        const QString c = InLocale(QLocale::c(), t.make);
        // Without a point in the C text, the equality below could pass on a text that holds no
        // decimal number.
        EXPECT_TRUE(c.contains(u'.')) << c.toStdString();
        EXPECT_EQ(InLocale(brazil, t.make), c);
    }
}
