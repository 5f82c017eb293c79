#pragma once

#include <string>

namespace vardo {

// The first free folder + base + six-digit counter + ext (the 999999th when all exist).
std::string GenerateFileName(const std::string& folder, const std::string& base, const std::string& ext);
// A name saved by hand takes the chosen type's extension: ".bmp"/".png"/".jpg" is replaced, anything
// else gets it appended (a.txt -> a.txt.png, a.bmp -> a.png).
std::string withImageExtension(const std::string& name, const std::string& defaultExt);
// "FileType": its first four characters ".bmp" give 0, ".jpg" 2, anything else 1 (".png").
int fileTypeIndex(const std::string& stored);
const char* fileTypeExtension(int index);

} // namespace vardo
