/*
 * Runs a USB session with the unit and the worker thread that uses it. Packets move only after
 * Open has set opened_; each read or write result then goes through Note, which keeps the last
 * error and remembers a device error. Close asks the worker to end, waits for it, and only then
 * writes the queued final packet and closes the transport.
 */
#include "links/GarminUSBThread.h"

#include <libusb.h>

#include <array>
#include <cmath>
#include <numbers>

GarminUSBThread::GarminUSBThread(std::unique_ptr<GarminUsbTransport> transport) : transport_(std::move(transport))
{
}

GarminUSBThread::~GarminUSBThread()
{
    Close();
}

// A success leaves last_ as it was, so LastErrorText may describe an older failure. deviceFailed_
// stays set until the next Open.
void GarminUSBThread::Note(const UsbResult& result)
{
    if (result.Ok())
        return;
    last_ = result;
    if (result.DeviceError())
        deviceFailed_ = true;
}

QString GarminUSBThread::LastErrorText() const
{
    return QString::fromStdString(last_.Text());
}

bool GarminUSBThread::Open(int& error, QString& message)
{
    error = 0;
    message.clear();
    deviceFailed_ = false;
    bulk_ = false;
    assembler_.Reset();
    UsbResult result;
    if (!transport_ || !transport_->Open(error, result)) {
        if (!transport_)
            result = {LIBUSB_ERROR_NO_DEVICE, "libusb_get_device_list"};
        // 1 to 3 are the transport's own codes and 4 is kept for a session that does not start, so
        // any other value becomes 1.
        if (error < 1 || error > 3)
            error = 1;
        message = QString::fromStdString(result.Text());
        return false;
    }
    opened_ = true;
    GarminUsbPacket start;
    start.Type = GarminUsbPacket::kProtocolLayer;
    start.Id = GarminUsbPacket::kStartSession;
    // The device may be busy with an earlier session's packets: ask again,
    // reading one answer each time, as other Garmin USB programs do.
    last_ = {LIBUSB_ERROR_TIMEOUT, "libusb_interrupt_transfer"};
    // A timeout or an unexpected answer costs one attempt and leads to the next; a device error or
    // a stop ends the loop early.
    for (int attempt = 0; attempt < kSessionAttempts && !stop_; ++attempt) {
        if (!WritePacket(start)) {
            if (deviceFailed_)
                break;
            continue;
        }
        const std::optional<GarminUsbPacket> answer = ReadPacket();
        if (answer && answer->Is(GarminUsbPacket::kProtocolLayer, GarminUsbPacket::kSessionStarted))
            return true;
        if (deviceFailed_)
            break;
    }
    // If every attempt got some other answer, no failure was noted, and the message is the timeout
    // put into last_ before the loop.
    error = 4;
    message = LastErrorText();
    transport_->Close();
    opened_ = false;
    return false;
}

bool GarminUSBThread::WritePacket(const GarminUsbPacket& packet)
{
    if (!opened_)
        return false;
    const std::vector<std::uint8_t> bytes = packet.Bytes();
    UsbResult result = transport_->WriteBulk(bytes.data(), bytes.size(), kWaitMs);
    Note(result);
    if (!result.Ok())
        return false;
    const unsigned size = transport_->PacketSize();
    // With 64-byte bulk packets, 128 bytes end on a full packet and need the empty write, while
    // 100 bytes end on a 36-byte one and do not.
    if (size > 0 && bytes.size() % size == 0) {
        // the device takes a transfer as ended only at a short packet
        result = transport_->WriteBulk(bytes.data(), 0, kWaitMs);
        Note(result);
    }
    return true;
}

bool GarminUSBThread::ReadInterruptPacket(int timeoutMs, GarminUsbPacket& out)
{
    std::array<std::uint8_t, kInterruptChunk> chunk{};
    // Bytes of a packet that broke off earlier must not become the start of this one.
    assembler_.Reset();
    for (;;) {
        std::size_t got = 0;
        const UsbResult result = transport_->ReadInterrupt(chunk.data(), chunk.size(), timeoutMs, got);
        Note(result);
        if (!result.Ok()) {
            assembler_.Reset();
            return false;
        }
        // An empty transfer means "no packet" only when nothing is pending; in the middle of a
        // packet it goes on to the assembler, which decides what it means.
        if (got == 0 && assembler_.Pending() == 0)
            return false;
        switch (assembler_.Append(chunk.data(), got)) {
        case GarminUsbAssembler::Result::Complete:
            out = assembler_.Take();
            return true;
        case GarminUsbAssembler::Result::Broken:
            return false;
        case GarminUsbAssembler::Result::NeedMore:
            break;
        }
    }
}

