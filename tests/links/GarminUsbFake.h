#pragma once
// A Garmin USB receiver in memory: it answers the USB protocol layer (start
// session -> session started, data available before bulk packets), plays
// the application packets a test queues, and records every write. Reads
// that find nothing wait a few real milliseconds, whatever time-out the link
// asked for, and report a libusb time-out.
#include "links/GarminUSBThread.h"
#include "links/GarminUsbPacket.h"
#include "links/GarminUsbTransport.h"

#include <libusb.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <functional>
#include <thread>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

struct FakeGarminDevice
{
    using Bytes = std::vector<std::uint8_t>;

    std::mutex lock;
    std::condition_variable changed;
    // what Open answers
    int openError = 0;
    UsbResult openResult;
    unsigned packetSize = 64;
    // start-session writes left unanswered before the device answers
    int ignoredSessionStarts = 0;
    bool answersSession = true;
    // non-zero: every write fails with this libusb code
    int writeFailure = 0;
    // non-zero: reads fail with this code once the queues are empty
    int readFailure = 0;
    // >= 0: the application packet after this many fails (once)
    int applicationWritesBeforeFailure = -1;
    // Runs after each written application packet (the device's lock free):
    // how a scripted receiver answers commands.
    std::function<void(FakeGarminDevice&, const GarminUsbPacket&)> onWrite;
    std::deque<Bytes> interrupt;  // chunks, up to 64 bytes each
    std::deque<Bytes> bulk;       // whole bulk reads
    std::vector<Bytes> writes;
    int reads = 0;
    bool opened = false;
    bool closed = false;

    static Bytes Header(std::uint8_t type, std::uint16_t id, std::uint32_t size)
    {
        GarminUsbPacket p;
        p.Type = type;
        p.Id = id;
        Bytes b = p.Bytes();
        for (int i = 0; i < 4; ++i)
            b[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
        return b;
    }
    // Cut into interrupt chunks of 64 bytes.
    void QueueInterruptBytes(const Bytes& bytes)
    {
        std::lock_guard<std::mutex> guard(lock);
        for (std::size_t at = 0; at < bytes.size(); at += 64)
            interrupt.emplace_back(bytes.begin() + static_cast<long>(at),
                                   bytes.begin() + static_cast<long>(std::min(bytes.size(), at + 64)));
        changed.notify_all();
    }
    void QueueInterrupt(const GarminUsbPacket& packet) { QueueInterruptBytes(packet.Bytes()); }
    // Announced on the interrupt pipe, then read from the bulk pipe.
    void QueueBulk(const GarminUsbPacket& packet)
    {
        GarminUsbPacket available;
        available.Id = GarminUsbPacket::kDataAvailable;
        QueueInterrupt(available);
        std::lock_guard<std::mutex> guard(lock);
        bulk.push_back(packet.Bytes());
    }
    std::vector<Bytes> Writes()
    {
        std::lock_guard<std::mutex> guard(lock);
        return writes;
    }
    bool InterruptEmpty()
    {
        std::lock_guard<std::mutex> guard(lock);
        return interrupt.empty();
    }
    // Until the reader has taken every queued interrupt chunk; no events run meanwhile.
    void WaitInterruptTaken()
    {
        while (!InterruptEmpty())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    int Reads()
    {
        std::lock_guard<std::mutex> guard(lock);
        return reads;
    }
};

// Processes the user-interface thread's events until done holds (at most 10 s).
inline bool PumpUntil(const std::function<bool()>& done)
{
    QElapsedTimer guard;
    guard.start();
    while (!done() && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

class FakeGarminTransport final : public GarminUsbTransport
{
public:
    explicit FakeGarminTransport(std::shared_ptr<FakeGarminDevice> device) : d_(std::move(device)) {}

    bool Open(int& error, UsbResult& result) override
    {
        std::lock_guard<std::mutex> guard(d_->lock);
        error = d_->openError;
        result = d_->openResult;
        d_->opened = error == 0;
        return d_->opened;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> guard(d_->lock);
        d_->closed = true;
    }
    unsigned PacketSize() const override { return d_->packetSize; }

    UsbResult ReadInterrupt(std::uint8_t* buffer, std::size_t capacity, int, std::size_t& got) override
    {
        return Take(d_->interrupt, buffer, capacity, got, "libusb_interrupt_transfer");
    }
    UsbResult ReadBulk(std::uint8_t* buffer, std::size_t capacity, int, std::size_t& got) override
    {
        return Take(d_->bulk, buffer, capacity, got, "libusb_bulk_transfer");
    }
    UsbResult WriteBulk(const std::uint8_t* data, std::size_t size, int) override
    {
        std::unique_lock<std::mutex> guard(d_->lock);
        if (d_->writeFailure)
            return {d_->writeFailure, "libusb_bulk_transfer"};
        GarminUsbPacket written;
        std::size_t used = 0;
        const bool application = ParseGarminUsbPacket(data, size, written, used) == GarminUsbParse::Complete
                                 && written.Type == GarminUsbPacket::kApplicationLayer;
        if (application && d_->applicationWritesBeforeFailure >= 0 && d_->applicationWritesBeforeFailure-- == 0) {
            d_->applicationWritesBeforeFailure = -1;
            return {LIBUSB_ERROR_PIPE, "libusb_bulk_transfer"};
        }
        d_->writes.emplace_back(data, data + size);
        if (size >= GarminUsbPacket::kHeaderSize && data[0] == GarminUsbPacket::kProtocolLayer
            && data[4] == GarminUsbPacket::kStartSession && d_->answersSession) {
            if (d_->ignoredSessionStarts > 0) {
                --d_->ignoredSessionStarts;
            } else {
                FakeGarminDevice::Bytes started = FakeGarminDevice::Header(0, GarminUsbPacket::kSessionStarted, 4);
                started.insert(started.end(), {0x78, 0x56, 0x34, 0x12});
                d_->interrupt.push_back(started);
            }
        }
        d_->changed.notify_all();
        if (application && d_->onWrite) {
            auto answer = d_->onWrite;
            guard.unlock();
            answer(*d_, written);
        }
        return {};
    }

private:
    UsbResult Take(std::deque<FakeGarminDevice::Bytes>& queue, std::uint8_t* buffer, std::size_t capacity,
                   std::size_t& got, const char* call)
    {
        std::unique_lock<std::mutex> guard(d_->lock);
        ++d_->reads;
        got = 0;
        if (queue.empty() && !d_->readFailure)
            d_->changed.wait_for(guard, std::chrono::milliseconds(5));
        if (queue.empty())
            return {d_->readFailure ? d_->readFailure : LIBUSB_ERROR_TIMEOUT, call};
        const FakeGarminDevice::Bytes chunk = queue.front();
        queue.pop_front();
        got = std::min(capacity, chunk.size());
        std::copy(chunk.begin(), chunk.begin() + static_cast<long>(got), buffer);
        return {};
    }

    std::shared_ptr<FakeGarminDevice> d_;
};
