#pragma once

#include "app/Profile.h"

#include <array>
#include <string>

namespace vardo {

// The eight most recently used project files, kept in "Projects"/"ProjectFile1".."ProjectFile8" with
// the non-empty entries first and no gaps.
class RecentProjects {
public:
    using Entries = std::array<std::string, 8>;

    explicit RecentProjects(Profile& profile) : profile_(profile) {}

    Entries FillLastOpened() const;
    // Moves or puts file at the top; returns the new list. Also remembers its folder as LastProjectDir.
    Entries NewLastOpened(const std::string& file);
    Entries DelLastOpened(const std::string& file);
    void clear();

private:
    Entries read() const;
    void write(const Entries& entries);

    Profile& profile_;
};

// Captions may carry '&' from the menu toolkit; stored paths never do.
std::string withoutAmpersands(std::string text);

} // namespace vardo
