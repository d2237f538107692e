/*
 * Turns packets into bytes for the wire and rebuilds them from the chunks read back. The parser
 * examines the front of a byte run without consuming it, while the assembler keeps unfinished
 * bytes between calls and runs the parser after each chunk. After Append reports Complete, the
 * packet waits in done_ for Take.
 */
#include "links/GarminUsbPacket.h"

#include <QtEndian>

#include <algorithm>

std::vector<std::uint8_t> GarminUsbPacket::Bytes() const
{
    // The zero fill supplies the reserved header bytes, which nothing below writes. Command(49)
    // becomes 14 00 00 00 0a 00 00 00 02 00 00 00 31 00.
    std::vector<std::uint8_t> out(kHeaderSize + Data.size(), 0);
    const auto size = static_cast<std::uint32_t>(Data.size());
    out[0] = Type;
    qToLittleEndian<quint16>(Id, &out[4]);
    qToLittleEndian<quint32>(size, &out[8]);
    std::copy(Data.begin(), Data.end(), out.begin() + kHeaderSize);
    return out;
}

GarminUsbPacket GarminUsbPacket::Command(std::uint16_t command)
{
    GarminUsbPacket p;
    p.Type = kApplicationLayer;
    p.Id = kCommand;
    p.Data.resize(2);
    qToLittleEndian<quint16>(command, p.Data.data());
    return p;
}

QString GarminUsbPacket::LogText() const
{
    QString text = QStringLiteral("Packet (typ = %1 pid = %2 ds = %3) : ")
                       .arg(Type, 2, 10, QLatin1Char('0'))
                       .arg(Id, 2, 10, QLatin1Char('0'))
                       .arg(static_cast<qulonglong>(Data.size()), 3, 10, QLatin1Char('0'));
    const std::size_t shown = std::min<std::size_t>(Data.size(), 256);
    for (std::size_t i = 0; i < shown; ++i)
        text += QStringLiteral("%1 ").arg(Data[i], 2, 16, QLatin1Char('0'));
    return text;
}

GarminUsbParse ParseGarminUsbPacket(const std::uint8_t* bytes, std::size_t size, GarminUsbPacket& packet,
                                    std::size_t& used)
{
    if (size < GarminUsbPacket::kHeaderSize)
        return GarminUsbParse::NeedMore;
    const std::uint32_t dataSize = qFromLittleEndian<quint32>(bytes + 8);
    // Refused as soon as the header is in, without waiting for data that could never fit the
    // buffer.
    if (dataSize > GarminUsbPacket::kMaxData)
        return GarminUsbParse::Bad;
    const std::size_t total = GarminUsbPacket::kHeaderSize + dataSize;
    if (size < total)
        return GarminUsbParse::NeedMore;
    packet.Type = bytes[0];
    packet.Id = qFromLittleEndian<quint16>(bytes + 4);
    packet.Data.assign(bytes + GarminUsbPacket::kHeaderSize, bytes + total);
    used = total;
    return GarminUsbParse::Complete;
}

GarminUsbAssembler::Result GarminUsbAssembler::Append(const std::uint8_t* chunk, std::size_t size)
{
    // buffer_ never exceeds kMaxPacket, so this subtraction cannot wrap.
    const std::size_t room = GarminUsbPacket::kMaxPacket - buffer_.size();
    buffer_.insert(buffer_.end(), chunk, chunk + std::min(size, room));
    std::size_t used = 0;
    switch (ParseGarminUsbPacket(buffer_.data(), buffer_.size(), done_, used)) {
    case GarminUsbParse::Complete:
        buffer_.clear();
        return Result::Complete;
    case GarminUsbParse::Bad:
        buffer_.clear();
        return Result::Broken;
    case GarminUsbParse::NeedMore:
        break;
    }
    // With 64-byte chunks, a header announcing 100 data bytes needs 112 in all: 64 then 48
    // completes, but 64 then 40 ends short at 104 and is dropped.
    if (size < chunkSize_ && !buffer_.empty()) {
        buffer_.clear();
        return Result::Broken;
    }
    return Result::NeedMore;
}

GarminUsbPacket GarminUsbAssembler::Take()
{
    GarminUsbPacket out = std::move(done_);
    // Moving leaves the old Type and Id behind, so a fresh packet replaces them.
    done_ = GarminUsbPacket{};
    return out;
}

void GarminUsbAssembler::Reset()
{
    buffer_.clear();
    done_ = GarminUsbPacket{};
}
