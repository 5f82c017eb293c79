// Any bytes as a project's comment file, and any text as a comment written into it: the write succeeds,
// the comment reads back as the file format keeps it (Windows-1251, one line, blanks at the ends
// trimmed as profile values are), and the project's own comment beside it is left alone.
#include "FuzzSupport.h"

#include "app/IniDocument.h"
#include "project/CommentFile.h"
#include "text/Cp1251.h"

#include <cstring>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vardo;
    if (size < 2) return 0;
    // Byte 0 picks the comment; the rest is the file up to the first zero byte, then the text.
    const char* sections[] = {kNoteSection, kCommentSections[0], kCommentSections[1], kCommentSections[2]};
    const char* section = sections[data[0] % 4];
    const std::string key = data[0] % 4 == 0 ? std::string(kNoteKey) : std::to_string(data[0] * 7919u);
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const std::size_t restSize = size - 1;
    const auto* zero = static_cast<const char*>(std::memchr(rest, 0, restSize));
    const std::string existing(rest, zero ? static_cast<std::size_t>(zero - rest) : restSize);
    const std::string text = zero ? std::string(zero + 1, rest + restSize) : std::string();

    const std::string path = fuzz::fuzzFolder() + "/TmpComment.arch";
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(existing.data(), static_cast<std::streamsize>(existing.size()));
    CommentFile comments(path);
    const bool isNote = data[0] % 4 == 0;
    const auto note = isNote ? std::nullopt : comments.read(kNoteSection, kNoteKey);
    if (!comments.write(section, key, text)) std::abort();
    const auto back = comments.read(section, key);
    const std::string kept(trimBlanks(LineToComment(cp1251ToUtf8(utf8ToCp1251(CommentToLine(text))))));
    if (!back || std::string(trimBlanks(*back)) != kept) std::abort();
    if (note && comments.read(kNoteSection, kNoteKey) != note) std::abort();
    return 0;
}
