"""The installer's program, run with its standard output read line by line as it comes (each
line with the moment it arrived) and its standard error kept in a file for the report of a
failing test."""

import subprocess
import threading
import time
from pathlib import Path

from waiting import wait_until

EVENT_LINE_PREFIX = "GA4 Download_Install_Desktop,el:"


class InstallerProcess:
    def __init__(self, program: Path, arguments: list[str], environment: dict[str, str], logs: Path):
        self.stderr_path = logs / "installer.stderr"
        self._stderr = open(self.stderr_path, "wb")
        self._lines: list[tuple[float, str]] = []
        self._lock = threading.Lock()
        self.process = subprocess.Popen([str(program), *arguments], env=environment, cwd=logs,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=self._stderr)
        self.exited_at: float | None = None
        self._reader = threading.Thread(target=self._read_output, daemon=True)
        self._reader.start()
        threading.Thread(target=self._watch_exit, daemon=True).start()

    def _watch_exit(self) -> None:
        self.process.wait()
        self.exited_at = time.monotonic()

    def _read_output(self) -> None:
        for raw in self.process.stdout:
            with self._lock:
                self._lines.append((time.monotonic(), raw.decode("utf-8", "replace").rstrip("\n")))

    @property
    def pid(self) -> int:
        return self.process.pid

    def lines(self) -> list[str]:
        with self._lock:
            return [line for _, line in self._lines]

    def events(self) -> list[str]:
        """The labels of the usage events the program has printed, in order."""
        return [line.removeprefix(EVENT_LINE_PREFIX) for line in self.lines() if line.startswith(EVENT_LINE_PREFIX)]

    def time_of(self, line: str) -> float | None:
        """When `line` first arrived on the standard output (monotonic seconds); None if it has not."""
        with self._lock:
            return next((at for at, text in self._lines if text == line), None)

    def wait_for_line(self, line: str, limit: float = 20) -> float:
        return wait_until(lambda: self.time_of(line), lambda: f'"{line}" on the installer\'s standard output '
                          f'(so far: {self.lines()}; standard error: {self.stderr_text()!r})', limit)

    def wait_for_event(self, label: str, limit: float = 20) -> float:
        return self.wait_for_line(EVENT_LINE_PREFIX + label, limit)

    def running(self) -> bool:
        return self.process.poll() is None

    def wait_for_exit(self, limit: float = 20) -> int:
        """The exit status; the moment of the exit is in `exited_at`."""
        wait_until(lambda: self.exited_at is not None,
                   lambda: f"the installer's exit; standard error: {self.stderr_text()!r}", limit)
        return self.process.returncode

    def stderr_text(self) -> str:
        self._stderr.flush()
        return self.stderr_path.read_text(errors="replace")

    def stop(self) -> None:
        if self.running():
            self.process.kill()
            self.process.wait()
        self._stderr.close()
