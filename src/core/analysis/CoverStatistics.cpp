#include "analysis/CoverStatistics.h"

#include "analysis/CountedValues.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vardo {

namespace {

// One-sided 5 % and 10 % quantiles of the standard normal distribution.
constexpr double kZ5 = 1.6449;
constexpr double kZ10 = 1.2816;

double usableMinCover(double minCover) {
    return std::isfinite(minCover) && minCover > 0 ? minCover : 0;
}

// Mean and sample standard deviation of ln H, or nothing when a value is not above 0.
struct LogFit {
    double mu = 0, sigma = 0;
};
std::optional<LogFit> logNormalFit(const std::vector<float>& values) {
    double mean = 0, m2 = 0;
    std::size_t k = 0;
    for (const float v : values) {
        if (!(v > 0)) return std::nullopt;
        const double x = std::log(static_cast<double>(v));
        ++k;
        const double delta = x - mean;
        mean += delta / static_cast<double>(k);
        m2 += delta * (x - mean);
    }
    return LogFit{mean, std::sqrt(m2 / static_cast<double>(k - 1))};
}

// The numbers of a set of finite values (reordered by the median's selection).
void summarize(std::vector<float>& values, CoverStatistics& s) {
    s.n = values.size();
    if (s.n == 0) return;
    double lo = values[0], hi = values[0], sum = 0;
    std::size_t below = 0;
    for (const float f : values) {
        const double v = f;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        below += v < s.minCover;
    }
    s.min = lo;
    s.max = hi;
    s.mean = sum / static_cast<double>(s.n);
    // A second pass over the deviations: exact enough where sums of squares would cancel.
    double squares = 0;
    for (const float f : values) {
        const double d = static_cast<double>(f) - s.mean;
        squares += d * d;
    }
    s.sd = s.n > 1 ? std::sqrt(squares / static_cast<double>(s.n - 1)) : 0;
    if (s.minCover > 0) {
        s.below = below;
        s.belowShare = static_cast<double>(below) / static_cast<double>(s.n);
    }
    if (s.n >= kCharacteristicMinReadings) {
        if (const auto fit = logNormalFit(values)) {
            s.c5 = std::exp(fit->mu - kZ5 * fit->sigma);
            s.c10 = std::exp(fit->mu - kZ10 * fit->sigma);
        }
    }
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(s.n / 2);
    std::nth_element(values.begin(), mid, values.end());
    s.median = *mid;
    if (s.n % 2 == 0) s.median = (static_cast<double>(*std::max_element(values.begin(), mid)) + *mid) / 2;
}

CoverStatistics::Run runOf(const ProjectStore& store, std::size_t run, std::vector<float>& values) {
    const RecordMirror& records = store.records(ResultKind::Scan);
    CoverStatistics::Run out{store.scanRuns()[run].Number, 0, 0, 0, 0};
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, sum = 0;
    const RowSpan points = runPoints(store, run);
    for (std::size_t i = points.begin; i < points.end; ++i) {
        const ResultRecord& r = records[i];
        if (!isCountedReading(r)) continue;
        const double v = r.Thickness;
        values.push_back(r.Thickness);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        ++out.n;
    }
    if (out.n > 0) {
        out.min = lo;
        out.max = hi;
        out.mean = sum / static_cast<double>(out.n);
    }
    return out;
}

} // namespace

CoverStatistics coverStatistics(std::vector<float> values, double minCover) {
    std::erase_if(values, [](float v) { return !std::isfinite(v); });
    CoverStatistics s;
    s.minCover = usableMinCover(minCover);
    summarize(values, s);
    return s;
}

CoverStatistics coverStatistics(const ProjectStore& store, ResultKind kind, int first, int last,
                                double minCover) {
    CoverStatistics s;
    s.minCover = usableMinCover(minCover);
    std::vector<float> values;
    const RowSpan rows = selectedRows(store, kind, first, last);
    if (kind == ResultKind::Scan) {
        for (std::size_t run = rows.begin; run < rows.end; ++run)
            s.runs.push_back(runOf(store, run, values));
    } else {
        const RecordMirror& records = store.records(kind);
        values.reserve(rows.end - rows.begin);
        // Counted per diameter in a flat table: a map lookup per record would cost more than the rest.
        std::vector<std::size_t> perDiameter(kind == ResultKind::D ? 65536 : 0);
        for (std::size_t i = rows.begin; i < rows.end; ++i) {
            const ResultRecord& r = records[i];
            if (!isCountedReading(r)) continue;
            values.push_back(r.Thickness);
            if (kind == ResultKind::D) ++perDiameter[r.Diameter];
        }
        for (std::size_t d = 0; d < perDiameter.size(); ++d)
            if (perDiameter[d] > 0) s.diameters[static_cast<int>(d)] = perDiameter[d];
    }
    summarize(values, s);
    return s;
}

} // namespace vardo
