"""The web page driven as a user drives it, in one browser engine: real keys
and mouse clicks through the engine's driver, texts read back from the
page, the accessibility tree as the engine shows it (Chromium's own tree,
AT-SPI for Firefox and WebKitGTK). One list of tests for every engine; the
engines' glue lives in engines/.

Usage: page_test.py [--engine chromium|firefox|webkit] WEB_DIR [TEST...]
Runs the tests of this file and of every other *_test.py beside it that
imports this one as page_test, or the tests named (Class.method, or
other_test.Class.method). The engine also comes from QUELVAN_WEB_ENGINE.
Environment: QUELVAN_SCREENSHOT=FILE saves the window after the worked
example; QUELVAN_NATIVE_BATCH_DIR=DIR holds lf.txt, crlf.txt, comma.txt and
quelvan-calc's native.lf, native.crlf, native.comma for the page's batch
entry point. Ends with a line "-- web ENGINE: run N, passed N, skipped N,
expected failures N" (and the failures, if any).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import engines

HERE = os.path.dirname(os.path.abspath(__file__))
WALKS = os.path.join(HERE, "..", "ui", "keyboard_walks.tsv")
WEB_DIR = None  # set from the command line
ENGINE = os.environ.get("QUELVAN_WEB_ENGINE", "chromium")  # or from the command line
WORKED = ("30", "50", "40")
WORKED_RESULT = "25.4163690552232"
TITLE = "Quelvan"
FALLBACK_CAPTION = "ｱﾌﾟﾘｹｰｼｮﾝ ｴﾗｰ"
EDITS = ("Edit1", "Edit2", "Edit3", "Edit4")
NOT_A_NUMBER = "'abc' は浮動小数点数ではありません."
FIREFOX_COPY = (
    "Firefox sends the copy event to the node of the document's selection, the window's client "
    "area behind the box (div.q-client), not to the focused OK: the box's copy handler never runs, "
    "and nothing is copied")
FIREFOX_ZERO_HEIGHT = (
    "Firefox measures Mona's ascent at 12 px as 11 (Chromium and WebKit 10), so the page takes "
    "the height of '0' as 13, not 12, and scales the window by 13/12 (a client area of 254 x 232)")


def expected_failure(**reasons):
    """Marks a test as failing, for the reason given, in the engines named:
    @expected_failure(firefox="why", webkit="why"). The mark takes effect
    once the engine is known (mark_expected_failures)."""
    def mark(test):
        test.expected_failure_reasons = reasons
        return test
    return mark


# Word moves in a box: its text, the caret's place, the strokes, and why.
WORD_MOVES = [
    ("33.8014441207176", 0, "Ctrl+Right", "a result is one word to its end"),
    ("33.8014441207176", 16, "Ctrl+Left", "and back to its start"),
    ("33.8014441207176", 5, "Ctrl+Shift+Right Shift+Left", "a word's extension, then a character's"),
    ("-0.825", 0, "Ctrl+Right Ctrl+Right", "the sign before the digits"),
    ("-0.825", 6, "Ctrl+Left Ctrl+Left", "back over the digits, then the sign"),
    ("1.23456789012346E-5", 0, "Ctrl+Right Ctrl+Right Ctrl+Right", "an exponent's sign and digits"),
    ("1.23456789012346E-5", 19, "Ctrl+Shift+Left Ctrl+Shift+Left Ctrl+Shift+Left", "a selection grown backward"),
    ("Error", 0, "Ctrl+Shift+Right", "the word selected"),
    ("'abc' は浮動小数点数ではありません.", 0, "Ctrl+Right Ctrl+Right Ctrl+Right", "quotes, then Japanese words"),
    ("'abc' は浮動小数点数ではありません.", 21, "Ctrl+Shift+Left Ctrl+Shift+Left", "the full stop and Japanese words"),
    ("Invalid floating point operation.", 10, "Ctrl+Shift+Right Ctrl+Shift+Left Ctrl+Shift+Left",
     "a selection across its anchor"),
    ("Invalid floating point operation.", 10, "Shift+Right Shift+Right Ctrl+Right", "a word move ends a selection"),
    ("Invalid floating point operation.", 12, "Shift+Left Shift+Left Ctrl+Left", "and one backward"),
    ("Invalid floating point operation.", 33, "Ctrl+Left Ctrl+Left Ctrl+Right", "between the spaces"),
]
EXPECTED = {}  # test -> why it fails in this engine


def mark_expected_failures(module, engine):
    for cls in list(vars(module).values()):
        if isinstance(cls, type) and issubclass(cls, unittest.TestCase):
            for name, test in vars(cls).items():
                reason = getattr(test, "expected_failure_reasons", {}).get(engine)
                if reason:
                    test.__unittest_expecting_failure__ = True
                    EXPECTED["%s.%s" % (cls.__name__, name)] = reason


def Browser(lang=None):
    """The engine's browser with a fresh profile, for a test that needs a
    browser of its own; quit() ends it."""
    return engines.browser(ENGINE, lang)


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
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.process.stdout.close()


def wait_until(condition, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.02)


class Control:
    """One control of the page, found by its id."""

    def __init__(self, page, name):
        self.page, self.name = page, name

    def click(self):
        self.page.click(self.name)

    def get_property(self, prop):
        return self.page.js("return document.getElementById(arguments[0])[arguments[1]]", self.name, prop)

    @property
    def screenshot_as_png(self):
        """The control as it shows now, PNG bytes."""
        return self.page.b.screenshot_png("#" + self.name)


class Page:
    """The window as a user sees it in one browser tab, the same for every
    engine: the engine's Browser (engines/) does the driving."""

    def __init__(self, browser):
        if not hasattr(browser, "js"):  # a Selenium driver, as older test files pass
            browser = engines.around_driver(ENGINE, browser)
        self.b = browser

    @property
    def d(self):
        """Chromium's Selenium driver, for a test that drives it directly:
        such a test runs in Chromium and is skipped in the other engines
        until it uses the methods of Page alone."""
        if ENGINE != "chromium":
            raise unittest.SkipTest("drives Chromium's Selenium driver directly, not through Page")
        return self.b.driver

    # -- the window
    def open(self, url):
        self.b.get(url)
        self.wait_window()

    def go(self, url):
        """Loads url and returns once it has loaded, whatever it shows."""
        self.b.get(url)

    def wait_window(self):
        wait_until(lambda: self.js(
            "var w = document.querySelector('.q-window'); return w && !w.hidden && "
            "document.activeElement && document.activeElement.id == 'Edit1'"), "the window")

    def reload(self):
        """Loads the page again and waits for the window."""
        self.b.reload()
        self.wait_window()

    def js(self, script, *args):
        return self.b.js(script, *args)

    def js_async(self, script, *args):
        """A script whose last argument is the callback that gives its value."""
        return self.b.js_async(script, *args)

    def control(self, name):
        return Control(self, name)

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
            self.b.key(key, modifiers)

    def type(self, text):
        self.b.type(text)

    def fill(self, volume, area, frequency):
        """Types the three values into the boxes, moving on by Tab."""
        self.focus("Edit1")
        for i, value in enumerate((volume, area, frequency)):
            if value:
                self.type(value)
            if i < 2:
                self.keys("Tab")

    def click(self, name):
        """The mouse on the control's centre, pressed and released."""
        self.b.click("#" + name)

    def click_at(self, selector):
        """The mouse on the centre of the element that selector finds."""
        self.b.click(selector)

    def click_point(self, x, y):
        """The mouse pressed and released at (x, y) in the viewport, whatever is there."""
        self.b.click_point(x, y)

    def rect(self, selector):
        """[left, top, width, height] of the element in the viewport."""
        return self.js("var r = document.querySelector(arguments[0]).getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];", selector)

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

    # -- the browser around the page
    def set_viewport(self, width, height):
        self.b.set_viewport(width, height)
        wait_until(lambda: self.js("return innerWidth") == width, "a viewport %d wide" % width)

    def screenshot(self, path, selector=".q-window"):
        self.b.screenshot(selector, path)

    def screenshot_png(self, selector=None):
        """PNG bytes of the element, or of the whole viewport without a selector."""
        return self.b.screenshot_png(selector)

    def wait_service_worker(self):
        """Until a service worker controls the page."""
        self.js_async(
            "var done = arguments[0]; navigator.serviceWorker.ready.then(function() {"
            "  if (navigator.serviceWorker.controller) done(); else"
            "  navigator.serviceWorker.addEventListener('controllerchange', function() { done(); }); });")

    def caches(self):
        """The page's caches: {name: [paths of the stored requests]}."""
        return dict(self.js_async("""
            var done = arguments[0];
            caches.keys().then(function(names) {
              return Promise.all(names.map(function(name) {
                return caches.open(name).then(function(c) { return c.keys(); }).then(function(requests) {
                  return [name, requests.map(function(r) { return new URL(r.url).pathname; }).sort()];
                });
              }));
            }).then(done);"""))

    def cache_digests(self):
        """Every cached response: [cache name, path, SHA-256 of the body in hex]."""
        return self.js_async("""
            var done = arguments[arguments.length - 1];
            function hex(buffer) {
              return Array.from(new Uint8Array(buffer), function(b) {
                return b.toString(16).padStart(2, '0'); }).join('');
            }
            caches.keys().then(function(names) {
              return Promise.all(names.map(function(name) {
                return caches.open(name).then(function(cache) { return cache.keys().then(function(requests) {
                  return Promise.all(requests.map(function(request) {
                    return cache.match(request).then(function(r) { return r.arrayBuffer(); })
                      .then(function(body) { return crypto.subtle.digest('SHA-256', body); })
                      .then(function(d) { return [name, new URL(request.url).pathname, hex(d)]; });
                  }));
                }); });
              }));
            }).then(function(lists) { done([].concat.apply([], lists)); },
                    function(error) { done(String(error)); });""")

    def stored(self):
        """What else the page keeps: [IndexedDB databases, local storage entries,
        session storage entries, cookies]."""
        return self.js_async("""
            var done = arguments[0];
            (indexedDB.databases ? indexedDB.databases() : Promise.resolve([])).then(function(d) {
              done([d.length, localStorage.length, sessionStorage.length, document.cookie]); });""")

    def offline(self, server):
        """The site gone: its server stopped, so that every request the
        service worker does not answer fails (the same in every engine)."""
        server.stop()

    def accessibility(self):
        """The page's accessible objects: dicts of role, name, description, states."""
        return self.b.accessibility()

    def watch_copy(self):
        """From now on, notes the text each copy hands to the browser."""
        self.js("window.quelvanCopied = []; window.addEventListener('copy', function(e) {"
                " window.quelvanCopied.push(e.clipboardData.getData('text/plain')); });")

    def copied(self):
        """The texts noted since watch_copy."""
        return self.js("return window.quelvanCopied")

    def clipboard_text(self, origin):
        """The system clipboard's text (origin: the page's, for engines that ask)."""
        return self.b.clipboard_text(origin)

    def manifest(self):
        """(errors, text) of the app manifest as the browser read it."""
        return self.b.manifest()


