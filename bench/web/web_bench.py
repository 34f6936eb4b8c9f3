"""The web page's figures, printed, never asserted:
  1. the page's files as they lie and as a static server sends them
     (the pre-compressed FILE.br and FILE.gz beside them, else gzip -9);
  2. from navigation to a window that takes input (the focus in Edit1), in
     headless Chromium from 127.0.0.1 (tests/web/serve.py, which sends the
     pre-compressed files by Accept-Encoding), the median of LOADS loads,
     beside the same figure for a bare page with three inputs and a button
     in the same face, in one run:
       warm:     the caches and the service worker filled by a first load;
       cold:     a first visit, caches, storage and service workers cleared
                 before each load;
       slow link: cold over an emulated 1.6 Mbit/s link with 150 ms round
                 trips (Network.emulateNetworkConditions);
       slow CPU: cold with the processor slowed 4 times
                 (Emulation.setCPUThrottlingRate);
     with, for a cold load, the bytes on the wire (the transfer sizes of
     the navigation and its resources, headers included) and the
     JavaScript heap; and the tab's memory: the resident size of the
     renderer process of a tab opened for the page alone;
  3. one calculation in WebAssembly under node against the native
     quelvan-calc, on the same generated lines.

Usage: web_bench.py WEB_DIR NATIVE_BUILD_DIR [--also LABEL=WEB_DIR]... [--loads N]
--also adds another build of the page (an older one, say) beside it.
"""
import argparse
import gzip
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
from page_test import Browser, Server, wait_until  # noqa: E402

parser = argparse.ArgumentParser()
parser.add_argument("web_dir")
parser.add_argument("native")
parser.add_argument("--also", action="append", default=[])
parser.add_argument("--loads", type=int, default=15)
args = parser.parse_args()
LOADS = args.loads
pages = [("page", args.web_dir)] + [tuple(labelled.split("=", 1)) for labelled in args.also]

print("== the files as they lie, and as sent compressed (in all: the files a first visit requests;"
      " quelvan.js is inline in index.html)")
for label, web_dir in pages:
    total_raw = total_sent = 0
    for name in ("index.html", "quelvan.js", "quelvan.wasm", "icon-192.png"):
        with open(os.path.join(web_dir, name), "rb") as f:
            data = f.read()
        sent, how = len(gzip.compress(data, 9)), "gzip -9 here"
        for suffix in (".br", ".gz"):
            if os.path.exists(os.path.join(web_dir, name + suffix)):
                sent, how = os.path.getsize(os.path.join(web_dir, name + suffix)), suffix
                break
        if name != "quelvan.js":
            total_raw += len(data)
            total_sent += sent
        print("%-8s %-14s %8d bytes, %7d compressed (%s)" % (label, name, len(data), sent, how))
    print("%-8s %-14s %8d bytes, %7d compressed" % (label, "in all", total_raw, total_sent))

BARE = """<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>bare</title>
<style>body{display:flex;align-items:center;justify-content:center;height:100vh;margin:0}
main{font:12px "ＭＳ Ｐゴシック","MS PGothic",Mona,sans-serif}input,button{font:inherit}</style></head>
<body><main><input id="Edit1" autofocus><input><input><button>計算</button></main></body></html>"""
# The moment the focus lands in Edit1, on the page's own clock.
PROBE = """document.addEventListener("focusin", function(e) {
  if (e.target.id == "Edit1" && window.quelvanInteractive === undefined)
    window.quelvanInteractive = performance.now();
}, true);"""
# The bytes the load took from the network, headers included.
WIRE = """var entries = performance.getEntriesByType("navigation").concat(
  performance.getEntriesByType("resource"));
return entries.reduce(function(sum, e) { return sum + e.transferSize; }, 0);"""

CONDITIONS = [
    ("warm", None, None),
    ("cold", {}, None),
    ("slow link", {"latency": 150, "downloadThroughput": 1.6e6 / 8, "uploadThroughput": 0.75e6 / 8}, None),
    ("slow CPU", {}, 4),
]


MEMORY = ("VmRSS", "RssAnon", "RssFile")


def renderer_rss_kib(browser_pid):
    """The resident sizes of the browser's renderer processes, by pid: each
    a dict of MEMORY's fields (the whole resident size, its private
    anonymous part, its part mapped from files), in KiB."""
    children = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(pid))
        except (OSError, IndexError, ValueError):
            pass
    sizes, todo = {}, [browser_pid]
    while todo:
        pid = todo.pop()
        todo += children.get(pid, [])
        try:
            with open("/proc/%d/cmdline" % pid, "rb") as f:
                if b"--type=renderer" not in f.read():
                    continue
            with open("/proc/%d/status" % pid) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            sizes[pid] = {name: int(fields[name].split()[0]) for name in MEMORY}
        except OSError:
            pass
    return sizes


print("== navigation to a window that takes input, median of %d loads" % LOADS)
site = tempfile.mkdtemp(prefix="quelvan-bench-")
for label, web_dir in pages:
    shutil.copytree(web_dir, os.path.join(site, label))
with open(os.path.join(site, "bare.html"), "w", encoding="utf-8") as f:
    f.write(BARE)
