#!/usr/bin/env python3
"""The installer's window driven end to end: the real program in a real window on a virtual X
display (Xvfb, SDL backend), clicked and typed into through the X server (xdotool), against the
local package server and analytics collector, in a sandbox of its own.

  window_scenarios.py                    every scenario
  window_scenarios.py NAME...            the scenarios named (e.g. WindowScenarios.test_successful_run)

ZR_BUILD_DIR names the build folder (default build). Each scenario keeps its sandbox and logs in
<build>/e2e/<scenario>. Exits with 77 when Xvfb, xdotool or xwd is missing: every scenario is
then skipped."""

import re
import sys
import time
import unittest
from pathlib import Path

from display_scenarios import DisplayScenarios
from screens import (AGREEMENT_CHECK, CLOSE_BUTTON, FAILURE_DESCRIPTION, INSTALL_BUTTON, QUESTION_BORDER_BUTTON,
                     QUESTION_THEME_BUTTON, RETRY_BUTTON, PROGRESS_BAR, is_theme_green, question_point,
                     window_point)
from waiting import wait_until
from window_run import WindowRun, installer_program

SKIPPED_EXIT_STATUS = 77
SUCCESSFUL_RUN = ["launch_setup", "start_download", "download_result=successful", "install_finished=successful",
                  "start_app=successful"]
# The program quits two seconds after the product has started; a loaded machine may add a little.
QUIT_DELAY_SECONDS = 2.0
QUIT_DELAY_SLACK_SECONDS = 2.5
# Long enough to press the close button while the package is still under way.
SLOW_DOWNLOAD_SECONDS = 5


def english_strings() -> Path:
    """The English string table of the program as built."""
    return installer_program().parents[1] / "Resources" / "en.lproj" / "Localizable.strings"


def english_text(key: str) -> str | None:
    text = english_strings().read_text()
    match = re.search(rf'^"{re.escape(key)}"\s*=\s*"((?:[^"\\]|\\.)*)";', text, re.MULTILINE)
    return match.group(1) if match else None


