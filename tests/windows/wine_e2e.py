#!/usr/bin/env python3
"""End-to-end checks of the Windows build: Tallix.exe under Wine on an X display.

The same disc as the Linux end-to-end tests (tests/e2e/launcher_e2e.py: the background whose
colour changes with every pixel, button pictures with white holes), the same expectations
where Wine allows, and one check that only this pair of builds can make: in every state
checked, the client area of the Windows build and of the Linux build on the same disc must be
identical, pixel for pixel. Wine runs the real Windows drawing code paths of the class library
and the launcher, so a difference is a fault of our emulation; the report names the pixels.

Environment:
  TALLIX_EXE        the Windows launcher (build-win64/Tallix.exe)
  TALLIX_WINEPREFIX the Wine prefix to use (created on first use by scripts/lib/wine-run)
  TALLIX_BINARY     the Linux launcher (build/tallix), for the comparison; optional
Needs DISPLAY; exits 77 (skipped) without one.
"""

import functools
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "lib"))

import launcher_e2e as le  # noqa: E402
import x_session as xs  # noqa: E402

WINE_RUN = os.path.join(ROOT, "scripts", "lib", "wine-run")
START_TIMEOUT = 60  # a cold Wine start on a busy machine
EXIT_TIMEOUT = 20
WINDOW_CLASS = "tallix.exe"  # Wine names the X window class after the executable
BUTTONS = [le.EXIT, le.PROGRAM, le.DOCUMENT]


def background_between_buttons(x, y):
    """The face's background wherever no button may be drawn, in any of its states."""
    if any(b.x <= x < b.x + b.width and b.y <= y < b.y + b.height + 2 for b in BUTTONS):
        return None
    return le.background_colour(x, y)


def wine_wait(prefix):
    """Lets the prefix's wineserver end, so that the next step starts from a quiet Wine."""
    env = dict(os.environ, WINEPREFIX=prefix)
    subprocess.run(["wineserver", "-w"], env=env, timeout=60, check=False)


