"""What the local test servers share: a threaded HTTP server that stays quiet when clients go
away, the request log (one JSON object per line) and the readiness line that tells the starter
which port was picked."""

import json
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from typing import Callable

LOOPBACK = "127.0.0.1"

# Errors that only mean the client gave up, timed out or broke the connection on purpose.
CLIENT_GONE = (ConnectionError, TimeoutError, ssl.SSLError)


class JsonLineLog:
    """Appends one JSON object per line to a file, flushed at once so a reader never waits;
    without a path it records nothing."""

    def __init__(self, path: Path | None):
        self._file = path.open("a", encoding="utf-8") if path else None
        self._lock = threading.Lock()

    def write(self, record: dict) -> None:
        if self._file is None:
            return
        with self._lock:
            self._file.write(json.dumps(record, ensure_ascii=False) + "\n")
            self._file.flush()


class QuietThreadingHTTPServer(ThreadingHTTPServer):
    """One thread per connection; stalled connections never delay shutdown, and clients that
    disconnect are not reported as server errors."""

    daemon_threads = True
    block_on_close = False

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], CLIENT_GONE):
            return
        super().handle_error(request, client_address)


class QuietRequestHandler(BaseHTTPRequestHandler):
    """Writes no access lines: request lines may carry credentials in their query, and each
    server keeps its own JSON log instead."""

    def log_message(self, format, *args):
        pass


def run_server(tool: str, make_server: Callable[[], ThreadingHTTPServer]) -> int:
    """Makes the server, prints "READY port=<n>" as the first line on stdout and serves until
    SIGINT or SIGTERM. A server that cannot be made (port taken, files missing) ends the tool
    with status 1 and a line on stderr that says why."""
    try:
        server = make_server()
    except (OSError, RuntimeError) as error:
        print(f"{tool}: {error}", file=sys.stderr)
        return 1
    print(f"READY port={server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0