def shared_browser(test_class):
    """One browser and one server for the tests of a class."""
    setup, teardown = test_class.setUpClass, test_class.tearDownClass

    @classmethod
    def set_up(cls):
        setup()
        cls.server = Server(WEB_DIR)
        try:
            cls.browser = engines.browser(ENGINE, getattr(cls, "lang", None))
        except BaseException:
            cls.server.stop()
            raise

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
        self.page = Page(self.browser)
        self.page.open(self.server.url + "index.html")

    def test_first_display(self):
        p = self.page
        self.assertEqual([p.text(e) for e in EDITS], ["", "", "", ""])
        self.assertEqual(p.focus_name(), "Edit1")
        self.assertEqual(p.default_button(), "Button1")
        self.assertEqual(p.js("return document.title"), TITLE)
        # In the middle of the viewport.
        centre = p.js("var r = document.querySelector('.q-client').getBoundingClientRect();"
                      "return [r.left + r.width / 2, innerWidth / 2];")
        self.assertLessEqual(abs(centre[0] - centre[1]), 4)

    @expected_failure(firefox=FIREFOX_ZERO_HEIGHT)
    def test_client_area_at_the_design_metrics(self):
        rect = self.page.js("var r = document.querySelector('.q-client').getBoundingClientRect();"
                            "return [r.width, r.height];")
        self.assertEqual(rect, [234, 214])

    @expected_failure(firefox=FIREFOX_ZERO_HEIGHT)
    def test_narrow_viewport_scales_the_window_down(self):
        p = self.page
        p.set_viewport(200, 400)
        try:
            shape = p.js("var w = document.querySelector('.q-window').getBoundingClientRect();"
                         "var e = document.getElementById('Edit1');"
                         "return [w.width <= innerWidth, e.offsetLeft, e.offsetTop, e.offsetWidth];")
            self.assertEqual(shape, [True, 112, 72, 73])  # scaled, never reflowed
        finally:
            p.set_viewport(800, 600)

    def test_worked_example_by_enter_and_by_click(self):
        p = self.page
        p.fill(*WORKED)
        p.keys("Enter")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)
        self.assertEqual(p.focus_name(), "Edit3")
        self.assertEqual([p.text(e) for e in EDITS[:3]], list(WORKED))
        shot = os.environ.get("QUELVAN_SCREENSHOT")
        if shot:
            p.screenshot(shot)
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
            (NOT_A_NUMBER, ("abc", "50", "40"), "Enter"),
            ("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.", ("1E39", "50", "40"), "Enter"),
            ("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.", ("1E39", "50", "40"), "Space"),
            ("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.", ("1E39", "50", "40"), "Escape"),
            ("不正な浮動小数点数演算命令.", ("30", "-50", "40"), "Enter"),
            ("不正な浮動小数点数演算命令.", ("30", "-50", "40"), "Space"),
            ("不正な浮動小数点数演算命令.", ("30", "-50", "40"), "Escape"),
            (NOT_A_NUMBER, ("abc", "50", "40"), "Space"),
            (NOT_A_NUMBER, ("abc", "50", "40"), "Escape"),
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
                p.click("Button3")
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

    COPIED = ("---------------------------\n" + TITLE + "\n---------------------------\n" +
              NOT_A_NUMBER + "\n---------------------------\nOK   \n---------------------------\n")

    @expected_failure(firefox=FIREFOX_COPY)
    def test_ctrl_c_in_the_error_box_copies_caption_and_text(self):
        p = self.page
        p.fill("abc", "50", "40")
        p.keys("Enter")
        p.wait_box()
        p.watch_copy()
        p.keys("Ctrl+c")
        self.assertEqual(p.copied(), [self.COPIED])

    @expected_failure(firefox=FIREFOX_COPY)
    def test_ctrl_c_in_the_error_box_reaches_the_clipboard(self):
        p = self.page
        p.fill("abc", "50", "40")
        p.keys("Enter")
        p.wait_box()
        p.keys("Ctrl+c")
        self.assertEqual(p.clipboard_text(self.server.url.rstrip("/")), self.COPIED)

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
                    p.click_at(".q-title-close")
                else:
                    p.focus("Button2")
                    p.keys("Enter")
                ended = wait_until(lambda: p.js(
                    "var e = document.querySelector('.q-ended'); return e && e.textContent"), "the end")
                self.assertIn("Quelvan has ended.", ended)
                self.assertEqual(p.js("return document.querySelectorAll('input').length"), 0)
        # And it starts again.
        p.click_at(".q-ended button")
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

    def test_word_moves_in_the_result_box_as_in_an_entry_box(self):
        # The page moves Edit4's caret itself; Edit1, an editable box of the
        # same browser, is what it must match.
        p = self.page
        place = ("var e = document.getElementById(arguments[0]); e.value = arguments[1]; e.focus();"
                 " e.setSelectionRange(arguments[2], arguments[2])")
        read = "var e = document.activeElement; return [e.selectionStart, e.selectionEnd, e.selectionDirection]"
        for text, caret, strokes, reason in WORD_MOVES:
            with self.subTest(reason, text=text, strokes=strokes):
                got = {}
                for name in ("Edit1", "Edit4"):
                    p.js(place, name, text, caret)
                    p.keys(*strokes.split())
                    got[name] = p.js(read)
                self.assertNotEqual(got["Edit1"][:2], [caret, caret], "the editable box moved")
                self.assertEqual(got["Edit4"], got["Edit1"])
                self.assertEqual(p.text("Edit4"), text)

    def test_down_to_the_panel_then_enter_calculates(self):
        p = self.page
        p.fill(*WORKED)
        p.focus("Button2")
        p.keys("Down", "Escape", "Enter")
        self.assertEqual(p.focus_name(), "Panel1")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)

    def test_batch_entry_in_the_page(self):
        check_batch_in_the_page(self, Page(self.browser), ("lf", "crlf"))


