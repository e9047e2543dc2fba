// The headless display keeps what it is shown and replays what tests inject. It knows nothing
// of windows beyond the ids, pixels and rectangles it was handed.
#include "backend/headless/headless_display.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "geometry/rect.h"

namespace tallix::win32 {

// Injected input becomes DisplayEvent records in one queue, which PollEvents appends to the
// caller's vector in order and then empties. The pointer position and left button state change at
// injection, so they can run ahead of that queue. Windows live in a map by id, each with a pixel
// store sized to its rectangle, which Present writes and Pixels reads. WaitEvents never sleeps: it
// returns for queued events, else runs one idle callback, else advances the virtual clock, else
// counts a stall. The one instance is created on first use and never deleted, so static
// destructors can still reach it.
HeadlessDisplay& HeadlessDisplay::Instance() {
  static HeadlessDisplay* display = new HeadlessDisplay();
  return *display;
}

// Windows, focus, pointer position and shape, the next id and the present count survive, so a test
// should compare the present count with an earlier reading.
void HeadlessDisplay::Reset() {
  events_.clear();
  idle_.clear();
  stallHandler_ = nullptr;
  stallCount_ = 0;
  leftDown_ = false;
  screen_ = SIZE{1024, 768};
}

void HeadlessDisplay::SetScreenSize(int width, int height) { screen_ = SIZE{width, height}; }

void HeadlessDisplay::MoveMouse(int x, int y) {
  // Updated before queuing, because later button and wheel events take their point from pointer_.
  pointer_ = POINT{x, y};
  DisplayEvent e;
  e.type = DisplayEvent::Type::kMouseMove;
  e.point = pointer_;
  events_.push_back(e);
}

void HeadlessDisplay::PressButton(MouseButton button) {
  // Only the left button is tracked, since that is all QueryPointer reports.
  if (button == MouseButton::kLeft) leftDown_ = true;
  DisplayEvent e;
  e.type = DisplayEvent::Type::kMouseButton;
  e.point = pointer_;
  e.button = button;
  e.down = true;
  events_.push_back(e);
}

void HeadlessDisplay::ReleaseButton(MouseButton button) {
  if (button == MouseButton::kLeft) leftDown_ = false;
  DisplayEvent e;
  e.type = DisplayEvent::Type::kMouseButton;
  e.point = pointer_;
  e.button = button;
  e.down = false;
  events_.push_back(e);
}

void HeadlessDisplay::Click(int x, int y, MouseButton button) {
  MoveMouse(x, y);
  PressButton(button);
  ReleaseButton(button);
}

void HeadlessDisplay::Wheel(int delta) {
  DisplayEvent e;
  e.type = DisplayEvent::Type::kMouseWheel;
  e.point = pointer_;
  e.wheelDelta = delta;
  events_.push_back(e);
}

void HeadlessDisplay::KeyDown(int vk) {
  DisplayEvent e;
  e.type = DisplayEvent::Type::kKey;
  e.virtualKey = vk;
  e.down = true;
  events_.push_back(e);
}

void HeadlessDisplay::KeyUp(int vk) {
  DisplayEvent e;
  e.type = DisplayEvent::Type::kKey;
  e.virtualKey = vk;
  e.down = false;
  events_.push_back(e);
}

void HeadlessDisplay::PressKey(int vk) {
  KeyDown(vk);
  KeyUp(vk);
}

// The result points into the map entry: other windows coming and going leave it valid, destroying
// this one does not.
const HeadlessDisplay::DisplayedWindow* HeadlessDisplay::Find(DisplayWindowId window) const {
  auto it = windows_.find(window);
  return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessDisplay::Expose(DisplayWindowId window, const RECT& rect) {
  DisplayEvent e;
  e.type = DisplayEvent::Type::kExpose;
  e.window = window;
  e.rect = rect;
  events_.push_back(e);
}

void HeadlessDisplay::RequestClose(DisplayWindowId window) {
  DisplayEvent e;
  e.type = DisplayEvent::Type::kCloseRequest;
  e.window = window;
  events_.push_back(e);
}

HeadlessImage HeadlessDisplay::Pixels(DisplayWindowId window, const RECT& wanted) const {
  HeadlessImage image;
  const DisplayedWindow* shown = Find(window);
  if (shown == nullptr || !shown->shown) return image;
  const int store_width = Width(shown->desc.screenRect);
  const RECT bounds{0, 0, store_width, Height(shown->desc.screenRect)};
  const RECT area = IntersectRects(wanted, bounds);
  image.width = Width(area);
  image.height = Height(area);
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    // Rows are store_width apart, not image.width: with a store 100 wide, area.top 2, area.left 5
    // and y 1, the row starts at 3 * 100 + 5 = 305.
    const std::uint32_t* row = shown->pixels.data() + static_cast<std::size_t>(area.top + y) * store_width + area.left;
    std::copy(row, row + image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
  }
  return image;
}

bool HeadlessDisplay::IsShown(DisplayWindowId window) const {
  const DisplayedWindow* w = Find(window);
  return w != nullptr && w->shown;
}

RECT HeadlessDisplay::DisplayRect(DisplayWindowId window) const {
  const DisplayedWindow* w = Find(window);
  return w == nullptr ? RECT{} : w->desc.screenRect;
}

std::string HeadlessDisplay::Title(DisplayWindowId window) const {
  const DisplayedWindow* w = Find(window);
  return w == nullptr ? std::string() : w->desc.titleUtf8;
}

const DisplayIcon* HeadlessDisplay::Icon(DisplayWindowId window, bool big) const {
  const DisplayedWindow* w = Find(window);
  if (w == nullptr) return nullptr;
  const DisplayIcon& icon = big ? w->bigIcon : w->smallIcon;
  // Zero width stands for no icon, so setting an empty icon reads back as null.
  return icon.width > 0 ? &icon : nullptr;
}

DisplayWindowId HeadlessDisplay::Create(const DisplayWindowDesc& desc) {
  // Ids count up from 1, so kNoDisplayWindow (0) is not handed out and a destroyed window's id is
  // not reused.
  DisplayWindowId id = nextId_++;
  DisplayedWindow& w = windows_[id];
  w.desc = desc;
  // Clamping at 0 keeps an inverted rectangle's negative size from becoming a huge unsigned count.
  w.pixels.assign(static_cast<std::size_t>(std::max<LONG>(0, Width(desc.screenRect))) *
                      static_cast<std::size_t>(std::max<LONG>(0, Height(desc.screenRect))),
                  0);
  return id;
}

void HeadlessDisplay::Destroy(DisplayWindowId id) {
  windows_.erase(id);
  if (focus_ == id) focus_ = kNoDisplayWindow;
}

void HeadlessDisplay::Show(DisplayWindowId id, bool shown, bool activate) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  it->second.shown = shown;
  // Focus changes here without queuing a kFocusIn or kFocusOut event.
  if (shown && activate) focus_ = id;
  if (!shown && focus_ == id) focus_ = kNoDisplayWindow;
}

void HeadlessDisplay::Move(DisplayWindowId id, const RECT& r) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  DisplayedWindow& w = it->second;
  // The width is also the store's row length, so a resize needs a fresh zeroed store. Moving a
  // 100x50 window keeps its pixels; widening it to 120 blanks it until the next Present.
  if (Width(r) != Width(w.desc.screenRect) || Height(r) != Height(w.desc.screenRect)) {
    w.pixels.assign(static_cast<std::size_t>(std::max<LONG>(0, Width(r))) * static_cast<std::size_t>(std::max<LONG>(0, Height(r))), 0);
  }
  w.desc.screenRect = r;
}

