// Peak memory of the launcher on a disc with ButtonNum at its cap (10,000 buttons) against its
// floor: the launcher on the same disc with ButtonNum=0, measured in the same run. The buttons
// cycle through the demo disc's three picture pairs, as a disc that gives many buttons the
// same pictures does, and stand on a field three times the face's width and height, so that
// most of them are never shown; each section carries remarks, making Config.ini about 10 MB.
// Both run on a private Xvfb until their window has settled, then are killed and their peak
// resident memory read. Goal: the 10,000-button disc under 100 MB.
//
// A second row: the demo disc itself, three sections, with ButtonNum=2147483647 (a slip of an
// author's finger). The launcher makes buttons until the window quota runs out, about 5,000,
// nearly all of them without a section: no pictures, every path the program directory, all
// on the same spot at the face's corner. Goal: under 100 MB as well. A third: the same slip on
// a narrow face (400 x 300), which the sectionless buttons' default area (426 x 43) overhangs.
//
// TALLIX_STARTUP_LAUNCHER=<path> measures that launcher binary instead of the plain build's.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "startup_probe.h"

namespace fs = std::filesystem;
using tallix::bench::MeasureStartup;
using tallix::bench::PrivateXServer;

namespace {

constexpr int kButtons = 10000;
constexpr double kGoalMegabytes = 100;
// What the window quota (10,000) leaves room for, two windows a button (itself, its tooltip).
constexpr int kSectionlessButtons = 5000;

// The demo disc's [MainSet] with `buttons` sections after it.
std::string Configuration(int buttons) {
  const char* names[] = {"install", "readme", "browse"};
  std::string text = "[MainSet]\r\nButtonNum=" + std::to_string(buttons) +
                     "\r\nBmpBackgroundPath=pic\\background.bmp\r\nExitBtnbmp1=pic\\exit1.bmp\r\n"
                     "ExitBtnbmp2=pic\\exit2.bmp\r\nExitBtnX=596\r\nExitBtnY=12\r\nBntTooltip=exit\r\n";
  const std::string remark = "; " + std::string(96, 'x') + "\r\n";
  for (int n = 1; n <= buttons; ++n) {
    const std::string i = std::to_string(n);
    const std::string name = names[n % 3];
    text += "\r\n[Button" + i + "]\r\nBntTooltip=Button " + i + "\r\nOpenFilePath=docs\\readme.txt\r\n" +
            "Buttonbmp1=pic\\" + name + "1.bmp\r\nButtonbmp2=pic\\" + name + "2.bmp\r\nButtonX=" +
            std::to_string((n * 37) % 1920) + "\r\nButtonY=" + std::to_string((n * 53) % 1200) + "\r\n";
    for (int k = 0; k < 8; ++k) text += remark;
  }
  return text;
}

struct Disc {
  fs::path folder;
  std::vector<std::string> argv;
};

// Lives until the process exits; its Xvfb and its discs go with it.
struct Setup {
  std::unique_ptr<PrivateXServer> server;
  fs::path root;
  Disc floor;
  Disc many;
  Disc sectionless;
  Disc narrow;

  ~Setup() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
  }
};

// The demo disc with its Config.ini given as `configuration`, or as laid out when that is empty.
Disc LayOut(const fs::path& folder, const std::string& configuration) {
  const std::string layout = "python3 '" TALLIX_SOURCE_DIR "/scripts/lib/demo_disc.py' '" + folder.string() + "'";
  if (std::system(layout.c_str()) != 0) throw std::runtime_error("cannot lay out the demo disc");
  if (!configuration.empty()) std::ofstream(folder / "Config.ini", std::ios::binary) << configuration;
  const char* launcher = std::getenv("TALLIX_STARTUP_LAUNCHER");
  fs::copy_file(launcher != nullptr && *launcher != '\0' ? launcher : TALLIX_BINARY, folder / "tallix");
  return Disc{folder, {(folder / "tallix").string()}};
}

