#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vardo::test {

// The simulator's test controls, reached with dlsym on the same library the transport loads.
class SimControl {
public:
    SimControl();
    ~SimControl();
    static const char* path() { return VARDO_SIM_PATH; }

    void configure(const std::string& config);
    void plug(bool present);
    std::vector<std::uint8_t> written() const;
    int transfers() const;

private:
    void* lib_ = nullptr;
    void (*configure_)(const char*) = nullptr;
    void (*plug_)(int) = nullptr;
    std::size_t (*written_)(unsigned char*, std::size_t) = nullptr;
    int (*transfers_)() = nullptr;
};

} // namespace vardo::test
