#!/usr/bin/env python3
"""Local HTTPS package server for the installer's tests and demo.

Serves GET /package/velmopixo.zip (and /package/velmopixo.zip.sig with --sig) on 127.0.0.1 in
one of several modes: the normal answer, or a fault a downloader must survive. The mode can be
changed while running with POST /control/mode?set=MODE, so one server serves many test cases.

The same port also answers plain HTTP: control requests in every mode (also in those where TLS
cannot be completed), and the package as in normal mode, so that a client which wrongly follows
a redirect to http:// gets the package and its mistake shows.

  package_server.py --make-cert DIR          write ca.pem, server.pem, server.key and exit
  package_server.py --cert DIR --package FILE [--mode MODE] [--port N] [--log FILE]

The first line on stdout is "READY port=<n>" once the server listens.
"""

import argparse
import socket
import ssl
import struct
import sys
import threading
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

import certificates
import responses

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "common"))
import serving

PACKAGE_PATH = "/package/velmopixo.zip"
SIGNATURE_PATH = PACKAGE_PATH + ".sig"
CONTROL_PATH = "/control/mode"
TLS_HANDSHAKE_RECORD = 0x16


class PackageServer(serving.QuietThreadingHTTPServer):
    def __init__(self, arguments: argparse.Namespace):
        self.package = arguments.package.read_bytes()
        self.signature = arguments.sig.read_bytes() if arguments.sig else None
        self.drip_bytes = arguments.drip_bytes
        self.drip_interval = arguments.drip_interval
        self.trusted_context = certificates.server_context(arguments.cert)
        self.untrusted_context = certificates.untrusted_server_context()
        self.log = serving.JsonLineLog(arguments.log)
        self._mode = arguments.mode
        self._mode_lock = threading.Lock()
        super().__init__((serving.LOOPBACK, arguments.port), PackageRequestHandler)

    @property
    def mode(self) -> str:
        with self._mode_lock:
            return self._mode

    @mode.setter
    def mode(self, mode: str) -> None:
        with self._mode_lock:
            self._mode = mode

    def finish_request(self, request, client_address):
        # Runs on the connection's own thread, so a client stalled in the handshake holds up
        # nobody else.
        connection = self._open_connection(request)
        if connection is None:
            return
        try:
            self.RequestHandlerClass(connection, client_address, self)
        finally:
            self.shutdown_request(connection)

    def _open_connection(self, request: socket.socket):
        """The socket to read the request from: TLS as the mode wants it, or plain HTTP when the
        client does not start with a TLS handshake; None when there is nothing to answer."""
        request.settimeout(responses.STALL_LIMIT_SECONDS)
        mode = self.mode
        try:
            first = request.recv(1, socket.MSG_PEEK)
        except OSError:
            return None
        if not first:
            return None
        if first[0] != TLS_HANDSHAKE_RECORD:
            return request
        if mode == "stall-tls-handshake":
            responses.wait_until_closed(request)
            self._log_handshake(mode, "stalled")
            return None
        context = self.untrusted_context if mode == "wrong-cert" else self.trusted_context
        try:
            return context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            # The client refused the certificate or went away during the handshake.
            self._log_handshake(mode, "failed")
            return None

    def _log_handshake(self, mode: str, outcome: str) -> None:
        """Logs a connection that ended before a request, so tests can see the client came."""
        self.log.write({"method": None, "path": None, "mode": mode, "status": None, "bytes": 0,
                        "tls": True, "handshake": outcome})