void HeadlessDisplay::SetTitle(DisplayWindowId id, const std::string& title) {
  auto it = windows_.find(id);
  if (it != windows_.end()) it->second.desc.titleUtf8 = title;
}

void HeadlessDisplay::SetIcon(DisplayWindowId id, const DisplayIcon& icon, bool big) {
  auto it = windows_.find(id);
  if (it != windows_.end()) (big ? it->second.bigIcon : it->second.smallIcon) = icon;
}

void HeadlessDisplay::Present(DisplayWindowId id, const PixelSurface& pixels, const RECT* rects, int count) {
  auto it = windows_.find(id);
  if (it == windows_.end()) return;
  DisplayedWindow& w = it->second;
  int width = Width(w.desc.screenRect), height = Height(w.desc.screenRect);
  // Counts calls for known windows, even when no rectangle ends up copied.
  ++presentCount_;
  for (int i = 0; i < count; ++i) {
    // The surface and the window can differ in size, so the smaller extent bounds both the read
    // and the write.
    RECT bounds{0, 0, std::min(width, pixels.width), std::min(height, pixels.height)};
    const RECT r = IntersectRects(rects[i], bounds);
    if (RectEmpty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      // Source and destination have separate row lengths. Offsets count pixels but memcpy counts
      // bytes: 10 pixels are 40 bytes.
      std::memcpy(w.pixels.data() + static_cast<std::size_t>(y) * width + r.left,
                  pixels.pixels + static_cast<std::size_t>(y) * pixels.stride + r.left,
                  static_cast<std::size_t>(Width(r)) * 4);
    }
  }
}

void HeadlessDisplay::PollEvents(std::vector<DisplayEvent>& out) {
  out.insert(out.end(), events_.begin(), events_.end());
  events_.clear();
}

void HeadlessDisplay::WaitEvents(int timeout_ms) {
  if (!events_.empty()) return;
  if (!idle_.empty()) {
    // Taken off the queue before it runs, because the callback may call Reset, add callbacks or
    // enter a nested loop that waits here again.
    auto callback = std::move(idle_.front());
    idle_.pop_front();
    callback();
    return;
  }
  if (timeout_ms >= 0) {
    // A wait of 50 at time 1000 returns at once with the clock at 1050; a wait of 0 leaves it
    // unchanged.
    nowMs_ += static_cast<std::uint32_t>(timeout_ms);
    return;
  }
  // Counted first, so the handler already sees its own stall in StallCount.
  ++stallCount_;
  if (stallHandler_) {
    stallHandler_();
    return;
  }
  // Nothing can ever arrive: end the process with a failure rather than wait forever.
  std::fprintf(stderr, "headless display: a message loop waits for input that can never come\n");
  std::exit(EXIT_FAILURE);
}

bool HeadlessDisplay::QueryPointer(POINT* p, bool* left_down) {
  // The injected pointer as it will be once the queued events are taken.
  if (p != nullptr) *p = pointer_;
  // After Click this is false even while the press is still queued.
  if (left_down != nullptr) *left_down = leftDown_;
  return true;
}

// Unlike MoveMouse this queues no event, but the next button or wheel event carries the new point.
void HeadlessDisplay::WarpPointer(POINT p) { pointer_ = p; }

}  // namespace tallix::win32
