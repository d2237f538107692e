#pragma once
// The Garmin USB device as the link sees it: found and opened, then an
// interrupt pipe, a bulk pipe in each direction and the bulk-out packet size.
// Results carry the libusb call and its code, so that failures read the same
// whether a real device or a test double answered.
#include <cstddef>
#include <cstdint>
#include <string>

struct UsbResult
{
    int Code = 0;            // a libusb error code; 0 done
    const char* Call = "";  // the libusb call that gave it

    bool Ok() const { return Code == 0; }
    bool TimedOut() const;
    // Any failure but a time-out: the device is gone or broken.
    bool DeviceError() const { return !Ok() && !TimedOut(); }
    // "<call> ret = <code> - <libusb text>"
    std::string Text() const;
};

class GarminUsbTransport
{
public:
    virtual ~GarminUsbTransport() = default;

    // Finds the first Garmin device's vendor-specific interface and opens it.
    // On failure error is 1 (no device), 2 (its descriptors) or 3 (opening
    // or claiming it) and the result says which call failed.
    virtual bool Open(int& error, UsbResult& result) = 0;
    virtual void Close() = 0;
    // The bulk-out endpoint's wMaxPacketSize (0 before Open).
    virtual unsigned PacketSize() const = 0;

    // Each waits at most timeoutMs; got is how many bytes moved.
    virtual UsbResult ReadInterrupt(std::uint8_t* buffer, std::size_t capacity, int timeoutMs,
                                    std::size_t& got) = 0;
    virtual UsbResult ReadBulk(std::uint8_t* buffer, std::size_t capacity, int timeoutMs, std::size_t& got) = 0;
    virtual UsbResult WriteBulk(const std::uint8_t* data, std::size_t size, int timeoutMs) = 0;
};
