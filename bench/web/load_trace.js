// Where a cold load of the page spends its time, from Chromium's DevTools
// protocol (puppeteer-core of tests/web): the page's folder served by
// tests/web/serve.py, the caches cleared, then one load under the condition
// given, up to the focus in Edit1, with
//   - the network waterfall: each request's start, first byte and end, and
//     its bytes on the wire;
//   - the renderer's main thread over the load: its busy time and its
//     longest tasks, each with the trace events inside it;
//   - the JavaScript and WebAssembly functions that took the samples of the
//     V8 profiler (self and inclusive), named when the module was linked
//     with --profiling-funcs.
// Prints, asserts nothing; --out FILE keeps the whole trace for DevTools.
//
// NODE_PATH=/usr/share/nodejs node bench/web/load_trace.js WEB_DIR [cold|link|cpu] [--out FILE]
//   link: 1.6 Mbit/s, 150 ms round trips; cpu: the processor slowed 4 times.
"use strict";
const path = require("path");
const fs = require("fs");
const os = require("os");
const {spawn} = require("child_process");
const puppeteer = require(path.join(__dirname, "..", "..", "tests", "web", "node_modules", "puppeteer-core"));

const args = process.argv.slice(2);
const outAt = args.indexOf("--out");
const out = outAt >= 0 ? args.splice(outAt, 2)[1] : path.join(os.tmpdir(), "quelvan-load-trace.json");
const [webDir, condition = "cold"] = args;
if (!webDir || !["cold", "link", "cpu"].includes(condition)) {
  console.error("usage: load_trace.js WEB_DIR [cold|link|cpu] [--out FILE]");
  process.exit(2);
}

const CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "v8", "v8.execute",
                    "disabled-by-default-v8.compile", "disabled-by-default-v8.cpu_profiler", "v8.wasm",
                    "disabled-by-default-v8.wasm.detailed", "blink", "loading"];
// The moment the focus lands in Edit1, on the page's clock (as web_bench.py).
const PROBE = `document.addEventListener("focusin", function(e) {
  if (e.target.id == "Edit1" && window.quelvanInteractive === undefined)
    window.quelvanInteractive = performance.now();
}, true);`;

function serve(folder) {
  const server = spawn("python3", ["-u", path.join(__dirname, "..", "..", "tests", "web", "serve.py"), folder],
                       {stdio: ["ignore", "pipe", "ignore"]});
  return new Promise((resolve) => server.stdout.once("data", (port) => resolve([server, Number(port)])));
}

const ms = (us) => (us / 1000).toFixed(1);

// The longest top-level tasks of one thread within [from, to], each with
// its events down to `depth` levels that took at least 1 ms.
function tasks(events, from, to, depth) {
  const sorted = events.filter((e) => e.ph == "X" && e.dur !== undefined && e.ts >= from && e.ts <= to)
                       .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const top = [];
  let end = 0;
  for (const e of sorted) {
    if (e.ts >= end) {
      top.push({event: e, inside: []});
      end = e.ts + e.dur;
    } else {
      top[top.length - 1].inside.push(e);
    }
  }
  const busy = top.reduce((sum, t) => sum + t.event.dur, 0);
  const lines = [];
  for (const t of top.filter((t) => t.event.dur >= 5000)) {
    lines.push(`  ${ms(t.event.ts - from).padStart(7)} ms  ${ms(t.event.dur).padStart(6)} ms  ${t.event.name}`);
    const stack = [t.event];
    for (const e of t.inside) {
      while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
      if (e.dur >= 1000 && stack.length <= depth)
        lines.push(`  ${" ".repeat(19 + 2 * stack.length)}${ms(e.dur).padStart(6)} ms  ${e.name}`);
      stack.push(e);
    }
  }
  return {busy, lines};
}

