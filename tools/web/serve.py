#!/usr/bin/env python3
"""Serves a built site on the loopback interface, sending the brotli or gzip copy of a file
when the browser accepts it, with validators so a held copy is not downloaded again.
Usage: serve.py SITE [PORT] [--shape RTT_MS DOWN_KBIT UP_KBIT] [--log FILE]; port 0 picks a
free one. Prints the address on the first line of its output. --log appends a line per
answer: seconds since the start, status, body bytes sent, path.

--shape puts every connection on one link of that round trip and speed, as a phone's one
radio is shared by the page and its service worker (a browser's own throttling gives each
its own link)."""

import email.utils
import hashlib
import http.server
import os
import socket
import sys
import threading
import time
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".webp": "image/webp",
    ".wav": "audio/wav",
    ".ttf": "font/ttf",
    ".zip": "application/zip",
    ".data": "application/octet-stream",
}

# An idle or slow connection is closed after this long; a browser opens a new one.
IDLE_SECONDS = 15
# Connections served at once; more wait in the listen queue.
MAX_CONNECTIONS = 32


class Link:
    """One shared link: every response's bytes leave through one queue at the link's rate,
    and each request waits one round trip before its answer starts."""

    def __init__(self, rtt_ms, down_kbit, up_kbit):
        self.rtt = rtt_ms / 1000.0
        self.down = down_kbit * 1000 / 8.0
        self.up = up_kbit * 1000 / 8.0
        self.lock = threading.Lock()
        self.free_at = 0.0
        self.up_free_at = 0.0

    def _take(self, attr, rate, nbytes):
        with self.lock:
            now = time.monotonic()
            start = max(now, getattr(self, attr))
            end = start + nbytes / rate
            setattr(self, attr, end)
        delay = end - time.monotonic()
        if delay > 0:
            time.sleep(delay)

    def request(self, nbytes):
        self._take("up_free_at", self.up, nbytes)
        time.sleep(self.rtt)

    def send(self, wfile, body):
        # Small slices, so responses on other connections interleave as on a real link.
        step = 4096
        for at in range(0, len(body), step):
            chunk = body[at:at + step]
            self._take("free_at", self.down, len(chunk))
            wfile.write(chunk)


def etag_of(path):
    st = os.stat(path)
    digest = hashlib.sha256(f"{st.st_size}:{st.st_mtime_ns}:{path}".encode()).hexdigest()[:20]
    return f'"{digest}"', st.st_mtime


def inside(root, path):
    """The real file under root, or None: a link may point only within the site."""
    real = os.path.realpath(path)
    return real if real == root or real.startswith(root + os.sep) else None


class Log:
    def __init__(self, path):
        self.file = open(path, "a", encoding="utf-8")
        self.lock = threading.Lock()
        self.start = time.monotonic()

    def note(self, status, nbytes, path):
        with self.lock:
            self.file.write(f"{time.monotonic() - self.start:.3f} {status} {nbytes} {path}\n")
            self.file.flush()


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    link = None
    log = None
    protocol_version = "HTTP/1.1"
    timeout = IDLE_SECONDS

    def log_message(self, fmt, *args):
        pass

    def do_HEAD(self):
        self.send(head_only=True)

    def do_GET(self):
        self.send(head_only=False)

    def pick(self, file):
        """The copy to send: brotli, then gzip, then the file itself."""
        accepted = [e.split(";")[0].strip() for e in self.headers.get("Accept-Encoding", "").split(",")]
        for encoding, suffix in (("br", ".br"), ("gzip", ".gz")):
            if encoding in accepted:
                copy = inside(self.root, file + suffix)
                if copy and os.path.isfile(copy):
                    return copy, encoding
        return file, None

    def send(self, head_only):
        if self.link:
            self.link.request(len(self.requestline) + sum(len(k) + len(v) + 4 for k, v in self.headers.items()))
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if ".." in parts or any("\0" in p for p in parts):
            self.send_error(404)
            return
        file = os.path.join(self.root, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        file = inside(self.root, file)
        if not file or not os.path.isfile(file):
            self.send_error(404)
            return
        ext = os.path.splitext(file)[1]
        body_file, encoding = self.pick(file)
        tag, mtime = etag_of(body_file)
        modified = email.utils.formatdate(mtime, usegmt=True)
        unchanged = self.headers.get("If-None-Match") == tag or (
            "If-None-Match" not in self.headers and self.headers.get("If-Modified-Since") == modified)
        body = b""
        if not unchanged and not head_only:
            with open(body_file, "rb") as f:
                body = f.read()
        self.send_response(304 if unchanged else 200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if not unchanged:
            self.send_header("Content-Length", str(os.path.getsize(body_file)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("ETag", tag)
        self.send_header("Last-Modified", modified)
        # Always asked again, so a new build is seen; an unchanged file answers 304.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            if self.link:
                self.link.send(self.wfile, body)
            else:
                self.wfile.write(body)
        if self.log:
            self.log.note(304 if unchanged else 200, len(body), path)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = 64

    def __init__(self, *args, max_connections=MAX_CONNECTIONS, **kwargs):
        self.slots = threading.BoundedSemaphore(max_connections)
        super().__init__(*args, **kwargs)

    def process_request(self, request, client_address):
        # One thread per connection, at most max_connections of them: the accept loop waits
        # for a free slot, so idle connections cannot pile up threads without bound.
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except Exception:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            request.settimeout(IDLE_SECONDS)
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        # A browser that closes a connection early, or one left idle, is no problem of the site's.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError, socket.timeout)):
            super().handle_error(request, client_address)


def main():
    args = sys.argv[1:]
    shape = None
    if "--shape" in args:
        at = args.index("--shape")
        shape = Link(*(float(v) for v in args[at + 1:at + 4]))
        del args[at:at + 4]
    if "--log" in args:
        at = args.index("--log")
        Handler.log = Log(args[at + 1])
        del args[at:at + 2]
    if not args:
        sys.exit("usage: serve.py SITE [PORT] [--shape RTT_MS DOWN_KBIT UP_KBIT] [--log FILE]")
    Handler.root = os.path.realpath(args[0])
    Handler.link = shape
    port = int(args[1]) if len(args) > 1 else 8080
    server = Server(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
