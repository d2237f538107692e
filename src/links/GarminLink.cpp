/*
 * Runs the acknowledged packet exchange with a unit over a serial descriptor. ReadFrame feeds
 * received bytes to the frame reader until a frame ends, the time is up or a stop is asked for.
 * SendPacket writes a frame and waits for its acknowledgement through ReadFrame; SendList and
 * ReceiveList are built on both, with a record count ahead of the records and a transfer-complete
 * packet after them. The calls share the unread bytes and the reader's state, so they must follow
 * one another, not overlap.
 */
#include "links/GarminLink.h"

#include "links/GarminRecords.h"
#include "links/Serialdevice.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace garmin {
namespace {

// How often a wait looks at the stop flag.
constexpr qint64 kStopCheckMs = 50;

} // namespace

bool OpenGarminPort(SerialDevice& port, const QString& portName)
{
    const QString path = SerialDevice::DevicePath(portName);
    return !path.isEmpty() && port.OpenWithoutThread(path, kGarminBaud, false);
}

GarminLink::GarminLink(int fd) : fd_(fd) {}

void GarminLink::SetCapture(std::function<void(const std::uint8_t*, std::size_t)> capture)
{
    reader_.SetCapture(std::move(capture));
}

GarminLink::ReadResult GarminLink::ReadFrame()
{
    // Set once for the whole call, so bytes that trickle in without completing a frame do not
    // extend the wait.
    const qint64 deadline = MonotonicMs() + timeoutMs_;
    for (;;) {
        // One read may bring the end of a frame and the start of the next. Returning at the first
        // leaves the rest in pending_, and the following call must use it up before it reads
        // again.
        while (pendingAt_ < pending_.size()) {
            const auto b = static_cast<std::uint8_t>(pending_[pendingAt_++]);
            switch (reader_.Feed(b)) {
            case GarminFrameReader::Result::None:
                break;
            case GarminFrameReader::Result::Frame:
                return ReadResult::Frame;
            case GarminFrameReader::Result::Broken:
                return ReadResult::Broken;
            }
        }
        pending_.clear();
        pendingAt_ = 0;
        const qint64 left = deadline - MonotonicMs();
        if (left <= 0 || Stopped()) {
            // The half-read frame is dropped: its rest, should it come, is
            // refused as a broken frame.
            reader_.Reset();
            return ReadResult::TimedOut;
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<qint64>(left, kStopCheckMs)));
        if (ready < 0 && errno == EINTR)
            continue;
        // POLLHUP is not tested here: the read below still takes what arrived before a hang-up,
        // and reports the hang-up once nothing is left.
        if (ready < 0 || (p.revents & (POLLERR | POLLNVAL)))
            return ReadResult::PortError;
        // Only this slice of the wait has passed; the top of the loop decides whether the deadline
        // or a stop ends it.
        if (ready == 0)
            continue;
        char buf[256];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n > 0)
            pending_.assign(buf, static_cast<std::size_t>(n));
        else if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        else
            return ReadResult::PortError;  // the device is gone (a hang-up reads 0 or EIO)
    }
}

bool GarminLink::WriteAll(const std::string& bytes)
{
    // BuildFrame gives an empty string for data over 255 bytes, which counts as a failed write.
    if (bytes.empty())
        return false;
    std::size_t done = 0;
    const qint64 deadline = MonotonicMs() + timeoutMs_;
    while (done < bytes.size()) {
        // The port may take part of the bytes: if 12 of 20 go out, the next call offers the 8 from
        // offset 12. The deadline and the stop are looked at only when nothing was taken.
        const ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const qint64 left = deadline - MonotonicMs();
        if (left <= 0 || Stopped())
            return false;
        pollfd p{fd_, POLLOUT, 0};
        // The result is not needed, as the next write shows whether the port takes bytes again.
        poll(&p, 1, static_cast<int>(std::min<qint64>(left, kStopCheckMs)));
    }
    return true;
}

bool GarminLink::WriteFrame(std::uint8_t id, std::span<const std::uint8_t> data)
{
    return WriteAll(BuildFrame(id, data));
}

// The first data byte names the packet being answered, the same byte SendPacket checks in the
// answers it gets.
bool GarminLink::SendAck(std::uint8_t id)
{
    const std::uint8_t data[2] = {id, 0};
    return WriteFrame(kPidAck, data);
}

bool GarminLink::SendNak(std::uint8_t id)
{
    const std::uint8_t data[2] = {id, 0};
    return WriteFrame(kPidNak, data);
}

