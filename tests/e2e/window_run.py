"""One run of the installer's window: a sandbox of its own, a package server and a collector of
its own, the program on a given X display, and its window found and showing the welcome screen."""

import os
import secrets
import shutil
from pathlib import Path

from installer_process import InstallerProcess
from installer_window import InstallerWindow
from local_servers import Collector, PackageServer
from sandbox import Sandbox

SOURCE_DIR = Path(__file__).resolve().parents[2]
START_LIMIT_SECONDS = 30


def build_dir() -> Path:
    return Path(os.environ.get("ZR_BUILD_DIR") or SOURCE_DIR / "build").resolve()


def installer_program() -> Path:
    return build_dir() / "VelmoInstaller.app" / "Contents" / "MacOS" / "VelmoInstaller"


def demo_package() -> Path:
    return build_dir() / "tools" / "velmopixo.zip"


class WindowRun:
    def __init__(self, display: str, root: Path, cert_folder: Path, mode: str = "normal",
                 download_seconds: float | None = None, scale: int = 1):
        """Sets up the sandbox at `root` (emptied first) and the servers; the package server answers
        in `mode`, and in "slow-drip" mode spreads the package over about `download_seconds`."""
        self.display, self.scale = display, scale
        shutil.rmtree(root, ignore_errors=True)
        self.sandbox = Sandbox(root)
        self.installer: InstallerProcess | None = None
        self.window: InstallerWindow | None = None
        self._servers = []
        try:
            drip = {}
            if download_seconds:
                pieces = download_seconds / 0.05
                drip = {"drip_bytes": max(1, int(demo_package().stat().st_size / pieces)), "drip_interval": 0.05}
            self.server = PackageServer(cert_folder, demo_package(), self.sandbox.logs, mode, **drip)
            self._servers.append(self.server)
            secret = secrets.token_hex(16)
            self.collector = Collector(secret, self.sandbox.logs)
            self._servers.append(self.collector)
        except BaseException:
            self.close()
            raise
        self.sandbox.write_settings(self.server.base_url, self.server.ca_file, self.collector.endpoint, secret)

    def start(self, arguments: tuple[str, ...] = ()) -> "WindowRun":
        """Starts the program and waits for its window's welcome screen and the launch event."""
        environment = self.sandbox.environment(self.display)
        if self.scale != 1:
            environment["ZR_SCALE"] = str(self.scale)
        self.installer = InstallerProcess(installer_program(), list(arguments), environment, self.sandbox.logs)
        self.window = InstallerWindow(self.display, self.installer.pid, self.scale)
        self.window.find(START_LIMIT_SECONDS)
        self.window.wait_for_screen("welcome", START_LIMIT_SECONDS)
        self.installer.wait_for_event("launch_setup", START_LIMIT_SECONDS)
        return self

    def close(self) -> None:
        if self.installer:
            self.installer.stop()
        self.sandbox.stop_launched_products()
        for server in reversed(self._servers):
            server.stop()

    def __enter__(self) -> "WindowRun":
        return self

    def __exit__(self, *exception) -> None:
        self.close()
