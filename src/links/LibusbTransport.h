#pragma once
// The Garmin USB device on libusb: vendor 0x091E, the vendor-specific
// interface 0 (the garmin_gps kernel driver is detached while it is claimed),
// endpoints taken from its descriptors.
#include "links/GarminUsbTransport.h"

struct libusb_context;
struct libusb_device_handle;

class LibusbTransport final : public GarminUsbTransport
{
public:
    static constexpr std::uint16_t kGarminVendor = 0x091E;

    LibusbTransport() = default;
    ~LibusbTransport() override;
    LibusbTransport(const LibusbTransport&) = delete;
    LibusbTransport& operator=(const LibusbTransport&) = delete;

    bool Open(int& error, UsbResult& result) override;
    void Close() override;
    unsigned PacketSize() const override { return packetSize_; }

    UsbResult ReadInterrupt(std::uint8_t* buffer, std::size_t capacity, int timeoutMs,
                            std::size_t& got) override;
    UsbResult ReadBulk(std::uint8_t* buffer, std::size_t capacity, int timeoutMs, std::size_t& got) override;
    UsbResult WriteBulk(const std::uint8_t* data, std::size_t size, int timeoutMs) override;

private:
    UsbResult Read(bool interrupt, std::uint8_t* buffer, std::size_t capacity, int timeoutMs, std::size_t& got);

    libusb_context* context_ = nullptr;
    libusb_device_handle* handle_ = nullptr;
    int interface_ = -1;
    unsigned char bulkIn_ = 0, bulkOut_ = 0, interruptIn_ = 0;
    unsigned packetSize_ = 0;
};
