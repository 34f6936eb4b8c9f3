// The module's batch entry point under node: standard input through
// quelvan_batch to standard output, as quelvan-calc's batch mode writes it;
// exit status 2 when a line was malformed, as quelvan-calc's.
// Usage: node batch_node.js WEB_DIR < input
"use strict";
const fs = require("fs");
const path = require("path");

const dir = process.argv[2];
const Quelvan = require(path.resolve(dir, "quelvan.js"));
Quelvan({noInitialRun: true, wasmBinary: fs.readFileSync(path.join(dir, "quelvan.wasm"))}).then((m) => {
  const input = fs.readFileSync(0);
  const at = m._malloc(input.length + 1);
  m.HEAPU8.set(input, at);
  const out = m._quelvan_batch(at, input.length);
  let end = out;
  while (m.HEAPU8[end] !== 0) end++;
  const bytes = Buffer.from(m.HEAPU8.subarray(out, end));
  m._free(at);
  fs.writeSync(1, bytes);
  process.exitCode = bytes.includes("\n!") || bytes.subarray(0, 1).toString() === "!" ? 2 : 0;
});
