"""Serves one folder on 127.0.0.1 at a free port, which it prints first.
Like a static host, it sends a file's pre-compressed sibling (FILE.br,
FILE.gz) with its Content-Encoding when the request accepts that encoding,
the original's type, and Vary: Accept-Encoding.
Usage: serve.py [--cache-control VALUE] [--no-last-modified] FOLDER
By default each file goes with the Last-Modified of its modification time
and no Cache-Control, as most static servers send it; --cache-control adds
that header to every answer, --no-last-modified leaves Last-Modified out."""
import argparse
import functools
import http.server
import os

parser = argparse.ArgumentParser()
parser.add_argument("--cache-control")
parser.add_argument("--no-last-modified", action="store_true")
parser.add_argument("folder")
args = parser.parse_args()

# The pre-compressed siblings, the server's preference first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header, encoding):
    """Whether an Accept-Encoding header admits `encoding` (q above 0)."""
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() in (encoding, "*"):
            q = params.strip()
            return not (q.startswith("q=") and float(q[2:] or 0) == 0)
    return False


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def send_head(self):
        path = self.translate_path(self.path)
        self.vary = False
        if os.path.isfile(path):
            header = self.headers.get("Accept-Encoding", "")
            for encoding, suffix in ENCODINGS:
                if not os.path.isfile(path + suffix):
                    continue
                self.vary = True
                if accepted(header, encoding):
                    f = open(path + suffix, "rb")
                    size = os.fstat(f.fileno()).st_size
                    self.send_response(200)
                    self.send_header("Content-Type", self.guess_type(path))
                    self.send_header("Content-Encoding", encoding)
                    self.send_header("Content-Length", str(size))
                    self.send_header("Last-Modified", self.date_time_string(os.path.getmtime(path)))
                    self.end_headers()
                    return f
        return super().send_head()

    def send_header(self, keyword, value):
        if not (args.no_last_modified and keyword.lower() == "last-modified"):
            super().send_header(keyword, value)

    def end_headers(self):
        if getattr(self, "vary", False):
            super().send_header("Vary", "Accept-Encoding")
        if args.cache_control:
            super().send_header("Cache-Control", args.cache_control)
        super().end_headers()

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=args.folder))
print(server.server_address[1], flush=True)
server.serve_forever()
