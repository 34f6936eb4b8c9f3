"""WebKitGTK: Debian's WebKitWebDriver starting MiniBrowser with
--automation on the X display, through Selenium's WebKitGTK options. The
page's language comes from the environment's LANG (a locale generated with
localedef), as a desktop program's does: WebKit has no flag for it."""
import os
import shutil
import subprocess
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

from . import atspi, free_port, on_display, wait_for_port, x_clipboard
from .selenium_common import SeleniumBrowser

DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
LOCALES = {"de-DE": "de_DE", "en-US": "en_US"}


class Browser(SeleniumBrowser):
    name = "webkit"

    def __init__(self, lang=None):
        if not on_display():
            raise unittest.SkipTest("WebKitGTK's MiniBrowser needs an X display")
        for path in (DRIVER, MINIBROWSER):
            if not os.path.exists(path):
                raise unittest.SkipTest(path + " is not installed")
        self.home = tempfile.mkdtemp(prefix="quelvan-webkit-")
        env = dict(os.environ)
        # A profile of its own: caches and service workers live under the home's XDG folders.
        env.update(HOME=self.home, XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"),
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   # Its processes outlive the driver for a moment: nothing
                   # of theirs to write into the folder once it is removed.
                   MESA_SHADER_CACHE_DISABLE="true")
        # Without a language given, American English, as the other two
        # engines take by default (the environment's may be plain C).
        locale = LOCALES[lang or "en-US"]
        folder = os.path.join(self.home, "locales")
        os.mkdir(folder)
        subprocess.run(["localedef", "-c", "-i", locale, "-f", "UTF-8",
                        os.path.join(folder, locale + ".UTF-8")], check=False, capture_output=True)
        # Every LC_ variable out, LC_CTYPE too: Python sets it to C.UTF-8
        # for itself under the C locale, and WebKit then takes "C".
        for name in [n for n in env if n.startswith("LC_") or n == "LANGUAGE"]:
            del env[name]
        env.update(LANG=locale + ".UTF-8", LOCPATH=folder)
        self.port = free_port()
        self.log = open(os.path.join(self.home, "driver.log"), "wb")
        self.service = subprocess.Popen([DRIVER, "--port=%d" % self.port], env=env,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        try:
            wait_for_port(self.port, self.service)
            options = Options()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            self.driver = webdriver.Remote(command_executor="http://127.0.0.1:%d" % self.port,
                                           options=options)
            self.driver.set_script_timeout(30)
            self.driver.set_window_size(800, 600)
        except Exception:
            self.stop_service()
            raise

    def set_viewport(self, width, height):
        # The window holds the browser's toolbar beside the viewport.
        outer = self.driver.get_window_size()
        inner = self.driver.execute_script("return [innerWidth, innerHeight]")
        self.driver.set_window_size(width + outer["width"] - inner[0],
                                    height + outer["height"] - inner[1])
        reached = self.driver.execute_script("return innerWidth")
        if reached > width:
            raise unittest.SkipTest("MiniBrowser's window is never narrower than its toolbar "
                                    "(a viewport %d wide, not %d)" % (reached, width))

    def accessibility(self):
        return atspi.page_nodes()

    def clipboard_text(self, origin):
        return x_clipboard()

    def manifest(self):
        raise unittest.SkipTest("WebKitGTK neither installs web apps nor reports the manifest it read")

    def stop_service(self):
        self.service.terminate()
        self.service.wait(10)
        self.log.close()
        shutil.rmtree(self.home, ignore_errors=True)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            self.stop_service()
