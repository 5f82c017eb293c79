/*
 * Reads the program-wide minimum cover from the settings, giving 0 when parsing yields nothing.
 */
#include "analysis/MinCoverSetting.h"

#include "app/SettingsKeys.h"
#include "project/MinCover.h"

namespace vardo {

double minCoverSetting(const Profile& settings) {
    return parseMinCover(readSetting(settings, "Config", "MinCover")).value_or(0);
}

} // namespace vardo
