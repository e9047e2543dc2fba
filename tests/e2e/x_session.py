"""Driving and reading a real X display for the end-to-end tests: xdotool for input,
xwininfo for geometry, `import` for screenshots. Every wait is bounded."""

import os
import re
import subprocess
import time


class Timeout(AssertionError):
    pass


def run(*args, timeout=10):
    return subprocess.run(args, check=False, capture_output=True, text=True,
                          timeout=timeout).stdout


def wait_until(predicate, timeout, interval=0.05, what="condition"):
    """Polls until predicate() returns something truthy; returns it, or raises Timeout."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Timeout(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def display_available():
    if not os.environ.get("DISPLAY"):
        return False
    try:
        return subprocess.run(["xdpyinfo"], capture_output=True, timeout=5).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def start_private_display(width=1024, height=768):
    """An Xvfb on a free display number; a number in use makes Xvfb end at once."""
    for n in range(171, 200):
        name = f":{n}"
        server = subprocess.Popen(["Xvfb", name, "-screen", "0", f"{width}x{height}x24",
                                   "-nolisten", "tcp", "-noreset"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(50):
            time.sleep(0.1)
            if server.poll() is not None:
                break
            probe = subprocess.run(["xdpyinfo"], env=dict(os.environ, DISPLAY=name),
                                   capture_output=True)
            if probe.returncode == 0:
                return server, name
        if server.poll() is None:
            server.kill()
            server.wait()
    raise RuntimeError("cannot start a private Xvfb")


def window_manager_running():
    out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                         text=True).stdout
    return "window id" in out


def start_openbox():
    """openbox on the current DISPLAY, returned once it manages the display."""
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_until(window_manager_running, 20, what="openbox to manage the display")
    return manager


def stop(*processes):
    for process in processes:
        if process is None:
            continue
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


_held_connection = None


def hold_display():
    """Keeps one connection open for the whole run. An Xvfb started without -noreset resets
    itself whenever its last client leaves, and the reset puts the pointer back in the middle
    of the screen: between two launcher runs, every xdotool move would be undone."""
    global _held_connection
    if _held_connection is None:
        import ctypes
        import ctypes.util
        xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        _held_connection = (xlib, xlib.XOpenDisplay(None))
        if not _held_connection[1]:
            raise AssertionError("cannot open the X display")


def ask_desktop_to_close(wid):
    """What a taskbar's or window manager's Close does: a _NET_CLOSE_WINDOW request to the
    root window, which the manager passes to the window as WM_DELETE_WINDOW."""
    import ctypes
    import ctypes.util

    class ClientMessage(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                    ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                    ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                    ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

    class Event(ctypes.Union):
        _fields_ = [("client", ClientMessage), ("pad", ctypes.c_long * 24)]

    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XDefaultRootWindow.restype = ctypes.c_ulong
    xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                ctypes.POINTER(Event)]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(None)
    if not display:
        raise AssertionError("cannot open the X display")
    root = xlib.XDefaultRootWindow(display)
    event = Event()
    event.client.type = 33  # ClientMessage
    event.client.send_event = 1
    event.client.window = wid
    event.client.message_type = xlib.XInternAtom(display, b"_NET_CLOSE_WINDOW", 0)
    event.client.format = 32
    event.client.data[0] = 0  # time
    event.client.data[1] = 2  # source: a pager or taskbar, the user's direct action
    substructure_masks = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
    xlib.XSendEvent(display, root, 0, substructure_masks, ctypes.byref(event))
    xlib.XCloseDisplay(display)  # flushes the request


def visible_windows(pid, timeout=10):
    """The mapped top-level windows that belong to a process (by _NET_WM_PID)."""
    out = run("xdotool", "search", "--onlyvisible", "--pid", str(pid), timeout=timeout)
    return [int(w) for w in out.split()]


def window_name(wid):
    return run("xdotool", "getwindowname", str(wid)).rstrip("\n")


class Geometry:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"

    def contains(self, x, y):
        return self.x <= x < self.x + self.width and self.y <= y < self.y + self.height


def window_geometry(wid):
    out = run("xwininfo", "-id", str(wid))

    def field(name):
        m = re.search(name + r":\s+(-?\d+)", out)
        if m is None:
            raise AssertionError(f"window {wid} is gone (xwininfo answered {out!r})")
        return int(m.group(1))

    return Geometry(field("Absolute upper-left X"), field("Absolute upper-left Y"),
                    field("Width"), field("Height"))


def pointer():
    out = run("xdotool", "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.split() if "=" in line)
    return int(values.get("X", -1)), int(values.get("Y", -1))


def mouse_move(x, y):
    # Not `--sync`: it waits forever when the pointer is already there.
    run("xdotool", "mousemove", str(x), str(y))
    wait_until(lambda: pointer() == (x, y), 5, what=f"the pointer to reach ({x}, {y})")


def mouse_down():
    run("xdotool", "mousedown", "1")


def mouse_up():
    run("xdotool", "mouseup", "1")


def click(x, y, button=1):
    mouse_move(x, y)
    time.sleep(0.1)
    run("xdotool", "click", str(button))


def click_here():
    """A click where the pointer is, without moving it first."""
    run("xdotool", "click", "1")


def drag(start, end, steps=8):
    """Presses at start, moves to end in steps (the way a hand does), releases there."""
    mouse_move(*start)
    time.sleep(0.1)
    mouse_down()
    time.sleep(0.1)
    for i in range(1, steps + 1):
        mouse_move(start[0] + (end[0] - start[0]) * i // steps,
                   start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.03)
    time.sleep(0.1)
    mouse_up()


def focus(wid):
    run("xdotool", "windowfocus", str(wid))


def key(*keys, window=None):
    if window is not None:
        focus(window)
    run("xdotool", "key", "--clearmodifiers", *keys)


class Screenshot:
    """The root window's pixels, read once; colours as (r, g, b)."""

    def __init__(self):
        info = run("xdpyinfo")
        m = re.search(r"dimensions:\s+(\d+)x(\d+)", info)
        self.width, self.height = int(m.group(1)), int(m.group(2))
        self.data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"],
                                   check=True, capture_output=True, timeout=20).stdout
        if len(self.data) < self.width * self.height * 3:
            raise AssertionError("short screenshot")

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def save_png(self, path):
        subprocess.run(["convert", "-size", f"{self.width}x{self.height}", "-depth", "8",
                        "rgb:-", path], input=self.data, check=True, timeout=20)


