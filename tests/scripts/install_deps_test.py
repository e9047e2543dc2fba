#!/usr/bin/env python3
"""scripts/install-deps against stubs of apt-get, dpkg-query, id and sudo.

Every package reads as missing. The stub apt-get writes down each call with the environment it
got, and on an install writes status lines to the descriptor that APT::Status-Fd names, in the
form apt 2.6 writes them: downloads, then each package unpacked and set up, one of them with its
architecture. The stub sudo starts its command as sudo does, with a fresh environment and with
no descriptor beyond the standard three. PATH holds only the stubs and the few real tools the
script runs, so nothing reaches the machine's own apt or sudo.
"""

import json
import os
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCRIPT = os.path.join(ROOT, "scripts", "install-deps")

STATUS_LINES = """\
dlstatus:1:0.0000:Retrieving file 1 of 2
dlstatus:1:0.0000:Retrieving file 1 of 2
dlstatus:2:40.2446:Retrieving file 2 of 2
pmstatus:dpkg-exec:0.0000:Running dpkg
pmstatus:libxdo3:0.0000:Preparing libxdo3 (amd64)
pmstatus:libxdo3:11.1111:Unpacking libxdo3 (amd64)
pmstatus:libxdo3:22.2222:Installing libxdo3 (amd64)
pmstatus:libfoo:i386:22.2222:Preparing libfoo:i386 (i386)
pmstatus:libfoo:i386:33.3333:Unpacking libfoo:i386 (i386)
pmstatus:xdotool:44.4444:Unpacking xdotool (amd64)
pmstatus:libxdo3:55.5556:Configuring libxdo3 (amd64)
pmstatus:libxdo3:66.6667:Installed libxdo3 (amd64)
pmstatus:libfoo:i386:77.7778:Installed libfoo:i386 (i386)
pmstatus:xdotool:88.8889:Installed xdotool (amd64)
"""

APT_GET = r"""#!/usr/bin/env python3
import json, os, sys
args = sys.argv[1:]
with open(CALLS, "a") as f:
    f.write(json.dumps({"args": args, "frontend": os.environ.get("DEBIAN_FRONTEND"),
                        "lc_all": os.environ.get("LC_ALL")}) + "\n")
if "-s" in args:
    print("Inst libxdo3 (1 Debian)\nInst libfoo:i386 (1 Debian)\nInst xdotool (1 Debian)")
    sys.exit(0)
if "update" in args:
    sys.exit(0)
print("apt's own chatter, which nobody asked for")
fds = [a.split("=", 1)[1] for a in args if a.startswith("APT::Status-Fd=")]
if fds:
    os.write(int(fds[0]), STATUS.encode())
sys.exit(FAIL)
"""

SUDO = """#!/bin/sh
[ "$1" = -v ] && exit 0
exec 3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-
exec env -i PATH="$PATH" "$@"
"""


class InstallDepsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="tallix-install-deps-")
        self.bin = os.path.join(self.dir, "bin")
        os.makedirs(self.bin)
        self.calls_file = os.path.join(self.dir, "calls")
        for tool in ("bash", "sh", "env", "grep", "python3"):
            os.symlink(shutil.which(tool), os.path.join(self.bin, tool))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def stub(self, name, text):
        path = os.path.join(self.bin, name)
        with open(path, "w") as f:
            f.write(text)
        os.chmod(path, 0o755)

    def run_script(self, *args, uid=0, sudo=False, apt_status=0):
        self.stub("dpkg-query", "#!/bin/sh\nexit 1\n")
        self.stub("id", f"#!/bin/sh\necho {uid}\n")
        self.stub("apt-get", APT_GET.replace("CALLS", repr(self.calls_file))
                  .replace("STATUS", repr(STATUS_LINES)).replace("FAIL", str(apt_status)))
        if sudo:
            self.stub("sudo", SUDO)
        return subprocess.run([shutil.which("bash"), SCRIPT, *args], capture_output=True,
                              text=True, timeout=60, env={"PATH": self.bin})

    def calls(self):
        if not os.path.exists(self.calls_file):
            return []
        with open(self.calls_file) as f:
            return [json.loads(line) for line in f]

    def test_progress_reaches_the_caller_as_root_and_through_sudo(self):
        for name, uid, sudo in [("root", 0, False), ("a user with sudo", 1000, True)]:
            with self.subTest(name):
                result = self.run_script("--progress", "designer", uid=uid, sudo=sudo)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = result.stdout.splitlines()
                self.assertTrue(lines[0].startswith("install-deps: installing libcpp-httplib-dev"))
                self.assertEqual(lines[1:], [
                    "install-deps: updating the package lists",
                    "install-deps: downloading 1/2",
                    "install-deps: downloading 2/2",
                    "install-deps: unpacking 1/3",
                    "install-deps: unpacking 2/3",
                    "install-deps: unpacking 3/3",
                    "install-deps: setting up 1/3",
                    "install-deps: setting up 2/3",
                    "install-deps: setting up 3/3",
                ])
                install = [c for c in self.calls() if "install" in c["args"] and "-s" not in c["args"]]
                self.assertEqual(len(install), 1)
                # Through sudo as well: it starts apt-get with a fresh environment.
                self.assertEqual(install[0]["frontend"], "noninteractive")
                self.assertEqual(install[0]["lc_all"], "C.UTF-8")
                os.remove(self.calls_file)

    def test_the_browser_comes_without_recommended_packages(self):
        for args in [("test",), ("--progress", "test")]:
            with self.subTest(args):
                result = self.run_script(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                installs = [c["args"] for c in self.calls()
                            if "install" in c["args"] and "-s" not in c["args"]]
                self.assertEqual(len(installs), 2, installs)
                self.assertIn("clang", installs[0])
                self.assertNotIn("--no-install-recommends", installs[0])
                self.assertIn("--no-install-recommends", installs[1])
                self.assertIn("chromium", installs[1])
                self.assertNotIn("chatter", result.stdout)
                os.remove(self.calls_file)

    def test_without_root_or_sudo_it_names_the_packages_and_installs_nothing(self):
        result = self.run_script("designer", uid=1000)
        self.assertEqual(result.returncode, 1)
        self.assertIn("needs root or sudo", result.stderr)
        self.assertIn("libcpp-httplib-dev nlohmann-json3-dev libpng-dev libjpeg62-turbo-dev "
                      "xorriso", result.stderr)
        self.assertNotIn("command not found", result.stderr)
        self.assertEqual(self.calls(), [])

    def test_a_failed_install_fails_the_script(self):
        for args in [("designer",), ("--progress", "designer")]:
            with self.subTest(args):
                result = self.run_script(*args, apt_status=100)
                self.assertNotEqual(result.returncode, 0, result.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
