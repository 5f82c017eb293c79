#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace vardo {

// The comments of one section of a comment file, read once: a report asks for every row's comment, and
// reading the file for each row would cost a pass over it per row. The same rules as CommentFile::read:
// section and key names without regard to case, the first line of a key wins, Windows-1251 to UTF-8,
// U+0001 back to CR LF. A file that cannot be read gives no comments.
class CommentLookup {
public:
    CommentLookup() = default;
    CommentLookup(const std::string& path, std::string_view section);

    // The comment under key, or "" when there is none.
    const std::string& find(std::string_view key) const;

private:
    std::unordered_map<std::string, std::string> comments_; // keys in lower case
};

} // namespace vardo
