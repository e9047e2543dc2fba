#!/usr/bin/env python3
"""End-to-end tests of the real launcher binary on a real X display.

Each test lays out a disc folder (the binary copied beside a Config.ini and pictures made
here), starts the launcher from it, drives it with xdotool and reads the screen back. The
pictures are chosen so that a fault shows: the background's colour changes with every pixel
(a shift or a stretch cannot hide), and every button picture has a white hole through which
the background must show.

Needs DISPLAY (ctest runs it on the test script's Xvfb); exits 77 (skipped) without one.
The binary comes from TALLIX_BINARY.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "lib"))

import x_session as xs  # noqa: E402
from bmpfile import WHITE, Picture, write_bmp  # noqa: E402

FRAME = 3  # the modal dialog frame that stays once the caption is gone
START_TIMEOUT = 20
EXIT_TIMEOUT = 10


def background_colour(x, y):
    # Never white, and different from its neighbours in every direction.
    return ((x * 7) & 0xFF, (y * 11) & 0xFF, 64 + ((x + 2 * y) * 3) % 128)


def inverted_background_colour(x, y):
    r, g, b = background_colour(x, y)
    return (255 - r, 255 - g, 255 - b if b != 0 else 1)


def holed_picture(width, height, colour):
    """A solid picture with a white hole (the transparent colour) in its middle."""
    pic = Picture(width, height, colour)
    pic.fill_rect(width // 3, height // 3, 2 * width // 3, 2 * height // 3, WHITE)
    return pic


class Button:
    def __init__(self, x, y, normal, hover, tooltip="", target=""):
        self.x, self.y = x, y
        self.normal, self.hover = normal, hover
        self.tooltip, self.target = tooltip, target

    @property
    def width(self):
        return self.hover.width

    @property
    def height(self):
        return self.hover.height

    def solid_point(self):
        """A point of the picture itself (not its hole), in client coordinates. Near the top:
        a tooltip opens below the pointer, and one that opened under it would take the press."""
        return (self.x + 3, self.y + 3)


BG_WIDTH, BG_HEIGHT = 400, 300
EXIT = Button(330, 10, holed_picture(40, 24, (100, 0, 100)), holed_picture(40, 24, (0, 100, 100)),
              tooltip="退出")
PROGRAM = Button(20, 40, holed_picture(80, 40, (200, 30, 30)), holed_picture(80, 40, (30, 200, 30)),
                 tooltip="运行程序", target=r"RUN\Tool.sh")
DOCUMENT = Button(20, 120, holed_picture(80, 40, (30, 30, 200)),
                  holed_picture(80, 40, (200, 200, 30)), tooltip="打开文档",
                  target=r"docs\Guide.txt")


class Disc:
    """A disc folder in a temporary directory, with a recording xdg-open on PATH."""

    def __init__(self, binary, background="pic\\bg.bmp", button_num=None, extra_main=(),
                 exit_at=None, buttons_at=None):
        """`exit_at`, `buttons_at`: configured positions other than the buttons' own."""
        self.root = tempfile.mkdtemp(prefix="tallix-e2e-")
        # Mixed case on purpose: the launcher lower-cases targets, the platform must still
        # find them.
        self.dir = os.path.join(self.root, "Disc")
        os.makedirs(os.path.join(self.dir, "pic"))
        self.binary = os.path.join(self.dir, "tallix")
        shutil.copy2(binary, self.binary)
        self.background_path = os.path.join(self.dir, "pic", "bg.bmp")
        write_bmp(self.background_path,
                  Picture.from_function(BG_WIDTH, BG_HEIGHT, background_colour))
        self.buttons = [PROGRAM, DOCUMENT]
        pics = {"exit1": EXIT.normal, "exit2": EXIT.hover}
        for n, b in enumerate(self.buttons, start=1):
            pics[f"b{n}n"], pics[f"b{n}h"] = b.normal, b.hover
        for name, pic in pics.items():
            write_bmp(os.path.join(self.dir, "pic", name + ".bmp"), pic)

        # The executable target: records that it ran.
        self.program_marker = os.path.join(self.root, "program-ran")
        os.makedirs(os.path.join(self.dir, "run"))
        tool = os.path.join(self.dir, "run", "tool.sh")
        with open(tool, "w") as f:
            f.write(f"#!/bin/sh\necho ran >> '{self.program_marker}'\n")
        os.chmod(tool, 0o755)
        os.makedirs(os.path.join(self.dir, "docs"))
        self.document = os.path.join(self.dir, "docs", "Guide.txt")
        with open(self.document, "w") as f:
            f.write("guide\n")
        # The desktop's opener, replaced by one that writes down what it was asked to open.
        self.bin_dir = os.path.join(self.root, "bin")
        os.makedirs(self.bin_dir)
        self.opener_record = os.path.join(self.root, "xdg-open-args")
        opener = os.path.join(self.bin_dir, "xdg-open")
        with open(opener, "w") as f:
            f.write(f"#!/bin/sh\nprintf '%s\\n' \"$@\" >> '{self.opener_record}'\n")
        os.chmod(opener, 0o755)

        main = [
            "[MainSet]",
            f"ButtonNum={len(self.buttons) if button_num is None else button_num}",
            f"BmpBackgroundPath={background}",
            r"ExitBtnbmp1=pic\exit1.bmp",
            r"ExitBtnbmp2=pic\exit2.bmp",
            f"ExitBtnX={(exit_at or (EXIT.x, EXIT.y))[0]}",
            f"ExitBtnY={(exit_at or (EXIT.x, EXIT.y))[1]}",
            f"BntTooltip={EXIT.tooltip}",
            *extra_main,
        ]
        for n, b in enumerate(self.buttons, start=1):
            x, y = buttons_at[n - 1] if buttons_at else (b.x, b.y)
            main += [f"[Button{n}]", f"BntTooltip={b.tooltip}", f"OpenFilePath={b.target}",
                     rf"Buttonbmp1=pic\b{n}n.bmp", rf"Buttonbmp2=pic\b{n}h.bmp",
                     f"ButtonX={x}", f"ButtonY={y}"]
        with open(os.path.join(self.dir, "Config.ini"), "wb") as f:
            f.write(("\r\n".join(main) + "\r\n").encode("gbk"))

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Launcher:
    """One run of the binary of a disc. Started from another working directory on purpose:
    the launcher must find its configuration beside itself, not in the current folder."""

    def __init__(self, disc, env_changes=None):
        """`env_changes`: variables to set, or to remove where the value is None."""
        self.disc = disc
        env = dict(os.environ)
        env["PATH"] = disc.bin_dir + os.pathsep + env.get("PATH", "")
        for name, value in (env_changes or {}).items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        self.proc = subprocess.Popen([disc.binary], cwd=disc.root, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.window = None

    def wait_for_window(self, timeout=START_TIMEOUT, search_timeout=10):
        def shown():
            if self.proc.poll() is not None:
                raise AssertionError(f"the launcher ended with {self.proc.returncode} "
                                     f"before showing: {self.output()}")
            wins = xs.visible_windows(self.proc.pid, search_timeout)
            return wins[0] if wins else None

        first = xs.wait_until(shown, timeout, what="the launcher's window")
        time.sleep(0.3)  # let the first frame reach the screen
        # The window that is still there once things settle (a display may replace the first).
        wins = xs.wait_until(lambda: xs.visible_windows(self.proc.pid, search_timeout),
                             5, what="the launcher's window to stay")
        self.window = first if first in wins else wins[0]
        return self.window

    def windows(self):
        return xs.visible_windows(self.proc.pid)

    def other_windows(self):
        return [w for w in self.windows() if w != self.window]

    def geometry(self):
        return xs.window_geometry(self.window)

    def client_origin(self):
        g = self.geometry()
        return (g.x + FRAME, g.y + FRAME)

    def to_screen(self, point):
        ox, oy = self.client_origin()
        return (ox + point[0], oy + point[1])

    def alive(self):
        return self.proc.poll() is None

    def wait_exit(self, timeout=EXIT_TIMEOUT):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise xs.Timeout(f"the launcher did not end within {timeout} s")

    def output(self):
        if self.proc.poll() is None or self.proc.stdout is None or self.proc.stdout.closed:
            return ""
        return self.proc.stdout.read().decode("utf-8", "replace")[-2000:]

    def kill(self):
        if self.proc.poll() is None:
            try:
                os.killpg(self.proc.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
            self.proc.wait(timeout=10)
        if self.proc.stdout is not None:
            self.proc.stdout.close()


def expected_face(disc_buttons, look, background=background_colour, pressed=None):
    """The client area as it should look: the background, each button's picture for `look`
    (a dict from button to 'normal' or 'hover') over it, white showing the background.
    `pressed` is a button drawn with its hover picture 2 pixels lower."""
    def colour_at(x, y):
        for b in disc_buttons:
            if b.x <= x < b.x + b.width and b.y <= y < b.y + b.height:
                pic = b.hover if look.get(b) == "hover" or b is pressed else b.normal
                px, py = x - b.x, y - b.y
                if b is pressed:
                    py -= 2
                    if py < 0:
                        return background(x, y)
                c = pic.get(px, py)
                return background(x, y) if c == WHITE else c
        return background(x, y)
    return colour_at


class LauncherTest(unittest.TestCase):
    binary = None

    def setUp(self):
        xs.mouse_move(2, 2)  # the pointer starts away from where the window will be
        self.disc = None
        self.launchers = []

    def tearDown(self):
        for launcher in self.launchers:
            launcher.kill()
        if self.disc is not None:
            self.disc.remove()

    def start(self, **disc_args):
        self.disc = Disc(self.binary, **disc_args)
        launcher = Launcher(self.disc)
        self.launchers.append(launcher)
        return launcher

    def start_shown(self, **disc_args):
        launcher = self.start(**disc_args)
        launcher.wait_for_window()
        return launcher

    def assert_face(self, launcher, expected, what, skip=lambda x, y: False, timeout=3):
        """Waits (bounded) for the client area to equal `expected`; on failure saves the
        screen as a PNG beside the test's output and names the first bad pixel."""
        result = [None]

        def matches():
            problem, shot = xs.mismatch_outside_windows(launcher.other_windows,
                                                        launcher.client_origin(), expected,
                                                        BG_WIDTH, BG_HEIGHT, skip)
            result[0] = problem
            result.append(shot)
            return problem is None

        try:
            xs.wait_until(matches, timeout, interval=0.2, what=what)
        except xs.Timeout:
            png = os.path.join(tempfile.gettempdir(), f"tallix-e2e-{self._testMethodName}.png")
            result[-1].save_png(png)
            self.fail(f"{what}: {result[0]} (screen saved to {png})")

    # --- window -------------------------------------------------------------------------

    def test_window_is_the_picture_plus_frame_titled_and_centred(self):
        launcher = self.start_shown()
        g = launcher.geometry()
        self.assertEqual((g.width, g.height), (BG_WIDTH + 6, BG_HEIGHT + 6))
        self.assertEqual(xs.window_name(launcher.window), "Tallix")
        shot = xs.Screenshot()
        self.assertLessEqual(abs(g.x - (shot.width - g.width) // 2), 1, f"not centred: {g}")
        self.assertLessEqual(abs(g.y - (shot.height - g.height) // 2), 1, f"not centred: {g}")

    def test_face_is_the_background_with_normal_pictures(self):
        launcher = self.start_shown()
        self.assert_face(launcher, expected_face([EXIT, PROGRAM, DOCUMENT], {}),
                         "face with normal pictures")

    # --- buttons ------------------------------------------------------------------------

    def test_hover_then_pressed_picture_then_release_outside_opens_nothing(self):
        launcher = self.start_shown()
        buttons = [EXIT, PROGRAM, DOCUMENT]
        xs.mouse_move(*launcher.to_screen(PROGRAM.solid_point()))
        self.assert_face(launcher, expected_face(buttons, {PROGRAM: "hover"}), "hover picture")
        xs.mouse_down()
        self.assert_face(launcher, expected_face(buttons, {}, pressed=PROGRAM),
                         "pressed picture 2 pixels lower")
        # Dragged off and released on the face: no click, and the window stays put.
        before = launcher.geometry()
        xs.mouse_move(*launcher.to_screen((250, 250)))
        time.sleep(0.2)
        xs.mouse_up()
        self.assert_face(launcher, expected_face(buttons, {}), "normal picture after leaving")
        time.sleep(0.5)
        self.assertFalse(os.path.exists(self.disc.program_marker), "released outside, yet it ran")
        after = launcher.geometry()
        self.assertEqual((after.x, after.y), (before.x, before.y), "pressing a button moved it")

    def test_tooltip_appears_after_resting_on_a_button(self):
        launcher = self.start_shown()
        self.assertEqual(launcher.other_windows(), [])
        point = launcher.to_screen(DOCUMENT.solid_point())
        xs.mouse_move(point[0] - 1, point[1])
        xs.mouse_move(*point)
        tips = xs.wait_until(launcher.other_windows, 5, what="a tooltip window")
        tip = xs.window_geometry(tips[0])
        self.assertTrue(tip.width > 0 and tip.height > 0)
        self.assertLess(abs(tip.y - point[1]), 80, f"tooltip {tip} far from the pointer {point}")

    def test_click_opens_the_program_target(self):
        def wait_for_tooltip(launcher):
            xs.wait_until(launcher.other_windows, 5, what="the button's tooltip")

        # Resting first is what a reader of the tooltip does before clicking.
        for name, before_click in (("at once", lambda l: None),
                                   ("after its tooltip showed", wait_for_tooltip)):
            with self.subTest(name):
                launcher = self.start_shown()
                xs.mouse_move(*launcher.to_screen(PROGRAM.solid_point()))
                before_click(launcher)
                xs.click(*launcher.to_screen(PROGRAM.solid_point()))
                xs.wait_until(lambda: os.path.exists(self.disc.program_marker), 5,
                              what="the program target to run")
                self.assertTrue(launcher.alive())
                launcher.kill()
                self.disc.remove()

    def test_click_hands_a_document_to_xdg_open(self):
        launcher = self.start_shown()
        xs.click(*launcher.to_screen(DOCUMENT.solid_point()))
        xs.wait_until(lambda: os.path.exists(self.disc.opener_record), 5,
                      what="xdg-open to be called")
        time.sleep(0.2)
        with open(self.disc.opener_record) as f:
            args = f.read().splitlines()
        self.assertEqual(len(args), 1, args)
        self.assertTrue(os.path.exists(args[0]) and os.path.samefile(args[0], self.disc.document),
                        f"xdg-open got {args[0]!r}, not the document")
        self.assertTrue(launcher.alive())

    def test_failed_open_shows_the_systems_box_and_the_launcher_stays_usable(self):
        def remove_the_program(disc):
            os.remove(os.path.join(disc.dir, "run", "tool.sh"))

        def break_the_opener(disc):
            with open(os.path.join(disc.bin_dir, "xdg-open"), "w") as f:
                f.write("#!/bin/sh\nexit 4\n")

        def break_the_opener_late(disc):
            # Still running when the launcher stops waiting for its answer; its output goes
            # away, so that nothing reading the launcher's waits for it.
            with open(os.path.join(disc.bin_dir, "xdg-open"), "w") as f:
                f.write("#!/bin/sh\nexec >/dev/null 2>&1\nsleep 2\nexit 4\n")

        def program_ran(launcher):
            xs.wait_until(lambda: os.path.exists(self.disc.program_marker), 5,
                          what="the program target to run")

        def document_opened(launcher):
            xs.wait_until(lambda: os.path.exists(self.disc.opener_record), 5,
                          what="xdg-open to be called")

        cases = [
            ("missing program", remove_the_program, PROGRAM, "tool.sh", DOCUMENT, document_opened),
            ("xdg-open cannot open the document", break_the_opener, DOCUMENT, "guide.txt", PROGRAM,
             program_ran),
            ("xdg-open fails after the launcher stopped waiting", break_the_opener_late, DOCUMENT,
             "guide.txt", PROGRAM, program_ran),
        ]
        for name, spoil, failing, file_name, working, works in cases:
            with self.subTest(name):
                launcher = self.start_shown()
                spoil(self.disc)
                xs.click(*launcher.to_screen(failing.solid_point()))
                # The system's box, titled with the file the launcher asked for.
                box = xs.wait_until(
                    lambda: [w for w in launcher.other_windows()
                             if xs.window_name(w).lower().endswith(file_name)], 10,
                    what="the box that says the target could not be opened")[0]
                self.assertTrue(launcher.alive())
                xs.key("Return", window=box)
                xs.wait_until(lambda: box not in launcher.windows(), 5, what="Enter to close the box")
                time.sleep(0.3)
                self.assertTrue(launcher.alive(), "the launcher ended with the box")
                # Usable at once: the other button lights up and opens its target.
                xs.mouse_move(*launcher.to_screen(working.solid_point()))
                self.assert_face(launcher, expected_face([EXIT, PROGRAM, DOCUMENT], {working: "hover"}),
                                 "hover picture after the box closed")
                xs.click_here()
                works(launcher)
                launcher.kill()
                self.disc.remove()

    # --- moving -------------------------------------------------------------------------

    def test_dragging_the_face_moves_the_window(self):
        launcher = self.start_shown()
        before = launcher.geometry()
        start = launcher.to_screen((250, 250))
        xs.drag(start, (start[0] + 40, start[1] + 30))
        moved = xs.wait_until(
            lambda: (lambda g: g if (g.x, g.y) != (before.x, before.y) else None)(
                launcher.geometry()), 3, what="the window to move")
        self.assertEqual((moved.x - before.x, moved.y - before.y), (40, 30))
        # The face moved with it, still whole.
        self.assert_face(launcher, expected_face([EXIT, PROGRAM, DOCUMENT], {}),
                         "face after moving")

    def test_move_from_the_system_menu_with_the_arrow_keys(self):
        launcher = self.start_shown()
        before = launcher.geometry()
        xs.mouse_move(2, 2)
        xs.key("alt+space", window=launcher.window)
        xs.wait_until(launcher.other_windows, 5, what="the system menu")
        xs.key("m")
        xs.wait_until(lambda: not launcher.other_windows(), 5, what="the menu to close")
        time.sleep(0.3)
        xs.key("Right", "Right", "Down")
        moved = xs.wait_until(
            lambda: (lambda g: g if (g.x - before.x, g.y - before.y) == (16, 8) else None)(
                launcher.geometry()), 3, what="the window to move by the keys")
        xs.key("Return")  # keeps the place; the launcher stays
        time.sleep(0.5)
        self.assertTrue(launcher.alive(), "Enter that ended the move also ended the launcher")
        self.assertEqual((launcher.geometry().x, launcher.geometry().y), (moved.x, moved.y))

    # --- closing ------------------------------------------------------------------------

    def test_cancel_requests_leave_it_open(self):
        launcher = self.start_shown()
        for keys in (["Escape"], ["alt+F4"]):
            with self.subTest(keys=keys):
                xs.key(*keys, window=launcher.window)
                time.sleep(0.7)
                self.assertTrue(launcher.alive(), f"{keys} ended the launcher")
                self.assertIn(launcher.window, launcher.windows())

    def test_ways_to_close_end_with_status_0(self):
        def enter_after_a_tooltip(launcher):
            # A tooltip's window must not keep the keyboard from the launcher afterwards.
            xs.mouse_move(*launcher.to_screen(DOCUMENT.solid_point()))
            xs.wait_until(launcher.other_windows, 5, what="a tooltip window")
            xs.mouse_move(2, 2)
            xs.wait_until(lambda: not launcher.other_windows(), 5, what="the tooltip to hide")
            xs.key("Return", window=launcher.window)

        cases = [
            ("Enter right after start", lambda l: xs.key("Return", window=l.window)),
            ("Enter after a tooltip showed", enter_after_a_tooltip),
            ("click on the exit button", lambda l: xs.click(*l.to_screen(EXIT.solid_point()))),
        ]
        for name, close in cases:
            with self.subTest(name):
                launcher = self.start_shown()
                close(launcher)
                self.assertEqual(launcher.wait_exit(), 0, launcher.output())
                self.disc.remove()

    # --- About box ----------------------------------------------------------------------

    def test_about_box_from_the_system_menu_twice(self):
        launcher = self.start_shown()
        for round_ in (1, 2):
            with self.subTest(round=round_):
                xs.mouse_move(2, 2)
                xs.key("alt+space", window=launcher.window)
                xs.wait_until(launcher.other_windows, 5, what="the system menu")
                xs.key("a")
                about = xs.wait_until(
                    lambda: [w for w in launcher.other_windows()
                             if xs.window_name(w) == "关于 Tallix"], 5, what="the About box")[0]
                # The launcher is disabled while the box is open: its exit button does nothing.
                xs.click(*launcher.to_screen(EXIT.solid_point()))
                time.sleep(0.5)
                self.assertTrue(launcher.alive(), "the exit button worked under the About box")
                xs.key("Escape", window=about)
                xs.wait_until(lambda: about not in launcher.windows(), 5,
                              what="Escape to close the About box")
                self.assertTrue(launcher.alive(), "Escape in the About box ended the launcher")
        # The keyboard is the launcher's again, without a click: Enter reaches the exit button.
        time.sleep(0.3)
        xs.key("Return")
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())

    # --- input after a menu or a modal box ended -----------------------------------------

    def open_system_menu(self, launcher):
        xs.key("alt+space", window=launcher.window)
        return xs.wait_until(launcher.other_windows, 5, what="the system menu")

    def close_about_with_enter(self, launcher):
        self.open_system_menu(launcher)
        xs.key("a")
        about = xs.wait_until(
            lambda: [w for w in launcher.other_windows()
                     if xs.window_name(w) == "关于 Tallix"], 5, what="the About box")[0]
        xs.key("Return", window=about)
        xs.wait_until(lambda: about not in launcher.windows(), 5,
                      what="Enter to close the About box")

    def close_system_menu_with_escape(self, launcher):
        menu = self.open_system_menu(launcher)[0]
        xs.key("Escape")
        xs.wait_until(lambda: menu not in launcher.windows(), 5, what="Escape to close the menu")

    def test_pointer_works_after_a_menu_or_box_closed_by_key_with_the_pointer_outside(self):
        # The pointer stays outside the window while the menu or the box is open and closed
        # from the keyboard; coming in afterwards, it must light a button, show its tooltip and
        # have its clicks heard, the first one included.
        cases = [
            ("system menu closed with Escape", self.close_system_menu_with_escape,
             PROGRAM, lambda l: xs.wait_until(lambda: os.path.exists(self.disc.program_marker),
                                              5, what="the program target to run")),
            ("About box closed with Enter", self.close_about_with_enter,
             EXIT, lambda l: self.assertEqual(l.wait_exit(), 0, l.output())),
        ]
        for name, close, button, clicked in cases:
            with self.subTest(name):
                launcher = self.start_shown()
                xs.mouse_move(2, 2)
                close(launcher)
                time.sleep(0.3)
                self.assertTrue(launcher.alive(), launcher.output())
                # One jump onto the button, as a tablet or a remote desktop moves the pointer,
                # and a click where it landed: no further motion tells anyone where it is.
                xs.mouse_move(*launcher.to_screen(button.solid_point()))
                self.assert_face(launcher, expected_face([EXIT, PROGRAM, DOCUMENT], {button: "hover"}),
                                 "hover picture under the pointer")
                xs.wait_until(launcher.other_windows, 5, what="the button's tooltip")
                xs.click_here()
                clicked(launcher)
                launcher.kill()
                self.disc.remove()

    # --- configuration faults -----------------------------------------------------------

    def test_bad_background_shows_the_message_and_ends_with_0(self):
        cases = [
            ("missing file", r"pic\missing.bmp"),
            ("empty key: the program folder itself", ""),
            ("not a picture", "Config.ini"),
        ]
        for name, background in cases:
            with self.subTest(name):
                launcher = self.start(background=background)
                seen = []

                def message_box():
                    if not launcher.alive():
                        raise AssertionError(f"ended without a message: {launcher.output()}")
                    wins = launcher.windows()
                    for w in wins:
                        try:
                            seen.append((w, xs.window_name(w), xs.window_geometry(w)))
                        except AssertionError:
                            pass  # gone between the search and the look; the next poll decides
                    return [w for w, _, _ in seen if w in wins]

                box = xs.wait_until(message_box, START_TIMEOUT, what="the message box")[0]
                for _, title, g in seen:
                    self.assertNotEqual((g.width, g.height), (BG_WIDTH + 6, BG_HEIGHT + 6))
                    self.assertEqual(title, "tallix", "a window other than the message box showed")
                xs.key("Return", window=box)
                self.assertEqual(launcher.wait_exit(), 0, launcher.output())
                self.disc.remove()

    # --- repainting ---------------------------------------------------------------------

    def test_uncovered_face_repaints_from_the_file_as_it_is_now(self):
        # Away from the buttons, which keep the face they copied when they first painted.
        def not_a_button(x, y):
            return any(b.x - 2 <= x < b.x + b.width + 2 and b.y - 2 <= y < b.y + b.height + 4
                       for b in (EXIT, PROGRAM, DOCUMENT))

        def replace(disc):
            write_bmp(disc.background_path,
                      Picture.from_function(BG_WIDTH, BG_HEIGHT, inverted_background_colour))
            return inverted_background_colour

        def delete(disc):
            os.remove(disc.background_path)
            return None  # the default erase's colour, whatever the platform's dialog colour is

        for name, change in (("replaced", replace), ("removed", delete)):
            with self.subTest(name):
                launcher = self.start_shown()
                self.assert_face(launcher, expected_face([EXIT, PROGRAM, DOCUMENT], {}),
                                 "face before the change")
                expected = change(self.disc)
                g = launcher.geometry()
                cover = subprocess.Popen(
                    ["xev", "-geometry", f"{g.width}x{g.height}+{g.x}+{g.y}"],
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                xs.wait_until(lambda: xs.run("xdotool", "search", "--onlyvisible", "--name",
                                             "^Event Tester$"), 5, what="the covering window")
                time.sleep(0.3)
                cover.kill()
                cover.wait(timeout=10)
                if expected is not None:
                    self.assert_face(launcher, expected, "face after uncovering",
                                     skip=not_a_button)
                else:
                    shot_origin = launcher.client_origin()
                    first = [None]

                    def uniform(x, y):
                        if first[0] is None:
                            first[0] = xs.Screenshot().pixel(shot_origin[0] + 200,
                                                             shot_origin[1] + 250)
                        return first[0]
                    self.assert_face(launcher, uniform, "face in one colour after the picture "
                                     "went away", skip=not_a_button)
                self.assertTrue(launcher.alive())
                launcher.kill()
                self.disc.remove()

    # --- limits -------------------------------------------------------------------------

    def test_coordinates_at_the_ends_of_the_range(self):
        # x = -2147483648 is CW_USEDEFAULT to CreateWindowEx, which puts a child at (0, 0), as
        # on Windows; the others lie far outside the face. Nothing overflows on the way: the
        # sanitized build would end with status 1.
        launcher = self.start_shown(exit_at=(2147483647, 10),
                                    buttons_at=[(-2147483648, 40), (20, 2147483647)])
        at_origin = Button(0, 0, PROGRAM.normal, PROGRAM.hover)
        self.assert_face(launcher, expected_face([at_origin], {}), "face with far-off buttons")
        xs.mouse_move(*launcher.to_screen(at_origin.solid_point()))
        self.assert_face(launcher, expected_face([at_origin], {at_origin: "hover"}),
                         "hover picture of the button at the origin")
        xs.mouse_move(2, 2)
        xs.key("Return", window=launcher.window)
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())

    def test_huge_button_count_stops_at_the_window_quota(self):
        # Ten thousand windows (each button brings a hidden tooltip); the timeouts are generous
        # for a loaded machine, where making them all takes seconds.
        launcher = self.start(button_num=2000000000)
        launcher.wait_for_window(timeout=240, search_timeout=60)
        xs.key("Return", window=launcher.window)
        self.assertEqual(launcher.wait_exit(timeout=120), 0, launcher.output())


def launcher_binary():
    """The binary under test: TALLIX_BINARY, else the plain build's; ends the run without one."""
    binary = os.environ.get("TALLIX_BINARY") or os.path.join(HERE, "..", "..", "build", "tallix")
    if not os.access(binary, os.X_OK):
        print(f"no launcher binary at {binary}")
        sys.exit(1)
    return binary


def main():
    if not xs.display_available():
        print("no X display: the end-to-end tests are skipped")
        sys.exit(77)
    xs.hold_display()
    LauncherTest.binary = launcher_binary()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
