"""A random-input soak of the window program, on either front end.

Usage (inside the X session, see .ci/steps/47-soak.sh):
  /usr/bin/python3 soak.py qt   --program quelvan     --calc quelvan-calc [options]
  /usr/bin/python3 soak.py wine --program quelvan.exe --probe probe.exe --wine-run wine-run.sh
                                --calc quelvan-calc [options]
Options: --seed N (replays a run; printed at the start), --events N,
--layout-positions PROGRAM (where the controls lie; by default from the build
of --calc), --source DIR (the source tree), --trace (every event and read-back),
--double-clicks (two clicks on one spot may come closer than DOUBLE_CLICK_S).

One generator draws keys and clicks from the window's own vocabulary: digits,
signs, the decimal mark, "E", letters, blanks, whole numbers typed, Tab,
Shift+Tab, Enter, Space, Escape, arrows, Home/End, BackSpace, Alt+characters,
Ctrl+A/C/V/X/Z, clicks on each control but "Exit", and clicks on the error box
and its button. Exit, and Enter or Space while "Exit" has the focus, are kept
out of the stream: the run measures memory and idling of one process, and an
exit at a random point would end it; the end is tested once, after the stream.

One checker holds the window to these rules while the input runs and after:
  - the program never ends but by the final "Exit", and then with exit code 0;
  - at most one error box at a time, and none left when the input stops;
  - the result box only ever holds the text quelvan-calc gives for the three
    boxes' texts read back at that moment (a length or "Error"), its previous
    text, or nothing after CE; an error box carries the message quelvan-calc
    gives for those texts; while a box stays up, the boxes' texts do not
    change. "At that moment" is one of the last four read-backs: one may show
    an event's effect a moment late;
  - an Enter that should calculate does (result or box), CE clears, and
    Enter, Space or Escape close the box;
  - resident memory at the end within MEMORY_BOUND_KIB of the baseline: the
    memory once the first error box has come and gone, and not before the
    hundredth event (the first box makes the program's one-time allocations,
    about 2 MiB on Qt: the dialog and the faces of its text); in a run
    without any box, the memory after the first hundred events;
  - idle within a second after the input stops: CPU time then grows by less
    than IDLE_SHARE of the time.

Pace: each event is sent once the one before it has been read back: when it
should calculate, clear or close the box, once that is seen (the error box up,
before anything else is sent); when it moves the focus, once the focus moved;
else after two equal read-backs. Keys of a typed number go out PACE_MS apart
(QUELVAN_SOAK_PACE_MS), and a click on the spot of the click before waits
until DOUBLE_CLICK_S have passed since it. On Wine each key also waits until
X's input focus is on the window it is typed into (the box while one is up,
else the main window): Wine's focus state, which the read-back sees, can
come back before X's.

A front end's adapter starts the program, finds its window, and reads back
the four texts, the focus and the error boxes (Qt: AT-SPI and the X window
list; Wine: probe.exe watch), and the memory and CPU time of the program's
own process.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import time

PACE_MS = int(os.environ.get("QUELVAN_SOAK_PACE_MS", "5"))
MEMORY_BOUND_KIB = 2048
IDLE_SHARE = 0.03
WAIT_S = 5.0
# How long a key waits for X's input focus to reach the window typed into:
# the window manager's part, which a loaded machine can slow down well
# beyond the program's own answers (47-soak.sh raises it for its runs under
# load).
FOCUS_WAIT_S = float(os.environ.get("QUELVAN_SOAK_FOCUS_WAIT_S", WAIT_S))
# Two clicks on one spot within this time make a double click, which the
# soak keeps apart unless --double-clicks is given (see docs/tests.md).
DOUBLE_CLICK_S = 0.6

EDITS = ["Edit1", "Edit2", "Edit3", "Edit4"]
CALCULATES_ON_ENTER = {"Edit1", "Edit2", "Edit3", "Edit4", "Panel1", "Button1"}


# ---- The layout table ---------------------------------------------------
def layout(positions, source):
    """Each control's client rectangle at the design metrics, as the program
    layout_positions prints it from the layout table, and the design client
    size from ui/form/form.h."""
    rects = {}
    for line in subprocess.run([positions], capture_output=True, text=True,
                               check=True).stdout.splitlines():
        name, *values = line.split("\t")
        rects[name] = [int(v) for v in values[:4]]
    header = open(os.path.join(source, "ui/form/form.h")).read()
    size = re.search(r"kDesignClientSize\{(\d+), (\d+)\}", header)
    return rects, (int(size.group(1)), int(size.group(2)))


# ---- The calculation, as quelvan-calc gives it -----------------------------
class Calc:
    def __init__(self, program):
        self.program = program
        self.cache = {}

    def __call__(self, texts):
        """("ok", result text) or ("error", the box's message)."""
        texts = tuple(texts)
        if texts not in self.cache:
            run = subprocess.run([self.program, "--"] + list(texts), capture_output=True)
            if run.returncode in (0, 1):
                self.cache[texts] = ("ok", run.stdout.decode().rstrip("\n"))
            else:
                self.cache[texts] = ("error", run.stderr.decode().rstrip("\n"))
        return self.cache[texts]


# ---- The generator ---------------------------------------------------------
LETTERS = "abcdefghijklmnopqrstuvwxyz"
CHAR_KEYS = {"\x01": "ctrl+a", ".": "period", ",": "comma", "-": "minus", "+": "plus", " ": "space",
             "E": "E", "e": "e"}


def key_of(char):
    return CHAR_KEYS.get(char, char)


def number_text(rng):
    """A text a user would type as a number, now and then out of range."""
    mantissa = str(rng.choice([rng.randint(0, 9), rng.randint(1, 200), rng.randint(1, 99999)]))
    if rng.random() < 0.3:
        mantissa += "." + str(rng.randint(0, 999))
    if rng.random() < 0.1:
        mantissa = "." + mantissa.replace(".", "")
    if rng.random() < 0.15:
        mantissa = rng.choice("-+") + mantissa
    if rng.random() < 0.15:
        mantissa += "E" + rng.choice(["", "-", "+"]) + str(rng.randint(0, 45))
    return mantissa


class Generator:
    """Draws the next event, given the state read back (the focus, whether a
    box is up); the same seed and the same read-backs give the same events."""

    def __init__(self, seed, clickable):
        self.rng = random.Random(seed)
        self.clickable = clickable  # control names a click may go to
        self.table = [
            (30, self.digit), (6, self.number), (6, self.retype), (4, self.sign), (4, self.mark),
            (2, lambda s: ("key", "E")), (4, self.letter), (3, lambda s: ("key", "space")),
            (8, lambda s: ("key", "Tab")), (5, lambda s: ("key", "shift+Tab")),
            (12, lambda s: ("key", "Return")), (2, lambda s: ("key", "Escape")),
            (5, self.arrow), (3, lambda s: ("key", self.rng.choice(["Home", "End"]))),
            (4, lambda s: ("key", self.rng.choice(["BackSpace", "Delete"]))),
            (3, self.alt), (5, self.ctrl), (10, self.click), (4, self.box_click),
            (3, self.form),
        ]
        self.queue = []  # the further events of a drawn sequence
        self.total = sum(w for w, _ in self.table)

    def digit(self, state):
        return ("key", str(self.rng.randint(0, 9)))

    def number(self, state):
        return ("type", number_text(self.rng))

    def retype(self, state):
        # Ctrl+A, then a number over the selection: how a user corrects a box.
        return ("type", "\x01" + number_text(self.rng))

    def form(self, state):
        # CE, then three values and Enter, as a user fills in the window;
        # now and then one of them out of the ordinary.
        values = [str(self.rng.randint(1, 200)), str(self.rng.randint(1, 200)),
                  str(self.rng.randint(10, 100))]
        if self.rng.random() < 0.3:
            values[self.rng.randrange(3)] = number_text(self.rng)
        self.queue = [("type", values[0]), ("key", "Tab"), ("type", values[1]), ("key", "Tab"),
                      ("type", values[2]), ("key", "Return")]
        return ("click", "Button3", 0.5, 0.5)

    def sign(self, state):
        return ("key", key_of(self.rng.choice("-+")))

    def mark(self, state):
        return ("key", key_of(self.rng.choice(".,")))

    def letter(self, state):
        return ("key", self.rng.choice(LETTERS))

    def arrow(self, state):
        return ("key", self.rng.choice(["Left", "Right", "Up", "Down"]))

    def alt(self, state):
        # Alt+Space (the window menu), Alt+F4 and Alt+Escape are the window
        # manager's, not characters.
        return ("key", "alt+" + key_of(self.rng.choice(LETTERS + "0123456789.-E")))

    def ctrl(self, state):
        return ("key", "ctrl+" + self.rng.choice("acvxz"))

    def click(self, state):
        name = self.rng.choice(self.clickable)
        return ("click", name, self.rng.random(), self.rng.random())

    def box_click(self, state):
        target = "box-button" if self.rng.random() < 0.5 else "box"
        return ("click", target, self.rng.random(), self.rng.random())

    def next(self, state):
        if self.queue and not state.box:
            return self.queue.pop(0)
        self.queue = []
        while True:
            pick = self.rng.uniform(0, self.total)
            for weight, make in self.table:
                pick -= weight
                if pick <= 0:
                    break
            event = make(state)
            if exits(event, state):
                continue
            if event[0] == "click" and event[1].startswith("box") and not state.box:
                continue
            return event


def exits(event, state):
    """Enter or Space with the focus on "Exit": kept out of the stream."""
    return (event[0] == "key" and event[1] in ("Return", "space") and state.focus == "Button2"
            and not state.box)


def describe(event):
    if event[0] == "click":
        return "click %s (%.2f, %.2f)" % event[1:]
    if event[0] == "type":
        return "type %r" % event[1].replace("\x01", "^A")
    return "%s %s" % event


# ---- The checker -------------------------------------------------------------
class State:
    def __init__(self, texts, focus, box, box_text, boxes, box_rect=None, button_rect=None):
        self.texts, self.focus, self.box, self.box_text = texts, focus, box, box_text
        self.boxes, self.box_rect, self.button_rect = boxes, box_rect, button_rect

    def key(self):
        return (tuple(self.texts), self.focus, self.box, self.box_text, self.boxes)

    def __repr__(self):
        return "texts %r focus %s boxes %d%s" % (
            self.texts, self.focus, self.boxes, (" box %r" % self.box_text) if self.box else "")


class Failed(Exception):
    pass


class Soak:
    def __init__(self, window, calc, seed, events, trace):
        self.window, self.calc, self.seed, self.events, self.trace = window, calc, seed, events, trace
        self.history = []  # (event, state) of the latest events
        self.recent = []   # triples read back lately
        self.counts = {"calculations": 0, "results": 0, "boxes": 0, "clears": 0}
        self.pending = None  # the event being sent and checked

    def fail(self, what):
        raise Failed(what)

    def read(self):
        if not self.window.alive():
            self.fail("the program ended (exit code %s) though no Exit was given"
                      % self.window.exit_code())
        state = self.window.read()
        if state.boxes > 1:
            self.fail("%d error boxes at once" % state.boxes)
        return state

    def settled(self):
        """Two equal read-backs in a row."""
        state = self.read()
        for _ in range(20):
            time.sleep(PACE_MS / 1000)
            again = self.read()
            if again.key() == state.key():
                return again
            state = again
        return state

    def wait(self, good, what):
        deadline = time.monotonic() + WAIT_S
        while True:
            state = self.read()
            if good(state):
                return state
            if time.monotonic() > deadline:
                self.fail("%s, not seen in %.0f s: %r" % (what, WAIT_S, state))
            time.sleep(PACE_MS / 1000)

    def check(self, before, after):
        self.recent = (self.recent + [tuple(after.texts[:3])])[-4:]
        triples = self.recent
        result = after.texts[3]
        if result != before.texts[3]:
            allowed = {self.calc(t)[1] for t in triples if self.calc(t)[0] == "ok"}
            if result not in allowed and not (result == "" and ("", "", "") in triples):
                self.fail("the result box holds %r; the calculation gives %s for the texts read"
                          " back (%r)" % (result, sorted(allowed) or "an error", triples))
        if after.box and after.box != before.box:
            self.counts["boxes"] += 1
            messages = {self.calc(t)[1] for t in triples if self.calc(t)[0] == "error"}
            if after.box_text not in messages:
                self.fail("an error box with %r; the calculation gives %s for %r"
                          % (after.box_text, sorted(messages) or "no error", triples))
        if after.box and after.box == before.box and after.texts != before.texts:
            self.fail("texts changed under the error box: %r -> %r" % (before.texts, after.texts))

    def step(self, event, before):
        self.window.send(event, before)
        if before.box:
            if event[0] == "key" and event[1] in ("Return", "space", "Escape"):
                return self.wait(lambda s: not s.box, "the error box closed by %s" % event[1])
            return self.settled()
        calculates = (event == ("key", "Return") and before.focus in CALCULATES_ON_ENTER) or \
            (event == ("key", "space") and before.focus == "Button1") or \
            (event[0] == "click" and event[1] == "Button1")
        clears = (event[0] == "key" and event[1] in ("Return", "space") and
                  before.focus == "Button3") or (event[0] == "click" and event[1] == "Button3")
        if calculates:
            self.counts["calculations"] += 1

            def done(s):
                outcome = self.calc(s.texts[:3])
                return (s.box and outcome == ("error", s.box_text)) or \
                    (not s.box and outcome[0] == "ok" and s.texts[3] == outcome[1])
            state = self.wait(done, "the calculation's outcome after %s" % describe(event))
            if not state.box and state.texts[3] != "Error":
                self.counts["results"] += 1
            return state
        if clears:
            self.counts["clears"] += 1
            return self.wait(lambda s: s.texts == ["", "", "", ""] and s.focus == "Edit1",
                             "CE's empty boxes and the focus in Edit1")
        if event[0] == "key" and (event[1] in ("Tab", "shift+Tab") or (
                event[1] in ("Left", "Right", "Up", "Down") and before.focus not in EDITS)):
            return self.wait_focus_moves(before)
        if event[0] == "click" and event[1] in EDITS + ["Button1", "Button3"]:
            try:
                return self.wait(lambda s: s.focus == event[1] or s.box, "the focus")
            except Failed:
                pass  # not this checker's rule; the next read-back goes on
        return self.settled()

    def wait_focus_moves(self, before):
        deadline = time.monotonic() + 1.0
        while True:
            state = self.read()
            if state.focus != before.focus or state.box or time.monotonic() > deadline:
                return self.settled()
            time.sleep(PACE_MS / 1000)

    def run(self):
        generator = Generator(self.seed, self.window.clickable())
        state = self.settled()
        # The baseline: see the module's docstring.
        baseline_after = min(100, self.events)
        memory_start = memory_early = None
        baseline_event = None
        started = time.monotonic()
        for n in range(1, self.events + 1):
            event = generator.next(state)
            self.pending = (n, event)
            after = self.step(event, state)
            self.check(state, after)
            self.history = (self.history + [(n, event, after)])[-25:]
            if self.trace:
                print("%6d %-34s %r" % (n, describe(event), after))
            state = after
            if n == baseline_after:
                memory_early = self.window.memory_kib()
            if (memory_start is None and n >= baseline_after and self.counts["boxes"] > 0
                    and not after.box):
                memory_start, baseline_event = self.window.memory_kib(), n
        seconds = time.monotonic() - started
        # The end of the input: a box left up is closed as a user would, then
        # none may come back.
        if state.box:
            self.window.send(("key", "Return"), state)
            state = self.wait(lambda s: not s.box, "the last error box closed")
        time.sleep(1.0)
        state = self.read()
        if state.boxes:
            self.fail("an error box left after the input stopped")
        memory_end = self.window.memory_kib()
        if memory_start is None:
            if self.counts["boxes"] == 0:
                memory_start, baseline = memory_early, "after %d events, no error box" % baseline_after
            else:  # the only box closed after the stream
                memory_start, baseline = memory_end, "at the end, the first error box closed"
        else:
            baseline = "after event %d, the first error box closed" % baseline_event
        ticks0, t0 = self.window.cpu_ticks(), time.monotonic()
        time.sleep(3.0)
        ticks1, t1 = self.window.cpu_ticks(), time.monotonic()
        share = (ticks1 - ticks0) / os.sysconf("SC_CLK_TCK") / (t1 - t0)
        print("soak: %d events in %.0f s (%.1f ms each); %d calculations (%d lengths), %d error"
              " boxes, %d CE" % (self.events, seconds, 1000 * seconds / self.events,
                                 self.counts["calculations"], self.counts["results"],
                                 self.counts["boxes"], self.counts["clears"]))
        print("soak: resident memory %d KiB %s, %d KiB at the end (%+d KiB)"
              % (memory_start, baseline, memory_end, memory_end - memory_start))
        print("soak: idle from 1 s after the input: %d clock ticks of CPU in %.1f s (%.1f%%)"
              % (ticks1 - ticks0, t1 - t0, 100 * share))
        if self.window.focus_report():
            print("soak: %s" % self.window.focus_report())
        if memory_end - memory_start > MEMORY_BOUND_KIB:
            self.fail("resident memory grew by %d KiB (bound %d KiB)"
                      % (memory_end - memory_start, MEMORY_BOUND_KIB))
        if share >= IDLE_SHARE:
            self.fail("not idle after the input stopped: %.1f%% of a CPU" % (100 * share))
        # The way out, tested once: a click on "Exit", exit code 0.
        self.window.send(("click", "Button2", 0.5, 0.5), state)
        deadline = time.monotonic() + 15
        while self.window.alive() and time.monotonic() < deadline:
            time.sleep(0.1)
        if self.window.alive():
            self.fail("still running 15 s after the click on Exit")
        if self.window.exit_code() != 0:
            self.fail("exit code %s after Exit" % self.window.exit_code())
        print("soak: Exit ends the program with exit code 0")


# ---- Shared by the adapters ---------------------------------------------------
class X:
    """The X display through libX11 and libxdo (xdotool's library), in
    process: a call to the xdotool program costs some 20 ms, too much to
    read back after every event."""

    def __init__(self):
        import ctypes
        self.c = ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xdo_lib = ctypes.CDLL("libxdo.so.3")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XInternAtom.restype = ctypes.c_ulong
        self.x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.x11.XGetWindowProperty.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
            ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
            ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
        self.x11.XFree.argtypes = [ctypes.c_void_p]
        self.x11.XTranslateCoordinates.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
            ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
            ctypes.POINTER(ctypes.c_ulong)]
        self.x11.XGetGeometry.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
            [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
        self.x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
        self.x11.XGetInputFocus.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_ulong),
                                            ctypes.POINTER(ctypes.c_int)]
        # A window that went away between two calls is not an error here.
        self.error_handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda d, e: 0)
        self.x11.XSetErrorHandler(self.c.cast(self.error_handler, ctypes.c_void_p))
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            raise Failed("cannot open the X display")
        self.root = self.x11.XDefaultRootWindow(self.display)
        self.xdo_lib.xdo_new.restype = ctypes.c_void_p
        self.xdo_lib.xdo_new.argtypes = [ctypes.c_char_p]
        self.xdo_lib.xdo_send_keysequence_window.argtypes = [
            ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p, ctypes.c_uint]
        self.xdo_lib.xdo_move_mouse.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_int]
        self.xdo_lib.xdo_click_window.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.xdo = self.xdo_lib.xdo_new(None)
        self.atoms = {}

    def atom(self, name):
        if name not in self.atoms:
            self.atoms[name] = self.x11.XInternAtom(self.display, name.encode(), 0)
        return self.atoms[name]

    def property(self, window, name):
        """The property's items (format 32: integers; 8: bytes), or None."""
        c = self.c
        kind, fmt, count, after, data = (c.c_ulong(), c.c_int(), c.c_ulong(), c.c_ulong(),
                                         c.c_void_p())
        if self.x11.XGetWindowProperty(self.display, window, self.atom(name), 0, 65536, 0, 0,
                                       c.byref(kind), c.byref(fmt), c.byref(count),
                                       c.byref(after), c.byref(data)) != 0 or not data.value:
            return None
        try:
            if fmt.value == 32:
                return list(c.cast(data, c.POINTER(c.c_ulong))[:count.value])
            return c.string_at(data, count.value)
        finally:
            self.x11.XFree(data)

    def windows(self, pid, name):
        """The managed, viewable windows of process `pid` named `name`."""
        found = []
        for window in self.property(self.root, "_NET_CLIENT_LIST") or []:
            if (self.property(window, "_NET_WM_PID") or [None])[0] != pid:
                continue
            if (self.property(window, "_NET_WM_NAME") or b"").decode(errors="replace") != name:
                continue
            state = self.property(window, "WM_STATE")
            if state and state[0] == 1:  # NormalState: on the screen
                found.append(window)
        return found

    def geometry(self, window):
        """The window's screen rectangle."""
        c = self.c
        x, y, child = c.c_int(), c.c_int(), c.c_ulong()
        root, gx, gy = c.c_ulong(), c.c_int(), c.c_int()
        w, h, border, depth = c.c_uint(), c.c_uint(), c.c_uint(), c.c_uint()
        self.x11.XGetGeometry(self.display, window, c.byref(root), c.byref(gx), c.byref(gy),
                              c.byref(w), c.byref(h), c.byref(border), c.byref(depth))
        self.x11.XTranslateCoordinates(self.display, window, self.root, 0, 0, c.byref(x),
                                       c.byref(y), c.byref(child))
        return [x.value, y.value, w.value, h.value]

    def input_focus(self):
        """The window that has X's input focus (0: none, 1: the pointer's)."""
        c = self.c
        window, revert = c.c_ulong(), c.c_int()
        self.x11.XGetInputFocus(self.display, c.byref(window), c.byref(revert))
        return window.value

    def key(self, keys, delay_ms=0, before_key=None):
        """Keys as xdotool names them ("shift+Tab"), one after another;
        `before_key()` runs before each."""
        for n, key in enumerate(keys):
            if n:
                time.sleep(delay_ms / 1000)
            if before_key is not None:
                before_key()
            if self.xdo_lib.xdo_send_keysequence_window(self.xdo, 0, key.encode(), 0) != 0:
                raise Failed("no key %r on this display" % key)

    def click(self, x, y):
        self.xdo_lib.xdo_move_mouse(self.xdo, x, y, 0)
        self.xdo_lib.xdo_click_window(self.xdo, 0, 1)


