"""The running window as a screen reader reads it, through AT-SPI.

Usage: /usr/bin/python3 atspi_check.py PID

Finds the application of process PID on the accessibility bus and checks:
the window's name; each text box named by its caption through a
labelled-by relation (and the caption's label-for back to it), described by
its unit, read-only exactly for the result box; the buttons by their
captions; the first focus; the texts after typing the worked example (keys
from xdotool); the error box for "abc" as an alert with the message as its
text, closed by Enter; finally "Exit" pressed through its action. Prints one
"ok"/"FAIL" line per check; exit status 1 if any failed, 2 if the window
never appeared.
"""

import subprocess
import sys
import time

import pyatspi

FIELDS = [  # caption (the box's name), unit (its description), read-only
    ("エンクロージャ容積", "リットル", False),
    ("ダクト開口面積", "Cm2", False),
    ("チューニングFo", "Hz", False),
    ("ダクト長", "Cm", True),
]
BUTTONS = ["計算", "Exit", "CE"]
RESULT = "25.4163690552232"
MESSAGE = "'abc' は浮動小数点数ではありません."

failures = 0


def check(what, good, got=None):
    global failures
    if good:
        print("ok   " + what)
    else:
        failures += 1
        print("FAIL " + what + ("" if got is None else ": got %r" % (got,)))


def wait_for(find, seconds=5.0):
    """Polls find() until it returns something true; None after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # a node that went away between two calls
            found = None
        if found or time.monotonic() > deadline:
            return found or None
        time.sleep(0.05)


def keys(*args):
    subprocess.run(["xdotool", "key", "--clearmodifiers", "--delay", "40"] + list(args), check=True)
    time.sleep(0.15)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)
    time.sleep(0.1)


def states(node):
    return set(node.getState().getStates())


def related(node, relation):
    for r in node.getRelationSet():
        if r.getRelationType() == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def text_of(node):
    return node.queryText().getText(0, -1)


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def subtree(node):
    for child in node:
        if child is not None:
            yield child
            yield from subtree(child)


def window_of(app, role):
    return next((w for w in app if w.getRole() == role), None)


def main():
    pid = int(sys.argv[1])
    app = wait_for(lambda: application(pid), 10.0)
    window = app and wait_for(
        lambda: next((w for w in app if w.name == "Quelvan" and w.getRole() != pyatspi.ROLE_ALERT), None))
    if window is None:
        print("FAIL no window of process %d on the accessibility bus" % pid)
        return 2
    check("window named 'Quelvan'", window.name == "Quelvan", window.name)

    children = list(window)
    boxes = [c for c in children if c.getRole() == pyatspi.ROLE_TEXT]
    check("four text boxes", len(boxes) == len(FIELDS), len(boxes))
    for box, (caption, unit, read_only) in zip(boxes, FIELDS):
        check("box named %s" % caption, box.name == caption, box.name)
        check("%s: described by its unit %s" % (caption, unit), box.description == unit,
              box.description)
        labels = related(box, pyatspi.RELATION_LABELLED_BY)
        check("%s: labelled by its caption" % caption,
              [(l.getRole(), l.name) for l in labels] == [(pyatspi.ROLE_LABEL, caption)],
              [(l.getRoleName(), l.name) for l in labels])
        back = [related(l, pyatspi.RELATION_LABEL_FOR) for l in labels]
        check("%s: the caption is label for the box" % caption,
              [[t.name for t in targets] for targets in back] == [[caption]], back)
        box_states = states(box)
        check("%s: %s" % (caption, "read-only, not editable" if read_only else "editable, not read-only"),
              (pyatspi.STATE_READ_ONLY in box_states) == read_only and
              (pyatspi.STATE_EDITABLE in box_states) != read_only,
              sorted(pyatspi.stateToString(x) for x in box_states
                     if x in (pyatspi.STATE_READ_ONLY, pyatspi.STATE_EDITABLE)))
    check("focus starts in the volume box",
          bool(boxes) and pyatspi.STATE_FOCUSED in states(boxes[0]))

    buttons = [c for c in children if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    check("buttons named by their captions", [b.name for b in buttons] == BUTTONS,
          [b.name for b in buttons])
    check("計算 is the default button",
          bool(buttons) and pyatspi.STATE_IS_DEFAULT in states(buttons[0]))
    if failures or len(boxes) != len(FIELDS) or len(buttons) != len(BUTTONS):
        return 1

    # The worked example, typed; each box's text through the Text interface.
    type_text("30"); keys("Tab"); type_text("50"); keys("Tab"); type_text("40"); keys("Return")
    got = wait_for(lambda: text_of(boxes[3]) == RESULT and RESULT)
    check("result box reads %s after Enter" % RESULT, got == RESULT, text_of(boxes[3]))
    typed = [text_of(b) for b in boxes[:3]]
    check("the typed texts read back", typed == ["30", "50", "40"], typed)

    # "abc" in the volume box: the error box.
    keys("shift+Tab", "shift+Tab")
    type_text("abc"); keys("Return")
    alert = wait_for(lambda: window_of(app, pyatspi.ROLE_ALERT))
    check("the error box is an alert", alert is not None,
          [(w.getRoleName(), w.name) for w in app])
    if alert is not None:
        check("alert named 'Quelvan'", alert.name == "Quelvan", alert.name)
        check("alert described by the message", alert.description == MESSAGE, alert.description)
        texts = [c.name for c in alert if c.getRole() == pyatspi.ROLE_LABEL]
        check("the message is the alert's text", texts == [MESSAGE], texts)
        ok_buttons = [c.name for c in alert if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        ok_buttons += [g.name for c in alert for g in c if g.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        check("alert has the one button OK", ok_buttons == ["OK"], ok_buttons)
        focused = wait_for(lambda: [(n.getRoleName(), n.name) for n in subtree(alert)
                                    if pyatspi.STATE_FOCUSED in states(n)] or None)
        check("one object of the alert is focused, the OK button", focused == [("push button", "OK")],
              focused)
        keys("Return")
        check("Enter closes the alert",
              wait_for(lambda: window_of(app, pyatspi.ROLE_ALERT) is None) is True)
        check("the result box keeps its result", text_of(boxes[3]) == RESULT, text_of(boxes[3]))

    # A screen-reader user presses Exit through its action.
    action = buttons[1].queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Exit offers the action Press", "Press" in names, names)
    if "Press" in names:
        action.doAction(names.index("Press"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
