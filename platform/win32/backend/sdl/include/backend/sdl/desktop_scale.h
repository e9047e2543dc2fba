// How many device pixels a picture pixel takes on this desktop. Windows scales a program that
// does not declare itself aware of the screen's resolution to the system's scale; on an X
// desktop that scale is found where the toolkits find it. The display shows every window at
// this whole multiple, each pixel repeated, and everything above it keeps the picture's pixels.
#pragma once

namespace tallix::win32 {

// Larger requests are taken as this: a window thirty times its size is no window to use.
constexpr int kMaxDesktopScale = 8;

// Where the scale can come from, each null when absent; the first that holds a usable number
// wins, in this order.
struct DesktopScaleSources {
  const char* tallixScale = nullptr;  // TALLIX_SCALE: the user's or a test's own choice
  const char* gdkScale = nullptr;     // GDK_SCALE: the desktop's window scale for toolkits
  const char* xResources = nullptr;   // the X server's resource text; its Xft.dpi / 96
};

// The scale the sources ask for: a positive number, rounded to the nearest whole number, at
// least 1 and at most kMaxDesktopScale. A source whose value is not a plain positive decimal
// number ("2", "1.5", " 144.0 ") is passed over; with none usable the scale is 1.
int DesktopScaleFrom(const DesktopScaleSources& sources);

// The sources of this process: its environment, and the resource text given (from the
// display's root window).
DesktopScaleSources DesktopScaleSourcesOfEnvironment(const char* xResources);

}  // namespace tallix::win32
