"""Asks the window manager to iconify a window, as its minimise button or a
task bar would, and tells whether it did.

Usage: /usr/bin/python3 iconify.py WINDOW WATCHED...

Sends the ICCCM request (tests/support/x11_request.py iconify WINDOW), then
polls WM_STATE of the WATCHED windows every 2 ms for a second: a program may
put its windows back within some 20 ms, too soon for a look afterwards.
Prints "iconified at request N of 5" once one of them was seen iconic.
openbox now and then lets a request pass without acting on it (the windows
stay normal, nothing iconic is seen); then the request is sent again, at
most 5 times, each repetition on a line of its own that starts with RETRY,
and "not iconified by 5 requests" is printed if none was acted on: a
refusal, as far as the program's windows go. Exit status 0 either way.
"""

import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "support"))
from soak import X  # noqa: E402

ICONIC_STATE = 3
REQUESTS = 5


def main():
    window = int(sys.argv[1], 0)
    watched = [int(w, 0) for w in sys.argv[2:]] or [window]
    x = X()
    for n in range(REQUESTS):
        if n:
            print("RETRY iconify 0x%x: the window manager did not act on request %d" % (window, n))
        subprocess.run(["/usr/bin/python3", os.path.join(here, "..", "..", "support",
                                                        "x11_request.py"), "iconify", hex(window)],
                       check=True)
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            if any((x.property(w, "WM_STATE") or [0])[0] == ICONIC_STATE for w in watched):
                print("iconified at request %d of %d" % (n + 1, REQUESTS))
                return 0
            time.sleep(0.002)
    print("not iconified by %d requests" % REQUESTS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
