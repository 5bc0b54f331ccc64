#pragma once
// A console reporter that also keeps each benchmark's CPU time per iteration (in the run's
// unit) and its counters, so that a program can print its figures as ratios of two benchmarks
// of one run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;     // name -> CPU time per iteration
    std::map<std::string, double> counters;  // "name:counter" -> its value
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0 && !r.error_occurred) {
                times[r.benchmark_name()] = r.GetAdjustedCPUTime();
                for (const auto& [k, c] : r.counters) counters[r.benchmark_name() + ":" + k] = c.value;
            }
    }
};
