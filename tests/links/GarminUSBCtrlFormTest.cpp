// The "Garmin USB" window driven through QTest: its pages and captions, the
// model kept in the working settings, the log's bound, the buttons handing
// over to the console, and the position stream shown from the in-memory
// receiver (also as a picture, and under a real X server when one is given).
#include "ClockDouble.h"
#include "GarminUsbFake.h"
#include "ObjectListsReset.h"
#include "links/GarminRecords.h"
#include "links/ui/TGarminUSBCtrlForm.h"
#include "links/ui/TGarminUSBMsgForm.h"
#include "objects/Waypoint.h"
#include "platform/Profile.h"
#include "shell/GpsFix.h"
#include "config/Settings.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <bit>

namespace {

using Bytes = FakeGarminDevice::Bytes;

// Builds a 64-byte position record with the fix type at 16, latitude and longitude at 26 and 34 as
// doubles in radians, and the east and north speeds at 42 and 46 as floats. The angles arrive in
// degrees and are divided by 180/pi. Bytes not written here stay zero.
Bytes D800(int fix, double latitude, double longitude, float east, float north)
{
    Bytes b(64, 0);
    // Writes the lowest byte first, so the record comes out the same whatever the byte order of
    // the machine running the test. Floating values must come in as their bit pattern, since a
    // plain conversion to integer would cut off the fraction.
    auto put = [&b](std::size_t at, std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    put(16, static_cast<std::uint16_t>(fix), 2);
    put(26, std::bit_cast<std::uint64_t>(latitude / 57.29577951308232), 8);
    put(34, std::bit_cast<std::uint64_t>(longitude / 57.29577951308232), 8);
    put(42, std::bit_cast<std::uint32_t>(east), 4);
    put(46, std::bit_cast<std::uint32_t>(north), 4);
    return b;
}

// Member order matters: the settings path is built from the temporary folder, and the saved format
// is read at construction, before SetUp changes it.
struct GarminUSBCtrlFormTest : ::testing::Test
{
    ClockDouble clock;
    QTemporaryDir folder;
    QString settings = folder.path() + QStringLiteral("/redov.ini");
    GarminPvtFix fix;
    bool enabled = false;
    std::vector<std::shared_ptr<FakeGarminDevice>> devices;
    // The device that the next open will get. A test scripts it here before the action that opens
    // it, and finds it afterwards as devices.back().
    std::shared_ptr<FakeGarminDevice> next = std::make_shared<FakeGarminDevice>();
    int savedFormat = Settings.CoordinateFormat;

    void SetUp() override
    {
        // The expected coordinate texts are degrees and decimal minutes, as format 0 shows them,
        // so the tests must not depend on a value left by another test.
        Settings.CoordinateFormat = 0;
        testsupport::EmptyObjectLists();
    }
    void TearDown() override
    {
        Settings.CoordinateFormat = savedFormat;
        testsupport::EmptyObjectLists();
        ForgetProfileFile(settings);
    }
    std::unique_ptr<TGarminUSBCtrlForm> Make()
    {
        // The callbacks capture the fixture, so the form must not outlive it; each test keeps its
        // form in a local, which is gone before TearDown. The enabled flag is read at each call,
        // not copied when the form is made.
        return std::make_unique<TGarminUSBCtrlForm>(
            fix,
            [this] {
                // The order counts: the prepared device is recorded first, then replaced by a
                // fresh one, and the transport shares the recorded one. The test can thus still
                // inspect a device after the form has dropped its transport.
                devices.push_back(next);
                next = std::make_shared<FakeGarminDevice>();
                return std::make_unique<FakeGarminTransport>(devices.back());
            },
            [this] { return enabled; }, settings);
    }
    // Has to run before Make, because the form already shows the saved model when it has been
    // constructed.
    void WriteModel(const QString& model)
    {
        WritePrivateProfileString(QStringLiteral("USB"), QStringLiteral("GarminModel"), model, settings);
        FlushPrivateProfile(settings);
    }
};

} // namespace

TEST_F(GarminUSBCtrlFormTest, PagesCaptionsAndTheStartState)
{
    auto form = Make();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Garmin USB"));
    EXPECT_EQ(form->PageControl1->tabText(0), QStringLiteral("GPS"));
    EXPECT_EQ(form->PageControl1->tabText(1), QStringLiteral("Transferências"));
    EXPECT_EQ(form->PageControl1->tabText(2), QStringLiteral("Testes"));
    EXPECT_FALSE(form->PageControl1->isTabVisible(2));
    EXPECT_EQ(form->CheckBox1->text(), QStringLiteral("auto-restart PVT"));
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->CheckBox3->text(), QStringLiteral("tenta preservar nomes e símbolos"));
    EXPECT_TRUE(form->CheckBox3->isChecked());
    EXPECT_EQ(form->CheckBox2->text(), QStringLiteral("log detalhado"));
    EXPECT_FALSE(form->CheckBox2->isChecked());
    EXPECT_EQ(form->ModelGroup->title(), QStringLiteral("Selecione o modelo do seu gps"));
    for (QLabel* l : {form->LatLabel, form->LonLabel, form->CourseLabel, form->SpeedLabel})
        EXPECT_EQ(l->text(), QStringLiteral("-"));
    EXPECT_EQ(form->Label10->text(), QStringLiteral("READY"));
    EXPECT_EQ(form->RestartsLabel->text(), QStringLiteral("0"));
    EXPECT_FALSE(fix.Valid) << "no position before the first packet";
    // no model saved: GPSMAP276C and D110
    EXPECT_EQ(form->ComboBox1->currentText(), QStringLiteral("GPSMAP276C"));
    EXPECT_EQ(form->WaypointFormat(), QStringLiteral("D110"));
    EXPECT_EQ(form->ComboBox3->currentText(), QStringLiteral("D302"));
}

