#pragma once

#include <string>
#include <string_view>

namespace vardo {

// Text escaped for an HTML element; a line break (CR LF, CR or LF) becomes <br>.
void appendHtmlText(std::string& out, std::string_view text);

} // namespace vardo