def first_mismatch(shot, origin, expected_at, width, height, skip=lambda x, y: False):
    """Compares a width x height area of the screen at origin with expected_at(x, y).
    Returns None when equal, else a text naming the first bad coordinate and the count."""
    first, count = None, 0
    for y in range(height):
        for x in range(width):
            if skip(x, y):
                continue
            want = expected_at(x, y)
            if want is None:
                continue
            got = shot.pixel(origin[0] + x, origin[1] + y)
            if got != want:
                count += 1
                if first is None:
                    first = (x, y, got, want)
    if first is None:
        return None
    x, y, got, want = first
    return (f"{count} pixel(s) differ; first at ({x}, {y}) of the area: got {got}, "
            f"expected {want}")


def mismatch_outside_windows(covering_windows, origin, expected_at, width, height,
                             skip=lambda x, y: False):
    """Takes a screenshot and compares an area of it at origin with expected_at(x, y), as
    first_mismatch does, but for the pixels under any window covering_windows() answers (a
    tooltip over the face is not the face's to show). The windows are looked up before and
    after the shot: one may open while it is taken. Returns (the mismatch or None, the shot)."""
    covering = set(covering_windows())
    shot = Screenshot()
    covering.update(covering_windows())
    covers = []
    for w in covering:
        try:
            covers.append(window_geometry(w))
        except AssertionError:
            pass  # gone again: whatever it covered is judged by the next shot

    def hidden(x, y):
        return skip(x, y) or any(g.contains(origin[0] + x, origin[1] + y) for g in covers)
    return first_mismatch(shot, origin, expected_at, width, height, hidden), shot


def tooltip_pixels(point, tooltip_windows):
    """Rests the pointer on a point of the screen (arriving from beside it, so that the rest
    is a move) and returns the tooltip that opens, the first of tooltip_windows(), as (width,
    height, rows of pixels) once it is painted."""
    mouse_move(point[0] - 1, point[1])
    mouse_move(*point)
    tips = wait_until(tooltip_windows, 5, what="the button's tooltip")
    time.sleep(0.3)  # painted
    g = window_geometry(tips[0])
    shot = Screenshot()
    rows = [[shot.pixel(g.x + x, g.y + y) for x in range(g.width)] for y in range(g.height)]
    return g.width, g.height, rows


def png_pixels(path):
    """(width, height, rgb bytes) of a PNG, read by ImageMagick."""
    size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True,
                          text=True, timeout=20).stdout.split()
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True, timeout=20).stdout
    return int(size[0]), int(size[1]), data


def rgb_at(width, data):
    """The (r, g, b) at (x, y) of rgb bytes width pixels wide, as first_mismatch asks for it."""
    def at(x, y):
        i = (y * width + x) * 3
        return tuple(data[i:i + 3])
    return at
