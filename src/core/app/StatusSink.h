#pragma once

#include <string_view>

namespace vardo {

enum class LinkColour { Red, Yellow, Green, Grey };

// The status bar and its history, as the device worker's hand-overs reach them (window thread).
class StatusSink {
public:
    virtual ~StatusSink() = default;
    virtual void general(std::string_view /*text*/) {} // panel 0 and a history line
    virtual void link(std::string_view /*text*/) {}    // panel 1 and a history line
    virtual void history(std::string_view /*text*/) {} // a history line only
    virtual void panel0(std::string_view /*text*/) {}  // panel 0 only
    virtual void panel2(std::string_view /*text*/) {}
    virtual void error(std::string_view /*text*/) {} // panel 0, progress hidden
    virtual void progressShow() {}
    virtual void progressSet(int /*percent*/) {}
    virtual void progressHide() {}
    virtual void linkColour(LinkColour /*colour*/) {}
};

} // namespace vardo
