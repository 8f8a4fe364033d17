"""The folders one installer run lives in, so that nothing outside them is touched: its home,
data and configuration folders, the applications folder it installs into, its settings file, a
stand-in for the desktop's URL opener, and the logs of the run."""

import os
import plistlib
import re
import signal
import stat
from pathlib import Path

PRODUCT_BUNDLE = "Velmo Pixo.app"
SETTINGS_FILE = "com.velmo.installer.plist"
# Records each URL it is handed, one a line; stands in for xdg-open on PATH.
URL_OPENER = """#!/bin/sh
printf '%s\\n' "$1" >> "{log}"
"""


class Sandbox:
    def __init__(self, root: Path):
        self.root = root
        for folder in ("home", "data", "config", "Applications", "logs", "bin"):
            (root / folder).mkdir(parents=True, exist_ok=True)
        self.applications = root / "Applications"
        self.logs = root / "logs"
        self.opened_urls = self.logs / "opened-urls.txt"
        opener = root / "bin" / "xdg-open"
        opener.write_text(URL_OPENER.format(log=self.opened_urls))
        opener.chmod(stat.S_IRWXU)

    @property
    def product(self) -> Path:
        return self.applications / PRODUCT_BUNDLE

    @property
    def download_folder(self) -> Path:
        """Where the installer keeps the package while it downloads (its support folder's tmp)."""
        return self.root / "data" / "com.velmo.installer" / "VelmoInstaller" / "tmp"

    @property
    def launch_log(self) -> Path:
        """Where the demo product notes each of its starts ("<time> pid=<n> args=[...]")."""
        return self.root / "data" / "com.velmo.Pixo" / "launches.log"

    def write_settings(self, package_server: str, ca_file: Path, collector_endpoint: str, secret: str) -> None:
        """The installer's settings file, readable by its owner only: it holds the collector's secret,
        which is thus kept off the command line."""
        settings = {
            "VelmoPackageServer": package_server,
            "VelmoApplicationsDirectory": str(self.applications),
            "VelmoTrustedCAFile": str(ca_file),
            "AnalyticsEndpoint": collector_endpoint,
            "AnalyticsMeasurementId": "G-E2E",
            "AnalyticsApiSecret": secret,
        }
        path = self.root / "config" / SETTINGS_FILE
        with os.fdopen(os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600), "wb") as file:
            plistlib.dump(settings, file)

    def environment(self, display: str) -> dict[str, str]:
        """The installer's environment: this sandbox's folders, the display, English texts, and the
        stand-in opener first on PATH."""
        inherited = {key: value for key, value in os.environ.items()
                     if not key.startswith(("XDG_", "LC_")) and key not in ("LANGUAGE", "LANG", "WAYLAND_DISPLAY")}
        return {**inherited,
                "HOME": str(self.root / "home"),
                "XDG_DATA_HOME": str(self.root / "data"),
                "XDG_CONFIG_HOME": str(self.root / "config"),
                "DISPLAY": display,
                "ZR_BACKEND": "sdl",
                "LANG": "C.UTF-8",
                "LANGUAGE": "en",
                "PATH": f"{self.root / 'bin'}:{os.environ.get('PATH', '/usr/bin:/bin')}"}

    def install_old_copy(self) -> Path:
        """An installed copy that the package does not have a file of: a marker that only a removal
        before the unpacking takes away. Answers the marker's path."""
        marker = self.product / "Contents" / "old-copy-only.txt"
        marker.parent.mkdir(parents=True)
        marker.write_text("left by the copy installed before\n")
        return marker

    def launched_pids(self) -> list[int]:
        if not self.launch_log.exists():
            return []
        return [int(pid) for pid in re.findall(r" pid=(\d+) args=", self.launch_log.read_text())]

    def stop_launched_products(self) -> None:
        for pid in self.launched_pids():
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def opened(self) -> list[str]:
        return self.opened_urls.read_text().splitlines() if self.opened_urls.exists() else []
