"""The installer's host window on an X display, driven as a person would: pointer and keys sent
through the X server with xdotool, pictures taken with xwd. Positions are in points from the
window's top-left corner (screens.py turns the storyboard's frames into them)."""

import os
import subprocess

from rgb_image import RgbImage
from screens import CONTENT_HEIGHT, CONTENT_WIDTH, TITLE_BAR_HEIGHT, WindowPicture
from waiting import wait_until

COMMAND_LIMIT_SECONDS = 10


class InstallerWindow:
    def __init__(self, display: str, pid: int, scale: int = 1):
        self.display, self.pid, self.scale = display, pid, scale
        self.id: str | None = None
        self.origin = (0, 0)

    def _environment(self) -> dict[str, str]:
        return {"DISPLAY": self.display, "PATH": os.environ.get("PATH", "/usr/bin:/bin")}

    def _run(self, *arguments: str, check: bool = True) -> str:
        result = subprocess.run(list(arguments), env=self._environment(), capture_output=True,
                                timeout=COMMAND_LIMIT_SECONDS)
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(arguments)} failed ({result.returncode}): "
                               f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    def _visible_windows(self) -> list[str]:
        # xdotool answers 1 when it finds none.
        return self._run("xdotool", "search", "--onlyvisible", "--pid", str(self.pid), check=False).split()

    def _geometry(self, window: str) -> dict[str, int]:
        text = self._run("xdotool", "getwindowgeometry", "--shell", window)
        return {key: int(value) for key, value in (line.split("=", 1) for line in text.split()) if key != "SCREEN"}

    def find(self, limit: float = 20) -> None:
        """Waits for the program's visible window of the installer's size and notes where it is."""
        size = (CONTENT_WIDTH * self.scale, (CONTENT_HEIGHT + TITLE_BAR_HEIGHT) * self.scale)

        def main_window():
            for window in self._visible_windows():
                geometry = self._geometry(window)
                if (geometry["WIDTH"], geometry["HEIGHT"]) == size:
                    return window, (geometry["X"], geometry["Y"])
            return None

        self.id, self.origin = wait_until(main_window, f"a {size[0]:g}x{size[1]:g} window of process {self.pid}", limit)

    def shown(self) -> bool:
        return self.id in self._visible_windows()

    def picture(self) -> WindowPicture:
        dump = subprocess.run(["xwd", "-silent", "-id", self.id], env=self._environment(), capture_output=True,
                              timeout=COMMAND_LIMIT_SECONDS)
        if dump.returncode != 0:
            why = "it has closed" if not self.shown() else dump.stderr.decode(errors="replace").strip()
            raise AssertionError(f"no picture of the installer's window: {why}")
        return WindowPicture(RgbImage.from_xwd(dump.stdout), self.scale)

    def wait_for_screen(self, screen: str, limit: float = 20, question: bool = False) -> WindowPicture:
        """Waits until the window shows `screen` ("welcome", "progress", "failure") with or without
        a question over it; answers that picture."""
        seen = []

        def showing():
            picture = self.picture()
            seen[:] = [picture.screen(), picture.question_shown()]
            return picture if seen == [screen, question] else None

        return wait_until(showing, lambda: f"the {screen} screen {'with' if question else 'without'} a question "
                          f"(last seen: {seen[0]} screen, question {'shown' if seen[1] else 'not shown'})", limit)

    def click(self, point: tuple[float, float]) -> None:
        """A left click at a point of the window, in points from its top-left corner."""
        x = self.origin[0] + round(point[0] * self.scale)
        y = self.origin[1] + round(point[1] * self.scale)
        # Without --sync, which waits for ever when the pointer is there already; the server takes
        # the move and the click in order all the same.
        self._run("xdotool", "mousemove", str(x), str(y), "click", "1")

    def press(self, *keys: str) -> None:
        """Keys (X key names such as Return, Escape or ctrl+q) typed into the window in turn."""
        self._run("xdotool", "windowfocus", "--sync", self.id, "key", *keys)
