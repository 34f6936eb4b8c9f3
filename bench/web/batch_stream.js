// The module's batch entry point under node as a program: standard input to
// standard output. With QUELVAN_WASM_MEMORY=1 it writes the module's memory
// at the end ("wasm memory BYTES") to standard error. Streams where the
// module streams (quelvan_batch_feed); a module with the whole-text call
// alone (quelvan_batch) gets the whole input at once, as before.
// Usage: node batch_stream.js WEB_DIR < lines > results
"use strict";
const fs = require("fs");
const path = require("path");

const dir = process.argv[2];
const Quelvan = require(path.resolve(dir, "quelvan.js"));
Quelvan({noInitialRun: true, wasmBinary: fs.readFileSync(path.join(dir, "quelvan.wasm"))}).then((m) => {
  if (m._quelvan_batch_feed) {
    const at = m._quelvan_batch_buffer();
    const room = m._quelvan_batch_buffer_size();
    const chunk = Buffer.alloc(room);
    for (;;) {
      let got = 0;
      try {
        got = fs.readSync(0, chunk, 0, room, null);
      } catch (e) {
        if (e.code !== "EAGAIN" && e.code !== "EOF") throw e;
      }
      m.HEAPU8.set(chunk.subarray(0, got), at);
      const length = m._quelvan_batch_feed(got);
      if (length) fs.writeSync(1, m.HEAPU8.subarray(m._quelvan_batch_output(), m._quelvan_batch_output() + length));
      if (got === 0) break;
    }
  } else {
    const input = fs.readFileSync(0);
    const at = m._malloc(input.length + 1);
    m.HEAPU8.set(input, at);
    const out = m._quelvan_batch(at, input.length);
    let end = out;
    while (m.HEAPU8[end] !== 0) end++;
    fs.writeSync(1, m.HEAPU8.subarray(out, end));
  }
  if (process.env.QUELVAN_WASM_MEMORY === "1")
    process.stderr.write("wasm memory " + m.HEAPU8.buffer.byteLength + "\n");
});
