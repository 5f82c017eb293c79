// The simulated instrument: a shared library with the libusb 0.1 API, loaded by the program in place
// of the real library (VARDO_LIBUSB), so that the real transport, worker and protocol code all run.
#include "SimArchive.h"
#include "SimConfig.h"
#include "SimScreens.h"

#include "device/Crc32Words.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <usb.h>
#include <vector>

namespace vardo::sim {
namespace {

// The size of the parameter block sent for command 0x0A on variants 1 and 2; its last 4 bytes
// carry the Crc32Words value of the rest. An archive capped at 3840 records fills at most 3840 / 8
// = 480 bytes of its bitmap, which is why the filler starts at byte 480.
constexpr std::size_t kParameterBlock = 15848;

// All the simulated state, in one instance per loaded library; the exported calls that read or
// change it hold mutex while they do.
struct Instrument {
    std::mutex mutex;
    SimConfig config;
    // Record replies built by makeArchive from the configuration, cut down in configure to what
    // the reply formats can count.
    std::vector<RecordReply> archive;
    std::vector<std::uint8_t> screen; // made when first asked for, once per configuration
    std::deque<std::uint8_t> pending; // reply bytes waiting to be read
    // Every byte the program wrote since the last configure, handed out by vardo_sim_written.
    std::vector<std::uint8_t> written;
    std::vector<std::uint8_t> replies; // every byte read, in order: a script that replays the session
    std::deque<std::uint8_t> script;   // when set, every read is served from it whatever was asked
    // Set by vardo_sim_script; command then ignores writes and reads drain script. Only configure
    // clears it.
    bool scripted = false;
    // Reads and writes that passed the handle check since configure, failed ones included;
    // unplugAfter, timeoutAt and shortAt are compared with it.
    int transfers = 0;
    // Whether test control has the instrument plugged in; starts from config.present.
    bool present = true;
    bool unplugged = false; // by the unplug fault
    // Makes the unplug fault fire at most once per configure, even after vardo_sim_plug brings the
    // instrument back.
    bool unplugFired = false;
    bool busChanged = true; // reported once by usb_find_devices
    // Set by command 0x0D on variants 1 and 2: the next write is taken as its data, not as a
    // command.
    bool awaitingClock = false;
    // The bus list usb_get_busses returns: the hub in other always, then device only while onBus;
    // relink keeps the links in step.
    struct usb_bus bus {};
    struct usb_device device {};
    struct usb_device other {};

    // Every usb_open hands out a new handle. One that was opened before the instrument left the bus
    // stays dead (ENODEV) after it comes back, as a real one does; a closed one is refused (EBADF).
    struct Handle {
        // The instrument's generation when the handle was opened; fault refuses the handle once
        // they differ.
        int generation;
        bool open = true;
    };
    // Owns every Handle ever opened and never drops one, so a pointer the program still holds
    // after usb_close stays valid and can be refused with EBADF.
    std::vector<std::unique_ptr<Handle>> handles;
    // Raised by configure, by the unplug fault and by vardo_sim_plug(0) while on the bus, so any
    // handle opened before gets ENODEV.
    int generation = 0;

    // Resets to a fresh instrument from the configuration text; open handles are kept but die
    // through the generation bump.
    void configure(const std::string& text) {
        config = parseSimConfig(text);
        archive = makeArchive(config);
        // Cleared so the next screen request draws the image again with the new seed and variant.
        screen.clear();
        const std::size_t limit = config.variant == 0 ? 65535 : 3840; // what the reply formats can carry
        // With variant 0 the count goes out as 16 bits, so at most 65535 records; other variants
        // send one bitmap bit per record.
        if (archive.size() > limit) archive.resize(limit);
        pending.clear();
        written.clear();
        replies.clear();
        transfers = 0;
        present = config.present;
        unplugged = false;
        unplugFired = false;
        busChanged = true;
        ++generation; // a new instrument
        awaitingClock = false;
        scripted = false;
        script.clear();
        // Runs after present is set, so the device is linked into the bus only when the new
        // configuration has it present.
        relink();
    }

