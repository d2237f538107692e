#pragma once
// The Garmin USB packet: a 12-byte little-endian header (type, three reserved
// bytes, 16-bit id, two reserved bytes, 32-bit data size) and its data. A
// packet is taken from the bytes read only as far as its header's size says,
// and only when that size fits the bytes and the 4096-byte limit.
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

struct GarminUsbPacket
{
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::size_t kMaxPacket = 4096;  // header and data together
    static constexpr std::size_t kMaxData = kMaxPacket - kHeaderSize;

    static constexpr std::uint8_t kProtocolLayer = 0;
    static constexpr std::uint8_t kApplicationLayer = 20;
    // protocol layer ids
    static constexpr std::uint16_t kDataAvailable = 2;
    static constexpr std::uint16_t kStartSession = 5;
    static constexpr std::uint16_t kSessionStarted = 6;
    // application ids used by the position stream
    static constexpr std::uint16_t kCommand = 10;
    static constexpr std::uint16_t kPvtData = 51;
    static constexpr std::uint16_t kStartPvtCommand = 49;
    static constexpr std::uint16_t kStopPvtCommand = 50;

    std::uint8_t Type = 0;
    std::uint16_t Id = 0;
    std::vector<std::uint8_t> Data;

    // The bytes on the wire: header and data.
    std::vector<std::uint8_t> Bytes() const;
    bool Is(std::uint8_t type, std::uint16_t id) const { return Type == type && Id == id; }

    // An application command packet (id 10) carrying a 16-bit command.
    static GarminUsbPacket Command(std::uint16_t command);

    // One log line: "Packet (typ = %02d pid = %02d ds = %03d) : " and "%02x "
    // for each data byte, at most 256 of them.
    QString LogText() const;
};

// Where taking a packet from the front of a byte run ended.
enum class GarminUsbParse
{
    Complete,  // packet and used set
    NeedMore,  // the header or the data are not all there yet
    Bad,       // the header's size exceeds the packet limit
};

GarminUsbParse ParseGarminUsbPacket(const std::uint8_t* bytes, std::size_t size, GarminUsbPacket& packet,
                                    std::size_t& used);

// Builds one packet from the chunks of the interrupt pipe. A chunk shorter
// than the pipe's chunk size ends the device's transfer: a packet still short
// of its header's size then is broken and dropped.
class GarminUsbAssembler
{
public:
    enum class Result { NeedMore, Complete, Broken };

    explicit GarminUsbAssembler(std::size_t chunkSize = 64) : chunkSize_(chunkSize) {}

    // Bytes after the end of a completed packet in the same chunk belong to
    // no packet and are dropped; a broken packet leaves the assembler empty.
    Result Append(const std::uint8_t* chunk, std::size_t size);
    // The completed packet; the assembler starts empty again.
    GarminUsbPacket Take();
    void Reset();
    std::size_t Pending() const { return buffer_.size(); }

private:
    std::size_t chunkSize_;
    std::vector<std::uint8_t> buffer_;
    GarminUsbPacket done_;
};
