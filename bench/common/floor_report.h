// How every benchmark reports: the time of its operation beside the time of its floor (the
// plain work it cannot beat, measured in the same run), their ratio and the goal for that
// ratio, with the processor model in the run's context. scripts/bench gathers these counters
// from every benchmark into one table; the unit is the suffix of the `time_` and `floor_`
// counters.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace tallix::bench {

inline std::string ProcessorModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.rfind("model name", 0) == 0) {
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) return line.substr(line.find_first_not_of(" \t", colon + 1));
    }
  }
  return "unknown";
}

// Ratios only mean something beside the processor they were measured on.
inline const bool kProcessorInContext = [] {
  benchmark::AddCustomContext("processor", ProcessorModel());
  return true;
}();

inline void ReportAgainstFloor(benchmark::State& state, double time, double floor, double goal,
                               const std::string& unit) {
  const double ratio = floor > 0 ? time / floor : 0;
  state.counters["time_" + unit] = time;
  state.counters["floor_" + unit] = floor;
  state.counters["ratio"] = ratio;
  state.counters["goal"] = goal;
  state.SetLabel(ratio <= goal ? "within goal" : "OVER GOAL");
}

}  // namespace tallix::bench
