// Start-up of the launcher on the demo disc against its floor: a minimal SDL2 program that
// loads and shows the same background picture. Both run on a private Xvfb; the clock runs
// from spawning the process to the moment the screen shows its complete first frame (the
// frame that the same program shows once it has settled, captured beforehand), and the peak
// resident memory is read when the process is killed right after.
//
// TALLIX_STARTUP_LAUNCHER=<path> measures that launcher binary instead of the plain build's.
//
// Each iteration runs the floor and then the launcher, so that both see the same machine
// load; the counters give the means and their ratios. Goals: time within 1.5x of the floor,
// memory within 1.5x of the floor plus 10 MB.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "startup_probe.h"

namespace fs = std::filesystem;
using tallix::bench::MeasureStartup;
using tallix::bench::PrivateXServer;
using tallix::bench::WindowImage;

namespace {

struct Subject {
  std::vector<std::string> argv;
  WindowImage settledFrame;
};

// Lives until the process exits; its Xvfb and its disc go with it.
struct Setup {
  std::unique_ptr<PrivateXServer> server;
  fs::path disc;
  Subject floor;
  Subject launcher;

  ~Setup() {
    std::error_code ignored;
    if (!disc.empty()) fs::remove_all(disc.parent_path(), ignored);
  }
};

std::unique_ptr<Setup> MakeSetup() {
  auto setup = std::make_unique<Setup>();
  setup->server = std::make_unique<PrivateXServer>();
  char pattern[] = "/tmp/tallix-startup-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  setup->disc = fs::path(pattern) / "disc";
  const std::string layout = "python3 '" TALLIX_SOURCE_DIR "/scripts/lib/demo_disc.py' '" +
                             setup->disc.string() + "'";
  if (std::system(layout.c_str()) != 0) throw std::runtime_error("cannot lay out the demo disc");
  // The plain build's launcher, or another build named by TALLIX_STARTUP_LAUNCHER (the disc
  // build of scripts/disc-build, say).
  const char* launcher = std::getenv("TALLIX_STARTUP_LAUNCHER");
  fs::copy_file(launcher != nullptr && *launcher != '\0' ? launcher : TALLIX_BINARY, setup->disc / "tallix");
  setup->floor.argv = {TALLIX_FLOOR_BINARY, (setup->disc / "pic" / "background.bmp").string()};
  setup->launcher.argv = {(setup->disc / "tallix").string()};
  // What each shows once it has settled is the frame that ends every timed run.
  for (Subject* s : {&setup->floor, &setup->launcher}) {
    s->settledFrame = MeasureStartup(*setup->server, s->argv, std::nullopt).frame;
  }
  return setup;
}

Setup& TheSetup() {
  static std::unique_ptr<Setup> setup = MakeSetup();
  return *setup;
}

void BM_StartupAgainstFloor(benchmark::State& state) {
  double floorSeconds = 0, launcherSeconds = 0, floorMb = 0, launcherMb = 0;
  int runs = 0;
  try {
    Setup& setup = TheSetup();
    for (auto _ : state) {
      const auto floor = MeasureStartup(*setup.server, setup.floor.argv, setup.floor.settledFrame);
      const auto launcher =
          MeasureStartup(*setup.server, setup.launcher.argv, setup.launcher.settledFrame);
      state.SetIterationTime(launcher.secondsToFrame);
      floorSeconds += floor.secondsToFrame;
      launcherSeconds += launcher.secondsToFrame;
      floorMb += floor.peakMegabytes;
      launcherMb += launcher.peakMegabytes;
      ++runs;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (runs == 0) return;
  floorSeconds /= runs;
  launcherSeconds /= runs;
  floorMb /= runs;
  launcherMb /= runs;
  state.counters["floor_ms"] = floorSeconds * 1000;
  state.counters["launcher_ms"] = launcherSeconds * 1000;
  state.counters["time_ratio"] = launcherSeconds / floorSeconds;
  state.counters["floor_MB"] = floorMb;
  state.counters["launcher_MB"] = launcherMb;
  state.counters["memory_ratio"] = launcherMb / floorMb;
  // Memory goal as one figure: at most 1.0 when the launcher stays within 1.5x + 10 MB.
  state.counters["memory_goal_ratio"] = launcherMb / (1.5 * floorMb + 10);
  std::printf("startup: launcher %.1f ms vs floor %.1f ms (ratio %.2f, goal 1.5); "
              "peak %.1f MB vs floor %.1f MB (ratio %.2f; goal %.1f MB = 1.5x + 10 MB)\n",
              launcherSeconds * 1000, floorSeconds * 1000, launcherSeconds / floorSeconds,
              launcherMb, floorMb, launcherMb / floorMb, 1.5 * floorMb + 10);
}

BENCHMARK(BM_StartupAgainstFloor)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
