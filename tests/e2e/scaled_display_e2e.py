#!/usr/bin/env python3
"""The launcher on a high-resolution desktop. At scale 2 its window is twice the picture plus
frame each way and centred, every pixel of the face is a 2 x 2 square of the same colour, and
the pointer works at the doubled positions: buttons light up and open their targets, and
dragging the face moves the window by as much as the pointer moved.

Each way of asking for the scale runs on an Xvfb of its own: TALLIX_SCALE=2 on a bare server
(the launcher moves its window itself), TALLIX_SCALE=2 under openbox (the manager moves it),
and under openbox with nothing but `Xft.dpi: 192` loaded with xrdb, as a desktop does.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import launcher_e2e as le  # noqa: E402
import x_session as xs  # noqa: E402

SCALE = 2
BUTTONS = [le.EXIT, le.PROGRAM, le.DOCUMENT]


class ScaledLauncher:
    """The checks; each subclass below says how the display asks for the scale."""

    binary = None
    window_manager = False
    resources = None  # text loaded with xrdb
    env_changes = {}

    @classmethod
    def setUpClass(cls):
        cls.saved_display = os.environ.get("DISPLAY")
        cls.server, name = xs.start_private_display()
        os.environ["DISPLAY"] = name
        cls.manager = None
        if cls.resources is not None:
            subprocess.run(["xrdb", "-merge"], input=cls.resources, text=True, check=True,
                           timeout=10)
        if cls.window_manager:
            cls.manager = xs.start_openbox()

    @classmethod
    def tearDownClass(cls):
        xs.stop(cls.manager, cls.server)
        if cls.saved_display is None:
            os.environ.pop("DISPLAY", None)
        else:
            os.environ["DISPLAY"] = cls.saved_display

    def setUp(self):
        xs.mouse_move(2, 2)
        self.disc = le.Disc(self.binary)
        self.launcher = le.Launcher(self.disc, self.env_changes)

    def tearDown(self):
        self.launcher.kill()
        self.disc.remove()

    def to_screen(self, point):
        """A picture point's device pixel: the top-left one of its square."""
        g = self.launcher.geometry()
        return (g.x + SCALE * (le.FRAME + point[0]), g.y + SCALE * (le.FRAME + point[1]))

    def assert_face(self, expected, what, timeout=3):
        """Waits (bounded) for the client area to be `expected` with every pixel doubled."""
        launcher = self.launcher
        result = [None, None]

        def matches():
            result[0], result[1] = xs.mismatch_outside_windows(
                launcher.other_windows, self.to_screen((0, 0)),
                lambda x, y: expected(x // SCALE, y // SCALE),
                SCALE * le.BG_WIDTH, SCALE * le.BG_HEIGHT)
            return result[0] is None

        try:
            xs.wait_until(matches, timeout, interval=0.2, what=what)
        except xs.Timeout:
            png = os.path.join(tempfile.gettempdir(),
                               f"tallix-e2e-{type(self).__name__}-{self._testMethodName}.png")
            result[1].save_png(png)
            self.fail(f"{what}: {result[0]} (screen saved to {png})")

    def test_doubled_window_face_pointer_and_drag(self):
        launcher = self.launcher
        launcher.wait_for_window()
        g = launcher.geometry()
        self.assertEqual((g.width, g.height),
                         (SCALE * (le.BG_WIDTH + 6), SCALE * (le.BG_HEIGHT + 6)))
        shot = xs.Screenshot()
        # Centred in picture pixels, so within one square of the device's centre.
        self.assertLessEqual(abs(g.x - (shot.width - g.width) // 2), SCALE, f"not centred: {g}")
        self.assertLessEqual(abs(g.y - (shot.height - g.height) // 2), SCALE, f"not centred: {g}")
        self.assert_face(le.expected_face(BUTTONS, {}), "the face with every pixel doubled")

        # The pointer on the lower-right device pixel of a square is still on that picture
        # pixel: the button lights up.
        x, y = self.to_screen(le.PROGRAM.solid_point())
        xs.mouse_move(x + SCALE - 1, y + SCALE - 1)
        self.assert_face(le.expected_face(BUTTONS, {le.PROGRAM: "hover"}),
                         "the hover picture under the pointer")

        before = launcher.geometry()
        start = self.to_screen((250, 250))
        xs.drag(start, (start[0] + 40, start[1] + 30))
        xs.wait_until(lambda: (lambda now: (now.x - before.x, now.y - before.y) == (40, 30))(
            launcher.geometry()), 5, what="the window to move by the pointer's movement")
        xs.mouse_move(2, 2)
        self.assert_face(le.expected_face(BUTTONS, {}), "the face after the move")

        xs.click(*self.to_screen(le.PROGRAM.solid_point()))
        xs.wait_until(lambda: os.path.exists(self.disc.program_marker), 5,
                      what="a click at the doubled position to open the program")
        xs.click(*self.to_screen(le.EXIT.solid_point()))
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())


class ScaleByVariableOnABareServer(ScaledLauncher, unittest.TestCase):
    env_changes = {"TALLIX_SCALE": "2"}


class ScaleByVariableUnderOpenbox(ScaledLauncher, unittest.TestCase):
    window_manager = True
    env_changes = {"TALLIX_SCALE": "2"}


@unittest.skipUnless(shutil.which("xrdb"), "no xrdb")
class ScaleByXftDpiUnderOpenbox(ScaledLauncher, unittest.TestCase):
    window_manager = True
    resources = "Xft.dpi: 192\n"
    env_changes = {"TALLIX_SCALE": None, "GDK_SCALE": None}


def main():
    if shutil.which("openbox") is None or shutil.which("Xvfb") is None:
        print("no openbox or Xvfb: the scaled display tests are skipped")
        sys.exit(77)
    ScaledLauncher.binary = le.launcher_binary()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
