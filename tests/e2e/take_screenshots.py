#!/usr/bin/env python3
"""Pictures of every screen of the installer's window, taken from the real program on a virtual
X display against the local servers (the harness of the window scenarios), as PNG files:

  welcome, agreement-question, replace-question, progress (during a slow download),
  close-question, failure-no-network, failure-no-space, failure-general

  take_screenshots.py --out FOLDER [--scale N]

ZR_BUILD_DIR names the build folder (default build); the runs' sandboxes are kept in
<build>/e2e/screenshots."""

import argparse
import sys
from pathlib import Path

from local_servers import PackageServer
from screens import AGREEMENT_CHECK, CLOSE_BUTTON, INSTALL_BUTTON, PROGRESS_BAR, SLIDE, is_theme_green, window_point
from waiting import wait_until
from window_run import WindowRun, build_dir
from x_display import XvfbDisplay, missing_x_programs

SLOW_DOWNLOAD_SECONDS = 12


class ScreenshotSession:
    def __init__(self, out: Path, scale: int):
        self.out, self.scale = out, scale
        self.work = build_dir() / "e2e" / "screenshots"
        self.work.mkdir(parents=True, exist_ok=True)
        self.display = XvfbDisplay(self.work / "xvfb.log")
        self.certificates = self.work / "certificates"
        PackageServer.make_certificates(self.certificates)

    def run(self, name: str, mode: str = "normal", **options) -> WindowRun:
        return WindowRun(self.display.name, self.work / name, self.certificates, mode, scale=self.scale, **options)

    def save(self, run: WindowRun, name: str, screen: str, question: bool = False) -> None:
        """Saves the window once it shows `screen`; on the progress screen, between two slide changes."""
        picture = run.window.wait_for_screen(screen, question=question)
        if screen == "progress":
            shown = [picture]

            def slide_still():
                shown.append(run.window.wait_for_screen(screen, question=question))
                return shown[-1].pixels_in(SLIDE) == shown[-2].pixels_in(SLIDE) and shown[-1]

            picture = wait_until(slide_still, "a slide that is not changing", 5)
        path = self.out / f"{name}.png"
        picture.image.write_png(path)
        print(f"  {path}")

    def close(self) -> None:
        self.display.stop()

    # The screens.

    def welcome_and_agreement_question(self) -> None:
        with self.run("welcome") as run:
            run.start()
            self.save(run, "welcome", "welcome")
            run.window.click(window_point(AGREEMENT_CHECK.centre()))
            run.window.click(window_point(INSTALL_BUTTON.centre()))
            self.save(run, "agreement-question", "welcome", question=True)

    def replace_question(self) -> None:
        with self.run("replace") as run:
            run.sandbox.install_old_copy()
            run.start()
            run.window.click(window_point(INSTALL_BUTTON.centre()))
            self.save(run, "replace-question", "welcome", question=True)

    def progress_and_close_question(self) -> None:
        with self.run("progress", "slow-drip", download_seconds=SLOW_DOWNLOAD_SECONDS) as run:
            run.start()
            run.window.click(window_point(INSTALL_BUTTON.centre()))
            # A bar a few steps along, so the picture shows it filling.
            step = window_point((PROGRESS_BAR.x + PROGRESS_BAR.width * 0.2, PROGRESS_BAR.y + PROGRESS_BAR.height / 2))
            wait_until(lambda: is_theme_green(run.window.picture().at(step)), "a fifth of the bar filled", 30)
            self.save(run, "progress", "progress")
            run.window.click(CLOSE_BUTTON)
            self.save(run, "close-question", "progress", question=True)

    def failure(self, name: str, mode: str, prepare=None) -> None:
        with self.run(name, mode) as run:
            if prepare:
                prepare(run)
            run.start()
            run.window.click(window_point(INSTALL_BUTTON.centre()))
            self.save(run, name, "failure")

    def failures(self) -> None:
        # The connection lost half-way through the package.
        self.failure("failure-no-network", "reset-mid-body")
        # The package cannot be written: a file where the download folder belongs.
        def block_download_folder(run: WindowRun) -> None:
            run.sandbox.download_folder.parent.mkdir(parents=True)
            run.sandbox.download_folder.write_text("not a folder\n")
        self.failure("failure-no-space", "normal", block_download_folder)
        # Not a package at all: unpacking fails, and the message offers the contact link.
        self.failure("failure-general", "not-a-zip")


def main(argv: list[str]) -> int:
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", type=Path, required=True, help="the folder for the pictures")
    parser.add_argument("--scale", type=int, default=1, choices=(1, 2), help="pixels per point (default 1)")
    arguments = parser.parse_args(argv)
    missing = missing_x_programs()
    if missing:
        print(f"take_screenshots: no window can be shown without {', '.join(missing)} (scripts/deps)", file=sys.stderr)
        return 1
    arguments.out.mkdir(parents=True, exist_ok=True)
    session = ScreenshotSession(arguments.out, arguments.scale)
    try:
        session.welcome_and_agreement_question()
        session.replace_question()
        session.progress_and_close_question()
        session.failures()
    finally:
        session.close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