// The V8 profiler's samples of the main thread `tid` within [from, to]:
// self and inclusive time by function. Each isolate (the page's, the
// service worker's) has its profile, with node ids of its own.
function profile(events, pid, tid, from, to) {
  const profiles = new Map();
  for (const e of events) {
    if (e.pid != pid || (e.name != "Profile" && e.name != "ProfileChunk")) continue;
    if (!profiles.has(e.id)) profiles.set(e.id, {tid: null, time: 0, nodes: new Map(), samples: []});
    const p = profiles.get(e.id), data = e.args.data;
    if (e.name == "Profile") {
      p.tid = e.tid;
      p.time = data.startTime;
      continue;
    }
    for (const node of (data.cpuProfile && data.cpuProfile.nodes) || []) p.nodes.set(node.id, node);
    const ids = (data.cpuProfile && data.cpuProfile.samples) || [];
    for (let i = 0; i < ids.length; i++) p.samples.push([ids[i], p.time += data.timeDeltas[i]]);
  }
  const mine = [...profiles.values()].find((p) => p.tid == tid) || {nodes: new Map(), samples: []};
  const {nodes, samples} = mine;
  const self = new Map(), inclusive = new Map();
  const name = (node) => node.callFrame.functionName || "(" + (node.callFrame.url || "").split("/").pop() + ")";
  for (let i = 0; i + 1 < samples.length; i++) {
    const [id, at] = samples[i];
    if (at < from || at > to) continue;
    const dt = samples[i + 1][1] - at;
    let node = nodes.get(id);
    self.set(name(node), (self.get(name(node)) || 0) + dt);
    const seen = new Set();
    for (; node; node = nodes.get(node.parent)) {
      if (seen.has(name(node))) continue;
      seen.add(name(node));
      inclusive.set(name(node), (inclusive.get(name(node)) || 0) + dt);
    }
  }
  const top = (map, n) => [...map].filter(([k]) => !/^\((idle|root)\)$/.test(k))
                                  .sort((a, b) => b[1] - a[1]).slice(0, n);
  return {self: top(self, 15), inclusive: top(inclusive, 25)};
}

(async () => {
  const [server, port] = await serve(path.resolve(webDir));
  const browser = await puppeteer.launch({
    executablePath: "/usr/bin/chromium", headless: true,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
           ...(process.getuid && process.getuid() == 0 ? ["--no-sandbox"] : [])]});
  try {
    const page = await browser.newPage();
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.clearBrowserCache");
    if (condition == "link")
      await cdp.send("Network.emulateNetworkConditions",
                     {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8});
    if (condition == "cpu") await cdp.send("Emulation.setCPUThrottlingRate", {rate: 4});
    await page.evaluateOnNewDocument(PROBE);
    const requests = new Map();
    cdp.on("Network.requestWillBeSent", (e) => requests.set(e.requestId, {url: e.request.url, sent: e.timestamp}));
    cdp.on("Network.responseReceived", (e) => { if (requests.has(e.requestId)) requests.get(e.requestId).first = e.timestamp; });
    cdp.on("Network.loadingFinished", (e) => {
      if (!requests.has(e.requestId)) return;
      Object.assign(requests.get(e.requestId), {end: e.timestamp, bytes: e.encodedDataLength});
    });
    await page.tracing.start({path: out, categories: CATEGORIES});
    await page.goto(`http://127.0.0.1:${port}/index.html`);
    await page.waitForFunction("window.quelvanInteractive !== undefined", {timeout: 60000});
    const interactive = await page.evaluate("window.quelvanInteractive");
    await page.tracing.stop();

    console.log(`== ${condition} load of ${webDir}: the focus in Edit1 at ${interactive.toFixed(1)} ms`);
    console.log("== the network (ms from the page's request; bytes on the wire)");
    const list = [...requests.values()];
    const zero = list.length ? list[0].sent : 0;
    const at = (t) => (t === undefined ? "-" : ((t - zero) * 1000).toFixed(1)).padStart(7);
    for (const r of list)
      console.log(`  ${r.url.split("/").pop().padEnd(22)} sent ${at(r.sent)}  first byte ${at(r.first)}` +
                  `  done ${at(r.end)}  ${String(r.bytes === undefined ? "-" : r.bytes).padStart(6)} bytes`);

    const events = JSON.parse(fs.readFileSync(out, "utf8")).traceEvents;
    const start = events.filter((e) => e.name == "NavigationBodyLoader::StartLoadingBody").pop();
    const from = start.ts, to = start.ts + interactive * 1000;
    const threads = new Map(events.filter((e) => e.ph == "M" && e.name == "thread_name")
                                  .map((e) => [e.pid + ":" + e.tid, e.args.name]));
    const main = events.filter((e) => e.pid == start.pid && threads.get(e.pid + ":" + e.tid) == "CrRendererMain");
    const {busy, lines} = tasks(main, from, to, 4);
    console.log(`== the renderer's main thread from the document's first bytes to the focus: busy ${ms(busy)} ms` +
                ` of ${ms(to - from)} ms; tasks of 5 ms and more, with what took 1 ms and more inside`);
    for (const line of lines) console.log(line);
    const {self, inclusive} = profile(events, start.pid, main.length ? main[0].tid : 0, from, to);
    console.log("== V8's samples over the same time, ms: self");
    for (const [name, t] of self) console.log(`  ${ms(t).padStart(7)}  ${name.slice(0, 100)}`);
    console.log("== inclusive");
    for (const [name, t] of inclusive) console.log(`  ${ms(t).padStart(7)}  ${name.slice(0, 100)}`);
    console.log(`== the whole trace: ${out} (DevTools, Performance, Load profile)`);
  } finally {
    await browser.close();
    server.kill();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
