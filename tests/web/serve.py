"""Serves one folder on 127.0.0.1 at a free port, which it prints first.
Usage: serve.py [--cache-control VALUE] [--no-last-modified] FOLDER
By default each file goes with the Last-Modified of its modification time
and no Cache-Control, as most static servers send it; --cache-control adds
that header to every answer, --no-last-modified leaves Last-Modified out."""
import argparse
import functools
import http.server

parser = argparse.ArgumentParser()
parser.add_argument("--cache-control")
parser.add_argument("--no-last-modified", action="store_true")
parser.add_argument("folder")
args = parser.parse_args()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def send_header(self, keyword, value):
        if not (args.no_last_modified and keyword.lower() == "last-modified"):
            super().send_header(keyword, value)

    def end_headers(self):
        if args.cache_control:
            super().send_header("Cache-Control", args.cache_control)
        super().end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=args.folder))
print(server.server_address[1], flush=True)
server.serve_forever()
