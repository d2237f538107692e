// The options model on the program's own chart view and instrument links:
// the chart switches through a GeoCanvas, the external-interface server on
// 127.0.0.1, and the links that do not exist yet answering "not available".
#include "SettingsFixture.h"

#include "shell/CanvasChartView.h"
#include "shell/ExtItfLinks.h"
#include "links/GarminUsbFake.h"
#include "links/GarminViewDouble.h"
#include "links/GarminPvtStream.h"
#include "links/PtySupport.h"
#include "shell/GpsFix.h"
#include "platform/DeviceContext.h"
#include "platform/DibBlock.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

using C = OptionsControl;

namespace {

// Runs the options model against a real GeoCanvas, CanvasChartView and ExtItfLinks. The model
// points to the view and the view refers to the canvas, so they are built from the canvas up and
// released the other way round.
class OptionsOnProgramLinks : public SettingsFixture
{
protected:
    // The settings are loaded before the canvas and model exist, and the chart factory and tile
    // cache are put into services before the canvas is built from it. The log is cleared last, so
    // a test sees the calls of its own actions and not those of loading and filling.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        SettingsParties parties = Parties();
        LoadSettings(parties);
        services.Charts = &charts;
        services.Tiles = &tiles;
        canvas = std::make_unique<GeoCanvas>(services);
        canvas->SetClientRect(0, 0, 160, 120);
        chartView = std::make_unique<CanvasChartView>(*canvas);
        MakeModel(links, programLinks);
        model->Load();
        model->SetCanvas(chartView.get());
        model->FillControls();
        log.Calls.clear();
    }
    // The model goes first because it still holds the raw pointer to chartView, which in turn
    // refers to the canvas.
    void TearDown() override
    {
        model.reset();
        chartView.reset();
        canvas.reset();
        SettingsFixture::TearDown();
    }
    // Paints the whole client area and returns the canvas's running render count. The count says
    // nothing by itself: tests compare two calls, where an equal number means the chart layer was
    // reused and one more means it was rendered again.
    int Paint()
    {
        const ViewRect r = canvas->ClientRect();
        DeviceContext dc(r.Width(), r.Height());
        EXPECT_TRUE(canvas->Paint(dc, r, r, false, false));
        return canvas->RenderCount();
    }

    // charts and tiles are declared before the canvas because services points to both, and members
    // are destroyed in reverse order.
    MapChartFactory charts;
    TileCache tiles;
    ViewServices services;
    std::unique_ptr<GeoCanvas> canvas;
    std::unique_ptr<CanvasChartView> chartView;
    ExtItfLinks programLinks;
};

} // namespace

TEST_F(OptionsOnProgramLinks, ChartSwitchesReachTheViewAndTheRecord)
{
    // Pairs each box with the record field it must drive, so a box wired to another field fails
    // with its own number in the message.
    const struct {
        C box;
        bool SettingsRecord::*field;
    } cases[] = {
        {C::CheckBox2, &SettingsRecord::AutoChart},     {C::CheckBox10, &SettingsRecord::AutoChartScroll},
        {C::CheckBox3, &SettingsRecord::BestChart},     {C::CheckBox5, &SettingsRecord::Always1To1},
        {C::CheckBox6, &SettingsRecord::PickObjects},   {C::CheckBox7, &SettingsRecord::PaintScale},
        {C::CheckBox1, &SettingsRecord::RelativeMove},  {C::CheckBox9, &SettingsRecord::CourseUp},
    };
    for (const auto& c : cases) {
        // Starting from the current value makes the case independent of the default: the box is
        // switched to the opposite and then back, which also leaves the record unchanged for the
        // next case.
        const bool was = Settings.*c.field;
        model->UserSetChecked(c.box, !was);
        EXPECT_EQ(Settings.*c.field, !was) << static_cast<int>(c.box);
        EXPECT_EQ(model->Control(c.box).Checked, !was) << static_cast<int>(c.box);
        model->UserSetChecked(c.box, was);
        EXPECT_EQ(Settings.*c.field, was) << static_cast<int>(c.box);
    }
    // quilting switches the view's own grid too
    model->UserSetChecked(C::CheckBox4, true);
    EXPECT_TRUE(Settings.ChartQuilt);
    EXPECT_TRUE(canvas->GetQuilt());
    EXPECT_TRUE(model->Control(C::CheckBox4).Checked);
    model->UserSetChecked(C::CheckBox4, false);
    EXPECT_FALSE(Settings.ChartQuilt);
}

