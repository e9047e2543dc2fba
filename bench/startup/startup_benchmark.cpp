// Start-up of the launcher against its floor: a minimal SDL2 program, set up as the launcher
// sets up SDL, that loads and shows the same background picture. The disc is 400 x 300 with
// the exit button and two configured buttons (startup_disc.py). Both run on a private Xvfb;
// each run is driven to its first complete frame (the frame the same program shows once it
// has settled, captured beforehand) and closed with Enter.
//
// Ten runs of each, alternating, so that both see the same spells of machine load; each
// figure is the median of its ten. Rows: wall time from spawning to the frame (goal: within
// 1.1x of the floor), processor time of the whole run, closing included (goal: 1.2x), and
// peak resident memory (goal: the floor's plus 3 MB).
//
// TALLIX_STARTUP_LAUNCHER=<path> measures that launcher binary instead of the plain build's.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "floor_report.h"
#include "startup_probe.h"

namespace fs = std::filesystem;
using tallix::bench::MeasureStartup;
using tallix::bench::PrivateXServer;
using tallix::bench::ReportAgainstFloor;
using tallix::bench::StartupRun;
using tallix::bench::WindowImage;

namespace {

constexpr int kRuns = 10;
constexpr double kMemoryAllowanceMb = 3;

struct Subject {
  std::vector<std::string> argv;
  WindowImage settledFrame;
  std::vector<StartupRun> runs;
};

// Lives until the process exits; its Xvfb and its disc go with it.
struct Setup {
  std::unique_ptr<PrivateXServer> server;
  fs::path disc;
  Subject floor;
  Subject launcher;
  std::string error;

  ~Setup() {
    std::error_code ignored;
    if (!disc.empty()) fs::remove_all(disc.parent_path(), ignored);
  }
};

void Measure(Setup& setup) {
  setup.server = std::make_unique<PrivateXServer>();
  char pattern[] = "/tmp/tallix-startup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  setup.disc = fs::path(pattern) / "disc";
  const std::string layout = "python3 '" TALLIX_SOURCE_DIR "/bench/startup/startup_disc.py' '" +
                             setup.disc.string() + "'";
  if (std::system(layout.c_str()) != 0) throw std::runtime_error("cannot lay out the disc");
  // The plain build's launcher, or another build named by TALLIX_STARTUP_LAUNCHER (the disc
  // build of scripts/disc-build, say).
  const char* launcher = std::getenv("TALLIX_STARTUP_LAUNCHER");
  fs::copy_file(launcher != nullptr && *launcher != '\0' ? launcher : TALLIX_BINARY, setup.disc / "tallix");
  setup.floor.argv = {TALLIX_FLOOR_BINARY, (setup.disc / "pic" / "bg.bmp").string()};
  setup.launcher.argv = {(setup.disc / "tallix").string()};
  // What each shows once it has settled is the frame that ends every timed run.
  for (Subject* s : {&setup.floor, &setup.launcher}) {
    s->settledFrame = MeasureStartup(*setup.server, s->argv, std::nullopt).frame;
  }
  for (int i = 0; i < kRuns; ++i) {
    for (Subject* s : {&setup.floor, &setup.launcher}) {
      s->runs.push_back(MeasureStartup(*setup.server, s->argv, s->settledFrame));
    }
  }
}

// The runs are made once, by whichever benchmark asks first.
Setup& Measured() {
  static std::unique_ptr<Setup> setup = [] {
    auto made = std::make_unique<Setup>();
    try {
      Measure(*made);
    } catch (const std::exception& e) {
      made->error = e.what();
    }
    return made;
  }();
  return *setup;
}

double Median(const std::vector<StartupRun>& runs, double StartupRun::*field) {
  std::vector<double> values;
  for (const StartupRun& run : runs) values.push_back(run.*field);
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Report>
void WithRuns(benchmark::State& state, Report report) {
  Setup& setup = Measured();
  for (auto _ : state) {
  }
  if (!setup.error.empty()) {
    state.SkipWithError(setup.error.c_str());
    return;
  }
  report(setup.launcher.runs, setup.floor.runs);
}

void BM_Startup_WallTime(benchmark::State& state) {
  WithRuns(state, [&](const auto& launcher, const auto& floor) {
    ReportAgainstFloor(state, Median(launcher, &StartupRun::secondsToFrame) * 1e3,
                       Median(floor, &StartupRun::secondsToFrame) * 1e3, 1.1, "ms");
  });
}

void BM_Startup_ProcessorTime(benchmark::State& state) {
  WithRuns(state, [&](const auto& launcher, const auto& floor) {
    ReportAgainstFloor(state, Median(launcher, &StartupRun::processorSeconds) * 1e3,
                       Median(floor, &StartupRun::processorSeconds) * 1e3, 1.2, "ms");
  });
}

void BM_Startup_PeakMemory(benchmark::State& state) {
  WithRuns(state, [&](const auto& launcher, const auto& floor) {
    const double floorMb = Median(floor, &StartupRun::peakMegabytes);
    ReportAgainstFloor(state, Median(launcher, &StartupRun::peakMegabytes), floorMb,
                       (floorMb + kMemoryAllowanceMb) / floorMb, "MB");
  });
}

BENCHMARK(BM_Startup_WallTime)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_ProcessorTime)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
