"""The web page driven as a user drives it, in headless Chromium: real keys
and mouse clicks through the browser's driver, texts read back from the
page, the accessibility tree through the DevTools protocol.

Usage: page_test.py WEB_DIR [unittest arguments]
Environment: QUELVAN_SCREENSHOT=FILE saves the window after the worked
example; QUELVAN_NATIVE_BATCH_DIR=DIR holds lf.txt, crlf.txt, comma.txt and
quelvan-calc's native.lf, native.crlf, native.comma for the page's batch
entry point.
"""
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
WALKS = os.path.join(HERE, "..", "ui", "keyboard_walks.tsv")
WEB_DIR = None  # set from the command line
WORKED = ("30", "50", "40")
WORKED_RESULT = "25.4163690552232"
TITLE = "Quelvan"
FALLBACK_CAPTION = "ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ"
EDITS = ("Edit1", "Edit2", "Edit3", "Edit4")


def chromium_flags(user_data_dir, lang=None):
    flags = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--user-data-dir=" + user_data_dir, "--window-size=800,600",
             # Containers often give /dev/shm only 64 MB.
             "--disable-dev-shm-usage"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    if lang:
        flags.append("--lang=" + lang)
    return flags


class Server:
    """A static server for one folder on 127.0.0.1, in a process of its own,
    stopped by its process id."""

    def __init__(self, folder):
        self.process = subprocess.Popen(
            [sys.executable, "-u", os.path.join(HERE, "serve.py"), folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.process.stdout.readline())
        self.url = "http://127.0.0.1:%d/" % self.port

    def stop(self):
        self.process.terminate()
        self.process.wait(10)
        self.process.stdout.close()


class Browser:
    """One headless Chromium with a fresh profile."""

    def __init__(self, lang=None):
        self.profile = tempfile.mkdtemp(prefix="quelvan-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in chromium_flags(self.profile, lang):
            options.add_argument(flag)
        if lang:
            options.add_experimental_option("prefs", {"intl.accept_languages": lang})
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.driver.set_script_timeout(30)

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def wait_until(condition, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


class Page:
    """The window as a user sees it in one browser tab."""

    def __init__(self, driver):
        self.d = driver

    def open(self, url):
        self.d.get(url)
        wait_until(lambda: self.d.execute_script(
            "var w = document.querySelector('.q-window'); return w && !w.hidden && "
            "document.activeElement && document.activeElement.id == 'Edit1'"), "the window")

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def control(self, name):
        return self.d.find_element(By.ID, name)

    def text(self, name):
        return self.control(name).get_property("value")

    def focus_name(self):
        return self.js("return document.activeElement ? document.activeElement.id : ''")

    def default_button(self):
        return self.js("var b = document.querySelector('.q-window .q-default'); return b ? b.id : ''")

    def focus(self, name):
        self.js("document.getElementById(arguments[0]).focus()", name)

    def keys(self, *strokes):
        """Presses each stroke: a key name with any of Shift+, Ctrl+, Alt+."""
        for stroke in strokes:
            *modifiers, key = stroke.split("+")
            if key == "Backtab":  # what some toolkits report for Shift+Tab
                key = "Tab"
                modifiers = ["Shift"] + [m for m in modifiers if m != "Shift"]
            chain = ActionChains(self.d)
            held = [getattr(Keys, {"Ctrl": "CONTROL"}.get(m, m.upper())) for m in modifiers]
            for m in held:
                chain.key_down(m)
            chain.send_keys(getattr(Keys, {"Enter": "ENTER", "Escape": "ESCAPE"}.get(key, key.upper()))
                            if len(key) > 1 else key)
            for m in reversed(held):
                chain.key_up(m)
            chain.perform()

    def type(self, text):
        ActionChains(self.d).send_keys(text).perform()

    def fill(self, volume, area, frequency):
        """Types the three values into the boxes, moving on by Tab."""
        self.focus("Edit1")
        for i, value in enumerate((volume, area, frequency)):
            if value:
                self.type(value)
            if i < 2:
                self.keys("Tab")

    def click(self, name):
        self.control(name).click()

    def box(self):
        """The open error box: (caption, text, focus on OK), or None."""
        return self.js("""
            var box = document.querySelector('dialog.q-box[open]');
            if (!box) return null;
            return [box.querySelector('.q-title-text').textContent,
                    box.querySelector('.q-box-text').textContent,
                    document.activeElement === box.querySelector('.q-box-ok')];""")

    def wait_box(self):
        return wait_until(self.box, "the error box")


def shared_browser(test_class):
    """One browser and one server for the tests of a class."""
    setup, teardown = test_class.setUpClass, test_class.tearDownClass

    @classmethod
    def set_up(cls):
        setup()
        cls.server = Server(WEB_DIR)
        cls.browser = Browser(getattr(cls, "lang", None))

    @classmethod
    def tear_down(cls):
        cls.browser.quit()
        cls.server.stop()
        teardown()

    test_class.setUpClass, test_class.tearDownClass = set_up, tear_down
    return test_class


@shared_browser
class WindowTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(self.browser.driver)
        self.page.open(self.server.url + "index.html")

    def test_first_display(self):
        p = self.page
        self.assertEqual([p.text(e) for e in EDITS], ["", "", "", ""])
        self.assertEqual(p.focus_name(), "Edit1")
        self.assertEqual(p.default_button(), "Button1")
        self.assertEqual(p.js("return document.title"), TITLE)
        # The client area at the design metrics, in the middle of the viewport.
        rect = p.js("var r = document.querySelector('.q-client').getBoundingClientRect();"
                    "return [r.width, r.height, r.left + r.width / 2, innerWidth / 2];")
        self.assertEqual(rect[:2], [234, 214])
        self.assertLessEqual(abs(rect[2] - rect[3]), 4)

    def test_narrow_viewport_scales_the_window_down(self):
        p = self.page
        p.d.set_window_size(200, 400)
        try:
            wait_until(lambda: p.js("return innerWidth") == 200, "the narrow viewport")
            shape = p.js("var w = document.querySelector('.q-window').getBoundingClientRect();"
                         "var e = document.getElementById('Edit1');"
                         "return [w.width <= innerWidth, e.offsetLeft, e.offsetTop, e.offsetWidth];")
            self.assertEqual(shape, [True, 112, 72, 73])  # scaled, never reflowed
        finally:
            p.d.set_window_size(800, 600)

    def test_worked_example_by_enter_and_by_click(self):
        p = self.page
        p.fill(*WORKED)
        p.keys("Enter")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)
        self.assertEqual(p.focus_name(), "Edit3")
        self.assertEqual([p.text(e) for e in EDITS[:3]], list(WORKED))
        shot = os.environ.get("QUELVAN_SCREENSHOT")
        if shot:
            self.assertTrue(p.d.find_element(By.CSS_SELECTOR, ".q-window").screenshot(shot))
        p.js("document.getElementById('Edit4').value = ''")
        p.click("Button1")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)
        self.assertEqual(p.focus_name(), "Button1")
        self.assertEqual(p.default_button(), "Button1")
        # Enter and Space on the focused button calculate again.
        for key in ("Enter", "Space"):
            p.js("document.getElementById('Edit4').value = 'old'")
            p.keys(key)
            self.assertEqual(p.text("Edit4"), WORKED_RESULT, key)

    def test_error_outcomes(self):
        for texts in (("", "50", "40"), ("30", "0", "40"), ("30", "50", "0.0")):
            with self.subTest(texts=texts):
                self.page.open(self.server.url + "index.html")
                self.page.fill(*texts)
                self.page.click("Button1")
                self.assertEqual(self.page.text("Edit4"), "Error")

    def test_error_boxes(self):
        cases = [  # box, texts, the key that closes the box
            ("'abc' は浮動小数点数ではありません.", ("abc", "50", "40"), "Enter"),
            ("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.", ("1E39", "50", "40"), "Enter"),
            ("不正な浮動小数点数演算命令.", ("30", "-50", "40"), "Enter"),
            ("'abc' は浮動小数点数ではありません.", ("abc", "50", "40"), "Space"),
            ("'abc' は浮動小数点数ではありません.", ("abc", "50", "40"), "Escape"),
        ]
        p = self.page
        for message, texts, closing in cases:
            with self.subTest(texts=texts, closing=closing):
                p.open(self.server.url + "index.html")
                p.fill(*WORKED)
                p.keys("Enter")
                p.js("document.getElementById('Edit1').value = arguments[0];"
                     "document.getElementById('Edit2').value = arguments[1];"
                     "document.getElementById('Edit3').value = arguments[2];", *texts)
                p.keys("Enter")
                self.assertEqual(p.wait_box(), [TITLE, message, True])
                # Nothing behind the box takes input.
                p.type("9")
                ActionChains(p.d).move_to_element(p.control("Button3")).click().perform()
                self.assertEqual(p.text("Edit4"), WORKED_RESULT)
                self.assertEqual(p.text("Edit3"), texts[2])
                p.keys(closing)
                wait_until(lambda: p.box() is None, "the box to close")
                self.assertEqual(p.focus_name(), "Edit3")
                self.assertEqual(p.text("Edit4"), WORKED_RESULT)
                self.assertEqual(p.js("return document.querySelectorAll('dialog').length"), 0)

    def test_error_box_texts_are_text(self):
        p = self.page
        p.fill("<b>x</b>", "50", "40")
        p.keys("Enter")
        self.assertEqual(p.wait_box()[1], "'<b>x</b>' は浮動小数点数ではありません.")
        self.assertEqual(p.js("return document.querySelectorAll('dialog b').length"), 0)

    def test_ctrl_c_in_the_error_box_copies_caption_and_text(self):
        p = self.page
        p.d.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.server.url.rstrip("/"), "permissions": ["clipboardReadWrite"]})
        p.fill("abc", "50", "40")
        p.keys("Enter")
        p.wait_box()
        p.keys("Ctrl+c")
        rule = "---------------------------\n"
        self.assertEqual(
            p.d.execute_async_script("navigator.clipboard.readText().then(arguments[0])"),
            rule + TITLE + "\n" + rule + "'abc' は浮動小数点数ではありません.\n" + rule + "OK   \n" + rule)

    def test_ce_clears_every_box(self):
        p = self.page
        p.fill(*WORKED)
        p.keys("Enter")
        p.click("Button3")
        self.assertEqual([p.text(e) for e in EDITS], ["", "", "", ""])
        self.assertEqual(p.focus_name(), "Edit1")
        p.fill(*WORKED)
        p.focus("Button3")
        p.keys("Enter")
        self.assertEqual([p.text(e) for e in EDITS], ["", "", "", ""])
        self.assertEqual(p.focus_name(), "Edit1")

    def test_read_only_result(self):
        p = self.page
        p.fill(*WORKED)
        p.keys("Enter", "Tab")
        self.assertEqual(p.focus_name(), "Edit4")
        self.assertEqual(p.js("var e = document.activeElement; return [e.selectionStart, e.selectionEnd]"),
                         [0, len(WORKED_RESULT)])
        p.type("7")
        p.keys("Backspace", "Delete", "Ctrl+x")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)

    def test_exit_ends_the_program(self):
        for how in ("click", "Enter", "close box"):
            with self.subTest(how=how):
                p = self.page
                p.open(self.server.url + "index.html")
                if how == "click":
                    p.click("Button2")
                elif how == "close box":
                    p.d.find_element(By.CSS_SELECTOR, ".q-title-close").click()
                else:
                    p.focus("Button2")
                    p.keys("Enter")
                ended = wait_until(lambda: p.js(
                    "var e = document.querySelector('.q-ended'); return e && e.textContent"), "the end")
                self.assertIn("Quelvan has ended.", ended)
                self.assertEqual(p.js("return document.querySelectorAll('input').length"), 0)
        # And it starts again.
        p.d.find_element(By.CSS_SELECTOR, ".q-ended button").click()
        wait_until(lambda: p.js("return document.activeElement && document.activeElement.id") == "Edit1",
                   "the new start")

    def test_keyboard_walks(self):
        p = self.page
        with open(WALKS, encoding="utf-8") as table:
            rows = [line.rstrip("\n").split("\t") for line in table
                    if line.strip() and not line.startswith("#")]
        self.assertTrue(rows)
        for start, strokes, path, default, reason in rows:
            with self.subTest(reason):
                p.js("document.getElementById('Edit2').value = '50'")
                p.focus(start)
                self.assertEqual(p.focus_name(), start)
                got = []
                for stroke in strokes.split():
                    p.keys(stroke)
                    got.append(p.focus_name())
                self.assertEqual(got, path.split())
                self.assertEqual(p.default_button(), default)
                self.assertEqual(p.text("Edit2"), "50")

    def test_up_and_down_move_the_caret_in_a_box(self):
        p = self.page
        p.type("12345")
        p.keys("Left", "Left", "Up", "Shift+Down")
        self.assertEqual(p.js("var e = document.activeElement; return [e.selectionStart, e.selectionEnd]"),
                         [2, 3])

    def test_down_to_the_panel_then_enter_calculates(self):
        p = self.page
        p.fill(*WORKED)
        p.focus("Button2")
        p.keys("Down", "Escape", "Enter")
        self.assertEqual(p.focus_name(), "Panel1")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)

    def test_batch_entry_in_the_page(self):
        check_batch_in_the_page(self, ("lf", "crlf"))


