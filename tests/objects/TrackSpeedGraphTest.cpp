// The speed graph on the Hakefjord track at one record a second, its cursor
// and statistics at the edges, and its page driven offscreen.
#include "HakefjordTracks.h"
#include "ObjectsFixture.h"
#include "objects/TrackSpeedGraph.h"
#include "objects/ui/TrackSpeedGraphPage.h"
#include "platform/Numbers.h"

#include <QRadioButton>
#include <QScrollBar>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Each body becomes one 'G' record, in the order given, so a body's index in the list is its
// record number in a track that starts empty.
void Append(Track& track, const std::vector<const char*>& bodies)
{
    for (const char* body : bodies)
        track.AppendRecord('G', QString::fromLatin1(body), false);
}

// Matches exact pixels only: a blended or slightly different shade does not count. qRgb sets alpha
// to 255, as pixel() reports for the RGB32 images used here, so the two compare equal.
bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(TrackSpeedGraph, HakefjordAtOneSecondWholeTrack)
{
    DefaultObjectSettings settings;
    // Declared before the track so that it is destroyed after it: the directory is removed only
    // once the track is gone.
    QTemporaryDir folder;
    const std::unique_ptr<Track> track = RecordHakefjord(folder, 0);
    if (!track)
        GTEST_SKIP() << "Hakefjord.log absent";
    // An assertion rather than an expectation, because the numbers below are all worked out from
    // 658 records.
    ASSERT_EQ(track->RecordCount(), 658);
    TrackSpeedGraph graph(*track);
    QImage image(500, 250, QImage::Format_RGB32);
    const TrackSpeedGraph::Drawn drawn = graph.Redraw(image);
    EXPECT_EQ(drawn.firstMaximum, 658);
    EXPECT_EQ(drawn.leftOutMaximum, 657);
    EXPECT_EQ(drawn.window, 658);
    // The plot is 440 pixels wide and starts at x = 30, so 440 / 658 = 0.6687.
    EXPECT_NEAR(drawn.pixelsPerRecord, 0.6687, 5e-5);
    // A fifth of the window in whole records: 658 / 5 = 131.
    EXPECT_EQ(drawn.labelStep, 131);
    // Label n stands at 30 + n * 131 * 0.6687, cut to a whole pixel: 30 + 87.6 gives 117, and the
    // fifth, 30 + 437.99, gives 467 and not 468.
    EXPECT_EQ(drawn.timeLabelX, (std::vector<int>{117, 205, 292, 380, 467}));
    EXPECT_EQ(drawn.drawnRecords, 658);
    EXPECT_EQ(drawn.maxText, DisplayDecimalPoint(QStringLiteral("MAX = 6.3 kts")));
    EXPECT_EQ(drawn.minText, DisplayDecimalPoint(QStringLiteral("MIN = 2.3 kts")));
    EXPECT_NEAR(drawn.mean, 4.78, 0.005);
    EXPECT_EQ(drawn.meanText, DisplayDecimalPoint(QStringLiteral("MED = 4.8 kts")));
    EXPECT_EQ(drawn.pointsText, QStringLiteral("PTS = 658"));
    EXPECT_EQ(drawn.cursorRecord, -1);
    EXPECT_TRUE(drawn.cursorLabel.isEmpty());
    EXPECT_TRUE(drawn.firstLabel.startsWith(QStringLiteral("0  "))) << drawn.firstLabel.toStdString();
    EXPECT_TRUE(drawn.firstLabel.endsWith(QStringLiteral("  09:22:12"))) << drawn.firstLabel.toStdString();
    EXPECT_TRUE(drawn.lastLabel.startsWith(QStringLiteral("657  ")));
    EXPECT_TRUE(drawn.lastLabel.endsWith(QStringLiteral("  09:44:08")));
    EXPECT_TRUE(HasColour(image, qRgb(0, 0, 255)));
    EXPECT_FALSE(HasColour(image, qRgb(255, 0, 0)));

    // the cursor exists only over a record of the window
    const struct {
        int leftOut;
        int x;
        // Expected record number in the whole track, or -1 for no cursor. It is (x - 30) /
        // pixelsPerRecord, truncated: 87 / 0.6687 = 130.1 gives 130. Leaving out 100 records
        // widens the step to 440 / 558 = 0.7885, so x = 469 moves from record 656 to 556.
        int record;
    } clicks[] = {
        {0, 490, -1},   // past the last record: 687 of 658
        {100, 490, -1}, // 583 beyond the window 0-557
        {100, 469, 556},
        {0, 469, 656},
        {0, 30, -1},    // on the axis
        {0, 5, -1},
        {0, 31, 1},
        {0, 117, 130},
    };
    for (const auto& c : clicks) {
        graph.leftOut = c.leftOut;
        graph.cursorX = c.x;
        // The same image serves every pass, so Redraw has to paint over the previous picture. A
        // red cursor left from record 656 would fail the next row, which expects none.
        const TrackSpeedGraph::Drawn withCursor = graph.Redraw(image);
        EXPECT_EQ(withCursor.cursorRecord, c.record) << c.leftOut << " " << c.x;
        EXPECT_EQ(withCursor.cursorLabel.isEmpty(), c.record < 0) << c.leftOut << " " << c.x;
        EXPECT_EQ(HasColour(image, qRgb(255, 0, 0)), c.record >= 0) << c.leftOut << " " << c.x;
        if (c.record >= 0) {
            EXPECT_TRUE(withCursor.cursorLabel.startsWith(QString::number(c.record) + QStringLiteral("  ")))
                << withCursor.cursorLabel.toStdString();
        }
    }

    // both scroll bars over the whole track: axes and scale only, no statistics
    graph.first = 400;
    // 658 - 400 - 258 leaves a window of 0 records. cursorX is still 117 from the last row, so
    // this also covers a cursor position with no record to point at.
    graph.leftOut = 258;
    const TrackSpeedGraph::Drawn none = graph.Redraw(image);
    EXPECT_FALSE(none.statistics);
    EXPECT_EQ(none.window, 0);
    EXPECT_FALSE(HasColour(image, qRgb(0, 0, 255)));
}

