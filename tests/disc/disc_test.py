#!/usr/bin/env python3
"""The disc build of the Linux launcher (scripts/disc-build), as a disc author ships it.

- What it needs from the system: only the C library and the X client libraries, and a C
  library no newer than the oldest one it promises.
- Without a usable display: one line that names the display, a non-zero status, at once. A
  server that turns the first connections away (as a busy one does) is tried again.
- On a system that has none of its libraries and no fonts: a minimal Debian 12 root (made
  once with debootstrap and kept under build/), the disc copied into it, the launcher run
  there under chroot against this test's X display. The face must show, and a tooltip's
  Chinese text must be drawn with the font from the disc's fonts/ folder, exactly as the same
  launcher draws it on this machine, where that font is installed. Started directly, and
  through autorun.sh from a disc that kept no execute bits. And, with no font on the disc,
  the same text from a font that only the system's fontconfig configuration names.

Environment: TALLIX_DISC_DIR (the disc build's output, made with --cjk-font), DISPLAY (for
the chroot tests), TALLIX_DISC_TEST_ROOT (where the Debian root is kept). The chroot tests
need root and are skipped, saying so, without it.
"""

import os
import re
import shutil
import socket
import subprocess
import sys
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "lib"))

import x_session as xs  # noqa: E402
from launcher_e2e import DOCUMENT, EXIT, PROGRAM, Disc, Launcher, background_colour, expected_face  # noqa: E402

DISC_DIR = os.environ.get("TALLIX_DISC_DIR", "")
ROOT = os.environ.get("TALLIX_DISC_TEST_ROOT", "")

# What a Linux desktop is taken to have: the C library, and the X client libraries with what
# they load themselves (libbsd and libmd come with libXdmcp).
C_LIBRARY = {"linux-vdso.so.1", "libc.so.6", "libm.so.6", "libpthread.so.0", "libdl.so.2",
             "librt.so.1", "ld-linux-x86-64.so.2"}
X_CLIENT_LIBRARIES = {"libX11.so.6", "libxcb.so.1", "libXau.so.6", "libXdmcp.so.6",
                      "libbsd.so.0", "libmd.so.0"}
# The newest C library version the disc build may ask for: glibc 2.35 is Ubuntu 22.04's.
NEWEST_GLIBC = (2, 35)
# A display that answers is back well before this; without one the launcher must not wait.
AT_ONCE_SECONDS = 5
TOOLTIP_FACE = (255, 255, 255)  # the themed tooltip's face


def disc_binary():
    return os.path.join(DISC_DIR, "tallix")


class LibrariesTest(unittest.TestCase):
    def test_needs_only_the_c_library_and_the_x_client_libraries(self):
        out = subprocess.run(["ldd", disc_binary()], capture_output=True, text=True,
                             check=True).stdout
        bundle = os.path.join(os.path.realpath(DISC_DIR), "tallix.libs") + os.sep
        for line in out.splitlines():
            m = re.match(r"\s*(\S+)(?: => (\S+))?", line)
            name, path = m.group(1), m.group(2)
            with self.subTest(library=name):
                self.assertNotIn("not found", line)
                if os.path.basename(name) in C_LIBRARY | X_CLIENT_LIBRARIES:
                    continue
                self.assertTrue(path and os.path.realpath(path).startswith(bundle),
                                f"{line.strip()}: neither a system library nor in the bundle")

    def test_asks_for_no_newer_c_library_than_promised(self):
        out = subprocess.run(["objdump", "-T", disc_binary()], capture_output=True, text=True,
                             check=True).stdout
        versions = {tuple(int(p) for p in v.split(".")) for v in re.findall(r"GLIBC_([0-9.]+)", out)}
        self.assertTrue(versions, "no glibc symbol versions found")
        self.assertLessEqual(max(versions), NEWEST_GLIBC,
                             "symbols of a newer glibc: " +
                             ", ".join(sorted(set(re.findall(r"\(GLIBC_2\.(?:3[6-9]|[4-9]\d)\)\s+(\S+)", out)))))


class NoDisplayTest(unittest.TestCase):
    def test_says_which_display_failed_and_ends_at_once(self):
        unused = unused_display_number()
        cases = [
            ("no DISPLAY", None, "tallix: cannot open a display: DISPLAY is not set; "
                                 "Tallix needs a graphical desktop"),
            ("a display number without a server", f":{unused}",
             f"tallix: cannot open display ':{unused}' (DISPLAY); Tallix needs a graphical desktop"),
        ]
        for what, display, message in cases:
            with self.subTest(what):
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                if display is not None:
                    env["DISPLAY"] = display
                started = time.monotonic()
                run = subprocess.run([disc_binary()], env=env, capture_output=True, text=True,
                                     timeout=30)
                elapsed = time.monotonic() - started
                self.assertNotEqual(run.returncode, 0)
                self.assertEqual(run.stderr.splitlines(), [message])
                self.assertEqual(run.stdout, "")
                self.assertLess(elapsed, AT_ONCE_SECONDS, "it waited instead of ending")


