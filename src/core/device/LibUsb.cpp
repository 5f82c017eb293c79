/*
 * Loads a libusb 0.1 library at run time, binds the entry points it uses into a private table, and
 * through them finds the instrument by vendor and product identifier, opens it and moves bytes
 * over two bulk endpoints. InitLibrary must succeed first; FindDevice, IsDevicePresent, WriteData
 * and ReadData each check the table before doing anything. One handle is kept between calls.
 * FindDevice reuses it until a bus or device change is seen, while IsDevicePresent and the
 * transfers close it when the instrument has gone. Every transfer is written to the USB log.
 */
#include "device/LibUsb.h"

#include "device/DeviceTexts.h"
#include "device/UsbErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <usb.h>

namespace vardo {

// Only the ten entry points the program calls are bound.
struct LibUsb::Api {
    // The table is installed only when complete, because InitLibrary discards it if any symbol is
    // missing.
    void (*usb_init)();
    int (*usb_find_busses)();
    int (*usb_find_devices)();
    struct usb_bus* (*usb_get_busses)();
    usb_dev_handle* (*usb_open)(struct usb_device*);
    int (*usb_set_configuration)(usb_dev_handle*, int);
    int (*usb_claim_interface)(usb_dev_handle*, int);
    int (*usb_bulk_write)(usb_dev_handle*, int, const char*, int, int);
    int (*usb_bulk_read)(usb_dev_handle*, int, char*, int, int);
    int (*usb_close)(usb_dev_handle*);
};

std::string defaultLibUsbPath() {
    // An empty VARDO_LIBUSB counts as unset, so the system library name is used.
    const char* env = std::getenv("VARDO_LIBUSB");
    return (env && *env) ? env : "libusb-0.1.so.4";
}

LibUsb::LibUsb(std::string libraryPath, UsbLog* log, std::function<void(const std::string&)> statusError)
    : libraryPath_(std::move(libraryPath)), log_(log), statusError_(std::move(statusError)) {}

LibUsb::~LibUsb() {
    if (handle_ && api_) api_->usb_close(handle_);
    if (library_) ::dlclose(library_);
    delete api_;
}

void LibUsb::log(const std::string& line) {
    if (log_) log_->LogUSBWrite(line);
}

int LibUsb::InitLibrary() {
    log("=============================");
    log("=    Initialize LibUsb      =");
    log("=============================");
    // Once loaded, a later call only logs the banner and returns 0; nothing is reloaded.
    if (library_) return 0;
    log("LoadLibrary(\"" + libraryPath_ + "\");");
    void* lib = ::dlopen(libraryPath_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = ::dlerror();
        // If dlerror gives no text, the library path is kept as the reason instead.
        loadError_ = why ? why : libraryPath_;
        return 1;
    }
    log("LibUsb loaded!");
    log("Library initialize...");
    auto* api = new Api{};
    bool complete = true;
    // After one symbol is missing, the rest are skipped, so loadError_ names the first missing
    // entry point.
    auto bind = [&](auto& fn, const char* name) {
        if (!complete) return;
        void* sym = ::dlsym(lib, name);
        if (!sym) {
            complete = false;
            loadError_ = libraryPath_ + ": " + name + " missing";
        }
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(sym);
    };
    bind(api->usb_init, "usb_init");
    bind(api->usb_find_busses, "usb_find_busses");
    bind(api->usb_find_devices, "usb_find_devices");
    bind(api->usb_get_busses, "usb_get_busses");
    bind(api->usb_open, "usb_open");
    bind(api->usb_set_configuration, "usb_set_configuration");
    bind(api->usb_claim_interface, "usb_claim_interface");
    bind(api->usb_bulk_write, "usb_bulk_write");
    bind(api->usb_bulk_read, "usb_bulk_read");
    bind(api->usb_close, "usb_close");
    // An incomplete table is freed and the library unloaded, which leaves library_ and api_ null
    // so that a later call starts again.
    if (!complete) {
        delete api;
        ::dlclose(lib);
        return 2;
    }
    library_ = lib;
    api_ = api;
    loadError_.clear();
    api_->usb_init();
    log("Library initialized!");
    return 0;
}

struct usb_device* LibUsb::findInstrument() {
    for (struct usb_bus* bus = api_->usb_get_busses(); bus; bus = bus->next)
        for (struct usb_device* dev = bus->devices; dev; dev = dev->next)
            if (dev->descriptor.idVendor == kVendorId && dev->descriptor.idProduct == kProductId) return dev;
    return nullptr;
}

int LibUsb::FindDevice() {
    if (!api_) return 1;
    log("Find buses and devices...");
    // Both calls return how many buses or devices changed since they last ran, and these counts
    // drive the reopen decision below.
    const int busChanges = api_->usb_find_busses();
    const int deviceChanges = api_->usb_find_devices();
    log("Buses and devices found!");
    log("Device search...");
    struct usb_device* dev = findInstrument();
    if (!dev) {
        log("Device NOT found!");
        if (handle_) api_->usb_close(handle_);
        handle_ = nullptr;
        if (statusError_) statusError_(std::string(kDeviceTexts[devtext::NotOnBus]));
        return 1;
    }
    // busChanged_ carries changes that IsDevicePresent already took from these counters. Without
    // it, a replug noticed there would look like no change here, and the old handle would be kept.
    const bool changed = busChanges != 0 || deviceChanges != 0 || busChanged_;
    if (!changed && handle_) return 0;
    busChanged_ = false;
    if (handle_) api_->usb_close(handle_); // a bus change: the old handle may name a device that is gone
    handle_ = api_->usb_open(dev);
    if (!handle_) {
        // On Linux this is nearly always a missing permission (the udev rule).
        log("Device NOT opened!");
        return 2;
    }
    // If configuration 1 or interface 0 fails, only the error text is shown; the device still
    // counts as found and 0 is returned.
    const int config = api_->usb_set_configuration(handle_, 1);
    if (config < 0 && statusError_) statusError_(ErrorText(config));
    const int claim = api_->usb_claim_interface(handle_, 0);
    if (claim < 0 && statusError_) statusError_(ErrorText(claim));
    log("Device found!");
    return 0;
}

int LibUsb::IsDevicePresent() {
    if (!api_) return 1;
    const int busChanges = api_->usb_find_busses();
    const int deviceChanges = api_->usb_find_devices();
    // Changes are only noted here, and the next FindDevice reopens the device.
    if (busChanges != 0 || deviceChanges != 0) busChanged_ = true;
    if (findInstrument()) return 0;
    if (handle_) api_->usb_close(handle_);
    handle_ = nullptr;
    return 1;
}

void LibUsb::CloseDevice() {
    if (handle_ && api_) api_->usb_close(handle_);
    handle_ = nullptr;
    log("Device closed! (DeviceHandle=NULL)");
    log("--------------");
}

void LibUsb::CloseLibrary() {
    log("LibUsb close...");
    if (handle_ && api_) api_->usb_close(handle_);
    handle_ = nullptr;
    delete api_;
    api_ = nullptr;
    if (library_) ::dlclose(library_);
    library_ = nullptr;
    log("LibUsb closed!");
    log("=============================");
}

std::string LibUsb::transferLine(const char* prefix, const void* data, std::uint32_t count, int result) {
    std::string line = std::string(prefix) + std::to_string(count) + " byte(s), ";
    // A transfer counts as OK only if it moved exactly count bytes; up to four leading bytes are
    // logged in hex. For example, the two-byte version command logs "OK (01 FE)".
    if (result >= 0 && static_cast<std::uint32_t>(result) == count) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        char hex[4];
        line += "OK (";
        for (std::uint32_t i = 0; i < count && i < 4; ++i) {
            std::snprintf(hex, sizeof hex, i ? " %02X" : "%02X", b[i]);
            line += hex;
        }
        return line + ")";
    }
    return line + "ERROR " + ErrorText(result);
}

