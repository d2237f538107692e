// The scale box on the demo chart: the slider's factors, the distance it
// hands back, and the view put back exactly as it opened after previews the
// view's zoom limit cut short.
#include "RealChartView.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "shell/ZoomSelector.h"
#include "shell/ui/TZoomSelectorForm.h"
#include "view/MapViewChart.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace ChartWindow;

TEST(ZoomSelector, SliderFactorsOverEveryPosition)
{
    EXPECT_EQ(ZoomSliderFactor(500, 1000), 1);
    EXPECT_EQ(ZoomSliderFactor(1000, 1000), 16);
    EXPECT_DOUBLE_EQ(ZoomSliderFactor(0, 1000), 1.0 / 16);
    EXPECT_DOUBLE_EQ(ZoomSliderFactor(501, 1000), 1.03);
    EXPECT_DOUBLE_EQ(ZoomSliderFactor(499, 1000), 1 / 1.03);
    EXPECT_DOUBLE_EQ(ZoomSliderFactor(750, 1000), 8.5);
    double previous = 0;
    for (int position = 0; position <= 1000; ++position) {
        SCOPED_TRACE(position);
        const double f = ZoomSliderFactor(position, 1000);
        EXPECT_GT(f, previous);
        EXPECT_GE(f, 1.0 / 16);
        EXPECT_LE(f, 16);
        // as far left as right: the reciprocal zoom
        EXPECT_NEAR(f * ZoomSliderFactor(1000 - position, 1000), 1, 1e-12);
        previous = f;
    }
    // an odd maximum: the middle is cut to a whole number
    EXPECT_EQ(ZoomSliderFactor(499, 999), 1);
    EXPECT_GT(ZoomSliderFactor(500, 999), 1);
    // no room to slide: nothing zooms
    EXPECT_EQ(ZoomSliderFactor(1, 1), 1);
    EXPECT_EQ(ZoomSliderFactor(0, 0), 1);
}

TEST(ZoomSelector, TypedDistances)
{
    struct Case {
        const char* text;
        bool ok;
        double distance;
    } cases[] = {
        {"1.5", true, 1.5},   {"1,5 M", true, 1.5}, {" 2.25 m ", true, 2.25}, {"12", true, 12},
        {"abc", false, 0},    {"", false, 0},       {"0", false, 0},          {"0,00 M", false, 0},
        {"-1", false, 0},     {"nan", false, 0},    {"inf", false, 0},        {"1e999", false, 0},
        {"M 2", false, 0},    {"5x", false, 0},     {"2.25 km", false, 0},    {"1,5,0", false, 0},
    };
    Settings.DistanceUnitLabel = "M";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double d = -7;
        EXPECT_EQ(TypedScaleDistance(QString::fromLatin1(c.text), d), c.ok);
        EXPECT_EQ(d, c.ok ? c.distance : -7);
        EXPECT_EQ(ScaleDistanceProblem(QString::fromLatin1(c.text)).isEmpty(), c.ok);
    }
    EXPECT_EQ(ScaleDistanceProblem("5x"),
              QStringLiteral("Distância: \"5x\" não é um número (vírgula ou ponto como separador decimal)."));
    EXPECT_EQ(ScaleDistanceProblem("0"), QStringLiteral("Distância: a distância deve ser maior que zero."));
}

