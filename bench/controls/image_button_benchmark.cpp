// A hover repaint of a 200 x 60 image button (the copy of the face, then the mask and the
// picture) against its floor, three memcpy of the button's pixels: one for each block copy a
// repaint cannot do without. Each iteration runs a batch of floors and then a batch of
// repaints, so both see the same machine load, and both are timed in this thread's CPU time,
// which a busy shared machine disturbs far less than the wall clock; the counters give the
// best batches, their ratio (goal: within 1.5x) and the heap allocations per repaint (goal:
// none).
#include <afxwin.h>
#include <benchmark/benchmark.h>

#include "floor_report.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "image_button.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Counting replacements of the global allocation functions; gcc cannot see that the
// matching delete below is ours too.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

constexpr int kWidth = 200;
constexpr int kHeight = 60;

class HoveredButton : public CImageButton {
 public:
  void Hover() { mouseOver = TRUE; }
};

HBITMAP Picture(COLORREF ink) {
  HDC screen = GetDC(NULL);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
  ReleaseDC(NULL, screen);
  HDC dc = CreateCompatibleDC(NULL);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) SetPixel(dc, x, y, (x / 8 + y / 8) % 2 ? RGB(255, 255, 255) : ink);
  SelectObject(dc, old);
  DeleteDC(dc);
  return bitmap;
}

void BM_ImageButton_HoverRepaint_200x60(benchmark::State& state) {
  struct {
    DLGTEMPLATE header;
    WORD menu, windowClass, title;
  } dialogTemplate = {};
  dialogTemplate.header.style = WS_POPUP | WS_VISIBLE;
  CDialog dialog;
  dialog.CreateIndirect(&dialogTemplate);
  dialog.SetWindowPos(NULL, 0, 0, 320, 120, SWP_NOZORDER | SWP_NOACTIVATE);

  HoveredButton button;
  button.Create("", WS_CHILD | WS_VISIBLE, CRect(20, 30, 426, 43), &dialog, 10001);
  button.DrawTransparent(FALSE);
  button.SetBitmaps(Picture(RGB(200, 40, 40)), RGB(255, 255, 255), Picture(RGB(40, 40, 200)),
                    RGB(255, 255, 255));
  button.SetPressedStyle(1, FALSE);
  button.SizeToContent();
  button.SetDrawBorder(FALSE, FALSE);
  button.Hover();

  HDC dc = GetDC(button.GetSafeHwnd());
  DRAWITEMSTRUCT item = {};
  item.CtlType = ODT_BUTTON;
  item.CtlID = 10001;
  item.itemAction = ODA_DRAWENTIRE;
  item.hwndItem = button.GetSafeHwnd();
  item.hDC = dc;
  item.rcItem = {0, 0, kWidth, kHeight};
  button.DrawItem(&item);  // takes the copy of the face, as the first paint does

  std::vector<std::uint32_t> source(kWidth * kHeight, 0x00123456), target(kWidth * kHeight);
  const std::size_t bytes = source.size() * sizeof(std::uint32_t);
  auto floor = [&] {
    for (int copy = 0; copy < 3; ++copy) {
      std::memcpy(target.data(), source.data(), bytes);
      benchmark::ClobberMemory();
    }
  };
  // Batches of repaints and of floors in turn, each timed as a whole: reading the thread's
  // processor time is a system call, which would otherwise weigh on a few microseconds of
  // work. The best batch of each counts, as the one least disturbed by the machine's load.
  constexpr int kBatch = 25;
  double floorSeconds = 1e9, paintSeconds = 1e9;
  long allocations = 0, repaints = 0;
  for (auto _ : state) {
    double t0 = ThreadSeconds();
    for (int i = 0; i < kBatch; ++i) floor();
    const double t1 = ThreadSeconds();
    const long before = g_allocations.load(std::memory_order_relaxed);
    for (int i = 0; i < kBatch; ++i) button.DrawItem(&item);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    repaints += kBatch;
    const double t2 = ThreadSeconds();
    floorSeconds = std::min(floorSeconds, (t1 - t0) / kBatch);
    paintSeconds = std::min(paintSeconds, (t2 - t1) / kBatch);
    state.SetIterationTime((t2 - t1) / kBatch);
  }
  tallix::bench::ReportAgainstFloor(state, paintSeconds * 1e6, floorSeconds * 1e6, 1.5, "us");
  state.counters["allocations"] = static_cast<double>(allocations) / static_cast<double>(repaints);

  ReleaseDC(button.GetSafeHwnd(), dc);
  button.DestroyWindow();
  dialog.DestroyWindow();
}
BENCHMARK(BM_ImageButton_HoverRepaint_200x60)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
