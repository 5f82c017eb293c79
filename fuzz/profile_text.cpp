// Any bytes as a settings or comment file: parsing never crashes, and what it writes reads back the same.
#include "app/IniDocument.h"
#include "text/Cp1251.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string once = vardo::IniDocument::parse(text).serialize("\r\n");
    const std::string twice = vardo::IniDocument::parse(once).serialize("\r\n");
    if (once != twice) std::abort();
    // Every byte of the code page survives a trip through UTF-8.
    if (vardo::utf8ToCp1251(vardo::cp1251ToUtf8(text)) != text) std::abort();
    return 0;
}