class WindowScenarios(DisplayScenarios):
    # What the tests look at.

    def assert_printed_events(self, run: WindowRun, expected: list[str]) -> None:
        self.assertEqual(run.installer.events(), expected, f"standard error: {run.installer.stderr_text()}")

    def assert_collected_events(self, run: WindowRun, expected: list[str], run_goes_on: bool = False) -> None:
        """The collector has received `expected`, in this order: exactly these, or, while the run goes
        on, these first."""
        received = run.collector.wait_for_label(expected[-1])
        self.assertEqual(received[:len(expected)] if run_goes_on else received, expected)

    def assert_quits_with_success(self, run: WindowRun, limit: float = 10) -> None:
        """The window goes and the program exits with 0 within `limit` seconds."""
        wait_until(lambda: not run.window.shown(), "the window to close", limit)
        self.assertEqual(run.installer.wait_for_exit(limit), 0, run.installer.stderr_text())

    def fail_download_first(self, run: WindowRun) -> None:
        """Install pressed while the server cuts the package short: the failure screen, then the
        server answers normally again."""
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.installer.wait_for_line("下载失败")
        run.window.wait_for_screen("failure")
        run.server.set_mode("normal")

    # The scenarios.

    def test_successful_run(self):
        run = self.start_run().start()
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        started = run.installer.wait_for_event("start_app=successful", limit=60)
        gone = wait_until(lambda: not run.window.shown() and time.monotonic(), "the window to close", 10)
        self.assertEqual(run.installer.wait_for_exit(10), 0, run.installer.stderr_text())
        self.assertGreaterEqual(gone - started, QUIT_DELAY_SECONDS - 0.2)
        self.assertLess(gone - started, QUIT_DELAY_SECONDS + QUIT_DELAY_SLACK_SECONDS)
        self.assert_collected_events(run, SUCCESSFUL_RUN)
        self.assertEqual(len(run.sandbox.launched_pids()), 1, "the product was started once")
        self.assertTrue((run.sandbox.product / "Contents" / "Info.plist").is_file())

    def test_failed_download_then_return_retries_and_downloads_again(self):
        run = self.start_run("reset-mid-body").start()
        self.fail_download_first(run)
        run.window.press("Return")
        run.installer.wait_for_event("start_app=successful", limit=60)
        self.assert_quits_with_success(run)
        self.assert_collected_events(run, ["launch_setup", "start_download", "download_result=failed#action=try_again",
                                           "download_result=successful", "install_finished=successful",
                                           "start_app=successful"])
        self.assertEqual([request["mode"] for request in run.server.package_requests()], ["reset-mid-body", "normal"])

    def test_failed_unpacking_then_retry_without_new_download(self):
        run = self.start_run()
        # A regular file where the applications folder belongs: unpacking fails, also as root.
        run.sandbox.applications.rmdir()
        run.sandbox.applications.write_text("not a folder\n")
        run.start()
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.installer.wait_for_line("安装失败")
        run.window.wait_for_screen("failure")
        run.sandbox.applications.unlink()
        run.sandbox.applications.mkdir()
        run.window.click(window_point(RETRY_BUTTON.centre()))
        run.installer.wait_for_event("start_app=successful", limit=60)
        self.assert_quits_with_success(run)
        self.assert_collected_events(run, ["launch_setup", "start_download", "download_result=successful",
                                           "install_finished=failed#action=try_again", "install_finished=successful",
                                           "start_app=successful"])
        self.assertEqual(len(run.server.package_requests()), 1, "the retry unpacks the package it has")

    def test_replace_question_cancel_reports_nothing_and_stays(self):
        run = self.start_run()
        marker = run.sandbox.install_old_copy()
        run.start()
        run.window.press("Return")
        run.window.wait_for_screen("welcome", question=True)
        run.window.press("Escape")
        run.window.wait_for_screen("welcome")
        self.assert_printed_events(run, ["launch_setup"])
        # The screen is as it was: install asks again.
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.window.wait_for_screen("welcome", question=True)
        self.assert_printed_events(run, ["launch_setup"])
        self.assert_collected_events(run, ["launch_setup"])
        self.assertEqual(run.server.package_requests(), [])
        self.assertTrue(marker.exists())

    def test_replace_question_replace_removes_the_old_copy(self):
        run = self.start_run()
        marker = run.sandbox.install_old_copy()
        run.start()
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.window.wait_for_screen("welcome", question=True)
        run.window.click(question_point(QUESTION_THEME_BUTTON.centre()))
        run.installer.wait_for_event("start_app=successful", limit=60)
        self.assert_quits_with_success(run)
        self.assert_collected_events(run, SUCCESSFUL_RUN)
        self.assertFalse(marker.exists(), "the old copy was removed before unpacking")
        self.assertTrue((run.sandbox.product / "Contents" / "Info.plist").is_file())

    def test_agreement_unchecked_asks_and_does_nothing_else(self):
        run = self.start_run().start()
        run.window.click(window_point(AGREEMENT_CHECK.centre()))
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.window.wait_for_screen("welcome", question=True)
        run.window.press("Return")
        run.window.wait_for_screen("welcome")
        self.assert_printed_events(run, ["launch_setup"])
        self.assertEqual(run.server.package_requests(), [])
        # Checked again, install goes ahead.
        run.window.click(window_point(AGREEMENT_CHECK.centre()))
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.installer.wait_for_event("start_download")
        self.assert_collected_events(run, ["launch_setup", "start_download"], run_goes_on=True)

    def close_during_download(self, run: WindowRun) -> None:
        """Install, then the close button while the package is still coming: the question."""
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.window.wait_for_screen("progress")
        run.window.click(CLOSE_BUTTON)
        run.window.wait_for_screen("progress", question=True)

    def settled_bar(self, run: WindowRun) -> list[tuple[int, int, int]]:
        """The colours along the progress bar once two pictures a second apart show them alike."""
        y = PROGRESS_BAR.y + PROGRESS_BAR.height / 2
        spots = [window_point((PROGRESS_BAR.x + x, y)) for x in range(1, int(PROGRESS_BAR.width) - 1)]
        shown = []

        def settled():
            time.sleep(1)
            picture = run.window.picture()
            shown.append([picture.at(spot) for spot in spots])
            return len(shown) > 1 and shown[-1] == shown[-2] and shown[-1]

        return wait_until(settled, "the progress bar to stand still", 5)

    def test_close_during_download_no_resumes_and_completes(self):
        run = self.start_run("slow-drip", download_seconds=SLOW_DOWNLOAD_SECONDS).start()
        self.close_during_download(run)
        # While the question is up the download stands still: once the blocks already under way
        # are shown, the bar keeps still, short of its end.
        self.assertFalse(is_theme_green(self.settled_bar(run)[-1]), "the package came whole before the question")
        self.assertTrue(run.installer.running())
        run.window.press("Return")
        run.window.wait_for_screen("progress")
        run.installer.wait_for_event("start_app=successful", limit=60)
        self.assert_quits_with_success(run)
        self.assert_collected_events(run, SUCCESSFUL_RUN)

    def test_keyboard_alone_installs_and_escape_never_quits(self):
        run = self.start_run("slow-drip", download_seconds=SLOW_DOWNLOAD_SECONDS).start()
        # Tab to the check mark, Space: the agreement is off and Return (Install Now) only asks.
        run.window.press("Tab", "space", "Return")
        run.window.wait_for_screen("welcome", question=True)
        run.window.press("Escape")
        run.window.wait_for_screen("welcome")
        # The focus is back on the check mark: Space agrees, Tab Tab reaches Install Now, Space.
        run.window.press("space", "Tab", "Tab", "space")
        run.window.wait_for_screen("progress")
        # Ctrl+Q asks; Escape is "No": the download goes on and the install completes.
        run.window.press("ctrl+q")
        run.window.wait_for_screen("progress", question=True)
        run.window.press("Escape")
        run.window.wait_for_screen("progress")
        self.assertTrue(run.installer.running())
        run.installer.wait_for_event("start_app=successful", limit=60)
        self.assert_quits_with_success(run)
        self.assert_collected_events(run, SUCCESSFUL_RUN)

    def test_close_during_download_yes_quits(self):
        run = self.start_run("slow-drip", download_seconds=SLOW_DOWNLOAD_SECONDS).start()
        self.close_during_download(run)
        run.window.click(question_point(QUESTION_BORDER_BUTTON.centre()))
        self.assert_quits_with_success(run)
        self.assert_printed_events(run, ["launch_setup", "start_download"])
        self.assertFalse(run.sandbox.product.exists())
        self.assertEqual(list(run.sandbox.applications.iterdir()), [],
                         "nothing of the download is left in the applications folder")

    def test_close_button_quits_on_welcome_and_failure_screens(self):
        with self.subTest("welcome"):
            run = self.start_run(name=f"{self._testMethodName}-welcome").start()
            run.window.click(CLOSE_BUTTON)
            self.assert_quits_with_success(run, limit=5)
            self.assert_printed_events(run, ["launch_setup"])
        with self.subTest("failure"):
            run = self.start_run("reset-mid-body", name=f"{self._testMethodName}-failure").start()
            self.fail_download_first(run)
            run.window.click(CLOSE_BUTTON)
            self.assert_quits_with_success(run, limit=5)
            self.assert_printed_events(run, ["launch_setup", "start_download"])

    def test_contact_link_reports_then_opens_the_contact_page(self):
        contact_url = english_text("Contact_US_URL")
        self.assertIsNotNone(contact_url, f"{english_strings()} has no Contact_US_URL")
        run = self.start_run("not-a-zip").start()
        run.window.click(window_point(INSTALL_BUTTON.centre()))
        run.installer.wait_for_line("安装失败")
        picture = run.window.wait_for_screen("failure")
        link = picture.link_point(FAILURE_DESCRIPTION)
        self.assertIsNotNone(link, "the failure screen's description shows no green contact link")
        run.window.click(link)
        opened = wait_until(run.sandbox.opened, "a URL handed to the desktop's opener", 10)
        # The event is printed before the opener starts.
        events = ["launch_setup", "start_download", "download_result=successful",
                  "install_finished=failed#action=contact_us"]
        self.assert_printed_events(run, events)
        self.assertEqual(opened, [contact_url])
        run.window.wait_for_screen("failure")
        self.assert_collected_events(run, events)


def main(names: list[str]) -> int:
    loader = unittest.defaultTestLoader
    module = sys.modules[__name__]
    suite = loader.loadTestsFromNames(names, module) if names else loader.loadTestsFromModule(module)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    if not result.wasSuccessful():
        return 1
    # A class skipped as a whole counts as one skip and no test run.
    return SKIPPED_EXIT_STATUS if result.skipped and result.testsRun <= len(result.skipped) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
