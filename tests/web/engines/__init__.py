"""The browsers the page tests run in, behind one small interface.

Each engine's Browser starts one browser with a fresh profile (in the
language given, or the environment's) and offers:

    get(url), reload()                 navigate, and return once loaded
    js(script, *args)                  a function body with `arguments`, its return value
    js_async(script, *args)            the same, its last argument the callback with the value
    key(name, modifiers)               one key press: Tab, Enter, Space, Escape, Left, Right,
                                       Up, Down, Backspace, Delete, Home, End, PageUp,
                                       PageDown, Insert or one character;
                                       modifiers from Shift, Ctrl, Alt
    type(text)                         the characters, as keys
    click(selector)                    the mouse pressed and released at the element's centre
    click_point(x, y)                  the same at a point of the viewport
    screenshot(selector, path)         the element as a PNG file
    screenshot_png(selector)           the element (None: the viewport) as PNG bytes
    set_viewport(width, height)        the page's viewport, in CSS pixels
    accessibility()                    the page's accessible objects, each a dict of role,
                                       name, description and states (a set of
                                       "readonly", "editable", "focused", "modal")
    clipboard_text(origin)             what Ctrl+C copied
    manifest()                         (errors, text) of the app manifest the browser read
    quit()

What an engine cannot do raises unittest.SkipTest with the reason, so that
the test that needs it is skipped and says why.
"""
import os
import shutil
import socket
import subprocess
import time
import unittest

ENGINES = ("chromium", "firefox", "webkit")


def browser(engine, lang=None):
    if engine == "chromium":
        from . import chromium
        return chromium.Browser(lang)
    if engine == "firefox":
        from . import firefox
        return firefox.Browser(lang)
    if engine == "webkit":
        from . import webkit
        return webkit.Browser(lang)
    raise ValueError("no engine named %r (known: %s)" % (engine, ", ".join(ENGINES)))


def around_driver(engine, driver):
    """The engine's Browser around a Selenium driver that a test started
    itself (Chromium, WebKitGTK); it stays the test's to quit."""
    if engine == "chromium":
        from .chromium import Browser as cls
    elif engine == "webkit":
        from .webkit import Browser as cls
    else:
        raise unittest.SkipTest("%s is not driven by Selenium" % engine)
    wrapped = cls.__new__(cls)
    wrapped.driver = driver
    return wrapped


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError("the driver ended with status %d" % process.returncode)
        try:
            with socket.create_connection(("127.0.0.1", port), 0.5):
                return
        except OSError:
            time.sleep(0.05)
    raise RuntimeError("the driver did not listen on port %d" % port)


def on_display():
    return bool(os.environ.get("DISPLAY"))


def x_clipboard():
    """The X display's clipboard text, None when nothing offers text."""
    if not shutil.which("xclip"):
        raise unittest.SkipTest("the X clipboard is read with xclip, which is not installed")
    got = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
    return got.stdout.decode("utf-8") if got.returncode == 0 else None