namespace {

// Drives the box's rules as a user would: slider positions, a text typed,
// maybe the slider again, then Ok or the close box.
class ScriptedBox : public ZoomSelectorPort {
public:
    bool Execute(ZoomSelection& s) override
    {
        ZoomPreview preview(s);
        const auto move = [&](int position) {
            preview.Move(position, 1000);
            resamplings.push_back(s.View->Resampling());
        };
        for (int position : positions)
            move(position);
        if (!typed.isEmpty())
            preview.Typed(typed);
        if (after >= 0)
            move(after);
        if (!ok) {
            preview.Undo();
            return false;
        }
        preview.Accept();
        atOk = s.View->Resampling();
        asked = s.Asked;
        return true;
    }
    std::vector<int> positions;
    QString typed;
    int after = -1;
    bool ok = true;
    std::vector<double> resamplings;
    double atOk = 0, asked = 0;
};

class ZoomSelectorView : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings.DistanceFactor = 1;
        Settings.DistanceUnitLabel = "M";
        view = testsupport::CentredChartView(services.services, testsupport::SourceDir() + "/demo/11361_3.KAP");
        ASSERT_NE(view, nullptr);
        view->SetClientRect(0, 0, 1000, 700);
        view->UpdateScrollLimits(view->ClientRect());
        ASSERT_TRUE(view->CenterOnChart());
    }
    // The resampling at which the view stops zooming out.
    double LimitResampling()
    {
        const double r0 = view->Resampling();
        EXPECT_EQ(view->ZoomByResampling(1000, 500, 350, DatumShift::Off), 0);
        const double limit = view->Resampling();
        EXPECT_TRUE(RestoreResampling(*view, r0, 500, 350));
        EXPECT_EQ(view->Resampling(), r0);
        return limit;
    }

    MapChartFactory charts;
    testsupport::ChartViewServices services {charts};
    std::unique_ptr<GeoCanvas> view;
};

} // namespace