bool GarminUSBThread::ReadBulkPacket(int timeoutMs, GarminUsbPacket& out)
{
    std::vector<std::uint8_t> buffer(GarminUsbPacket::kMaxPacket);
    std::size_t got = 0;
    const UsbResult result = transport_->ReadBulk(buffer.data(), buffer.size(), timeoutMs, got);
    Note(result);
    if (!result.Ok() || got == 0) {
        bulk_ = false;
        return false;
    }
    std::size_t used = 0;
    // A read that does not hold the whole packet its header announces is broken.
    return ParseGarminUsbPacket(buffer.data(), got, out, used) == GarminUsbParse::Complete;
}

std::optional<GarminUsbPacket> GarminUSBThread::ReadPacket(int timeoutMs)
{
    if (!opened_)
        return std::nullopt;
    GarminUsbPacket packet;
    // bulk_ lasts between calls: once data is announced, this read and the later ones use the bulk
    // pipe until one fails or comes back empty. The announcement is not returned; the packet read
    // after it is.
    if (!bulk_) {
        if (!ReadInterruptPacket(timeoutMs, packet))
            return std::nullopt;
        if (!packet.Is(GarminUsbPacket::kProtocolLayer, GarminUsbPacket::kDataAvailable))
            return packet;
        bulk_ = true;
    }
    if (!ReadBulkPacket(timeoutMs, packet))
        return std::nullopt;
    return packet;
}

void GarminUSBThread::Start(std::function<void(GarminUSBThread&)> body)
{
    // A worker whose body has ended is still joinable until Close joins it, so a Start before that
    // does nothing.
    if (worker_.joinable())
        return;
    // Close leaves the stop flag set and the hand-over cancelled; both are reset before the thread
    // exists, or the new worker would see itself as stopping.
    stop_ = false;
    handOver_.Reopen();
    worker_ = std::thread([this, body = std::move(body)] { body(*this); });
}

bool GarminUSBThread::HandOver(std::function<void()> fn)
{
    if (stop_)
        return false;
    return handOver_.Deliver(std::move(fn));
}

void GarminUSBThread::SetHandOver(bool on)
{
    if (on)
        handOver_.Reopen();
    else
        handOver_.Cancel();
}

void GarminUSBThread::QueueFinalPacket(const GarminUsbPacket& packet)
{
    std::lock_guard<std::mutex> guard(finalLock_);
    final_ = packet;
}

void GarminUSBThread::Close()
{
    // The flag and the cancel come before the join: a worker waiting in HandOver for this very
    // thread is released by the cancel, and without it the two would wait for each other.
    stop_ = true;
    handOver_.Cancel();
    // A thread cannot join itself, so a call from the worker skips the wait.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id())
        worker_.join();
    // The worker is gone: the device is this thread's now.
    std::optional<GarminUsbPacket> last;
    {
        std::lock_guard<std::mutex> guard(finalLock_);
        last.swap(final_);
    }
    // Must come while opened_ is still true, since WritePacket refuses otherwise.
    if (last && opened_ && !deviceFailed_)
        WritePacket(*last);
    if (opened_ && transport_)
        transport_->Close();
    opened_ = false;
    bulk_ = false;
}

void GarminUSBThread::Execute(std::function<void(const GarminUsbPacket&)> onPacket,
                              std::function<void(const QString&)> onError)
{
    while (!stop_) {
        std::optional<GarminUsbPacket> packet = ReadPacket(kStreamReadMs);
        if (packet) {
            // The result is ignored: with the hand-over turned off, the packet is dropped and
            // reading goes on.
            if (onPacket)
                HandOver([onPacket, copy = *packet] { onPacket(copy); });
            continue;
        }
        if (deviceFailed_) {
            // a device that is gone answers every read at once: stop reading it
            const QString text = LastErrorText();
            if (onError)
                HandOver([onError, text] { onError(text); });
            return;
        }
        // Reached after a timeout or a broken packet. A broken bulk packet leaves bulk_ set, so it
        // is cleared here and the next read waits on the interrupt pipe.
        bulk_ = false;
    }
}

void GarminUSBThread::CourseAndSpeed(double east, double north, double& course, double& speed)
{
    // Metres per second to knots: 10 m/s is 36000 / 1852, about 19.44 knots.
    const double e = east * 3600.0 / 1852.0;
    const double n = north * 3600.0 / 1852.0;
    speed = std::sqrt(e * e + n * n);
    // The axes are handled apart, which also keeps east = 0 out of the division. Elsewhere atan
    // gives the angle from the east-west axis, and subtracting it from 90 or 270 gives the compass
    // course: east 1, north 1 is 90 - 45 = 45, and east -1, north 1 is 270 + 45 = 315.
    if (east == 0 && north == 0)
        course = 0;
    else if (east == 0)
        course = north > 0 ? 0 : 180;
    else if (north == 0)
        course = east > 0 ? 90 : 270;
    else if (east > 0)
        course = 90 - std::atan(north / east) * 180 / std::numbers::pi;
    else
        course = 270 - std::atan(north / east) * 180 / std::numbers::pi;
}