    bool onBus() const { return present && !unplugged; }

    // Draws the screen on first use and keeps it; the same image then serves every later 0x05 or
    // 0x0C command until configure.
    const std::vector<std::uint8_t>& screenImage() {
        if (screen.empty())
            screen =
                config.colour ? colourScreen(config.seed, config.variant) : monochromeScreen(config.seed);
        return screen;
    }

    // Rewrites the bus links from scratch: bus always starts at other, and device follows it only
    // while onBus, so usb_find_devices callers see it come and go.
    void relink() {
        other.descriptor.idVendor = 0x1D6B; // a hub that is always there
        other.descriptor.idProduct = 0x0002;
        other.bus = &bus;
        device.descriptor.idVendor = 0x03EB;
        device.descriptor.idProduct = 0x0140;
        device.bus = &bus;
        std::strcpy(bus.dirname, "001");
        std::strcpy(device.filename, "002");
        other.next = onBus() ? &device : nullptr;
        device.prev = &other;
        bus.devices = &other;
    }

    // Appends raw bytes to the reply queue the next reads drain.
    void put(const void* data, std::size_t n) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        pending.insert(pending.end(), p, p + n);
    }
    // Queues the four bytes of v in the host's byte order.
    void put32(std::uint32_t v) { put(&v, 4); }
    // Queues data followed by its Crc32Words value; with spoil the value is XORed with a fixed
    // pattern so it no longer matches the data.
    void putChecked(const std::uint8_t* data, std::size_t n, bool spoil) {
        put(data, n);
        put32(Crc32Words(data, n) ^ (spoil ? 0x5A5A5A5Au : 0u));
    }
    // config.badCrc names what to spoil: a bare name such as "segment" spoils every index,
    // "segment:3" only index 3. With "segment:3", spoiled("segment", 3) is true and
    // spoiled("segment", 2) false.
    bool spoiled(const char* what, long index) const {
        const std::string& b = config.badCrc;
        if (b == what) return true;
        const std::string prefix = std::string(what) + ":";
        return b.rfind(prefix, 0) == 0 && std::atol(b.c_str() + prefix.size()) == index;
    }

