#pragma once

#include "project/ResultRecord.h"

#include <cstdint>

namespace vardo {

// Widens the 24 record bytes of a variant-1/2 record reply into the 32-byte record, with the constant
// filler bytes in 22..27 and the check word computed over bytes 0..29.
ResultRecord widenRecordReply(const std::uint8_t* reply);

} // namespace vardo
