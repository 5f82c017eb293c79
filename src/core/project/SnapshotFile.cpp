/*
 * Reads and writes the parts of an undo snapshot that follow the project data. readSnapshotLayout
 * takes the header and run count from the first 28 bytes and works out where the view block and
 * the texts begin. readSnapshotView and readSnapshotTexts then read from those offsets. The two
 * encoders produce the same byte forms for the writer. Texts are stored as Windows-1251 behind a
 * 4-byte count and are turned into UTF-8 when read.
 */
#include "project/SnapshotFile.h"

#include "text/Cp1251.h"

#include <cstring>

namespace vardo {

std::optional<SnapshotLayout> readSnapshotLayout(File& file) {
    SnapshotLayout l;
    const auto length = file.size();
    // An unknown size, or fewer than 28 bytes, cannot hold the run count read at offset 24.
    if (!length || *length < 28) return std::nullopt;
    if (file.pread(&l.header, sizeof l.header, 0) != sizeof l.header) return std::nullopt;
    if (file.pread(&l.runCount, 4, 24) != 4) return std::nullopt;
    l.fileLength = *length;
    // The body is the length the header announces plus 16 bytes per scan run. For example, with
    // bodyLength 1000 and 3 runs: 28 + 1000 + 48 = 1076, so the texts start at 1076 + 68 = 1144.
    // runCount is widened first so the product cannot wrap in 32 bits.
    l.viewOffset = l.bodyOffset + l.header.bodyLength() + 16 * std::uint64_t{l.runCount};
    l.textsOffset = l.viewOffset + kSnapshotViewBytes;
    // Only the view block must fit here; a file that ends right after it passes, and
    // readSnapshotTexts then fails on the first count.
    if (l.textsOffset > l.fileLength) return std::nullopt;
    return l;
}

std::optional<ViewSnapshot> readSnapshotView(File& file, const SnapshotLayout& layout) {
    // 17 ints make the 68 bytes of kSnapshotViewBytes: four selections of four ints each, then the
    // page.
    std::int32_t raw[17];
    if (file.pread(raw, sizeof raw, layout.viewOffset) != sizeof raw) return std::nullopt;
    ViewSnapshot v;
    // Grid g's four values sit at raw[4g] to raw[4g+3], in the order encodeSnapshotView writes
    // them.
    for (int g = 0; g < 4; ++g)
        v.selections[g] = {raw[4 * g], raw[4 * g + 1], raw[4 * g + 2], raw[4 * g + 3]};
    v.page = raw[16];
    return v;
}

std::optional<std::array<std::string, 4>> readSnapshotTexts(const std::string& path) {
    File file = File::open(path, File::Mode::Read);
    if (!file.isOpen()) return std::nullopt;
    const auto layout = readSnapshotLayout(file);
    if (!layout) return std::nullopt;
    std::array<std::string, 4> texts;
    std::uint64_t pos = layout->textsOffset;
    for (auto& text : texts) {
        std::uint32_t count = 0;
        if (file.pread(&count, 4, pos) != 4) return std::nullopt;
        pos += 4;
        // Because count is at most 255, pos + count cannot overflow. A larger count, or one that
        // runs past the end, marks the file as damaged.
        if (count > kSnapshotTextMax || pos + count > layout->fileLength) return std::nullopt;
        std::string bytes(count, '\0');
        if (file.pread(bytes.data(), count, pos) != count) return std::nullopt;
        pos += count;
        text = cp1251ToUtf8(bytes);
    }
    return texts;
}

std::string encodeSnapshotText(std::string_view utf8) {
    std::string bytes = utf8ToCp1251(utf8);
    // The limit applies to the converted bytes. Windows-1251 uses one byte per character, so the
    // cut keeps at most 255 whole characters.
    if (bytes.size() > kSnapshotTextMax) bytes.resize(kSnapshotTextMax);
    const auto count = static_cast<std::uint32_t>(bytes.size());
    std::string out(4, '\0');
    // The count goes out in host byte order, the same way readSnapshotTexts reads it back.
    std::memcpy(out.data(), &count, 4);
    return out + bytes;
}

std::string encodeSnapshotView(const ViewSnapshot& view) {
    std::int32_t raw[17];
    for (int g = 0; g < 4; ++g) {
        const GridSelection& s = view.selections[g];
        raw[4 * g] = s.left;
        raw[4 * g + 1] = s.top;
        raw[4 * g + 2] = s.right;
        raw[4 * g + 3] = s.bottom;
    }
    raw[16] = view.page;
    // The 68 bytes are the ints in host byte order, matching what readSnapshotView reads.
    return std::string(reinterpret_cast<const char*>(raw), sizeof raw);
}

} // namespace vardo
