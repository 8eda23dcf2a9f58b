#!/usr/bin/python3
"""HTTP/1.1 server for the tests: serves a fixture folder plus scripted answers.

Usage: http_test_server.py FOLDER [--routes ROUTES.json] [--port-file FILE]
                           [--tls CERT.pem KEY.pem]

Binds 127.0.0.1 on a free port and prints "PORT <n>" as its first line on
stdout (and writes the number to --port-file when given). It stops when its
standard input reaches end of file, so a test program that dies cannot leave
it running, or on SIGTERM.

Answers, first match wins:
  1. the routing table (--routes): a JSON object whose keys are request paths,
     with or without the query ("/old.html", "/page.php?id=1"); each value is
     {"status": 301, "headers": {"Location": "/new.html"}, "body": "text"}
     ("body_file" names a file of FOLDER instead of "body"; "delay" waits
     that many seconds before answering). "{origin}" in a header value
     stands for this server's own "http://127.0.0.1:PORT".
  2. the built-in routes below /_/ (see ROUTES at the end of the file).
  3. the files of FOLDER; a folder address answers with its index.html.
Absolute request targets ("GET http://host/path", as a client sends them to a
proxy) are answered like their path, so the server doubles as a proxy that
never contacts anything.
"""

import json
import os
import posixpath
import signal
import ssl
import sys
import threading
import time
import urllib.parse
from http import HTTPStatus
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

CONTENT_TYPES = {
    ".html": "text/html", ".htm": "text/html", ".php": "text/html", ".txt": "text/plain",
    ".css": "text/css", ".js": "application/javascript", ".gif": "image/gif",
    ".jpg": "image/jpeg", ".png": "image/png", ".xml": "text/xml",
}


