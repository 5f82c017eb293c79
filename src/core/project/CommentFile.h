#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vardo {

inline constexpr const char* kNoteSection = "Note";
inline constexpr const char* kNoteKey = "Comment";
inline constexpr const char* kCommentSections[] = {"CommentH", "CommentD", "CommentScan"};

// A multi-line comment in one profile value: line feeds become U+0001, carriage returns are dropped.
std::string CommentToLine(std::string_view text);
// U+0001 back to CR LF.
std::string LineToComment(std::string_view line);

// The comment file of an open project: a profile file in Windows-1251 with CR LF lines, so that project
// files stay interchangeable with those made on Windows. Texts in and out are UTF-8.
class CommentFile {
public:
    explicit CommentFile(std::string path) : path_(std::move(path)) {}

    // nullopt when the file cannot be read; "" when the key is missing.
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    // An empty text deletes the key. False when the file could not be written.
    bool write(std::string_view section, std::string_view key, std::string_view text);
    // Every comment of a section at once (for exports of many rows), by key in upper case; a repeated key
    // gives what read() gives. nullopt when the file cannot be read.
    std::optional<std::unordered_map<std::string, std::string>> readSection(std::string_view section) const;

private:
    std::string path_;
};

} // namespace vardo