def unused_display_number():
    return next(n for n in range(150, 200)
                if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"))


class BusyServer:
    """A display that turns the first `refusals` connections away, as a loaded X server does
    now and then, and passes every later one through to the real display."""

    def __init__(self, number, real_display, refusals):
        self.path = f"/tmp/.X11-unix/X{number}"
        self.real = f"/tmp/.X11-unix/X{real_display.lstrip(':').split('.')[0]}"
        self.refusals = refusals
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(self.path)
        self.listener.listen(16)
        threading.Thread(target=self.serve, daemon=True).start()

    def serve(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            if self.refusals > 0:
                self.refusals -= 1
                client.close()
                continue
            server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            server.connect(self.real)
            for a, b in ((client, server), (server, client)):
                threading.Thread(target=self.pump, args=(a, b), daemon=True).start()

    @staticmethod
    def pump(source, sink):
        try:
            while data := source.recv(65536):
                sink.sendall(data)
        except OSError:
            pass
        for s in (source, sink):
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        # Each direction's reader closes what it read from: both ends are closed once both end.
        source.close()

    def close(self):
        self.listener.close()
        os.unlink(self.path)


class BusyDisplayTest(unittest.TestCase):
    def test_a_connection_turned_away_is_tried_again(self):
        if not xs.display_available():
            self.skipTest("no X display (DISPLAY)")
        number = unused_display_number()
        busy = BusyServer(number, os.environ["DISPLAY"], refusals=2)
        disc = Disc(disc_binary())
        launcher = None
        try:
            os.environ["DISPLAY"], real = f":{number}", os.environ["DISPLAY"]
            try:
                launcher = Launcher(disc)
            finally:
                os.environ["DISPLAY"] = real
            launcher.wait_for_window()
            self.assertEqual(busy.refusals, 0)
        finally:
            if launcher is not None:
                launcher.kill()
            busy.close()
            disc.remove()


class DebianRoot:
    """The minimal Debian 12 root: made once, kept under build/, reused while it is complete.
    Only the X client libraries are added to minbase (a desktop always has them); it has no
    SDL, no FreeType, no fontconfig and no fonts."""

    SUITE = "bookworm"
    EXTRA = ["libx11-6"]

    def __init__(self, path):
        self.path = path
        self.marker = os.path.join(path, ".tallix-test-root")

    def read_marker(self):
        with open(self.marker) as f:
            return f.read()

    def wanted(self):
        return f"{self.SUITE} minbase {' '.join(self.EXTRA)}\n"

    def ensure(self):
        if os.path.exists(self.marker) and self.read_marker() == self.wanted():
            return
        partial = self.path + ".partial"
        shutil.rmtree(partial, ignore_errors=True)
        shutil.rmtree(self.path, ignore_errors=True)
        mirror = os.environ.get("TALLIX_DEBIAN_MIRROR", "http://deb.debian.org/debian")
        subprocess.run(["debootstrap", "--variant=minbase", "--include=" + ",".join(self.EXTRA),
                        self.SUITE, partial, mirror], check=True, stdout=subprocess.DEVNULL,
                       timeout=1800)
        with open(os.path.join(partial, ".tallix-test-root"), "w") as f:
            f.write(self.wanted())
        os.rename(partial, self.path)


class ChrootLauncher(Launcher):
    """The launcher of a disc copied into the root, run there under chroot in a mount
    namespace of its own: the X socket and /proc are bound in for it and vanish with it."""

    def __init__(self, disc, root, command):
        self.disc = disc
        inside = " ".join(command)
        script = (f"mkdir -p '{root}/tmp/.X11-unix' && "
                  f"mount --bind /tmp/.X11-unix '{root}/tmp/.X11-unix' && "
                  f"mount -t proc proc '{root}/proc' && "
                  f"exec chroot '{root}' /usr/bin/env -i DISPLAY='{os.environ['DISPLAY']}' "
                  f"HOME=/root PATH=/usr/bin:/bin {inside}")
        self.proc = subprocess.Popen(["unshare", "--mount", "--propagation", "private",
                                      "sh", "-c", script],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True)
        self.window = None


@unittest.skipUnless(os.geteuid() == 0, "needs root for debootstrap and chroot (id -u is not 0)")
class ChrootTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not xs.display_available():
            raise unittest.SkipTest("no X display (DISPLAY)")
        xs.hold_display()
        cls.root = DebianRoot(ROOT)
        cls.root.ensure()
        for library in ("libSDL2-2.0.so.0", "libfreetype.so.6", "libfontconfig.so.1"):
            found = subprocess.run(["chroot", cls.root.path, "sh", "-c",
                                    f"ls /usr/lib/*/{library} /lib/*/{library} 2>/dev/null"],
                                   capture_output=True, text=True).stdout
            assert not found, f"the test root has {library}: it proves nothing"

    def setUp(self):
        xs.mouse_move(2, 2)
        self.launchers = []
        self.disc = Disc(disc_binary())
        # The rest of what the disc build made goes beside it: autorun.sh and the fonts.
        for entry in os.listdir(DISC_DIR):
            source = os.path.join(DISC_DIR, entry)
            if entry == "tallix":
                continue
            if os.path.isdir(source):
                shutil.copytree(source, os.path.join(self.disc.dir, entry))
            else:
                shutil.copy2(source, os.path.join(self.disc.dir, entry))
        self.inside = os.path.join(self.root.path, "disc")
        shutil.rmtree(self.inside, ignore_errors=True)

    def tearDown(self):
        for launcher in self.launchers:
            launcher.kill()
        self.disc.remove()
        shutil.rmtree(self.inside, ignore_errors=True)

    def copy_disc_in(self, execute_bits):
        shutil.rmtree(self.inside, ignore_errors=True)
        shutil.copytree(self.disc.dir, self.inside, symlinks=True)
        if not execute_bits:
            for folder, _, files in os.walk(self.inside):
                for name in files:
                    path = os.path.join(folder, name)
                    os.chmod(path, os.stat(path).st_mode & ~0o111)

    def start(self, command, execute_bits=True):
        self.copy_disc_in(execute_bits)
        launcher = ChrootLauncher(self.disc, self.root.path, command)
        self.launchers.append(launcher)
        launcher.wait_for_window()
        return launcher

    def assert_face(self, launcher):
        shot = xs.Screenshot()
        origin = launcher.client_origin()
        buttons = [EXIT, PROGRAM, DOCUMENT]
        problem = xs.first_mismatch(shot, origin, expected_face(buttons, {}), 400, 300)
        self.assertIsNone(problem, f"the face: {problem}")

    def tooltip_pixels(self, launcher, button):
        """The tooltip of `button` as (width, height, rows of pixels), once it is shown."""
        pixels = xs.tooltip_pixels(launcher.to_screen(button.solid_point()), launcher.other_windows)
        xs.mouse_move(2, 2)
        return pixels

    def host_tooltip(self):
        """The tooltip of the program button as the same launcher draws it on this machine,
        where the font that the disc carries is installed: the reference for the text's pixels."""
        host_disc = Launcher(self.disc)
        self.launchers.append(host_disc)
        host_disc.wait_for_window()
        tip = self.tooltip_pixels(host_disc, PROGRAM)
        host_disc.kill()
        return tip

    def assert_same_tooltip(self, launcher, host_tip):
        width, height, rows = self.tooltip_pixels(launcher, PROGRAM)
        ink = sum(1 for row in rows[2:-2] for p in row[2:-2] if p != TOOLTIP_FACE)
        self.assertGreater(ink, 40, "the tooltip shows no text")
        self.assertEqual((width, height), host_tip[:2], "the tooltip's size")
        bad = [(x, y) for y in range(height) for x in range(width)
               if rows[y][x] != host_tip[2][y][x]]
        self.assertEqual(bad[:5], [], f"{len(bad)} tooltip pixels differ from this machine's")

    def test_runs_where_none_of_its_libraries_and_no_font_is_installed(self):
        host_tip = self.host_tooltip()
        cases = [
            ("started directly", ["/disc/tallix"], True),
            ("through autorun.sh, from a disc without execute bits", ["sh", "/disc/autorun.sh"], False),
        ]
        for what, command, execute_bits in cases:
            with self.subTest(what):
                launcher = self.start(command, execute_bits)
                self.assert_face(launcher)
                self.assert_same_tooltip(launcher, host_tip)
                launcher.kill()

    def test_finds_a_font_that_only_the_desktops_font_configuration_lists(self):
        # Some systems keep their fonts outside the usual folders and list them in fontconfig's
        # own configuration: the launcher reads that configuration when the usual folders have
        # no font for its texts. Here the disc carries no font, and the desktop's only one is
        # in a folder that only /etc/fonts/fonts.conf names.
        host_tip = self.host_tooltip()

        disc_fonts = os.path.join(self.disc.dir, "fonts")
        self.assertTrue(os.path.isdir(disc_fonts), "the disc build was made without --cjk-font")
        folder = os.path.join(self.root.path, "opt", "desktop-fonts")
        config = os.path.join(self.root.path, "etc", "fonts")
        try:
            shutil.copytree(disc_fonts, folder)
            os.makedirs(config, exist_ok=True)
            with open(os.path.join(config, "fonts.conf"), "w") as f:
                f.write('<?xml version="1.0"?>\n<fontconfig><dir>/opt/desktop-fonts</dir>'
                        '<cachedir>/tmp/fontconfig-cache</cachedir></fontconfig>\n')
            shutil.rmtree(disc_fonts)
            launcher = self.start(["/disc/tallix"])
            self.assert_face(launcher)
            self.assert_same_tooltip(launcher, host_tip)
        finally:
            shutil.rmtree(folder, ignore_errors=True)
            shutil.rmtree(config, ignore_errors=True)


if __name__ == "__main__":
    if not DISC_DIR or not os.path.exists(disc_binary()):
        sys.exit("TALLIX_DISC_DIR must name the output of scripts/disc-build --cjk-font")
    if not ROOT:
        sys.exit("TALLIX_DISC_TEST_ROOT must name where the Debian test root is kept")
    unittest.main(verbosity=2)
