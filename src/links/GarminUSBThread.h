#pragma once
// The Garmin USB link's device layer: opens the device and starts its USB
// session, writes packets and reads them from the interrupt pipe and, after
// the device announces data, from the bulk pipe. One worker thread owns the
// device while it runs (the position stream, or an operation the console
// runs on it); its results reach the user-interface thread as copies through
// a cancellable hand-over, so that closing never waits on that thread.
#include "links/GarminUsbPacket.h"
#include "links/GarminUsbTransport.h"
#include "platform/UiHandOver.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

class GarminUSBThread
{
public:
    static constexpr int kWaitMs = 2000;         // every read and write
    static constexpr int kSessionAttempts = 25;  // start-session writes before error 4
    static constexpr std::size_t kInterruptChunk = 64;
    // How long the stream's reader waits per read before it looks for a stop.
    static constexpr int kStreamReadMs = 250;

    explicit GarminUSBThread(std::unique_ptr<GarminUsbTransport> transport);
    // Closes.
    ~GarminUSBThread();
    GarminUSBThread(const GarminUSBThread&) = delete;
    GarminUSBThread& operator=(const GarminUSBThread&) = delete;

    // Opens the device and starts the session: true when the device answered
    // "session started". On failure error is 1-4 and message
    // "<libusb call> ret = <code> - <text>".
    bool Open(int& error, QString& message);
    // Header and data in one write; a write that fills whole bulk packets is
    // followed by a zero-length write.
    bool WritePacket(const GarminUsbPacket& packet);
    // The next packet, or none after a failed or empty read (the next read
    // then uses the interrupt pipe again).
    std::optional<GarminUsbPacket> ReadPacket(int timeoutMs = kWaitMs);
    // The last read or write failed otherwise than by waiting too long: the
    // device is gone or broken.
    bool DeviceFailed() const { return deviceFailed_; }
    // The last failure as "<libusb call> ret = <code> - <text>".
    QString LastErrorText() const;

    // ---- the worker
    // Runs body on a worker thread of its own (one at a time).
    void Start(std::function<void(GarminUSBThread&)> body);
    // The worker is asked to end.
    bool Stopping() const { return stop_; }
    // Worker side: runs fn on the user-interface thread and waits for it;
    // false when the hand-over was turned off or the worker is stopping.
    bool HandOver(std::function<void()> fn);
    void SetHandOver(bool on);
    // Asks the worker to end with a last packet to write (the stop command)
    // before the device closes.
    void QueueFinalPacket(const GarminUsbPacket& packet);
    // Ends the worker (writing the final packet, if any), joins it and closes
    // the device. Never waits on the user-interface thread.
    void Close();

    // The position stream's reader: reads until asked to end and hands each
    // packet over as a copy; a device error is handed to onError and ends it.
    void Execute(std::function<void(const GarminUsbPacket&)> onPacket, std::function<void(const QString&)> onError);

    // Course (degrees clockwise from north, 0 to below 360) and speed (knots)
    // from east and north velocities in metres per second.
    static void CourseAndSpeed(double east, double north, double& course, double& speed);

private:
    bool ReadInterruptPacket(int timeoutMs, GarminUsbPacket& out);
    bool ReadBulkPacket(int timeoutMs, GarminUsbPacket& out);
    void Note(const UsbResult& result);

    std::unique_ptr<GarminUsbTransport> transport_;
    bool opened_ = false;
    bool bulk_ = false;
    bool deviceFailed_ = false;
    UsbResult last_;
    GarminUsbAssembler assembler_{kInterruptChunk};

    UiHandOver handOver_;
    std::atomic<bool> stop_{false};
    std::mutex finalLock_;
    std::optional<GarminUsbPacket> final_;
    std::thread worker_;
};