def check_batch_in_the_page(test, inputs):
    """The module's batch entry point in the page, byte for byte against
    quelvan-calc's output on the same input."""
    folder = os.environ.get("QUELVAN_NATIVE_BATCH_DIR")
    if not folder:
        test.skipTest("no native batch output given")
    for name in inputs:
        with open(os.path.join(folder, name + ".txt"), "rb") as f:
            data = f.read().decode("utf-8", "surrogateescape")
        with open(os.path.join(folder, "native." + name), "rb") as f:
            expected = f.read()
        got = test.browser.driver.execute_async_script("""
            var done = arguments[arguments.length - 1], text = arguments[0];
            Quelvan({noInitialRun: true}).then(function(m) {
              var bytes = new TextEncoder().encode(text);
              var at = m._malloc(bytes.length + 1);
              m.HEAPU8.set(bytes, at);
              var out = m.UTF8ToString(m._quelvan_batch(at, bytes.length));
              m._free(at);
              done(out);
            });""", data).encode("utf-8")
        if b"\n!" in b"\n" + got:
            got += b"exit 2\n"
        test.assertEqual(got, expected, name)


@shared_browser
class GermanTest(unittest.TestCase):
    lang = "de-DE"

    def test_comma_is_the_decimal_mark_until_the_language_changes(self):
        p = Page(self.browser.driver)
        p.open(self.server.url + "index.html")
        self.assertEqual(p.js("return navigator.language"), "de-DE")
        p.fill("1,5", "50", "40")
        p.keys("Enter")
        self.assertRegex(p.text("Edit4"), r"^-?\d+,\d+$")
        p.js("document.getElementById('Edit1').value = '1.5'")
        p.keys("Enter")
        self.assertEqual(p.wait_box()[1], "'1.5' は浮動小数点数ではありません.")
        p.keys("Enter")
        # The language changes while the page runs: the next calculation
        # takes the new mark.
        p.js("Object.defineProperty(navigator, 'language', {value: 'en-US', configurable: true});"
             "window.dispatchEvent(new Event('languagechange'));")
        p.keys("Enter")
        self.assertRegex(p.text("Edit4"), r"^-?\d+\.\d+$")

    def test_batch_entry_in_the_page_with_commas(self):
        Page(self.browser.driver).open(self.server.url + "index.html")
        check_batch_in_the_page(self, ("comma",))


