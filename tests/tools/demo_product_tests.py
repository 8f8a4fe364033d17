"""The demo product as built: its bundle describes it, and a copy run anywhere without a display
logs its start with its arguments, stays up, and on SIGTERM logs "quit" and exits with 0."""

import json
import os
import plistlib
import re
import shutil
import signal
import subprocess
import tempfile
import unittest
from pathlib import Path

from tool_harness import BUILD_DIR, wait_until

BUNDLE_NAME = "Velmo Pixo.app"
LINE = re.compile(r"^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(?:\.\d+)?Z) pid=(\d+) (.*)$")


@unittest.skipIf(BUILD_DIR is None, "ZR_BUILD_DIR is not set: the demo product is tested from a build")
class DemoProductTest(unittest.TestCase):
    def setUp(self):
        self.bundle = BUILD_DIR / "tools" / BUNDLE_NAME
        self.work = Path(tempfile.mkdtemp(prefix="demo-product-"))
        self.addCleanup(shutil.rmtree, self.work)

    def test_bundle_names_the_product_and_its_executable(self):
        with open(self.bundle / "Contents" / "Info.plist", "rb") as plist:
            info = plistlib.load(plist)
        self.assertEqual((info["CFBundleIdentifier"], info["CFBundleName"], info["CFBundleExecutable"]),
                         ("com.velmo.Pixo", "Velmo Pixo", "VelmoPixo"))
        self.assertTrue(os.access(self.bundle / "Contents" / "MacOS" / "VelmoPixo", os.X_OK))

    def run_copy_until_terminated(self, environment: dict, log: Path, arguments: list) -> list:
        """Starts a copy of the bundle's program, waits for its start line in `log`, sends SIGTERM
        and returns the parsed log lines (time, pid, text) after it has exited with 0."""
        copy = Path(tempfile.mkdtemp(prefix="elsewhere-", dir=self.work)) / BUNDLE_NAME
        shutil.copytree(self.bundle, copy)
        headless = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
        process = subprocess.Popen([str(copy / "Contents" / "MacOS" / "VelmoPixo"), *arguments],
                                   env={**headless, **environment}, cwd=self.work)
        self.addCleanup(process.kill)
        wait_until(lambda: log.exists() and log.read_text().endswith("\n"), f"the start line in {log}")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0)
        lines = [LINE.match(line) for line in log.read_text().splitlines()]
        self.assertNotIn(None, lines, log.read_text())
        self.assertEqual({int(line[2]) for line in lines}, {process.pid})
        return [line.groups() for line in lines]

    def test_logs_start_and_polite_quit_in_the_data_folder(self):
        home = self.work / "home"
        cases = [
            ("data home set", {"XDG_DATA_HOME": str(self.work / "data"), "HOME": str(home)},
             self.work / "data" / "com.velmo.Pixo" / "launches.log"),
            ("data home empty", {"XDG_DATA_HOME": "", "HOME": str(home)},
             home / ".local" / "share" / "com.velmo.Pixo" / "launches.log"),
        ]
        arguments = ["--flag", 'two words "quoted"', "back\\slash"]
        for description, environment, log in cases:
            with self.subTest(description):
                start, quit = self.run_copy_until_terminated(environment, log, arguments)
                self.assertTrue(start[2].startswith("args="), start)
                self.assertEqual(json.loads(start[2].removeprefix("args=")), arguments)
                self.assertEqual(quit[2], "quit")
                self.assertLessEqual(start[0], quit[0])
