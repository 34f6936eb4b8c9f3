"""The web page's figures, printed, never asserted:
  1. the transfer size of the page (its scripts and style inline), its
     module and its title icon, compressed (gzip -9, as a static server
     sends them);
  2. from navigation to a window that takes input (the focus in Edit1), in
     headless Chromium from 127.0.0.1, the median of 20 loads, beside the same
     figure for a bare page with three inputs and a button in the same face;
  3. one calculation in WebAssembly under node against the native
     quelvan-calc, on the same generated lines.

Usage: web_bench.py WEB_DIR NATIVE_BUILD_DIR
"""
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

web_dir, native = sys.argv[1], sys.argv[2]
LOADS = 20

print("== transfer size, gzip -9")
total = 0
for name in ("index.html", "quelvan.wasm", "icon-192.png"):
    with open(os.path.join(web_dir, name), "rb") as f:
        data = f.read()
    size = len(gzip.compress(data, 9))
    total += size
    print("%-14s %8d bytes, %7d compressed" % (name, len(data), size))
print("%-14s %26d compressed" % ("page in all", total))

BARE = """<!DOCTYPE html><html lang="ja"><head><meta charset="utf-8"><title>bare</title>
<style>body{display:flex;align-items:center;justify-content:center;height:100vh;margin:0}
main{font:12px "ＭＳ Ｐゴシック","MS PGothic",Mona,sans-serif}input,button{font:inherit}</style></head>
<body><main><input id="Edit1" autofocus><input><input><button>計算</button></main></body></html>"""
# The moment the focus lands in Edit1, on the page's own clock.
PROBE = """document.addEventListener("focusin", function(e) {
  if (e.target.id == "Edit1" && window.quelvanInteractive === undefined)
    window.quelvanInteractive = performance.now();
}, true);"""

print("== navigation to a window that takes input, median of %d loads" % LOADS)
site = tempfile.mkdtemp(prefix="quelvan-bench-")
for name in os.listdir(web_dir):
    shutil.copy(os.path.join(web_dir, name), site)
with open(os.path.join(site, "bare.html"), "w", encoding="utf-8") as f:
    f.write(BARE)
server = Server(site)
browser = Browser()
try:
    d = browser.driver
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PROBE})
    figures = {}
    for page in ("bare.html", "index.html"):
        times = []
        for load in range(LOADS + 1):  # the first load fills the caches
            d.get(server.url + page)
            value = wait_until(lambda: d.execute_script("return window.quelvanInteractive"), "input")
            if load:
                times.append(value)
        figures[page] = statistics.median(times)
        print("%-11s %7.1f ms (min %.1f, max %.1f)" % (page, figures[page], min(times), max(times)))
    print("ratio       %7.2f" % (figures["index.html"] / figures["bare.html"]))
finally:
    browser.quit()
    server.stop()
    shutil.rmtree(site)

print("== one calculation, ns per line, best of five")
lines = subprocess.run([os.path.join(native, "bench", "quelvan_batch_input"), "200000"],
                       check=True, capture_output=True).stdout
best = None
for _ in range(5):
    start = time.perf_counter_ns()
    subprocess.run([os.path.join(native, "cli", "quelvan-calc")], input=lines, check=False,
                   stdout=subprocess.DEVNULL)
    elapsed = time.perf_counter_ns() - start
    best = elapsed if best is None else min(best, elapsed)
count = lines.count(b"\n")
native_ns = best / count
wasm = subprocess.run(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "calc_bench.js"),
                       web_dir], input=lines, check=True, capture_output=True,
                      env={**os.environ, "NODE_PATH": "/usr/share/nodejs"}).stdout.split()
wasm_ns = float(wasm[1])
print("native      %7.1f ns (quelvan-calc, %d lines, start-up included)" % (native_ns, count))
print("wasm, node  %7.1f ns" % wasm_ns)
print("ratio       %7.2f" % (wasm_ns / native_ns))
