"""Headless Chromium (Debian's chromium and chromium-driver) through
Selenium; the accessibility tree, the clipboard and the app manifest through
the DevTools protocol."""
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

from .selenium_common import SeleniumBrowser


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


class Browser(SeleniumBrowser):
    name = "chromium"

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

    def set_viewport(self, width, height):
        # Headless, the window is the viewport.
        self.driver.set_window_size(width, height)

    def accessibility(self):
        self.driver.execute_cdp_cmd("Accessibility.enable", {})
        result = []
        for node in self.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]:
            if node.get("ignored"):
                continue
            value = lambda key: (node.get(key) or {}).get("value")
            props = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            states = {state for state in ("readonly", "focused", "modal") if props.get(state)}
            if props.get("editable"):
                states.add("editable")
            result.append({"role": value("role"), "name": value("name"),
                           "description": value("description"), "states": states})
        return result

    def clipboard_text(self, origin):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": origin, "permissions": ["clipboardReadWrite"]})
        return self.driver.execute_async_script("navigator.clipboard.readText().then(arguments[0])")

    def manifest(self):
        errors = self.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        manifest = self.driver.execute_cdp_cmd("Page.getAppManifest", {})
        return errors + manifest["errors"], manifest["data"]

    def quit(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
