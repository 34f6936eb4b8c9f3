// The module's batch entry point under node: standard input streamed in
// chunks through quelvan_batch_feed to standard output, as quelvan-calc's
// batch mode writes it; exit status 2 when a line was malformed, as
// quelvan-calc's.
// Usage: node batch_node.js WEB_DIR < input
"use strict";
const fs = require("fs");
const path = require("path");

const dir = process.argv[2];
const Quelvan = require(path.resolve(dir, "quelvan.js"));
Quelvan({noInitialRun: true, wasmBinary: fs.readFileSync(path.join(dir, "quelvan.wasm"))}).then((m) => {
  const at = m._quelvan_batch_buffer();
  const room = m._quelvan_batch_buffer_size();
  const chunk = Buffer.alloc(room);
  for (;;) {
    let got = 0;
    try {
      got = fs.readSync(0, chunk, 0, room, null);
    } catch (e) {
      if (e.code !== "EOF") throw e;
    }
    m.HEAPU8.set(chunk.subarray(0, got), at);
    const length = m._quelvan_batch_feed(got);
    const out = m._quelvan_batch_output();
    if (length) fs.writeSync(1, m.HEAPU8.subarray(out, out + length));
    if (got === 0) break;
  }
  process.exitCode = m._quelvan_batch_status();
});
