#!/usr/bin/env python3
"""The launcher on a desktop with a window manager (openbox, on an Xvfb of its own).

Under a window manager, dragging the face hands the move to the manager's move request, and
the manager keeps the release of the button. These cases check that the window moves with
the pointer and that the buttons work at once afterwards: the first press after a move must
not be taken for a repeat of the press that started it.
"""

import os
import shutil
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import launcher_e2e as le  # noqa: E402
import x_session as xs  # noqa: E402


def start_private_display():
    """An Xvfb on a free display number; a number in use makes Xvfb end at once."""
    for n in range(171, 200):
        name = f":{n}"
        server = subprocess.Popen(["Xvfb", name, "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                                   "-noreset"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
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


class WindowManagerTest(unittest.TestCase):
    binary = None

    @classmethod
    def setUpClass(cls):
        cls.server, name = start_private_display()
        os.environ["DISPLAY"] = name
        xs.hold_display()
        cls.manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        xs.wait_until(window_manager_running, 20, what="openbox to manage the display")

    @classmethod
    def tearDownClass(cls):
        for process in (cls.manager, cls.server):
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()

    def setUp(self):
        xs.mouse_move(2, 2)
        self.disc = le.Disc(self.binary)
        self.launcher = le.Launcher(self.disc)

    def tearDown(self):
        self.launcher.kill()
        self.disc.remove()

    def moved_by(self, before, delta):
        def arrived():
            g = self.launcher.geometry()
            return g if (g.x - before.x, g.y - before.y) == delta else None
        return xs.wait_until(arrived, 5, what=f"the window to move by {delta}")

    def test_drag_by_the_face_then_the_buttons_work_at_once(self):
        launcher = self.launcher
        launcher.wait_for_window()
        for delta in ((40, 30), (-25, 15)):
            with self.subTest(delta=delta):
                before = launcher.geometry()
                start = launcher.to_screen((250, 250))
                xs.drag(start, (start[0] + delta[0], start[1] + delta[1]))
                self.moved_by(before, delta)
                time.sleep(0.3)
        # The face came along, and the first click after the moves opens the program.
        xs.click(*launcher.to_screen(le.PROGRAM.solid_point()))
        xs.wait_until(lambda: os.path.exists(self.disc.program_marker), 5,
                      what="the first click after a move to open the program")
        xs.click(*launcher.to_screen(le.EXIT.solid_point()))
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())


def main():
    if shutil.which("openbox") is None or shutil.which("Xvfb") is None:
        print("no openbox or Xvfb: the window manager tests are skipped")
        sys.exit(77)
    WindowManagerTest.binary = le.launcher_binary()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