// Writes the packet at most kResends + 1 times. A negative acknowledgement or a broken answer
// leads to another attempt, while silence until the timeout or a port error gives up at once.
bool GarminLink::SendPacket(std::uint8_t id, std::span<const std::uint8_t> data)
{
    for (int attempt = 0; attempt <= kResends; ++attempt) {
        if (!WriteFrame(id, data))
            return false;
        bool again = false;
        while (!again) {
            switch (ReadFrame()) {
            case ReadResult::TimedOut:
            case ReadResult::PortError:
                return false;
            case ReadResult::Broken:
                again = true;
                break;
            case ReadResult::Frame: {
                const GarminPacket& answer = reader_.Packet();
                // An acknowledgement without data is accepted for any packet. One that names
                // another id is passed over, and the wait goes on with a fresh timeout but without
                // a resend.
                const bool forUs = answer.data.empty() || answer.data[0] == id;
                if (answer.id == kPidAck && forUs)
                    return true;
                if (answer.id == kPidNak)
                    again = true;
                // Anything else is not the answer to this packet.
                break;
            }
            }
        }
    }
    return false;
}

GarminLink::ListResult GarminLink::ReceiveList(std::uint8_t command,
                                               const std::function<bool(const GarminPacket&)>& onRecord,
                                               const std::function<void(int, int)>& progress)
{
    const std::uint8_t ask[2] = {command, 0};
    if (!SendPacket(kPidCommand, ask))
        return ListResult::NoAnswer;
    int announced = -1;
    int received = 0;
    bool refused = false;
    for (;;) {
        const ReadResult r = ReadFrame();
        if (r == ReadResult::TimedOut || r == ReadResult::PortError) {
            WriteLog("Garmin: recepção interrompida após %d de %d registros", received, announced < 0 ? 0 : announced);
            return ListResult::Incomplete;
        }
        if (r == ReadResult::Broken) {
            const auto& kept = reader_.Kept();
            // An overflowed frame leaves no kept bytes, and 0 then goes out in place of the id.
            // The broken frame is not counted as received.
            SendNak(kept.size() > 1 ? kept[1] : 0);
            continue;
        }
        const GarminPacket packet = reader_.Packet();
        if (packet.id == kPidAck || packet.id == kPidNak)
            continue;  // a late answer to the command
        // Acknowledged before its content is judged, so a record we refuse does not stop the
        // transfer; the refusal is remembered and reported at the end.
        SendAck(packet.id);
        if (packet.id == kPidRecords) {
            if (packet.data.size() < 2)
                return ListResult::Incomplete;
            announced = ReadRecordUInt16(packet.data.data());
            received = 0;
            if (progress)
                progress(0, announced);
            continue;
        }
        if (packet.id == kPidXferComplete) {
            // Asked before the count, because records that came without an announced count would
            // otherwise be reported as Incomplete.
            if (refused)
                return ListResult::RefusedRecord;
            if (announced < 0 || received != announced) {
                WriteLog("Garmin: fim da transferência após %d de %d registros", received, announced < 0 ? 0 : announced);
                return ListResult::Incomplete;
            }
            return ListResult::Complete;
        }
        // Refused records count as well, so the total can still be compared with the announced
        // one. A record ahead of the count is refused without reaching onRecord, and only the
        // first refusal is logged.
        ++received;
        if (announced < 0 || !onRecord(packet)) {
            if (!refused)
                WriteLog("Garmin: registro %d recusado (pacote %d, %d bytes)", received, packet.id,
                         static_cast<int>(packet.data.size()));
            refused = true;
        }
        if (progress)
            progress(received, announced);
    }
}

bool GarminLink::SendList(std::uint8_t command, const std::vector<GarminPacket>& packets,
                          const std::function<void(int, int)>& progress)
{
    if (packets.size() > 0xFFFF)
        return false;  // more than a records packet can announce
    const auto total = static_cast<int>(packets.size());
    // Low byte first: 300 packets go out as 44, 1, since 1 * 256 + 44 = 300.
    const std::uint8_t count[2] = {static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(total >> 8)};
    if (!SendPacket(kPidRecords, count))
        return false;
    bool ok = true;
    int sent = 0;
    for (const GarminPacket& p : packets) {
        if (!SendPacket(p.id, p.data)) {
            WriteLog("Garmin: pacote %d de %d não confirmado", sent + 1, total);
            ok = false;
            break;
        }
        ++sent;
        if (progress)
            progress(sent, total);
    }
    const std::uint8_t done[2] = {command, 0};
    // SendPacket stands to the left of && so that the closing packet goes out after a failed
    // record too; with ok first it would be skipped.
    return SendPacket(kPidXferComplete, done) && ok;
}

} // namespace garmin
