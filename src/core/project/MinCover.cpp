/*
 * Parses, formats and stores the project's minimum cover. The value is kept as text in the comment
 * file and read into minCover_ when a project's working files are committed. It falls back to a
 * program-wide default when the project has none or no project is open.
 */
#include "project/MinCover.h"

#include "project/ProjectStore.h"
#include "project/StoreTexts.h"
#include "text/Messages.h"

#include <charconv>
#include <cmath>

namespace vardo {

std::optional<double> parseMinCover(std::string_view text) {
    std::string s(text);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    std::size_t lead = 0;
    while (lead < s.size() && (s[lead] == ' ' || s[lead] == '\t'))
        ++lead;
    s.erase(0, lead);
    for (char& c : s)
        if (c == ',') c = '.';
    double value = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars must consume the whole trimmed text: "1,5" gives 1.5, while "1.5 mm", "" or "+2"
    // are refused. Infinities, NaN and negatives are refused next.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    if (!std::isfinite(value) || value < 0) return std::nullopt;
    return value == 0 ? 0.0 : value; // no "-0"
}

std::string minCoverText(double mm) {
    char buf[32];
    // to_chars without a precision writes the shortest text that reads back to the same double,
    // e.g. 0.1 as "0.1".
    const auto r = std::to_chars(buf, buf + sizeof buf, mm == 0 ? 0.0 : mm);
    return std::string(buf, r.ptr);
}

void ProjectStore::loadMinCover() {
    const auto text = comments().read(kAnalysisSection, kMinCoverKey);
    // An unreadable file, a missing key and an unparsable text all leave the project with no
    // value.
    minCover_ = text && !text->empty() ? parseMinCover(*text) : std::nullopt;
}

std::optional<double> ProjectStore::projectMinCover() const {
    return isOpen() ? minCover_ : std::nullopt;
}

double ProjectStore::minCover() const {
    return projectMinCover().value_or(minCoverDefault_);
}

void ProjectStore::setMinCoverDefault(double mm) {
    minCoverDefault_ = std::isfinite(mm) && mm > 0 ? mm : 0;
}

bool ProjectStore::SetMinCover(double mm) {
    return guarded(prompt_, "SetMinCover", false, [&] {
        if (!isOpen() || !std::isfinite(mm) || mm < 0) return false;
        if (mm == 0) mm = 0; // -0 is 0
        if (minCover_ == mm) return true;
        const UndoTexts texts = undoTexts(UndoableOperation::MinCover, currentLanguage());
        if (!UndoSave(texts.afterUndo, texts.afterRedo, texts.undoTooltip, texts.redoTooltip)) return false;
        // Stored even when 0: the project then says "no minimum" instead of taking the program's default.
        if (!comments().write(kAnalysisSection, kMinCoverKey, minCoverText(mm))) {
            prompt_.inform(std::string(messageText(msg::CantSaveFile)) + quoted(commentPath()));
            return false;
        }
        minCover_ = mm;
        SetModified();
        return true;
    });
}

} // namespace vardo
