/*
 * Builds the report's title and creation line, plus the file names and status text derived from
 * the project's path. The path helpers split on '/' only.
 */
#include "reports/ReportNames.h"

#include "reports/ReportTexts.h"

#include <cstdio>

namespace vardo {

std::string_view reportTitle(ResultKind kind, Language lang) {
    switch (kind) {
    case ResultKind::H:
        return reportText(rtext::TitleH, lang);
    case ResultKind::D:
        return reportText(rtext::TitleD, lang);
    case ResultKind::Scan:
        // Scan leaves the switch and reaches the return below, which also answers any other value.
        break;
    }
    return reportText(rtext::TitleScan, lang);
}

std::string creationLine(const std::tm& when, Language lang) {
    char stamp[64];
    // std::tm counts years from 1900 and months from 0.
    const int year = when.tm_year + 1900;
    const int month = when.tm_mon + 1;
    // Russian writes day.month.year and other languages year.month.day. The hour is not padded and
    // the minutes always take two digits, as in 9:07.
    if (lang == Language::Russian)
        std::snprintf(stamp, sizeof stamp, " %d.%02d.%04d, %d:%02d)", when.tm_mday, month, year, when.tm_hour,
                      when.tm_min);
    else
        std::snprintf(stamp, sizeof stamp, " %04d.%02d.%02d, %d:%02d)", year, month, when.tm_mday,
                      when.tm_hour, when.tm_min);
    // The stamp already carries the closing parenthesis, so only the opening one is added here.
    return std::string("(").append(reportText(rtext::CreatedOn, lang)).append(stamp);
}

std::string projectName(std::string_view projectFile) {
    const auto slash = projectFile.rfind('/');
    std::string_view name = slash == std::string_view::npos ? projectFile : projectFile.substr(slash + 1);
    constexpr std::string_view ext = ".expl";
    // Only a lower-case ".expl" is removed, and a name that is exactly ".expl" is kept whole.
    if (name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext)
        name.remove_suffix(ext.size());
    return std::string(name);
}

std::string exportFileName(std::string_view projectFile, std::string_view extension) {
    const auto slash = projectFile.rfind('/');
    // The folder keeps its trailing slash; a path without a slash gives a bare file name.
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : projectFile.substr(0, slash + 1);
    return std::string(folder).append(projectName(projectFile)).append(".").append(extension);
}

std::string pageFileName(std::string_view fileName, int page) {
    if (page <= 1) return std::string(fileName);
    const auto slash = fileName.rfind('/');
    const auto dot = fileName.rfind('.');
    // A dot counts only after the last slash. "/x.d/report" on page 2 gives "/x.d/report_2", and
    // "out.png" on page 3 gives "out_3.png".
    const bool hasExtension =
        dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    const std::string_view stem = hasExtension ? fileName.substr(0, dot) : fileName;
    const std::string_view extension = hasExtension ? fileName.substr(dot) : std::string_view();
    return std::string(stem).append("_").append(std::to_string(page)).append(extension);
}

std::string reportStatusText(std::string_view projectName, std::string_view pageCaption, Language lang) {
    // The text ends with a quotation mark after the caption.
    return std::string(reportText(rtext::StatusFirst, lang))
        .append(projectName)
        .append(reportText(rtext::StatusMiddle, lang))
        .append(pageCaption)
        .append("\"");
}

} // namespace vardo
