// One calculation in WebAssembly under node: the module's batch entry point
// on the lines of standard input, timed inside node (start-up excluded);
// prints the lines and the nanoseconds per line, best of five runs.
// Usage: node calc_bench.js WEB_DIR < lines
"use strict";
const fs = require("fs");
const path = require("path");

const dir = process.argv[2];
const Quelvan = require(path.resolve(dir, "quelvan.js"));
Quelvan({noInitialRun: true, wasmBinary: fs.readFileSync(path.join(dir, "quelvan.wasm"))}).then((m) => {
  const input = fs.readFileSync(0);
  const lines = input.toString("latin1").split("\n").filter((line) => line !== "").length;
  const at = m._malloc(input.length + 1);
  m.HEAPU8.set(input, at);
  let best = Infinity;
  for (let run = 0; run < 5; run++) {
    const start = process.hrtime.bigint();
    m._quelvan_batch(at, input.length);
    best = Math.min(best, Number(process.hrtime.bigint() - start));
  }
  console.log(lines + " " + (best / lines).toFixed(1));
});
