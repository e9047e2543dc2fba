#!/usr/bin/python3
"""Tallix Designer's page in a real Chromium, and the real launcher on what it saved.

The demo disc is laid out in a scratch folder, tallix-designer serves it, and Selenium uses
the page as an author does: pointer drags, typing (Chinese too), the toolbar and the keys.
What the page saved is then started with the real launcher on the X display, whose window must
show, pixel for pixel, the face the page showed, and whose tooltip must carry the typed text.

Environment: TALLIX_DESIGNER (the server), TALLIX_BINARY (the launcher). Needs DISPLAY for
the launcher, Chromium with its driver, and Debian's Selenium (this file runs under Debian's
own /usr/bin/python3); exits 77 (skipped) without them.
"""

import base64
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import types
import unittest
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "scripts", "lib"))

import launcher_e2e as le  # noqa: E402
import x_session as xs  # noqa: E402

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:  # told in main(): the tests are skipped
    webdriver = None

CHROMIUM = "/usr/bin/chromium"
# npm's axe-core, as scripts/install-deps test puts it (AXE_CORE overrides).
AXE_CORE = os.environ.get("AXE_CORE") or "/usr/local/lib/tallix-test/node_modules/axe-core/axe.min.js"
CHROMEDRIVER = "/usr/bin/chromedriver"
WAIT = 15  # seconds for anything the page or the server does; generous for a loaded machine

# The demo disc's first two buttons (scripts/lib/demo_disc.py): 220 x 48 pictures.
BUTTON1_AT = (40, 160)
BUTTON_SIZE = (220, 48)
NEW_TOOLTIP = "欢迎安装新版演示"


def skip(reason):
    print(f"skipped: {reason}")
    sys.exit(77)


