/*
 * Searches the root window's direct children, through one Xlib connection held for the probe's
 * lifetime, for a visible small window with a given colour near its corner.
 */
#include "x11_probe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

X11Probe::X11Probe() : display_(XOpenDisplay(nullptr)) {}

X11Probe::~X11Probe() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool X11Probe::PopupWithColour(unsigned long rgb) {
  Display* x = static_cast<Display*>(display_);
  Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(x, root, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(x, children[i], &a) || a.map_state != IsViewable) continue;
    if (a.width < 4 || a.height < 4 || a.width > 600 || a.height > 100) continue;
    // Reads one pixel just inside the corner; the 4 by 4 minimum above keeps (2, 2) within the
    // window.
    XImage* image = XGetImage(x, children[i], 2, 2, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) continue;
    found = (XGetPixel(image, 0, 0) & 0xFFFFFF) == rgb;
    XDestroyImage(image);
  }
  if (children != nullptr) XFree(children);
  return found;
}