class Stats:
    def __init__(self):
        self.lock = threading.Lock()
        self.connections = 0
        self.requests = 0
        self.log = []

    def record(self, request):
        with self.lock:
            self.log.append(request)

    def count(self, field):
        with self.lock:
            setattr(self, field, getattr(self, field) + 1)


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Without TCP_NODELAY every keep-alive answer written in two pieces
    # (headers, body) waits for the client's delayed ACK: about 40 ms each.
    disable_nagle_algorithm = True
    server_version = "PelmoraTestServer/1.0"

    def setup(self):
        super().setup()
        self.server.stats.count("connections")

    def log_message(self, format, *args):  # keep test output clean
        pass

    # --- request plumbing -------------------------------------------------

    def do_GET(self):
        self.handle_any(b"")

    def do_HEAD(self):
        self.handle_any(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.handle_any(self.rfile.read(length) if length > 0 else b"")

    def handle_any(self, body):
        self.server.stats.count("requests")
        target = self.path
        if "://" in target.split("?", 1)[0]:
            parts = urllib.parse.urlsplit(target)
            target = parts.path or "/"
            if parts.query:
                target += "?" + parts.query
        path, _, query = target.partition("?")
        self.route_path, self.route_query, self.request_body = path, query, body
        if path != "/_/requests":
            self.server.stats.record({
                "method": self.command, "target": target, "body": body.decode("latin-1"),
                "user_agent": self.headers.get("User-Agent", "")})
        params = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))

        route = self.server.routes.get(target) or self.server.routes.get(path)
        if route is not None:
            return self.answer_route(route)
        builtin = ROUTES.get(path)
        if builtin is not None:
            return builtin(self, params)
        if path.startswith("/_/chain/"):
            return self.r_chain(path)
        if path.startswith("/_/redirect-chain/"):
            return self.r_redirect_chain(path)
        return self.answer_file(path)

    def send(self, status, body=b"", headers=None, reason=None):
        if isinstance(body, str):
            body = body.encode("latin-1")
        self.send_response(status, reason)
        names = set()
        for name, value in (headers or {}).items():
            self.send_header(name, value)
            names.add(name.lower())
        if "content-type" not in names:
            self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def answer_route(self, route):
        if route.get("delay"):
            time.sleep(float(route["delay"]))
        if "body_file" in route:
            with open(os.path.join(self.server.folder, route["body_file"]), "rb") as f:
                body = f.read()
        else:
            body = route.get("body", "")
        origin = "%s://127.0.0.1:%d" % (self.server.scheme, self.server.server_address[1])
        headers = {name: value.replace("{origin}", origin) for name, value in (route.get("headers") or {}).items()}
        self.send(int(route.get("status", 200)), body, headers)

    def answer_file(self, path):
        relative = posixpath.normpath(urllib.parse.unquote(path)).lstrip("/")
        if relative.startswith("..") or "\0" in relative:
            return self.send(404, "not found")
        local = os.path.join(self.server.folder, relative)
        if os.path.isdir(local):
            local = os.path.join(local, "index.html")
        if not os.path.isfile(local):
            return self.send(404, "<html><body>Not found</body></html>")
        with open(local, "rb") as f:
            data = f.read()
        ext = os.path.splitext(local)[1].lower()
        self.send(200, data, {"Content-Type": CONTENT_TYPES.get(ext, "application/octet-stream")})

    # --- built-in scripted answers ------------------------------------------

    def r_redirect(self, params):
        # /_/redirect?status=301&to=/index.html  (never followed by the server)
        self.send(int(params.get("status", "302")), "", {"Location": params.get("to", "/")})

    def r_status(self, params):
        # /_/status?code=404[&reason=Custom+Text]
        self.send(int(params.get("code", "500")), "<html><body>status page</body></html>",
                  reason=params.get("reason"))

    def r_set_cookie(self, params):
        # /_/set-cookie?name=session&value=abc
        cookie = "%s=%s; Path=/" % (params.get("name", "session"), params.get("value", "1"))
        self.send(200, "cookie set", {"Set-Cookie": cookie})

    def r_echo_headers(self, params):
        # The request line's target and every request header, one per line.
        lines = ["Request-Target: " + self.path]
        lines += ["%s: %s" % (name, value) for name, value in self.headers.items()]
        self.send(200, "\n".join(lines) + "\n", {"Content-Type": "text/plain"})

    def r_echo(self, params):
        # Method, content type and the raw request body, for form posts.
        head = "%s\n%s\n" % (self.command, self.headers.get("Content-Type", ""))
        self.send(200, head.encode("latin-1") + self.request_body, {"Content-Type": "text/plain"})

    def r_bytes(self, params):
        # Every byte value once: the client must hand back raw bytes.
        self.send(200, bytes(range(256)), {"Content-Type": "application/octet-stream"})

    def r_slow(self, params):
        # Waits before answering, in small steps so that shutdown stays quick.
        deadline = time.monotonic() + float(params.get("seconds", "5"))
        while time.monotonic() < deadline and not self.server.stopping.is_set():
            time.sleep(0.05)
        self.send(200, "slow answer")

    def r_close(self, params):
        # Answers and closes the connection.
        self.send(200, "closing", {"Connection": "close"})
        self.close_connection = True

    def r_drop(self, params):
        # Closes the connection without any answer.
        self.close_connection = True

    def r_truncated(self, params):
        # Promises more body than it sends, then closes.
        self.send_response(200)
        self.send_header("Content-Length", "1000")
        self.end_headers()
        self.wfile.write(b"only a part")
        self.close_connection = True

    # --- hostile answers: what a broken or malicious server may send ---------

    def r_huge(self, params):
        # /_/huge?mb=300[&length=1]: that many MiB of "x", streamed; with
        # length=1 announced by Content-Length, else delimited by the close.
        total = int(float(params.get("mb", "1")) * 1024 * 1024)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        if params.get("length") == "1":
            self.send_header("Content-Length", str(total))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True
        chunk = b"x" * 65536
        sent = 0
        while sent < total and not self.server.stopping.is_set():
            piece = chunk[:min(len(chunk), total - sent)]
            self.wfile.write(piece)
            sent += len(piece)

    def r_stall(self, params):
        # /_/stall?after=headers|nothing|body[&seconds=60]: sends the headers
        # (and with "body" a first part of the body), then nothing more for
        # that long (or until the server stops), then closes.
        after = params.get("after", "headers")
        deadline = time.monotonic() + float(params.get("seconds", "60"))
        if after != "nothing":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Content-Length", "100000")
            self.end_headers()
            if after == "body":
                self.wfile.write(b"<html><body>begun")
            self.wfile.flush()
        self.close_connection = True
        while time.monotonic() < deadline and not self.server.stopping.is_set():
            time.sleep(0.05)

    def r_trickle(self, params):
        # /_/trickle?bytes=5&interval=0.3: a slow but living answer, one byte
        # per interval.
        count, interval = int(params.get("bytes", "5")), float(params.get("interval", "0.3"))
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(count))
        self.end_headers()
        self.wfile.flush()
        for _ in range(count):
            time.sleep(interval)
            self.wfile.write(b"t")
            self.wfile.flush()

    def r_malformed(self, params):
        # /_/malformed?kind=...: a reply that is no valid HTTP response.
        kind = params.get("kind", "garbage")
        replies = {
            "garbage": b"this is not HTTP\r\n\r\n",
            "length": b"HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nbody",
            "status": b"HTTP/1.1 2x0 OK\r\nContent-Length: 0\r\n\r\n",
        }
        self.wfile.write(replies.get(kind, replies["garbage"]))
        self.close_connection = True

    def r_redirect_chain(self, path):
        # /_/redirect-chain/N: redirects to /_/redirect-chain/N+1, up to a
        # page at 500 (so that a client without a limit still ends).
        try:
            number = int(path[len("/_/redirect-chain/"):] or "0")
        except ValueError:
            return self.send(404, "not found")
        if number >= 500:
            return self.send(200, "<html><head><title>Ende</title></head><body>end of the chain</body></html>")
        self.send(302, "", {"Location": "/_/redirect-chain/%d" % (number + 1)})

    def r_chain(self, path):
        # /_/chain/N/K.html: page K of a chain of N pages, linking to page K+1
        # (/_/chain/N/ is page 0).
        try:
            total, page = path[len("/_/chain/"):].split("/")
            total, page = int(total), int(page.split(".")[0] or "0")
        except ValueError:
            return self.send(404, "not found")
        link = '<a href="%d.html">next</a>' % (page + 1) if page + 1 < total else ""
        self.send(200, "<html><head><title>Seite %d</title></head><body>%s</body></html>" % (page, link))

    def r_stats(self, params):
        stats = self.server.stats
        with stats.lock:
            text = "connections=%d\nrequests=%d\n" % (stats.connections, stats.requests)
        self.send(200, text, {"Content-Type": "text/plain"})

    def r_requests(self, params):
        # Every request so far (but these), oldest first, one line each:
        # METHOD TAB TARGET TAB USER-AGENT TAB BODY (a form post's body has
        # no TAB or line break).
        with self.server.stats.lock:
            lines = ["\t".join((r["method"], r["target"], r["user_agent"], r["body"])) for r in self.server.stats.log]
        self.send(200, "".join(line + "\n" for line in lines), {"Content-Type": "text/plain"})