def lay_out_demo_disc(parent, launcher_binary):
    """The demo disc in `parent`/disc with the launcher beside its Config.ini, and a folder of
    stand-ins for the desktop's opener, so that nothing a test hovers opens anything."""
    disc = os.path.join(parent, "disc")
    subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "lib", "demo_disc.py"), disc],
                   check=True, timeout=120)
    shutil.copy2(launcher_binary, os.path.join(disc, "tallix"))
    bin_dir = os.path.join(parent, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    opener = os.path.join(bin_dir, "xdg-open")
    with open(opener, "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(opener, 0o755)
    return types.SimpleNamespace(dir=disc, root=parent, bin_dir=bin_dir,
                                 binary=os.path.join(disc, "tallix"),
                                 config=os.path.join(disc, "Config.ini"))


def _write_png(path, width, height, pixel_at, colour_type):
    """An 8-bit PNG of `colour_type` (2: RGB, 6: RGBA) whose pixel (x, y) is pixel_at(x, y), made
    without any imaging library."""
    raw = b"".join(b"\0" + b"".join(bytes(pixel_at(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def write_png(path, width, height, colour_at):
    """An 8-bit RGB PNG whose pixel (x, y) is colour_at(x, y)."""
    _write_png(path, width, height, colour_at, 2)


def write_rgba_png(path, width, height, rgba_at):
    """An 8-bit RGBA PNG whose pixel (x, y) is rgba_at(x, y)."""
    _write_png(path, width, height, rgba_at, 6)


def read_config(path):
    """Config.ini as {section name lower-cased: {key lower-cased: value}}, code page 936."""
    sections, current = {}, None
    with open(path, "rb") as f:
        text = f.read().decode("gbk")
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and "]" in line:
            current = sections.setdefault(line[1:line.index("]")].lower(), {})
        elif "=" in line and current is not None:
            key, value = line.split("=", 1)
            current.setdefault(key.strip().lower(), value.strip())
    return sections


def axe_violations(browser, what):
    """axe-core's WCAG 2.1 A and AA violations of the page as it is now, each with `what`."""
    with open(AXE_CORE, encoding="utf-8") as f:
        browser.execute_script(f.read())
    found = browser.execute_async_script("""
        const done = arguments[arguments.length - 1];
        axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa']}})
          .then((r) => done(r.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`)),
                (e) => done([String(e)]));
    """)
    return [f"{what}: {v}" for v in found]


class Designer:
    """tallix-designer serving a disc; its address read from what it prints."""

    ADDRESS = re.compile(r"http://(?:127\.0\.0\.1|localhost):\d+/\S*token=[0-9A-Za-z_-]+")

    def __init__(self, binary, disc_dir, opener_dir=None, state_home=None, launchers=None):
        """`opener_dir`: a folder whose xdg-open stands in for the desktop's; without it the
        designer opens no browser. `state_home`: where its journals go."""
        env = dict(os.environ)
        # New discs made in the page go beside the disc's scratch folder, not to ~/Tallix.
        env["TALLIX_DISCS"] = os.path.join(os.path.dirname(os.path.abspath(disc_dir)), "discs")
        if state_home is not None:
            env["XDG_STATE_HOME"] = state_home
        if launchers is not None:
            env["TALLIX_LAUNCHERS"] = launchers
        if opener_dir is None:
            command = [binary, "--no-browser", disc_dir]
        else:
            command = [binary, disc_dir]
            env["PATH"] = opener_dir + os.pathsep + os.environ.get("PATH", "")
        self.proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     start_new_session=True, env=env)
        self.lines = []
        self.address = None
        self.reader = None
        found = threading.Event()

        def read():
            # Read to the end, so that a chatty server never blocks on a full pipe.
            for raw in self.proc.stdout:
                line = raw.decode("utf-8", "replace")
                self.lines.append(line)
                match = self.ADDRESS.search(line)
                if match and self.address is None:
                    self.address = match.group(0)
                    found.set()
            found.set()

        self.reader = threading.Thread(target=read, daemon=True)
        self.reader.start()
        if not found.wait(WAIT) or self.address is None:
            self.stop()
            raise AssertionError(f"tallix-designer printed no address: {''.join(self.lines)!r}")

    def stop(self):
        if self.proc.poll() is None:
            # Ctrl+C is how an author ends it.
            os.killpg(self.proc.pid, signal.SIGINT)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(self.proc.pid, signal.SIGKILL)
                self.proc.wait(timeout=10)
        if self.reader is not None:
            self.reader.join(timeout=10)
        self.proc.stdout.close()


def start_browser(profile, language="en-US"):
    """Chromium with `language` as the browser's language (the page's words follow it)."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}",
                     "--window-size=1280,900", "--force-device-scale-factor=1", f"--lang={language}"):
        options.add_argument(argument)
    primary = language.split("-")[0]
    options.add_experimental_option("prefs", {"intl.accept_languages": f"{language},{primary}"})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


class DesignerPage(unittest.TestCase):
    """The demo disc served, the page open on it, and what a test does with both."""
    designer_binary = None
    launcher_binary = None

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="tallix-designer-page-")
        self.disc = lay_out_demo_disc(os.path.join(self.scratch, "design"), self.launcher_binary)
        self.addCleanup(shutil.rmtree, self.scratch, True)
        launchers = os.path.join(self.scratch, "launchers")
        os.makedirs(launchers)
        shutil.copy2(self.launcher_binary, os.path.join(launchers, "tallix"))
        self.designer = Designer(self.designer_binary, self.disc.dir, state_home=os.path.join(self.scratch, "state"),
                                 launchers=launchers)
        self.addCleanup(self.designer.stop)
        self.browser = start_browser(os.path.join(self.scratch, "profile"))
        self.addCleanup(self.browser.quit)
        self.browser.get(self.designer.address)
        self.wait_for(lambda: self.page("return document.body.dataset.ready === 'true'"),
                      "the page to open the disc")
        self.assertEqual(self.visible_problem(), "", "the page opened with a problem shown")
        self.launchers = []
        self.addCleanup(self.kill_launchers)

    def kill_launchers(self):
        for launcher in self.launchers:
            launcher.kill()

    # ---- the page --------------------------------------------------------------------------

    def page(self, script, *args):
        return self.browser.execute_script(script, *args)

    def wait_for(self, condition, what, timeout=WAIT):
        deadline = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                logs = "\n".join(str(e) for e in self.browser.get_log("browser"))
                self.fail(f"timed out waiting for {what}; browser log:\n{logs}")
            time.sleep(0.05)

    def server_state(self):
        """The state as the server has it now, asked through the page's own session."""
        return self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const token = sessionStorage.getItem('tallix-designer-token');
            fetch('api/state', {cache: 'no-store', headers: {Authorization: `Bearer ${token}`}})
                .then((r) => r.json()).then(done, (e) => done(String(e)));
        """)

    def settled(self):
        """Waits until the page has no request on its way; returns the server's state."""
        self.wait_for(lambda: self.page("return document.body.dataset.busy === 'false'"),
                      "the page's changes to be answered")
        return self.server_state()

    def button(self, state, number):
        return next(b for b in state["buttons"] if b["number"] == number)

    def el(self, css):
        return self.browser.find_element(By.CSS_SELECTOR, css)

    def outline(self, item):
        return self.el(f".outline[data-item='{item}']")

    def keys(self, *sequence, modifier=None):
        chain = ActionChains(self.browser)
        if modifier:
            chain.key_down(modifier)
        chain.send_keys(*sequence)
        if modifier:
            chain.key_up(modifier)
        chain.perform()

    def ctrl(self, key):
        self.keys(key, modifier=Keys.CONTROL)

    def drag(self, element, dx, dy, steps=4, free=False, release=True):
        """Presses on the element's middle, moves in steps (the way a hand does), releases.
        `free`: with Alt held, which places the button without snapping it. Without `release`,
        the button and Alt stay held for the caller to let go of."""
        chain = ActionChains(self.browser)
        if free:
            chain.key_down(Keys.ALT)
        chain.move_to_element(element).click_and_hold()
        done_x = done_y = 0
        for i in range(1, steps + 1):
            step_x, step_y = dx * i // steps - done_x, dy * i // steps - done_y
            chain.move_by_offset(step_x, step_y)
            done_x, done_y = done_x + step_x, done_y + step_y
        if release:
            chain.release()
            if free:
                chain.key_up(Keys.ALT)
        chain.perform()

    def type_into(self, css, text):
        field = self.el(css)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text)
        return field

    def visible_problem(self):
        return self.page("const b = document.getElementById('banner');"
                         "return b.hidden ? '' : document.getElementById('banner-text').textContent;")

    def shown_face(self):
        """The face the page shows (its canvas, composed of the server's tiles), as a PNG data address."""
        return self.page("const c = document.getElementById('face-canvas');"
                         "return c.hidden || !c.width ? null : c.toDataURL('image/png');")

    def image_to_file(self, src, name):
        prefix = "data:image/png;base64,"
        self.assertTrue(src and src.startswith(prefix), f"{name}: not a PNG data address")
        path = os.path.join(self.scratch, name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(src[len(prefix):]))
        return path

    # ---- the launcher ------------------------------------------------------------------------

    def start_launcher(self, disc):
        xs.mouse_move(2, 2)  # away from where the window will be
        launcher = le.Launcher(disc)
        self.launchers.append(launcher)
        launcher.wait_for_window()
        return launcher

    def assert_screen_shows(self, launcher, png, what):
        """The launcher's client area equals the picture, but for what its own tooltip covers."""
        width, height, expected = xs.png_pixels(png)
        failure = [None, None]

        def matches():
            failure[0], failure[1] = xs.mismatch_outside_windows(
                launcher.other_windows, launcher.client_origin(), xs.rgb_at(width, expected),
                width, height)
            return failure[0] is None

        geometry = launcher.geometry()
        self.assertEqual((geometry.width - 2 * le.FRAME, geometry.height - 2 * le.FRAME),
                         (width, height), f"{what}: the window's client area against the picture")
        try:
            xs.wait_until(matches, 5, interval=0.2, what=what)
        except xs.Timeout:
            saved = os.path.join(tempfile.gettempdir(), "tallix-designer-page-screen.png")
            failure[1].save_png(saved)
            shutil.copy(png, os.path.join(tempfile.gettempdir(), "tallix-designer-page-expected.png"))
            self.fail(f"{what}: {failure[0]} (screen saved to {saved})")

    def tooltip_of(self, launcher, point):
        """Rests the pointer on a point of the face; returns the tooltip that opens there as
        (width, height, rows of pixels)."""
        return xs.tooltip_pixels(launcher.to_screen(point), launcher.other_windows)



class DesignerPageTest(DesignerPage):

    def test_designed_disc_is_what_the_launcher_shows(self):
        # Drag the first button 37 px right and 12 down, placed freely: one step of history,
        # undone and redone whole.
        self.drag(self.outline("button1"), 37, 12, free=True)
        moved = (BUTTON1_AT[0] + 37, BUTTON1_AT[1] + 12)
        state = self.settled()
        self.assertEqual((self.button(state, 1)["x"], self.button(state, 1)["y"]), moved)
        self.assertEqual(self.page("return document.activeElement.id"), "face",
                         "the face did not take the keyboard")
        self.ctrl("z")
        state = self.settled()
        self.assertEqual((self.button(state, 1)["x"], self.button(state, 1)["y"]), BUTTON1_AT,
                         "one undo does not take the whole drag back")
        self.ctrl("y")
        state = self.settled()
        self.assertEqual((self.button(state, 1)["x"], self.button(state, 1)["y"]), moved)
        self.assertEqual((self.el("#field-x").get_attribute("value"),
                          self.el("#field-y").get_attribute("value")), tuple(map(str, moved)))

        # A new Chinese tooltip for it, committed by going to the toolbar; then a copy of
        # the second button added, the third deleted, and that deletion undone.
        self.type_into("#field-tooltip", NEW_TOOLTIP)
        self.el(".item[data-item='button2']").click()
        self.el("#add").click()
        state = self.settled()
        self.assertEqual(self.button(state, 1)["tooltip"], NEW_TOOLTIP)
        self.assertEqual(len(state["buttons"]), 4)
        added = self.button(state, 4)
        self.assertEqual((added["tooltip"], added["normal"]), ("阅读说明文件", r"pic\readme1.bmp"))
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"),
                         "button4", "the added button is not the one selected")
        self.outline("button3").click()
        self.el("#delete").click()
        state = self.settled()
        self.assertEqual([b["tooltip"] for b in state["buttons"]],
                         [NEW_TOOLTIP, "阅读说明文件", "阅读说明文件"])
        self.ctrl("z")
        state = self.settled()
        self.assertEqual([b["tooltip"] for b in state["buttons"]],
                         [NEW_TOOLTIP, "阅读说明文件", "浏览光盘内容", "阅读说明文件"])
        self.assertTrue(self.page("return !document.getElementById('unsaved').hidden"),
                        "no unsaved-changes mark")

        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"),
                      "the unsaved-changes mark to go after saving")
        config = read_config(self.disc.config)
        self.assertEqual(config["mainset"]["buttonnum"], "4")
        self.assertEqual((config["button1"]["buttonx"], config["button1"]["buttony"],
                          config["button1"]["bnttooltip"]), (str(moved[0]), str(moved[1]), NEW_TOOLTIP))
        self.assertEqual(config["button3"]["bnttooltip"], "浏览光盘内容")
        with open(self.disc.config, "rb") as f:
            self.assertTrue(f.read().startswith(b"; Tallix demo disc\r\n"), "the file's comment was lost")

        face = self.image_to_file(self.shown_face(), "face.png")
        # The first button lit, as the page shows it, with its tooltip beside it.
        self.el(".item[data-item='button1']").click()
        self.el("#hover-toggle").click()
        self.wait_for(lambda: self.page("return !document.getElementById('face-image').hidden"), "the lit face")
        self.assertEqual(self.el("#hover-tip").text, NEW_TOOLTIP)
        lit = self.image_to_file(self.el("#face-image").get_attribute("src"), "button1-hover.png")

        # The launcher on the saved disc: the same face, the same lit button, the new tooltip.
        launcher = self.start_launcher(self.disc)
        self.assert_screen_shows(launcher, face, "the launcher's face")
        middle = (moved[0] + BUTTON_SIZE[0] // 2, moved[1] + BUTTON_SIZE[1] // 2)
        tooltip = self.tooltip_of(launcher, middle)
        self.assert_screen_shows(launcher, lit, "the launcher's first button lit")
        launcher.kill()

        # The reference: a disc whose file was given the same text by hand.
        reference = lay_out_demo_disc(os.path.join(self.scratch, "reference"), self.launcher_binary)
        with open(reference.config, "rb") as f:
            text = f.read()
        with open(reference.config, "wb") as f:
            f.write(text.replace("安装演示程序".encode("gbk"), NEW_TOOLTIP.encode("gbk")))
        expected = self.tooltip_of(self.start_launcher(reference),
                                   (BUTTON1_AT[0] + BUTTON_SIZE[0] // 2, BUTTON1_AT[1] + BUTTON_SIZE[1] // 2))
        self.assertEqual(tooltip[:2], expected[:2], "the tooltip's size")
        bad = [(x, y) for y in range(tooltip[1]) for x in range(tooltip[0])
               if tooltip[2][y][x] != expected[2][y][x]]
        self.assertEqual(bad[:5], [], f"{len(bad)} pixels of the tooltip differ from the text's own")

    def import_background_and_launch(self, disc, pictures):
        """Imports a new background through the page's field, saves, and checks that the page's
        face and then the launcher's window on the saved disc show it. `pictures`: the disc's
        picture folder, as it spells it."""
        # Three colours in blocks, none of them white (the see-through colour), smaller than
        # the demo's background so that the window must take the new size.
        size = (320, 200)
        green, blue, red = (0, 160, 0), (20, 40, 200), (200, 30, 30)

        def colour(x, y):
            return green if x < 160 and y < 100 else blue if x >= 160 else red
        picture = os.path.join(self.scratch, "Sunrise Menu.png")
        write_png(picture, *size, colour)
        before = self.shown_face()
        self.el(".item[data-item='main']").click()
        self.el("input[data-import-for='background']").send_keys(picture)
        state = self.settled()
        value = pictures + "\\sunrise_menu.bmp"
        self.assertEqual(state["main"]["background"], value)
        self.assertEqual((state["face"]["width"], state["face"]["height"]), size)
        self.assertTrue(os.path.isfile(os.path.join(disc.dir, pictures, "sunrise_menu.bmp")))
        self.wait_for(lambda: self.shown_face() != before, "the new face")
        self.wait_for(lambda: self.el("#field-background").get_attribute("value") == value,
                      "the background field to name the imported picture")
        face = self.image_to_file(self.shown_face(), "imported-face.png")
        width, height, pixels = xs.png_pixels(face)
        self.assertEqual((width, height), size)
        for x, y in ((20, 20), (200, 20), (20, 130)):  # clear of the buttons
            i = (y * width + x) * 3
            self.assertEqual(tuple(pixels[i:i + 3]), colour(x, y), f"the face at {x}, {y}")

        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"),
                      "the unsaved-changes mark to go after saving")
        self.assertEqual(read_config(disc.config)["mainset"]["bmpbackgroundpath"], value)
        self.assert_screen_shows(self.start_launcher(disc), face, "the launcher with the imported background")

    def test_new_disc_made_in_the_page_is_designed_there_from_its_background(self):
        self.el("#new-disc").click()
        self.type_into("#new-disc-name", "fresh")
        self.browser.execute_script("document.getElementById('new-disc-design').value = ''")
        self.el("#new-disc-make").click()
        # The page starts again on the new disc, its background's field the first thing asked.
        self.wait_for(lambda: self.page("return document.title.startsWith('fresh') && "
                                        "document.body.dataset.ready === 'true'"),
                      "the page to open the new disc")
        self.assertEqual(self.page("return document.activeElement.id"), "field-background")
        state = self.server_state()
        self.assertEqual((state["disc"], state["buttons"], state["dirty"]), ("fresh", [], False))
        folder = os.path.join(self.disc.root, "discs", "fresh")
        shutil.copy2(self.launcher_binary, os.path.join(folder, "tallix"))
        fresh = types.SimpleNamespace(dir=folder, root=self.disc.root, bin_dir=self.disc.bin_dir,
                                      binary=os.path.join(folder, "tallix"),
                                      config=os.path.join(folder, "Config.ini"))
        self.import_background_and_launch(fresh, "Pic")
        # The new disc's hint is gone once its background is there: the line says what was done.
        self.assertNotIn("background picture first", self.el("#status").text)

    def test_try_starts_the_real_launcher_on_the_disc_as_saved_and_names_what_is_not(self):
        self.outline("button1").click()
        self.keys(Keys.ARROW_RIGHT)
        self.settled()
        tried = self.browser.execute_async_script("""
            const done = arguments[arguments.length - 1];
            document.getElementById('try').click();
            setTimeout(() => done(document.getElementById('banner-text').textContent), 1500);
        """)
        self.assertIn("unsaved changes are not in it", tried)
        self.assertIn("Started the launcher", self.el("#status").text)
        # The launcher's window, of the saved disc's face: the demo's 640 x 400, in the frame the
        # launcher sizes itself with (its picture's size and 6 more each way).
        launcher = None
        for pid in map(int, subprocess.run(["pgrep", "-x", "tallix"], capture_output=True, text=True).stdout.split()):
            try:
                if "/try-" in os.readlink(f"/proc/{pid}/exe"):
                    launcher = pid
            except OSError:
                pass
        self.assertIsNotNone(launcher, "no launcher started from a trial folder")
        self.launchers.append(types.SimpleNamespace(kill=lambda: os.kill(launcher, signal.SIGTERM)))
        windows = xs.visible_windows(launcher, timeout=WAIT)
        self.assertTrue(windows, "the tried launcher shows no window")
        sizes = [(g.width, g.height) for g in map(xs.window_geometry, windows)]
        self.assertIn((646, 406), sizes)
        with open(self.disc.config, "rb") as f:
            self.assertNotIn(b"ButtonX=41", f.read(), "Try saved the disc")

    def test_new_disc_over_unsaved_changes_saves_them_first_on_the_authors_word(self):
        self.outline("button1").click()
        self.keys(Keys.ARROW_RIGHT)
        self.settled()
        self.el("#new-disc").click()
        self.assertEqual(self.el("#new-disc-make").text, "Save and make the new disc")
        self.assertIn("unsaved changes", self.el("#new-disc-done").text)
        self.type_into("#new-disc-name", "second")
        self.el("#new-disc-make").click()
        self.wait_for(lambda: self.page("return document.title.startsWith('second') && "
                                        "document.body.dataset.ready === 'true'"), "the new disc")
        self.assertEqual(read_config(self.disc.config)["button1"]["buttonx"], str(BUTTON1_AT[0] + 1),
                         "the change was not saved before the new disc")

    def test_pickers_offer_what_a_field_can_take(self):
        self.outline("button1").click()
        self.wait_for(lambda: self.page("return document.querySelector('select.choose') && "
                                        "document.querySelector('select.choose').options.length > 1"), "the files")
        opens = self.page("return [...document.querySelector('select.choose').options].map((o) => o.value)")
        self.assertIn("setup\\setup.sh", opens)
        for menu_file in ("Config.ini", "tallix", "pic\\", "pic\\background.bmp"):
            self.assertNotIn(menu_file, opens)
        pictures = self.page("return [...document.getElementById('field-normal').options].map((o) => o.value)")
        self.assertIn("pic\\install1.bmp", pictures)
        self.assertNotIn("pic\\background.bmp", pictures)

    def test_zoomed_in_a_drag_moves_the_button_by_face_pixels_and_fit_shows_it_whole(self):
        self.assertEqual(self.el("#zoom-actual").text, "100%", "the demo's face fits at its real size")
        self.el("#zoom-in").click()
        self.el("#zoom-in").click()
        self.assertEqual(self.el("#zoom-actual").text, "200%")
        width = self.page("return document.getElementById('face').getBoundingClientRect().width")
        self.assertAlmostEqual(width, 1280, delta=2)
        self.drag(self.outline("button1"), 40, 20)
        state = self.settled()
        self.assertEqual((self.button(state, 1)["x"], self.button(state, 1)["y"]),
                         (BUTTON1_AT[0] + 20, BUTTON1_AT[1] + 10))
        self.el("#zoom-fit").click()
        rect = self.page("const f = document.getElementById('face').getBoundingClientRect(); "
                         "const s = document.getElementById('stage').getBoundingClientRect(); "
                         "return [f.left >= s.left, f.right <= s.right, f.top >= s.top, f.bottom <= s.bottom]")
        self.assertEqual(rect, [True, True, True, True], "the fitted face is not whole in the window")

    def test_a_tooltip_counts_its_bytes_as_it_is_typed(self):
        self.outline("button1").click()
        counter = "[data-counter-for='tooltip']"
        self.assertEqual(self.el(counter).text, "12 of 98 bytes")  # 安装演示程序: six characters, two bytes each
        field = self.el("#field-tooltip")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys("说" * 50)
        self.assertEqual(self.el(counter).text, "100 of 98 bytes")
        self.assertIn("over", self.el(counter).get_attribute("class"))

    def test_a_run_of_nudges_is_one_step_to_undo(self):
        self.outline("button1").click()
        for _ in range(5):
            self.keys(Keys.ARROW_RIGHT)
        state = self.settled()
        self.assertEqual(self.button(state, 1)["x"], BUTTON1_AT[0] + 5)
        self.ctrl("z")
        state = self.settled()
        self.assertEqual((self.button(state, 1)["x"], state["canUndo"]), (BUTTON1_AT[0], False))

    def test_imported_background_becomes_the_face_and_the_launchers_window(self):
        self.import_background_and_launch(self.disc, "pic")

        # What cannot be read is refused beside the field, and nothing is written.
        text = os.path.join(self.scratch, "notes.png")
        with open(text, "w") as f:
            f.write("not a picture\n")
        pictures = sorted(os.listdir(os.path.join(self.disc.dir, "pic")))
        self.el("input[data-import-for='background']").send_keys(text)
        self.wait_for(lambda: self.el("[data-error-for='background']").is_displayed(),
                      "the refusal beside the background field")
        self.assertEqual(sorted(os.listdir(os.path.join(self.disc.dir, "pic"))), pictures)

    def test_finding_for_a_removed_picture_selects_its_button(self):
        self.assertEqual(self.page("return document.querySelectorAll('#findings .finding').length"), 0,
                         "the demo disc has findings to begin with")
        os.remove(os.path.join(self.disc.dir, "pic", "readme1.bmp"))
        # Any change has the file checked again as it now stands.
        self.outline("exit").click()
        self.keys(Keys.ARROW_DOWN)
        finding = self.wait_for(
            lambda: self.page("return document.querySelector(\"#findings .finding[data-item='button2']\")"),
            "a finding about the second button")
        self.outline("button1").click()
        finding.click()
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"),
                         "button2")
        self.assertEqual(self.page("return document.activeElement.id"), "field-normal",
                         "the finding's field does not have the keyboard")

    def test_save_takes_what_is_being_typed_and_refuses_what_the_file_cannot_hold(self):
        with open(self.disc.config, "rb") as f:
            before = f.read()
        # Text code page 936 has no character for: refused beside the field, nothing written.
        self.outline("exit").click()
        field = self.type_into("#field-tooltip", "退出 \U0001F600")
        self.ctrl("s")
        self.wait_for(lambda: self.el("[data-error-for='tooltip']").is_displayed(),
                      "the refusal beside the tooltip")
        self.settled()
        with open(self.disc.config, "rb") as f:
            self.assertEqual(f.read(), before, "a refused text changed the file")
        self.assertEqual(field.get_attribute("value"), "退出 \U0001F600",
                         "the refused text was taken from the author")

        # Corrected in the field and saved from it: what was typed is what is saved.
        self.type_into("#field-tooltip", "关闭光盘")
        self.ctrl("s")
        self.wait_for(lambda: read_config(self.disc.config)["mainset"]["bnttooltip"] == "关闭光盘",
                      "the typed tooltip in the saved file")
        self.assertFalse(self.el("[data-error-for='tooltip']").is_displayed())
        self.assertEqual(self.page("return document.activeElement.id"), "field-tooltip",
                         "saving took the keyboard from the field")

    def test_save_over_a_file_changed_on_disk_offers_to_reload_it(self):
        self.outline("button1").click()
        self.keys(Keys.ARROW_RIGHT)
        self.settled()
        with open(self.disc.config, "ab") as f:
            f.write(b"; edited elsewhere\r\n")
        self.ctrl("s")
        self.wait_for(lambda: "changed on disk" in self.visible_problem(), "the conflict's message")
        with open(self.disc.config, "rb") as f:
            self.assertTrue(f.read().endswith(b"; edited elsewhere\r\n"), "the other edit was overwritten")
        self.el("#banner-action").click()
        state = self.settled()
        self.assertEqual((self.button(state, 1)["x"], state["dirty"]), (BUTTON1_AT[0], False))
        self.assertEqual(self.visible_problem(), "")


    # ---- pickers, status, forms, languages ---------------------------------------------------

    def open_gallery(self, field):
        self.page(f"document.querySelector(\"[data-field='{field}']\").closest('.row')"
                  ".querySelector('details.gallery').open = true")
        return self.wait_for(lambda: self.page(
            f"const tiles = [...document.querySelector(\"[data-field='{field}']\").closest('.row')"
            ".querySelectorAll('.thumb')];"
            "return tiles.length && tiles.every((t) => { const i = t.querySelector('img');"
            " return t.classList.contains('broken') || (i.complete && i.naturalWidth > 0); })"
            " ? tiles.map((t) => [t.dataset.file,"
            " t.querySelector('.thumb-size').textContent, t.getAttribute('aria-pressed')]) : null"),
            f"the thumbnails of {field}")

    def test_pickers_show_thumbnails_and_add_a_file_and_a_folder_to_the_disc(self):
        with open(os.path.join(self.disc.dir, "pic", "broken.bmp"), "wb") as f:
            f.write(b"BM not a bitmap at all")
        self.page("window.dispatchEvent(new Event('blur')); window.dispatchEvent(new Event('focus'))")
        self.outline("button1").click()
        tiles = {file: (size, pressed) for file, size, pressed in self.open_gallery("normal")}
        self.assertEqual(tiles["pic\\install1.bmp"], ("220 × 48", "true"))
        self.assertEqual(tiles["pic\\broken.bmp"][0], "does not load")
        self.assertNotIn("pic\\background.bmp", tiles, "the background among a button's pictures")
        groups = self.page("return [...document.querySelectorAll('#field-normal optgroup')].map((g) => g.label)")
        self.assertEqual(groups[0], "Button pictures")
        self.el(".thumb[data-file='pic\\\\readme1.bmp']").click()
        state = self.settled()
        self.assertEqual(self.button(state, 1)["normal"], "pic\\readme1.bmp")
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-pickers.png"))

        # A file of the author's, under a name they changed before it was written.
        program = os.path.join(self.scratch, "Helper Tool.exe")
        with open(program, "wb") as f:
            f.write(b"MZ" + os.urandom(300000))
        self.el(".add-to-disc").click()
        self.el("#add-file").send_keys(program)
        self.wait_for(lambda: self.el("#add-name").get_attribute("value") == "Helper Tool.exe", "the name")
        self.type_into("#add-name", "nul.exe")
        self.wait_for(lambda: "device" in self.el("#add-error").text, "the refusal of a reserved name")
        self.assertTrue(self.el("#add-write").get_property("disabled"))
        self.type_into("#add-name", "tools/helper.exe")
        self.wait_for(lambda: "tools\\helper.exe" in self.el("#add-summary").text, "the name it is written as")
        self.el("#add-write").click()
        self.wait_for(lambda: self.el("#field-target").get_attribute("value") == "tools\\helper.exe",
                      "the target set to the added file")
        state = self.settled()
        self.assertEqual(self.button(state, 1)["target"], "tools\\helper.exe")
        with open(program, "rb") as a, open(os.path.join(self.disc.dir, "tools", "helper.exe"), "rb") as b:
            self.assertEqual(a.read(), b.read())
        self.assertTrue(os.path.exists(program), "the original was moved, not copied")
        self.assertIn("Added tools\\helper.exe", self.el("#status").text)

        # The same name again: not written over until the author ticks the box.
        self.el(".add-to-disc").click()
        self.el("#add-file").send_keys(program)
        self.type_into("#add-name", "tools/helper.exe")
        self.wait_for(lambda: self.el("#add-replace-row").is_displayed(), "the question to replace")
        self.assertTrue(self.el("#add-write").get_property("disabled"))
        self.el("#add-close").click()

        # A folder, its folders and files with it.
        folder = os.path.join(self.scratch, "Manuals")
        os.makedirs(os.path.join(folder, "en"))
        for name, text in (("说明.txt", "说明"), ("en/guide.txt", "guide")):
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        self.el(".add-to-disc").click()
        self.el("#add-folder").send_keys(folder)
        self.wait_for(lambda: "2 files" in self.el("#add-summary").text, "the folder's files")
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-add-to-disc.png"))
        self.el("#add-write").click()
        self.wait_for(lambda: self.el("#field-target").get_attribute("value") == "Manuals\\",
                      "the target set to the added folder")
        with open(os.path.join(self.disc.dir, "Manuals", "en", "guide.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "guide")
        with open(os.path.join(self.disc.dir, "Manuals", "说明.txt"), encoding="utf-8") as f:
            self.assertEqual(f.read(), "说明")

    def test_delete_says_what_it_did_and_its_undo_brings_the_button_back(self):
        before = self.server_state()
        self.outline("button2").click()
        self.keys(Keys.DELETE)
        state = self.settled()
        self.assertEqual(len(state["buttons"]), len(before["buttons"]) - 1)
        self.assertIn("Deleted button 2", self.el("#status").text)
        undo = self.el("#status-action")
        self.assertEqual((undo.is_displayed(), undo.text), (True, "Undo"))
        undo.click()
        state = self.settled()
        self.assertEqual(state["buttons"], before["buttons"])
        self.assertIn("Undid", self.el("#status").text)
        self.assertEqual(self.el("#status-action").text, "Redo")

    def test_new_disc_over_unsaved_changes_can_drop_them(self):
        self.outline("button1").click()
        self.keys(Keys.ARROW_RIGHT)
        self.settled()
        self.el("#new-disc").click()
        self.assertTrue(self.el("#new-disc-discard").is_displayed())
        self.type_into("#new-disc-name", "third")
        self.el("#new-disc-discard").click()
        self.wait_for(lambda: self.page("return document.title.startsWith('third') && "
                                        "document.body.dataset.ready === 'true'"), "the new disc")
        self.assertEqual(read_config(self.disc.config)["button1"]["buttonx"], str(BUTTON1_AT[0]),
                         "the dropped change was saved")

    def test_the_images_findings_are_rows_that_say_what_to_do(self):
        deep = os.path.join(self.disc.dir, "docs", "manuals-for-the-installation", "chapter-one")
        os.makedirs(deep)
        for name in ("Overview.txt", "overview.txt"):
            with open(os.path.join(deep, name), "w") as f:
                f.write(name)
        self.el("#build-image").click()
        self.el("#image-build").click()
        rows = self.wait_for(lambda: self.page(
            "return [...document.querySelectorAll('#image-findings .finding')].map((r) =>"
            " [r.className, r.querySelector('.severity').textContent, r.querySelector('.where').textContent,"
            " r.querySelector('.text').textContent])"), "the image's findings")
        case = next(r for r in rows if "differ only in case" in r[3])
        self.assertEqual(case[:2], ["finding error", "Error"])
        self.assertEqual(case[2], "docs\\manuals-for-the-installation\\chapter-one\\overview.txt")
        self.assertIn("rename or remove one of them", case[3])
        overflow = self.page("const l = document.getElementById('image-findings'); return l.scrollWidth > l.clientWidth")
        self.assertFalse(overflow, "the findings scroll sideways")
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-image-findings.png"))

    def test_a_button_with_warnings_only_is_marked_apart_from_one_with_errors(self):
        # A hover picture of another size than the normal one for the first button (a warning),
        # a missing picture for the second (an error).
        other = os.path.join(self.scratch, "other-size.png")
        write_rgba_png(other, 60, 30, lambda x, y: (20, 90, 40, 255))
        self.outline("button1").click()
        self.el("input[data-import-for='hover']").send_keys(other)
        self.settled()
        os.remove(os.path.join(self.disc.dir, "pic", "readme1.bmp"))
        self.outline("exit").click()
        self.keys(Keys.ARROW_DOWN)
        marks = self.wait_for(lambda: self.page(
            "const m = (s) => { const e = document.querySelector(s); return e && e.dataset.severity; };"
            "const r = [m(\"#items [data-item='button1']\"), m(\"#items [data-item='button2']\"),"
            " m(\".outline[data-item='button1']\"), m(\".outline[data-item='button2']\")];"
            "return r.every(Boolean) ? r : null"), "the findings' marks")
        self.assertEqual(marks, ["warning", "error", "warning", "error"])
        colours = self.page(
            "return ['button1', 'button2'].map((i) => getComputedStyle("
            "document.querySelector(`#items [data-item='${i}'] .item-flag`)).backgroundColor)")
        self.assertNotEqual(colours[0], colours[1])
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-marks.png"))

    def axe_violations(self, what):
        return axe_violations(self.browser, what)

    def check_accessibility(self):
        found = self.axe_violations("the background selected")
        self.outline("button1").click()
        found += self.axe_violations("a button selected")
        self.open_gallery("normal")
        found += self.axe_violations("a button's thumbnails shown")
        for opener, dialog, closer in (("#new-disc", "new-disc-dialog", "#new-disc-close"),
                                       ("#build-image", "image-dialog", "#image-close"),
                                       (".add-to-disc", "add-dialog", "#add-close"),
                                       ("#make-text-button", "text-button-dialog", "#text-button-cancel"),
                                       ("#add-text-button", "text-button-dialog", "#text-button-cancel"),
                                       ("#new-background", "background-dialog", "#background-cancel")):
            self.el(opener).click()
            self.wait_for(lambda: self.page(f"return document.getElementById('{dialog}').open"), dialog)
            found += self.axe_violations(f"{dialog} open from {opener}")
            self.el(closer).click()
        self.el("#pressed-toggle").click()
        self.wait_for(lambda: self.page("return document.body.dataset.busy === 'false'"), "the pressed face")
        found += self.axe_violations("the pressed face shown")
        self.el("#pressed-toggle").click()
        self.keys(Keys.ARROW_RIGHT)
        self.settled()
        found += self.axe_violations("after a change, its status line")
        # Several at once: banded by Ctrl+A, then the arrange bar's alignment used on them.
        self.el("#face").click()
        self.ctrl("a")
        found += self.axe_violations("several buttons selected")
        self.el("#align-top").click()
        self.settled()
        found += self.axe_violations("several buttons aligned by the arrange bar")
        return found

    def test_the_page_has_no_wcag_violation_in_english(self):
        if not os.path.exists(AXE_CORE):
            self.skipTest(f"no axe-core at {AXE_CORE} (scripts/install-deps test installs it)")
        self.assertEqual(self.check_accessibility(), [])

    def reopen_in_chinese(self):
        """The page again, in a browser whose language is Chinese."""
        self.browser.quit()
        self.browser = start_browser(os.path.join(self.scratch, "profile-zh"), "zh-CN")
        self.addCleanup(self.browser.quit)
        self.browser.get(self.designer.address)
        self.wait_for(lambda: self.page("return document.body.dataset.ready === 'true'"), "the Chinese page")

    def test_the_page_speaks_chinese_to_a_chinese_browser_and_switches(self):
        self.reopen_in_chinese()
        self.assertEqual(self.page("return document.documentElement.lang"), "zh-CN")
        self.assertEqual(self.el("#save").text, "保存")
        self.assertEqual(self.el("#language").text, "English")
        self.outline("button1").click()
        self.assertEqual(self.el("#status").text, "", "the status line still asks for the selection made")
        self.assertEqual(self.el("[data-counter-for='tooltip']").text, "12 / 98 字节")
        self.open_gallery("normal")
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-chinese.png"))
        # The designer's own words too: a finding of the checker, in its Chinese.
        os.remove(os.path.join(self.disc.dir, "pic", "readme1.bmp"))
        self.outline("exit").click()
        self.keys(Keys.ARROW_DOWN)
        moved_exit = self.settled()["exit"]["y"]
        finding = self.wait_for(lambda: self.page(
            "const f = document.querySelector(\"#findings .finding[data-item='button2'] .text\");"
            "return f && f.textContent"), "a finding about the second button")
        self.assertRegex(finding, "[\u4e00-\u9fff]", "the finding is not in Chinese")
        self.assertIn("错误", self.el("#findings .finding .severity").text)
        if os.path.exists(AXE_CORE):
            self.assertEqual(self.check_accessibility(), [])
        # The switch: the page again, in English, and kept so.
        self.el("#language").click()
        self.wait_for(lambda: self.page("return document.body.dataset.ready === 'true' && "
                                        "document.documentElement.lang === 'en'"), "the English page")
        self.assertEqual(self.el("#save").text, "Save")
        self.assertEqual(self.el("#language").text, "中文")
        # The unsaved move of the exit button came through the switch.
        self.assertTrue(self.page("return document.body.classList.contains('dirty')"))
        self.assertEqual(self.server_state()["exit"]["y"], moved_exit)

    def english_words_shown(self):
        """The words of the page's English table that are on screen now, but for those its
        Chinese table uses too (names such as Ctrl+S, BMP, DejaVu Sans)."""
        def words(table):
            with open(os.path.join(ROOT, "tools", "designer", "web", "js", table), encoding="utf-8") as f:
                values = re.findall(r"^\s*'[^']+':\s*'((?:[^'\\]|\\.)*)'", f.read(), re.M)
            return {w.lower() for v in values for w in re.findall(r"[A-Za-z]{3,}", v)}
        page_words = words("words_en.js") - words("words_zh.js")
        # The disc's file names are the author's: pic\exit1.bmp says "exit" in no language.
        shown = re.sub(r"\S*[\\/.]\S*", " ", self.page("return document.body.innerText"))
        return sorted({w for w in re.findall(r"[A-Za-z]{3,}", shown) if w.lower() in page_words})

    def test_a_chinese_author_sees_no_english_word_of_the_page(self):
        self.reopen_in_chinese()
        seen = {}
        self.el("#add-text-button").click()
        self.wait_for(lambda: self.page("return document.getElementById('text-button-dialog').open"),
                      "the text button dialog")
        self.type_into("#tb-words", "开始")
        seen["the text button form"] = self.english_words_shown()
        # A size the designer cannot draw: refused in the form, which keeps what was typed.
        size = self.type_into("#tb-text", "500")
        self.el("#text-button-draw").click()
        self.wait_for(lambda: self.el("#text-button-error").is_displayed(), "the form's refusal")
        self.assertEqual(self.el("#text-button-error").text, "文字大小（像素）：请填 6 到 200 之间的整数。")
        self.assertEqual(self.el("#tb-words").get_attribute("value"), "开始")
        seen["the text button form's refusal"] = self.english_words_shown()
        if os.path.exists(AXE_CORE):
            self.assertEqual(axe_violations(self.browser, "the text button form's refusal"), [])
        size.send_keys(Keys.CONTROL, "a")
        size.send_keys("18")
        self.el("#text-button-draw").click()
        self.assertEqual(len(self.settled()["buttons"]), 4)
        seen["a text button added"] = self.english_words_shown()
        self.el("#face").click()
        self.ctrl("a")
        self.el("#align-left").click()
        self.settled()
        seen["several aligned"] = self.english_words_shown()
        # A refusal of the server's, said beside the field.
        self.el(".item[data-item='exit']").click()
        self.type_into("#field-tooltip", "退出 \U0001F600")
        self.ctrl("s")
        self.wait_for(lambda: self.el("[data-error-for='tooltip']").is_displayed(), "the refusal beside the tooltip")
        self.assertRegex(self.el("[data-error-for='tooltip']").text, "[\u4e00-\u9fff]")
        seen["a refusal beside a field"] = self.english_words_shown()
        if os.path.exists(AXE_CORE):
            self.assertEqual(axe_violations(self.browser, "a refusal beside a field"), [])
        self.type_into("#field-tooltip", "关闭光盘")
        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"), "the save")
        seen["saved"] = self.english_words_shown()
        self.screenshot("chinese-author")
        self.assertEqual({what: found for what, found in seen.items() if found}, {})

    # ---- the face as a layout editor: zoom, snapping and its guides, several buttons at once,
    # their order as the launcher stacks them, the placeholder of a button without pictures ----

    def screenshot(self, name):
        """Kept for a person to look at: the page as the test left it."""
        path = os.path.join(tempfile.gettempdir(), f"tallix-designer-{name}.png")
        self.browser.save_screenshot(path)
        return path

    def position(self, state, number):
        b = self.button(state, number)
        return (b["x"], b["y"])

    def positions(self, state):
        return [(b["x"], b["y"]) for b in state["buttons"]]

    def press_on_face(self, x, y):
        """An ActionChains at the face's pixel (x, y), at the zoom shown."""
        face = self.el("#face")
        zoom = float(face.get_attribute("data-zoom"))
        box = self.page("const r = arguments[0].getBoundingClientRect(); return [r.width, r.height];", face)
        return ActionChains(self.browser).move_to_element_with_offset(
            face, int(x * zoom - box[0] / 2), int(y * zoom - box[1] / 2))

    def test_a_large_face_opens_fitted_and_a_drag_at_200_percent_lands_on_its_pixel(self):
        import bmpfile
        big = bmpfile.Picture.from_function(1280, 720, lambda x, y: (x * 255 // 1280, y * 255 // 720, 90))
        bmpfile.write_bmp(os.path.join(self.disc.dir, "pic", "background.bmp"), big)
        self.browser.refresh()
        self.wait_for(lambda: self.page("return document.body.dataset.ready === 'true' && "
                                        "document.getElementById('face').style.width === '1280px'"),
                      "the page to open the disc with its larger face")
        self.assertIn("on", self.el("#zoom-fit").get_attribute("class"), "a face larger than the window is not fitted")
        rect = self.page("const f = document.getElementById('face').getBoundingClientRect(); "
                         "const s = document.getElementById('stage').getBoundingClientRect(); "
                         "return [f.left >= s.left, f.right <= s.right, f.top >= s.top, f.bottom <= s.bottom]")
        self.assertEqual(rect, [True, True, True, True], "the fitted face is not whole in the window")
        self.screenshot("fitted")

        self.el("#face").click()
        self.ctrl("0")
        self.assertEqual(self.el("#zoom-actual").text, "100%")
        self.ctrl("=")
        self.ctrl("=")
        self.assertEqual(self.el("#zoom-actual").text, "200%", "Ctrl+plus does not step the zoom")
        self.assertEqual(self.page("return getComputedStyle(document.getElementById('face-image')).imageRendering"),
                         "pixelated")
        self.drag(self.outline("button1"), 40, 20)
        state = self.settled()
        self.assertEqual(self.position(state, 1), (BUTTON1_AT[0] + 20, BUTTON1_AT[1] + 10))
        self.screenshot("zoom-200")
        # Ctrl+wheel zooms the face, not the page.
        from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
        ActionChains(self.browser).key_down(Keys.CONTROL).scroll_from_origin(
            ScrollOrigin.from_element(self.el("#face")), 0, -120).key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: self.el("#zoom-actual").text == "300%", "Ctrl+wheel to zoom in")
        self.assertEqual(self.page("return window.visualViewport.scale"), 1)

    def test_a_drag_snaps_to_another_buttons_edge_with_its_guide_and_alt_places_freely(self):
        self.drag(self.outline("button2"), 100, 0, free=True)
        self.assertEqual(self.position(self.settled(), 2), (140, 224))
        # Three pixels short of the second button's left edge: caught, the guide drawn there.
        self.drag(self.outline("button3"), 97, 0, release=False)
        self.wait_for(lambda: self.page("return [...document.querySelectorAll('.guide.vertical')]"
                                        ".map((g) => g.dataset.at).includes('140')"), "the guide at x = 140")
        self.assertEqual(self.page("return document.querySelectorAll('.guide.horizontal').length"), 0)
        self.screenshot("snap-guide")
        ActionChains(self.browser).release().perform()
        state = self.settled()
        self.assertEqual(self.position(state, 3), (140, 288))
        self.assertEqual(self.position(state, 2), (140, 224), "snapping moved a button not dragged")
        self.assertEqual(self.page("return document.querySelectorAll('.guide').length"), 0, "a guide outlived its drag")
        self.ctrl("z")
        self.assertEqual(self.position(self.settled(), 3), (40, 288))
        # With Alt held, where the pointer puts it, no guide.
        self.drag(self.outline("button3"), 97, 0, free=True, release=False)
        self.assertEqual(self.page("return document.querySelectorAll('.guide').length"), 0)
        ActionChains(self.browser).release().key_up(Keys.ALT).perform()
        self.assertEqual(self.position(self.settled(), 3), (137, 288))
        # A click on it, three pixels from a line, leaves it there.
        self.outline("button1").click()
        self.outline("button3").click()
        self.assertEqual(self.position(self.settled(), 3), (137, 288), "a click snapped the button")

    def test_several_buttons_banded_aligned_nudged_and_edited_each_one_step(self):
        self.drag(self.outline("button2"), 20, 26, free=True)
        self.drag(self.outline("button3"), -10, 12, free=True)
        start = self.positions(self.settled())
        self.assertEqual(start, [(40, 160), (60, 250), (30, 300)])
        # A rubber band from the background over the three.
        self.press_on_face(10, 140).click_and_hold().move_by_offset(150, 100).move_by_offset(140, 130).release().perform()
        self.assertEqual(self.page("return [...document.querySelectorAll('.outline.selected')].map((o) => o.dataset.item)"
                                   ".sort()"), ["button1", "button2", "button3"])
        self.assertFalse(self.el("#group-inspector").get_attribute("hidden"))
        self.screenshot("band-three")

        self.el("#align-top").click()
        state = self.settled()
        self.assertEqual(self.positions(state), [(40, 160), (60, 160), (30, 160)])
        self.ctrl("z")
        self.assertEqual(self.positions(self.settled()), start, "one undo does not restore all three")

        self.el("#distribute-y").click()
        state = self.settled()
        self.assertEqual(self.positions(state), [(40, 160), (60, 230), (30, 300)], "gaps not equal")
        self.ctrl("z")
        self.assertEqual(self.positions(self.settled()), start)

        # Centred on the face as one: the bounds of the three (30..280, 160..348) in its middle.
        self.el("#centre-face").click()
        self.assertEqual(self.positions(self.settled()), [(205, 106), (225, 196), (195, 246)])
        self.ctrl("z")
        self.assertEqual(self.positions(self.settled()), start)

        # Nudged together by the arrow keys: one step.
        self.el("#face").send_keys(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
        self.assertEqual(self.positions(self.settled()), [(x + 2, y + 1) for x, y in start])
        self.ctrl("z")
        state = self.settled()
        self.assertEqual(self.positions(state), start, "a run of nudges of several is not one step")

        # Their shared field: the tooltips differ, a value typed goes to all three at once.
        tooltip = self.el("#group-tooltip")
        self.assertEqual((tooltip.get_attribute("value"), bool(tooltip.get_attribute("placeholder"))), ("", True))
        tooltip.send_keys("同一提示", Keys.ENTER)
        state = self.settled()
        self.assertEqual([b["tooltip"] for b in state["buttons"]], ["同一提示"] * 3)
        self.assertEqual(self.el("#group-tooltip").get_attribute("value"), "同一提示")
        self.screenshot("group-fields")
        self.el("#face").click()
        self.ctrl("z")
        state = self.settled()
        self.assertEqual([b["tooltip"] for b in state["buttons"]], ["安装演示程序", "阅读说明文件", "浏览光盘内容"])

        # Deleted together, brought back together.
        self.ctrl("a")
        self.keys(Keys.DELETE)
        self.assertEqual(self.settled()["buttons"], [])
        self.ctrl("z")
        self.assertEqual(self.positions(self.settled()), start)

        # Saved, the disc laid out so has nothing for the checker to find.
        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"), "the save")
        checker = os.environ.get("TALLIX_CHECK") or os.path.join(os.path.dirname(self.designer_binary), "tallix-check")
        if os.access(checker, os.X_OK):
            checked = subprocess.run([checker, self.disc.dir], capture_output=True, text=True, timeout=60)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_bring_to_front_stacks_the_face_as_the_launcher_does(self):
        with open(self.disc.config, "rb") as f:
            self.original_config = f.read()
        # The second button over the first's lower right: the launcher draws the first on top.
        self.drag(self.outline("button2"), 30, -40, free=True)
        state = self.settled()
        self.assertEqual(self.position(state, 2), (70, 184))
        under = state["face"]["image"]
        # The overlap belongs to the button the launcher draws there: a click selects it.
        self.press_on_face(150, 200).click().perform()
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button1")
        self.el(".item[data-item='button2']").click()
        self.el("#order-front").click()
        state = self.settled()
        self.assertEqual([b["tooltip"] for b in state["buttons"]], ["阅读说明文件", "安装演示程序", "浏览光盘内容"])
        self.assertEqual(self.position(state, 1), (70, 184))
        self.assertNotEqual(state["face"]["image"], under, "the face does not show the new stacking")
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button1",
                         "the selection did not follow the button to its new number")
        self.press_on_face(150, 200).click().perform()
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button1")
        self.screenshot("front")
        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"), "the save")
        face = self.image_to_file(self.server_state()["face"]["image"], "front.png")
        self.assert_screen_shows(self.start_launcher(self.disc), face, "the launcher's stacking after bring to front")
        # Every other byte as it was: the two headers' numbers swapped, the moved one's place.
        expected = self.original_config.replace(b"[Button1]", b"[ButtonA]").replace(b"[Button2]", b"[Button1]") \
            .replace(b"[ButtonA]", b"[Button2]").replace(b"ButtonX=40\r\nButtonY=224", b"ButtonX=70\r\nButtonY=184")
        with open(self.disc.config, "rb") as f:
            self.assertEqual(f.read(), expected)

    def test_a_new_buttons_placeholder_is_where_it_takes_the_click(self):
        clicked = os.path.join(self.disc.dir, "clicked")
        script = os.path.join(self.disc.dir, "clicked.sh")
        with open(script, "w") as f:
            f.write(f"#!/bin/sh\ntouch '{clicked}'\n")
        os.chmod(script, 0o755)
        self.el(".item[data-item='main']").click()
        self.el("#add").click()
        state = self.settled()
        added = self.button(state, 4)
        self.assertEqual(added["normal"], "")
        outline = self.outline("button4")
        self.assertIn("placeholder", outline.get_attribute("class"))
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button4")
        shown = self.page("const s = arguments[0].style; return [s.left, s.top, s.width, s.height].map(parseFloat);",
                          outline)
        area = [added["x"], added["y"], added["width"], added["height"]]
        self.assertEqual(shown, area, "the placeholder is not the button's click area")
        self.assertGreater(area[2] * area[3], 0)
        self.screenshot("placeholder")
        # A click inside it, near its far corner, selects it.
        inside = (area[0] + area[2] - 4, area[1] + area[3] - 3)
        self.el(".item[data-item='main']").click()
        self.press_on_face(*inside).click().perform()
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button4")
        self.type_into("#field-target", "clicked.sh").send_keys(Keys.ENTER)
        self.settled()
        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"), "the save")
        # And in the launcher the same point runs its target.
        launcher = self.start_launcher(self.disc)
        xs.click(*launcher.to_screen(inside))
        xs.wait_until(lambda: os.path.exists(clicked), 5, what="the new button to take the click")

    def test_the_faces_items_are_reached_and_moved_by_keys(self):
        self.press_on_face(600, 380).click().perform()
        self.assertEqual(self.page("return document.activeElement.id"), "face")
        self.keys(Keys.TAB)
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "exit")
        self.keys(Keys.TAB)
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button1")
        self.keys(Keys.ARROW_LEFT, Keys.ARROW_LEFT)
        self.assertEqual(self.position(self.settled(), 1), (BUTTON1_AT[0] - 2, BUTTON1_AT[1]))
        # Bring to back by the keys: the button takes the last number.
        self.keys("[", modifier=Keys.CONTROL)
        ActionChains(self.browser).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("[").key_up(Keys.SHIFT) \
            .key_up(Keys.CONTROL).perform()
        state = self.settled()
        self.assertEqual(self.button(state, 3)["tooltip"], "安装演示程序")
        self.assertEqual(self.page("return document.querySelector('.outline.selected').dataset.item"), "button3")
        # The items list walks by its arrows, Shift widening the selection.
        self.el(".item[data-item='button1']").click()
        self.keys(Keys.ARROW_DOWN, modifier=Keys.SHIFT)
        self.assertEqual(self.page("return [...document.querySelectorAll('.outline.selected')].map((o) => o.dataset.item)"
                                   ".sort()"), ["button1", "button2"])
        self.assertEqual(self.el("#selection-count").text, "2 selected")


class HeaderLog(http.server.BaseHTTPRequestHandler):
    """A second local server, as any program of the machine could run: it logs every request's
    head, cookies included, and answers with a page that asks it for one more thing."""
    heads = []

    def do_GET(self):  # noqa: N802 (the library's name)
        HeaderLog.heads.append(f"{self.requestline}\n{self.headers}")
        body = b"<!DOCTYPE html><title>elsewhere</title><img src='/pixel.png'>"
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class DesignerGateTest(unittest.TestCase):
    """The token as the author's machine sees it: in the printed address only, never on a
    command line, in a cookie, the address bar, the history or another local server's requests."""
    designer_binary = None

    def setUp(self):
        self.scratch = tempfile.mkdtemp(prefix="tallix-designer-gate-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "lib", "demo_disc.py"),
                        os.path.join(self.scratch, "disc")], check=True, timeout=120)
        # The desktop's opener, standing in for a browser that keeps its argument while it runs.
        self.opened = os.path.join(self.scratch, "opened")
        bin_dir = os.path.join(self.scratch, "bin")
        os.makedirs(bin_dir)
        with open(os.path.join(bin_dir, "xdg-open"), "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened}"\n'
                    'exec /usr/bin/python3 -c "import time; time.sleep(60)" "$@"\n')
        os.chmod(os.path.join(bin_dir, "xdg-open"), 0o755)
        self.designer = Designer(self.designer_binary, os.path.join(self.scratch, "disc"), bin_dir,
                                 state_home=os.path.join(self.scratch, "state"))
        self.addCleanup(self.designer.stop)
        self.token = self.designer.address.split("#token=", 1)[1]

    def opened_file(self):
        deadline = time.monotonic() + WAIT
        while True:
            if os.path.exists(self.opened):
                with open(self.opened) as f:
                    first = f.read().split("\n")[0]
                if first:
                    return first
            self.assertLess(time.monotonic(), deadline, "the designer never started xdg-open")
            time.sleep(0.05)

    def processes_naming(self, secret):
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as f:
                    if secret.encode() in f.read():
                        found.append(pid)
            except OSError:
                pass  # ended meanwhile
        return found

    def test_the_token_is_on_no_command_line_and_the_opened_file_is_the_users_alone(self):
        self.assertIn("/#token=", self.designer.address)
        path = self.opened_file()
        self.assertNotIn(self.token, path)
        mode = os.stat(path).st_mode
        self.assertEqual(mode & 0o777, 0o600, oct(mode))
        self.assertEqual(os.stat(os.path.dirname(path)).st_mode & 0o077, 0, "its folder is open to others")
        self.assertEqual(self.processes_naming(self.token), [])
        self.designer.stop()
        self.assertFalse(os.path.exists(path), "the redirect file outlived the designer")

    def test_the_page_keeps_the_token_to_itself(self):
        if webdriver is None:
            self.skipTest("no Selenium")
        path = self.opened_file()
        browser = start_browser(os.path.join(self.scratch, "profile"))
        self.addCleanup(browser.quit)
        browser.get("file://" + path)
        deadline = time.monotonic() + WAIT
        while browser.execute_script("return document.body && document.body.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page did not open the disc through the redirect")
            time.sleep(0.05)
        self.assertNotIn(self.token, browser.current_url)
        self.assertTrue(browser.current_url.startswith("http://127.0.0.1:"), browser.current_url)
        self.assertEqual(browser.execute_script("return document.cookie"), "")
        self.assertEqual(browser.execute_script("return history.state"), None)
        # A reload of the tab keeps working from the tab's own storage.
        browser.refresh()
        deadline = time.monotonic() + WAIT
        while browser.execute_script("return document.body && document.body.dataset.ready") != "true":
            self.assertLess(time.monotonic(), deadline, "the page did not come back after a reload")
            time.sleep(0.05)
        self.assertNotIn(self.token, browser.current_url)

        elsewhere = http.server.ThreadingHTTPServer(("127.0.0.1", 0), HeaderLog)
        self.addCleanup(elsewhere.server_close)
        threading.Thread(target=elsewhere.serve_forever, daemon=True).start()
        self.addCleanup(elsewhere.shutdown)
        HeaderLog.heads = []
        browser.get(f"http://127.0.0.1:{elsewhere.server_address[1]}/")
        deadline = time.monotonic() + WAIT
        while len(HeaderLog.heads) < 2:
            self.assertLess(time.monotonic(), deadline, "the second server's page did not load")
            time.sleep(0.05)
        heads = "\n".join(HeaderLog.heads)
        self.assertNotIn(self.token, heads)
        self.assertNotIn("tallix", heads.lower())
        self.assertNotIn("Cookie:", heads)
        self.assertEqual(browser.execute_script("return sessionStorage.length"), 0)
        # Back in the history is the designer's page, without the token in its address.
        browser.back()
        deadline = time.monotonic() + WAIT
        while not browser.current_url.startswith(self.designer.address.split("#")[0]):
            self.assertLess(time.monotonic(), deadline, f"back led to {browser.current_url}")
            time.sleep(0.05)
        self.assertNotIn(self.token, browser.current_url)


class DesignerJournalTest(unittest.TestCase):
    """A change made in the page, the designer killed (kill -9: nothing of its own runs), the
    designer started again: the page offers the change back and restores it."""
    designer_binary = None

    def setUp(self):
        if webdriver is None:
            self.skipTest("no Selenium")
        self.scratch = tempfile.mkdtemp(prefix="tallix-designer-journal-")
        self.addCleanup(shutil.rmtree, self.scratch, True)
        self.disc = os.path.join(self.scratch, "disc")
        subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "lib", "demo_disc.py"), self.disc],
                       check=True, timeout=120)
        self.state_home = os.path.join(self.scratch, "state")
        self.browser = start_browser(os.path.join(self.scratch, "profile"))
        self.addCleanup(self.browser.quit)

    def open(self):
        designer = Designer(self.designer_binary, self.disc, state_home=self.state_home)
        self.addCleanup(designer.stop)
        self.browser.get(designer.address)
        return designer

    def wait_for(self, condition, what):
        deadline = time.monotonic() + WAIT
        while not condition():
            self.assertLess(time.monotonic(), deadline, f"timed out waiting for {what}")
            time.sleep(0.05)

    def page(self, script):
        return self.browser.execute_script(script)

    def test_a_change_survives_kill_9_and_is_restored_in_the_page(self):
        with open(os.path.join(self.disc, "Config.ini"), "rb") as f:
            original = f.read()
        first = self.open()
        self.wait_for(lambda: self.page("return document.body.dataset.ready") == "true", "the page")
        self.browser.find_element(By.CSS_SELECTOR, ".outline[data-item='button1']").click()
        ActionChains(self.browser).key_down(Keys.SHIFT).send_keys(Keys.ARROW_RIGHT).key_up(Keys.SHIFT).perform()
        self.wait_for(lambda: self.page("return document.body.classList.contains('dirty')"), "the change")
        self.wait_for(lambda: self.page("return document.body.dataset.busy") == "false", "its answer")
        os.killpg(first.proc.pid, signal.SIGKILL)
        first.proc.wait(timeout=10)
        journals = [n for n in os.listdir(os.path.join(self.state_home, "tallix-designer")) if n.endswith(".journal")]
        self.assertEqual(len(journals), 1, journals)
        self.assertEqual(os.stat(os.path.join(self.state_home, "tallix-designer")).st_mode & 0o077, 0)
        with open(os.path.join(self.disc, "Config.ini"), "rb") as f:
            self.assertEqual(f.read(), original, "the change reached the disc unsaved")

        self.open()
        self.wait_for(lambda: self.page("return document.getElementById('journal-dialog').open"), "the offer")
        question = self.page("return document.getElementById('journal-question').textContent")
        self.assertRegex(question, r"^Restore 1 unsaved change from \d\d:\d\d\?$")
        if os.path.exists(AXE_CORE):
            self.assertEqual(axe_violations(self.browser, "the journal's offer"), [])
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-journal-offer.png"))
        self.browser.find_element(By.ID, "journal-restore").click()
        self.wait_for(lambda: self.page("return document.body.dataset.ready") == "true", "the restored page")
        self.assertTrue(self.page("return document.body.classList.contains('dirty')"))
        self.assertFalse(self.page("return document.getElementById('undo').disabled"), "the undo history is gone")
        ActionChains(self.browser).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: not self.page("return document.body.classList.contains('dirty')"), "the save")
        self.assertEqual(read_config(os.path.join(self.disc, "Config.ini"))["button1"]["buttonx"],
                         str(BUTTON1_AT[0] + 10))
        self.assertEqual([n for n in os.listdir(os.path.join(self.state_home, "tallix-designer"))
                          if n.endswith(".journal")], [], "the save left the journal")