def proc_memory_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def proc_cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


class Window:
    """What both adapters share: events sent through X to a client area laid
    out by the layout table, and the process's memory and CPU time."""

    def __init__(self, rects, design_size):
        self.rects, self.design_size = rects, design_size
        self.x = X()
        self.double_clicks = False
        self.last_click = (None, 0.0)  # where and when

    def clickable(self):
        return sorted(n for n in self.rects if n != "Button2")

    def point(self, name, fx, fy, state):
        if name in ("box", "box-button"):
            rect = state.box_rect if name == "box" else state.button_rect
            if rect is None:
                return None
            x, y, w, h = rect
        else:
            ox, oy, cw, ch = self.client()
            l, t, w, h = self.rects[name]
            scale_x, scale_y = cw / self.design_size[0], ch / self.design_size[1]
            x, y, w, h = ox + l * scale_x, oy + t * scale_y, w * scale_x, h * scale_y
        return int(x + 2 + fx * max(w - 4, 1)), int(y + 2 + fy * max(h - 4, 1))

    def send(self, event, state):
        before_key = lambda: self.before_key(state)
        if event[0] == "key":
            self.x.key([event[1]], before_key=before_key)
        elif event[0] == "type":
            self.x.key([key_of(c) for c in event[1]], PACE_MS, before_key)
        else:
            point = self.point(event[1], event[2], event[3], state)
            if point is not None:
                where, when = self.last_click
                if where == point and not self.double_clicks:
                    time.sleep(max(0.0, when + DOUBLE_CLICK_S - time.monotonic()))
                self.x.click(*point)
                self.last_click = (point, time.monotonic())

    def before_key(self, state):
        """Runs before each key is sent, with the state read back before the
        event."""

    def focus_report(self):
        """A line on the waits for X's focus, or None."""
        return None

    def alive(self):
        return self.process.poll() is None

    def exit_code(self):
        return self.process.poll()

    def memory_kib(self):
        return proc_memory_kib(self.pid)

    def cpu_ticks(self):
        return proc_cpu_ticks(self.pid)


