#include "analysis/CoverStatistics.h"

#include "analysis/CountedValues.h"

#include <algorithm>
#include <bit>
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

// Mean and sample standard deviation of ln H, or nothing when a value is not above 0. Sums of the
// logarithms shifted by the first one: independent additions (no division per value), and no
// cancellation, since the logarithms of a set of readings lie close together.
struct LogFit {
    double mu = 0, sigma = 0;
};
std::optional<LogFit> logNormalFit(const std::vector<float>& values) {
    const double shift = values.front() > 0 ? std::log(static_cast<double>(values.front())) : 0;
    double sum = 0, squares = 0;
    for (const float v : values) {
        if (!(v > 0)) return std::nullopt;
        const double d = std::log(static_cast<double>(v)) - shift;
        sum += d;
        squares += d * d;
    }
    const auto n = static_cast<double>(values.size());
    const double variance = std::max(0.0, (squares - sum * sum / n) / (n - 1));
    return LogFit{shift + sum / n, std::sqrt(variance)};
}

// Floats in the order of their values as unsigned keys: the sign bit flips the rest.
std::uint32_t orderKey(float f) {
    const auto u = std::bit_cast<std::uint32_t>(f);
    return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// The k-th smallest value (from 0) by the top 16 bits of its key first, then a selection within the one
// bucket that holds it: two passes over the values instead of a selection over all of them.
class RankSelector {
public:
    explicit RankSelector(const std::vector<float>& values) : values_(values), counts_(std::size_t{1} << 16) {
        for (const float f : values)
            ++counts_[orderKey(f) >> 16];
    }
    double at(std::size_t k) {
        std::size_t before = 0, bucket = 0;
        while (before + counts_[bucket] <= k)
            before += counts_[bucket++];
        in_.clear();
        in_.reserve(counts_[bucket]);
        for (const float f : values_)
            if (orderKey(f) >> 16 == bucket) in_.push_back(f);
        const auto it = in_.begin() + static_cast<std::ptrdiff_t>(k - before);
        std::nth_element(in_.begin(), it, in_.end());
        return *it;
    }

private:
    const std::vector<float>& values_;
    std::vector<std::size_t> counts_;
    std::vector<float> in_;
};

// Even n: the mean of the two middle values.
double median(const std::vector<float>& values) {
    const std::size_t n = values.size();
    // Counting buckets pays only on long lists; a short one is selected in a copy.
    if (n < 4096) {
        std::vector<float> copy(values);
        const auto mid = copy.begin() + static_cast<std::ptrdiff_t>(n / 2);
        std::nth_element(copy.begin(), mid, copy.end());
        if (n % 2) return *mid;
        return (static_cast<double>(*std::max_element(copy.begin(), mid)) + *mid) / 2;
    }
    RankSelector select(values);
    return n % 2 ? select.at(n / 2) : (select.at(n / 2 - 1) + select.at(n / 2)) / 2;
}

// The numbers of a set of finite values.
void summarize(const std::vector<float>& values, CoverStatistics& s) {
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
    s.median = median(values);
}

CoverStatistics::Run runOf(const ProjectStore& store, std::size_t run, const ReadingTest& counted,
                           std::vector<float>& values) {
    const RecordMirror& records = store.records(ResultKind::Scan);
    CoverStatistics::Run out{store.scanRuns()[run].Number, 0, 0, 0, 0};
    double lo = std::numeric_limits<double>::infinity(), hi = -lo, sum = 0;
    const RowSpan points = runPoints(store, run);
    for (std::size_t i = points.begin; i < points.end; ++i) {
        const ResultRecord& r = records[i];
        if (!counted(r)) continue;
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
    const ReadingTest counted = readingTest(store, kind);
    if (kind == ResultKind::Scan) {
        for (std::size_t run = rows.begin; run < rows.end; ++run)
            s.runs.push_back(runOf(store, run, counted, values));
    } else {
        const RecordMirror& records = store.records(kind);
        values.reserve(rows.end - rows.begin);
        // Counted per diameter in a flat table: a map lookup per record would cost more than the rest.
        std::vector<std::size_t> perDiameter(kind == ResultKind::D ? 65536 : 0);
        for (std::size_t i = rows.begin; i < rows.end; ++i) {
            const ResultRecord& r = records[i];
            if (!counted(r)) continue;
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
