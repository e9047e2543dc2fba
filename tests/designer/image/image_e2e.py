#!/usr/bin/env python3
"""The disc image as a duplicator gets it, read back with xorriso (no mount is needed), and the
launchers taken from it started on both systems.

- ReadBackTest: every file of the disc is on the image with its bytes and nothing else is but
  the launchers and autorun.inf (the designer's own files are left off); the Chinese names are
  whole in the Joliet tree, which Windows reads; the Linux launcher and autorun.sh are
  executable in the Rock Ridge tree although the launchers' folder gives them no execute bit;
  autorun.inf is as written, and a disc's own one is kept instead; the label comes from the
  folder's name. The disc folder's name holds what a shell would act on, and nothing acts on it.
- LinuxLauncherTest (needs TALLIX_DISC_DIR, the disc build's output, and a display): the Linux
  launcher extracted from the image, with its Rock Ridge modes and nothing else, starts from the
  extracted folder and shows the face that tallix-check --preview draws, pixel for pixel.
- WindowsLauncherTest (needs TALLIX_EXE and a display): Tallix.exe from the image's Joliet tree,
  where the Chinese picture names are what Windows finds, starts under Wine and shows that face.

Environment: TALLIX_IMAGE_COMMAND (the designer's image command), TALLIX_CHECK (tallix-check),
TALLIX_DISC_DIR, TALLIX_EXE and TALLIX_WINEPREFIX. A class whose needs are missing is skipped,
saying so. Classes can be named on the command line: image_e2e.py LinuxLauncherTest.
"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "lib"))

import launcher_e2e as le  # noqa: E402
import x_session as xs  # noqa: E402
from bmpfile import write_bmp, Picture  # noqa: E402

IMAGE_COMMAND = os.environ.get("TALLIX_IMAGE_COMMAND") or os.path.join(
    ROOT, "build", "tests", "designer", "image", "designer_image_command")
CHECK = os.environ.get("TALLIX_CHECK") or os.path.join(ROOT, "build", "tallix-check")
DISC_DIR = os.environ.get("TALLIX_DISC_DIR", "")
TALLIX_EXE = os.environ.get("TALLIX_EXE", "")
WINEPREFIX = os.environ.get("TALLIX_WINEPREFIX") or os.path.join(ROOT, "build-win64", "wine")
WINE_RUN = os.path.join(ROOT, "scripts", "lib", "wine-run")
AUTORUN_SH = os.path.join(ROOT, "scripts", "lib", "disc", "autorun.sh")

# What a shell would do something with, in the disc folder's name: the image command must hand
# it to xorriso as it is.
DISC_NAME = "演示 Disc $(touch PWNED) [1] 'q'"
DEFAULT_LABEL = "DISC_TOUCH_PWNED_1_Q"

BACKGROUND = r"Pic\背景.bmp"
CONFIG_LINES = [
    "; 演示光盘",
    "[MainSet]",
    "ButtonNum=2",
    f"BmpBackgroundPath={BACKGROUND}",
    r"ExitBtnbmp1=Pic\退出1.bmp",
    r"ExitBtnbmp2=Pic\退出2.bmp",
    f"ExitBtnX={le.EXIT.x}",
    f"ExitBtnY={le.EXIT.y}",
    "BntTooltip=退出",
    "[Button1]",
    "BntTooltip=安装",
    r"OpenFilePath=安装\setup.sh",
    r"Buttonbmp1=Pic\安装1.bmp",
    r"Buttonbmp2=Pic\安装2.bmp",
    f"ButtonX={le.PROGRAM.x}",
    f"ButtonY={le.PROGRAM.y}",
    "[Button2]",
    "BntTooltip=说明",
    r"OpenFilePath=说明\读我.txt",
    r"Buttonbmp1=Pic\说明1.bmp",
    r"Buttonbmp2=Pic\说明2.bmp",
    f"ButtonX={le.DOCUMENT.x}",
    f"ButtonY={le.DOCUMENT.y}",
]


def make_disc(parent):
    """The test disc in parent/DISC_NAME: Chinese names for its pictures and folders, the
    background whose colour changes with every pixel, button pictures with see-through holes;
    beside them the designer's own files, which stay off the image. Answers the folder and the
    disc-relative paths (with '/') that the image must hold."""
    disc = os.path.join(parent, DISC_NAME)
    pictures = {
        "Pic/背景.bmp": Picture.from_function(le.BG_WIDTH, le.BG_HEIGHT, le.background_colour),
        "Pic/退出1.bmp": le.EXIT.normal, "Pic/退出2.bmp": le.EXIT.hover,
        "Pic/安装1.bmp": le.PROGRAM.normal, "Pic/安装2.bmp": le.PROGRAM.hover,
        "Pic/说明1.bmp": le.DOCUMENT.normal, "Pic/说明2.bmp": le.DOCUMENT.hover,
    }
    for relative, picture in pictures.items():
        os.makedirs(os.path.dirname(os.path.join(disc, relative)), exist_ok=True)
        write_bmp(os.path.join(disc, relative), picture)
    files = {
        "Config.ini": ("\r\n".join(CONFIG_LINES) + "\r\n").encode("gbk"),
        "安装/setup.sh": b"#!/bin/sh\necho setup\n",
        "说明/读我.txt": "请先阅读。\n".encode("utf-8"),
        "说明/空文件夹/.keep": b"",
    }
    for relative, data in files.items():
        path = os.path.join(disc, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.chmod(os.path.join(disc, "安装", "setup.sh"), 0o755)
    on_image = sorted(list(pictures) + list(files))
    # The designer's: the copy kept while saving and its temporaries, at the root and deeper.
    for relative in ("Config.ini.bak", ".tallix-save-k3J9", "Pic/.tallix-import-Zq1"):
        with open(os.path.join(disc, relative), "wb") as f:
            f.write(b"not for the disc")
    return disc, on_image


def stand_in_launchers(folder, tallix=None, exe=None):
    """A launchers' folder as scripts/disc-build lays it out, every file without execute bits
    (as a copy through a FAT stick leaves them): the image must set them itself. Where no real
    launcher is given, a file of recognisable bytes stands in."""
    os.makedirs(folder, exist_ok=True)
    sources = {"tallix": tallix, "autorun.sh": AUTORUN_SH, "Tallix.exe": exe}
    for name, source in sources.items():
        target = os.path.join(folder, name)
        if source:
            shutil.copyfile(source, target)
        else:
            with open(target, "wb") as f:
                f.write(f"stand-in {name}\n".encode())
        os.chmod(target, 0o644)
    return folder


def make_image(disc, image, launchers, *extra):
    run = subprocess.run([IMAGE_COMMAND, "--image", image, "--launchers", launchers, *extra, disc],
                         capture_output=True, timeout=300, env=dict(os.environ, LC_ALL="C.UTF-8"))
    out = run.stdout.decode("utf-8", "replace") + run.stderr.decode("utf-8", "replace")
    if run.returncode != 0:
        raise AssertionError(f"image command ended with {run.returncode}:\n{out}")
    return out


def xorriso(image, *commands, joliet=False):
    """Runs xorriso on the image; joliet: read the Joliet tree rather than Rock Ridge's."""
    args = ["xorriso", "-no_rc", "-local_charset", "UTF-8"]
    if joliet:
        # -rockridge off still loads Rock Ridge names when reading; this loads Joliet's.
        args += ["-read_fs", "norock"]
    run = subprocess.run(args + ["-indev", image, *commands], capture_output=True, timeout=120,
                         env=dict(os.environ, LC_ALL="C.UTF-8"))
    if run.returncode != 0:
        raise AssertionError(run.stderr.decode("utf-8", "replace"))
    return run.stdout.decode("utf-8")


