"""The local package server and analytics collector of tools/, each started for one run and
watched through its JSON-line log: which package requests came, which usage events arrived."""

import json
import subprocess
import sys
import urllib.request
from pathlib import Path

from waiting import wait_until

SOURCE_DIR = Path(__file__).resolve().parents[2]
PACKAGE_SERVER = SOURCE_DIR / "tools" / "package-server" / "package_server.py"
COLLECTOR = SOURCE_DIR / "tools" / "analytics-collector" / "collector.py"
PACKAGE_PATH = "/package/velmopixo.zip"
START_LIMIT_SECONDS = 20


def read_json_lines(path: Path) -> list[dict]:
    """The complete lines of a log that its writer may be appending to."""
    if not path.exists():
        return []
    text = path.read_text(encoding="utf-8")
    return [json.loads(line) for line in text[:text.rfind("\n") + 1].splitlines() if line.strip()]


class LocalServer:
    """A server tool that prints "READY port=<n>" first; its standard error goes to `stderr_path`."""

    def __init__(self, script: Path, arguments: list[str], stderr_path: Path):
        self._stderr = open(stderr_path, "wb")
        self.process = subprocess.Popen([sys.executable, str(script), *arguments], stdout=subprocess.PIPE,
                                        stderr=self._stderr, text=True)
        ready = self.process.stdout.readline()
        if not ready.startswith("READY port="):
            self.stop()
            raise RuntimeError(f"{script.name} did not start ({ready.strip()!r}); see {stderr_path}")
        self.port = int(ready.removeprefix("READY port="))

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=START_LIMIT_SECONDS)
        self.process.stdout.close()
        self._stderr.close()


class PackageServer(LocalServer):
    @staticmethod
    def make_certificates(folder: Path) -> None:
        subprocess.run([sys.executable, str(PACKAGE_SERVER), "--make-cert", str(folder)], check=True,
                       capture_output=True, timeout=START_LIMIT_SECONDS)

    def __init__(self, cert_folder: Path, package: Path, logs: Path, mode: str = "normal",
                 drip_bytes: int = 1024, drip_interval: float = 0.05):
        self.request_log = logs / "package-requests.jsonl"
        self.ca_file = cert_folder / "ca.pem"
        super().__init__(PACKAGE_SERVER,
                         ["--cert", str(cert_folder), "--package", str(package), "--mode", mode,
                          "--log", str(self.request_log), "--drip-bytes", str(drip_bytes),
                          "--drip-interval", str(drip_interval)],
                         logs / "package-server.stderr")
        self.base_url = f"https://127.0.0.1:{self.port}"

    def set_mode(self, mode: str) -> None:
        """Changes how later package requests are answered (over plain HTTP on the same port)."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/control/mode?set={mode}", method="POST")
        with urllib.request.urlopen(request, timeout=START_LIMIT_SECONDS) as answer:
            if answer.status != 200:
                raise RuntimeError(f"the package server refused the mode {mode}: {answer.status}")

    def package_requests(self) -> list[dict]:
        """The package requests answered so far (a request is logged once its answer has ended)."""
        return [entry for entry in read_json_lines(self.request_log)
                if entry.get("method") == "GET" and entry.get("path") == PACKAGE_PATH]


class Collector(LocalServer):
    def __init__(self, secret: str, logs: Path):
        self.events_file = logs / "events.jsonl"
        super().__init__(COLLECTOR, ["--secret", secret, "--out", str(self.events_file)],
                         logs / "collector.stderr")
        self.endpoint = f"http://127.0.0.1:{self.port}/mp/collect"

    def labels(self) -> list[str]:
        """The "el" label of every event received, in the order of arrival."""
        return [event.get("params", {}).get("el", "") for batch in read_json_lines(self.events_file)
                for event in batch["events"]]

    def wait_for_label(self, label: str, limit: float = 20) -> list[str]:
        """Waits until `label` has arrived; answers every label received by then."""
        def arrived():
            labels = self.labels()
            return labels if label in labels else None

        return wait_until(arrived, lambda: f'the usage event "{label}" at the collector (so far: {self.labels()})',
                          limit)
