"""The page as a screen reader reads it through AT-SPI, for the engines
whose accessibility tree only the desktop's bus shows (Firefox, WebKitGTK).
Needs the system Python's pyatspi and a session bus with the accessibility
bus running (tests/web/run_engine.sh provides both)."""
import time
import unittest

ROLES = {}  # AT-SPI role -> the role names of the Chromium tree the tests use
STATES = {}


def _load():
    try:
        import pyatspi
    except ImportError:
        raise unittest.SkipTest("no pyatspi for this Python")
    if not ROLES:
        ROLES.update({pyatspi.ROLE_ENTRY: "textbox", pyatspi.ROLE_TEXT: "textbox",
                      pyatspi.ROLE_PASSWORD_TEXT: "textbox", pyatspi.ROLE_PUSH_BUTTON: "button",
                      pyatspi.ROLE_ALERT: "alertdialog", pyatspi.ROLE_DIALOG: "dialog",
                      pyatspi.ROLE_LABEL: "label", pyatspi.ROLE_DOCUMENT_WEB: "document"})
        STATES.update({pyatspi.STATE_READ_ONLY: "readonly", pyatspi.STATE_EDITABLE: "editable",
                       pyatspi.STATE_FOCUSED: "focused", pyatspi.STATE_MODAL: "modal"})
    return pyatspi


def _children(node):
    try:
        return [c for c in node if c is not None]
    except Exception:  # a node that went away while it was read
        return []


def _documents(node, depth=0):
    """The web documents named "Quelvan" below node."""
    pyatspi = _load()
    found = []
    for child in _children(node):
        try:
            if child.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
                if child.name == "Quelvan":
                    found.append(child)
                continue
        except Exception:
            continue
        if depth < 12:
            found += _documents(child, depth + 1)
    return found


def _walk(node):
    for child in _children(node):
        yield child
        yield from _walk(child)


def page_nodes(timeout=10.0):
    """The accessible objects of the page's document, in tree order."""
    pyatspi = _load()
    deadline = time.monotonic() + timeout
    while True:
        documents = []
        for app in _children(pyatspi.Registry.getDesktop(0)):
            documents += _documents(app)
        if documents or time.monotonic() > deadline:
            break
        time.sleep(0.2)
    if not documents:
        raise AssertionError("no document named Quelvan on the accessibility bus")
    result = []
    for node in _walk(documents[0]):
        try:
            role = node.getRole()
            states = {STATES[s] for s in node.getState().getStates() if s in STATES}
            result.append({"role": ROLES.get(role, node.getRoleName()), "name": node.name,
                           "description": node.description, "states": states})
        except Exception:
            continue
    return result
