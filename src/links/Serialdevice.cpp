/*
 * Opens a serial device under a lock, sets it to raw 8N1 at the wanted speed and, when asked, runs
 * a ReadThread on it. Port names are first resolved to device paths, COMn through the settings
 * file. Every open and BorrowHandle begins with Close, so one object holds at most one descriptor.
 * Close stops the thread before it gives up the descriptor, and restores the saved line settings
 * only on a device opened here, not on a borrowed one.
 */
#include "links/Serialdevice.h"

#include "config/Settings.h"
#include "links/Rthread.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Only the listed speeds are accepted; for another one out is left alone and OpenDevice fails.
bool SpeedConstant(int speed, speed_t& out)
{
    static const struct {
        int baud;
        speed_t constant;
    } kSpeeds[] = {{300, B300},       {600, B600},       {1200, B1200},     {2400, B2400},
                   {4800, B4800},     {9600, B9600},     {19200, B19200},   {38400, B38400},
                   {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800}};
    for (const auto& s : kSpeeds) {
        if (s.baud == speed) {
            out = s.constant;
            return true;
        }
    }
    return false;
}

// Opens a device for reading and writing, for this program alone: no other
// opener while it is open (TIOCEXCL), and not while another process holds it.
int OpenExclusive(const QByteArray& path, int& error)
{
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    // LOCK_NB makes a held lock fail at once instead of waiting. The lock lasts until the
    // descriptor is closed.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = EBUSY;
        close(fd);
        return -1;
    }
    return fd;
}

// The device of port COMn: the working settings file's [Ports] COMn, else
// /dev/ttyS<n-1>. A mapping that is not an absolute device path, or so long
// that the read may have cut it, names no device.
QString MappedDevice(int n)
{
    constexpr int kSize = 4097; // a path of up to 4095 bytes and one more to tell a cut
    const QString mapped = GetPrivateProfileString(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n),
                                                   QString(), kSize, AppDir() + QStringLiteral("redov.ini"))
                               .trimmed();
    if (mapped.isEmpty())
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    if (!mapped.startsWith(QLatin1Char('/')) || mapped.size() >= kSize - 1)
        return {};
    return mapped;
}

// An empty, unreadable or negative setting gives 0, which means no pause before reads.
int SerialThreadSleepMs()
{
    bool ok = false;
    const int ms = QString::fromUtf8(Settings.SerialThreadSleep.c_str()).trimmed().toInt(&ok);
    return ok && ms > 0 ? ms : 0;
}

} // namespace

SerialDevice::SerialDevice() = default;

SerialDevice::~SerialDevice()
{
    Close();
}

// An empty result means that the name stands for no device. A path starting with a slash is taken
// as it is; COM3, in either case, gives n = 3 and without a mapping /dev/ttyS2. COM alone and COM0
// give nothing.
QString SerialDevice::DevicePath(const QString& portName)
{
    const QString name = portName.trimmed();
    if (name.size() > kPortNameLength)
        return {};
    if (name.startsWith(QLatin1Char('/')))
        return name;
    if (name.size() > 3 && name.left(3).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0) {
        bool ok = false;
        const int n = name.mid(3).toInt(&ok);
        if (ok && n >= 1)
            return MappedDevice(n);
    }
    return {};
}

// Tries a real open, so a device that is present but held by another opener, this program
// included, also gives false.
bool SerialDevice::PortExists(const QString& portName)
{
    const QString path = DevicePath(portName);
    if (path.isEmpty())
        return false;
    int error = 0;
    const int fd = OpenExclusive(path.toLocal8Bit(), error);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

bool SerialDevice::OpenDevice(const QString& path, int speed, bool log)
{
    // Must come before the new open: if this object already holds the same device, its own lock
    // would make OpenExclusive fail.
    Close();
    const QByteArray devicePath = path.toLocal8Bit();
    int error = 0;
    const int fd = OpenExclusive(devicePath, error);
    if (fd < 0) {
        if (log)
            WriteLog("%s @ %d : %s (%d)", devicePath.constData(), speed, std::strerror(error), error);
        return false;
    }
    termios tio{};
    speed_t constant{};
    // The current settings are saved before anything is changed, for Close to put back.
    if (tcgetattr(fd, &saved_) != 0 || !SpeedConstant(speed, constant)) {
        close(fd);
        return false;
    }
    tio = saved_;
    cfmakeraw(&tio);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS | CSIZE);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both at 0 a read returns at once with whatever has arrived, even nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (cfsetispeed(&tio, constant) != 0 || cfsetospeed(&tio, constant) != 0
        || tcsetattr(fd, TCSANOW, &tio) != 0) {
        close(fd);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    // Discards input that arrived before the new settings took effect.
    tcflush(fd, TCIFLUSH);
    // The members are set only after every step has succeeded, so a failed open leaves the object
    // closed.
    fd_ = fd;
    haveSaved_ = true;
    borrowed_ = false;
    return true;
}

bool SerialDevice::Open(const QString& path, int speed, bool overlapped, int lineCapacity)
{
    (void)overlapped, (void)lineCapacity;
    if (!OpenDevice(path, speed, true))
        return false;
    thread_ = std::make_unique<ReadThread>(fd_, SerialThreadSleepMs());
    WriteLog("%s @ %d Ok", path.toLocal8Bit().constData(), speed);
    return true;
}

bool SerialDevice::OpenWithoutThread(const QString& path, int speed, bool overlapped)
{
    (void)overlapped;
    return OpenDevice(path, speed, false);
}

bool SerialDevice::Close()
{
    if (thread_) {
        if (fd_ >= 0)
            tcflush(fd_, TCIOFLUSH);
        // Stop joins the reader, which needs the descriptor open until then, so it precedes every
        // close below. The thread object itself is kept until its port name and counts are logged.
        thread_->Stop();
        WriteLog("EndComm %s Ok", thread_->PortName().c_str());
        thread_->LogCounts();
        thread_.reset();
    }
    if (fd_ < 0)
        return false;
    // A borrowed descriptor is only forgotten: its owner closes it, and its line settings stay
    // untouched.
    if (borrowed_) {
        fd_ = -1;
        borrowed_ = false;
        return true;
    }
    tcflush(fd_, TCIFLUSH);
    if (haveSaved_)
        tcsetattr(fd_, TCSANOW, &saved_);
    haveSaved_ = false;
    const bool ok = close(fd_) == 0;
    fd_ = -1;
    return ok;
}

bool SerialDevice::QueueOutput(const std::string& text)
{
    // ReadThread relies on its caller for this check. The size test comes before front and back,
    // which need a non-empty text.
    if (!thread_ || text.size() < 2 || text.size() > kMaxOutput || text.front() != '$'
        || text.back() != '\n')
        return false;
    thread_->QueueOutput(text);
    return true;
}

int SerialDevice::GetPendingOutput(std::string& out)
{
    if (thread_)
        thread_->GetPendingOutput(out);
    return 0;
}

bool SerialDevice::GetLatestSentences(std::string& out)
{
    return thread_ && thread_->GetLatestSentences(out);
}

bool SerialDevice::GetRawHistory(std::string& out)
{
    return thread_ && thread_->GetRawHistory(out);
}

// No read thread is started, so QueueOutput and the sentence getters return false while a handle
// is borrowed. A negative handle just leaves the device closed.
void SerialDevice::BorrowHandle(int handle)
{
    Close();
    fd_ = handle;
    borrowed_ = handle >= 0;
}
