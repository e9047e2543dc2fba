// Showing a window at scale 2 against the floor of the same memory work: the enlargement of a
// whole 640 x 480 face, and of a button-sized dirty rectangle, each against a memcpy of the
// bytes it writes. The ratio says how far the repetition is from plain copying; only ratios
// mean anything on a shared machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "backend/sdl/pixel_repeat.h"

namespace {

using tallix::win32::PixelSurface;
using tallix::win32::RepeatPixels;
using tallix::win32::RepeatTarget;

constexpr int kW = 640, kH = 480, kScale = 2;

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double BestSecondsOf(const std::function<void()>& work, int repeats) {
  double best = 1e9;
  for (int i = 0; i < repeats; ++i) {
    const double start = ThreadSeconds();
    work();
    best = std::min(best, ThreadSeconds() - start);
  }
  return best;
}

struct Buffers {
  std::vector<std::uint32_t> source = std::vector<std::uint32_t>(std::size_t(kW) * kH);
  std::vector<std::uint32_t> target = std::vector<std::uint32_t>(std::size_t(kW) * kH * kScale * kScale);
  std::vector<std::uint32_t> copyFrom = std::vector<std::uint32_t>(target.size());
  Buffers() {
    for (std::size_t i = 0; i < source.size(); ++i) source[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
  }
  PixelSurface Source() { return PixelSurface{source.data(), kW, kH, kW}; }
  RepeatTarget Target() { return RepeatTarget{target.data(), kW * kScale, kH * kScale, kW * kScale}; }
};

// The floor: the same target rows written by memcpy from memory already enlarged.
void CopyRows(Buffers& b, const RECT& r) {
  const int stride = kW * kScale;
  const std::size_t bytes = std::size_t(r.right - r.left) * kScale * 4;
  for (int y = r.top * kScale; y < r.bottom * kScale; ++y) {
    const std::size_t at = std::size_t(y) * stride + std::size_t(r.left) * kScale;
    std::memcpy(b.target.data() + at, b.copyFrom.data() + at, bytes);
  }
}

void Measure(benchmark::State& state, const RECT& rect, double goal) {
  Buffers b;
  auto op = [&] {
    RepeatPixels(b.Source(), rect, kScale, b.Target());
    benchmark::ClobberMemory();
  };
  auto floor = [&] {
    CopyRows(b, rect);
    benchmark::ClobberMemory();
  };
  for (auto _ : state) op();
  const double op_time = BestSecondsOf(op, 60);
  const double floor_time = BestSecondsOf(floor, 60);
  state.counters["op_us"] = op_time * 1e6;
  state.counters["floor_us"] = floor_time * 1e6;
  state.counters["ratio"] = op_time / floor_time;
  state.counters["goal"] = goal;
  state.SetLabel(op_time / floor_time <= goal ? "within goal" : "OVER GOAL");
}

void BM_RepeatWholeFace(benchmark::State& state) { Measure(state, RECT{0, 0, kW, kH}, 2.0); }
void BM_RepeatDirtyButton(benchmark::State& state) { Measure(state, RECT{40, 120, 120, 160}, 2.0); }

}  // namespace

BENCHMARK(BM_RepeatWholeFace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepeatDirtyButton)->Unit(benchmark::kMicrosecond);
