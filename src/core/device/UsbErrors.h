#pragma once

#include <string>

namespace vardo {

// The text of a libusb 0.1 result (a negated errno, or a short positive count) in the current language.
std::string ErrorText(int code);

} // namespace vardo
