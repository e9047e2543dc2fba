// Looks at the X display directly, apart from the Windows headers (their names clash with Xlib's).
#pragma once

class X11Probe {
 public:
  X11Probe();
  ~X11Probe();
  X11Probe(const X11Probe&) = delete;
  X11Probe& operator=(const X11Probe&) = delete;
  bool ok() const { return display_ != nullptr; }
  // A mapped, small top-level window whose pixel (2, 2) is `rgb` (0xRRGGBB): a tooltip.
  bool PopupWithColour(unsigned long rgb);

 private:
  void* display_ = nullptr;
};
