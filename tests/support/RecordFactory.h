#pragma once

#include "project/ResultRecord.h"

#include <cstdint>

namespace vardo::test {

// A valid, sealed record of the given kind; distinct seeds give distinct records.
ResultRecord makeRecord(ResultKind kind, std::uint32_t number, std::uint32_t seed = 0);
// A scan point of run `number`, measured at the given hour.
ResultRecord makeScanPoint(std::uint32_t number, std::uint8_t point, std::uint8_t hour = 10);

} // namespace vardo::test
