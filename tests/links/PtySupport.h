#pragma once
// Pseudo-terminals standing in for serial ports, and waiting on the event
// loop while a read thread hands events over; free loopback ports.
#include <QCoreApplication>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include "links/Serialdevice.h"
#include "platform/Profile.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <stdlib.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>

// The test holds the master side; the program opens slavePath as its port.
class Pty
{
public:
    Pty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ >= 0 && grantpt(master_) == 0 && unlockpt(master_) == 0)
            if (const char* name = ptsname(master_))
                slavePath_ = name;
    }
    ~Pty()
    {
        StopWriter();
        CloseMaster();
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0 && !slavePath_.empty(); }
    const std::string& slavePath() const { return slavePath_; }
    int master() const { return master_; }

    // Writes all of text, giving up when the other side does not read for
    // a long time or the writer is stopped.
    bool Write(const std::string& text)
    {
        std::size_t done = 0;
        while (done < text.size() && !stop_) {
            pollfd p{master_, POLLOUT, 0};
            if (poll(&p, 1, 200) <= 0)
                continue;
            const ssize_t n = write(master_, text.data() + done, text.size() - done);
            if (n > 0)
                done += static_cast<std::size_t>(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
        }
        return done == text.size();
    }

    // Writes text from a thread of its own, so that the test's thread can
    // run the event loop that takes the read thread's events.
    void WriteInBackground(std::string text)
    {
        StopWriter();
        stop_ = false;
        writer_ = std::thread([this, text = std::move(text)] { written_ = Write(text); });
    }
    void StopWriter()
    {
        stop_ = true;
        if (writer_.joinable())
            writer_.join();
    }
    bool written() const { return written_; }

    // Reads what the program wrote to its port, waiting until want bytes came
    // or the event loop has run for timeoutMs.
    std::string Read(std::size_t want, int timeoutMs);

    void CloseMaster()
    {
        if (master_ >= 0)
            close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string slavePath_;
    std::thread writer_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> written_{false};
};

// Puts a settings file in place, the profile layer forgetting what it held.
inline void WriteFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    ForgetProfileFile(path);
}

// A loopback port nobody listens on right now.
inline int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress(QHostAddress::LocalHost), 0))
        return 0;
    return probe.serverPort();
}

// Runs the event loop until cond holds or timeoutMs have passed; returns cond.
inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 60000)
{
    QElapsedTimer timer;
    timer.start();
    QTimer tick;  // wakes the wait below at least this often
    tick.start(10);
    while (!cond()) {
        if (timer.elapsed() > timeoutMs)
            return cond();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for ms milliseconds.
inline void RunEvents(int ms)
{
    WaitFor([] { return false; }, ms);
}

inline std::string Pty::Read(std::size_t want, int timeoutMs)
{
    std::string got;
    WaitFor(
        [&] {
            pollfd p{master_, POLLIN, 0};
            while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = read(master_, buf, sizeof buf);
                if (n <= 0)
                    break;
                got.append(buf, static_cast<std::size_t>(n));
            }
            return got.size() >= want;
        },
        timeoutMs);
    return got;
}

// The speed a port was opened at, as the terminal reports it; 0 without one.
inline speed_t SpeedOf(const SerialDevice* device)
{
    termios t{};
    if (!device || tcgetattr(device->Handle(), &t) != 0)
        return 0;
    return cfgetospeed(&t);
}