// A record without a finite speed, or cut short after the latitude, is not drawn and stays out of
// maximum, minimum and mean, yet PTS still counts it.
TEST(TrackSpeedGraph, StatisticsOverTheDrawnRecordsOnly)
{
    DefaultObjectSettings settings;
    const struct {
        const char* name;
        std::vector<const char*> bodies;
        // Records expected to be drawn, which can be fewer than the bodies: nan and the short body
        // drop out of the first case, leaving a mean of (2 + 4) / 2 = 3.0.
        int drawn;
        const char* max;
        const char* min;
        // A null min switches off the three text checks, so the empty max of the last case is
        // never compared. That case checks the counts and that Redraw copes with finite speeds far
        // outside the image.
        const char* mean;
        const char* points;
    } cases[] = {
        {"two drawn of four",
         {"16112010,143000,5800000N,01100000E,2.00,045, ", "16112010,143001,5800000N,01100000E,nan,045, ",
          "16112010,143002,5800000N", "16112010,143003,5800000N,01100000E,4.00,045, "},
         2, "MAX = 4.0 kts", "MIN = 2.0 kts", "MED = 3.0 kts", "PTS = 4"},
        {"none drawn",
         {"16112010,143000,5800000N,01100000E,inf,045, ", "16112010,143001,5800000N"},
         0, "MAX = -", "MIN = -", "MED = -", "PTS = 2"},
        {"speeds past any pixel",
         {"16112010,143000,5800000N,01100000E,1e300,045, ", "16112010,143001,5800000N,01100000E,-1e300,045, "},
         2, "", nullptr, nullptr, "PTS = 2"},
    };
    for (const auto& c : cases) {
        Track track;
        Append(track, c.bodies);
        TrackSpeedGraph graph(track);
        // Right of the plot, which ends at 30 + 440 = 470.
        graph.cursorX = 480;
        QImage image(500, 250, QImage::Format_RGB32);
        const TrackSpeedGraph::Drawn drawn = graph.Redraw(image);
        EXPECT_EQ(drawn.drawnRecords, c.drawn) << c.name;
        // The whole-number division gives 4 / 5 = 0, a step that could never advance from one
        // label to the next.
        EXPECT_EQ(drawn.labelStep, 0) << c.name; // fewer than 5 records: no time labels
        EXPECT_TRUE(drawn.timeLabelX.empty()) << c.name;
        EXPECT_EQ(drawn.pointsText, QString::fromLatin1(c.points)) << c.name;
        if (c.min) {
            EXPECT_EQ(drawn.maxText, DisplayDecimalPoint(QString::fromLatin1(c.max))) << c.name;
            EXPECT_EQ(drawn.minText, DisplayDecimalPoint(QString::fromLatin1(c.min))) << c.name;
            EXPECT_EQ(drawn.meanText, DisplayDecimalPoint(QString::fromLatin1(c.mean))) << c.name;
        }
    }
}

