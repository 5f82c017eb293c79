/*
 * Builds the window title, the version and build-date strings and the record-count word in either
 * language. Build dates are expected as three words (month abbreviation, day, year), as
 * splitBuildDate reads them, and each date formatter gives up on a date that does not split.
 */
#include "app/Titles.h"

#include "text/Messages.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace vardo {

namespace {

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct BuildDate {
    std::string month, day, year;
    bool ok = false;
};

// "%3s %2s %4s" over "Feb 15 2024" (or "Feb  5 2024").
BuildDate splitBuildDate(const std::string& date) {
    // Splitting on whitespace handles the padded single-digit day: "Feb  5 2024" gives the
    // one-character day "5".
    std::istringstream in(date);
    BuildDate d;
    if (in >> d.month >> d.day >> d.year) {
        d.month = d.month.substr(0, 3);
        d.day = d.day.substr(0, 2);
        d.year = d.year.substr(0, 4);
        d.ok = true;
    }
    return d;
}

int monthIndex(const std::string& m) {
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (m == kMonths[i]) return static_cast<int>(i);
    // An unknown month name falls back to index 0, January.
    return 0;
}

} // namespace

std::string projectNameOf(const std::string& projectFile) {
    const auto slash = projectFile.rfind('/');
    std::string name = slash == std::string::npos ? projectFile : projectFile.substr(slash + 1);
    const auto ext = name.find(".expl");
    // Erases the first ".expl" wherever it occurs: "/data/bridge.expl" gives "bridge".
    if (ext != std::string::npos) name.erase(ext, 5);
    return name;
}

std::string applicationTitle(const std::string& projectFile, bool modified, const std::string& version,
                             Language lang) {
    const std::string n(messageText(msg::AppTitle, lang));
    // Without a project, the version is shown in brackets; with one, the project name takes its
    // place.
    if (projectFile.empty()) return n + (modified ? " *" : "") + " (" + version + ")";
    return n + " - " + projectNameOf(projectFile) + (modified ? " *" : "");
}

std::string versionString(const std::string& version, const std::string& buildDate, Language lang) {
    const BuildDate d = splitBuildDate(buildDate);
    if (!d.ok) return version;
    char month[4];
    // The month number has two digits but the day keeps its own width: version "1.2" with "Feb  5
    // 2024" gives "1.2 from 2024/02/5".
    std::snprintf(month, sizeof month, "%02d", monthIndex(d.month) + 1);
    if (lang == Language::Russian) return version + " от " + d.day + "." + month + "." + d.year;
    return version + " from " + d.year + "/" + month + "/" + d.day;
}

std::string aboutDateText(const std::string& buildDate, Language lang) {
    const BuildDate d = splitBuildDate(buildDate);
    if (!d.ok) return {};
    // The English form keeps the month abbreviation, e.g. ", 2024/Feb/5".
    if (lang != Language::Russian) return ", " + d.year + "/" + d.month + "/" + d.day;
    static constexpr std::array<const char*, 12> genitive = {
        " января ", " февраля ", " марта ",    " апреля ",  " мая ",    " июня ",
        " июля ",   " августа ", " сентября ", " октября ", " ноября ", " декабря "};
    return " от " + d.day + genitive[static_cast<std::size_t>(monthIndex(d.month))] + d.year + " г.";
}

std::string RecordsWord(unsigned long n, Language lang) {
    std::string word = " records";
    if (lang == Language::Russian) {
        // The Russian noun form follows n % 100. The range 5..20, which covers 11..14, takes the
        // many form; otherwise a last digit of 1 takes the singular, 2..4 the few form, and
        // anything else the many form. So 21 gives the singular and 12 the many form.
        const unsigned long m = n % 100;
        if (m >= 5 && m <= 20)
            word = " записей";
        else if (m % 10 == 1)
            word = " запись";
        else if (m % 10 >= 2 && m % 10 <= 4)
            word = " записи";
        else
            word = " записей";
    }
    return std::to_string(n) + word;
}

} // namespace vardo
