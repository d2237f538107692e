#pragma once
// The Garmin serial link over an open port: one frame written, its answer
// awaited, and the counted lists of a transfer.
//
// The rules the link keeps with the unit:
//   - every sound frame received is acknowledged with its own packet id; a
//     broken one (size or checksum wrong, bytes lost) gets a negative
//     acknowledgement, so the unit sends it again;
//   - a packet sent is done when the unit acknowledges it; a negative
//     acknowledgement or a broken answer sends it again, three times at most;
//   - a list received is whole only when the transfer-complete packet
//     follows exactly the number of records its records packet announced;
//   - a list sent announces exactly the packets that follow it.
// Waiting is done with poll() on the port, bounded by the answer time.
// Not thread-safe: one worker owns the port for a transfer.
#include "links/GarminFrame.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class SerialDevice;

namespace garmin {

// Garmin and eTrex units both talk at 9600 baud.
inline constexpr int kGarminBaud = 9600;

// Opens a port name of the settings ("COM3", or a device path) for the link:
// raw, 8N1, no read thread; false when it has no device or cannot be opened.
bool OpenGarminPort(SerialDevice& port, const QString& portName);

class GarminLink
{
public:
    static constexpr int kAnswerTimeoutMs = 5000;
    static constexpr int kResends = 3;

    // The port stays the caller's: the link neither opens nor closes it.
    explicit GarminLink(int fd);

    // The raw capture: every frame read, unescaped, as it was kept.
    void SetCapture(std::function<void(const std::uint8_t*, std::size_t)> capture);
    // Bounds the wait for one whole frame.
    void SetAnswerTimeoutMs(int ms) { timeoutMs_ = ms; }
    // Once the flag is set every wait ends at once as a time-out, so the
    // owner of a transfer can stop it without waiting out the answer time.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }

    enum class ReadResult { Frame, Broken, TimedOut, PortError };
    // Waits for the next frame, sound or broken, within the answer time; a
    // sound frame is in Packet().
    ReadResult ReadFrame();
    const GarminPacket& Packet() const { return reader_.Packet(); }

    // One frame, one write call; false when the port took less than all.
    bool WriteFrame(std::uint8_t id, std::span<const std::uint8_t> data);
    bool SendAck(std::uint8_t id);
    bool SendNak(std::uint8_t id);

    // Writes the packet and waits for the unit's acknowledgement (resending
    // it as above). False when none came.
    bool SendPacket(std::uint8_t id, std::span<const std::uint8_t> data);

    enum class ListResult {
        Complete,      // the announced count, then transfer complete
        NoAnswer,      // the command was not acknowledged
        Incomplete,    // the unit stopped, or ended with another count
        RefusedRecord  // a record of the wrong size or form (logged)
    };
    // Asks for a list (command 4 routes, 6 track log, 7 waypoints) and hands
    // every record to onRecord, which returns false to refuse it; the rest
    // of the list is still taken so the unit ends its transfer cleanly.
    // progress(received, announced) follows every record.
    ListResult ReceiveList(std::uint8_t command, const std::function<bool(const GarminPacket&)>& onRecord,
                           const std::function<void(int, int)>& progress = {});

    // Sends a list: the records packet with the number of packets, each
    // packet, then transfer complete with the command. After a packet that
    // was not acknowledged the transfer is still closed, and the result is
    // false. progress(sent, total) follows every packet.
    bool SendList(std::uint8_t command, const std::vector<GarminPacket>& packets,
                  const std::function<void(int, int)>& progress = {});

private:
    bool WriteAll(const std::string& bytes);
    bool Stopped() const { return stop_ && stop_->load(); }

    int fd_;
    const std::atomic<bool>* stop_ = nullptr;
    int timeoutMs_ = kAnswerTimeoutMs;
    GarminFrameReader reader_;
    std::string pending_;  // bytes read past the last frame
    std::size_t pendingAt_ = 0;
};

} // namespace garmin
