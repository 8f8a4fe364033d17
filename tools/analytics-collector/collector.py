#!/usr/bin/env python3
"""Local analytics collector for the installer's tests and demo.

An HTTP endpoint on 127.0.0.1 that takes usage events as measurement-protocol JSON:

  POST /mp/collect?measurement_id=ID&api_secret=SECRET
  {"client_id": "...", "events": [{"name": "...", "params": {...}}, ...]}

A batch holds 1 to 25 events. Answers: 204 recorded; 400 malformed or oversize batch; 403 wrong
or missing secret; 503 while unavailable (--fail-first, --down-until-file). Every recorded batch
is one JSON line in --out with the measurement id, the client id and the events. The secret is
never written anywhere.

The first line on stdout is "READY port=<n>" once the collector listens.
"""

import argparse
import hmac
import json
import sys
import threading
import time
from pathlib import Path
from urllib.parse import parse_qs, urlsplit

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "common"))
import serving

COLLECT_PATH = "/mp/collect"
MAX_EVENTS_PER_BATCH = 25


class CollectorServer(serving.QuietThreadingHTTPServer):
    def __init__(self, arguments: argparse.Namespace):
        self.secret = arguments.secret.encode()
        self.batches = serving.JsonLineLog(arguments.out)
        self.down_until_file = arguments.down_until_file
        self._failures_left = arguments.fail_first
        self.answer_delay = arguments.answer_delay
        self._failures_lock = threading.Lock()
        super().__init__((serving.LOOPBACK, arguments.port), CollectRequestHandler)

    def unavailable(self) -> bool:
        """True for each of the first --fail-first requests, and while --down-until-file exists."""
        with self._failures_lock:
            if self._failures_left > 0:
                self._failures_left -= 1
                return True
        return self.down_until_file is not None and self.down_until_file.exists()


def parse_batch(body: bytes) -> tuple[str, list]:
    """The client id and the events of a request body; ValueError says what is wrong."""
    try:
        batch = json.loads(body)
    except (UnicodeDecodeError, json.JSONDecodeError) as error:
        raise ValueError(f"body is not JSON: {error}") from None
    if not isinstance(batch, dict):
        raise ValueError("body is not a JSON object")
    client_id, events = batch.get("client_id"), batch.get("events")
    if not isinstance(client_id, str) or not client_id:
        raise ValueError("client_id is missing or not a non-empty string")
    if not isinstance(events, list) or not events:
        raise ValueError("events is missing or not a non-empty list")
    if len(events) > MAX_EVENTS_PER_BATCH:
        raise ValueError(f"{len(events)} events in one batch; at most {MAX_EVENTS_PER_BATCH} are taken")
    for index, event in enumerate(events):
        if not isinstance(event, dict) or not isinstance(event.get("name"), str) or not event["name"]:
            raise ValueError(f"event {index} has no name")
        if not isinstance(event.get("params", {}), dict):
            raise ValueError(f"event {index}: params is not an object")
    return client_id, events


class CollectRequestHandler(serving.QuietRequestHandler):
    protocol_version = "HTTP/1.1"
    server: CollectorServer

    def do_POST(self):
        url = urlsplit(self.path)
        if url.path != COLLECT_PATH:
            self.answer(404, f"nothing at {url.path}")
            return
        length = self.headers.get("Content-Length")
        if length is None or not length.isdigit():
            self.close_connection = True
            self.answer(411, "a Content-Length is needed")
            return
        # The body is read before any answer so that the next request on the connection starts
        # where this one ends.
        body = self.rfile.read(int(length))
        if self.server.unavailable():
            self.answer(503, "collector unavailable")
            return
        query = parse_qs(url.query)
        secret = query.get("api_secret", [""])[0].encode()
        if not hmac.compare_digest(secret, self.server.secret):
            self.answer(403, "wrong or missing api_secret")
            return
        measurement_id = query.get("measurement_id", [""])[0]
        if not measurement_id:
            self.answer(400, "measurement_id is missing")
            return
        try:
            client_id, events = parse_batch(body)
        except ValueError as error:
            self.answer(400, str(error))
            return
        self.server.batches.write({"measurement_id": measurement_id, "client_id": client_id, "events": events})
        time.sleep(self.server.answer_delay)
        self.answer(204)

    def do_GET(self):
        self.answer(405, "only POST is taken", {"Allow": "POST"})

    def answer(self, status: int, text: str = "", headers: dict | None = None) -> None:
        self.send_response(status)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        if status == 204:
            self.end_headers()
            return
        data = (text + "\n").encode()
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)


def parse_arguments(argv: list[str]) -> argparse.Namespace:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--secret", required=True, help="the api_secret requests must carry")
    parser.add_argument("--out", type=Path, required=True, metavar="FILE",
                        help="append one JSON line per accepted batch to FILE")
    parser.add_argument("--port", type=int, default=0, help="port on 127.0.0.1; 0 picks a free one")
    parser.add_argument("--fail-first", type=int, default=0, metavar="N",
                        help="answer 503 to the first N requests (to exercise retries)")
    parser.add_argument("--down-until-file", type=Path, metavar="PATH",
                        help="answer 503 while PATH exists")
    parser.add_argument("--answer-delay", type=float, default=0, metavar="SECONDS",
                        help="wait this long before answering an accepted batch (a slow collector)")
    return parser.parse_args(argv)


def main(argv: list[str]) -> int:
    arguments = parse_arguments(argv)
    return serving.run_server("collector", lambda: CollectorServer(arguments))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
