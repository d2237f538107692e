#pragma once
// Frames of the Garmin serial link: DLE, packet id, data size, data,
// checksum, DLE ETX. Every byte from the id through the checksum that equals
// DLE goes twice on the wire; the checksum is the two's complement of the
// 8-bit sum of id, size and data, taken on the unescaped bytes.
//
// GarminFrameReader takes the received bytes in any pieces and hands out the
// frames it finds. It synchronises on DLE, so a reader started in the middle
// of a stream or after a lost byte finds the next frame start; a frame whose
// size byte does not match its length or whose checksum is wrong is reported
// as broken (the link answers it with a negative acknowledgement) and never
// handed out as a packet.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace garmin {

inline constexpr std::uint8_t kDle = 0x10;
inline constexpr std::uint8_t kEtx = 0x03;

// Packet ids of the serial link.
inline constexpr std::uint8_t kPidAck = 6;
inline constexpr std::uint8_t kPidCommand = 10;
inline constexpr std::uint8_t kPidXferComplete = 12;
inline constexpr std::uint8_t kPidNak = 21;
inline constexpr std::uint8_t kPidRecords = 27;
inline constexpr std::uint8_t kPidRouteHeader = 29;
inline constexpr std::uint8_t kPidRouteWaypoint = 30;
inline constexpr std::uint8_t kPidTrackPoint = 34;
inline constexpr std::uint8_t kPidWaypoint = 35;
inline constexpr std::uint8_t kPidRouteLink = 98;
inline constexpr std::uint8_t kPidProtocolArray = 253;
inline constexpr std::uint8_t kPidProductRequest = 254;
inline constexpr std::uint8_t kPidProductData = 255;

// Command ids (in command and transfer-complete packets).
inline constexpr std::uint8_t kCmdRoutes = 4;
inline constexpr std::uint8_t kCmdTrackLog = 6;
inline constexpr std::uint8_t kCmdWaypoints = 7;

// The longest unescaped frame: DLE, id, size, 255 data bytes, checksum, DLE ETX.
inline constexpr std::size_t kMaxFrameBytes = 261;

struct GarminPacket
{
    std::uint8_t id = 0;
    std::vector<std::uint8_t> data;
};

// Checksum of id, size and data as it goes into the frame.
std::uint8_t FrameChecksum(std::uint8_t id, std::span<const std::uint8_t> data);

// The escaped frame of a packet, as written to the wire. Data beyond 255
// bytes does not fit the size byte: the frame is then empty.
std::string BuildFrame(std::uint8_t id, std::span<const std::uint8_t> data);
// The same from the packet bytes id, size, data (count = size + 2), as the
// link's writers hold them; empty when count and the size byte disagree.
std::string BuildFrameFromPacketBytes(std::span<const std::uint8_t> packet);

// Writes the frame of a packet to a descriptor with one write call; the
// result of that call (the bytes written, or -1).
long WriteFrame(int fd, std::uint8_t id, std::span<const std::uint8_t> data);

class GarminFrameReader
{
public:
    enum class Result { None, Frame, Broken };

    // Gets the unescaped bytes of every frame as it is completed, broken ones
    // included (the raw capture of a transfer).
    void SetCapture(std::function<void(const std::uint8_t*, std::size_t)> capture)
    {
        capture_ = std::move(capture);
    }

    // Takes one received byte. Frame: a sound frame ended with this byte and
    // is in Packet(). Broken: a frame ended (or overflowed) and was refused.
    Result Feed(std::uint8_t byte);

    const GarminPacket& Packet() const { return packet_; }
    // The unescaped bytes of the frame last completed (DLE through DLE ETX).
    const std::vector<std::uint8_t>& Kept() const { return kept_; }

    // Drops a half-read frame: the next byte is searched for a frame start.
    void Reset();

private:
    enum class State { Hunting, AfterStartDle, InFrame, AfterDle };
    Result Finish();
    void StartFrame();

    State state_ = State::Hunting;
    std::vector<std::uint8_t> kept_;
    GarminPacket packet_;
    std::function<void(const std::uint8_t*, std::size_t)> capture_;
};

} // namespace garmin
