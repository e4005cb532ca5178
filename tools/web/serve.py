#!/usr/bin/env python3
"""Serves a built site on the loopback interface, sending the gzip copy of a file when the
browser accepts it. Usage: serve.py SITE [PORT]; port 0 picks a free one. Prints the address
on the first line of its output."""

import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".html": "text/html; charset=utf-8",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".ttf": "font/ttf",
    ".zip": "application/zip",
    ".data": "application/octet-stream",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):
        pass

    def do_HEAD(self):
        self.send(head_only=True)

    def do_GET(self):
        self.send(head_only=False)

    def send(self, head_only):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if ".." in parts:
            self.send_error(404)
            return
        file = os.path.join(self.root, *parts)
        if os.path.isdir(file):
            file = os.path.join(file, "index.html")
        if not os.path.isfile(file):
            self.send_error(404)
            return
        ext = os.path.splitext(file)[1]
        body_file, encoding = file, None
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(file + ".gz"):
            body_file, encoding = file + ".gz", "gzip"
        with open(body_file, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        # Always asked again, so a new build is seen (the service worker keeps the offline copy).
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if not head_only:
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser that closes a connection early is no problem of the site's.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: serve.py SITE [PORT]")
    Handler.root = os.path.abspath(sys.argv[1])
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = Server(("127.0.0.1", port), Handler)
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
