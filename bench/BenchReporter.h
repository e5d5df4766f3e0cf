// The console report of Google Benchmark that also keeps each run's time per iteration,
// for the benchmarks that print a ratio of two runs after them.
#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace GWBench {

class TimesReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // By benchmark name, in the unit the benchmark reports.
  std::map<std::string, double> times;
};

}  // namespace GWBench
