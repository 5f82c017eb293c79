// Any 32 bytes as a record: every cell text of every table, in both languages and with either decimal
// separator, is made without a crash, as a table row of the right width whose cells are valid UTF-8 and
// hold no tab or line break (the clipboard and the exports join cells with them).
#include "workspace/CellTexts.h"

#include <cstdlib>

namespace {

bool validUtf8(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vardo;
    if (size != kRecordSize) return 0;
    const ResultRecord r = ResultRecord::fromBytes(data);
    for (const auto table : {ResultKind::H, ResultKind::D, ResultKind::Scan})
        for (const auto lang : {Language::Russian, Language::English})
            for (const char separator : {'.', ','}) {
                const auto cells = rowCells(table, r, separator, lang);
                if (cells.size() != (table == ResultKind::Scan ? 5u : 6u)) std::abort();
                for (const auto& cell : cells)
                    if (!validUtf8(cell) || cell.find_first_of("\t\r\n") != std::string::npos) std::abort();
            }
    return 0;
}
