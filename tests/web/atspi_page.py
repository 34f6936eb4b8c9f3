"""The page's text boxes as a screen reader meets them outside Chromium:
Firefox ESR or WebKitGTK's MiniBrowser on a private Xvfb display, with the
accessibility bus of the D-Bus session this runs in, read through AT-SPI.

Usage: dbus-run-session -- /usr/bin/python3 atspi_page.py WEB_DIR firefox|webkit
Prints one JSON object, each box's name with its states:
{"ダクト長": {"read-only": true, "editable": false, "focusable": true}, ...};
exit status 2 when the boxes never appeared. Every process it starts it
stops by its process id.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

HERE = os.path.dirname(os.path.abspath(__file__))
BOXES = ("エンクロージャ容積", "ダクト開口面積", "チューニングFo", "ダクト長")
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def browser_command(engine, url, profile):
    if engine == "firefox":
        return ["firefox-esr", "--no-remote", "--profile", profile, url], "Firefox"
    minibrowser = sorted(glob.glob("/usr/lib/*/webkit2gtk-4.*/MiniBrowser"))[-1]
    return [minibrowser, url], "MiniBrowser"


def subtree(node, depth=0):
    for child in node:
        if child is not None:
            yield child
            if depth < 40:
                yield from subtree(child, depth + 1)


def read_boxes(application_name, seconds=40):
    deadline = time.monotonic() + seconds
    found = {}
    while time.monotonic() < deadline and len(found) < len(BOXES):
        for application in pyatspi.Registry.getDesktop(0):
            if application is None or application_name.lower() not in (application.name or "").lower():
                continue
            try:
                for node in subtree(application):
                    if node.getRole() in (pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT) and node.name in BOXES:
                        states = set(node.getState().getStates())
                        found[node.name] = {"read-only": pyatspi.STATE_READ_ONLY in states,
                                            "editable": pyatspi.STATE_EDITABLE in states,
                                            "focusable": pyatspi.STATE_FOCUSABLE in states}
            except Exception:  # a node that went away while the page loaded
                pass
        time.sleep(0.3)
    return found


def main():
    web_dir, engine = os.path.abspath(sys.argv[1]), sys.argv[2]
    started = []
    profile = tempfile.mkdtemp(prefix="quelvan-atspi-")
    try:
        read_end, write_end = os.pipe()
        started.append(subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24"],
                                        pass_fds=(write_end,), stderr=subprocess.DEVNULL))
        os.close(write_end)
        with os.fdopen(read_end) as display:
            os.environ["DISPLAY"] = ":" + display.readline().strip()
        os.environ["GNOME_ACCESSIBILITY"] = "1"
        started.append(subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        server = subprocess.Popen([sys.executable, "-u", os.path.join(HERE, "serve.py"), web_dir],
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        started.append(server)
        url = "http://127.0.0.1:%s/index.html" % server.stdout.readline().strip()
        command, name = browser_command(engine, url, profile)
        started.append(subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        found = read_boxes(name)
        print(json.dumps(found, ensure_ascii=False))
        return 0 if len(found) == len(BOXES) else 2
    finally:
        for process in reversed(started):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            if process.stdout:
                process.stdout.close()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
