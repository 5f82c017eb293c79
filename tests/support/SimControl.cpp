/*
 * Loads the simulator library at the path fixed at build time and resolves its four test controls.
 * The constructor throws if the library or any symbol is missing, so a constructed object always
 * holds four callable pointers. The library stays loaded until the destructor.
 */
#include "SimControl.h"

#include <dlfcn.h>
#include <stdexcept>

namespace vardo::test {

SimControl::SimControl() {
    // RTLD_NOW resolves every symbol at load time, so a broken library fails here instead of at
    // its first call.
    lib_ = ::dlopen(path(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_) throw std::runtime_error(::dlerror());
    configure_ = reinterpret_cast<void (*)(const char*)>(::dlsym(lib_, "vardo_sim_configure"));
    plug_ = reinterpret_cast<void (*)(int)>(::dlsym(lib_, "vardo_sim_plug"));
    written_ =
        reinterpret_cast<std::size_t (*)(unsigned char*, std::size_t)>(::dlsym(lib_, "vardo_sim_written"));
    transfers_ = reinterpret_cast<int (*)()>(::dlsym(lib_, "vardo_sim_transfers"));
    if (!configure_ || !plug_ || !written_ || !transfers_)
        throw std::runtime_error("simulator controls missing");
}

SimControl::~SimControl() {
    ::dlclose(lib_);
}

void SimControl::configure(const std::string& config) {
    configure_(config.c_str());
}
void SimControl::plug(bool present) {
    plug_(present ? 1 : 0);
}
int SimControl::transfers() const {
    return transfers_();
}

std::vector<std::uint8_t> SimControl::written() const {
    // The first call, with no buffer, returns the number of bytes written; the second fills a
    // buffer of exactly that size.
    std::vector<std::uint8_t> out(written_(nullptr, 0));
    written_(out.data(), out.size());
    return out;
}

} // namespace vardo::test
