// The options model on the program's NMEA input, with pseudo-terminals as
// serial ports.
#include "SettingsFixture.h"

#include "shell/NmeaInputPorts.h"
#include "links/Nmea.h"
#include "links/PtySupport.h"
#include "links/Serialdevice.h"

#include <termios.h>

using C = OptionsControl;

namespace {

class OptionsOnPorts : public SettingsFixture
{
protected:
    // The 14-character limit comes first because a longer device path would not fit the settings'
    // port field. The record is loaded before the model, and FillControls comes last so the edits
    // below start from filled controls.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        ASSERT_TRUE(pty.ok());
        ASSERT_LE(pty.slavePath().size(), 14u) << "a device path the port field holds";
        SettingsParties parties = Parties();
        LoadSettings(parties);
        MakeModel(ports, links);
        model->Load();
        model->SetCanvas(&view);
        model->FillControls();
    }
    void TearDown() override
    {
        // The model goes first because it was built on ports, a member of this class. The base
        // class is destroyed after these members, so its model would otherwise outlive the ports
        // it refers to.
        model.reset();
        nmea.ClosePorts();
        SettingsFixture::TearDown();
    }

    Pty pty;
    Nmea nmea;
    // Declared after nmea, since members are initialised in declaration order and this one binds
    // to it.
    NmeaInputPorts ports{nmea};
};

} // namespace

TEST_F(OptionsOnPorts, ChosenGpsPortOpensAtItsSpeed)
{
    const QString path = QString::fromStdString(pty.slavePath());
    EXPECT_TRUE(SerialDevice::PortExists(path));
    // The speed is typed while the port is still the network, so nothing opens until a device is
    // chosen below, and then at 38400.
    model->UserSetText(C::ComboBox3, QStringLiteral("38400"));
    EXPECT_EQ(nmea.GpsPort(), nullptr) << "the network opens no port";
    model->UserSetText(C::ComboBox1, path);

    ASSERT_NE(nmea.GpsPort(), nullptr);
    ASSERT_TRUE(nmea.GpsPort()->IsOpen());
    termios t{};
    // The speed is read back from the open descriptor, so the check covers what the terminal was
    // really set to, not what the model remembers.
    ASSERT_EQ(tcgetattr(nmea.GpsPort()->Handle(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
    EXPECT_EQ(Settings.GpsSerialPort, path.toStdString());
    EXPECT_EQ(vessel.Mode(), 4);
    EXPECT_TRUE(messages.Questions().isEmpty());

    // Showing the dialog again reopens nothing.
    const int handle = nmea.GpsPort()->Handle();
    for (int i = 0; i < 5; ++i)
        model->FillControls();
    ASSERT_NE(nmea.GpsPort(), nullptr);
    EXPECT_EQ(nmea.GpsPort()->Handle(), handle);
}

TEST_F(OptionsOnPorts, AbsentGpsPortIsReportedAndFallsBackToTheNetwork)
{
    model->UserSetText(C::ComboBox1, QStringLiteral("/dev/ttyNONE9"));
    EXPECT_EQ(nmea.GpsPort(), nullptr);
    // A failed open puts both the record and the combo box back to TCPIP, so what is shown and
    // what would be saved agree.
    EXPECT_EQ(Settings.GpsSerialPort, "TCPIP");
    EXPECT_EQ(model->Control(C::ComboBox1).Text, "TCPIP");
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "Esta porta não está disponível!");
    EXPECT_EQ(messages.Questions()[0].caption, "Erro");
}

TEST_F(OptionsOnPorts, AisOwnPositionReachesTheInput)
{
    model->UserSetChecked(C::CheckBox24, true);
    EXPECT_TRUE(nmea.UseVDO);
    model->UserSetChecked(C::CheckBox24, false);
    EXPECT_FALSE(nmea.UseVDO);
}