// A 400 x 300 24-bit picture in place of the demo's background.
void WriteNarrowBackground(const fs::path& file) {
  constexpr int kWidth = 400, kHeight = 300, kRow = kWidth * 3;
  std::string bytes = "BM";
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto put16 = [&](uint16_t v) {
    bytes += static_cast<char>(v & 0xFF);
    bytes += static_cast<char>(v >> 8);
  };
  put32(54 + kRow * kHeight);
  put32(0);
  put32(54);
  put32(40);
  put32(kWidth);
  put32(kHeight);
  put16(1);
  put16(24);
  for (int i = 0; i < 6; ++i) put32(0);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) bytes += {static_cast<char>(90), static_cast<char>(y % 256), static_cast<char>(x % 256)};
  }
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::unique_ptr<Setup> MakeSetup() {
  auto setup = std::make_unique<Setup>();
  setup->server = std::make_unique<PrivateXServer>();
  char pattern[] = "/tmp/tallix-many-buttons-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  setup->root = pattern;
  setup->floor = LayOut(setup->root / "floor", Configuration(0));
  setup->many = LayOut(setup->root / "many", Configuration(kButtons));
  setup->sectionless = LayOut(setup->root / "sectionless", "");
  const fs::path config = setup->sectionless.folder / "Config.ini";
  std::string text;
  {
    std::ifstream in(config, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const size_t count = text.find("ButtonNum=3\r\n");
  if (count == std::string::npos) throw std::runtime_error("the demo disc no longer says ButtonNum=3");
  text.replace(count, 11, "ButtonNum=2147483647");
  std::ofstream(config, std::ios::binary) << text;
  setup->narrow = LayOut(setup->root / "narrow", text);
  WriteNarrowBackground(setup->narrow.folder / "pic" / "background.bmp");
  return setup;
}

Setup& TheSetup() {
  static std::unique_ptr<Setup> setup = MakeSetup();
  return *setup;
}

// Peak memory on `disc`, which has `buttons` buttons, against the floor disc in the same run.
void MeasurePeakMemory(benchmark::State& state, const char* what, Disc Setup::*disc, int buttons) {
  double floorMb = 0, manyMb = 0;
  int runs = 0;
  try {
    Setup& setup = TheSetup();
    for (auto _ : state) {
      // No frame to wait for: each run ends once its window has stayed unchanged a while.
      const auto floor = MeasureStartup(*setup.server, setup.floor.argv, std::nullopt);
      const auto many = MeasureStartup(*setup.server, (setup.*disc).argv, std::nullopt,
                                       std::chrono::milliseconds(1500), std::chrono::seconds(120));
      floorMb += floor.peakMegabytes;
      manyMb += many.peakMegabytes;
      ++runs;
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (runs == 0) return;
  floorMb /= runs;
  manyMb /= runs;
  state.counters["floor_MB"] = floorMb;
  state.counters["buttons_MB"] = manyMb;
  state.counters["memory_ratio"] = manyMb / floorMb;
  // For scripts/bench's table: the ratio to the floor, and the goal (100 MB) as that ratio.
  state.counters["ratio"] = manyMb / floorMb;
  state.counters["goal"] = kGoalMegabytes / floorMb;
  state.counters["KB_per_button"] = (manyMb - floorMb) * 1024 / buttons;
  // At most 1.0 when the goal is met.
  state.counters["memory_goal_ratio"] = manyMb / kGoalMegabytes;
  std::printf("%s, %d buttons: peak %.1f MB vs %.1f MB with none (ratio %.2f; %.1f KB a button; goal %.0f MB)\n",
              what, buttons, manyMb, floorMb, manyMb / floorMb, (manyMb - floorMb) * 1024 / buttons,
              kGoalMegabytes);
}

void BM_PeakMemoryWithTenThousandButtons(benchmark::State& state) {
  MeasurePeakMemory(state, "a section each", &Setup::many, kButtons);
}

void BM_PeakMemoryWithSectionlessButtons(benchmark::State& state) {
  MeasurePeakMemory(state, "sectionless, up to the window quota", &Setup::sectionless, kSectionlessButtons);
}

void BM_PeakMemoryWithSectionlessButtonsOnANarrowFace(benchmark::State& state) {
  MeasurePeakMemory(state, "sectionless on a 400 x 300 face", &Setup::narrow, kSectionlessButtons);
}

BENCHMARK(BM_PeakMemoryWithTenThousandButtons)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryWithSectionlessButtons)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeakMemoryWithSectionlessButtonsOnANarrowFace)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