class QtWindow(Window):
    """The Qt program: texts and focus through AT-SPI, the error boxes from
    the X window list (the program's other windows captioned "Quelvan")."""

    def __init__(self, args, rects, design_size):
        super().__init__(rects, design_size)
        import pyatspi
        self.atspi = pyatspi
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([args.program], env=env, stdout=subprocess.DEVNULL)
        self.pid = self.process.pid
        deadline = time.monotonic() + 20
        self.app = self.main = None
        while time.monotonic() < deadline and self.main is None:
            time.sleep(0.1)
            try:
                self.app = next((a for a in pyatspi.Registry.getDesktop(0)
                                 if a is not None and a.get_process_id() == self.pid), None)
                if self.app is not None:
                    frame = next((w for w in self.app if w.name == "Quelvan"
                                  and w.getRole() != pyatspi.ROLE_ALERT), None)
                    ids = self.x.windows(self.pid, "Quelvan")
                    if frame is not None and ids:
                        self.frame, self.main = frame, ids[0]
            except Exception:
                pass
        if self.main is None:
            raise Failed("no window of the Qt program on the accessibility bus")
        children = list(self.frame)
        self.edits = [c for c in children if c.getRole() == pyatspi.ROLE_TEXT]
        names = {"計算": "Button1", "Exit": "Button2", "CE": "Button3"}
        self.focusable = list(zip(EDITS, self.edits))
        self.focusable += [(names[c.name], c) for c in children
                           if c.getRole() == pyatspi.ROLE_PUSH_BUTTON and c.name in names]
        self.focusable += [("Panel1", c) for c in children if c.getRole() == pyatspi.ROLE_PANEL]
        self.boxes_seen = {}
        subprocess.run(["xdotool", "windowactivate", "--sync", str(self.main)], check=True)
        time.sleep(0.3)
        self.client_rect = self.x.geometry(self.main)

    def client(self):
        return self.client_rect

    def read(self):
        pyatspi = self.atspi
        texts = [e.queryText().getText(0, -1) for e in self.edits]
        focus = next((name for name, node in self.focusable
                      if pyatspi.STATE_FOCUSED in node.getState().getStates()), "(none)")
        boxes = [w for w in self.x.windows(self.pid, "Quelvan") if w != self.main]
        box = boxes[0] if boxes else None
        box_text = button = rect = None
        if box:
            if box not in self.boxes_seen:
                self.boxes_seen[box] = self.box_details() + (self.x.geometry(box),)
            box_text, button, rect = self.boxes_seen[box]
        return State(texts, focus, box, box_text, len(boxes), rect, button)

    def box_details(self):
        """The alert's message and its button's screen rectangle."""
        pyatspi = self.atspi
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            alert = next((w for w in self.app if w.getRole() == pyatspi.ROLE_ALERT), None)
            if alert is not None:
                buttons = [c for c in alert if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                buttons += [g for c in alert for g in c if g.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                rect = None
                if buttons:
                    e = buttons[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    rect = [e.x, e.y, e.width, e.height]
                return alert.description, rect
            time.sleep(0.02)
        return "(no alert on the accessibility bus)", None


class WineWindow(Window):
    """The Win32 program under Wine: texts, focus and message boxes read by
    probe.exe's watch mode, one line in, one block out."""

    def __init__(self, args, rects, design_size):
        super().__init__(rects, design_size)
        self.process = subprocess.Popen([args.wine_run, args.program], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        ready = subprocess.run([args.wine_run, args.probe, "wait-ready", "30000"],
                               capture_output=True, text=True).stdout
        if "ready\tno" in ready or not self.alive():
            raise Failed("no Win32 window with the focus in Edit1")
        # The program's own process: wine-run.sh ends in exec, and Wine's
        # loader keeps the process id.
        with open("/proc/%d/cmdline" % self.process.pid, "rb") as f:
            cmdline = f.read().replace(b"\0", b" ").decode(errors="replace")
        if os.path.basename(args.program) not in cmdline:
            raise Failed("process %d is not the program: %s" % (self.process.pid, cmdline))
        self.pid = self.process.pid
        self.probe = subprocess.Popen([args.wine_run, args.probe, "watch"], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.values = {}
        self.read()
        # The X window of the client area: the largest named "Quelvan" (the
        # application window beside it has no extent).
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Quelvan$"],
                             capture_output=True, text=True).stdout.split()
        window = max(ids, key=lambda w: self.x.geometry(int(w))[2] * self.x.geometry(int(w))[3])
        subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True)
        time.sleep(0.5)
        self.main = int(window)
        self.box_windows = {}  # the error box's X window, by the box read back
        self.keys, self.waits = 0, []  # keys sent; the waits for X's focus

    @staticmethod
    def unescape(text):
        return re.sub(r"\\(.)", lambda m: {"t": "\t", "r": "\r", "n": "\n"}.get(m.group(1),
                                                                               m.group(1)), text)

    def read(self):
        self.probe.stdin.write(b"\n")
        self.probe.stdin.flush()
        values = {}
        while True:
            line = self.probe.stdout.readline().decode("utf-8", errors="replace")
            if not line:
                raise Failed("probe.exe ended")
            key, _, value = line.rstrip("\r\n").partition("\t")
            if key == "end":
                break
            values[key] = value
        self.values = values
        rect = lambda key: [int(v) for v in values[key].split()] if key in values else None
        return State([self.unescape(values.get(e, "")) for e in EDITS], values.get("focus"),
                     values.get("box"), self.unescape(values.get("box-text", "")),
                     int(values.get("boxes", "0")), rect("box-rect"), rect("box-button"))

    def client(self):
        return [int(v) for v in self.values["client"].split()]

    def typed_into(self, state):
        """The X window a key should reach: the error box's while one is up
        (the program's window captioned "Quelvan" besides the main window and
        the application window, which has no extent), else the main window."""
        if not state.box:
            return self.main
        if state.box not in self.box_windows:
            for window in self.x.windows(self.pid, "Quelvan"):
                if window != self.main and min(self.x.geometry(window)[2:]) > 1:
                    self.box_windows = {state.box: window}
                    break
        return self.box_windows.get(state.box)

    def before_key(self, state):
        """A user types the next key once the window shows that it has the
        focus: Wine's own focus state (which the read-back sees) can come
        back before the window manager has given X's input focus to the
        window, and a key sent then goes to the window that X's focus is
        on. So each key waits until X's input focus is on the window typed
        into."""
        self.keys += 1
        started = time.monotonic()
        missed = False
        while True:
            target = self.typed_into(state)
            focus = self.x.input_focus()
            if target is not None and focus == target:
                break
            missed = True
            waited = time.monotonic() - started
            if waited > FOCUS_WAIT_S:
                raise Failed("X's input focus on 0x%x, not on the window typed into (%s), for"
                             " %.0f s" % (focus, "0x%x" % target if target else "none found",
                                           FOCUS_WAIT_S))
            if waited > 0.5:
                # The box's window is looked up afresh: the one found first
                # may have been a window on its way off the screen.
                self.box_windows.pop(state.box, None)
            time.sleep(0.001)
        if missed:
            self.waits.append(time.monotonic() - started)

    def focus_report(self):
        waits = sorted(self.waits)
        if not waits:
            return "X's input focus was on the window typed into before each of %d keys" % self.keys
        return ("X's input focus elsewhere before %d of %d keys: waited %.0f ms at the median,"
                " %.0f ms at most" % (len(waits), self.keys, 1000 * waits[len(waits) // 2],
                                      1000 * waits[-1]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("front_end", choices=["qt", "wine"])
    parser.add_argument("--program", required=True)
    parser.add_argument("--calc", required=True)
    parser.add_argument("--probe")
    parser.add_argument("--wine-run")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--source", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--layout-positions",
                        help="the program layout_positions (default: beside --calc's build,"
                             " BUILD/tests/ui/form/layout_positions)")
    parser.add_argument("--trace", action="store_true")
    parser.add_argument("--double-clicks", action="store_true",
                        help="let two clicks on one spot come closer than %.1f s" % DOUBLE_CLICK_S)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else int(time.time() * 1000) % 1000000007
    print("soak %s: seed %d, %d events (replay: --seed %d --events %d)"
          % (args.front_end, seed, args.events, seed, args.events), flush=True)
    positions = args.layout_positions or os.path.join(
        os.path.dirname(os.path.abspath(args.calc)), "..", "tests", "ui", "form", "layout_positions")
    rects, design_size = layout(positions, args.source)
    window = None
    soak = None
    try:
        window = (QtWindow if args.front_end == "qt" else WineWindow)(args, rects, design_size)
        window.double_clicks = args.double_clicks
        soak = Soak(window, Calc(args.calc), seed, args.events, args.trace)
        soak.run()
    except Exception as e:  # a rule broken, or a read-back that broke off
        print("FAIL soak %s, seed %d: %s" % (args.front_end, seed,
                                              e if isinstance(e, Failed) else repr(e)))
        if soak is not None:
            print("-- the last events and read-backs before it:")
            for n, event, state in soak.history:
                print("%6d %-34s %r" % (n, describe(event), state))
            if soak.pending:
                print("%6d %-34s (failed here)" % (soak.pending[0], describe(soak.pending[1])))
        return 1
    finally:
        if window is not None and window.alive():
            window.process.kill()
            window.process.wait()
        if isinstance(window, WineWindow):
            window.probe.kill()
    print("soak %s: passed (seed %d)" % (args.front_end, seed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