class DesignerDrawingTest(DesignerPage):
    """A disc made only with what the designer draws: a starting design, its words changed and
    a button moved, then the image and the real launcher on the saved disc."""

    def setUp(self):
        super().setUp()
        # The image takes the Windows launcher and the autorun script too: stand-ins do here.
        launchers = os.path.join(self.scratch, "launchers")
        with open(os.path.join(launchers, "Tallix.exe"), "wb") as f:
            f.write(b"MZ stand-in")
        shutil.copy2(os.path.join(ROOT, "scripts", "lib", "disc", "autorun.sh"), launchers)

    def draw_text_button(self, item, words):
        self.outline(item).click()
        self.el("#make-text-button").click()
        self.wait_for(lambda: self.page("return document.getElementById('text-button-dialog').open"),
                      "the text button dialog")
        self.type_into("#tb-words", words)
        self.el("#text-button-draw").click()
        return self.settled()

    def test_starting_design_edited_is_what_the_launcher_shows(self):
        self.el("#new-disc").click()
        self.type_into("#new-disc-name", "drawn")
        self.assertEqual(self.el("#new-disc-design").get_attribute("value"), "dark")
        self.el("#new-disc-make").click()
        self.wait_for(lambda: self.page("return document.body.dataset.ready === 'true'")
                      and self.server_state().get("disc") == "drawn", "the new disc")
        state = self.settled()
        self.assertEqual(state["findings"], [], "a starting design opens with findings")
        self.assertEqual(len(state["buttons"]), 3)

        state = self.draw_text_button("button1", "开始安装")
        self.assertEqual((self.button(state, 1)["drawn"]["words"], self.button(state, 1)["tooltip"]),
                         ("开始安装", "开始安装"), "the tooltip that said the old words")
        state = self.draw_text_button("button2", "Browse")
        before = self.button(state, 3)
        self.drag(self.outline("button3"), 0, 24)
        state = self.settled()
        moved = self.button(state, 3)
        self.assertEqual((moved["x"], moved["y"]), (before["x"], before["y"] + 24))
        self.assertNotEqual(moved["normal"], before["normal"], "the moved button was not drawn again")
        self.ctrl("s")
        self.wait_for(lambda: self.page("return document.getElementById('unsaved').hidden"), "the save")
        state = self.settled()
        self.assertEqual(state["findings"], [], "the edited disc has findings")
        self.browser.save_screenshot(os.path.join(ROOT, "build", "designer-starting-design.png"))

        # The image, checked as it is built: nothing stops it, nothing is warned of.
        self.el("#build-image").click()
        self.el("#image-build").click()
        self.wait_for(lambda: self.page("return document.getElementById('image-status').textContent")
                      .startswith("Written"), "the image", timeout=120)
        self.assertEqual(self.page("return document.getElementById('image-findings').children.length"), 0)
        self.el("#image-close").click()

        # The page's faces: at rest, and the first button lit and pressed.
        face = self.image_to_file(state["face"]["image"], "drawn-face.png")
        self.outline("button1").click()
        faces = {}
        seen = {state["face"]["image"]}
        for toggle, name in (("#hover-toggle", "hover"), ("#pressed-toggle", "pressed")):
            self.el(toggle).click()
            # The lit face comes as a picture of its own once the server has drawn it, and is not
            # the one shown before.
            src = lambda: self.el("#face-image").get_attribute("src") or ""
            self.wait_for(lambda: src().startswith("data:image/png") and src() not in seen, f"the {name} face")
            seen.add(src())
            faces[name] = self.image_to_file(src(), f"drawn-{name}.png")
            self.el(toggle).click()

        folder = os.path.join(os.path.dirname(self.disc.dir), "discs", "drawn")
        # The author's checker says the same of the disc as saved: nothing.
        checker = os.path.join(os.path.dirname(os.path.abspath(self.designer_binary)), "tallix-check")
        if os.access(checker, os.X_OK):
            checked = subprocess.run([checker, folder], capture_output=True, text=True, timeout=60)
            self.assertEqual((checked.returncode, checked.stdout.strip()),
                             (0, f"tallix-check: {folder}: no problems found"), checked.stderr)
        shutil.copy2(self.launcher_binary, os.path.join(folder, "tallix"))
        disc = types.SimpleNamespace(dir=folder, root=self.disc.root, bin_dir=self.disc.bin_dir,
                                     binary=os.path.join(folder, "tallix"),
                                     config=os.path.join(folder, "Config.ini"))
        launcher = self.start_launcher(disc)
        self.assert_screen_shows(launcher, face, "the launcher's face")
        first = self.button(state, 1)
        middle = (first["x"] + first["width"] // 2, first["y"] + first["height"] // 2)
        xs.mouse_move(*launcher.to_screen(middle))
        self.assert_screen_shows(launcher, faces["hover"], "the first button under the pointer")
        xs.mouse_down()
        try:
            self.assert_screen_shows(launcher, faces["pressed"], "the first button pressed")
        finally:
            # Released away from the button: nothing is opened.
            xs.mouse_move(*launcher.to_screen((2, 2)))
            xs.mouse_up()
        launcher.kill()

        # A new background with a picture on it: drawn, then the logo composed onto it.
        logo = os.path.join(self.scratch, "Logo.png")
        write_png(logo, 32, 16, lambda x, y: (200, 30, 30))
        self.el("#new-background").click()
        self.type_into("#bg-title", "新的标题")
        self.el("#bg-logo").send_keys(logo)
        self.el("#background-draw").click()
        self.wait_for(lambda: (self.server_state()["main"].get("drawn") or {}).get("logo") == "Designer\\logo.png",
                      "the logo on the background")
        state = self.settled()
        self.assertEqual(state["main"]["drawn"]["title"], "新的标题")
        self.assertEqual(state["findings"], [])


def main():
    designer = os.environ.get("TALLIX_DESIGNER") or os.path.join(ROOT, "build", "tallix-designer")
    if not os.access(designer, os.X_OK):
        print(f"no tallix-designer at {designer}")
        sys.exit(1)
    if not xs.display_available():
        skip("no X display for the launcher")
    if not (os.access(CHROMIUM, os.X_OK) and os.access(CHROMEDRIVER, os.X_OK)):
        skip("no Chromium and chromedriver (scripts/install-deps test installs them)")
    if webdriver is None:
        skip("no Selenium for this Python (Debian's python3-selenium loads in /usr/bin/python3)")
    xs.hold_display()
    DesignerPage.designer_binary = designer
    DesignerGateTest.designer_binary = designer
    DesignerJournalTest.designer_binary = designer
    DesignerPage.launcher_binary = le.launcher_binary()
    unittest.main(verbosity=2)


if __name__ == "__main__":
    main()
