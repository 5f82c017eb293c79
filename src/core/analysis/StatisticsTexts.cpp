/*
 * Turns a CoverStatistics into labelled lines of text in the chosen language. Fixed labels come
 * from one table of text pairs indexed by the stattext numbers. Values are formatted with the
 * caller's decimal separator. Lines for c_min, diameters and runs appear only when they apply to
 * the statistics and the kind.
 */
#include "analysis/StatisticsTexts.h"

#include "workspace/CellTexts.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace vardo {

namespace {

namespace stattext {
// Each number is the position of its pair in kStatTexts, so a new label needs a number and a pair
// at the same place; the static_assert checks only the count.
inline constexpr int Readings = 0;
inline constexpr int Minimum = 1;
inline constexpr int Maximum = 2;
inline constexpr int Mean = 3;
inline constexpr int Deviation = 4;
inline constexpr int Median = 5;
inline constexpr int MinCover = 6;
inline constexpr int NotSet = 7;
inline constexpr int Below = 8;
inline constexpr int C5 = 9;
inline constexpr int C10 = 10;
inline constexpr int Needs20 = 11;
inline constexpr int NotPositive = 12;
inline constexpr int Met = 13;
inline constexpr int NotMet = 14;
inline constexpr int Diameter = 15;
inline constexpr int Run = 16;
inline constexpr int RunMean = 17;
inline constexpr int Mm = 18;
} // namespace stattext

constexpr auto kStatTexts =
    makePairs("Значений", "Readings", "Минимум, мм", "Minimum, mm", "Максимум, мм", "Maximum, mm",
              "Среднее, мм", "Mean, mm", "Стандартное отклонение, мм", "Standard deviation, mm",
              "Медиана, мм", "Median, mm", "Минимальный защитный слой c_min, мм", "Minimum cover c_min, mm",
              "не задан", "not set", "Ниже c_min", "Below c_min", "c5 (логнормальное), мм",
              "c5 (log-normal), mm", "c10 (логнормальное), мм", "c10 (log-normal), mm", "нужно 20 значений",
              "needs 20 readings", "нет: есть значения ≤ 0", "none: values ≤ 0", "выполнено", "met",
              "не выполнено", "not met", "D = ", "D = ", "Серия ", "Run ", "среднее ", "mean ", " мм", " mm");
static_assert(kStatTexts.size() == stattext::Mm + 1, "every text number has its pair");

// Stands in the value column where a figure means nothing, such as min with n = 0 or the deviation
// with n = 1.
constexpr const char* kNone = "—";

// A stored reading is shown as its table cell shows it; a computed value with one decimal.
std::string mmText(double v, char sep) {
    // NaN and magnitudes beyond the float range fail this test and take the one-decimal path, so
    // the cast below never overflows.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return oneDecimal(v, sep);
    const auto f = static_cast<float>(v);
    // Values that survive a float round trip exactly, such as min and max taken from stored
    // readings, are formatted as their table cell; an averaged median or mean usually is not exact
    // and gets one decimal.
    return static_cast<double>(f) == v ? thicknessText(f, sep) : oneDecimal(v, sep);
}

std::string characteristicText(const std::optional<double>& c, const CoverStatistics& s, char sep,
                               Language lang) {
    const auto t = [&](int id) { return std::string(kStatTexts.get(static_cast<std::size_t>(id), lang)); };
    // The readings check comes first, so below 20 values this text shows even though c is empty.
    if (s.n < kCharacteristicMinReadings) return t(stattext::Needs20);
    // With enough readings, an empty c means the log-normal fit met a value not above 0.
    if (!c) return t(stattext::NotPositive);
    std::string text = oneDecimal(*c, sep);
    // Met when c is at least c_min, e.g. c5 = 31.2 against c_min = 30 gives "31.2 — met".
    if (s.minCover > 0) text += " — " + t(*c >= s.minCover ? stattext::Met : stattext::NotMet);
    return text;
}

std::string runNumberText(std::uint32_t number) {
    char buf[16];
    // Zero-padded to two digits, so run 7 reads "07"; larger numbers print in full, and 16 bytes
    // hold any 32-bit value.
    std::snprintf(buf, sizeof buf, "%02u", number);
    return buf;
}

} // namespace

std::vector<std::pair<std::string, std::string>> statisticsLines(const CoverStatistics& s, ResultKind kind,
                                                                 char sep, Language lang) {
    const auto t = [&](int id) { return std::string(kStatTexts.get(static_cast<std::size_t>(id), lang)); };
    const bool any = s.n > 0;
    std::vector<std::pair<std::string, std::string>> lines = {
        {t(stattext::Readings), std::to_string(s.n)},
        {t(stattext::Minimum), any ? mmText(s.min, sep) : kNone},
        {t(stattext::Maximum), any ? mmText(s.max, sep) : kNone},
        {t(stattext::Mean), any ? oneDecimal(s.mean, sep) : kNone},
        {t(stattext::Deviation), s.n > 1 ? oneDecimal(s.sd, sep) : kNone},
        {t(stattext::Median), any ? mmText(s.median, sep) : kNone},
        {t(stattext::MinCover), s.minCover > 0 ? mmText(s.minCover, sep) : t(stattext::NotSet)},
    };
    // The share line exists only with c_min set, e.g. 3 of 40 values below gives "3 (7.5 %)".
    if (s.minCover > 0)
        lines.emplace_back(t(stattext::Below),
                           any ? std::to_string(s.below) + " (" + oneDecimal(100 * s.belowShare, sep) + " %)"
                               : kNone);
    lines.emplace_back(t(stattext::C5), characteristicText(s.c5, s, sep, lang));
    lines.emplace_back(t(stattext::C10), characteristicText(s.c10, s, sep, lang));
    // Diameters come out in ascending order, since the map keeps its keys sorted.
    if (kind == ResultKind::D)
        for (const auto& [diameter, count] : s.diameters)
            lines.emplace_back(t(stattext::Diameter) + std::to_string(diameter) + t(stattext::Mm),
                               std::to_string(count));
    if (kind == ResultKind::Scan) {
        for (const auto& run : s.runs) {
            // Each run reads "n 12; min … max; mean x", or just "n 0" when the run has no counted
            // point.
            std::string value = "n " + std::to_string(run.n);
            if (run.n > 0)
                value += "; " + mmText(run.min, sep) + " … " + mmText(run.max, sep) + "; " +
                         t(stattext::RunMean) + oneDecimal(run.mean, sep);
            lines.emplace_back(t(stattext::Run) + runNumberText(run.number), value);
        }
    }
    return lines;
}

} // namespace vardo
