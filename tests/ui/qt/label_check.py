"""The labels of the running window, as AT-SPI reports them.

Usage: /usr/bin/python3 label_check.py PID PPI

Reads every control of the window of process PID (its rectangle in the
client area; the panel's labels in the panel), prints the labels'
rectangles, and checks that no label overlaps another control of its
parent (sharing an edge is no overlap) and that each lies inside its
parent. Exit status 1 if a check failed, 2 if the window never appeared.
"""

import sys
import time

import pyatspi


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def rect(node):
    # Screen coordinates: the bridge's window coordinates come out wrong.
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def overlap(a, b):
    return (a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and
            a[1] < b[1] + b[3] and b[1] < a[1] + a[3])


def inside(inner, outer):
    return (inner[0] >= 0 and inner[1] >= 0 and
            inner[0] + inner[2] <= outer[2] and inner[1] + inner[3] <= outer[3])


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def main():
    pid, ppi = int(sys.argv[1]), sys.argv[2]
    deadline = time.monotonic() + 10
    window = None
    while window is None and time.monotonic() < deadline:
        app = application(pid)
        window = app and next((w for w in app if w.name == "Quelvan" and len(w) > 0), None)
        if window is None:
            time.sleep(0.1)
    if window is None:
        print("FAIL %s ppi: no window of process %d on the accessibility bus" % (ppi, pid))
        return 2
    failures = []
    # Each parent (the window, the panel) with its children, in the
    # parent's coordinates.
    parents = [window] + [c for c in window if c.getRole() == pyatspi.ROLE_FRAME]
    for parent in parents:
        origin = rect(parent)
        controls = [(c, rect(c)) for c in parent]
        controls = [(c, (r[0] - origin[0], r[1] - origin[1], r[2], r[3])) for c, r in controls]
        for label, r in controls:
            if label.getRole() != pyatspi.ROLE_LABEL:
                continue
            print("     %s ppi: label %-22r %4d, %4d  %3d x %3d" % ((ppi, label.name) + r))
            if not inside(r, origin):
                failures.append("%s %s outside its parent %s" % (describe(label), r, origin[2:]))
            for other, o in controls:
                if other is not label and overlap(r, o):
                    failures.append("%s %s overlaps %s %s" % (describe(label), r, describe(other), o))
    for failure in failures:
        print("FAIL %s ppi: %s" % (ppi, failure))
    if not failures:
        print("ok   %s ppi: every label inside its parent, none over another control" % ppi)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
