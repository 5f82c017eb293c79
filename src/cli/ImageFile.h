#pragma once

#include "screen/ScreenImage.h"

#include <string>

namespace vardo::cli {

// Writes the picture as PNG, BMP or JPEG by the file's extension, replacing the file only once the new
// one is whole. False for another extension or a failed write.
bool writePicture(const Picture& picture, const std::string& path);
bool isPictureExtension(const std::string& path);

} // namespace vardo::cli