TEST(TrackSpeedGraphPage, ClickLabelsTheRecordUnderIt)
{
    DefaultObjectSettings settings;
    QTemporaryDir folder;
    const std::unique_ptr<Track> track = RecordHakefjord(folder, 0);
    if (!track)
        GTEST_SKIP() << "Hakefjord.log absent";
    TrackSpeedGraphPage page(*track);
    page.show();
    // The bar limits are the firstMaximum and leftOutMaximum of the graph test: the first bar can
    // pass over all 658 records, the second stops one short.
    EXPECT_EQ(page.ScrollBar1->maximum(), 658);
    EXPECT_EQ(page.ScrollBar2->maximum(), 657);
    EXPECT_TRUE(page.RadioButton4->isChecked());
    EXPECT_TRUE(page.Label16->text().isEmpty());
    EXPECT_TRUE(page.Label14->text().startsWith(QStringLiteral("0  ")));
    // Same pixel and full window as in the graph test, hence the same record 130.
    QTest::mouseClick(page.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(117, 100));
    EXPECT_EQ(page.LastDrawn().cursorRecord, 130);
    EXPECT_TRUE(page.Label16->text().startsWith(QStringLiteral("130  "))) << page.Label16->text().toStdString();
    EXPECT_TRUE(page.Label16->text().endsWith(QStringLiteral(" kts")));
    // 465 / 0.6687 = 695 lies past record 657, so this click removes the cursor and empties the
    // label set by the one before.
    QTest::mouseClick(page.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(495, 100));
    EXPECT_EQ(page.LastDrawn().cursorRecord, -1);
    EXPECT_TRUE(page.Label16->text().isEmpty());
    // a scroll bar moves the window; the cursor stays at its pixel
    QTest::mouseClick(page.Image1, Qt::LeftButton, Qt::NoModifier, QPoint(117, 100));
    // setValue emits its signal during the call, and the lines below read the result at once, so
    // the page has to redraw within the handler and not in a later event.
    page.ScrollBar1->setValue(100);
    EXPECT_EQ(page.LastDrawn().window, 558);
    EXPECT_TRUE(page.Label14->text().startsWith(QStringLiteral("100  ")));
    // 87 / 0.7885 = 110.3 is truncated to 110 within the window, then the 100 skipped records are
    // added, giving 210.
    EXPECT_EQ(page.LastDrawn().cursorRecord, 100 + static_cast<int>(87 / (440.0 / 558)));
    QTest::mouseClick(page.RadioButton5, Qt::LeftButton);
    EXPECT_EQ(page.Graph().scale, TrackSpeedGraph::ScaleLow);
    QTest::mouseClick(page.RadioButton6, Qt::LeftButton);
    EXPECT_EQ(page.Graph().scale, TrackSpeedGraph::ScaleSuperHigh);
}