class PackageRequestHandler(serving.QuietRequestHandler):
    protocol_version = "HTTP/1.1"
    server: PackageServer

    def setup(self):
        super().setup()
        self.body_bytes = 0
        self.status = None

    # Writing helpers used by the answers of responses.py.

    def send_head(self, status: int, content_type: str, length: int | None = None,
                  chunked: bool = False, location: str | None = None) -> None:
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if length is not None:
            self.send_header("Content-Length", str(length))
        if chunked:
            self.send_header("Transfer-Encoding", "chunked")
        if location is not None:
            self.send_header("Location", location)
        # One request per connection keeps every fault confined to the request it was meant for.
        self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = True

    def send_body(self, data: bytes) -> None:
        self.wfile.write(data)
        self.body_bytes += len(data)

    def send_chunk(self, data: bytes) -> None:
        self.wfile.write(f"{len(data):x}\r\n".encode() + data + b"\r\n")
        self.body_bytes += len(data)

    def end_chunks(self) -> None:
        self.wfile.write(b"0\r\n\r\n")

    def send_redirect(self, location: str) -> None:
        self.send_head(302, "text/plain", length=0, location=location)

    def reset_connection(self) -> None:
        """Closes with SO_LINGER 0 so the kernel sends RST instead of FIN."""
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        socket.close(self.connection.detach())

    def host(self) -> str:
        return self.headers.get("Host") or f"{serving.LOOPBACK}:{self.server.server_address[1]}"

    def request_path(self) -> str:
        return urlsplit(self.path).path

    def log_request(self, code="-", size="-"):
        self.status = int(code)

    # Requests.

    def is_tls(self) -> bool:
        return isinstance(self.connection, ssl.SSLSocket)

    def do_GET(self):
        mode = self.server.mode if self.is_tls() else "normal"
        try:
            path = self.request_path()
            if path == PACKAGE_PATH:
                responses.ANSWERS[mode](self, self.server.package)
            elif path == SIGNATURE_PATH and self.server.signature is not None:
                responses.normal(self, self.server.signature)
            else:
                self.send_text(404, f"nothing at {path}\n")
        finally:
            self.write_log(mode)

    def do_POST(self):
        url = urlsplit(self.path)
        if url.path != CONTROL_PATH:
            self.send_text(404, f"nothing at {url.path}\n")
        else:
            wanted = parse_qs(url.query).get("set", [""])[0]
            if wanted in responses.MODES:
                self.server.mode = wanted
                self.send_text(200, f"mode={wanted}\n")
            else:
                self.send_text(400, f"unknown mode {wanted!r}; known: {', '.join(responses.MODES)}\n")
        self.write_log(self.server.mode)

    def send_text(self, status: int, text: str) -> None:
        data = text.encode()
        self.send_head(status, "text/plain; charset=utf-8", length=len(data))
        self.send_body(data)

    def write_log(self, mode: str) -> None:
        self.server.log.write({"method": self.command, "path": self.path, "mode": mode,
                               "status": self.status, "bytes": self.body_bytes, "tls": self.is_tls()})


def parse_arguments(argv: list[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--make-cert", type=Path, metavar="DIR",
                        help="write a CA (ca.pem) and a server certificate it signs for 127.0.0.1 and "
                             "localhost (server.pem, server.key) into DIR, then exit")
    parser.add_argument("--cert", type=Path, metavar="DIR", help="serve with DIR/server.pem and DIR/server.key")
    parser.add_argument("--package", type=Path, metavar="FILE", help="the package to serve")
    parser.add_argument("--sig", type=Path, metavar="FILE", help=f"also serve FILE as {SIGNATURE_PATH}")
    parser.add_argument("--mode", choices=responses.MODES, default="normal", metavar="MODE",
                        help=f"how to answer package requests: {', '.join(responses.MODES)} (default normal)")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 picks a free one")
    parser.add_argument("--log", type=Path, metavar="FILE", help="append one JSON line per request to FILE")
    parser.add_argument("--drip-bytes", type=int, default=1024, metavar="N",
                        help="slow-drip: bytes per piece (default 1024)")
    parser.add_argument("--drip-interval", type=float, default=0.05, metavar="S",
                        help="slow-drip: seconds between pieces (default 0.05)")
    arguments = parser.parse_args(argv)
    if arguments.make_cert is None and (arguments.cert is None or arguments.package is None):
        parser.error("--cert and --package are needed to serve (or --make-cert DIR to make certificates)")
    if arguments.drip_bytes < 1:
        parser.error("--drip-bytes must be at least 1")
    return arguments


def main(argv: list[str]) -> int:
    arguments = parse_arguments(argv)
    if arguments.make_cert is None:
        return serving.run_server("package_server", lambda: PackageServer(arguments))
    try:
        certificates.make_authority_and_server(arguments.make_cert)
    except (OSError, RuntimeError) as error:
        print(f"package_server: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
