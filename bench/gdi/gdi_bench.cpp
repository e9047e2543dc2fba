// GDI speed against floors measured in the same run: each benchmark times its operation and
// the plain memory work it cannot beat (a memcpy of the same bytes, or reading the file), and
// reports the ratio next to its goal. The machine is shared, so only ratios mean anything.
#include <windows.h>

#include <benchmark/benchmark.h>

#include "floor_report.h"
#include "gdi/picture_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 640, kH = 480;

// Processor time of this thread: on a shared, overloaded machine wall-clock time mostly
// measures the other programs. (Some sandboxes do not charge a read's copying to the thread;
// the file floor below therefore also touches every byte it read, in user time.)
double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs the operation and its floor in turn, `repeats` times each, and keeps the best time of
// each: on a shared machine the runs least disturbed by the others, and both see the same
// spells of load. The benchmark's own timing loop runs first, so that caches and the
// processor's predictors are warm.
void MeasureAgainstFloor(benchmark::State& state, const std::function<void()>& op,
                         const std::function<void()>& floor, double goal) {
  for (auto _ : state) {
    op();
    benchmark::ClobberMemory();
  }
  constexpr int kRepeats = 200;
  double opTime = 1e9, floorTime = 1e9;
  for (int i = 0; i < kRepeats; ++i) {
    double start = ThreadSeconds();
    op();
    benchmark::ClobberMemory();
    opTime = std::min(opTime, ThreadSeconds() - start);
    start = ThreadSeconds();
    floor();
    benchmark::ClobberMemory();
    floorTime = std::min(floorTime, ThreadSeconds() - start);
  }
  tallix::bench::ReportAgainstFloor(state, opTime * 1e6, floorTime * 1e6, goal, "us");
}

struct Pair {
  HDC src = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  HBITMAP srcBitmap;
  HBITMAP dstBitmap;
  HGDIOBJ oldSrc, oldDst;
  Pair(int sw, int sh, int sbpp, int dw, int dh, int dbpp) {
    std::vector<uint32_t> pixels(std::size_t(sw) * sh);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = (i * 2654435761u) & 0xFFFFFF;
    srcBitmap = CreateBitmap(sw, sh, 1, sbpp, sbpp == 32 ? pixels.data() : nullptr);
    if (sbpp == 1) {
      std::vector<uint8_t> bits(std::size_t((sw + 15) / 16 * 2) * sh);
      for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 37);
      SetBitmapBits(srcBitmap, DWORD(bits.size()), bits.data());
    }
    dstBitmap = CreateBitmap(dw, dh, 1, dbpp, nullptr);
    oldSrc = SelectObject(src, srcBitmap);
    oldDst = SelectObject(dst, dstBitmap);
    SetBkColor(src, RGB(0xFF, 0xFF, 0xFF));
  }
  ~Pair() {
    SelectObject(src, oldSrc);
    SelectObject(dst, oldDst);
    DeleteObject(srcBitmap);
    DeleteObject(dstBitmap);
    DeleteDC(src);
    DeleteDC(dst);
  }
};

// The floor of a blit: copying the destination's bytes once.
std::function<void()> MemcpyFloor(std::size_t bytes) {
  auto a = std::make_shared<std::vector<uint8_t>>(bytes, 1);
  auto b = std::make_shared<std::vector<uint8_t>>(bytes, 2);
  return [a, b] {
    std::memcpy(b->data(), a->data(), a->size());
    benchmark::DoNotOptimize(b->data());
  };
}

void BitBltColour(benchmark::State& state, DWORD rop, double goal) {
  Pair p(kW, kH, 32, kW, kH, 32);
  MeasureAgainstFloor(state, [&] { BitBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, rop); },
                      MemcpyFloor(std::size_t(kW) * kH * 4), goal);
}

void BM_BitBlt_SRCCOPY(benchmark::State& s) { BitBltColour(s, SRCCOPY, 1.2); }
void BM_BitBlt_SRCAND(benchmark::State& s) { BitBltColour(s, SRCAND, 1.5); }
void BM_BitBlt_SRCPAINT(benchmark::State& s) { BitBltColour(s, SRCPAINT, 1.5); }

void BM_BitBlt_ColourToMono(benchmark::State& state) {
  Pair p(kW, kH, 32, kW, kH, 1);
  MeasureAgainstFloor(state, [&] { BitBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, SRCCOPY); },
                      MemcpyFloor(std::size_t(kW) * kH * 4), 2.0);
}

