// tallix-check on the demo disc and on a disc of 1,000 buttons, against its floor: the reading
// the launcher itself does when it starts on the same disc (its configuration, and every
// picture loaded once). Each iteration times the floor and then the check, so that both see the
// same machine load. Goal: the 1,000-button disc checked within 2 s; the ratio to the floor
// says how much the checking costs beyond what the launcher reads anyway.

#include <benchmark/benchmark.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "disc_check.h"
#include "host.h"
#include "launcher_config.h"
#include "test_disc.h"

namespace fs = std::filesystem;
using tallix::check::CheckDisc;
using tallix::check::DiscReport;
using tallix::check::testing::ButtonPicture;
using tallix::check::testing::Pixels;
using tallix::check::testing::TestDisc;

namespace {

constexpr int kManyButtons = 1000;

// A disc folder removed with the process.
struct ScratchDisc {
  fs::path root;
  DiscLocation location;
  ~ScratchDisc() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

std::unique_ptr<ScratchDisc> DemoDisc() {
  auto disc = std::make_unique<ScratchDisc>();
  char pattern[] = "/tmp/tallix-check-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  disc->root = pattern;
  const std::string layout = "python3 '" TALLIX_SOURCE_DIR "/scripts/lib/demo_disc.py' '" + (disc->root / "disc").string() + "'";
  if (std::system(layout.c_str()) != 0) throw std::runtime_error("cannot lay out the demo disc");
  disc->location = DiscInFolder(tallix::check::host::DiscFolder((disc->root / "disc").string()));
  return disc;
}

// 1,000 buttons in a grid on a 1280 x 720 face, each with pictures of its own, alternately
// opening a script and a document.
std::unique_ptr<ScratchDisc> ManyButtonDisc() {
  auto disc = std::make_unique<ScratchDisc>();
  static const TestDisc files;  // writes the scratch folder and its targets; only its helpers are used here
  disc->root = files.root();
  files.WritePicture("pic/bg.bmp", Pixels(1280, 720, 0x204060));
  std::string config = "[MainSet]\r\nButtonNum=" + std::to_string(kManyButtons) +
                       "\r\nBmpBackgroundPath=pic\\bg.bmp\r\nExitBtnbmp1=pic\\exit1.bmp\r\nExitBtnbmp2=pic\\exit2.bmp\r\n"
                       "ExitBtnX=1230\r\nExitBtnY=680\r\nBntTooltip=exit\r\n";
  for (int n = 1; n <= kManyButtons; ++n) {
    const int column = (n - 1) % 40, row = (n - 1) / 40;
    const std::string name = "pic\\b" + std::to_string(n);
    files.WritePicture("pic/b" + std::to_string(n) + "n.bmp", ButtonPicture(28, 20, 0x800000 + static_cast<uint32_t>(n)));
    files.WritePicture("pic/b" + std::to_string(n) + "h.bmp", ButtonPicture(28, 20, 0x008000 + static_cast<uint32_t>(n)));
    config += "\r\n[Button" + std::to_string(n) + "]\r\nBntTooltip=Button " + std::to_string(n) +
              "\r\nOpenFilePath=" + (n % 2 ? "setup\\setup.sh" : "docs\\readme.txt") + "\r\nButtonbmp1=" + name +
              "n.bmp\r\nButtonbmp2=" + name + "h.bmp\r\nButtonX=" + std::to_string(8 + column * 31) +
              "\r\nButtonY=" + std::to_string(8 + row * 26) + "\r\n";
  }
  files.WriteFile("Config.ini", config);
  disc->location = DiscInFolder(tallix::check::host::DiscFolder(files.root()));
  disc->root.clear();  // the TestDisc removes its own folder
  return disc;
}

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
