// The overview window driven offscreen: its picture of the chart under the
// view, the frame on it, a click that moves the view, and its size limits.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "KapCharts.h"
#include "OverviewFolder.h"
#include "TestSupport.h"
#include "charts/ui/TOmniForm.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

namespace {

// Pixels of a colour in the image.
int CountColour(const QImage& image, QRgb colour)
{
    // Masking with 0xffffff drops the alpha byte, so an opaque red and a red with zero alpha count
    // as the same colour.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff))
                ++n;
    return n;
}

} // namespace

// The steps share one form and one view and depend on their order: rotation and night mode are put
// back before the click is measured.
TEST(OmniForm, ShowsTheChartWithItsFrameAndAClickCentresTheView)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    MapChartFactory factory;
    testsupport::CentredOverviewChart large(factory);
    ASSERT_TRUE(large.view);
    // The view and folder are references into large, which is declared before the form. Locals are
    // destroyed in reverse order, so the form goes before the canvas it was given by pointer.
    GeoCanvas& view = *large.view;
    const testsupport::OverviewFolder& folder = large.folder;

    TOmniForm form(nullptr, folder.working);
    EXPECT_EQ(form.windowTitle(), LoadStr(5261));
    EXPECT_EQ(form.MaxPictureWidth(), 250);
    EXPECT_EQ(form.MaxPictureHeight(), 258);
    // Counts calls of the form's repaint callback; the single click further down must raise it to
    // exactly 1.
    int repaints = 0;
    form.RepaintMainWindow = [&] { ++repaints; };
    form.SetCanvas(&view);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Refresh(false);
    // The chart measures 9513 by 7841 pixels; divided by 39 with the remainder dropped, that is
    // 243 by 201, which fits inside 250 by 258. The window takes the picture's size.
    ASSERT_EQ(form.Shown().size(), QSize(243, 201));
    EXPECT_EQ(form.size(), QSize(243, 201));
    EXPECT_TRUE(QFileInfo::exists(folder.omni + QStringLiteral("/14771_1.bmp")));
    EXPECT_GT(CountColour(form.Shown(), qRgb(255, 0, 0)), 0);
    // Blue marks the top side of a turned view, so at rotation 0 there must be none.
    EXPECT_EQ(CountColour(form.Shown(), qRgb(0, 0, 255)), 0);

    // a turned view shows which side is its top
    view.SetRotation(30);
    form.Refresh(false);
    EXPECT_GT(CountColour(form.Shown(), qRgb(0, 0, 255)), 0);
    view.SetRotation(0);

    // night vision makes its own picture once the cache is dropped
    Settings.NightMode = true;
    // The coefficient 0.3 appears as 30 in the name of the night picture's file.
    Settings.NightVisionCoef = 0.3f;
    form.Refresh(false);
    EXPECT_FALSE(QFileInfo::exists(folder.omni + QStringLiteral("/14771_1_night30.bmp")));
    form.Refresh(true);
    EXPECT_TRUE(QFileInfo::exists(folder.omni + QStringLiteral("/14771_1_night30.bmp")));
    // Settings is shared program state, so night mode is switched off and the day picture loaded
    // again before the next step.
    Settings.NightMode = false;
    form.Refresh(true);

    // a click at the middle centres the chart; the automatic options go off
    view.SetScrollOrigin(0, 0);
    // All three start as true, so finding them false afterwards proves that the click cleared
    // them.
    Settings.RelativeMove = Settings.AutoChart = Settings.BestChart = true;
    // Half of 243 by 201 in whole pixels is (121, 100).
    QTest::mouseMove(&form, QPoint(121, 100));
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(121, 100));
    EXPECT_EQ(repaints, 1);
    // The conversion works in place: the point goes in as a screen position and comes out in chart
    // pixels.
    ViewPoint centre{400, 300};
    view.ScreenToChartPixel(centre, view.ClientRect());
    // A click at 121 of 243 maps to 9513 * 121 / 243, about 4736.9, and 100 of 201 maps to about
    // 3901.0. One chart pixel of rounding is allowed.
    EXPECT_NEAR(centre.X, 9513 * 121.0 / 243, 1.0);
    EXPECT_NEAR(centre.Y, 7841 * 100.0 / 201, 1.0);
    EXPECT_FALSE(Settings.RelativeMove);
    EXPECT_FALSE(Settings.AutoChart);
    EXPECT_FALSE(Settings.BestChart);
}

TEST(OmniForm, WithoutAChartShowsABlackAreaWithARedCross)
{
    testsupport::OverviewFolder folder;
    MapChartFactory factory;
    ViewServices services;
    services.Charts = &factory;
    GeoCanvas view(services);
    view.SetClientRect(0, 0, 400, 300);
    TOmniForm form(nullptr, folder.working);
    form.SetCanvas(&view);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Refresh(true);
    const QImage& shown = form.Shown();
    // With no chart to give proportions, the picture takes the full maximum size. The cross runs
    // through its middle, column 125 and row 129, while (10, 10) lies off both lines.
    ASSERT_EQ(shown.size(), QSize(250, 258));
    EXPECT_EQ(shown.pixel(10, 10) & 0xffffff, 0u);
    EXPECT_EQ(shown.pixel(125, 10) & 0xffffff, 0xff0000u);
    EXPECT_EQ(shown.pixel(10, 129) & 0xffffff, 0xff0000u);
    // a click with no chart leaves the view as it was
    view.SetScrollOrigin(5, 6);
    QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(view.ScrollOriginX(), 5);
    EXPECT_EQ(view.ScrollOriginY(), 6);
    // Even a forced refresh writes no picture file when there is no chart.
    EXPECT_TRUE(QDir(folder.omni).entryList(QDir::Files).isEmpty());
}

TEST(OmniForm, NominalRectangleBoundsThePicture)
{
    // A null width stands for keys absent from the profile, an empty string for keys present
    // without a value. Only the width is tested for null, so a case must give both sizes or
    // neither.
    struct Case {
        const char* width;
        const char* height;
        int maxWidth, maxHeight;
    };
    // The limits are the stored sizes less 2: 400 by 300 gives 398 by 298. Reading skips a leading
    // blank and stops at the first character that is no digit, so "320px" gives 318 and " 200"
    // gives 198. Missing and empty values both give 250 by 258.
    for (const Case& c : {Case{nullptr, nullptr, 250, 258}, Case{"400", "300", 398, 298}, Case{"", "", 250, 258},
                          Case{"320px", " 200", 318, 198}}) {
        SCOPED_TRACE(testing::Message() << (c.width ? c.width : "(missing)"));
        testsupport::OverviewFolder folder;
        if (c.width) {
            WritePrivateProfileString(QStringLiteral("OmniWindowFixedCoordinates"), QStringLiteral("Width"),
                                      QString::fromLatin1(c.width), folder.working);
            WritePrivateProfileString(QStringLiteral("OmniWindowFixedCoordinates"), QStringLiteral("Height"),
                                      QString::fromLatin1(c.height), folder.working);
        }
        // The form is built after the profile is written, because its limits are checked right
        // after construction with no further call.
        TOmniForm form(nullptr, folder.working);
        EXPECT_EQ(form.MaxPictureWidth(), c.maxWidth);
        EXPECT_EQ(form.MaxPictureHeight(), c.maxHeight);
    }
}