TEST_F(OptionsOnProgramLinks, NightCoefficientRendersAgainWithAnEmptyTileCache)
{
    // The first paint gives the base count; the later expectations are offsets from it, so renders
    // done before the test do not matter.
    const int first = Paint();
    EXPECT_EQ(Paint(), first) << "an unchanged view reuses its chart layer";
    DibBlock tile = NewDib(8, 8, 8);
    TileChartKey chart;
    chart.Path = QStringLiteral("/c/a.kap");
    // A stored tile gives the cache something to lose. Without it the count of 0 after the change
    // would prove nothing.
    ASSERT_TRUE(tiles.StoreTile(canvas.get(), chart, 0, 0, 8, 8, tile));
    ASSERT_EQ(tiles.TileCount(), 1u);

    model->UserSetText(C::Edit34, QStringLiteral("0.5"));
    EXPECT_FLOAT_EQ(Settings.NightVisionCoef, 0.5f);
    EXPECT_EQ(tiles.TileCount(), 0u);
    // Exactly one more render: the new coefficient has invalidated the chart layer that the second
    // paint had reused.
    EXPECT_EQ(Paint(), first + 1);
    EXPECT_TRUE(log.Calls.contains(QStringLiteral("RefreshChartWindows")));

    // targets have no list in the view yet: the box changes nothing else
    model->UserSetChecked(C::CheckBox27, false);
    EXPECT_EQ(Paint(), first + 2) << "the view is marked for a new render";
}

TEST_F(OptionsOnProgramLinks, RestartListensOnTheLocalHostAndDeliversLines)
{
    QStringList lines;
    // The handler is set before the server starts, so the first line a client sends already has a
    // receiver.
    programLinks.SetLineHandler([&](const QString& line, bool) { lines << line; });
    // A port of 0 means none was found, and the test stops there instead of asking for a listen on
    // it.
    const int port = FreePort();
    ASSERT_NE(port, 0);
    EXPECT_FALSE(programLinks.ExtItfServerExists());
    model->UserSetChecked(C::GPSTcpIp, true);
    model->UserSetText(C::Edit5, QString::number(port));
    model->RestartServer();

    ASSERT_NE(programLinks.Server(), nullptr);
    EXPECT_TRUE(programLinks.Server()->IsListening());
    EXPECT_EQ(Settings.PortRx, port);
    // The closing line is written first even though no server existed before this restart.
    EXPECT_EQ(model->Memo3(), QStringList({QStringLiteral("TCP Srv close."),
                                           QStringLiteral("TCP Srv %1 open...").arg(port)}));
    EXPECT_TRUE(messages.Questions().isEmpty());

    QTcpSocket client;
    // A real socket connects, so the waits have limits of 10 s and the line is awaited instead of
    // expected at once.
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    ASSERT_TRUE(client.waitForConnected(10000));
    client.write("NAME=Teste,\r\n");
    ASSERT_TRUE(client.waitForBytesWritten(10000));
    EXPECT_TRUE(WaitFor([&] { return !lines.isEmpty(); }));
    // The handler gets the line without its CR LF; the trailing comma belongs to the text and
    // stays.
    EXPECT_EQ(lines, QStringList{QStringLiteral("NAME=Teste,")});
}

