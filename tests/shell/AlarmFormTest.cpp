// The alarm banner and the alarm history window, driven offscreen.
#include "ClockDouble.h"
#include "shell/AlarmBannerPlace.h"
#include "shell/ui/AlarmForm.h"
#include "shell/ui/AlarmHistoryForm.h"

#include <QMetaObject>
#include <QFontMetrics>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Emitting through the meta-object runs the slots connected to the timer before Fire returns, so
// the tests need no event loop and no real waiting. The timer itself is left as it was: whether it
// is still active afterwards depends on what the slots do.
void Fire(QTimer* timer)
{
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

TEST(AlarmBannerGeometry, BottomOfTheClientOrOfTheWholeWindow)
{
    // The bottom edge comes from the client or, with touch, from the whole window: 600 - 30 = 570
    // at the client's width of 800, against 640 - 30 = 610 at the window's width of 820. In the
    // third case the client starts at y 20, and 20 + 580 - 30 is again 570, so the client's top
    // has to be counted in.
    const struct {
        bool touch;
        QSize window;
        QRect client;
        QRect banner;
    } cases[] = {
        {false, QSize(820, 640), QRect(0, 0, 800, 600), QRect(0, 570, 800, 30)},
        {true, QSize(820, 640), QRect(0, 0, 800, 600), QRect(0, 610, 820, 30)},
        {false, QSize(820, 640), QRect(0, 20, 800, 580), QRect(0, 570, 800, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmBannerGeometry(c.touch, c.window, c.client, 30), c.banner);
}

// Instrument windows of 50 px stacked from top to bottom at x.
std::vector<QRect> Column(int x, int width, int top, int bottom)
{
    std::vector<QRect> column;
    // From 0 to 600 this gives twelve windows, the last at y 550. A height that is no multiple of
    // 50 would let the last one hang below bottom.
    for (int y = top; y < bottom; y += 50)
        column.emplace_back(x, y, width, 50);
    return column;
}

// The whole text on one line, letters included top to bottom, at any width;
// the banner rises above what it must keep clear, or gives way beside a
// column of instruments down the side.
TEST(AlarmBannerPlace, WholeTextClearOfInstrumentsAndButtons)
{
    // An accented capital reaches higher than a plain one and a cedilla or a comma lower, so these
    // texts would show a line box cut too tight.
    const QString texts[] = {QStringLiteral("Área violada ! PERIGO"),
                             QStringLiteral("Máximo XTE ultrapassado ! - WPT 004"),
                             QStringLiteral("Profundidade menor que a mínima!")};
    for (const int width : {1920, 1024, 800, 640, 480}) {
        // an XTE value at the bottom right; the instruments' column at the right edge
        const QRect instrument(width - 200, 520, 150, 60);
        // The two sets also differ in size, one rectangle against twelve, and the checks below use
        // that to tell which placement to expect.
        for (const std::vector<QRect>& clear : {std::vector<QRect>{instrument}, Column(width - 212, 212, 0, 600)}) {
            QWidget main;
            main.resize(width, 600);
            TAlarmHistoryForm history{&main};
            TAlarmForm banner{&main, &history};
            // The lambda captures the loop's list by reference; that list outlives the banner,
            // which is destroyed at the end of each pass.
            banner.KeepClear = [&] { return clear; };
            main.show();
            for (const QString& text : texts) {
                SCOPED_TRACE(QStringLiteral("%1 px, %2 to keep clear: %3").arg(width).arg(clear.size()).arg(text)
                                 .toStdString());
                // One banner takes the three texts in turn, so font and place have to be worked
                // out anew at each call and not kept from a shorter text.
                banner.ShowAlarm(text, 4000, kAlarmRed);
                const QFont font = banner.RichEdit1->font();
                const QFontMetrics metrics(font);
                // The viewport is the area left for text inside the frame, so measuring against it
                // is stricter than measuring against the banner's own rectangle.
                const QRect inside = banner.RichEdit1->viewport()->rect();
                EXPECT_LE(metrics.horizontalAdvance(text), inside.width()) << "the whole text on one line";
                EXPECT_GE(inside.height(), metrics.height()) << "the letters' tops and tails inside";
                EXPECT_GE(font.pixelSize(), TAlarmForm::kSmallestFontPixels);
                for (const QRect& r : clear)
                    EXPECT_FALSE(banner.geometry().intersects(r));
                if (clear.size() == 1)
                    EXPECT_EQ(banner.geometry().bottom(), instrument.top() - 1) << "just above it";
                else
                    EXPECT_EQ(banner.geometry(), QRect(0, 600 - banner.height(), width - 212, banner.height()))
                        << "at the bottom, beside the column";
            }
        }
    }
}

TEST(AlarmBannerPlace, BandRisesAsLittleAsItTakes)
{
    const QRect band(0, 570, 800, 30);
    // Rising means ending where the obstacle starts: an instrument at y 560 puts the band at 560 -
    // 30 = 530. With two stacked, the band at 530 meets the one that starts at 520 and must rise
    // again, to 490. The order of the list must not matter to the result.
    const struct {
        const char* what;
        std::vector<QRect> clear;
        QRect place;
    } cases[] = {
        {"nothing to keep clear", {}, band},
        {"a window elsewhere", {QRect(0, 0, 100, 100)}, band},
        {"an instrument at the bottom", {QRect(600, 560, 150, 40)}, QRect(0, 530, 800, 30)},
        {"two stacked instruments", {QRect(600, 560, 150, 40), QRect(10, 520, 150, 45)}, QRect(0, 490, 800, 30)},
        {"no clear place: where it was", {QRect(0, 0, 800, 600)}, band},
        // the instruments stacked down the right side, from the top to the bottom
        {"a column at the right: beside it", Column(690, 110, 0, 600), QRect(0, 570, 690, 30)},
        {"a column at the left: beside it", Column(0, 110, 0, 600), QRect(110, 570, 690, 30)},
        {"a column and an instrument beside it", [] {
             // Both remedies are needed here: the column cuts the width to 690, and the instrument
             // at y 575 then lifts the narrowed band to 575 - 30 = 545.
             std::vector<QRect> clear = Column(690, 110, 0, 600);
             clear.emplace_back(300, 575, 100, 25);
             return clear;
         }(), QRect(0, 545, 690, 30)},
        {"a column too wide: where it was", Column(300, 500, 0, 600), band},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AlarmBannerPlace(band, c.clear, 0), c.place) << c.what;
}

class AlarmFormTest : public ::testing::Test
{
protected:
    AlarmFormTest()
    {
        // The members, both forms included, are built before this body runs, so the 800 by 600
        // that the tests expect has to be picked up after construction.
        main.resize(800, 600);
        // Qt reports a child widget as visible only while its parent is shown; without this the
        // visibility checks would fail.
        main.show();
    }
    // The history stamps its entries with this time although the clock is handed to nobody, so it
    // has to live as long as the forms. Members are destroyed in reverse order: the banner goes
    // before the history, and both before main.
    ClockDouble clock{QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3))};
    QWidget main;
    TAlarmHistoryForm history{&main};
    TAlarmForm banner{&main, &history};
};

TEST_F(AlarmFormTest, TimedBannerShowsBlinksAndRunsOut)
{
    EXPECT_FALSE(banner.isVisible());
    EXPECT_TRUE(banner.ShowAlarm(QStringLiteral("Máximo XTE ultrapassado !"), 4000, kAlarmRed));
    EXPECT_TRUE(banner.isVisible());
    // The height is computed from the font the banner ended up with, since font metrics differ
    // from one machine to the next.
    const int height = AlarmBannerHeight(banner.RichEdit1->font(), TAlarmForm::kTextMargin);
    EXPECT_EQ(banner.geometry(), QRect(0, 600 - height, 800, height));
    EXPECT_EQ(banner.RichEdit1->toPlainText(), QStringLiteral("Máximo XTE ultrapassado !"));
    EXPECT_FALSE(banner.RichEdit1->isEnabled());
    EXPECT_EQ(banner.BackgroundColour(), QColor(255, 0, 0));
    EXPECT_TRUE(banner.TimedAlarm);
    EXPECT_TRUE(banner.Timer1->isActive());
    EXPECT_EQ(banner.Timer1->interval(), 4000);
    EXPECT_TRUE(banner.Timer2->isActive());
    EXPECT_EQ(banner.Timer2->interval(), 200);
    ASSERT_EQ(history.History().Lines().size(), 1);
    EXPECT_EQ(history.RichEdit1->toPlainText(), QStringLiteral("07/03/2026 09:05:03 - Máximo XTE ultrapassado !"));

    // The text takes the background's colour, then black again.
    const bool phase = banner.BlinkPhase;
    Fire(banner.Timer2);
    EXPECT_EQ(banner.TextColour(), phase ? QColor(255, 0, 0) : QColor(Qt::black));
    Fire(banner.Timer2);
    EXPECT_EQ(banner.TextColour(), phase ? QColor(Qt::black) : QColor(255, 0, 0));

    // An update without alarm leaves a timed banner up; its end hides it.
    banner.HideIfUntimed();
    EXPECT_TRUE(banner.isVisible());
    Fire(banner.Timer1);
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(banner.TimedAlarm);
    EXPECT_FALSE(banner.Timer2->isActive());
}

TEST_F(AlarmFormTest, UntimedBannerHidesAtTheNextQuietUpdate)
{
    banner.SetTouchScreenLayout(true);
    // A duration of -1 makes the alarm untimed: Timer1 stays idle and the next HideIfUntimed takes
    // the banner down.
    banner.ShowAlarm(QStringLiteral("GPS sem posição!"), -1, kAlarmYellow);
    EXPECT_EQ(banner.geometry().bottom(), 599);
    EXPECT_FALSE(banner.TimedAlarm);
    EXPECT_FALSE(banner.Timer1->isActive());
    banner.HideIfUntimed();
    EXPECT_FALSE(banner.isVisible());

    // A new alarm restarts the duration; the arrival question hides any.
    banner.ShowAlarm(QStringLiteral("a"), 4000, kAlarmYellow);
    banner.ShowAlarm(QStringLiteral("b"), 6000, kAlarmRed);
    EXPECT_EQ(banner.Timer1->interval(), 6000);
    EXPECT_EQ(banner.RichEdit1->toPlainText(), QStringLiteral("b"));
    banner.HideAlarm();
    EXPECT_FALSE(banner.isVisible());
    EXPECT_FALSE(banner.TimedAlarm);
    // Each of the three ShowAlarm calls left an entry, the replaced one too, and hiding removed
    // none.
    EXPECT_EQ(history.History().Lines().size(), 3);
    // The clock has not moved, so the stamps are equal and the order comes from the insertion: the
    // newest goes on top.
    EXPECT_TRUE(history.RichEdit1->toPlainText().startsWith(QStringLiteral("07/03/2026 09:05:03 - b\n")));
}

TEST(TAlarmHistoryForm, CaptionAndLook)
{
    TAlarmHistoryForm form(nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("História de alarmes"));
    EXPECT_TRUE(form.RichEdit1->isReadOnly());
    EXPECT_EQ(form.RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
    // QFont gives -1 here when the size was set in points, so this also requires a size set in
    // pixels.
    EXPECT_EQ(form.RichEdit1->font().pixelSize(), 11);
}

} // namespace
