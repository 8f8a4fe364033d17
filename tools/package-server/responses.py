"""The package server's ways of answering a package request, one per mode: the normal answer and
the faults a downloader must survive (lies about the length, cuts, resets, stalls, slowness,
errors, redirects and bodies that are not the package or far too large). Each answer writes through the request
handler's helpers, which count the body bytes that went out."""

import os
import select
import socket
import time

# The longest any stall lasts; a client that waits this long is given up on.
STALL_LIMIT_SECONDS = 600
CHUNK_SIZE = 64 * 1024
LARGE_BODY_SIZE = 16 * 1024 * 1024
ERROR_PAGE = b"<html><head><title>500</title></head><body><h1>Internal Server Error</h1></body></html>\n"


def wait_until_closed(connection: socket.socket, limit: float = STALL_LIMIT_SECONDS) -> None:
    """Sends nothing and discards whatever arrives until the peer closes or `limit` passes."""
    deadline = time.monotonic() + limit
    while (left := deadline - time.monotonic()) > 0:
        readable, _, _ = select.select([connection], [], [], left)
        if not readable:
            return
        try:
            if not connection.recv(4096):
                return
        except OSError:
            return


def pieces(data: bytes, size: int):
    for start in range(0, len(data), size):
        yield data[start:start + size]


def normal(handler, body: bytes) -> None:
    handler.send_head(200, "application/zip", length=len(body))
    handler.send_body(body)


def no_content_length(handler, body: bytes) -> None:
    handler.send_head(200, "application/zip", chunked=True)
    for piece in pieces(body, CHUNK_SIZE):
        handler.send_chunk(piece)
    handler.end_chunks()


def cut_mid_body(handler, body: bytes) -> None:
    """Promises the whole length, sends half, then closes the connection in order (FIN)."""
    handler.send_head(200, "application/zip", length=len(body))
    handler.send_body(body[: len(body) // 2])


def reset_mid_body(handler, body: bytes) -> None:
    """Promises the whole length, sends half, then resets the connection (RST)."""
    handler.send_head(200, "application/zip", length=len(body))
    handler.send_body(body[: len(body) // 2])
    handler.reset_connection()


def stall_after_headers(handler, body: bytes) -> None:
    handler.send_head(200, "application/zip", length=len(body))
    wait_until_closed(handler.connection)


def slow_drip(handler, body: bytes) -> None:
    handler.send_head(200, "application/zip", length=len(body))
    for piece in pieces(body, handler.server.drip_bytes):
        handler.send_body(piece)
        time.sleep(handler.server.drip_interval)


def trickle(handler, body: bytes) -> None:
    """Promises the whole length, then sends ten bytes a second: never quite stalled, never done."""
    handler.send_head(200, "application/zip", length=len(body))
    for piece in pieces(body, 1):
        handler.send_body(piece)
        time.sleep(0.1)


def longer_than_length(handler, body: bytes) -> None:
    """Declares the package's length, then sends the package and as much again."""
    handler.send_head(200, "application/zip", length=len(body))
    handler.send_body(body)
    handler.send_body(body)


def large_body(handler, body: bytes) -> None:
    """A declared body of LARGE_BODY_SIZE bytes of filler, whatever the package is: many blocks."""
    handler.send_head(200, "application/zip", length=LARGE_BODY_SIZE)
    filler = bytes(CHUNK_SIZE)
    for _ in range(LARGE_BODY_SIZE // CHUNK_SIZE):
        handler.send_body(filler)


def http_500(handler, body: bytes) -> None:
    handler.send_head(500, "text/html; charset=utf-8", length=len(ERROR_PAGE))
    handler.send_body(ERROR_PAGE)


def redirect_to_http(handler, body: bytes) -> None:
    handler.send_redirect(f"http://{handler.host()}{handler.request_path()}")


def redirect_loop(handler, body: bytes) -> None:
    handler.send_redirect(f"https://{handler.host()}{handler.request_path()}")


def not_a_zip(handler, body: bytes) -> None:
    """Random bytes of the package's length; every "PK" is spoilt so no zip signature can occur."""
    garbage = os.urandom(len(body)).replace(b"PK", b"pk")
    handler.send_head(200, "application/zip", length=len(garbage))
    handler.send_body(garbage)


def endless_body(handler, body: bytes) -> None:
    """Chunks of the package, over and over, until the client goes away."""
    handler.send_head(200, "application/zip", chunked=True)
    filler = (body or b"\0") * (CHUNK_SIZE // max(len(body), 1) + 1)
    while True:
        handler.send_chunk(filler[:CHUNK_SIZE])


# The two handshake modes act before any request is read (package_server.py); a request that
# gets through anyway is answered normally.
ANSWERS = {
    "normal": normal,
    "no-content-length": no_content_length,
    "cut-mid-body": cut_mid_body,
    "reset-mid-body": reset_mid_body,
    "stall-after-headers": stall_after_headers,
    "slow-drip": slow_drip,
    "trickle": trickle,
    "longer-than-length": longer_than_length,
    "large-body": large_body,
    "stall-tls-handshake": normal,
    "http-500": http_500,
    "redirect-to-http": redirect_to_http,
    "redirect-loop": redirect_loop,
    "not-a-zip": not_a_zip,
    "endless-body": endless_body,
    "wrong-cert": normal,
}
MODES = tuple(ANSWERS)
