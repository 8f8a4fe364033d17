"""Shared helpers of the tool tests: where the tools are, running a tool to completion, and
running one of the local servers for the length of a test class."""

import contextlib
import importlib.util
import io
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

SOURCE_DIR = Path(os.environ.get("ZR_SOURCE_DIR") or Path(__file__).resolve().parents[2])
BUILD_DIR = Path(os.environ["ZR_BUILD_DIR"]) if os.environ.get("ZR_BUILD_DIR") else None
TOOLS = SOURCE_DIR / "tools"
MAKE_PACKAGE = TOOLS / "package" / "make_package.py"
PACKAGE_SERVER = TOOLS / "package-server" / "package_server.py"
COLLECTOR = TOOLS / "analytics-collector" / "collector.py"
TOOL_TIMEOUT_SECONDS = 60


def load_tool(script: Path):
    """The tool's script as a module, so that short-lived tools run in-process (starting an
    interpreter per case would make the tests slow)."""
    spec = importlib.util.spec_from_file_location(script.stem, script)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def call_main(module, *arguments: str) -> tuple[int, str, str]:
    """Runs a loaded tool's main(argv) as its command line would: (status, stdout, stderr)."""
    stdout, stderr = io.StringIO(), io.StringIO()
    with contextlib.redirect_stdout(stdout), contextlib.redirect_stderr(stderr):
        try:
            status = module.main(list(arguments))
        except SystemExit as exit_request:
            status = exit_request.code
    return status, stdout.getvalue(), stderr.getvalue()


def run_tool(script: Path, *arguments: str) -> subprocess.CompletedProcess:
    """Runs a Python tool with this interpreter; the result is returned whatever its status."""
    return subprocess.run([sys.executable, str(script), *arguments], capture_output=True, text=True,
                          timeout=TOOL_TIMEOUT_SECONDS)


def run_tool_checked(script: Path, *arguments: str) -> subprocess.CompletedProcess:
    result = run_tool(script, *arguments)
    if result.returncode != 0:
        raise AssertionError(f"{script.name} {' '.join(arguments)} failed ({result.returncode}): {result.stderr}")
    return result


def wait_until(condition, what: str, limit: float = 10.0) -> None:
    """Polls `condition` until it holds; fails naming `what` when `limit` seconds pass first."""
    deadline = time.monotonic() + limit
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.02)


class RunningServer:
    """A server tool started with its arguments; `port` is read from its "READY port=<n>" line.
    Its standard error goes to a file so that tests can read it while it runs."""

    def __init__(self, script: Path, *arguments: str):
        self._stderr = tempfile.NamedTemporaryFile(prefix=f"{script.stem}-", suffix=".stderr")
        self.process = subprocess.Popen([sys.executable, str(script), *arguments], stdout=subprocess.PIPE,
                                        stderr=self._stderr, text=True)
        ready = self.process.stdout.readline()
        if not ready.startswith("READY port="):
            self.stop()
            raise AssertionError(f"{script.name} did not start: {ready!r} {self.stderr_text()}")
        self.port = int(ready.removeprefix("READY port="))

    def stderr_text(self) -> str:
        return Path(self._stderr.name).read_text(errors="replace")

    def stop(self) -> None:
        self.process.terminate()
        self.process.wait(timeout=TOOL_TIMEOUT_SECONDS)
        self.process.stdout.close()
        self._stderr.close()