def image_paths(image, joliet=False):
    """Every path in the image's tree, without the leading '/'."""
    out = xorriso(image, "-find", "/", "--", joliet=joliet)
    return sorted(line.strip("'")[1:] for line in out.splitlines() if line.startswith("'/") and line != "'/'")


def image_modes(image):
    """Each path's mode in the Rock Ridge tree, as ls writes it (-r-xr-xr-x)."""
    modes = {}
    for line in xorriso(image, "-find", "/", "-exec", "lsdl", "--").splitlines():
        if line.endswith("'") and " '/" in line:
            modes[line[line.index(" '/") + 3:-1]] = line.split()[0]
    return modes


def extract(image, folder, joliet=False):
    """The image's files as a system reading it sees them: Rock Ridge's (Linux) with their modes,
    or Joliet's (Windows)."""
    args = ["xorriso", "-no_rc", "-local_charset", "UTF-8", "-osirrox", "on"]
    if joliet:
        args += ["-read_fs", "norock"]
    subprocess.run(args + ["-indev", image, "-extract", "/", folder], check=True,
                   capture_output=True, timeout=300, env=dict(os.environ, LC_ALL="C.UTF-8"))
    return folder


def remove_tree(folder):
    """Removes a folder extracted from a read-only disc, whose folders are not writable."""
    for parent, dirs, _ in os.walk(folder):
        for d in dirs:
            os.chmod(os.path.join(parent, d), 0o755)
    if os.path.isdir(folder):
        os.chmod(folder, 0o755)
    shutil.rmtree(folder, ignore_errors=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Scratch(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="tallix-image-")
        self.addCleanup(remove_tree, self.scratch)

    def path(self, *parts):
        return os.path.join(self.scratch, *parts)


class ReadBackTest(Scratch):
    def test_the_image_holds_the_disc_and_the_launchers_for_both_systems(self):
        disc, on_image = make_disc(self.scratch)
        launchers = stand_in_launchers(self.path("launchers"))
        image = self.path("out", "disc.iso")
        os.makedirs(os.path.dirname(image))
        make_image(disc, image, launchers)
        self.assertEqual(os.listdir(os.path.dirname(image)), ["disc.iso"], "a temporary was left")
        self.assertFalse(any("PWNED" in name for _, dirs, files in os.walk(self.scratch)
                             for name in dirs + files if not name.startswith("演示")),
                         "something ran the disc folder's name")

        added = ["Tallix.exe", "autorun.inf", "autorun.sh", "tallix"]
        # The disc speaks Chinese and the launchers carry no font: the system's goes on the image
        # with its licence, where Debian's fonts-wqy-zenhei is installed.
        system_font = {"fonts/wqy-zenhei.ttc": "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
                       "fonts/wqy-zenhei.copyright": "/usr/share/doc/fonts-wqy-zenhei/copyright",
                       "fonts/GPL-2": "/usr/share/common-licenses/GPL-2"}
        font = all(os.path.exists(source) for source in system_font.values())
        if font:
            added += ["fonts"] + list(system_font)
        folders = sorted({os.path.dirname(p) for p in on_image if "/" in p} | {"说明/空文件夹"})
        expected = sorted(on_image + added + folders)
        rock_ridge = image_paths(image)
        self.assertEqual(rock_ridge, expected)
        # Windows reads these names: the Chinese ones must be there unchanged, not mangled.
        self.assertEqual(image_paths(image, joliet=True), expected)

        tree = extract(image, self.path("extracted"))
        for relative in on_image:
            with self.subTest(file=relative):
                self.assertEqual(read(os.path.join(tree, relative)), read(os.path.join(disc, relative)))
        for name in ("tallix", "autorun.sh", "Tallix.exe"):
            self.assertEqual(read(os.path.join(tree, name)), read(os.path.join(launchers, name)), name)
        for name, source in system_font.items() if font else ():
            self.assertEqual(read(os.path.join(tree, name)), read(source), name)
        self.assertEqual(read(os.path.join(tree, "autorun.inf")),
                         b"[autorun]\r\nopen=Tallix.exe\r\nicon=Tallix.exe\r\n"
                         b"label=" + DEFAULT_LABEL.encode() + b"\r\n")

        modes = image_modes(image)
        for name in ("tallix", "autorun.sh", "安装/setup.sh"):
            self.assertEqual(modes[name], "-r-xr-xr-x", name)
        for name in ("Tallix.exe", "autorun.inf", "Config.ini", "Pic/背景.bmp"):
            self.assertEqual(modes[name], "-r--r--r--", name)
        self.assertIn(f"Volume Id    : {DEFAULT_LABEL}\n", xorriso(image, "-pvd_info"))

    def test_a_disc_with_its_own_autorun_inf_keeps_it(self):
        disc, _ = make_disc(self.scratch)
        own = b"[AutoRun]\r\nopen=Tallix.exe\r\nlabel=\xd1\xdd\xca\xbe\r\n"
        with open(os.path.join(disc, "AutoRun.INF"), "wb") as f:
            f.write(own)
        image = self.path("own.iso")
        make_image(disc, image, stand_in_launchers(self.path("launchers")), "--label", "OWN")
        self.assertEqual([p for p in image_paths(image) if p.lower() == "autorun.inf"], ["AutoRun.INF"])
        self.assertEqual(read(os.path.join(extract(image, self.path("x")), "AutoRun.INF")), own)


class FaceTest(Scratch):
    """The launcher's face on this disc as tallix-check draws it, to compare a run with."""

    def preview(self, disc):
        face = self.path("face.png")
        run = subprocess.run([CHECK, "--preview", face, disc], capture_output=True, timeout=120,
                             env=dict(os.environ, LC_ALL="C"))
        self.assertIn(run.returncode, (0, 1), run.stdout.decode("utf-8", "replace"))
        size = subprocess.run(["identify", "-format", "%w %h", face], check=True, capture_output=True,
                              text=True, timeout=20).stdout.split()
        self.assertEqual([int(n) for n in size], [le.BG_WIDTH, le.BG_HEIGHT])
        return subprocess.run(["convert", face, "-depth", "8", "rgb:-"], check=True,
                              capture_output=True, timeout=20).stdout

    def assert_face(self, run, expected):
        def at(x, y):
            i = (y * le.BG_WIDTH + x) * 3
            return tuple(expected[i:i + 3])
        failure = []

        def matches():
            failure[:] = [xs.first_mismatch(xs.Screenshot(), run.client_origin(), at,
                                             le.BG_WIDTH, le.BG_HEIGHT)]
            return failure[0] is None
        try:
            xs.wait_until(matches, 5, interval=0.2, what="the face")
        except xs.Timeout:
            self.fail(f"the face differs from tallix-check's preview: {failure[0]}")


class ExtractedDisc:
    """A disc folder extracted from the image, in the form the launcher harness starts: the
    program in it, a working folder elsewhere, and a recording opener on PATH."""

    def __init__(self, folder, program, scratch):
        self.dir = folder
        self.binary = os.path.join(folder, program)
        self.root = scratch
        self.bin_dir = os.path.join(scratch, "bin")
        os.makedirs(self.bin_dir, exist_ok=True)
        opener = os.path.join(self.bin_dir, "xdg-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\nexit 0\n")
        os.chmod(opener, 0o755)


class LinuxLauncherTest(FaceTest):
    def setUp(self):
        if not DISC_DIR:
            self.skipTest("no disc build (TALLIX_DISC_DIR; scripts/lib/disc-stage makes it)")
        if not xs.display_available():
            self.skipTest("no X display (DISPLAY)")
        super().setUp()
        xs.mouse_move(2, 2)

    def test_the_linux_launcher_from_the_image_starts_and_shows_the_face(self):
        disc, _ = make_disc(self.scratch)
        launchers = stand_in_launchers(self.path("launchers"), tallix=os.path.join(DISC_DIR, "tallix"))
        if os.path.isdir(os.path.join(DISC_DIR, "fonts")):
            shutil.copytree(os.path.join(DISC_DIR, "fonts"), os.path.join(launchers, "fonts"))
        image = self.path("disc.iso")
        make_image(disc, image, launchers)
        tree = extract(image, self.path("extracted"))
        program = os.path.join(tree, "tallix")
        self.assertTrue(os.stat(program).st_mode & stat.S_IXUSR, "no execute bit from Rock Ridge")
        # The Chinese font for systems without one goes with the launcher.
        fonts = os.path.join(launchers, "fonts")
        if os.path.isdir(fonts):
            self.assertEqual(sorted(os.listdir(os.path.join(tree, "fonts"))), sorted(os.listdir(fonts)))

        run = le.Launcher(ExtractedDisc(tree, "tallix", self.scratch))
        self.addCleanup(run.kill)
        run.wait_for_window()
        self.assert_face(run, self.preview(disc))


class WindowsLauncherTest(FaceTest):
    def setUp(self):
        if not TALLIX_EXE:
            self.skipTest("no Tallix.exe (TALLIX_EXE; the Windows stage gives it)")
        if not xs.display_available():
            self.skipTest("no X display (DISPLAY)")
        super().setUp()
        xs.mouse_move(2, 2)

    def test_tallix_exe_from_the_joliet_tree_starts_under_wine_and_shows_the_face(self):
        sys.path.insert(0, os.path.join(ROOT, "tests", "windows"))
        import wine_e2e  # noqa: E402
        disc, _ = make_disc(self.scratch)
        image = self.path("disc.iso")
        make_image(disc, image, stand_in_launchers(self.path("launchers"), exe=TALLIX_EXE))
        tree = extract(image, self.path("extracted"), joliet=True)

        run = wine_e2e.WineLauncher(ExtractedDisc(tree, "Tallix.exe", self.scratch), WINEPREFIX)
        self.addCleanup(run.kill)
        run.wait_for_window()
        self.assert_face(run, self.preview(disc))


if __name__ == "__main__":
    if xs.display_available():
        xs.hold_display()
    unittest.main(verbosity=2)