void BM_BitBlt_MonoToColour_SRCAND(benchmark::State& state) {
  Pair p(kW, kH, 1, kW, kH, 32);
  MeasureAgainstFloor(state, [&] { BitBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, SRCAND); },
                      MemcpyFloor(std::size_t(kW) * kH * 4), 2.0);
}

void BM_StretchBlt_1to1(benchmark::State& state) {
  Pair p(kW, kH, 32, kW, kH, 32);
  MeasureAgainstFloor(state, [&] { StretchBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, kW, kH, SRCCOPY); },
                      MemcpyFloor(std::size_t(kW) * kH * 4), 1.2);
}

void BM_StretchBlt_2to1(benchmark::State& state) {
  // Half-size source stretched to twice its size: every destination pixel is sampled.
  Pair p(kW / 2, kH / 2, 32, kW, kH, 32);
  MeasureAgainstFloor(state, [&] { StretchBlt(p.dst, 0, 0, kW, kH, p.src, 0, 0, kW / 2, kH / 2, SRCCOPY); },
                      MemcpyFloor(std::size_t(kW) * kH * 4), 2.0);
}

std::string WriteBigBmp() {
  const int w = 1920, h = 1080, stride = w * 3;
  std::string path = (std::filesystem::temp_directory_path() / ("tallix-bench-" + std::to_string(getpid()) + ".bmp")).string();
  std::vector<uint8_t> file(54 + std::size_t(stride) * h);
  auto put32 = [&](std::size_t at, uint32_t v) { std::memcpy(&file[at], &v, 4); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  file[26] = 1;
  file[28] = 24;
  for (std::size_t i = 54; i < file.size(); ++i) file[i] = uint8_t(i * 31);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  return path;
}

struct TempBmp {
  std::string path = WriteBigBmp();
  ~TempBmp() { std::remove(path.c_str()); }
};

// Loading a full-screen picture against reading its file. `decode`: with nothing kept, so each
// load reads and decodes; otherwise the file is unchanged and settled (written more than the
// settling time ago), as a disc's background is at every erase, and a load finds it kept.
void LoadImageAgainstReading(benchmark::State& state, bool decode) {
  static TempBmp file;
  const std::string& path = file.path;
  tallix::win32::PictureCache& kept = tallix::win32::SharedPictureCache();
  kept.SetByteBudget(decode ? 0 : tallix::win32::kSharedPictureCacheBytes);
  if (!decode) {
    // Kept only once the file has settled: wait for that, if it was written a moment ago.
    const auto changed = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(path));
    std::this_thread::sleep_until(changed + std::chrono::seconds(tallix::win32::kFileTimeSettle.tv_sec + 1));
    DeleteObject(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  }
  auto load = [&] {
    HANDLE h = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE);
    if (!h) std::abort();
    DeleteObject(h);
  };
  auto readFile = [&] {
    int fd = ::open(path.c_str(), O_RDONLY);
    std::size_t size = std::filesystem::file_size(path);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[size]);
    std::size_t got = 0;
    while (got < size) {
      ssize_t n = ::read(fd, buffer.get() + got, size - got);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    ::close(fd);
    uint64_t sum = 0;
    for (std::size_t i = 0; i < got; i += 8) {
      uint64_t word = 0;
      std::memcpy(&word, buffer.get() + i, std::min<std::size_t>(8, got - i));
      sum += word;
    }
    benchmark::DoNotOptimize(sum);
  };
  MeasureAgainstFloor(state, load, readFile, 2.0);
  kept.SetByteBudget(tallix::win32::kSharedPictureCacheBytes);
}

void BM_LoadImage_1920x1080x24(benchmark::State& state) { LoadImageAgainstReading(state, true); }
void BM_LoadImage_1920x1080x24_Unchanged(benchmark::State& state) { LoadImageAgainstReading(state, false); }

BENCHMARK(BM_BitBlt_SRCCOPY)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt_SRCAND)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt_SRCPAINT)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt_ColourToMono)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBlt_MonoToColour_SRCAND)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt_1to1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StretchBlt_2to1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadImage_1920x1080x24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadImage_1920x1080x24_Unchanged)->Unit(benchmark::kMicrosecond)->Iterations(20);

}  // namespace
