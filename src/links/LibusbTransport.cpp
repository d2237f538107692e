/*
 * Finds a Garmin receiver on the USB bus whose interface 0 fits, claims it, and moves bytes over
 * its interrupt and bulk endpoints. Open gains the context, the handle and the claimed interface
 * in that order, and Close gives them back in reverse, so Open can call Close after a failure
 * part-way. Reads and writes need an open handle and answer with a no-device error without one.
 * Their results pair the libusb return code with the name of the call behind it.
 */
#include "links/LibusbTransport.h"

#include <libusb.h>

#include <algorithm>
#include <climits>

bool UsbResult::TimedOut() const
{
    return Code == LIBUSB_ERROR_TIMEOUT;
}

std::string UsbResult::Text() const
{
    return std::string(Call) + " ret = " + std::to_string(Code) + " - " + libusb_strerror(Code);
}

namespace {

// Zero means not found: USB keeps endpoint 0 for control transfers, so no bulk or interrupt
// endpoint has the address 0.
struct Endpoints
{
    unsigned char bulkIn = 0, bulkOut = 0, interruptIn = 0;
    unsigned packetSize = 0;
};

// Interface 0 when it is vendor-specific, with its three endpoints.
bool GarminInterface(const libusb_config_descriptor& config, Endpoints& out)
{
    if (config.bNumInterfaces < 1 || config.interface[0].num_altsetting < 1)
        return false;
    const libusb_interface_descriptor& alt = config.interface[0].altsetting[0];
    if (alt.bInterfaceNumber != 0 || alt.bInterfaceClass != LIBUSB_CLASS_VENDOR_SPEC)
        return false;
    for (int i = 0; i < alt.bNumEndpoints; ++i) {
        const libusb_endpoint_descriptor& ep = alt.endpoint[i];
        const int kind = ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK;
        const bool in = (ep.bEndpointAddress & LIBUSB_ENDPOINT_DIR_MASK) == LIBUSB_ENDPOINT_IN;
        // The first endpoint of each kind wins; the test for zero keeps a later one from replacing
        // it.
        if (kind == LIBUSB_TRANSFER_TYPE_BULK && in && !out.bulkIn) {
            out.bulkIn = ep.bEndpointAddress;
        } else if (kind == LIBUSB_TRANSFER_TYPE_BULK && !in && !out.bulkOut) {
            out.bulkOut = ep.bEndpointAddress;
            out.packetSize = ep.wMaxPacketSize;
        } else if (kind == LIBUSB_TRANSFER_TYPE_INTERRUPT && in && !out.interruptIn) {
            out.interruptIn = ep.bEndpointAddress;
        }
    }
    return out.bulkIn && out.bulkOut && out.interruptIn && out.packetSize > 0;
}

// libusb takes transfer lengths as int, so a larger size is cut to INT_MAX instead of turning
// negative in the cast.
int Length(std::size_t size)
{
    return static_cast<int>(std::min<std::size_t>(size, INT_MAX));
}

} // namespace

LibusbTransport::~LibusbTransport()
{
    Close();
}

