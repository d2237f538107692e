#pragma once
// Serial ports. CommDevice is the port interface; SerialDevice opens a
// serial device through termios in raw mode (8 data bits, no parity, one stop
// bit) and, for the NMEA input ports, starts a ReadThread on it.
//
// Port names. The settings name serial ports as Windows did ("COM1".."COM16");
// SerialDevice::DevicePath is the one place that maps them to Linux devices:
//   - "COMn" (any letter case, n >= 1) is the device that the working
//     settings file's section [Ports] gives for it (COM3=/dev/ttyUSB0: USB
//     adapters, whose names the kernel hands out, and pseudo-terminals), else
//     /dev/ttyS<n-1>: COM1 is /dev/ttyS0;
//   - a name that begins with "/" is a device path taken as it is
//     (/dev/ttyUSB0, /dev/ttyACM0, a pseudo-terminal).
// A name longer than the settings' port field (kPortNameLength characters)
// has no device: it would have been cut on its way through the settings, and
// a cut path may name another device. Anything else has no device either.
#include <QString>

#include <memory>
#include <string>
#include <termios.h>

class ReadThread;

class CommDevice
{
public:
    virtual ~CommDevice() = default;
    virtual bool Close() { return false; }
    virtual bool Open(const QString& path, int speed, bool overlapped, int lineCapacity)
    {
        (void)path, (void)speed, (void)overlapped, (void)lineCapacity;
        return false;
    }
    virtual bool GetLatestSentences(std::string& out)
    {
        (void)out;
        return false;
    }
    virtual int GetPendingOutput(std::string& out)
    {
        (void)out;
        return 0;
    }
    virtual bool GetRawHistory(std::string& out)
    {
        (void)out;
        return false;
    }
    virtual bool QueueOutput(const std::string& text)
    {
        (void)text;
        return false;
    }
};

class SerialDevice : public CommDevice
{
public:
    // Longest text QueueOutput takes, CR LF included.
    static constexpr std::size_t kMaxOutput = 1023;
    // Longest port name the settings hold (their port fields keep 14 characters).
    static constexpr int kPortNameLength = 14;

    SerialDevice();
    // Does not close the port: the owner calls Close first. A device that is
    // still open is closed here all the same, so no thread outlives it.
    ~SerialDevice() override;

    // Opens the device, sets raw mode at the speed (8N1, no flow control)
    // and starts a read thread. Logs "%s @ %d Ok", or "%s @ %d : %s (%d)"
    // with the system's error text when the device cannot be opened.
    bool Open(const QString& path, int speed, bool overlapped, int lineCapacity) override;
    // As Open, without a read thread and without log lines (the autopilot).
    bool OpenWithoutThread(const QString& path, int speed, bool overlapped);
    // Stops and joins the read thread (logging "EndComm %s Ok" with its port
    // name), restores the port's settings and closes it; a borrowed handle
    // stays open. Nothing happens on a closed device.
    bool Close() override;

    // Offers one text to the read thread: it must begin with "$", end with
    // LF and hold at most kMaxOutput characters. False when the text is
    // refused or there is no read thread; true when it was queued and also
    // when the slot was still busy with an earlier text (this one is then
    // dropped, as the autopilot's next period sends it again).
    bool QueueOutput(const std::string& text) override;
    int GetPendingOutput(std::string& out) override;
    bool GetLatestSentences(std::string& out) override;
    bool GetRawHistory(std::string& out) override;

    // Uses another device's open handle; Close leaves it open.
    void BorrowHandle(int handle);
    int Handle() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    ReadThread* Thread() const { return thread_.get(); }

    // The device path of a port name (see the top of this file), empty when
    // the name has none.
    static QString DevicePath(const QString& portName);
    // Whether the port's device exists and can be opened now.
    static bool PortExists(const QString& portName);

private:
    bool OpenDevice(const QString& path, int speed, bool log);

    int fd_ = -1;
    bool borrowed_ = false;
    bool haveSaved_ = false;
    termios saved_{};
    std::unique_ptr<ReadThread> thread_;
};