@shared_browser
class OfflineTest(unittest.TestCase):
    def test_page_works_offline_after_the_first_load(self):
        p = Page(self.browser.driver)
        p.open(self.server.url + "index.html")
        p.d.execute_async_script(
            "var done = arguments[0]; navigator.serviceWorker.ready.then(function() {"
            "  if (navigator.serviceWorker.controller) done(); else"
            "  navigator.serviceWorker.addEventListener('controllerchange', function() { done(); }); });")
        # Installable as an app: "Quelvan", standalone, with the icons.
        self.assertEqual(p.d.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"], [])
        manifest = p.d.execute_cdp_cmd("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        self.assertIn('"display": "standalone"', manifest["data"])
        self.assertIn('"name": "Quelvan"', manifest["data"])
        p.d.set_network_conditions(offline=True, latency=0, download_throughput=0, upload_throughput=0)
        try:
            p.open(self.server.url + "index.html")
            p.fill(*WORKED)
            p.keys("Enter")
            self.assertEqual(p.text("Edit4"), WORKED_RESULT)
        finally:
            p.d.delete_network_conditions()
        # Nothing is stored beyond the cached files.
        stored = p.d.execute_async_script("""
            var done = arguments[0];
            Promise.all([caches.keys(), indexedDB.databases ? indexedDB.databases() : []]).then(
              function(r) { done([r[0].length, r[1].length, localStorage.length, sessionStorage.length,
                                  document.cookie]); });""")
        self.assertEqual(stored, [1, 0, 0, 0, ""])


@shared_browser
class LoadTest(unittest.TestCase):
    def test_single_file_from_disk(self):
        p = Page(self.browser.driver)
        p.open("file://" + os.path.abspath(os.path.join(WEB_DIR, "quelvan.html")))
        p.fill(*WORKED)
        p.keys("Enter")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)

    def test_fallback_text_for_a_damaged_module(self):
        damaged = tempfile.mkdtemp(prefix="quelvan-damaged-")
        try:
            for name in os.listdir(WEB_DIR):
                # Not the module's intact compressed forms either: the
                # server would send those in its place.
                if name != "sw.js" and not name.startswith("quelvan.wasm"):
                    shutil.copy(os.path.join(WEB_DIR, name), damaged)
            with open(os.path.join(WEB_DIR, "quelvan.wasm"), "rb") as f:
                module = f.read()
            with open(os.path.join(damaged, "quelvan.wasm"), "wb") as f:
                f.write(module[: len(module) // 2])
            server = Server(damaged)
            try:
                p = Page(self.browser.driver)
                p.d.get(server.url + "index.html")
                text = wait_until(lambda: p.js(
                    "var b = document.querySelector('#quelvan [role=alert]'); return b && b.textContent"),
                    "the fallback text")
                self.assertTrue(text.startswith(FALLBACK_CAPTION), text)
                self.assertIn("がﾓｼﾞｭｰﾙ quelvan.wasm の\n00000000 で発生しました。\n", text)
                self.assertEqual(p.js("return document.querySelectorAll('input, .q-window').length"), 0)
            finally:
                server.stop()
        finally:
            shutil.rmtree(damaged)

    def test_no_request_to_another_site(self):
        server = Server(WEB_DIR)
        try:
            p = Page(self.browser.driver)
            p.open(server.url + "index.html")
            policy = p.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
            self.assertIn("default-src 'none'", policy)
            self.assertNotIn("http", policy)
            hosts = p.js("return performance.getEntriesByType('resource').map(function(e) {"
                         " return new URL(e.name).host; })")
            self.assertTrue(all(h == "127.0.0.1:%d" % server.port for h in hosts), hosts)
        finally:
            server.stop()


@shared_browser
class AccessibilityTest(unittest.TestCase):
    def nodes(self):
        tree = self.browser.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        result = []
        for node in tree:
            if node.get("ignored"):
                continue
            value = lambda key: (node.get(key) or {}).get("value")
            props = {prop["name"]: prop["value"].get("value") for prop in node.get("properties", [])}
            result.append((value("role"), value("name"), value("description"), props))
        return result

    def test_tree(self):
        p = Page(self.browser.driver)
        p.open(self.server.url + "index.html")
        self.browser.driver.execute_cdp_cmd("Accessibility.enable", {})
        nodes = self.nodes()
        boxes = {n[1]: n for n in nodes if n[0] == "textbox"}
        for name, unit in (("エンクロージャ容積", "リットル"), ("ダクト開口面積", "Cm2"),
                           ("チューニングFo", "Hz"), ("ダクト長", "Cm")):
            self.assertIn(name, boxes)
            self.assertEqual(boxes[name][2], unit)
        self.assertTrue(boxes["ダクト長"][3].get("readonly"))
        self.assertFalse(boxes["エンクロージャ容積"][3].get("readonly"))
        buttons = [n[1] for n in nodes if n[0] == "button"]
        self.assertEqual(sorted(buttons), sorted(["計算", "Exit", "CE"]))
        p.fill("abc", "50", "40")
        p.keys("Enter")
        p.wait_box()
        dialogs = [n for n in self.nodes() if n[0] == "alertdialog"]
        self.assertEqual(len(dialogs), 1)
        self.assertEqual(dialogs[0][1], TITLE)
        self.assertEqual(dialogs[0][2], "'abc' は浮動小数点数ではありません.")
        self.assertTrue(dialogs[0][3].get("modal"))


if __name__ == "__main__":
    WEB_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