def check_batch_in_the_page(test, page, inputs):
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
        got = page.js_async("""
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
        p = Page(self.browser)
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
        p = Page(self.browser)
        p.open(self.server.url + "index.html")
        check_batch_in_the_page(self, p, ("comma",))


@shared_browser
class OfflineTest(unittest.TestCase):
    def test_page_works_offline_after_the_first_load(self):
        server = Server(WEB_DIR)  # its own, to be stopped
        p = Page(self.browser)
        try:
            p.open(server.url + "index.html")
            p.wait_service_worker()
            # One cache, with the page, the module, the manifest and the
            # icons (the module's script is inline in the page).
            cached = p.caches()
            self.assertEqual(len(cached), 1, cached)
            self.assertEqual([f for f in next(iter(cached.values())) if f != "/"],
                             ["/icon-192.png", "/icon-512.png", "/index.html", "/manifest.webmanifest",
                              "/quelvan.wasm"])
            p.offline(server)
            p.reload()
            p.fill(*WORKED)
            p.keys("Enter")
            self.assertEqual(p.text("Edit4"), WORKED_RESULT)
            # Nothing is stored beyond the cached files.
            self.assertEqual(len(p.caches()), 1)
            self.assertEqual(p.stored(), [0, 0, 0, ""])
        finally:
            server.stop()

    def test_installable_as_an_app(self):
        p = Page(self.browser)
        p.open(self.server.url + "index.html")
        p.wait_service_worker()
        errors, manifest = p.manifest()
        self.assertEqual(errors, [])
        self.assertIn('"display": "standalone"', manifest)
        self.assertIn('"name": "Quelvan"', manifest)


@shared_browser
class LoadTest(unittest.TestCase):
    def test_single_file_from_disk(self):
        p = Page(self.browser)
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
                p = Page(self.browser)
                p.go(server.url + "index.html")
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
            p = Page(self.browser)
            p.open(server.url + "index.html")
            policy = p.js("return document.querySelector('meta[http-equiv=Content-Security-Policy]').content")
            self.assertIn("default-src 'none'", policy)
            self.assertNotIn("http", policy)
            hosts = p.js("return performance.getEntriesByType('resource').map(function(e) {"
                         " return new URL(e.name).host; })")
            self.assertTrue(all(h == "127.0.0.1:%d" % server.port for h in hosts), hosts)
        finally:
            server.stop()


FIELDS = [  # the box's name (its caption), its description (the unit)
    ("エンクロージャ容積", "リットル"), ("ダクト開口面積", "Cm2"), ("チューニングFo", "Hz"), ("ダクト長", "Cm")]



@shared_browser
class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.page = Page(self.browser)
        self.page.open(self.server.url + "index.html")

    def boxes(self):
        return {n["name"]: n for n in self.page.accessibility() if n["role"] == "textbox"}

    def test_names_and_descriptions(self):
        nodes = self.page.accessibility()
        boxes = [(n["name"], n["description"]) for n in nodes if n["role"] == "textbox"]
        self.assertEqual(boxes, FIELDS)
        buttons = [n["name"] for n in nodes if n["role"] == "button"]
        self.assertEqual(sorted(buttons), sorted(["計算", "Exit", "CE"]))
        focused = [n["name"] for n in nodes if "focused" in n["states"] and n["role"] in ("textbox", "button")]
        self.assertEqual(focused, ["エンクロージャ容積"])

    def test_input_boxes_are_editable(self):
        boxes = self.boxes()
        for name, _ in FIELDS[:3]:
            with self.subTest(name):
                self.assertIn("editable", boxes[name]["states"])
                self.assertNotIn("readonly", boxes[name]["states"])

    def test_result_box_is_read_only(self):
        states = self.boxes()["ダクト長"]["states"]
        if ENGINE != "chromium":  # Chromium's tree calls every text field editable
            self.assertNotIn("editable", states)
        if ENGINE != "firefox":  # Firefox gives no text field AT-SPI's read-only state
            self.assertIn("readonly", states)

    def test_error_box_is_a_modal_alert(self):
        p = self.page
        p.fill("abc", "50", "40")
        p.keys("Enter")
        p.wait_box()
        dialogs = wait_until(lambda: [n for n in p.accessibility() if n["role"] in ("alertdialog", "dialog")],
                             "the error box in the accessibility tree")
        # Firefox gives the alertdialog role AT-SPI's dialog role.
        role = "dialog" if ENGINE == "firefox" else "alertdialog"
        self.assertEqual([(n["role"], n["name"], n["description"]) for n in dialogs],
                         [(role, TITLE, NOT_A_NUMBER)])
        self.assertIn("modal", dialogs[0]["states"])
        focused = [(n["role"], n["name"]) for n in p.accessibility()
                   if "focused" in n["states"] and n["role"] in ("textbox", "button")]
        self.assertEqual(focused, [("button", "OK")])


class CountingResult(unittest.TextTestResult):
    """Keeps each test's outcome, its subtests folded into it: failed if
    any failed, else skipped if any was skipped."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.ran, self.bad, self.skips = [], set(), {}

    def startTest(self, test):
        super().startTest(test)
        self.ran.append(test.id())

    def addSubTest(self, test, subtest, outcome):
        super().addSubTest(test, subtest, outcome)
        if outcome is not None:
            self.bad.add(test.id())

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.bad.add(test.id())

    def addError(self, test, err):
        super().addError(test, err)
        self.bad.add(getattr(test, "id", lambda: str(test))())

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self.bad.add(test.id())

    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        self.skips.setdefault(short_name(test), set()).add(reason)


def main(argv):
    global WEB_DIR, ENGINE
    if len(argv) > 2 and argv[1] == "--engine":
        ENGINE = argv[2]
        del argv[1:3]
    if ENGINE not in engines.ENGINES:
        sys.exit("page_test: no engine named %r" % ENGINE)
    os.environ["QUELVAN_WEB_ENGINE"] = ENGINE
    WEB_DIR = os.path.abspath(argv.pop(1))
    # The other test files of this folder import this one as page_test:
    # give them this module, with the engine and the folder set.
    module = sys.modules[__name__]
    sys.modules["page_test"] = module
    loader = unittest.TestLoader()
    modules = [module] + [__import__(name[:-3]) for name in sorted(os.listdir(HERE))
                          if name.endswith("_test.py") and name != "page_test.py" and drives_the_page(name)]
    for m in modules:
        mark_expected_failures(m, ENGINE)
    if len(argv) > 1:
        by_name = {m.__name__: m for m in modules[1:]}
        suite = unittest.TestSuite()
        for name in argv[1:]:
            first, _, rest = name.partition(".")
            if first in by_name:
                suite.addTests(loader.loadTestsFromName(rest, by_name[first]) if rest
                               else loader.loadTestsFromModule(by_name[first]))
            else:
                suite.addTests(loader.loadTestsFromName(name, module))
    else:
        suite = unittest.TestSuite(loader.loadTestsFromModule(m) for m in modules)
    r = unittest.TextTestRunner(resultclass=CountingResult, verbosity=2).run(suite)
    ids = {name: short_name_of(name) for name in r.ran}
    skipped = {i for i in ids if ids[i] in r.skips} - r.bad
    expected = {getattr(t, "test_case", t).id() for t, _ in r.expectedFailures}
    passed = set(ids) - r.bad - skipped - expected
    line = "-- web %s: run %d, passed %d, skipped %d, expected failures %d" % (
        ENGINE, len(ids), len(passed), len(skipped), len(expected))
    if r.bad:
        line += ", failed %d" % len(r.bad)
    print(line, flush=True)
    for name in sorted(ids[i] for i in skipped):
        print("   skipped %s: %s" % (name, "; ".join(sorted(r.skips[name]))))
    for name in sorted(ids[i] for i in expected):
        print("   expected failure %s: %s" % (name, EXPECTED.get(name, "")))
    for name in sorted(ids[i] for i in r.bad if i in ids):
        print("   FAILED %s" % name)
    return 0 if r.wasSuccessful() else 1


def drives_the_page(name):
    """Whether the test file beside this one drives the page through it
    (imports page_test), rather than testing something without a browser."""
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        text = f.read()
    return "import page_test" in text or "from page_test import" in text


def short_name(test):
    """Class.method of a test (a subtest's own test)."""
    return short_name_of(getattr(test, "test_case", test).id())


def short_name_of(test_id):
    return ".".join(test_id.split(".")[-2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