TEST_F(GarminUSBCtrlFormTest, TheModelComesFromAndGoesToTheWorkingSettings)
{
    // A saved name matches in any letter case, but only as a whole: "gpsmap76csx" selects entry 0,
    // while "76" selects nothing (-1) and leaves the waypoint format empty.
    const struct {
        const char* saved;
        int index;
        const char* format;
    } cases[] = {{"gpsmap76csx", 0, "D110"}, {"GPSMAP276C", 1, "D110"}, {"76", -1, ""}};
    for (const auto& c : cases) {
        WriteModel(QString::fromLatin1(c.saved));
        auto form = Make();
        EXPECT_EQ(form->ComboBox1->currentIndex(), c.index) << c.saved;
        EXPECT_EQ(form->WaypointFormat(), QString::fromLatin1(c.format)) << c.saved;
    }
    // an unknown model: every waypoint transfer fails on the format
    auto* w = new WayPoint(1, 2, 2, QStringLiteral("A"));
    // Gives the transfer a record to build, which is where the empty format shows up.
    WaypointList.Append(w);
    // The loop's last case left "76" in the settings, so this form starts without a model.
    auto form = Make();
    form->show();
    QTest::mouseClick(form->Button10, Qt::LeftButton);
    // Checked before any event is pumped: the click itself disables the button, and the end of the
    // operation enables it again.
    EXPECT_FALSE(form->Button10->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return form->Button10->isEnabled(); }));
    EXPECT_TRUE(form->RichEdit1->toPlainText().contains(QStringLiteral("Erro de formato de dados")));
    EXPECT_EQ(form->Label10->text(), QStringLiteral("ERROR"));

    // choosing a model applies it; closing the window hides it and saves the choice
    form->ComboBox1->setCurrentIndex(0);
    // The handler is called directly, so the check does not rest on which combo box signal a
    // programmatic change sends.
    form->ComboBox1Change();
    EXPECT_EQ(form->WaypointFormat(), QStringLiteral("D110"));
    form->close();
    EXPECT_FALSE(form->isVisible());
    ForgetProfileFile(settings);
    // The default is an empty string, so a key that was never written cannot pass. The model is
    // saved in the spelling of the list, replacing the "76" from before.
    EXPECT_EQ(GetPrivateProfileString(QStringLiteral("USB"), QStringLiteral("GarminModel"), QString(), 256, settings),
              QStringLiteral("GPSMAP76CSX"));
}

TEST_F(GarminUSBCtrlFormTest, TheLogNeverGrowsPastItsBound)
{
    auto form = Make();
    // Logs 5003 lines, two more than the 5001 blocks allowed. The newest must survive, so the
    // surplus has to go from the old end.
    for (int i = 0; i < 5003; ++i)
        form->Log(QStringLiteral("linha %1").arg(i));
    EXPECT_LE(form->RichEdit1->blockCount(), 5001);
    EXPECT_EQ(form->RichEdit1->document()->lastBlock().text(), QStringLiteral("03:04:05.006 linha 5002"));
}

TEST_F(GarminUSBCtrlFormTest, ButtonsRunTheConsoleAndCopyTheLog)
{
    auto form = Make();
    form->show();
    // Only the product request (254) is answered; the stop command and anything else written get
    // silence.
    next->onWrite = [](FakeGarminDevice& d, const GarminUsbPacket& p) {
        if (p.Id != 254)
            return;
        // Two 16-bit numbers, low byte first, come before the zero-ended description.
        Bytes product = {1, 0, 1, 0, 'E', 't', 'r', 'e', 'x', 0};
        d.QueueInterrupt(garminusb::AppPacket(255, product));
        // Each protocol entry takes three bytes, a letter and a 16-bit number, so 'D', 110, 0 is
        // logged as "D 110".
        d.QueueInterrupt(garminusb::AppPacket(253, {'A', 10, 0, 'D', 110, 0}));
    };
    QTest::mouseClick(form->Button4, Qt::LeftButton);  // Protocolo
    for (QPushButton* b : {form->Button5, form->Button1, form->Button2, form->Button12, form->Button14,
                           form->Button11, form->Button13, form->Button10})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(form->Button4->isEnabled()) << "Protocolo is not one of the eight";
    ASSERT_TRUE(PumpUntil([&] { return form->Button5->isEnabled(); }));
    const QStringList lines = form->RichEdit1->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("03:04:05.006 PVT Stop")) << "the stream stops first";
    EXPECT_EQ(lines[1], QStringLiteral("03:04:05.006 A001"));
    // The time stamp takes 12 characters and a space follows, so the text starts at 13.
    EXPECT_EQ(lines[2].mid(13), QStringLiteral("Etrex"));
    EXPECT_EQ(lines[4].mid(13), QStringLiteral("D 110"));
    EXPECT_EQ(form->Label10->text(), QStringLiteral("READY"));
    QTest::mouseClick(form->Button3, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), form->RichEdit1->toPlainText());
}

