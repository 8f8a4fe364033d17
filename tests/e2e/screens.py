"""Where the installer's window shows what, and how a picture of it tells the screens apart.

Frames are in points from the bottom-left corner of the window's content, read from the storyboard
and the question's interface file by the views' ids; pictures are in pixels from the window's
top-left corner, title bar included."""

from interface_frames import MAIN_STORYBOARD, QUESTION_INTERFACE, Frame, content_size, frame
from rgb_image import RgbImage

CONTENT_WIDTH, CONTENT_HEIGHT = content_size(MAIN_STORYBOARD, "main")
# The window draws its title bar itself (NSWindow::titleBarHeight) and the close button on it
# (WindowTitleBar), so these two are the platform's, not the storyboard's.
TITLE_BAR_HEIGHT = 28
# From the window's top-left corner, in points.
CLOSE_BUTTON = (16, 14)

# The welcome screen.
INSTALL_BUTTON = frame(MAIN_STORYBOARD, "welcome", "install")
AGREEMENT_CHECK = frame(MAIN_STORYBOARD, "welcome", "check")
# The progress screen.
SLIDE = frame(MAIN_STORYBOARD, "loading", "slide")
PROGRESS_BAR = frame(MAIN_STORYBOARD, "loading", "bar")
# The failure screen.
RETRY_BUTTON = frame(MAIN_STORYBOARD, "failed", "retry")
FAILURE_DESCRIPTION = frame(MAIN_STORYBOARD, "failed", "description")
# The question, which the window places centred at the top of its content (NSWindow::placeSheet);
# frames in the question's own content.
QUESTION_SIZE = frame(QUESTION_INTERFACE, None, "root")[2:]
QUESTION_BORDER_BUTTON = frame(QUESTION_INTERFACE, None, "border")
QUESTION_THEME_BUTTON = frame(QUESTION_INTERFACE, None, "theme")
# A spot of plain background on every screen, away from the question and its shadow.
BACKGROUND_SPOT = (730, 470)


def window_point(content_point: tuple[float, float]) -> tuple[float, float]:
    """A point of the content (from its bottom-left, y up) in points from the window's top-left."""
    x, y = content_point
    return x, TITLE_BAR_HEIGHT + CONTENT_HEIGHT - y


def question_point(question_content_point: tuple[float, float]) -> tuple[float, float]:
    """A point of the question's content in points from the window's top-left."""
    x, y = question_content_point
    width, height = QUESTION_SIZE
    return (CONTENT_WIDTH - width) / 2 + x, TITLE_BAR_HEIGHT + height - y


# Colours, as a picture shows them: plain, under the pointer, pressed, or dimmed behind a question.
def is_theme_green(rgb: tuple[int, int, int]) -> bool:
    r, g, b = rgb
    return g >= 120 and g - r >= 60 and g - b >= 50


def is_link_green(rgb: tuple[int, int, int]) -> bool:
    """Green text, with the lighter edges its anti-aliasing gives."""
    r, g, b = rgb
    return g - r >= 40 and g - b >= 30


def is_white(rgb: tuple[int, int, int]) -> bool:
    return min(rgb) >= 245


def is_veiled_white(rgb: tuple[int, int, int]) -> bool:
    """White behind the veil that dims a window while a question is shown on it."""
    return max(rgb) < 240 and min(rgb) >= 200 and max(rgb) - min(rgb) <= 6


class WindowPicture:
    """A picture of the installer's window at a scale (pixels per point)."""

    def __init__(self, image: RgbImage, scale: int = 1):
        self.image, self.scale = image, scale

    def at(self, window_point_in_points: tuple[float, float]) -> tuple[int, int, int]:
        x, y = window_point_in_points
        return self.image.pixel(int(x * self.scale), int(y * self.scale))

    def pixels_in(self, frame: Frame) -> bytes:
        """The RGB bytes of `frame` of the content, row by row."""
        left, top = window_point((frame.x, frame.y + frame.height))
        s, image = self.scale, self.image
        rows = []
        for y in range(int(top * s), int((top + frame.height) * s)):
            start = (y * image.width + int(left * s)) * 3
            rows.append(image.rgb[start:start + int(frame.width * s) * 3])
        return b"".join(rows)

    def content_colour(self, point: tuple[float, float]) -> tuple[int, int, int]:
        return self.at(window_point(point))

    def question_shown(self) -> bool:
        """The window is dimmed and the question's theme button shows."""
        return (is_veiled_white(self.content_colour(BACKGROUND_SPOT))
                and is_theme_green(self.at(question_point(QUESTION_THEME_BUTTON.fill_spot()))))

    def screen(self) -> str | None:
        """"welcome", "progress" or "failure" by the theme-green button each shows (none on the
        progress screen), dimmed or not; None when the picture is none of them."""
        install = is_theme_green(self.content_colour(INSTALL_BUTTON.fill_spot()))
        retry = is_theme_green(self.content_colour(RETRY_BUTTON.fill_spot()))
        background = self.content_colour(BACKGROUND_SPOT)
        if not (is_white(background) or is_veiled_white(background)):
            return None
        if install and not retry:
            return "welcome"
        if retry and not install:
            return "failure"
        if not install and not retry:
            return "progress"
        return None

    def link_point(self, frame: Frame) -> tuple[float, float] | None:
        """A point on the green link text inside `frame` of the content, in points from the window's
        top-left: on the line with the most green, at the middle of its green; None without any."""
        left, top = window_point((frame.x, frame.y + frame.height))
        right, bottom = window_point((frame.x + frame.width, frame.y))
        s = self.scale
        green = self.image.pixels_where(is_link_green, int(left * s), int(top * s), int(right * s), int(bottom * s))
        if not green:
            return None
        rows: dict[int, list[int]] = {}
        for x, y in green:
            rows.setdefault(y, []).append(x)
        row = max(rows, key=lambda y: len(rows[y]))
        xs = sorted(rows[row])
        return xs[len(xs) // 2] / s, row / s
