"""The page against what goes wrong around it: a new release deployed while
a visitor keeps the old one, files of two builds side by side, a module that
fails to load or to start, keys that would take the focus out of the error
box, and the result box as assistive technology sees it.

The page is driven through page_test.py's Page, with plain JavaScript run in
the page; the parts that only Chromium offers (DevTools) are in the helpers
marked so. The result box's states through AT-SPI come from Firefox and
WebKitGTK themselves (atspi_page.py), where they are installed.

Usage: robustness_test.py WEB_DIR [unittest arguments]
"""
import base64
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import page_test
from page_test import (FALLBACK_CAPTION, TITLE, WORKED, WORKED_RESULT, Browser, Page, Server,
                       shared_browser, wait_until)

HERE = os.path.dirname(os.path.abspath(__file__))
CAPTION_A = b"Quelvan Vr1.0"  # Label5 of the build under test
CAPTION_B = b"Quelvan Vr1.B"  # the same length, so the module stays valid
DAY = 24 * 3600


class HeaderServer(Server):
    """Server, with serve.py's caching options."""

    def __init__(self, folder, *options):
        self.process = subprocess.Popen(
            [sys.executable, "-u", os.path.join(HERE, "serve.py"), *options, folder],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.port = int(self.process.stdout.readline())
        self.url = "http://127.0.0.1:%d/" % self.port


# --- Builds made from the build under test -----------------------------------

def copy_build(into, skip=()):
    """The build's files without their pre-compressed forms: the copies are
    changed afterwards, and the server would send a stale FILE.br in place of
    a changed FILE."""
    os.makedirs(into, exist_ok=True)
    for name in os.listdir(page_test.WEB_DIR):
        if name not in skip and not name.endswith((".br", ".gz")):
            shutil.copy(os.path.join(page_test.WEB_DIR, name), into)
    return into


def read(folder, name):
    with open(os.path.join(folder, name), "rb") as f:
        return f.read()


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def build_identity(folder):
    """The build identity that the page names."""
    return re.search(rb'"build":"([0-9a-f]+)"', read(folder, "index.html")).group(1)


def worker_files(folder):
    """The files the service worker caches: path -> SHA-256, hex."""
    return json.loads(re.search(rb"const FILES = (\{.*?\});", read(folder, "sw.js")).group(1))


def script_hash(text):
    return b"'sha256-" + base64.b64encode(hashlib.sha256(text).digest()) + b"'"


def restamp(folder, identity):
    """Gives every file of the build in `folder` the build identity
    `identity` (as long as the old one), the pages' policies their scripts'
    new hashes, and the service worker the new files' digests: what a build
    of other sources would carry."""
    old = build_identity(folder)
    assert len(identity) == len(old)
    for name in os.listdir(folder):
        data = read(folder, name)
        if old not in data:
            continue
        if name.endswith(".html"):
            for script in re.findall(rb"<script>(.*?)</script>", data, re.S):
                data = data.replace(script_hash(script), script_hash(script.replace(old, identity)))
        write(folder, name, data.replace(old, identity))
    worker = read(folder, "sw.js").decode()
    files = worker_files(folder)
    for url in files:
        files[url] = hashlib.sha256(read(folder, "index.html" if url == "./" else url)).hexdigest()
    worker = re.sub(r"const FILES = \{.*?\};", lambda _: "const FILES = %s;" % json.dumps(files), worker)
    write(folder, "sw.js", worker.encode())


def make_build_b(folder):
    """The build under test as a new release: Label5 reads CAPTION_B, the
    cache has another name, every file carries another build identity."""
    module = read(folder, "quelvan.wasm")
    assert module.count(CAPTION_A) == 1
    write(folder, "quelvan.wasm", module.replace(CAPTION_A, CAPTION_B))
    worker = read(folder, "sw.js")
    write(folder, "sw.js", re.sub(rb'const CACHE = "([^"]*)"', rb'const CACHE = "\1-b"', worker))
    restamp(folder, b"b" * len(build_identity(folder)))


def age(folder, seconds):
    """Gives every file the modification time `seconds` ago."""
    when = time.time() - seconds
    for name in os.listdir(folder):
        os.utime(os.path.join(folder, name), (when, when))


def with_script_first(folder, script):
    """index.html with `script` run before anything of the page's (the
    policy taken out so that it may run)."""
    html = re.sub(rb'<meta http-equiv="Content-Security-Policy"[^>]*>\n?', b"", read(folder, "index.html"))
    write(folder, "index.html", html.replace(b"<head>", b"<head>\n<script>" + script + b"</script>", 1))


def module_script_damaged(folder):
    """The module's script in index.html cut in half."""
    html = read(folder, "index.html").decode()
    scripts = list(re.finditer(r"<script>(.*?)</script>", html, re.S))
    module = max(scripts, key=lambda m: len(m.group(1)))
    body = module.group(1)
    write(folder, "index.html", (html[:module.start(1)] + body[: len(body) // 2] + html[module.end(1):]).encode())


def module_of_another_build(folder):
    """quelvan.wasm of another build beside this build's page."""
    identity = build_identity(folder)
    write(folder, "quelvan.wasm", read(folder, "quelvan.wasm").replace(identity, b"c" * len(identity)))


def sha256_of_files(folder):
    return {name: hashlib.sha256(read(folder, name)).hexdigest() for name in os.listdir(folder)}


# --- Reading the page ---------------------------------------------------------

def shown(p):
    """'window', 'fallback' or '' (nothing the user can read yet)."""
    return p.js("""
        var w = document.querySelector('.q-window');
        if (w && !w.hidden && document.activeElement && document.activeElement.id == 'Edit1')
          return 'window';
        return document.querySelector('#quelvan [role=alert]') ? 'fallback' : '';""")


def wait_for_worker(p):
    """Until a service worker controls the page."""
    p.wait_service_worker()


class UpdateTest(unittest.TestCase):
    """A returning visitor gets a new release at the latest on the second
    reload after it is deployed, whatever the server says of caching; the
    cache never holds files of two builds."""

    CASES = [  # serve.py's options, reason
        ((), "Last-Modified days old, no Cache-Control: the browser's heuristic freshness"),
        (("--cache-control", "max-age=600"), "fresh for ten minutes in the HTTP cache"),
        (("--no-last-modified",), "no caching headers at all"),
    ]

    def test_new_release_arrives_by_the_second_reload(self):
        for options, reason in self.CASES:
            with self.subTest(reason):
                work = tempfile.mkdtemp(prefix="quelvan-update-")
                try:
                    self.check_update(work, options)
                finally:
                    shutil.rmtree(work, ignore_errors=True)

    def check_update(self, work, options):
        site, build_b = os.path.join(work, "site"), os.path.join(work, "b")
        copy_build(site)
        age(site, 2 * DAY)
        make_build_b(copy_build(build_b))
        age(build_b, DAY)
        server, browser = HeaderServer(site, *options), Browser()
        try:
            p = Page(browser)
            p.open(server.url + "index.html")
            wait_for_worker(p)
            self.assertEqual(p.js("return document.getElementById('Label5').textContent"),
                             CAPTION_A.decode())
            wait_until(lambda: len(p.cache_digests()) == len(worker_files(site)), "build A's cache")
            # The release: the folder's files replaced by build B's.
            for name in os.listdir(site):
                os.remove(os.path.join(site, name))
            for name in os.listdir(build_b):
                shutil.copy2(os.path.join(build_b, name), site)
            expected = sha256_of_files(build_b)
            expected["/"] = expected["index.html"]
            cache_b = re.search(rb'const CACHE = "([^"]*)"', read(build_b, "sw.js")).group(1).decode()
            p.open(server.url + "index.html")
            wait_until(lambda: {c[0] for c in p.cache_digests()} == {cache_b}, "build B's cache alone", 20)
            p.open(server.url + "index.html")
            self.assertEqual(p.js("return document.getElementById('Label5').textContent"),
                             CAPTION_B.decode())
            content = p.cache_digests()
            self.assertEqual(len(content), len(worker_files(build_b)), content)
            for name, path, digest in content:
                self.assertEqual((name, digest), (cache_b, expected[path.lstrip("/") or "/"]), path)
        finally:
            browser.quit()
            server.stop()


    def test_half_done_deployment_is_never_cached(self):
        """B's worker and page on the server beside A's module: B's worker
        does not install, the cache keeps A's files alone; once the
        module is B's too, B arrives."""
        work = tempfile.mkdtemp(prefix="quelvan-update-")
        server = browser = None
        try:
            site, build_b = copy_build(os.path.join(work, "site")), os.path.join(work, "b")
            make_build_b(copy_build(build_b))
            server, browser = Server(site), Browser()
            p = Page(browser)
            p.open(server.url + "index.html")
            wait_for_worker(p)
            wait_until(lambda: len(p.cache_digests()) == len(worker_files(site)), "build A's cache")
            cached_a = sorted(p.cache_digests())
            for name in os.listdir(build_b):
                if name != "quelvan.wasm":
                    shutil.copy(os.path.join(build_b, name), site)
            self.assertEqual(update_worker(p), "redundant")
            self.assertEqual(sorted(p.cache_digests()), cached_a)
            shutil.copy(os.path.join(build_b, "quelvan.wasm"), site)
            self.assertEqual(update_worker(p), "activated")
            p.open(server.url + "index.html")
            self.assertEqual(p.js("return document.getElementById('Label5').textContent"),
                             CAPTION_B.decode())
        finally:
            if browser:
                browser.quit()
            if server:
                server.stop()
            shutil.rmtree(work, ignore_errors=True)


def update_worker(p):
    """Asks the browser to look for a new service worker; the state that
    the new one ends in: "activated", or "redundant" when it did not
    install."""
    # The browser may have found the new worker itself (at a navigation)
    # before the script asks: one already installing is followed too, and a
    # worker's state is read when it is found, not only at its next change.
    return p.js_async("""
        var done = arguments[arguments.length - 1];
        function follow(worker) {
          function settled() {
            if (worker.state != 'activated' && worker.state != 'redundant') return false;
            done(worker.state);
            return true;
          }
          if (!settled()) worker.addEventListener('statechange', settled);
        }
        navigator.serviceWorker.getRegistration().then(function(registration) {
          if (registration.installing) {
            follow(registration.installing);
            return;
          }
          registration.addEventListener('updatefound', function() { follow(registration.installing); });
          registration.update().catch(function(error) { done(String(error)); });
        });""")


class StartTest(unittest.TestCase):
    """Whatever fails while the page starts, the user sees the window or
    the fallback text."""

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()

    FROM_THE_NETWORK = [  # what is wrong with the served build, what does it, the fallback's kind and message,
                          # how the page was last loaded
        ("quelvan.wasm of another build (the page loads itself once more, then gives up)",
         module_of_another_build,
         "EBuildMismatch", "quelvan.wasm is of build cccccccccccccccc, the page of build ", "reload"),
        ("quelvan.wasm missing", lambda f: os.remove(os.path.join(f, "quelvan.wasm")),
         "Error", "quelvan.wasm could not be loaded (404).", "navigate"),
        ("the module's script damaged", module_script_damaged,
         "EWebAssembly", "quelvan.js is not available.", "navigate"),
        ("the module's start throws after its promise resolved",
         lambda f: with_script_first(f, b"Object.defineProperty(document, 'title', {set: function() {"
                                        b" throw new TypeError('the title cannot be set'); }});"),
         "TypeError", "the title cannot be set.", "navigate"),
        ("no WebAssembly", lambda f: with_script_first(f, b"delete window.WebAssembly;"),
         "EWebAssembly", "WebAssembly is not available.", "navigate"),
    ]

    def test_start_failures_from_the_network(self):
        for what, damage, kind, message, loaded in self.FROM_THE_NETWORK:
            with self.subTest(what):
                folder = tempfile.mkdtemp(prefix="quelvan-start-")
                try:
                    copy_build(folder, skip=("sw.js",))
                    damage(folder)
                    server = Server(folder)
                    try:
                        p = Page(self.browser)
                        p.go(server.url + "index.html")
                        self.assertEqual(wait_until(lambda: shown(p), "the window or the fallback text"),
                                         "fallback")
                        caption, text = p.js("var b = document.querySelector('#quelvan [role=alert]');"
                                             "return [b.querySelector('.q-title-text').textContent,"
                                             "        b.querySelector('.q-box-text').textContent]")
                        self.assertEqual(caption, FALLBACK_CAPTION)
                        first, address, reason = text.split("\n", 2)
                        self.assertEqual((first, address), (kind + "がﾓｼﾞｭｰﾙ quelvan.wasm の",
                                                            "00000000 で発生しました。"))
                        self.assertTrue(reason.startswith(message), reason)
                        time.sleep(0.5)  # no further load follows
                        self.assertEqual(p.js("return performance.getEntriesByType('navigation')[0].type"),
                                         loaded)
                        self.assertEqual(p.js("return document.querySelectorAll('.q-window').length"), 0)
                    finally:
                        server.stop()
                finally:
                    shutil.rmtree(folder)

    CACHED = [  # what the service worker's cache holds in place of quelvan.wasm
        ("quelvan.wasm of another build", lambda module, identity: module.replace(identity, b"c" * len(identity))),
        ("quelvan.wasm damaged", lambda module, identity: module[: len(module) // 2]),
    ]

    def test_a_module_of_the_cache_that_does_not_fit_is_loaded_again(self):
        module = read(page_test.WEB_DIR, "quelvan.wasm")
        identity = build_identity(page_test.WEB_DIR)
        for what, replace in self.CACHED:
            with self.subTest(what):
                server, browser = Server(page_test.WEB_DIR), Browser()
                try:
                    p = Page(browser)
                    p.open(server.url + "index.html")
                    wait_for_worker(p)
                    wait_until(lambda: len(p.cache_digests()) == len(worker_files(page_test.WEB_DIR)),
                               "the cache")
                    p.js_async("""
                        var done = arguments[arguments.length - 1], bytes = new Uint8Array(arguments[0]);
                        caches.keys().then(function(names) { return caches.open(names[0]); })
                          .then(function(cache) { return cache.put('quelvan.wasm', new Response(bytes,
                            {headers: {'Content-Type': 'application/wasm'}})); }).then(done);""",
                        list(replace(module, identity)))
                    p.go(server.url + "index.html")
                    self.assertEqual(wait_until(lambda: shown(p), "the window or the fallback text"), "window")
                    p.fill(*WORKED)
                    p.keys("Enter")
                    self.assertEqual(p.text("Edit4"), WORKED_RESULT)
                finally:
                    browser.quit()
                    server.stop()


@shared_browser
class ErrorBoxFocusTest(unittest.TestCase):
    """Tab and Shift+Tab, also after a click beside the box, leave the focus
    on OK, and the document keeps the keyboard focus."""

    CASES = [  # keys (or "click beside") in the open box, the key that closes it
        (["Tab"], "Enter"),
        (["Tab"], "Space"),
        (["Shift+Tab"], "Enter"),
        (["Shift+Tab"], "Escape"),
        (["Tab"] * 5, "Space"),
        (["Shift+Tab"] * 4, "Enter"),
        (["Tab", "Shift+Tab", "Tab"], "Escape"),
        (["click beside", "Tab"], "Enter"),
        (["click beside", "Shift+Tab", "Tab"], "Space"),
    ]

    def test_keys_in_the_error_box(self):
        p = Page(self.browser)
        for strokes, closing in self.CASES:
            with self.subTest(strokes=strokes, closing=closing):
                p.open(self.server.url + "index.html")
                p.fill("abc", "50", "40")
                p.keys("Enter")
                p.wait_box()
                for stroke in strokes:
                    if stroke == "click beside":
                        left, top, width, height = p.rect("dialog.q-box")
                        p.click_point(left + width / 2, top + height * 1.5)
                    else:
                        p.keys(stroke)
                    self.assertEqual(p.box(), [TITLE, "'abc' は浮動小数点数ではありません.", True], stroke)
                    self.assertTrue(p.js("return document.hasFocus()"), stroke)
                p.keys(closing)
                wait_until(lambda: p.box() is None, "the box to close")
                self.assertEqual(p.focus_name(), "Edit3")


@shared_browser
class ResultBoxTest(unittest.TestCase):
    """Edit4 read-only to assistive technology, yet with the focus, a caret,
    its text selectable and copied."""

    def test_read_only_yet_with_caret_selection_and_copy(self):
        p = Page(self.browser)
        p.open(self.server.url + "index.html")
        p.fill(*WORKED)
        p.keys("Enter", "Tab")
        self.assertEqual(p.focus_name(), "Edit4")
        # A real read-only box: what every engine tells assistive technology.
        self.assertTrue(p.js("return document.getElementById('Edit4').readOnly"))
        self.assertEqual(p.js("var e = document.activeElement; return [e.selectionStart, e.selectionEnd]"),
                         [0, len(WORKED_RESULT)])
        # The caret: Home, then Shift+Right twice selects the first two characters.
        p.keys("Home", "Shift+Right", "Shift+Right")
        self.assertEqual(p.js("var e = document.activeElement; return [e.selectionStart, e.selectionEnd]"),
                         [0, 2])
        self.assertTrue(wait_until(lambda: caret_shown(p), "a caret in Edit4", 3))
        p.type("7")
        p.keys("Backspace", "Delete", "Ctrl+x")
        self.assertEqual(p.text("Edit4"), WORKED_RESULT)
        # Copied: pasted into Edit1 in place of its text.
        p.keys("End", "Shift+Left", "Shift+Left", "Ctrl+c")
        p.focus("Edit1")
        p.keys("Ctrl+a", "Ctrl+v")
        self.assertEqual(p.text("Edit1"), WORKED_RESULT[-2:])

    def test_chromium_tree_says_read_only(self):
        """Chromium only (DevTools): the accessibility tree."""
        p = Page(self.browser)
        p.open(self.server.url + "index.html")
        p.d.execute_cdp_cmd("Accessibility.enable", {})
        nodes = p.d.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        states = {}
        for node in nodes:
            if (node.get("role") or {}).get("value") == "textbox":
                props = {q["name"]: q["value"].get("value") for q in node.get("properties", [])}
                states[(node.get("name") or {}).get("value")] = (bool(props.get("readonly")),
                                                                bool(props.get("focusable")))
        self.assertEqual(states["ダクト長"], (True, True))
        self.assertEqual(states["エンクロージャ容積"], (False, True))


class AssistiveTechnologyTest(unittest.TestCase):
    """Edit4 through AT-SPI outside Chromium (atspi_page.py): not editable,
    read-only where the engine has the state (Firefox exposes none at all,
    not even for a read-only text area), focusable; the entry boxes
    editable. Skipped where the browser or the accessibility bus is
    missing."""

    ENGINES = [  # engine, its program, whether it exposes the read-only state
        ("webkit", "/usr/lib/*/webkit2gtk-4.*/MiniBrowser", True),
        ("firefox", "/usr/bin/firefox-esr", False),
    ]
    TOOLS = ("/usr/bin/Xvfb", "/usr/bin/dbus-run-session", "/usr/libexec/at-spi-bus-launcher")

    def test_result_box_is_read_only(self):
        if page_test.ENGINE != "chromium":
            self.skipTest("starts Firefox and MiniBrowser itself: run in the Chromium pass alone")
        for engine, program, has_read_only in self.ENGINES:
            with self.subTest(engine):
                missing = [t for t in self.TOOLS + (program,) if not glob.glob(t)]
                if missing or subprocess.run(["/usr/bin/python3", "-c", "import pyatspi"]).returncode:
                    self.skipTest("missing: %s" % (", ".join(missing) or "pyatspi"))
                run = subprocess.run(["dbus-run-session", "--", "/usr/bin/python3",
                                      os.path.join(HERE, "atspi_page.py"), page_test.WEB_DIR, engine],
                                     capture_output=True, text=True, timeout=120)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                boxes = json.loads(run.stdout)
                result = boxes.pop("ダクト長")
                self.assertEqual((result["editable"], result["focusable"]), (False, True), result)
                if has_read_only:
                    self.assertTrue(result["read-only"], result)
                for name, states in boxes.items():
                    self.assertEqual((states["editable"], states["read-only"]), (True, False), name)


def caret_shown(p):
    """Whether a caret blinks: screenshots of the page (nothing else on it
    moves) over more than a blink differ. Whole pages, as some engines'
    drivers give an element's picture black."""
    shots = []
    for _ in range(4):
        shots.append(p.screenshot_png())
        time.sleep(0.3)
    return len(set(shots)) > 1


if __name__ == "__main__":
    page_test.WEB_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
