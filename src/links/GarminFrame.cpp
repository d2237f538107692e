#include "links/GarminFrame.h"

#include <unistd.h>

namespace garmin {

std::uint8_t FrameChecksum(std::uint8_t id, std::span<const std::uint8_t> data)
{
    unsigned sum = id + static_cast<unsigned>(data.size());
    for (const std::uint8_t b : data)
        sum += b;
    return static_cast<std::uint8_t>(0x100 - (sum & 0xFF));
}

std::string BuildFrame(std::uint8_t id, std::span<const std::uint8_t> data)
{
    if (data.size() > 255)
        return {};
    std::string frame;
    frame.reserve(6 + 2 * (data.size() + 3));
    const auto put = [&frame](std::uint8_t b) {
        frame.push_back(static_cast<char>(b));
        if (b == kDle)
            frame.push_back(static_cast<char>(b));
    };
    frame.push_back(static_cast<char>(kDle));
    put(id);
    put(static_cast<std::uint8_t>(data.size()));
    for (const std::uint8_t b : data)
        put(b);
    put(FrameChecksum(id, data));
    frame.push_back(static_cast<char>(kDle));
    frame.push_back(static_cast<char>(kEtx));
    return frame;
}

std::string BuildFrameFromPacketBytes(std::span<const std::uint8_t> packet)
{
    if (packet.size() < 2 || packet[1] != packet.size() - 2)
        return {};
    return BuildFrame(packet[0], packet.subspan(2));
}

long WriteFrame(int fd, std::uint8_t id, std::span<const std::uint8_t> data)
{
    const std::string frame = BuildFrame(id, data);
    if (frame.empty())
        return -1;
    return static_cast<long>(write(fd, frame.data(), frame.size()));
}

void GarminFrameReader::Reset()
{
    state_ = State::Hunting;
    kept_.clear();
}

void GarminFrameReader::StartFrame()
{
    kept_.clear();
    kept_.push_back(kDle);
    state_ = State::InFrame;
}

GarminFrameReader::Result GarminFrameReader::Finish()
{
    state_ = State::Hunting;
    if (capture_)
        capture_(kept_.data(), kept_.size());
    // DLE id size data... checksum DLE ETX
    if (kept_.size() < 6 || kept_[2] != kept_.size() - 6)
        return Result::Broken;
    unsigned sum = 0;
    for (std::size_t i = 1; i + 2 < kept_.size(); ++i)
        sum += kept_[i];
    if ((sum & 0xFF) != 0)
        return Result::Broken;
    packet_.id = kept_[1];
    packet_.data.assign(kept_.begin() + 3, kept_.end() - 3);
    return Result::Frame;
}

GarminFrameReader::Result GarminFrameReader::Feed(std::uint8_t byte)
{
    switch (state_) {
    case State::Hunting:
        if (byte == kDle)
            state_ = State::AfterStartDle;
        return Result::None;
    case State::AfterStartDle:
        // DLE ETX is the end mark of a frame we did not see begin; a second
        // DLE may be the real start.
        if (byte == kEtx)
            state_ = State::Hunting;
        else if (byte != kDle) {
            StartFrame();
            kept_.push_back(byte);
        }
        return Result::None;
    case State::InFrame:
        if (byte == kDle) {
            state_ = State::AfterDle;
            return Result::None;
        }
        break;
    case State::AfterDle:
        if (byte == kEtx) {
            kept_.push_back(kDle);
            kept_.push_back(kEtx);
            return Finish();
        }
        if (byte != kDle) {
            // A single DLE inside a frame: the frame lost bytes, and this DLE
            // is the start of the next one.
            StartFrame();
            kept_.push_back(byte);
            return Result::Broken;
        }
        state_ = State::InFrame;
        break;
    }
    // A data byte (or the DLE of a doubled pair); room stays for DLE ETX.
    if (kept_.size() + 2 >= kMaxFrameBytes) {
        Reset();
        return Result::Broken;
    }
    kept_.push_back(byte);
    return Result::None;
}

} // namespace garmin
