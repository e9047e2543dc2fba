// tallix-check on the demo disc and on a disc of 1,000 buttons, against its floor: the reading
// the launcher itself does when it starts on the same disc (its configuration, and every
// picture loaded once). Each iteration times the floor and then the check, so that both see the
// same machine load. Goal: the 1,000-button disc checked within 2 s; the ratio to the floor
// says how much the checking costs beyond what the launcher reads anyway.

#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include "bench_discs.h"
#include "disc_check.h"
#include "host.h"
#include "launcher_config.h"

using tallix::check::CheckDisc;
using tallix::check::DiscReport;
using tallix::bench::DemoDisc;
using tallix::bench::ManyButtonDisc;
using tallix::bench::ScratchDisc;

namespace {

// What the launcher reads to start on the disc: its configuration and each picture once.
void LauncherReading(const DiscLocation& location) {
  const LauncherConfig config = LoadLauncherConfigFrom(location.configFile, location.programDirectory);
  std::set<std::string> pictures = {config.backgroundPicture, config.exitNormalPicture, config.exitHoverPicture};
  for (const ButtonEntry& entry : config.buttons) {
    pictures.insert(entry.normalPicture);
    pictures.insert(entry.hoverPicture);
  }
  for (const std::string& path : pictures) {
    if (HANDLE picture = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE)) DeleteObject(picture);
  }
}

double Seconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void CheckAgainstFloor(benchmark::State& state, const DiscLocation& location) {
  double floorSeconds = 0, checkSeconds = 0, worstCheck = 0;
  int findings = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    LauncherReading(location);
    floorSeconds += Seconds(start);
    start = std::chrono::steady_clock::now();
    const DiscReport report = CheckDisc(location);
    const double check = Seconds(start);
    checkSeconds += check;
    worstCheck = std::max(worstCheck, check);
    findings = report.findings.errors() + report.findings.warnings();
    state.SetIterationTime(check);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["check_ms"] = 1000 * checkSeconds / runs;
  state.counters["floor_ms"] = 1000 * floorSeconds / runs;
  state.counters["ratio_to_floor"] = checkSeconds / floorSeconds;
  state.counters["worst_check_ms"] = 1000 * worstCheck;
  state.counters["findings"] = findings;
}

void BM_CheckDemoDisc(benchmark::State& state) {
  static const std::unique_ptr<ScratchDisc> disc = DemoDisc();
  CheckAgainstFloor(state, disc->location);
}

void BM_CheckThousandButtons(benchmark::State& state) {
  static const std::unique_ptr<ScratchDisc> disc = ManyButtonDisc();
  CheckAgainstFloor(state, disc->location);
  state.counters["within_2s"] = state.counters["worst_check_ms"] <= 2000 ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_CheckDemoDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CheckThousandButtons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
