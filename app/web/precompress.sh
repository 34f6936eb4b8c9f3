#!/bin/sh
# Writes each text file and the module of the page's folder compressed
# beside itself, FILE.gz (gzip -9) and FILE.br (brotli, best, when the tool
# is there), for a static server to send by the request's Accept-Encoding
# (docs/web.md). The icons are compressed already and stay as they are.
# Usage: precompress.sh WEB_DIR
set -eu
cd "$1"
for file in index.html quelvan.html quelvan.js quelvan.wasm sw.js manifest.webmanifest; do
  gzip -9 -n -c "$file" >"$file.gz"
  if command -v brotli >/dev/null; then brotli -q 11 -f -o "$file.br" "$file"; fi
done
