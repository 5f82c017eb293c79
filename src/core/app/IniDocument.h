#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vardo {

// The text of a profile file: section lines in brackets followed by key=value lines. Section and key
// names match without regard to (ASCII) case. Lines it does not understand are kept as they are.
class IniDocument {
public:
    static IniDocument parse(std::string_view text);
    // lineEnd is "\r\n" for files shared with Windows programs, "\n" otherwise.
    std::string serialize(std::string_view lineEnd) const;

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    // Returns whether the key was there.
    bool remove(std::string_view section, std::string_view key);
    // fn(key, value) for every key of the section get() reads, in file order.
    template <typename Fn> void forEachKey(std::string_view section, Fn&& fn) const {
        if (const Section* s = findSection(section))
            for (const auto& l : s->lines)
                if (!l.key.empty()) fn(std::string_view(l.key), std::string_view(l.value));
    }

private:
    struct Line {
        std::string key; // empty: a line kept verbatim in raw
        std::string value;
        std::string raw;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;
    };

    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;

    std::vector<std::string> preamble_; // lines before the first section
    std::vector<Section> sections_;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string_view trimBlanks(std::string_view s);

} // namespace vardo