bool LibusbTransport::Open(int& error, UsbResult& result)
{
    // An earlier session is given back first, so a second Open does not leak its context or
    // handle.
    Close();
    int rc = libusb_init(&context_);
    if (rc != 0) {
        context_ = nullptr;
        error = 1;
        result = {rc, "libusb_init"};
        return false;
    }
    libusb_device** list = nullptr;
    const ssize_t count = libusb_get_device_list(context_, &list);
    if (count < 0) {
        error = 1;
        result = {static_cast<int>(count), "libusb_get_device_list"};
        Close();
        return false;
    }
    libusb_device* found = nullptr;
    // The answer if no device of this vendor turns up. The loop changes it to error 2 when one is
    // there but its configuration cannot be read or does not fit, and goes on looking.
    error = 1;
    result = {LIBUSB_ERROR_NOT_FOUND, "libusb_get_device_list"};
    Endpoints endpoints;
    for (ssize_t i = 0; i < count && !found; ++i) {
        libusb_device_descriptor device{};
        if (libusb_get_device_descriptor(list[i], &device) != 0 || device.idVendor != kGarminVendor)
            continue;
        libusb_config_descriptor* config = nullptr;
        rc = libusb_get_active_config_descriptor(list[i], &config);
        if (rc != 0) {
            error = 2;
            result = {rc, "libusb_get_active_config_descriptor"};
            continue;
        }
        Endpoints e;
        if (GarminInterface(*config, e)) {
            found = list[i];
            endpoints = e;
        } else {
            error = 2;
            result = {LIBUSB_ERROR_NOT_FOUND, "libusb_get_active_config_descriptor"};
        }
        libusb_free_config_descriptor(config);
    }
    if (found) {
        rc = libusb_open(found, &handle_);
        if (rc != 0) {
            handle_ = nullptr;
            error = 3;
            result = {rc, "libusb_open"};
        }
    }
    // The list is freed only after libusb_open, because found points to one of its devices; an
    // open handle keeps its own reference to the device.
    libusb_free_device_list(list, 1);
    if (!handle_) {
        Close();
        return false;
    }
    // Linux binds garmin_gps to these receivers; libusb gives it back on release.
    rc = libusb_set_auto_detach_kernel_driver(handle_, 1);
    // Where libusb cannot detach a kernel driver it answers NOT_SUPPORTED, and the claim below is
    // tried all the same.
    if (rc != 0 && rc != LIBUSB_ERROR_NOT_SUPPORTED) {
        error = 3;
        result = {rc, "libusb_set_auto_detach_kernel_driver"};
        Close();
        return false;
    }
    rc = libusb_claim_interface(handle_, 0);
    if (rc != 0) {
        error = 3;
        result = {rc, "libusb_claim_interface"};
        Close();
        return false;
    }
    // Set only after the claim succeeded, so Close, which tests for 0 or more, does not release an
    // interface that was never claimed.
    interface_ = 0;
    bulkIn_ = endpoints.bulkIn;
    bulkOut_ = endpoints.bulkOut;
    interruptIn_ = endpoints.interruptIn;
    packetSize_ = endpoints.packetSize;
    error = 0;
    result = {};
    return true;
}

void LibusbTransport::Close()
{
    // The order matters: the interface is released while the handle is open, and the handle is
    // closed before its context ends. With nothing open this does nothing, so Close can be called
    // twice.
    if (handle_) {
        if (interface_ >= 0)
            libusb_release_interface(handle_, interface_);
        libusb_close(handle_);
    }
    handle_ = nullptr;
    interface_ = -1;
    packetSize_ = 0;
    if (context_)
        libusb_exit(context_);
    context_ = nullptr;
}

UsbResult LibusbTransport::Read(bool interrupt, std::uint8_t* buffer, std::size_t capacity, int timeoutMs,
                                std::size_t& got)
{
    const char* call = interrupt ? "libusb_interrupt_transfer" : "libusb_bulk_transfer";
    got = 0;
    if (!handle_)
        return {LIBUSB_ERROR_NO_DEVICE, call};
    int n = 0;
    // libusb takes a timeout of 0 as no limit, so zero and negative values become 1 ms.
    const unsigned timeout = static_cast<unsigned>(std::max(1, timeoutMs));
    const int rc = interrupt ? libusb_interrupt_transfer(handle_, interruptIn_, buffer, Length(capacity), &n, timeout)
                             : libusb_bulk_transfer(handle_, bulkIn_, buffer, Length(capacity), &n, timeout);
    // The count is handed on whatever the return code, since a transfer that timed out may still
    // have moved some bytes.
    got = static_cast<std::size_t>(std::max(0, n));
    return {rc, call};
}

UsbResult LibusbTransport::ReadInterrupt(std::uint8_t* buffer, std::size_t capacity, int timeoutMs,
                                         std::size_t& got)
{
    return Read(true, buffer, capacity, timeoutMs, got);
}

UsbResult LibusbTransport::ReadBulk(std::uint8_t* buffer, std::size_t capacity, int timeoutMs, std::size_t& got)
{
    return Read(false, buffer, capacity, timeoutMs, got);
}

UsbResult LibusbTransport::WriteBulk(const std::uint8_t* data, std::size_t size, int timeoutMs)
{
    if (!handle_)
        return {LIBUSB_ERROR_NO_DEVICE, "libusb_bulk_transfer"};
    int n = 0;
    // libusb takes a non-const buffer for both directions; an out transfer only reads it.
    const int rc = libusb_bulk_transfer(handle_, bulkOut_, const_cast<std::uint8_t*>(data), Length(size), &n,
                                        static_cast<unsigned>(std::max(1, timeoutMs)));
    // A short write that libusb reports as a success is turned into an I/O error, so a result of 0
    // means the whole buffer went out.
    if (rc == 0 && static_cast<std::size_t>(n) != size)
        return {LIBUSB_ERROR_IO, "libusb_bulk_transfer"};
    return {rc, "libusb_bulk_transfer"};
}
