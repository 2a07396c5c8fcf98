// Order statistics of a set of timings, and the one-line verdicts the
// benchmarks print.
#pragma once

#include <string>
#include <vector>

namespace bench {

struct Summary {
    int count = 0;
    double min = 0, median = 0, p90 = 0, p99 = 0, max = 0;
};

// Nearest-rank percentiles; an empty set gives all zeros.
Summary Summarise(std::vector<double> values);

// "median 12.3 (min 11.9, p90 13.0, max 14.2)" with `unit` after each number.
std::string Describe(const Summary& s, const char* unit);

// Prints "TARGET <name>: holds|falls short — <detail>" on stdout, the line
// the bench runner gathers into its closing table.
void PrintVerdict(const std::string& name, bool holds, const std::string& detail);

// The same line for a target that could not be measured, with the reason.
void PrintNotMeasured(const std::string& name, const std::string& why);

}  // namespace bench