TEST_F(GarminUSBCtrlFormTest, PositionStreamShownAndPictured)
{
    auto form = Make();
    form->resize(520, 560);
    form->show();
    form->StartPvt();
    // The device must be open before packets are queued, or devices.back() would not be the
    // stream's.
    ASSERT_TRUE(PumpUntil([&] { return form->Label10->text() == QStringLiteral("STARTED"); }));
    // a boat leaving Guanabara Bay: south-south-east at some 6 knots
    for (int i = 0; i < 5; ++i) {
        auto device = devices.back();
        // East 1.2 and north -2.9 m/s give a speed of 3.14 m/s, or 6.1 knots, and a course of
        // about 157.5 degrees, shown as 157. The last latitude is -22.9316, and 0.9316 * 60 gives
        // the 55.896 minutes expected below.
        device->QueueInterrupt(garminusb::AppPacket(51, D800(3, -22.93 - i * 0.0004, -43.15 + i * 0.0001, 1.2f, -2.9f)));
        ASSERT_TRUE(PumpUntil([&] { return device->InterruptEmpty(); }));
        // An empty queue only shows that the packet was taken. One more read shows that the reader
        // has finished with it, so the clock cannot move while the packet is still being handled.
        const int reads = device->Reads();
        ASSERT_TRUE(PumpUntil([&] { return device->Reads() > reads; }));
        clock.Advance(1000);
    }
    EXPECT_TRUE(fix.Valid);
    EXPECT_EQ(form->Label10->text(), QStringLiteral("FIX3"));
    EXPECT_EQ(form->CourseLabel->text(), QStringLiteral("157 T"));
    EXPECT_EQ(form->SpeedLabel->text(), DisplayDecimalPoint(QStringLiteral("6.1 kts")));
    EXPECT_EQ(form->LatLabel->text(), DisplayDecimalPoint(QStringLiteral("22°55.896' S")));
    // The clock starts at 03:04:05 and the fifth packet is handled after four advances; the fifth
    // advance comes after it and does not show.
    EXPECT_EQ(form->TimeLabel->text(), QStringLiteral("03:04:09"));
    EXPECT_TRUE(form->RichEdit1->toPlainText().contains(DisplayDecimalPoint(QStringLiteral("Fix = 3  Lat = 22°55.896' S"))));

    const QString out = qEnvironmentVariable("VELMORA_SHOT_DIR", QDir::tempPath());
    // Saving a picture does not create folders, so a configured one may have to be made first.
    QDir().mkpath(out);
    const QImage picture = form->grab().toImage();
    EXPECT_GT(picture.width(), 300);
    EXPECT_TRUE(picture.save(out + QStringLiteral("/garmin_console_pvt.png")));
    // under a real X server: the screen as the user sees it
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // The grab below takes the whole screen, so the window has to be in front, and the wait
        // gives the X server time to paint it.
        form->raise();
        form->activateWindow();
        QTest::qWait(500);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        EXPECT_TRUE(screen.save(out + QStringLiteral("/garmin_console_pvt_x.png")));
    }

    // the watchdog's loss and the stop
    clock.Advance(4000);
    // Five seconds have passed since the last packet: one from the loop's last advance and four
    // from here. The timer's handler is called directly instead of waiting for it in real time.
    form->RestartTimerTimer();
    EXPECT_EQ(form->Label10->text(), QStringLiteral("No GPS"));
    EXPECT_EQ(form->LossesLabel->text(), QStringLiteral("1"));
    EXPECT_FALSE(fix.Valid);
    EXPECT_TRUE(form->StopPvt());
    EXPECT_EQ(form->LatLabel->text(), QStringLiteral("-"));
}

TEST(GarminUSBMsgForm, ClosesItselfWhenItsTimerFires)
{
    TGarminUSBMsgForm msg;
    EXPECT_FALSE(msg.Timer1->isActive());
    EXPECT_EQ(msg.Timer1->interval(), 3000);
    EXPECT_TRUE(msg.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(msg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(msg.Memo1->isEnabled());
    msg.show();
    msg.Timer1->start();
    // Calls the handler instead of waiting out the 3000 ms. It must also stop the timer, or a
    // hidden window would keep firing.
    msg.Timer1Timer();
    EXPECT_FALSE(msg.isVisible());
    EXPECT_FALSE(msg.Timer1->isActive());
}