// Every way through the box ends on the view's resampling at opening before
// the distance applies; the distance is the slider's exact factor, the middle
// being the distance at opening, or the number typed.
TEST_F(ZoomSelectorView, OkRestoresTheOpeningResamplingAndAppliesTheNumber)
{
    // an eighth of the limit: sixteen times reaches it and four does not (the
    // limit is measured again where the view then is: the chart's fit may
    // depend on where the view stands)
    double limit = LimitResampling();
    for (int step = 0; step < 4; ++step) {
        ASSERT_EQ(view->ZoomByResampling(limit / 8 / view->Resampling(), 500, 350, DatumShift::Off), 0);
        const double again = LimitResampling();
        if (std::fabs(again / limit - 1) < 1e-12)
            break;
        limit = again;
    }
    const double r0 = view->Resampling();
    ASSERT_GT(limit, r0 * 4);
    ASSERT_LT(limit, r0 * 16);
    double start = 0;
    ASSERT_TRUE(view->ViewHalfHeightDistance(start));

    struct Case {
        const char* name;
        std::vector<int> positions;
        const char* typed;
        int after;
        bool ok;
        double asked; // times the distance at opening; 0: nothing applies
    } cases[] = {
        {"plain Ok", {}, "", -1, true, 1},
        {"clamped, then Ok", {1000}, "", -1, true, 16},
        {"clamped, then four times", {1000, 600}, "", -1, true, 4},
        {"one step, then the middle", {501, 500}, "", -1, true, 1},
        {"far left, then the middle", {0, 500}, "", -1, true, 1},
        {"far left", {0}, "", -1, true, 1.0 / 16},
        {"typed after a clamped preview", {1000}, "half", -1, true, 0.5},
        {"typed, then the slider", {}, "half", 501, true, 1.03},
        {"nothing typed that reads", {700}, "abc", -1, true, 0},
        {"close box after a clamped preview", {1000, 900}, "", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedBox box;
        box.positions = c.positions;
        box.typed = QString::fromLatin1(c.typed);
        if (box.typed == QLatin1String("half"))
            box.typed = FormatDecimalText(start * 0.5, 9).replace('.', ',') + QStringLiteral(" M");
        box.after = c.after;
        box.ok = c.ok;
        ASSERT_EQ(view->Resampling(), r0);
        EXPECT_EQ(ScaleAtPoint(*view, box, 500, 350), c.asked > 0 ? ScaleOutcome::Applied : ScaleOutcome::Cancelled);
        // each preview measured from the opening: a clamped step does not carry
        std::vector<int> moved = c.positions;
        if (c.after >= 0)
            moved.push_back(c.after);
        ASSERT_EQ(box.resamplings.size(), moved.size());
        for (std::size_t i = 0; i < moved.size(); ++i) {
            const double wanted = std::min(r0 * ZoomSliderFactor(moved[i], 1000), limit);
            if (moved[i] == 500) {
                EXPECT_EQ(box.resamplings[i], r0) << i;
            } else {
                EXPECT_NEAR(box.resamplings[i] / wanted, 1, 1e-12) << i;
            }
        }
        if (c.ok) {
            EXPECT_EQ(box.atOk, r0);
        }
        if (c.asked > 0) {
            // a typed distance is the number as written, to its 9 decimals
            EXPECT_NEAR(box.asked / (start * c.asked), 1, c.typed[0] ? 1e-7 : 1e-9);
        }
        if (c.asked == 1 || c.asked == 0) {
            EXPECT_EQ(view->Resampling(), r0);
        } else {
            EXPECT_NEAR(view->Resampling() / std::min(r0 * c.asked, limit), 1, c.typed[0] ? 1e-7 : 1e-9);
        }
        if (view->Resampling() != r0) {
            ASSERT_TRUE(RestoreResampling(*view, r0, 500, 350));
        }
        ASSERT_EQ(view->Resampling(), r0);
    }
}

// The window itself: the slider writes the edit field, the close box undoes
// and applies nothing, Escape is its Ok.
TEST_F(ZoomSelectorView, TheBoxWindow)
{
    const double r0 = view->Resampling();
    double start = 0;
    ASSERT_TRUE(view->ViewHalfHeightDistance(start));
    TZoomSelectorForm box;
    struct Step {
        const char* name;
        std::function<void()> act;
        ScaleOutcome outcome;
        double factor;
    };
    const std::vector<Step> steps = {
        {"Ok after zooming in", [&] {
             box.ScrollBar1->setValue(0);
             EXPECT_EQ(box.Edit1->text(), DisplayDecimalText(start / 16, 2));
             EXPECT_NEAR(view->Resampling(), r0 / 16, 1e-12 * r0);
             QTest::mouseClick(box.Button1, Qt::LeftButton);
         },
         ScaleOutcome::Applied, 1.0 / 16},
        {"close box", [&] {
             box.ScrollBar1->setValue(250);
             box.reject();
         },
         ScaleOutcome::Cancelled, 1},
        {"Escape", [&] {
             box.ScrollBar1->setValue(250);
             QTest::keyClick(&box, Qt::Key_Escape);
         },
         ScaleOutcome::Applied, 1 / 8.5},
        {"typed then Enter", [&] {
             box.Edit1->selectAll();
             QTest::keyClicks(box.Edit1, FormatDecimalText(start / 2, 6).replace('.', ','));
             QTest::keyClick(box.Edit1, Qt::Key_Return);
         },
         ScaleOutcome::Applied, 0.5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        QString opened, caption;
        QTimer::singleShot(0, &box, [&] {
            opened = box.Edit1->text();
            caption = box.windowTitle();
            EXPECT_EQ(box.ScrollBar1->value(), 500);
            step.act();
        });
        EXPECT_EQ(ScaleAtPoint(*view, box, 500, 350), step.outcome);
        EXPECT_EQ(opened, DisplayDecimalText(start, 2) + QStringLiteral(" M"));
        EXPECT_EQ(caption, QString::fromUtf8("Mudança de Escala"));
        if (step.factor == 1) {
            EXPECT_EQ(view->Resampling(), r0);
        } else {
            // the typed step writes 6 decimals
            EXPECT_NEAR(view->Resampling() / (r0 * step.factor), 1, 1e-5);
        }
        if (view->Resampling() != r0) {
            ASSERT_TRUE(RestoreResampling(*view, r0, 500, 350));
        }
    }
}
