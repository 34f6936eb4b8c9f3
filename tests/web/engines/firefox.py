"""Debian's firefox-esr through puppeteer-core over WebDriver BiDi, held by a
node process of its own (firefox_bridge.js) that this side drives with one
JSON request a line. On a display (tests/web/run_engine.sh gives one) the
browser shows a window, so that the accessibility bus sees its page;
without one it runs headless."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import unittest

from . import atspi, on_display, x_clipboard

HERE = os.path.dirname(os.path.abspath(__file__))
MODULES = os.path.join(HERE, "..", "node_modules")
KEYS = {"Space": " ", "Left": "ArrowLeft", "Right": "ArrowRight", "Up": "ArrowUp", "Down": "ArrowDown"}
MODIFIERS = {"Shift": "Shift", "Ctrl": "Control", "Alt": "Alt"}


class ScriptError(Exception):
    pass


class Browser:
    name = "firefox"

    def __init__(self, lang=None):
        if not os.path.isdir(os.path.join(MODULES, "puppeteer-core")):
            raise unittest.SkipTest("puppeteer-core is not installed (npm ci in tests/web)")
        self.profile = tempfile.mkdtemp(prefix="quelvan-firefox-")
        settings = {"lang": lang, "headless": not on_display(), "profile": self.profile}
        self.process = subprocess.Popen(
            ["node", os.path.join(HERE, "firefox_bridge.js"), json.dumps(settings)],
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self.pid = self.call("launch")

    def call(self, op, **args):
        args["op"] = op
        self.process.stdin.write(json.dumps(args) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError("the Firefox bridge ended")
        answer = json.loads(line)
        if not answer["ok"]:
            raise ScriptError(answer["error"])
        return answer["value"]

    def get(self, url):
        self.call("goto", url=url)

    def reload(self):
        self.call("reload")

    def js(self, script, *args):
        return self.call("js", script=script, args=list(args))

    def js_async(self, script, *args):
        return self.call("js_async", script=script, args=list(args))

    def key(self, name, modifiers=()):
        self.call("key", key=KEYS.get(name, name), modifiers=[MODIFIERS[m] for m in modifiers])

    def type(self, text):
        self.call("type", text=text)

    def click(self, selector):
        self.call("click", selector=selector)

    def click_point(self, x, y):
        self.call("click_point", x=x, y=y)

    def screenshot_png(self, selector=None):
        return base64.b64decode(self.call("screenshot", selector=selector))

    @property
    def driver(self):
        raise unittest.SkipTest("Firefox is driven through puppeteer, not Selenium")

    def screenshot(self, selector, path):
        self.call("screenshot", selector=selector, path=os.path.abspath(path))

    def set_viewport(self, width, height):
        self.call("viewport", width=width, height=height)

    def accessibility(self):
        if not on_display():
            raise unittest.SkipTest("Firefox shows its accessibility tree only on a display")
        return atspi.page_nodes()

    def clipboard_text(self, origin):
        if not on_display():
            raise unittest.SkipTest("headless, Firefox has no system clipboard to read")
        return x_clipboard()

    def manifest(self):
        raise unittest.SkipTest("Firefox neither installs web apps nor reports the manifest it read")

    def quit(self):
        try:
            self.call("quit")
        finally:
            self.process.stdin.close()
            self.process.wait(30)
            self.process.stdout.close()
            shutil.rmtree(self.profile, ignore_errors=True)
