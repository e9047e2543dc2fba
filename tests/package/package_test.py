#!/usr/bin/env python3
"""The Debian package as an author meets it, on a fresh Debian 12 root with nothing of Tallix's.

The root is a copy of the disc stage's minimal one (debootstrap --variant=minbase), the package
installed there with apt-get from Debian alone; then, with no build tree anywhere in the root,
a new disc is laid out, its background imported through the designer's own route, the disc
saved and its image written, and the image must hold the packaged launchers, whose Linux one,
extracted from the image, starts on the X display. Removing the package leaves none of its
files behind.

Environment: TALLIX_PACKAGE (the .deb), TALLIX_DISC_TEST_ROOT (the disc stage's Debian root),
DISPLAY. Needs root (chroot); exits 77 (skipped) without it.
"""

import filecmp
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import zlib

PACKAGE = os.environ.get("TALLIX_PACKAGE", "")
BASE_ROOT = os.environ.get("TALLIX_DISC_TEST_ROOT", "")


def png(width, height, colour):
    raw = b"".join(b"\0" + bytes(colour) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class PackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp(prefix="tallix-package-root-", dir=os.path.dirname(BASE_ROOT))
        subprocess.run(["cp", "-a", BASE_ROOT + "/.", cls.root], check=True)
        shutil.copy(PACKAGE, os.path.join(cls.root, "tmp", os.path.basename(PACKAGE)))
        shutil.copy("/etc/resolv.conf", os.path.join(cls.root, "etc", "resolv.conf"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root, ignore_errors=True)

    def inside(self, command, check=True, timeout=600, **kw):
        """A shell command in the root, in a mount namespace of its own with /proc and the X
        socket bound in."""
        script = (f"mkdir -p '{self.root}/tmp/.X11-unix' && mount --bind /tmp/.X11-unix '{self.root}/tmp/.X11-unix' && "
                  f"mount -t proc proc '{self.root}/proc' && exec chroot '{self.root}' /usr/bin/env -i "
                  f"DISPLAY='{os.environ.get('DISPLAY', '')}' HOME=/root LC_ALL=C.UTF-8 "
                  f"PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive sh -c '{command}'")
        return subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
                              capture_output=True, text=True, check=check, timeout=timeout, **kw)

    def test_installs_makes_an_image_with_its_launchers_and_leaves_nothing(self):
        deb = "/tmp/" + os.path.basename(PACKAGE)
        self.inside("apt-get update -qq && apt-get install -y -qq --no-install-recommends " + deb, timeout=1200)
        files = [f for f in self.inside(f"dpkg -L tallix").stdout.split("\n") if f.startswith("/usr/")]
        self.assertIn("/usr/share/tallix/launchers/tallix", files)
        self.assertRegex(self.inside("tallix-designer --version").stdout, r"^tallix-designer \d+\.\d+")

        # The designer as the page meets it: its address read from what it prints, its token
        # sent in the page's header.
        with open(os.path.join(self.root, "root", "background.png"), "wb") as f:
            f.write(png(320, 200, (20, 60, 120)))
        server = subprocess.Popen(
            ["unshare", "--mount", "--propagation", "private", "sh", "-c",
             f"mount -t proc proc '{self.root}/proc' && exec chroot '{self.root}' /usr/bin/env -i HOME=/root "
             "LC_ALL=C.UTF-8 PATH=/usr/bin:/bin tallix-designer --no-browser --new /root/disc"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True)
        try:
            address = None
            deadline = time.monotonic() + 30
            while address is None and time.monotonic() < deadline:
                line = server.stdout.readline()
                match = re.search(r"(http://127\.0\.0\.1:(\d+))/#token=([0-9a-f]+)", line)
                if match:
                    address = match
            self.assertIsNotNone(address, "the designer printed no address")
            self.assertTrue(os.path.exists(os.path.join(self.root, "root/disc/Config.ini")))
            origin, token = address.group(1), address.group(3)

            def call(path, body, kind="application/json"):
                request = urllib.request.Request(origin + path, data=body, method="POST", headers={
                    "Authorization": f"Bearer {token}", "Origin": origin, "Content-Type": kind})
                with urllib.request.urlopen(request, timeout=60) as answer:
                    return json.loads(answer.read())
            with open(os.path.join(self.root, "root", "background.png"), "rb") as f:
                imported = call("/api/import?item=main&field=background&name=background.png", f.read(),
                                "application/octet-stream")
            self.assertEqual(imported["value"], "Pic\\background.bmp")
            # The exit button's two pictures, without which the image is refused.
            for field, colour in (("normal", (200, 30, 30)), ("hover", (250, 60, 60))):
                call(f"/api/import?item=exit&field={field}&name=exit-{field}.png", png(40, 24, colour),
                     "application/octet-stream")
            saved = call("/api/save", b"{}")
            self.assertFalse(saved["dirty"])
        finally:
            os.killpg(server.pid, 2)
            server.wait(timeout=20)
            server.stdout.close()

        made = self.inside("tallix-designer --image /root/disc.iso /root/disc", check=False)
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        extracted = os.path.join(self.root, "root", "extracted")
        os.makedirs(extracted)
        subprocess.run(["xorriso", "-osirrox", "on", "-indev", os.path.join(self.root, "root", "disc.iso"),
                        "-extract", "/", extracted], check=True, capture_output=True)
        for name in ("tallix", "Tallix.exe", "autorun.sh"):
            self.assertTrue(filecmp.cmp(os.path.join(extracted, name),
                                        os.path.join(self.root, "usr/share/tallix/launchers", name), shallow=False),
                            f"the image's {name} is not the packaged one")
        if os.environ.get("DISPLAY"):
            started = self.inside("cd /root/extracted && (./tallix & pid=$!; sleep 3; kill -0 $pid && kill $pid)",
                                  check=False)
            self.assertEqual(started.returncode, 0, "the image's launcher did not keep running: "
                             + started.stdout + started.stderr)

        self.inside("apt-get remove -y -qq tallix")
        left = [f for f in files if os.path.lexists(os.path.join(self.root, f.lstrip("/")))
                and not os.path.isdir(os.path.join(self.root, f.lstrip("/")))]
        self.assertEqual(left, [], "files of the package outlived its removal")
        self.assertFalse(os.path.exists(os.path.join(self.root, "usr/share/tallix")))


def main():
    if os.geteuid() != 0:
        print("skipped: needs root for chroot")
        sys.exit(77)
    if not (PACKAGE and os.path.exists(PACKAGE) and BASE_ROOT and os.path.isdir(BASE_ROOT)):
        sys.exit("TALLIX_PACKAGE and TALLIX_DISC_TEST_ROOT must name the package and the Debian root")
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
