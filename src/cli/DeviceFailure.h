#pragma once

#include "device/DeviceLink.h"

#include <cstdio>
#include <string>

namespace vardo::cli {

// Says on err why a device command did not succeed, in the words the worker showed for it (never a text
// shown on the way, such as a success that came before), and returns the exit status for it.
int reportDeviceFailure(CommandOutcome outcome, const std::string& failureText, std::FILE* err);

} // namespace vardo::cli
