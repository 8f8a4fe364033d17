"""A virtual X display of its own: Xvfb on a display number it picks itself (-displayfd), so that
tests running side by side never share one; and the X programs the tests drive it with."""

import os
import select
import shutil
import subprocess
from pathlib import Path

# The programs the window tests need, with the Debian package that brings each (scripts/deps).
X_PROGRAMS = {"Xvfb": "xvfb", "xdotool": "xdotool", "xwd": "x11-apps"}
START_LIMIT_SECONDS = 20
# Room for the window at twice its size.
SCREEN_SIZE = "1920x1200x24"


def missing_x_programs() -> list[str]:
    """"program (package)" for every X program that is not on PATH."""
    return [f"{program} ({package})" for program, package in X_PROGRAMS.items() if shutil.which(program) is None]


class XvfbDisplay:
    def __init__(self, log_path):
        read_end, write_end = os.pipe()
        self._log = open(log_path, "wb")
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN_SIZE, "-nolisten", "tcp", "-noreset"],
            stdout=subprocess.DEVNULL, stderr=self._log, pass_fds=(write_end,))
        os.close(write_end)
        try:
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
        if number is None:
            self.stop()
            raise RuntimeError(f"Xvfb did not report a display within {START_LIMIT_SECONDS} s; its messages: "
                               f"{Path(log_path).read_text(errors='replace').strip()!r}")
        self.name = f":{number}"

    @staticmethod
    def _read_display_number(read_end: int) -> str | None:
        """Xvfb writes the number it took and a newline once it takes clients."""
        text = b""
        while not text.endswith(b"\n"):
            readable, _, _ = select.select([read_end], [], [], START_LIMIT_SECONDS)
            piece = os.read(read_end, 16) if readable else b""
            if not piece:
                return None
            text += piece
        return text.decode().strip()

    def stop(self) -> None:
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self._log.close()
