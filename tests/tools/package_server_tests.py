"""The package server: the certificates it makes, the exact package over verified HTTPS, and the
faults of its modes as a client sees them. One server serves every case, switched by control
requests, as the installer's tests use it."""

import http.client
import io
import json
import os
import shutil
import socket
import ssl
import tempfile
import unittest
import zipfile
from pathlib import Path

from tool_harness import PACKAGE_SERVER, RunningServer, run_tool_checked

PACKAGE_PATH = "/package/velmopixo.zip"


def read_all(response: http.client.HTTPResponse) -> bytes:
    """The body as far as it arrives; a connection cut or reset just ends it."""
    received = bytearray()
    try:
        while piece := response.read(16 * 1024):
            received += piece
    except (ConnectionError, ssl.SSLError):
        pass
    return bytes(received)


class PackageServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="package-server-"))
        cls.certs = cls.work / "certs"
        run_tool_checked(PACKAGE_SERVER, "--make-cert", str(cls.certs))
        cls.package = os.urandom(300 * 1024)
        cls.signature = b"signature bytes\n"
        (cls.work / "velmopixo.zip").write_bytes(cls.package)
        (cls.work / "velmopixo.zip.sig").write_bytes(cls.signature)
        cls.log = cls.work / "requests.jsonl"
        cls.server = RunningServer(PACKAGE_SERVER, "--cert", str(cls.certs), "--package", str(cls.work / "velmopixo.zip"),
                                   "--sig", str(cls.work / "velmopixo.zip.sig"), "--log", str(cls.log))
        cls.trusting = ssl.create_default_context(cafile=str(cls.certs / "ca.pem"))

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        shutil.rmtree(cls.work)

    def connect(self, host: str = "127.0.0.1") -> http.client.HTTPSConnection:
        return http.client.HTTPSConnection(host, self.server.port, context=self.trusting, timeout=10)

    def get(self, path: str = PACKAGE_PATH, host: str = "127.0.0.1") -> tuple[http.client.HTTPResponse, bytes]:
        connection = self.connect(host)
        self.addCleanup(connection.close)
        connection.request("GET", path)
        response = connection.getresponse()
        return response, read_all(response)

    def set_mode(self, mode: str) -> int:
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        try:
            connection.request("POST", f"/control/mode?set={mode}")
            response = connection.getresponse()
            response.read()
            return response.status
        finally:
            connection.close()

    def test_certificates_are_the_three_files(self):
        self.assertEqual(sorted(path.name for path in self.certs.iterdir()), ["ca.pem", "server.key", "server.pem"])

    def test_normal_mode_serves_the_exact_package_to_a_client_trusting_the_ca(self):
        self.assertEqual(self.set_mode("normal"), 200)
        for host in ("127.0.0.1", "localhost"):
            with self.subTest(host=host):
                response, body = self.get(host=host)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Length"), str(len(self.package)))
                self.assertEqual(body, self.package)

    def test_signature_is_served_beside_the_package(self):
        self.assertEqual(self.set_mode("normal"), 200)
        response, body = self.get(PACKAGE_PATH + ".sig")
        self.assertEqual((response.status, body), (200, self.signature))

    def test_other_paths_are_not_found(self):
        self.assertEqual(self.set_mode("normal"), 200)
        response, _ = self.get("/package/other.zip")
        self.assertEqual(response.status, 404)

    def test_no_content_length_sends_the_whole_package_without_a_length(self):
        self.assertEqual(self.set_mode("no-content-length"), 200)
        response, body = self.get()
        self.assertEqual(response.status, 200)
        self.assertIsNone(response.getheader("Content-Length"))
        self.assertEqual(body, self.package)

    def test_broken_bodies_promise_the_whole_length_and_deliver_a_shorter_start(self):
        for mode in ("cut-mid-body", "reset-mid-body"):
            with self.subTest(mode=mode):
                self.assertEqual(self.set_mode(mode), 200)
                response, body = self.get()
                self.assertEqual(response.getheader("Content-Length"), str(len(self.package)))
                self.assertLess(len(body), len(self.package))
                self.assertEqual(body, self.package[:len(body)])

    def test_large_body_declares_and_sends_sixteen_mebibytes_of_filler(self):
        self.assertEqual(self.set_mode("large-body"), 200)
        response, body = self.get()
        self.assertEqual(response.getheader("Content-Length"), str(16 * 1024 * 1024))
        self.assertEqual(body, bytes(16 * 1024 * 1024))

    def test_longer_than_length_sends_the_package_twice_under_its_own_length(self):
        self.assertEqual(self.set_mode("longer-than-length"), 200)
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as raw:
            with self.trusting.wrap_socket(raw, server_hostname="127.0.0.1") as connection:
                connection.sendall(f"GET {PACKAGE_PATH} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
                received = bytearray()
                try:
                    while piece := connection.recv(64 * 1024):
                        received += piece
                except (ConnectionError, ssl.SSLError):
                    pass
        head, _, body = bytes(received).partition(b"\r\n\r\n")
        self.assertIn(f"Content-Length: {len(self.package)}".encode(), head)
        self.assertEqual(body, self.package * 2)

    def test_http_500_answers_an_html_error_page(self):
        self.assertEqual(self.set_mode("http-500"), 200)
        response, body = self.get()
        self.assertEqual(response.status, 500)
        self.assertTrue(response.getheader("Content-Type").startswith("text/html"))
        self.assertIn(b"<html>", body)

    def test_redirects_point_at_the_package_path(self):
        cases = [("redirect-to-http", "http"), ("redirect-loop", "https")]
        for mode, scheme in cases:
            with self.subTest(mode=mode):
                self.assertEqual(self.set_mode(mode), 200)
                response, _ = self.get()
                self.assertEqual(response.status, 302)
                self.assertEqual(response.getheader("Location"), f"{scheme}://127.0.0.1:{self.server.port}{PACKAGE_PATH}")

    def test_plain_http_on_the_same_port_serves_the_package_so_a_followed_downgrade_shows(self):
        self.assertEqual(self.set_mode("redirect-to-http"), 200)
        connection = http.client.HTTPConnection("127.0.0.1", self.server.port, timeout=10)
        self.addCleanup(connection.close)
        connection.request("GET", PACKAGE_PATH)
        response = connection.getresponse()
        self.assertEqual((response.status, read_all(response)), (200, self.package))

    def test_not_a_zip_sends_other_bytes_of_the_same_length(self):
        self.assertEqual(self.set_mode("not-a-zip"), 200)
        response, body = self.get()
        self.assertEqual(response.getheader("Content-Length"), str(len(self.package)))
        self.assertEqual(len(body), len(self.package))
        self.assertNotEqual(body, self.package)
        self.assertFalse(zipfile.is_zipfile(io.BytesIO(body)))

    def test_wrong_cert_is_refused_by_a_client_trusting_the_ca(self):
        self.assertEqual(self.set_mode("wrong-cert"), 200)
        with self.assertRaises(ssl.SSLCertVerificationError):
            self.get()

    def test_unknown_mode_is_refused_and_the_mode_stays(self):
        self.assertEqual(self.set_mode("http-500"), 200)
        self.assertEqual(self.set_mode("teapot"), 400)
        response, _ = self.get()
        self.assertEqual(response.status, 500)

    def test_log_has_one_line_per_request_with_the_bytes_sent(self):
        self.assertEqual(self.set_mode("normal"), 200)
        # A raw exchange read to the end of the connection: the server writes its log line before
        # it closes, so the line is there once the end is seen.
        with socket.create_connection(("127.0.0.1", self.server.port), timeout=10) as raw:
            with self.trusting.wrap_socket(raw, server_hostname="127.0.0.1") as connection:
                connection.sendall(f"GET {PACKAGE_PATH} HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n".encode())
                while connection.recv(64 * 1024):
                    pass
        last = json.loads(self.log.read_text().splitlines()[-1])
        self.assertEqual(last, {"method": "GET", "path": PACKAGE_PATH, "mode": "normal", "status": 200,
                                "bytes": len(self.package), "tls": True})
