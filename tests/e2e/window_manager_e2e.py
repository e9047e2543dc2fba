#!/usr/bin/env python3
"""The launcher on a desktop with a window manager (openbox, on an Xvfb of its own).

Under a window manager, dragging the face hands the move to the manager's move request, and
the manager keeps the release of the button. These cases check that the window moves with
the pointer and that the buttons work at once afterwards: the first press after a move must
not be taken for a repeat of the press that started it.

The manager also keeps Alt+Space for its own window menu, so the launcher's system menu is
reached by a right-click on the face, Shift+F10 or the menu key; its About entry must work
from there as from Alt+Space.
"""

import os
import shutil
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import launcher_e2e as le  # noqa: E402
import x_session as xs  # noqa: E402


class WindowManagerTest(unittest.TestCase):
    binary = None

    @classmethod
    def setUpClass(cls):
        cls.server, name = xs.start_private_display()
        os.environ["DISPLAY"] = name
        xs.hold_display()
        cls.manager = xs.start_openbox()

    @classmethod
    def tearDownClass(cls):
        xs.stop(cls.manager, cls.server)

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

    def test_system_menu_by_right_click_shift_f10_and_the_menu_key_opens_the_about_box(self):
        launcher = self.launcher
        launcher.wait_for_window()
        face_point = launcher.to_screen((250, 250))
        ways = (
            ("right-click on the face", lambda: xs.click(*face_point, button=3), face_point),
            ("Shift+F10", lambda: xs.key("shift+F10", window=launcher.window),
             launcher.client_origin()),
            ("the menu key", lambda: xs.key("Menu", window=launcher.window),
             launcher.client_origin()),
        )
        for name, open_menu, where in ways:
            with self.subTest(name):
                open_menu()
                menu = xs.wait_until(launcher.other_windows, 5, what="the system menu")[0]
                g = xs.window_geometry(menu)
                self.assertEqual((g.x, g.y), where, f"the menu {g} is not where it was asked")
                xs.key("a")
                about = xs.wait_until(
                    lambda: [w for w in launcher.other_windows()
                             if xs.window_name(w) == "关于 Tallix"], 5, what="the About box")[0]
                xs.key("Escape", window=about)
                xs.wait_until(lambda: about not in launcher.windows(), 5,
                              what="Escape to close the About box")
                self.assertTrue(launcher.alive(), "Escape in the About box ended the launcher")
                time.sleep(0.3)
        # The keyboard is the launcher's again: Enter reaches the exit button.
        xs.key("Return", window=launcher.window)
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())

    def test_move_from_the_system_menu_opened_by_a_right_click(self):
        launcher = self.launcher
        launcher.wait_for_window()
        before = launcher.geometry()
        xs.click(*launcher.to_screen((250, 250)), button=3)
        xs.wait_until(launcher.other_windows, 5, what="the system menu")
        xs.key("m")
        xs.wait_until(lambda: not launcher.other_windows(), 5, what="the menu to close")
        time.sleep(0.3)
        xs.key("Right", "Right", "Down")
        self.moved_by(before, (16, 8))
        xs.key("Return")  # keeps the place; the launcher stays
        time.sleep(0.5)
        self.assertTrue(launcher.alive(), "Enter that ended the move also ended the launcher")
        xs.key("Return", window=launcher.window)
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())

    def test_the_desktops_close_is_ignored(self):
        launcher = self.launcher
        launcher.wait_for_window()
        xs.ask_desktop_to_close(launcher.window)
        time.sleep(1)
        self.assertTrue(launcher.alive(), "the desktop's Close ended the launcher")
        self.assertIn(launcher.window, launcher.windows())
        # Still working, not merely still there.
        xs.key("Return", window=launcher.window)
        self.assertEqual(launcher.wait_exit(), 0, launcher.output())


def main():
    if shutil.which("openbox") is None or shutil.which("Xvfb") is None:
        print("no openbox or Xvfb: the window manager tests are skipped")
        sys.exit(77)
    WindowManagerTest.binary = le.launcher_binary()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
