#!/usr/bin/env python3
"""The installer as a screen reader sees it: the real program in a window on a virtual X display,
on a private session bus and accessibility bus, read and driven over AT-SPI (pyatspi) alone.

  accessibility_scenarios.py                 every scenario
  accessibility_scenarios.py NAME...         the scenarios named

ZR_BUILD_DIR names the build folder (default build). Exits with 77 when Xvfb, dbus-daemon, the
AT-SPI bus launcher and registry or pyatspi is missing: every scenario is then skipped."""

import os
import sys
import time
import unittest

from accessibility_bus import AccessibilityBus, missing_bus_programs
from display_scenarios import DisplayScenarios
from window_run import WindowRun
from x_display import missing_x_programs

SKIPPED_EXIT_STATUS = 77
# The bridge sends a value event at most every 250 ms; a loaded machine may bunch a few together.
MOST_VALUE_EVENTS_PER_SECOND = 6


class AccessibleProgram:
    """The program's accessible tree, found by its process id, and the events it sends."""

    def __init__(self, pid: int):
        import pyatspi
        from gi.repository import GLib
        self.pyatspi, self.glib = pyatspi, GLib
        self.pid = pid
        self.events: list[tuple[float, str, object]] = []
        self.listener = self._record
        pyatspi.Registry.registerEventListener(self.listener, "object:property-change:accessible-value",
                                               "object:state-changed:checked", "window:create")

    def _record(self, event) -> None:
        """Keeps the event's time, type and what it carries: a value event the value read then."""
        data = event.any_data
        if event.type.startswith("object:property-change:accessible-value"):
            data = event.source.queryValue().currentValue
        self.events.append((time.monotonic(), event.type, data))

    def close(self) -> None:
        self.pyatspi.Registry.deregisterEventListener(self.listener, "object:property-change:accessible-value",
                                                      "object:state-changed:checked", "window:create")

    def wait(self, predicate, what: str, limit: float = 20):
        """Serves the bus's events until `predicate` answers something true; answers it."""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            context = self.glib.MainContext.default()
            while context.pending():
                context.iteration(False)
            try:
                answer = predicate()
            except Exception:  # an object that went away between two calls: ask again
                answer = None
            if answer:
                return answer
            time.sleep(0.05)
        raise AssertionError(f"waited {limit} s for {what}; events: {self.events}")

    def application(self):
        desktop = self.pyatspi.Registry.getDesktop(0)
        return next((app for app in desktop if app is not None and app.get_process_id() == self.pid), None)

    def windows(self) -> list:
        app = self.application()
        return [window for window in app if window is not None] if app else []

    def frame(self):
        return next((w for w in self.windows() if w.getRole() == self.pyatspi.ROLE_FRAME), None)

    def alert(self):
        return next((w for w in self.windows() if w.getRole() == self.pyatspi.ROLE_ALERT), None)

    def find(self, root, role, name: str | None = None):
        return self.pyatspi.findDescendant(
            root, lambda o: o is not None and o.getRole() == role and (name is None or o.name == name))

    def outline(self, root) -> list[tuple[str, str]]:
        """(role, name) of every object below `root`, depth first."""
        found = []
        self.pyatspi.findAllDescendants(root, lambda o: o is not None and found.append((o.getRoleName(), o.name)))
        return found

    def states(self, accessible) -> set:
        return set(accessible.getState().getStates())

    def act(self, accessible, name: str) -> None:
        action = accessible.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        assert name in names, f"{accessible.getRoleName()} {accessible.name!r} has actions {names}, not {name}"
        assert action.doAction(names.index(name)), f"{name} on {accessible.name!r} was refused"