server = Server(site)
browser = Browser()
try:
    d = browser.driver
    browser_pid = d.service.process.pid
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
    d.execute_cdp_cmd("Network.enable", {})
    d.execute_cdp_cmd("Performance.enable", {})
    origin = server.url.rstrip("/")
    targets = [("bare", "bare.html")] + [(label, label + "/index.html") for label, _ in pages]
    figures = {}
    for condition, network, cpu in CONDITIONS:
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1,
            **(network or {})})
        d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": cpu or 1})
        # The loads alternate between the pages, so that a busy spell of the
        # shared machine falls on all of them alike.
        samples = {label: [] for label, _ in targets}
        for load in range(LOADS + (1 if network is None else 0)):
            for label, path in targets:
                if network is not None:  # a first visit
                    d.get("about:blank")
                    d.execute_cdp_cmd("Network.clearBrowserCache", {})
                    d.execute_cdp_cmd("Storage.clearDataForOrigin",
                                      {"origin": origin, "storageTypes": "all"})
                d.get(server.url + path)
                value = wait_until(lambda: d.execute_script("return window.quelvanInteractive"),
                                   "input", timeout=60)
                if network is None and load == 0:
                    continue  # the first load fills the caches
                sample = {"ms": value}
                if condition == "cold":
                    time.sleep(0.5)  # let the page settle: the service worker, the module
                    sample["wire"] = d.execute_script(WIRE)
                    metrics = d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
                    sample["heap"] = next((m["value"] for m in metrics if m["name"] == "JSHeapUsedSize"), 0)
                samples[label].append(sample)
        for label, _ in targets:
            s = samples[label]
            ms = [x["ms"] for x in s]
            figures[(condition, label)] = statistics.median(ms)
            line = "%-9s %-7s %8.1f ms (min %.1f, max %.1f)" % (
                condition, label, statistics.median(ms), min(ms), max(ms))
            if condition == "cold":
                line += ", %6.1f kB on the wire, JS heap %4.1f MB" % (
                    statistics.median(x["wire"] for x in s) / 1000,
                    statistics.median(x["heap"] for x in s) / 2**20)
            print(line, flush=True)
        for label, _ in pages:
            print("%-9s %-7s %8.2f times the bare page" % (
                condition, label, figures[(condition, label)] / figures[(condition, "bare")]))
    # The tab's memory: each page opened in a tab of its own (a renderer
    # process of its own), settled and its garbage collected, then the
    # resident size of that renderer: its own (anonymous) memory, and the
    # pages of the browser's files (its code, ICU's data, the fonts) that
    # the page touched, which every renderer maps from the same files.
    d.execute_cdp_cmd("Network.emulateNetworkConditions", {
        "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
    d.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": 1})
    rss = {label: [] for label, _ in targets}
    for _ in range(5):
        for label, path in targets:
            old = d.current_window_handle
            d.switch_to.new_window("tab")
            time.sleep(1)
            before = renderer_rss_kib(browser_pid)
            d.get(server.url + path)
            time.sleep(2)
            # What is live, not what the next collection would free.
            d.execute_cdp_cmd("HeapProfiler.collectGarbage", {})
            time.sleep(0.5)
            after = renderer_rss_kib(browser_pid)
            # The tab's renderer: the one that grew most with the page (a new
            # tab takes a spare renderer that was started before it).
            grown = max(after, key=lambda pid: after[pid]["VmRSS"] - before.get(pid, {"VmRSS": 0})["VmRSS"])
            rss[label].append({name: after[grown][name] / 1024 for name in MEMORY})
            d.close()
            d.switch_to.window(old)
    median = lambda label, name: statistics.median(x[name] for x in rss[label])
    for label, _ in targets:
        print("tab memory %-7s %6.1f MB (the renderer's resident size, median of 5), "
              "of it %5.1f MB its own (anonymous), %5.1f MB mapped from files" % (
                  label, median(label, "VmRSS"), median(label, "RssAnon"), median(label, "RssFile")))
    for label, _ in pages:
        print("tab memory %-7s %+6.1f MB beside the bare page, %+5.1f MB anonymous, %+5.1f MB from files" % (
            label, *(median(label, name) - median("bare", name) for name in MEMORY)))
finally:
    browser.quit()
    server.stop()
    shutil.rmtree(site)

print("== one calculation, ns per line, best of five")
lines = subprocess.run([os.path.join(args.native, "bench", "quelvan_batch_input"), "200000"],
                       check=True, capture_output=True).stdout
best = None
for _ in range(5):
    start = time.perf_counter_ns()
    subprocess.run([os.path.join(args.native, "cli", "quelvan-calc")], input=lines, check=False,
                   stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter_ns() - start
    best = elapsed if best is None else min(best, elapsed)
count = lines.count(b"\n")
native_ns = best / count
wasm = subprocess.run(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bench.js"),
                       args.web_dir], input=lines, check=True, capture_output=True,
                      env={**os.environ, "NODE_PATH": "/usr/share/nodejs"}).stdout.split()
wasm_ns = float(wasm[1])
print("native      %7.1f ns (quelvan-calc, %d lines, start-up included)" % (native_ns, count))
print("wasm, node  %7.1f ns" % wasm_ns)
print("ratio       %7.2f" % (wasm_ns / native_ns))
