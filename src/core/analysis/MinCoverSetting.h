#pragma once

#include "app/Profile.h"

namespace vardo {

// The program-wide minimum cover in mm ("Config"/"MinCover"), for projects that have none of their own;
// 0 when it is not set or not a length.
double minCoverSetting(const Profile& settings);

} // namespace vardo