class AccessibilityScenarios(DisplayScenarios):
    SKIP_REASON = "no screen reader's view without"

    @classmethod
    def missing_programs(cls) -> list[str]:
        return missing_x_programs() + missing_bus_programs()

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.bus = AccessibilityBus(cls.shared / "bus.log")
        cls.addClassCleanup(cls.bus.stop)
        # pyatspi connects on first import, to the buses of this process's environment.
        os.environ.update(cls.bus.environment)
        os.environ.pop("NO_AT_BRIDGE", None)

    def start(self, mode: str = "normal", **options) -> tuple[WindowRun, AccessibleProgram]:
        run = self.start_run(mode, **options).start()
        return run, self.watch(run)

    def watch(self, run: WindowRun) -> AccessibleProgram:
        """The started run's program, once its frame is on the accessibility bus."""
        program = AccessibleProgram(run.installer.pid)
        self.addCleanup(program.close)
        program.wait(program.frame, "the program's frame on the accessibility bus")
        return program

    def test_welcome_screen_reads_as_labels_a_linked_agreement_a_check_box_and_buttons(self):
        run, program = self.start()
        p = program.pyatspi
        frame = program.frame()
        self.assertEqual(frame.name, "Velmo Pixo")
        self.assertIn(p.STATE_ACTIVE, program.states(frame))
        agreement = "I have read and agree to the Terms of Service"
        outline = program.outline(frame)
        for expected in [("push button", "Close"), ("push button", "Minimize"), ("push button", "Install Now"),
                         ("label", agreement), ("link", agreement), ("check box", agreement), ("label", "Velmo Pixo")]:
            self.assertIn(expected, outline)
        # Decorative views (backgrounds, the plain containers) are not there.
        self.assertEqual([role for role, _ in outline if role in ("unknown", "panel", "filler")], [])
        check = program.find(frame, p.ROLE_CHECK_BOX)
        self.assertTrue({p.STATE_CHECKABLE, p.STATE_CHECKED, p.STATE_ENABLED} <= program.states(check))
        install = program.find(frame, p.ROLE_PUSH_BUTTON, "Install Now")
        self.assertTrue({p.STATE_ENABLED, p.STATE_SENSITIVE, p.STATE_FOCUSABLE} <= program.states(install))
        x, y, width, height = install.queryComponent().getExtents(p.WINDOW_COORDS)
        self.assertGreater(width * height, 0)

    def test_whole_install_through_accessibility_actions_alone(self):
        run, program = self.start("slow-drip", download_seconds=6)
        p = program.pyatspi
        frame = program.frame()
        check = program.find(frame, p.ROLE_CHECK_BOX)
        # Unchecked, Install Now asks for the agreement in a sheet: an alert named by its message.
        program.act(check, "toggle")
        program.wait(lambda: p.STATE_CHECKED not in program.states(check), "the check box to clear")
        program.act(program.find(frame, p.ROLE_PUSH_BUTTON, "Install Now"), "press")
        alert = program.wait(program.alert, "the agreement sheet")
        self.assertEqual(alert.name, "Please accept the Terms of Service to continue.")
        self.assertIn(p.STATE_MODAL, program.states(alert))
        self.assertEqual(sorted(name for role, name in program.outline(alert) if role == "push button"), ["Cancel", "OK"])
        program.act(program.find(alert, p.ROLE_PUSH_BUTTON, "Cancel"), "press")
        program.wait(lambda: program.alert() is None, "the sheet to close")
        program.act(check, "toggle")
        program.wait(lambda: p.STATE_CHECKED in program.states(check), "the check box to be checked again")
        program.act(program.find(frame, p.ROLE_PUSH_BUTTON, "Install Now"), "press")

        # The progress screen: the bar rises, heard through value events a few times a second.
        bar = program.wait(lambda: program.find(program.frame(), p.ROLE_PROGRESS_BAR), "the progress bar")
        value = bar.queryValue()
        self.assertEqual((value.minimumValue, value.maximumValue), (0, 100))
        picture = program.find(program.frame(), p.ROLE_IMAGE)
        self.assertTrue(picture.name, "the slide is described by its feature's name")
        self.assertIn(("label", picture.name), program.outline(program.frame()))
        # The title bar's Close asks first, in a sheet whose buttons read in order; No goes on.
        self.assertEqual(bar.name, "Downloading…")
        program.act(program.find(program.frame(), p.ROLE_PUSH_BUTTON, "Close"), "press")
        alert = program.wait(program.alert, "the close question")
        self.assertTrue(alert.name.startswith("Quit the installer?"), alert.name)
        self.assertEqual([name for role, name in program.outline(alert) if role == "push button"], ["Yes", "No"])
        program.act(program.find(alert, p.ROLE_PUSH_BUTTON, "No"), "press")
        program.wait(lambda: program.alert() is None, "the close question to close")
        self.assertTrue(run.installer.running())
        values = lambda: [(at, data) for at, kind, data in program.events
                          if kind == "object:property-change:accessible-value"]
        program.wait(lambda: values() and values()[-1][1] == 100, f"the bar's value to reach 100", 60)
        values = values()
        self.assertGreaterEqual(len(values), 3, f"value events: {values}")
        self.assertEqual([data for _, data in values], sorted(data for _, data in values), "the value only rises")
        self.assertEqual(values[-1][1], 100)
        for index, (at, _) in enumerate(values):
            within_a_second = [other for other, _ in values[index:] if other - at < 1.0]
            self.assertLessEqual(len(within_a_second), MOST_VALUE_EVENTS_PER_SECOND, f"value events: {values}")

    def test_replace_question_reads_its_message_and_cancel_keeps_the_copy(self):
        run = self.start_run()
        marker = run.sandbox.install_old_copy()
        program = self.watch(run.start())
        p = program.pyatspi
        frame = program.frame()
        program.act(program.find(frame, p.ROLE_PUSH_BUTTON, "Install Now"), "press")
        alert = program.wait(program.alert, "the replace question")
        self.assertIn("already installed", alert.name)
        self.assertIn(p.STATE_MODAL, program.states(alert))
        self.assertEqual([name for role, name in program.outline(alert) if role == "push button"], ["Cancel", "Replace"])
        program.act(program.find(alert, p.ROLE_PUSH_BUTTON, "Cancel"), "press")
        program.wait(lambda: program.alert() is None, "the question to close")
        self.assertTrue(marker.exists())
        self.assertEqual(run.server.package_requests(), [])

    def test_failure_screen_reads_its_message_and_retry(self):
        run, program = self.start("reset-mid-body")
        p = program.pyatspi
        program.act(program.find(program.frame(), p.ROLE_PUSH_BUTTON, "Install Now"), "press")
        retry = program.wait(lambda: program.find(program.frame(), p.ROLE_PUSH_BUTTON, "Try Again"), "the failure screen")
        self.assertIn(p.STATE_ENABLED, program.states(retry))
        labels = [name for role, name in program.outline(program.frame()) if role == "label"]
        self.assertTrue(any("fail" in name.lower() for name in labels), labels)


if __name__ == "__main__":
    result = unittest.main(argv=sys.argv[:1] + sys.argv[1:], exit=False).result
    if result.skipped and not result.testsRun - len(result.skipped):
        sys.exit(SKIPPED_EXIT_STATUS)
    sys.exit(0 if result.wasSuccessful() else 1)
