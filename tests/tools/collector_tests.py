"""The analytics collector: accepted batches are recorded as sent, wrong secrets and malformed or
oversize batches are refused without a record, unavailability answers 503, and the secret is
never written anywhere."""

import http.client
import json
import shutil
import tempfile
import time
import unittest
from pathlib import Path

from tool_harness import COLLECTOR, RunningServer

SECRET = "s3cret-for-tests"
MEASUREMENT_ID = "M-TOOLS"


def event(label: str) -> dict:
    return {"name": "Download_Install_Desktop", "params": {"pv": "vp-mac", "ps": "velmo-com", "tv": "1.0.0.8", "el": label}}


def batch(count: int = 1, client_id: str = "client-1") -> dict:
    return {"client_id": client_id, "events": [event(f"label-{index}") for index in range(count)]}


class CollectorCase(unittest.TestCase):
    """Starts a collector for the test class, with the options of `extra_arguments()`."""

    @classmethod
    def extra_arguments(cls) -> list:
        return []

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="collector-"))
        cls.out = cls.work / "batches.jsonl"
        cls.down_file = cls.work / "down"
        cls.server = RunningServer(COLLECTOR, "--secret", SECRET, "--out", str(cls.out), *cls.extra_arguments())

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work)

    def post(self, body, secret: str | None = SECRET, measurement_id: str | None = MEASUREMENT_ID) -> int:
        query = "&".join(f"{key}={value}" for key, value in
                         (("measurement_id", measurement_id), ("api_secret", secret)) if value is not None)
        data = body if isinstance(body, bytes) else json.dumps(body).encode()
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("POST", f"/mp/collect?{query}", body=data, headers={"Content-Type": "application/json"})
            response = connection.getresponse()
            response.read()
            return response.status
        finally:
            connection.close()

    def recorded(self) -> list:
        if not self.out.exists():
            return []
        return [json.loads(line) for line in self.out.read_text().splitlines()]


class CollectorTest(CollectorCase):
    @classmethod
    def extra_arguments(cls) -> list:
        return ["--down-until-file", str(cls.down_file)]

    def test_accepted_batch_is_recorded_with_its_ids_and_events(self):
        sent = batch(count=2, client_id="client-accepted")
        self.assertEqual(self.post(sent), 204)
        self.assertEqual(self.recorded()[-1], {"measurement_id": MEASUREMENT_ID, **sent})

    def test_a_full_batch_of_25_events_is_taken(self):
        self.assertEqual(self.post(batch(count=25, client_id="client-full")), 204)
        self.assertEqual(len(self.recorded()[-1]["events"]), 25)

    def test_refused_requests_leave_no_record(self):
        cases = [
            ("wrong secret", batch(), "not-the-secret", MEASUREMENT_ID, 403),
            ("missing secret", batch(), None, MEASUREMENT_ID, 403),
            ("26 events", batch(count=26), SECRET, MEASUREMENT_ID, 400),
            ("no events", batch(count=0), SECRET, MEASUREMENT_ID, 400),
            ("missing measurement id", batch(), SECRET, None, 400),
            ("not JSON", b"{events:", SECRET, MEASUREMENT_ID, 400),
            ("no client id", {"events": [event("x")]}, SECRET, MEASUREMENT_ID, 400),
            ("event without name", {"client_id": "c", "events": [{"params": {}}]}, SECRET, MEASUREMENT_ID, 400),
        ]
        for description, body, secret, measurement_id, status in cases:
            with self.subTest(description):
                before = self.recorded()
                self.assertEqual(self.post(body, secret=secret, measurement_id=measurement_id), status)
                self.assertEqual(self.recorded(), before)

    def test_down_file_makes_it_unavailable_while_it_exists(self):
        self.down_file.touch()
        try:
            self.assertEqual(self.post(batch(client_id="client-down")), 503)
        finally:
            self.down_file.unlink()
        self.assertEqual(self.post(batch(client_id="client-down")), 204)
        self.assertEqual([entry["client_id"] for entry in self.recorded()].count("client-down"), 1)

    def test_secret_is_written_neither_to_the_record_nor_to_the_error_output(self):
        self.assertEqual(self.post(batch()), 204)
        self.assertEqual(self.post(batch(), secret=SECRET + "-wrong"), 403)
        self.assertNotIn(SECRET, self.out.read_text())
        self.assertNotIn(SECRET, self.server.stderr_text())


class FailFirstTest(CollectorCase):
    @classmethod
    def extra_arguments(cls) -> list:
        return ["--fail-first", "2"]

    def test_first_requests_are_answered_503_then_taken(self):
        statuses = [self.post(batch(client_id=f"client-{attempt}")) for attempt in range(3)]
        self.assertEqual(statuses, [503, 503, 204])
        self.assertEqual([entry["client_id"] for entry in self.recorded()], ["client-2"])


class AnswerDelayTest(CollectorCase):
    @classmethod
    def extra_arguments(cls) -> list:
        return ["--answer-delay", "0.3"]

    def test_an_accepted_batch_is_recorded_at_once_and_answered_late(self):
        started = time.monotonic()
        self.assertEqual(self.post(batch()), 204)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertEqual(len(self.recorded()), 1)
