#!/usr/bin/env python3
"""tallix-check's preview against the real launcher on the X display.

The disc of the launcher's own end-to-end tests (a background that changes with every pixel,
button pictures with see-through holes) is previewed with tallix-check, then the launcher is
started on it and its client area read back from the screen: idle, with a button hovered and
with it held down. Each must equal the preview's picture pixel for pixel.

Environment: TALLIX_BINARY (the launcher) and TALLIX_CHECK (tallix-check). Needs DISPLAY;
exits 77 (skipped) without one.
"""

import os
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


class PreviewTest(unittest.TestCase):
    launcher_binary = None
    check_binary = None

    def setUp(self):
        xs.mouse_move(2, 2)
        self.disc = le.Disc(self.launcher_binary)
        self.out = tempfile.mkdtemp(prefix="tallix-preview-")
        self.launcher = None

    def tearDown(self):
        if self.launcher is not None:
            self.launcher.kill()
        self.disc.remove()
        subprocess.run(["rm", "-rf", self.out], check=False)

    def preview(self):
        face = os.path.join(self.out, "face.png")
        states = os.path.join(self.out, "states")
        run = subprocess.run([self.check_binary, "--preview", face, "--preview-states", states,
                              self.disc.dir], capture_output=True, timeout=120,
                             env=dict(os.environ, LC_ALL="C"))
        self.assertIn(run.returncode, (0, 1, 2), run.stderr.decode("utf-8", "replace"))
        self.assertEqual(run.stderr, b"")
        return face, states

    def assert_screen_equals(self, png, what, timeout=3):
        """Waits (bounded) until the launcher's client area on the screen equals the picture;
        pixels under another window of the launcher (a tooltip) are not the face's to show."""
        width, height, expected = xs.png_pixels(png)
        self.assertEqual((width, height), (le.BG_WIDTH, le.BG_HEIGHT), f"{what}: size of {png}")
        failure = [None]

        def matches():
            problem, shot = xs.mismatch_outside_windows(
                self.launcher.other_windows, self.launcher.client_origin(),
                xs.rgb_at(width, expected), width, height)
            failure[0] = problem
            failure.append(shot)
            return problem is None

        try:
            xs.wait_until(matches, timeout, interval=0.2, what=what)
        except xs.Timeout:
            shot_png = os.path.join(tempfile.gettempdir(), "tallix-preview-screen.png")
            failure[-1].save_png(shot_png)
            self.fail(f"{what}: {failure[0]} (screen saved to {shot_png}, preview {png})")

    def test_preview_is_the_launchers_client_area(self):
        face, states = self.preview()
        for name in ("normal", "exit-hover", "exit-pressed", "button1-hover", "button1-pressed",
                     "button2-hover", "button2-pressed"):
            self.assertTrue(os.path.exists(os.path.join(states, name + ".png")), name)

        self.launcher = le.Launcher(self.disc)
        self.launcher.wait_for_window()
        self.assert_screen_equals(face, "idle face")
        xs.mouse_move(*self.launcher.to_screen(le.PROGRAM.solid_point()))
        self.assert_screen_equals(os.path.join(states, "button1-hover.png"), "button 1 hovered")
        xs.mouse_down()
        try:
            self.assert_screen_equals(os.path.join(states, "button1-pressed.png"), "button 1 pressed")
        finally:
            # Released away from the button: no click, nothing opened.
            xs.mouse_move(*self.launcher.to_screen((250, 250)))
            time.sleep(0.2)
            xs.mouse_up()


def main():
    if not xs.display_available():
        print("no X display: the preview test is skipped")
        sys.exit(77)
    xs.hold_display()
    PreviewTest.launcher_binary = le.launcher_binary()
    PreviewTest.check_binary = os.environ.get("TALLIX_CHECK") or os.path.join(ROOT, "build", "tallix-check")
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
