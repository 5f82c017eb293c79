#pragma once

#include "app/UsbLog.h"

#include <cstdint>
#include <functional>
#include <string>

struct usb_bus;
struct usb_dev_handle;
struct usb_device;

namespace vardo {

inline constexpr std::uint16_t kVendorId = 0x03EB;
inline constexpr std::uint16_t kProductId = 0x0140;
inline constexpr int kOutEndpoint = 0x01;
inline constexpr int kInEndpoint = 0x82;
inline constexpr int kTransferTimeoutMs = 1000;

// The library that provides the libusb 0.1 API: $VARDO_LIBUSB, else the system's libusb-0.1.so.4.
std::string defaultLibUsbPath();

// The one object through which every byte reaches the instrument: loads libusb 0.1 at run time, finds
// the instrument by its identifiers and performs logged bulk transfers. Device worker thread only.
class LibUsb {
public:
    // statusError shows a text in the status bar (the worker hands it to the window).
    LibUsb(std::string libraryPath, UsbLog* log, std::function<void(const std::string&)> statusError = {});
    ~LibUsb();
    LibUsb(const LibUsb&) = delete;
    LibUsb& operator=(const LibUsb&) = delete;

    void setStatusError(std::function<void(const std::string&)> statusError) {
        statusError_ = std::move(statusError);
    }

    int InitLibrary(); // 0 ready, 1 the library failed to load, 2 an entry point is missing
    // Why the last InitLibrary failed: the library's path and the loader's words.
    const std::string& loadError() const { return loadError_; }
    int FindDevice(); // 0 found and open, 1 not on the bus, 2 on the bus but not to be opened
    // 0 on the bus, 1 not. A handle of an instrument that has left is closed, and a bus change seen here
    // makes the next FindDevice open the instrument afresh.
    int IsDevicePresent();
    void CloseDevice();
    void CloseLibrary();
    // A transfer that finds the instrument gone (-ENODEV) drops the handle: the next command reopens.
    int WriteData(const void* data, std::uint32_t count);
    int ReadData(void* buffer, std::uint32_t count);

    bool isLoaded() const { return library_ != nullptr; }
    bool isOpen() const { return handle_ != nullptr; }

private:
    struct Api;
    void log(const std::string& line);
    struct usb_device* findInstrument();
    std::string transferLine(const char* prefix, const void* data, std::uint32_t count, int result);
    void dropHandle(int result);

    std::string libraryPath_;
    UsbLog* log_;
    std::function<void(const std::string&)> statusError_;
    void* library_ = nullptr;
    Api* api_ = nullptr;
    usb_dev_handle* handle_ = nullptr;
    bool busChanged_ = false; // a change count consumed by a presence check, not yet seen by FindDevice
    std::string loadError_;
};

} // namespace vardo
