"""A loopback HTTP/1.1 server with keep-alive that answers from replies
encoded once, so that serving a request costs a dictionary look-up and a
write, and the figures measure the client, not the mock."""

import gzip
import socket
import socketserver
import threading
import time
from dataclasses import dataclass, field
from typing import Callable

from schedule import Served

REASONS = {200: "OK", 404: "Not Found"}


def _message(status: int, content_type: str, headers: list, body: bytes) -> bytes:
    lines = [f"HTTP/1.1 {status} {REASONS[status]}",
             f"Content-Type: {content_type}",
             f"Content-Length: {len(body)}"]
    lines += [f"{name}: {value}" for name, value in headers]
    return ("\r\n".join(lines) + "\r\n\r\n").encode() + body


class Reply:
    """One answer, kept as the complete bytes on the wire, plain and gzipped."""

    def __init__(self, body, content_type="application/json", status=200, headers=()):
        data = body if isinstance(body, bytes) else body.encode()
        headers = list(headers)
        self.size = len(data)
        self.plain = _message(status, content_type, headers, data)
        self.gzipped = _message(status, content_type,
                                headers + [("Content-Encoding", "gzip")],
                                gzip.compress(data, compresslevel=6, mtime=0))


NOT_FOUND = Reply(b'{"message": "not found"}', status=404)

# route(method, path, query, body) -> Reply; the query is the raw text after "?".
Route = Callable[[str, str, str, bytes], Reply]
# identify(method, path, query, body) -> what the request asked and needed.
Identify = Callable[[str, str, str, bytes], Served]


def unrelated(method: str, path: str, query: str, body: bytes) -> Served:
    """A request that needs no earlier answer, named by all it says."""
    return Served(f"{method} {path}?{query} {body.decode(errors='replace')}")


@dataclass
class Counts:
    requests: int = 0
    connections: int = 0
    # Every request in the order served.
    served: list = field(default_factory=list)


class _Connection(socketserver.StreamRequestHandler):
    def handle(self):
        server = self.server
        server.count(connections=1)
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        while self._serve_one(server):
            pass

    def _serve_one(self, server) -> bool:
        line = self.rfile.readline(65537)
        while line in (b"\r\n", b"\n"):
            line = self.rfile.readline(65537)
        if not line:
            return False
        method, target, _ = line.split(b" ", 2)
        headers = {}
        while True:
            header = self.rfile.readline(65537)
            if header in (b"\r\n", b"\n", b""):
                break
            name, _, value = header.partition(b":")
            headers[name.strip().lower()] = value.strip().lower()
        if headers.get(b"expect") == b"100-continue":
            self.wfile.write(b"HTTP/1.1 100 Continue\r\n\r\n")
        length = int(headers.get(b"content-length", b"0"))
        body = self.rfile.read(length) if length else b""
        path, _, query = target.decode().partition("?")
        reply = server.route(method.decode(), path, query, body)
        server.count(served=server.identify(method.decode(), path, query, body))
        if server.delay:
            time.sleep(server.delay)
        self.wfile.write(reply.gzipped if b"gzip" in headers.get(b"accept-encoding", b"")
                         else reply.plain)
        return headers.get(b"connection") != b"close"


class MockServer(socketserver.ThreadingTCPServer):
    """Serves `route` on 127.0.0.1 at a free port, one thread per connection,
    waiting `delay_ms` before each answer."""

    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, delay_ms: float = 0):
        super().__init__(("127.0.0.1", 0), _Connection)
        self.delay = delay_ms / 1000
        self.route: Route = lambda method, path, query, body: NOT_FOUND
        self.identify: Identify = unrelated
        self._counts = Counts()
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self.serve_forever, daemon=True)

    @property
    def root(self) -> str:
        return f"http://127.0.0.1:{self.server_address[1]}"

    def count(self, served: Served | None = None, connections=0):
        with self._lock:
            if served:
                self._counts.requests += 1
                self._counts.served.append(served)
            self._counts.connections += connections

    def take_counts(self) -> Counts:
        with self._lock:
            counts, self._counts = self._counts, Counts()
        return counts

    def __enter__(self):
        self._thread.start()
        return self

    def __exit__(self, *_):
        self.shutdown()
        self.server_close()