    // Acts on one write from the program, queuing any reply in pending.
    void command(const std::uint8_t* bytes, int n) {
        // In scripted mode reads come from the script, so writes queue nothing.
        if (scripted) return;
        // The write after 0x0D: a 6-byte write gets one reply byte, config.clockReply, and any
        // other length gets nothing; either way it is not read as a command.
        if (awaitingClock) {
            awaitingClock = false;
            if (n == 6) pending.push_back(static_cast<std::uint8_t>(config.clockReply));
            return;
        }
        // A new write throws away any reply the program left unread, even if the write turns out
        // not to be a command.
        pending.clear();
        // A command is its byte followed by its complement: 0x03 then 0xFC. Fewer than two bytes,
        // or a wrong complement, gets no reply.
        if (n < 2 || bytes[1] != static_cast<std::uint8_t>(0xFF - bytes[0]))
            return; // not a command: no answer
        // Bytes 2 and 3 give a little-endian index: 0x05 0x01 is 5 + 256 = 261. Shorter commands
        // use index 0.
        const int index = n >= 4 ? bytes[2] | (bytes[3] << 8) : 0;
        const bool v0 = config.variant == 0;
        switch (bytes[0]) {
        // Version: a length word, then the text. With oversize "version" the length says 200 and
        // the text is padded with 'x' to 200 bytes.
        case 0x01: {
            const std::string& v = config.version;
            put32(config.oversize == "version" ? 200 : static_cast<std::uint32_t>(v.size()));
            put(v.data(), v.size());
            if (config.oversize == "version") pending.insert(pending.end(), 200 - v.size(), 'x');
            break;
        }
        // Variant 0 only: a length word, then 1, 32 and the 16-bit record count; oversize "param"
        // makes the length word claim 600 while 4 bytes follow.
        case 0x02: {
            if (!v0) break;
            const auto count = static_cast<std::uint16_t>(archive.size());
            const std::uint8_t reply[4] = {1, 32, static_cast<std::uint8_t>(count),
                                           static_cast<std::uint8_t>(count >> 8)};
            put32(config.oversize == "param" ? 600 : 4);
            put(reply, 4);
            break;
        }
        // Variant 0 only, with no length word: an 8-byte header with the record count and 32, then
        // every record widened. A badCrc of "record:i" flips byte 30 of record i.
        case 0x03: {
            if (!v0) break;
            const auto count = static_cast<std::uint16_t>(archive.size());
            const std::uint8_t header[8] = {
                static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8), 0, 0, 32, 0, 0, 0};
            put(header, 8);
            for (std::size_t i = 0; i < archive.size(); ++i) {
                auto record = widen(archive[i]);
                if (spoiled("record", static_cast<long>(i))) record[30] ^= 0xFF;
                put(record.data(), record.size());
            }
            break;
        }
        // Variants 1 and 2: bit i set for each record i, filler from byte 480, then the checksum,
        // sent in chunks that each start with a length word. With chunk 4096 the 15848 bytes go as
        // 4096, 4096, 4096 and 3560.
        case 0x0A: {
            if (v0) break;
            std::vector<std::uint8_t> block(kParameterBlock, 0);
            for (std::size_t i = 0; i < archive.size(); ++i)
                block[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
            for (std::size_t i = 480; i < kParameterBlock - 4; ++i)
                block[i] = static_cast<std::uint8_t>(i * 31 + config.seed);
            const std::uint32_t crc =
                Crc32Words(block.data(), kParameterBlock - 4) ^ (spoiled("map", 0) ? 1u : 0u);
            std::memcpy(block.data() + kParameterBlock - 4, &crc, 4);
            const std::size_t chunk = config.chunk > 0 ? static_cast<std::size_t>(config.chunk) : 4096;
            for (std::size_t at = 0; at < kParameterBlock; at += chunk) {
                const std::size_t len = std::min(chunk, kParameterBlock - at);
                // With oversize "chunk" every length word claims 15948 bytes while the real chunk
                // follows.
                put32(config.oversize == "chunk" ? static_cast<std::uint32_t>(kParameterBlock + 100)
                                                 : static_cast<std::uint32_t>(len));
                put(block.data() + at, len);
            }
            break;
        }
        // Variants 1 and 2: record at index behind a length word of 28 (24 data bytes plus the
        // 4-byte check), or 40 with oversize "record". An index past the archive gets no reply.
        case 0x0B: {
            if (v0 || static_cast<std::size_t>(index) >= archive.size()) break;
            put32(config.oversize == "record" ? 40 : 28);
            putChecked(archive[static_cast<std::size_t>(index)].data(), 24, spoiled("record", index));
            break;
        }
        // Every variant, with no length word or check: size and count, then count blocks of size
        // bytes. With size 3 and count 2 the blocks are 0 1 2 and 7 8 9.
        case 0x04: {
            const std::uint8_t header[4] = {static_cast<std::uint8_t>(config.eepromSize),
                                            static_cast<std::uint8_t>(config.eepromSize >> 8),
                                            static_cast<std::uint8_t>(config.eepromCount),
                                            static_cast<std::uint8_t>(config.eepromCount >> 8)};
            put(header, 4);
            for (int k = 0; k < config.eepromCount; ++k)
                for (int i = 0; i < config.eepromSize; ++i)
                    pending.push_back(static_cast<std::uint8_t>(k * 7 + i));
            break;
        }
        // Variant 0 only: the whole screen behind a length word. With oversize "image" the word
        // says 200000 and zeros pad up to it; both screen sizes are smaller.
        case 0x05: {
            if (!v0) break;
            const auto& image = screenImage();
            put32(config.oversize == "image" ? 200000 : static_cast<std::uint32_t>(image.size()));
            put(image.data(), image.size());
            if (config.oversize == "image") pending.insert(pending.end(), 200000 - image.size(), 0);
            break;
        }
        // Variants 1 and 2: one checked slice of the screen per index, 480 bytes on variant 1 and
        // 640 on variant 2. A 153600-byte screen gives 240 slices of 640, indices 0 to 239; a
        // later index gets nothing.
        case 0x0C: {
            if (v0) break;
            const std::size_t bytesPer = config.variant == 1 ? 480 : 640;
            const auto& image = screenImage();
            if (static_cast<std::size_t>(index) * bytesPer >= image.size()) break;
            putChecked(image.data() + static_cast<std::size_t>(index) * bytesPer, bytesPer,
                       spoiled("segment", index));
            break;
        }
        // No reply here; variant 0 ignores it.
        case 0x0D:
            if (!v0) awaitingClock = true;
            break;
        default:
            break;
        }
    }

