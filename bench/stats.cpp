/*
 * Sorts its own copy of the samples once, reads the order statistics from it by position, and
 * formats the results as text. The printing functions flush stdout after their line, so a verdict
 * shows at once even through a pipe.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace bench {

namespace {

double Rank(const std::vector<double>& sorted, double fraction) {
    const auto n = sorted.size();
    auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(n)));
    // Needs n of at least 1, which Summarise ensures by returning early on an empty set. With 25
    // values, 0.90 gives ceil(22.5) = 23 and so sorted[22], while 0.99 gives ceil(24.75) = 25, the
    // maximum.
    rank = std::clamp<std::size_t>(rank, 1, n);
    return sorted[rank - 1];
}

}  // namespace

Summary Summarise(std::vector<double> values) {
    Summary s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.count = static_cast<int>(values.size());
    s.min = values.front();
    s.max = values.back();
    // The median of an even count is the mean of the middle two, so that
    // 20 runs are not judged by their 10th alone.
    const auto n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.p90 = Rank(values, 0.90);
    s.p99 = Rank(values, 0.99);
    return s;
}

std::string Describe(const Summary& s, const char* unit) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "median %.2f %s (min %.2f, p90 %.2f, p99 %.2f, max %.2f; %d runs)", s.median,
                  unit, s.min, s.p90, s.p99, s.max, s.count);
    return text;
}

void PrintVerdict(const std::string& name, bool holds, const std::string& detail) {
    std::printf("TARGET %s: %s - %s\n", name.c_str(), holds ? "holds" : "falls short",
                detail.c_str());
    std::fflush(stdout);
}

void PrintNotMeasured(const std::string& name, const std::string& why) {
    std::printf("TARGET %s: not measured - %s\n", name.c_str(), why.c_str());
    std::fflush(stdout);
}

}  // namespace bench