TEST_F(OptionsOnProgramLinks, BusyPortIsReportedAndKeepsTheReceivePort)
{
    QTcpServer other;
    // Port 0 lets the system pick a free port. This server keeps it for the whole test, so the
    // model's listen on the same address has to fail.
    ASSERT_TRUE(other.listen(QHostAddress(QHostAddress::LocalHost), 0));
    const int busy = other.serverPort();
    const int before = Settings.PortRx;
    model->UserSetChecked(C::GPSTcpIp, true);
    model->UserSetText(C::Edit5, QString::number(busy));
    model->RestartServer();

    EXPECT_EQ(Settings.PortRx, before);
    // A failed restart still leaves a server object behind, one that does not listen.
    EXPECT_FALSE(programLinks.Server()->IsListening());
    // The size is asserted because the next line reads the second entry, which must be the failure
    // and not the open message.
    ASSERT_EQ(model->Memo3().size(), 2);
    EXPECT_FALSE(model->Memo3()[1].contains(QLatin1String("open...")));
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, "Erro");
}

TEST_F(OptionsOnProgramLinks, LinksNotBuiltYetAnswerNotAvailable)
{
    // an autopilot port is refused as one that does not open
    model->UserSetText(C::ComboBox2, QStringLiteral("COM2"));
    EXPECT_EQ(Settings.AutoPilotSerialPort, "");
    EXPECT_EQ(model->Control(C::ComboBox2).Text, "");
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "Esta porta não está disponível!");
    // Cleared so that the next check counts just what choosing NULL produces.
    messages.Clear();
    // no autopilot at all needs nothing
    model->UserSetText(C::ComboBox2, QStringLiteral("NULL"));
    EXPECT_TRUE(messages.Questions().isEmpty());

    // without the Garmin USB console the stream stays off; the box keeps what the user chose
    model->UserSetChecked(C::CheckBox31, true);
    EXPECT_FALSE(programLinks.PvtActive());
    model->UserSetChecked(C::CheckBox31, false);
    EXPECT_TRUE(messages.Questions().isEmpty());

    // the two windows tell the user they are not there
    model->TestNmea();
    model->ClientServer();
    // Two messages in the order of the two calls, asserted before both are indexed.
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[0].text, ExtItfLinks::NotAvailableText());
    EXPECT_EQ(messages.Questions()[1].caption, "Cliente/Servidor");
}

TEST_F(OptionsOnProgramLinks, GarminUsbBoxStartsAndStopsTheRealStream)
{
    // The device is shared between the test and the transports made by the factory, so its writes
    // and closed flag can still be read after the stream has stopped.
    auto device = std::make_shared<FakeGarminDevice>();
    GarminPvtFix fix;
    GarminViewDouble view;
    GarminPvtStream stream(fix, view, [&] { return std::make_unique<FakeGarminTransport>(device); });
    programLinks.SetGarminPvt(&stream);

    model->UserSetChecked(C::CheckBox31, true);
    // the box returns at once; the worker opens the device meanwhile
    EXPECT_TRUE(programLinks.PvtActive());
    // The start finishes on a worker, so events are pumped until the view reports it; on a timeout
    // the last status is printed.
    ASSERT_TRUE(PumpUntil([&] { return view.Status == QStringLiteral("STARTED"); })) << view.Status.toStdString();
    EXPECT_TRUE(stream.PvtRunning());
    // ticking it again while the stream runs starts nothing more
    model->UserSetChecked(C::CheckBox31, true);
    EXPECT_EQ(view.Lines.count(QStringLiteral("A800")), 1);

    model->UserSetChecked(C::CheckBox31, false);
    EXPECT_FALSE(programLinks.PvtActive());
    EXPECT_EQ(view.Lines.last(), QStringLiteral("PVT Stop"));
    // Read after the stop, so the last entry is the final packet the stream sent. The check for an
    // empty list protects back().
    const std::vector<FakeGarminDevice::Bytes> writes = device->Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), (FakeGarminDevice::Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 50, 0}));
    EXPECT_TRUE(device->closed);
    // programLinks is a fixture member and outlives the local stream, so the pointer is taken back
    // before the stream is destroyed.
    programLinks.SetGarminPvt(nullptr);
}