class WineLauncher(le.Launcher):
    """One run of Tallix.exe from a disc folder, started from another working directory; what it
    shares with the Linux runs (positions, exit, output, kill) comes from the Linux harness."""

    def __init__(self, disc, prefix):
        self.disc = disc
        self.prefix = prefix
        exe = os.path.join(disc.dir, "Tallix.exe")
        env = dict(os.environ)
        env["PATH"] = disc.bin_dir + os.pathsep + env.get("PATH", "")
        env["TALLIX_WINE_TIMEOUT"] = "300"
        self.proc = subprocess.Popen([WINE_RUN, prefix, exe], cwd=disc.root, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.window = None

    def windows(self):
        out = xs.run("xdotool", "search", "--onlyvisible", "--classname", f"^{WINDOW_CLASS}$")
        return [int(w) for w in out.split()]

    def launcher_windows(self):
        return [w for w in self.windows() if xs.window_name(w) == "Tallix"
                and (lambda g: (g.width, g.height) == (le.BG_WIDTH + 6, le.BG_HEIGHT + 6))(
                    xs.window_geometry(w))]

    def wait_for_window(self, timeout=START_TIMEOUT):
        def shown():
            if self.proc.poll() is not None:
                raise AssertionError(f"Tallix.exe ended with {self.proc.returncode} before "
                                     f"showing: {self.output()}")
            wins = self.launcher_windows()
            return wins[0] if wins else None

        self.window = xs.wait_until(shown, timeout, interval=0.2, what="Tallix.exe's window")
        # Mapped is not yet ready for the pointer: the checks start once the window stays
        # where it is and shows its face, which it paints only from its message loop.
        previous = [None]

        def still_and_painted():
            here = xs.window_geometry(self.window)
            still = previous[0] is not None and (here.x, here.y) == (previous[0].x, previous[0].y)
            previous[0] = here
            return still and look(self, background_between_buttons)[0] is None

        xs.wait_until(still_and_painted, timeout, interval=0.2,
                      what="Tallix.exe's window to stay put and show its face")
        return self.window

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        return super().wait_exit(timeout)

    def kill(self):
        super().kill()
        # A killed Windows process may leave its wineserver to tidy up.
        subprocess.run(["wineserver", "-k"], env=dict(os.environ, WINEPREFIX=self.prefix),
                       timeout=30, check=False)


def client_pixels(shot, origin):
    """The client area's pixels in a screenshot, as one bytes object (rows of r, g, b)."""
    rows = []
    for y in range(le.BG_HEIGHT):
        i = ((origin[1] + y) * shot.width + origin[0]) * 3
        rows.append(shot.data[i:i + le.BG_WIDTH * 3])
    return b"".join(rows)


def covering_rects(run):
    """Rectangles, in client coordinates, of the other windows (tooltips) over the client
    area now: what shows there is not the launcher's face."""
    ox, oy = run.client_origin()
    rects = []
    # Every mapped top-level window but the launcher: a build's tooltip need not carry the
    # process id that would tie it to the run. Wine keeps a few 1x1 windows of its own.
    listing = re.finditer(r"^\s+(0x[0-9a-f]+) .*  (\d+)x(\d+)\+-?\d+\+-?\d+  \+(-?\d+)\+(-?\d+)$",
                          xs.run("xwininfo", "-root", "-children"), re.M)
    for m in listing:
        wid, w, h, x, y = int(m.group(1), 16), *(int(g) for g in m.groups()[1:])
        if wid == run.window or w * h <= 1 or w * h * 4 > le.BG_WIDTH * le.BG_HEIGHT:
            continue  # the launcher, a placeholder, or not a tooltip: nothing it hides is excused
        if "IsViewable" not in xs.run("xwininfo", "-id", m.group(1)):
            continue
        rects.append((x - ox, y - oy, x - ox + w, y - oy + h))
    return rects


@functools.lru_cache(maxsize=8)
def face_rows(expected):
    """The face `expected` as rows: the row's bytes when every pixel of it is known, else its
    pixels one by one (None for one left open)."""
    rows = []
    for y in range(le.BG_HEIGHT):
        pixels = [expected(x, y) for x in range(le.BG_WIDTH)]
        if None in pixels:
            rows.append((None, pixels))
        else:
            rows.append((bytes(c for p in pixels for c in p), None))
    return rows


def face_mismatch(shot, origin, expected, covered):
    """Compares the client area in a screenshot with `expected`, leaving out the rectangles
    `covered`; None when equal, else a text naming the first bad pixel and the count. Rows
    that match whole are passed over at once: a slow look lets a tooltip come and go unseen."""
    first, count = None, 0
    for y, (row, pixels) in enumerate(face_rows(expected)):
        i = ((origin[1] + y) * shot.width + origin[0]) * 3
        got = shot.data[i:i + le.BG_WIDTH * 3]
        if row is not None and got == row:
            continue
        for x in range(le.BG_WIDTH):
            want = pixels[x] if pixels is not None else tuple(row[x * 3:x * 3 + 3])
            if want is None or any(l <= x < r and t <= y < b for l, t, r, b in covered):
                continue
            have = tuple(got[x * 3:x * 3 + 3])
            if have != want:
                count += 1
                first = first or (x, y, have, want)
    if first is None:
        return None
    x, y, have, want = first
    return (f"{count} pixel(s) differ; first at ({x}, {y}) of the area: got {have}, "
            f"expected {want}")


def hover(run, button):
    """Moves the pointer onto a button. The tooltip that this brings up is watched for from
    here on: see wait_for_tooltip."""
    run.tooltip_seen = False
    xs.mouse_move(*run.to_screen(button.solid_point()))


def look(run, expected):
    """One screenshot judged against the face `expected`, leaving out what other windows cover.
    They are listed before and after the shot, since a tooltip may open or close while it is
    taken; a tooltip of the run's own seen either time is noted on the run. Returns (the first
    mismatch or None, the shot, the covered rectangles)."""
    tooltip = run.other_windows()
    covered = covering_rects(run)
    shot = xs.Screenshot()
    covered += covering_rects(run)
    if tooltip or run.other_windows():
        run.tooltip_seen = True
    return face_mismatch(shot, run.client_origin(), expected, covered), shot, covered


def wait_for_tooltip(run, what):
    """Waits until the hovered button's tooltip has come up, seen now or by a look since the
    pointer came. Until then a tooltip is pending, and under Wine a pending one survives a
    press: it opens over the held button a moment later and stays for its whole display time,
    hiding part of the pressed picture. Once it has been up, by then closed on its own or
    closed by the press, none is pending in either build."""
    xs.wait_until(lambda: getattr(run, "tooltip_seen", False) or run.other_windows(), 10,
                  interval=0.1, what=what)


def describe_difference(windows, linux, covered=()):
    """Names the pixels that differ: count, bounding box and the first few with both colours.
    Pixels under another window of either run (a tooltip) are left out."""
    bad = []
    for i in range(0, len(windows), 3):
        x, y = (i // 3) % le.BG_WIDTH, (i // 3) // le.BG_WIDTH
        if any(l <= x < r and t <= y < b for l, t, r, b in covered):
            continue
        if windows[i:i + 3] != linux[i:i + 3]:
            bad.append(i // 3)
    if not bad:
        return None
    coords = [(p % le.BG_WIDTH, p // le.BG_WIDTH) for p in bad]
    xs_, ys_ = [c[0] for c in coords], [c[1] for c in coords]
    sample = ", ".join(
        f"({x}, {y}) windows {tuple(windows[(y * le.BG_WIDTH + x) * 3:(y * le.BG_WIDTH + x) * 3 + 3])}"
        f" linux {tuple(linux[(y * le.BG_WIDTH + x) * 3:(y * le.BG_WIDTH + x) * 3 + 3])}"
        for x, y in coords[:8])
    return (f"{len(bad)} pixel(s) differ within x {min(xs_)}..{max(xs_)}, "
            f"y {min(ys_)}..{max(ys_)}; first: {sample}")


def settled_launcher_window(list_windows, timeout=10):
    """The launcher-sized window once the window list has stopped changing: a window that is
    shown and then replaced while the program starts must not be the one measured."""
    def launcher_sized(wins):
        for w in wins:
            if "Width: " not in xs.run("xwininfo", "-id", str(w)):
                continue  # gone since it was listed
            g = xs.window_geometry(w)
            if (g.width, g.height) == (le.BG_WIDTH + 6, le.BG_HEIGHT + 6):
                return w
        return None

    previous = [None]

    def stable():
        wins = sorted(list_windows())
        same = wins == previous[0]
        previous[0] = wins
        return launcher_sized(wins) if same else None

    return xs.wait_until(stable, timeout, interval=0.5, what="a settled launcher window")


class WineLauncherTest(unittest.TestCase):
    exe = None
    linux_binary = None
    prefix = None

    def setUp(self):
        xs.mouse_move(2, 2)
        self.disc = None
        self.runs = []

    def tearDown(self):
        for run in self.runs:
            run.kill()
        wine_wait(self.prefix)
        if self.disc is not None:
            self.disc.remove()

    def make_disc(self, **disc_args):
        # The Linux binary goes in as `tallix` (what the Linux tests' disc expects), the
        # Windows one beside it as Tallix.exe: both read the same Config.ini and pictures.
        self.disc = le.Disc(self.linux_binary or self.exe, **disc_args)
        shutil.copy2(self.exe, os.path.join(self.disc.dir, "Tallix.exe"))
        return self.disc

    def start(self, **disc_args):
        if self.disc is None:
            self.make_disc(**disc_args)
        run = WineLauncher(self.disc, self.prefix)
        self.runs.append(run)
        return run

    def start_shown(self, **disc_args):
        run = self.start(**disc_args)
        run.wait_for_window()
        return run

    def assert_face(self, run, expected, what, timeout=5):
        result = [None, None]

        def matches():
            result[0], result[1], _ = look(run, expected)
            return result[0] is None

        try:
            xs.wait_until(matches, timeout, interval=0.3, what=what)
        except xs.Timeout:
            png = os.path.join(tempfile.gettempdir(), f"tallix-wine-{self._testMethodName}.png")
            result[1].save_png(png)
            self.fail(f"{what}: {result[0]} (screen saved to {png})")

    # --- the window and its face ---------------------------------------------------------

    def test_window_size_face_hover_and_pressed_pictures(self):
        run = self.start_shown()
        g = run.geometry()
        self.assertEqual((g.width, g.height), (le.BG_WIDTH + 6, le.BG_HEIGHT + 6))
        self.assert_face(run, le.expected_face(BUTTONS, {}), "face with normal pictures")
        hover(run, le.PROGRAM)
        self.assert_face(run, le.expected_face(BUTTONS, {le.PROGRAM: "hover"}), "hover picture")
        wait_for_tooltip(run, "the program button's tooltip")
        xs.mouse_down()
        self.assert_face(run, le.expected_face(BUTTONS, {}, pressed=le.PROGRAM),
                         "pressed picture 2 pixels lower")
        xs.mouse_move(*run.to_screen((250, 250)))
        xs.mouse_up()
        self.assert_face(run, le.expected_face(BUTTONS, {}), "normal picture after leaving")
        self.assertTrue(run.alive())

    # --- closing -------------------------------------------------------------------------

    def test_enter_and_the_exit_button_end_it_with_status_0(self):
        cases = [
            ("Enter right after start", lambda r: xs.key("Return", window=r.window)),
            ("click on the exit button", lambda r: xs.click(*r.to_screen(le.EXIT.solid_point()))),
        ]
        for name, close in cases:
            with self.subTest(name):
                run = self.start_shown()
                close(run)
                self.assertEqual(run.wait_exit(), 0, run.output())
                wine_wait(self.prefix)

    def test_missing_background_shows_the_message_and_ends_with_0(self):
        run = self.start(background=r"pic\missing.bmp")

        def message_box():
            if not run.alive():
                raise AssertionError(f"ended without a message: {run.output()}")
            return run.windows()

        box = xs.wait_until(message_box, START_TIMEOUT, interval=0.2, what="the message box")[0]
        self.assertEqual(run.launcher_windows(), [], "the launcher showed despite the fault")
        # The framework's title for a program with no title string: the file name.
        self.assertEqual(xs.window_name(box), "Tallix")
        time.sleep(0.5)
        xs.key("Return", window=box)
        self.assertEqual(run.wait_exit(), 0, run.output())

    def test_enter_after_the_about_box_ends_it(self):
        # The About box gives the keyboard back: Enter reaches the exit button, with no click.
        run = self.start_shown()
        xs.key("alt+space", window=run.window)
        time.sleep(1)
        # The About entry is the menu's last. Wine's menu shows its Chinese as boxes here, and
        # titles as question marks, so it is reached by position and found by its Latin part.
        xs.key("Up")
        time.sleep(0.3)
        xs.key("Return")
        about = xs.wait_until(
            lambda: [w for w in run.windows()
                     if w != run.window and xs.window_name(w).endswith(" Tallix")],
            START_TIMEOUT, interval=0.3, what="the About box")[0]
        xs.key("Escape", window=about)
        xs.wait_until(lambda: about not in run.windows(), 10, interval=0.3,
                      what="Escape to close the About box")
        time.sleep(0.5)
        self.assertTrue(run.alive(), "Escape in the About box ended the launcher")
        xs.key("Return")
        self.assertEqual(run.wait_exit(), 0, run.output())

    # --- the same pixels as the Linux build ----------------------------------------------

    def test_client_area_equals_the_linux_builds_in_every_state(self):
        if not self.linux_binary:
            self.skipTest("no Linux build to compare with (TALLIX_BINARY)")
        disc = self.make_disc()
        states = [
            ("normal", lambda run: None),
            ("hover", lambda run: hover(run, le.PROGRAM)),
            ("pressed", lambda run: (wait_for_tooltip(run, "the program button's tooltip"),
                                     xs.mouse_down())),
        ]
        expected = {
            "normal": le.expected_face(BUTTONS, {}),
            "hover": le.expected_face(BUTTONS, {le.PROGRAM: "hover"}),
            "pressed": le.expected_face(BUTTONS, {}, pressed=le.PROGRAM),
        }

        def capture(run):
            pixels, covered = {}, {}
            try:
                for name, act in states:
                    act(run)
                    # The first screen on which the build shows what the state should look
                    # like is the one compared: a tooltip that comes up later, at a time of
                    # each platform's choosing, is not in it, and one that is, is left out.
                    # A build that never shows the state is compared as it stands after the
                    # wait.
                    last = [None]

                    def settled():
                        last[0] = look(run, expected[name])
                        return last[0][0] is None
                    try:
                        xs.wait_until(settled, 5, interval=0.1, what=name)
                    except xs.Timeout:
                        pass
                    _, shot, covered[name] = last[0]
                    pixels[name] = client_pixels(shot, run.client_origin())
                    shot.save_png(os.path.join(
                        tempfile.gettempdir(), f"tallix-compare-{type(run).__name__}-{name}.png"))
            finally:
                xs.mouse_up()
                run.kill()
                xs.mouse_move(2, 2)
            return pixels, covered

        windows, windows_covered = capture(self.start_shown())
        wine_wait(self.prefix)
        linux_run = le.Launcher(disc)
        self.runs.append(linux_run)
        linux_run.wait_for_window()
        linux_run.window = settled_launcher_window(linux_run.windows)
        linux, linux_covered = capture(linux_run)
        faults = []
        for name, _ in states:
            diff = describe_difference(windows[name], linux[name],
                                       windows_covered[name] + linux_covered[name])
            if diff:
                faults.append(f"{name}: {diff}")
        if faults:
            self.fail("the builds differ (screens in "
                      f"{tempfile.gettempdir()}/tallix-compare-*.png):\n" + "\n".join(faults))


def main():
    if not xs.display_available():
        print("no X display: the Wine end-to-end checks are skipped")
        sys.exit(77)
    WineLauncherTest.exe = os.environ.get("TALLIX_EXE") or os.path.join(ROOT, "build-win64",
                                                                        "Tallix.exe")
    WineLauncherTest.prefix = os.environ.get("TALLIX_WINEPREFIX") or os.path.join(
        os.path.dirname(WineLauncherTest.exe), "wine")
    binary = os.environ.get("TALLIX_BINARY")
    WineLauncherTest.linux_binary = binary if binary and os.access(binary, os.X_OK) else None
    if not os.path.isfile(WineLauncherTest.exe):
        print(f"no Windows launcher at {WineLauncherTest.exe}")
        sys.exit(1)
    # Create the prefix up front, so that no test pays for it inside its time limits.
    subprocess.run([WINE_RUN, WineLauncherTest.prefix, "cmd", "/c", "exit"], timeout=300,
                   check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wine_wait(WineLauncherTest.prefix)
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
