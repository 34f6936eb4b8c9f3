"""The test server's pre-compressed files, as a static host sends them: by
the request's Accept-Encoding, with the original's type and Vary.
Usage: serve_test.py"""
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
MODULE = b"\0asm" + bytes(range(256)) * 8
# Made once, with no time stamp: gzip's header otherwise holds the second it
# was made in, and the file and the expected body could differ by one.
GZIPPED = gzip.compress(MODULE, mtime=0)


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="quelvan-serve-")
        with open(os.path.join(cls.folder, "quelvan.wasm"), "wb") as f:
            f.write(MODULE)
        with open(os.path.join(cls.folder, "quelvan.wasm.gz"), "wb") as f:
            f.write(GZIPPED)
        with open(os.path.join(cls.folder, "quelvan.wasm.br"), "wb") as f:
            f.write(b"brotli stand-in")
        with open(os.path.join(cls.folder, "plain.js"), "wb") as f:
            f.write(b"1;")
        cls.server = subprocess.Popen([sys.executable, "-u", os.path.join(HERE, "serve.py"), cls.folder],
                                      stdout=subprocess.PIPE, text=True)
        cls.port = int(cls.server.stdout.readline())

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.server.stdout.close()
        shutil.rmtree(cls.folder)

    def get(self, path, accept=None):
        connection = http.client.HTTPConnection("127.0.0.1", self.port)
        connection.request("GET", path, headers={"Accept-Encoding": accept} if accept is not None else {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_by_accept_encoding(self):
        rows = [
            ("gzip, deflate, br", "br", b"brotli stand-in", "br preferred"),
            ("gzip", "gzip", GZIPPED, "gzip alone"),
            ("br;q=0, gzip", "gzip", GZIPPED, "br refused by q=0"),
            ("identity", None, MODULE, "no encoding accepted"),
            (None, None, MODULE, "no header"),
            ("*", "br", b"brotli stand-in", "any encoding"),
        ]
        for accept, encoding, body, reason in rows:
            response, got = self.get("/quelvan.wasm", accept)
            self.assertEqual(response.status, 200, reason)
            self.assertEqual(response.getheader("Content-Encoding"), encoding, reason)
            self.assertEqual(response.getheader("Content-Type"), "application/wasm", reason)
            self.assertEqual(response.getheader("Vary"), "Accept-Encoding", reason)
            self.assertEqual(got, body, reason)
            self.assertEqual(int(response.getheader("Content-Length")), len(body), reason)

    def test_a_file_without_compressed_forms_as_it_is(self):
        response, got = self.get("/plain.js", "gzip, br")
        self.assertEqual((got, response.getheader("Content-Encoding"), response.getheader("Vary")),
                         (b"1;", None, None))
        self.assertEqual(self.get("/missing.js", "br")[0].status, 404)


if __name__ == "__main__":
    unittest.main()