    // Counts a transfer; returns the fault it meets, 0 for none.
    int fault(usb_dev_handle* h) {
        // The handle the program holds is the Handle pointer usb_open cast, turned back here.
        auto* handle = reinterpret_cast<Handle*>(h);
        // A null or closed handle fails before the transfer is counted.
        if (!handle || !handle->open) return -EBADF;
        // Counted before any fault, so the transfer numbers in the configuration run from 1 over
        // reads and writes together, failed ones included.
        ++transfers;
        if (config.latencyUs > 0) std::this_thread::sleep_for(std::chrono::microseconds(config.latencyUs));
        // With unplugAfter 5, transfers 1 to 5 work and the 6th unplugs the instrument and fails
        // with ENODEV; it stays off the bus until vardo_sim_plug or configure.
        if (config.unplugAfter > 0 && transfers > config.unplugAfter && !unplugFired) {
            unplugFired = true;
            unplugged = true;
            busChanged = true;
            ++generation;
            relink();
        }
        // A handle opened before an unplug or configure still fails here after the instrument is
        // back.
        if (!onBus() || handle->generation != generation) return -ENODEV;
        // Only the transfer with exactly that number times out; a setting of 0 never matches,
        // since transfers is at least 1 here.
        if (transfers == config.timeoutAt) return -ETIMEDOUT;
        return 0;
    }
};

// Lives as long as the library is loaded: unloading it frees the instrument and every handle it gave out.
Instrument& instrument() {
    // Function-local statics: created and configured from VARDO_SIM by the first caller, once,
    // even with threads racing.
    static Instrument i;
    static const bool configured = [] {
        const char* env = std::getenv("VARDO_SIM");
        // No VARDO_SIM means an empty configuration text.
        i.configure(env ? env : "");
        return true;
    }();
    (void)configured;
    return i;
}

} // namespace
} // namespace vardo::sim

using vardo::sim::instrument;

extern "C" {

// --- test control, reached with dlsym

void vardo_sim_configure(const char* config) {
    // A null text is taken as empty.
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    s.configure(config ? config : "");
}

void vardo_sim_plug(int present) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    // Unplugging while on the bus bumps the generation; plugging back in does not, and it also
    // ends an unplug fault without letting that fault fire again.
    if (s.onBus() && present == 0) ++s.generation; // whatever was open goes with it
    s.present = present != 0;
    s.unplugged = false;
    s.busChanged = true;
    s.relink();
}

// Every byte the program wrote since the last configure; returns the total count.
size_t vardo_sim_written(unsigned char* buffer, size_t capacity) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    // Copies at most capacity bytes but returns the full count, so a caller can pass null first to
    // learn the size.
    if (buffer) std::memcpy(buffer, s.written.data(), std::min(capacity, s.written.size()));
    return s.written.size();
}

// Every byte the program read since the last configure, in order; returns the total count. Given to
// vardo_sim_script it replays the same session (the fuzz seeds are made this way).
size_t vardo_sim_replies(unsigned char* buffer, size_t capacity) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    // Like vardo_sim_written: at most capacity bytes copied, full count returned.
    if (buffer) std::memcpy(buffer, s.replies.data(), std::min(capacity, s.replies.size()));
    return s.replies.size();
}

