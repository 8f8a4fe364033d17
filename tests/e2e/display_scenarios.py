"""What every scenario class that drives the real window shares: for the whole class, a virtual X
display and the package server's certificates; for each scenario, a run in the sandbox
<build>/e2e/<scenario>."""

import shutil
import tempfile
import unittest
from pathlib import Path

from local_servers import PackageServer
from window_run import WindowRun, build_dir, demo_package, installer_program
from x_display import XvfbDisplay, missing_x_programs


class DisplayScenarios(unittest.TestCase):
    # Why the class is skipped when a program it needs is missing, completed by the missing names.
    SKIP_REASON = "no real window can be driven without"

    @classmethod
    def missing_programs(cls) -> list[str]:
        return missing_x_programs()

    @classmethod
    def setUpClass(cls):
        missing = cls.missing_programs()
        if missing:
            raise unittest.SkipTest(f"{cls.SKIP_REASON} {', '.join(missing)} (scripts/deps)")
        for built in (installer_program(), demo_package()):
            if not built.exists():
                raise AssertionError(f"{built} is not built (targets VelmoInstaller and VelmoPixoPackage)")
        cls.work = build_dir() / "e2e"
        cls.work.mkdir(parents=True, exist_ok=True)
        # The display and the certificates serve the scenarios of this process only.
        cls.shared = Path(tempfile.mkdtemp(prefix="velmo-e2e-"))
        cls.addClassCleanup(shutil.rmtree, cls.shared, ignore_errors=True)
        cls.display = XvfbDisplay(cls.shared / "xvfb.log")
        cls.addClassCleanup(cls.display.stop)
        cls.certificates = cls.shared / "certificates"
        PackageServer.make_certificates(cls.certificates)

    def start_run(self, mode: str = "normal", name: str | None = None, **options) -> WindowRun:
        """A run set up in the sandbox <build>/e2e/<scenario> (or <name>); its start() opens the window."""
        run = WindowRun(self.display.name, self.work / (name or self._testMethodName), self.certificates, mode,
                        **options)
        self.addCleanup(run.close)
        return run