void LibUsb::dropHandle(int result) {
    // Only -ENODEV (no such device) drops the handle; other errors leave it open for the next
    // transfer.
    if (result != -ENODEV || !handle_) return;
    api_->usb_close(handle_);
    handle_ = nullptr;
}

int LibUsb::WriteData(const void* data, std::uint32_t count) {
    // With no library or no handle, no transfer is attempted: the call is logged and returns
    // -ENODEV, as if the device had gone.
    if (!api_ || !handle_) {
        log(transferLine("LibUsb WriteData(), ", data, count, -ENODEV));
        return -ENODEV;
    }
    const int r = api_->usb_bulk_write(handle_, kOutEndpoint, static_cast<const char*>(data),
                                       static_cast<int>(count), kTransferTimeoutMs);
    log(transferLine("LibUsb WriteData(), ", data, count, r));
    dropHandle(r);
    return r;
}

int LibUsb::ReadData(void* buffer, std::uint32_t count) {
    if (!api_ || !handle_) {
        log(transferLine("LibUsb ReadData(), ", buffer, count, -ENODEV));
        return -ENODEV;
    }
    const int r = api_->usb_bulk_read(handle_, kInEndpoint, static_cast<char*>(buffer),
                                      static_cast<int>(count), kTransferTimeoutMs);
    log(transferLine("LibUsb ReadData(), ", buffer, count, r));
    dropHandle(r);
    return r;
}

} // namespace vardo
