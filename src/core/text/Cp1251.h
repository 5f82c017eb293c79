#pragma once

#include <string>
#include <string_view>

namespace vardo {

// Windows-1251, the code page of comment files and undo texts made on Windows.
// Characters it cannot hold become '?'; malformed UTF-8 bytes too.
std::string utf8ToCp1251(std::string_view utf8);
std::string cp1251ToUtf8(std::string_view bytes);

} // namespace vardo
