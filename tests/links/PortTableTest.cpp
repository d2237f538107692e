// The COMn -> device table of the working settings file: mapped ports open the
// mapped device (here a pseudo-terminal) at the speed asked for, unmapped ones
// keep /dev/ttyS<n-1>, and names or mappings that cannot be trusted name no
// device.
#include "PtySupport.h"
#include "links/Nmea.h"
#include "links/Serialdevice.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/Log.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <termios.h>

namespace {

// A program folder of its own whose redov.ini holds the given text.
class PortTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppDir(dir.path());
        SetLogFilePath(dir.filePath(QStringLiteral("log.txt")));
    }
    void TearDown() override
    {
        SetLogFilePath(QString());
        SetAppDir(QString());
    }
    void WriteIni(const QByteArray& text)
    {
        QFile f(dir.filePath(QStringLiteral("redov.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(text), text.size());
    }

    QTemporaryDir dir;
};

TEST_F(PortTable, NamesAndMappings)
{
    const QByteArray longMapping = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";
    WriteIni("[Ports]\r\n"
             "COM3=/dev/ttyUSB0\r\n"
             "com4 = /dev/ttyACM1 \r\n"
             "COM5=ttyUSB1\r\n"
             "COM6=\r\n"
             "COM7=" + longMapping + "\r\n");
    const struct
    {
        const char* name;
        QString path;
    } cases[] = {
        {"COM3", "/dev/ttyUSB0"},
        {"com3", "/dev/ttyUSB0"},           // names and keys in any letter case
        {"COM4", "/dev/ttyACM1"},
        {"COM5", ""},                       // not a device path: no device, not /dev/ttyS4
        {"COM6", "/dev/ttyS5"},             // present but empty: the default
        {"COM7", QString::fromLatin1(longMapping)}, // the table is not bound by the port field
        {"COM1", "/dev/ttyS0"},
        {"COM16", "/dev/ttyS15"},
        {"/dev/ttyUSB7", "/dev/ttyUSB7"},
        {"/dev/ttyUSB123", "/dev/ttyUSB123"},  // 14 characters: the whole field
        {"/dev/ttyUSB1234", ""},              // 15: longer than the field, refused
        {"/dev/serial/by-id/usb-x", ""},
        {"COM0", ""},
        {"TCPIP", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SerialDevice::DevicePath(QString::fromLatin1(c.name)), c.path) << c.name;

    // without a working file every COMn is its ttyS device
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("redov.ini"))));
    ForgetProfileFile(dir.filePath(QStringLiteral("redov.ini")));
    EXPECT_EQ(SerialDevice::DevicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
}

speed_t SpeedOf(int fd)
{
    termios tio{};
    return tcgetattr(fd, &tio) == 0 ? cfgetospeed(&tio) : B0;
}

TEST_F(PortTable, MappedPortsOpenAtTheirSpeedAndAbsentOnesFail)
{
    Pty gps, extra;
    ASSERT_TRUE(gps.ok() && extra.ok());
    WriteIni("[Ports]\r\nCOM3=" + QByteArray::fromStdString(gps.slavePath())
             + "\r\nCOM12=" + QByteArray::fromStdString(extra.slavePath())
             + "\r\nCOM9=/dev/velmora-absent-port\r\n");

    EXPECT_TRUE(SerialDevice::PortExists(QStringLiteral("COM3")));
    EXPECT_FALSE(SerialDevice::PortExists(QStringLiteral("COM9")));

    Nmea nmea;
    QString port = QStringLiteral("com3");
    ASSERT_TRUE(nmea.OpenPort(port, 38400));
    ASSERT_NE(nmea.GpsPort(), nullptr);
    EXPECT_EQ(SpeedOf(nmea.GpsPort()->Handle()), speed_t(B38400));
    QString aux = QStringLiteral("COM12");
    ASSERT_TRUE(nmea.OpenAuxPort(11, aux, 115200));
    EXPECT_EQ(SpeedOf(nmea.AuxPort(11)->Handle()), speed_t(B115200));
    // what the program writes reaches the pseudo-terminal behind COM3
    ASSERT_TRUE(nmea.QueueOutput("$GPAPB,A*00\r\n"));
    EXPECT_EQ(gps.Read(13, 10000), "$GPAPB,A*00\r\n");

    QString absent = QStringLiteral("COM9");
    EXPECT_FALSE(nmea.OpenAuxPort(0, absent, 4800));
    EXPECT_EQ(nmea.AuxPort(0), nullptr);
    nmea.ClosePorts();
    QString again = QStringLiteral("COM9");
    EXPECT_FALSE(nmea.OpenPort(again, 38400));
    EXPECT_EQ(nmea.GpsPort(), nullptr);
}

} // namespace
