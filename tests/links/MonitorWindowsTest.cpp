// The monitor and feeder windows, driven offscreen: they mirror the monitor
// and the feeder and run their clocks as those say.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "links/GpsMonitor.h"
#include "links/Nmea.h"
#include "links/NmeaFeeder.h"
#include "links/ui/TGpsTestDlg.h"
#include "links/ui/TNmeaTestDlg.h"

namespace {

TEST(MonitorWindows, MonitorShowsTheLogAndFeedsTheQueue)
{
    GpsMonitor monitor;
    Nmea nmea;
    nmea.SetMonitor(&monitor);
    {
        TGpsTestDlg dlg(monitor, &nmea);
        EXPECT_EQ(dlg.windowTitle(), "Teste da interface dados");
        EXPECT_EQ(dlg.Button1->text(), "Ok");
        EXPECT_EQ(dlg.Label4->text(), "RMC");
        // an empty queue leaves the simulator's clock still; a queued line starts it
        EXPECT_FALSE(dlg.Timer1->isActive());
        EXPECT_EQ(dlg.Timer1->interval(), 100);
        EXPECT_EQ(dlg.ComboBox1->count(), 16);
        dlg.show();

        dlg.ComboBox1->setEditText(QStringLiteral("$GPWPL,2232.490,S,04549.370,W,000"));
        QTest::mouseClick(dlg.Button3, Qt::LeftButton);
        EXPECT_EQ(dlg.ListBox1->count(), 1);
        EXPECT_TRUE(dlg.Timer1->isActive());
        dlg.Timer1Timer();
        EXPECT_EQ(dlg.ListBox1->count(), 0);
        EXPECT_FALSE(dlg.Timer1->isActive()) << "the queue fed and shown, the clock stops";
        EXPECT_TRUE(nmea.WplValid);
        EXPECT_TRUE(dlg.RichEdit1->toPlainText().contains("GPWPL,2232.490"));
        EXPECT_TRUE(dlg.LastNMEALabel->text().contains("GPWPL"));

        QTest::mouseClick(dlg.CheckBox1, Qt::LeftButton);
        EXPECT_TRUE(monitor.WritesToProgramLog());
    }
    // the window is gone, the monitor goes on logging
    monitor.AddLogLine(QStringLiteral("depois"));
    nmea.SetMonitor(nullptr);
    EXPECT_EQ(monitor.LogLines().back(), "depois");
}

// Hidden, the monitor window does nothing for the sentences that come, nor
// does its clock run; shown, it takes what came since at once, then each
// sentence starts its clock, whose next tick takes all that came meanwhile.
TEST(MonitorWindows, HiddenMonitorWaitsShownOneTakesTheLinesOnItsClock)
{
    GpsMonitor monitor;
    Nmea nmea;
    nmea.SetMonitor(&monitor);
    TGpsTestDlg dlg(monitor, &nmea);
    const std::string rmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
    for (int i = 0; i < 3; ++i)
        nmea.FeedSentence(rmc);
    EXPECT_FALSE(dlg.Timer1->isActive()) << "hidden: no clock";
    dlg.Timer1Timer();
    EXPECT_TRUE(dlg.RichEdit1->toPlainText().isEmpty()) << "hidden: nothing shown";
    EXPECT_TRUE(dlg.Label1->text().isEmpty());
    dlg.show();
    EXPECT_EQ(dlg.RichEdit1->blockCount(), 3);
    EXPECT_FALSE(dlg.Label1->text().isEmpty());
    EXPECT_FALSE(dlg.Timer1->isActive()) << "shown and up to date: no clock";
    for (int i = 0; i < 200; ++i)
        nmea.FeedSentence(rmc);
    EXPECT_EQ(dlg.RichEdit1->blockCount(), 3) << "between ticks the window waits";
    EXPECT_TRUE(dlg.Timer1->isActive());
    dlg.Timer1Timer();
    EXPECT_EQ(dlg.RichEdit1->blockCount(), 203);
    EXPECT_FALSE(dlg.Timer1->isActive());
    dlg.hide();
    nmea.FeedSentence(rmc);
    EXPECT_FALSE(dlg.Timer1->isActive()) << "hidden again: no clock";
    // the log kept filling while hidden: shown, the window has every line
    dlg.show();
    EXPECT_EQ(dlg.RichEdit1->blockCount(), 204);
    EXPECT_EQ(dlg.LastNMEALabel->text(), "R  " + QString::fromStdString(rmc));
    nmea.SetMonitor(nullptr);
}

TEST(MonitorWindows, FeederRunsAndStopsItsClock)
{
    Nmea nmea;
    TNmeaTestDlg dlg(&nmea);
    EXPECT_EQ(dlg.UpDown1->value(), 500);
    QTest::mouseClick(dlg.Button4, Qt::LeftButton);
    EXPECT_FALSE(dlg.Memo1->toPlainText().isEmpty());
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    EXPECT_TRUE(dlg.Timer1->isActive());
    EXPECT_FALSE(dlg.Button1->isEnabled());
    EXPECT_TRUE(dlg.Button2->isEnabled());
    dlg.Timer1Timer();
    EXPECT_TRUE(dlg.Memo2->toPlainText().contains(NmeaFeeder::SampleScript(2).first()));
    QTest::mouseClick(dlg.Button2, Qt::LeftButton);
    EXPECT_FALSE(dlg.Timer1->isActive());
    EXPECT_TRUE(dlg.Memo2->toPlainText().endsWith("The end!"));
    EXPECT_TRUE(dlg.Button1->isEnabled());

    dlg.UpDown1->setValue(0);
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    EXPECT_FALSE(dlg.Timer1->isActive()) << "an interval of 0 gives no ticks";
    EXPECT_TRUE(dlg.Feeder().Running());
}

}  // namespace
