"""A private session bus and accessibility bus for one test process: the program under test and
pyatspi in the test meet on them, and nothing of the machine's own desktop is touched."""

import os
import shutil
import signal
import subprocess
import time
from pathlib import Path

BUS_LAUNCHER = Path("/usr/libexec/at-spi-bus-launcher")
REGISTRY = Path("/usr/libexec/at-spi2-registryd")


def missing_bus_programs() -> list[str]:
    """What is missing to run the buses: dbus-daemon, the launcher, the registry, or pyatspi."""
    missing = [] if shutil.which("dbus-daemon") else ["dbus-daemon"]
    missing += [str(program) for program in (BUS_LAUNCHER, REGISTRY) if not program.exists()]
    try:
        import pyatspi  # noqa: F401  (only whether it loads)
    except ImportError:
        missing.append("pyatspi (python3-pyatspi)")
    return missing


class AccessibilityBus:
    """A session bus (dbus-daemon) and, on it, the accessibility bus (at-spi-bus-launcher, which
    starts the registry). `environment` names both, for the program and for this process, which must
    take it before pyatspi is first imported."""

    def __init__(self, log: Path):
        output = subprocess.run(["dbus-daemon", "--session", "--print-address=1", "--print-pid=1", "--fork"],
                                capture_output=True, text=True, check=True).stdout.split()
        self.session_address, self._daemon_pid = output[0], int(output[1])
        # The launcher makes its bus's socket in the runtime folder (else in ~/.cache, where the
        # buses of tests run side by side would take each other's place): one of its own.
        runtime = log.parent / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        session = {**os.environ, "DBUS_SESSION_BUS_ADDRESS": self.session_address, "XDG_RUNTIME_DIR": str(runtime)}
        # Without a display the launcher publishes its address on the session bus only.
        session.pop("DISPLAY", None)
        self._log = log.open("w")
        self._launcher = subprocess.Popen([str(BUS_LAUNCHER), "--launch-immediately"], env=session,
                                          stdout=self._log, stderr=subprocess.STDOUT)
        self.accessibility_address = self._ask_address(session)
        self._wait_for_registry()
        self.environment = {"DBUS_SESSION_BUS_ADDRESS": self.session_address,
                            "AT_SPI_BUS_ADDRESS": self.accessibility_address}

    def _ask_address(self, session: dict[str, str], limit: float = 10) -> str:
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            answer = subprocess.run(["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                                     "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                    capture_output=True, text=True, env=session)
            if answer.returncode == 0 and answer.stdout.strip():
                return answer.stdout.strip()
            time.sleep(0.1)
        raise AssertionError("the accessibility bus launcher gave no address within 10 s")

    def _wait_for_registry(self, limit: float = 20) -> None:
        """Starts the registry on the accessibility bus and waits until it answers: pyatspi and the
        program register with it at once, and a registry still starting (a loaded machine) makes
        pyatspi abort the test process."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            answer = subprocess.run(["dbus-send", f"--bus={self.accessibility_address}", "--print-reply",
                                     "--reply-timeout=5000", "--dest=org.a11y.atspi.Registry",
                                     "/org/a11y/atspi/accessible/root", "org.freedesktop.DBus.Peer.Ping"],
                                    capture_output=True, text=True)
            if answer.returncode == 0:
                return
            time.sleep(0.2)
        raise AssertionError(f"the accessibility registry did not answer within {limit} s")

    def stop(self) -> None:
        self._launcher.terminate()
        self._launcher.wait(10)
        self._log.close()
        os.kill(self._daemon_pid, signal.SIGTERM)
