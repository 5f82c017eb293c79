/*
 * Chooses names for saved screenshots and maps a stored file type to its index and extension.
 */
#include "screen/ScreenshotFiles.h"

#include "io/File.h"

#include <cstdio>

namespace vardo {

std::string GenerateFileName(const std::string& folder, const std::string& base, const std::string& ext) {
    std::string name;
    for (int i = 0; i <= 999999; ++i) {
        char counter[8];
        // Counter 42 with base "shot" gives "shot000042"; eight chars fit six digits and the
        // terminator.
        std::snprintf(counter, sizeof counter, "%06d", i);
        name = folder + base + counter + ext;
        if (!fileExists(name)) break;
    }
    return name;
}

std::string withImageExtension(const std::string& name, const std::string& defaultExt) {
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    const std::string ext =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash)) ? "" : name.substr(dot);
    if (ext == defaultExt) return name;
    if (ext == ".bmp" || ext == ".png" || ext == ".jpg") return name.substr(0, dot) + defaultExt;
    return name + defaultExt;
}

int fileTypeIndex(const std::string& stored) {
    const std::string head = stored.substr(0, 4);
    if (head == ".bmp") return 0;
    if (head == ".jpg") return 2;
    return 1;
}

const char* fileTypeExtension(int index) {
    static const char* ext[] = {".bmp", ".png", ".jpg"};
    // Indices outside 0..2 fall back to ".png", as fileTypeIndex's default does.
    return ext[index >= 0 && index <= 2 ? index : 1];
}

} // namespace vardo
