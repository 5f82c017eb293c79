#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vardo {

// The minimum cover travels with the project in a section of its own in the comment file. That file is
// read key by key, so a program that does not know the section passes it by and keeps it when it saves.
inline constexpr const char* kAnalysisSection = "Analysis";
inline constexpr const char* kMinCoverKey = "MinCover";

// A stored minimum cover in mm: a finite number >= 0, with '.' or ',' before the decimals. Anything else
// (a hand-edited "abc", "-5", "nan") is no value at all rather than a wrong one.
std::optional<double> parseMinCover(std::string_view text);
// The shortest text that reads back as mm, with '.', as stored.
std::string minCoverText(double mm);

} // namespace vardo
