#!/usr/bin/env python3
"""tallix-check.exe under Wine against the Linux tallix-check, on one faulty disc.

Both builds read the disc through the same configuration code and the same checks, one over the
real Windows API (Wine's), the other over ours, so the report must be the same: the same
findings, lines and words in the same order, the same summary and the same exit status. Wine
runs with a Chinese locale (scripts/lib/wine.sh), so this is also the check that the Windows
build prints Chinese in the console's code page (936). The disc holds no fault that only one
system reports (a script's execute bit, a Windows program as a target). The previews too are the
same files, on the demo disc: the launcher's face drawn by Wine's drawing code and by ours
(DISPLAY must be set).

Environment:
  TALLIX_CHECK_EXE   build-win64/tallix-check.exe
  TALLIX_WINEPREFIX  the Wine prefix to use
  TALLIX_CHECK       build/tallix-check
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts", "lib"))

from bmpfile import WHITE, Picture, write_bmp  # noqa: E402

WINE_RUN = os.path.join(ROOT, "scripts", "lib", "wine-run")
CONSOLE_CODE_PAGE = "gbk"  # the Chinese locale's console code page, 936


def lay_out_faulty_disc(folder):
    """A small disc with several faults: a missing [Button3], a PNG as a hover picture, a typo'd
    key, a tooltip longer than the launcher reads, white inside a picture, a name that differs
    from the file's in letter case only."""
    os.makedirs(os.path.join(folder, "pic"))
    os.makedirs(os.path.join(folder, "docs"))
    write_bmp(os.path.join(folder, "pic", "bg.bmp"),
              Picture.from_function(320, 200, lambda x, y: (x % 256, y % 256, 90)))
    for name, colour in (("exit1", (120, 0, 0)), ("exit2", (200, 0, 0)), ("b1n", (0, 90, 0)),
                         ("b2n", (0, 0, 120)), ("b2h", (0, 0, 200))):
        write_bmp(os.path.join(folder, "pic", name + ".bmp"), Picture(60, 24, colour))
    holed = Picture(60, 24, (0, 160, 0))
    holed.fill_rect(20, 8, 30, 14, WHITE)
    write_bmp(os.path.join(folder, "pic", "b1h.bmp"), holed)
    with open(os.path.join(folder, "pic", "b2h.bmp"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + bytes(32))
    with open(os.path.join(folder, "docs", "readme.txt"), "w") as f:
        f.write("read me\n")
    lines = ["[MainSet]", "ButtonNum=3", r"BmpBackgroundPath=pic\bg.bmp", r"ExitBtnbmp1=pic\exit1.bmp",
             r"ExitBtnbmp2=pic\exit2.bmp", "ExitBtnX=250", "ExitBtnY=10", "BntTooltip=退出", "",
             "[Button1]", "BntTooltip=" + "说明" * 30, r"OpenFilePath=docs\readme.txt",
             r"Buttonbmp1=pic\b1n.bmp", r"Buttonbmp2=pic\b1h.bmp", "ButtonX=20", "ButtonY=60", "",
             "[Button2]", "BntTooltip=文档", r"OpenFilePath=docs\readme.txt", r"Buttonbmp1=Pic\B2N.bmp",
             r"Buttonbmp2=pic\b2h.bmp", "ButonX=20", "ButtonY=120"]
    with open(os.path.join(folder, "Config.ini"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("gbk"))


class CheckUnderWine(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="tallix-check-wine-")
        lay_out_faulty_disc(os.path.join(self.root, "disc"))

    def tearDown(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def run_linux(self, *arguments, disc="disc"):
        env = dict(os.environ, LC_ALL="zh_CN.UTF-8")
        run = subprocess.run([os.environ["TALLIX_CHECK"], *arguments, disc], cwd=self.root, env=env,
                             capture_output=True, timeout=60)
        return run.returncode, run.stdout.decode("utf-8")

    def run_wine(self, *arguments, disc="disc"):
        env = dict(os.environ, TALLIX_WINE_TIMEOUT="240")
        run = subprocess.run([WINE_RUN, os.environ["TALLIX_WINEPREFIX"], os.environ["TALLIX_CHECK_EXE"],
                              *arguments, disc], cwd=self.root, env=env, capture_output=True, timeout=300)
        return run.returncode, run.stdout.decode(CONSOLE_CODE_PAGE).replace("\r\n", "\n")

    def test_same_report_as_the_linux_build(self):
        for arguments in ((), ("--json",)):
            with self.subTest(arguments=arguments):
                linux_status, linux = self.run_linux(*arguments)
                wine_status, wine = self.run_wine(*arguments)
                self.assertEqual(linux_status, 2, linux)
                # Chinese, as the locale asks: "启动器" as it is, or as JSON escapes it.
                self.assertIn("启动器" if not arguments else "\\u542f\\u52a8\\u5668", linux)
                self.assertEqual(wine, linux)
                self.assertEqual(wine_status, linux_status)

    def test_preview_is_the_linux_builds_byte_for_byte(self):
        # The face drawn by Wine's own drawing code through the launcher's, in a window never
        # shown, against ours on the headless display: the same PNG files, every state. On the
        # demo disc, whose buttons lie apart: where a button made from defaults lies over
        # another, as on the faulty disc, the two systems' pointers do not find the same one.
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "lib", "demo_disc.py"),
                        os.path.join(self.root, "demo")], check=True, capture_output=True)
        # On Windows the pointer that reaches the buttons is the author's: it goes back after.
        subprocess.run(["xdotool", "mousemove", "5", "7"], check=True)
        outputs = {}
        for side, run in (("linux", self.run_linux), ("wine", self.run_wine)):
            status, _ = run("--preview", side + ".png", "--preview-states", side, disc="demo")
            self.assertEqual(status, 0, side)
            names = sorted(os.listdir(os.path.join(self.root, side)))
            outputs[side] = {name: open(os.path.join(self.root, side, name), "rb").read() for name in names}
            outputs[side]["face"] = open(os.path.join(self.root, side + ".png"), "rb").read()
        pointer = subprocess.run(["xdotool", "getmouselocation"], check=True, capture_output=True, text=True).stdout
        self.assertTrue(pointer.startswith("x:5 y:7 "), pointer)
        self.assertIn("button1-hover.png", outputs["linux"])
        self.assertEqual(sorted(outputs["wine"]), sorted(outputs["linux"]))
        for name, linux in outputs["linux"].items():
            self.assertEqual(outputs["wine"][name], linux, name)


if __name__ == "__main__":
    for name in ("TALLIX_CHECK_EXE", "TALLIX_WINEPREFIX", "TALLIX_CHECK"):
        if not os.environ.get(name):
            print(f"check_wine.py: {name} is not set")
            sys.exit(2)
    unittest.main(verbosity=2)
