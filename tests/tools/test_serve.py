#!/usr/bin/env python3
"""The site server: only files inside the site, links included; the compressed copy the
browser takes; validators that spare a download; idle connections closed and capped."""

import http.client
import os
import pathlib
import socket
import sys
import tempfile
import threading
import time
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "web"))

import serve  # noqa: E402


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        base = pathlib.Path(self.tmp.name)
        site = base / "site"
        (site / "lazy").mkdir(parents=True)
        (site / "quiz.wasm").write_bytes(b"\0asm plain")
        (site / "quiz.wasm.gz").write_bytes(b"gzip copy")
        (site / "quiz.wasm.br").write_bytes(b"brotli copy")
        (site / "index.html").write_text("<p>page</p>")
        (site / "lazy" / "a.webp").write_bytes(b"webp")
        (base / "secret.txt").write_text("outside the site")
        (base / "outside").mkdir()
        (base / "outside" / "f.txt").write_text("outside too")
        os.symlink(base / "secret.txt", site / "leak.txt")
        os.symlink(base / "outside", site / "dir")
        os.symlink(site / "lazy" / "a.webp", site / "inner.webp")
        os.symlink(base / "secret.txt", site / "index2.html.gz")
        (site / "index2.html").write_text("<p>two</p>")
        serve.Handler.root = os.path.realpath(site)
        serve.Handler.timeout = 0.5
        self.server = serve.Server(("127.0.0.1", 0), serve.Handler, max_connections=2)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        serve.Handler.timeout = serve.IDLE_SECONDS
        self.tmp.cleanup()

    def get(self, path, headers=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=5)
        conn.request("GET", path, headers=headers or {})
        r = conn.getresponse()
        body = r.read()
        conn.close()
        return r, body

    def test_only_files_inside_the_site(self):
        cases = [  # path, status, body
            ("/index.html", 200, b"<p>page</p>"),
            ("/", 200, b"<p>page</p>"),
            ("/inner.webp", 200, b"webp"),
            ("/leak.txt", 404, None),
            ("/dir/f.txt", 404, None),
            ("/../secret.txt", 404, None),
            ("/%2e%2e/secret.txt", 404, None),
            ("/lazy/../../secret.txt", 404, None),
            ("/missing", 404, None),
        ]
        for path, status, body in cases:
            with self.subTest(path=path):
                r, got = self.get(path)
                self.assertEqual(r.status, status)
                if body is not None:
                    self.assertEqual(got, body)

    def test_a_compressed_copy_linked_out_of_the_site_is_not_sent(self):
        r, body = self.get("/index2.html", {"Accept-Encoding": "gzip"})
        self.assertEqual(r.status, 200)
        self.assertIsNone(r.getheader("Content-Encoding"))
        self.assertEqual(body, b"<p>two</p>")

    def test_the_copy_the_browser_accepts(self):
        cases = [  # Accept-Encoding, Content-Encoding, body
            ("gzip, deflate, br", "br", b"brotli copy"),
            ("gzip", "gzip", b"gzip copy"),
            ("br;q=1.0", "br", b"brotli copy"),
            ("", None, b"\0asm plain"),
        ]
        for accept, encoding, body in cases:
            with self.subTest(accept=accept):
                r, got = self.get("/quiz.wasm", {"Accept-Encoding": accept})
                self.assertEqual(r.getheader("Content-Type"), "application/wasm")
                self.assertEqual(r.getheader("Content-Encoding"), encoding)
                self.assertEqual(got, body)

    def test_validators_spare_a_download(self):
        r, _ = self.get("/quiz.wasm", {"Accept-Encoding": "br"})
        tag = r.getheader("ETag")
        self.assertTrue(tag and r.getheader("Last-Modified"))
        again, body = self.get("/quiz.wasm", {"Accept-Encoding": "br", "If-None-Match": tag})
        self.assertEqual((again.status, body), (304, b""))
        # Another copy of the file has another tag.
        other, body = self.get("/quiz.wasm", {"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual((other.status, body), (200, b"gzip copy"))
        # A changed file is sent again.
        site = pathlib.Path(serve.Handler.root)
        (site / "quiz.wasm.br").write_bytes(b"new brotli copy")
        os.utime(site / "quiz.wasm.br", (time.time() + 5, time.time() + 5))
        changed, body = self.get("/quiz.wasm", {"Accept-Encoding": "br", "If-None-Match": tag})
        self.assertEqual((changed.status, body), (200, b"new brotli copy"))

    def test_idle_connections_are_closed_and_capped(self):
        idle = [socket.create_connection(("127.0.0.1", self.port)) for _ in range(4)]
        try:
            before = threading.active_count()
            time.sleep(0.2)
            # Two slots: the others wait in the queue, with no thread of their own.
            self.assertLessEqual(threading.active_count() - before, 2)
            # The idle ones time out, so a real request still gets through.
            started = time.monotonic()
            r, body = self.get("/index.html")
            self.assertEqual((r.status, body), (200, b"<p>page</p>"))
            self.assertLess(time.monotonic() - started, 4)
            for s in idle:
                s.settimeout(3)
                self.assertEqual(s.recv(1), b"", "the server closed the idle connection")
        finally:
            for s in idle:
                s.close()


class LinkTest(unittest.TestCase):
    def test_one_link_shared_by_two_senders(self):
        # 80 kbit/s down: 10 KB a second. Two 5 KB bodies at once share it: both end after
        # about a second, not half a second each.
        link = serve.Link(0, 80, 80)

        class Sink:
            def write(self, b):
                pass

        started = time.monotonic()
        threads = [threading.Thread(target=link.send, args=(Sink(), b"x" * 5000)) for _ in range(2)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        self.assertGreater(time.monotonic() - started, 0.9)


if __name__ == "__main__":
    unittest.main()