// From now on every read takes its bytes from this stream, in order, whatever the command was.
void vardo_sim_script(const unsigned char* bytes, size_t count) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    // Replaces any earlier script; only configure leaves scripted mode.
    s.scripted = true;
    s.script.assign(bytes, bytes + count);
}

int vardo_sim_transfers() {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    return s.transfers;
}

// --- the libusb 0.1 API

void usb_init(void) {
    // Only makes sure the instrument exists and has read VARDO_SIM.
    instrument();
}

int usb_find_busses(void) {
    return 0;
}

// Reports one change after configure, a plug change or the unplug fault, then 0 until the next
// one.
int usb_find_devices(void) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    const int changes = s.busChanged ? 1 : 0;
    s.busChanged = false;
    return changes;
}

// Hands out the bus that relink rewires, without locking.
struct usb_bus* usb_get_busses(void) {
    return &instrument().bus;
}

usb_dev_handle* usb_open(struct usb_device* dev) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    // Only the instrument opens, not the hub, and only while on the bus and noAccess is off;
    // otherwise null.
    if (dev != &s.device || !s.onBus() || s.config.noAccess) return nullptr;
    s.handles.push_back(
        std::make_unique<vardo::sim::Instrument::Handle>(vardo::sim::Instrument::Handle{s.generation}));
    return reinterpret_cast<usb_dev_handle*>(s.handles.back().get());
}

int usb_set_configuration(usb_dev_handle*, int configuration) {
    return configuration == 1 ? 0 : -EINVAL;
}
int usb_claim_interface(usb_dev_handle*, int interface) {
    return interface == 0 ? 0 : -EINVAL;
}
int usb_close(usb_dev_handle* h) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    auto* handle = reinterpret_cast<vardo::sim::Instrument::Handle*>(h);
    if (!handle || !handle->open) return -EBADF;
    // Marked closed but kept, so a second close, or a transfer on it, returns EBADF.
    handle->open = false;
    return 0;
}

int usb_bulk_write(usb_dev_handle* h, int ep, const char* bytes, int size, int) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    // The fault check comes first, so a write to the wrong endpoint still counts as a transfer.
    if (const int f = s.fault(h)) return f;
    if (ep != 0x01 || size < 0) return -EINVAL;
    // Recorded before command runs; the whole size is always reported written.
    s.written.insert(s.written.end(), bytes, bytes + size);
    s.command(reinterpret_cast<const std::uint8_t*>(bytes), size);
    return size;
}

int usb_bulk_read(usb_dev_handle* h, int ep, char* bytes, int size, int) {
    auto& s = instrument();
    std::lock_guard lock(s.mutex);
    if (const int f = s.fault(h)) return f;
    if (ep != 0x82 || size < 0) return -EINVAL;
    if (s.scripted) {
        // An empty script reads as a timeout; scripted reads are not added to replies.
        if (s.script.empty()) return -ETIMEDOUT;
        const std::size_t n = std::min(static_cast<std::size_t>(size), s.script.size());
        std::copy_n(s.script.begin(), n, bytes);
        s.script.erase(s.script.begin(), s.script.begin() + static_cast<std::ptrdiff_t>(n));
        return static_cast<int>(n);
    }
    if (s.pending.empty()) return -ETIMEDOUT; // the instrument has nothing to say
    std::size_t n = std::min(static_cast<std::size_t>(size), s.pending.size());
    // On the transfer numbered shortAt a read of more than one byte returns half: with 10 bytes
    // pending and room for 64, 5 come back and 5 stay queued.
    if (s.transfers == s.config.shortAt && n > 1) n /= 2;
    std::copy_n(s.pending.begin(), n, bytes);
    s.pending.erase(s.pending.begin(), s.pending.begin() + static_cast<std::ptrdiff_t>(n));
    // Only what was delivered is recorded, so replies replays the session byte for byte.
    s.replies.insert(s.replies.end(), bytes, bytes + n);
    return static_cast<int>(n);
}

} // extern "C"
