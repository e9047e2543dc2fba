// Reading a disc's whole configuration (LoadLauncherConfigFrom: six questions per button and
// seven of [MainSet]) against its floor: reading the file once and finding its lines, which no
// reader can do without. Two discs: the demo disc, and a 10 MB Config.ini with 10,000
// sections and ButtonNum=10000 (goal: within 1 s).
//
// Each iteration reads the other of two identical copies, so that every one starts as the
// launcher starts, with a file not read before. The copies are made old before timing starts,
// as a disc's files are: a file changed moments ago is read afresh at every question, in case
// it changes again within the step of the file system's clock. Both sides are timed in this
// thread's CPU time (system time included), which a busy shared machine disturbs far less than
// the wall clock; the counters give the means and their ratio.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "launcher_config.h"

namespace fs = std::filesystem;

namespace {

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The floor: the file read once and its line ends found.
std::size_t ReadAndFindLines(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error("cannot open " + path);
  std::vector<char> bytes(static_cast<std::size_t>(fs::file_size(path)));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  std::size_t lines = 0;
  for (const char* p = bytes.data(); (p = static_cast<const char*>(std::memchr(p, '\n', bytes.data() + got - p)));
       ++p) {
    ++lines;
  }
  return lines;
}

std::string LargeConfiguration() {
  std::string text = "[MainSet]\r\nButtonNum=10000\r\nBmpBackgroundPath=pic\\bg.bmp\r\n"
                     "ExitBtnbmp1=pic\\exit1.bmp\r\nExitBtnbmp2=pic\\exit2.bmp\r\n"
                     "ExitBtnX=560\r\nExitBtnY=10\r\nBntTooltip=exit\r\n";
  const std::string note = "; " + std::string(96, 'x') + "\r\n";
  for (int n = 1; n <= 10000; ++n) {
    const std::string i = std::to_string(n);
    text += "\r\n[Button" + i + "]\r\nBntTooltip=Button " + i + "\r\nOpenFilePath=setup\\setup" + i +
            ".exe\r\nButtonbmp1=pic\\b" + i + "n.bmp\r\nButtonbmp2=pic\\b" + i + "h.bmp\r\nButtonX=" +
            std::to_string(n % 600) + "\r\nButtonY=" + std::to_string(n % 400) + "\r\n";
    for (int k = 0; k < 8; ++k) text += note;  // what makes a real file large: remarks
  }
  return text;
}

// Two copies of each disc's configuration, made old enough to be kept in memory once read.
struct Discs {
  fs::path root;
  std::string demo[2];
  std::string large[2];

  Discs() {
    char pattern[] = "/tmp/tallix-config-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
    root = pattern;
    const fs::path demoDisc = root / "demo";
    const std::string layout = "python3 '" TALLIX_SOURCE_DIR "/scripts/lib/demo_disc.py' '" + demoDisc.string() + "'";
    if (std::system(layout.c_str()) != 0) throw std::runtime_error("cannot lay out the demo disc");
    const std::string largeText = LargeConfiguration();
    for (int copy = 0; copy < 2; ++copy) {
      demo[copy] = (root / ("demo" + std::to_string(copy) + ".ini")).string();
      fs::copy_file(demoDisc / "Config.ini", demo[copy]);
      large[copy] = (root / ("large" + std::to_string(copy) + ".ini")).string();
      std::ofstream(large[copy], std::ios::binary).write(largeText.data(), static_cast<std::streamsize>(largeText.size()));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  }
  ~Discs() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

const Discs& TheDiscs() {
  static const Discs discs;
  return discs;
}

void ReadAgainstFloor(benchmark::State& state, const std::string (&copies)[2]) {
  const std::string directory = fs::path(copies[0]).parent_path().string() + "/";
  double floorSeconds = 0, readSeconds = 0;
  std::size_t buttons = 0;
  int which = 0;
  for (auto _ : state) {
    which ^= 1;
    const double t0 = ThreadSeconds();
    benchmark::DoNotOptimize(ReadAndFindLines(copies[which]));
    const double t1 = ThreadSeconds();
    const LauncherConfig config = LoadLauncherConfigFrom(copies[which], directory);
    const double t2 = ThreadSeconds();
    buttons = config.buttons.size();
    floorSeconds += t1 - t0;
    readSeconds += t2 - t1;
    state.SetIterationTime(t2 - t1);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["buttons"] = static_cast<double>(buttons);
  state.counters["floor_ms"] = floorSeconds / runs * 1e3;
  state.counters["read_ms"] = readSeconds / runs * 1e3;
  state.counters["time_ratio"] = readSeconds / floorSeconds;
}

void BM_DemoDiscConfiguration(benchmark::State& state) { ReadAgainstFloor(state, TheDiscs().demo); }
BENCHMARK(BM_DemoDiscConfiguration)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TenThousandButtonConfiguration(benchmark::State& state) { ReadAgainstFloor(state, TheDiscs().large); }
BENCHMARK(BM_TenThousandButtonConfiguration)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