ROUTES = {
    "/_/redirect": Handler.r_redirect,
    "/_/status": Handler.r_status,
    "/_/set-cookie": Handler.r_set_cookie,
    "/_/echo-headers": Handler.r_echo_headers,
    "/_/echo": Handler.r_echo,
    "/_/bytes": Handler.r_bytes,
    "/_/slow": Handler.r_slow,
    "/_/close": Handler.r_close,
    "/_/drop": Handler.r_drop,
    "/_/truncated": Handler.r_truncated,
    "/_/huge": Handler.r_huge,
    "/_/stall": Handler.r_stall,
    "/_/malformed": Handler.r_malformed,
    "/_/trickle": Handler.r_trickle,
    "/_/stats": Handler.r_stats,
    "/_/requests": Handler.r_requests,
}


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def handle_error(self, request, client_address):
        # Clients that hang up early (the abort tests do) are no error.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main(argv):
    args = argv[1:]
    if not args:
        sys.stderr.write(__doc__)
        return 2
    folder, routes_file, port_file, tls = args[0], None, None, None
    rest = args[1:]
    while rest:
        option = rest.pop(0)
        if option == "--routes" and rest:
            routes_file = rest.pop(0)
        elif option == "--port-file" and rest:
            port_file = rest.pop(0)
        elif option == "--tls" and len(rest) >= 2:
            tls = (rest.pop(0), rest.pop(0))
        else:
            sys.stderr.write("unknown option: %s\n" % option)
            return 2

    server = Server(("127.0.0.1", 0), Handler)
    server.folder = os.path.abspath(folder)
    server.stats = Stats()
    server.stopping = threading.Event()
    server.routes = {}
    server.scheme = "https" if tls else "http"
    if tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(tls[0], tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    if routes_file:
        with open(routes_file, encoding="utf-8") as f:
            server.routes = json.load(f)

    port = server.server_address[1]
    if port_file:
        with open(port_file + ".tmp", "w") as f:
            f.write("%d\n" % port)
        os.replace(port_file + ".tmp", port_file)
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()

    def stop(*_):
        server.stopping.set()
        threading.Thread(target=server.shutdown, daemon=True).start()

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except OSError:
            pass
        stop()

    signal.signal(signal.SIGTERM, stop)
    threading.Thread(target=watch_stdin, daemon=True).start()
    server.serve_forever(poll_interval=0.05)
    server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
