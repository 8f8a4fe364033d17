"""Where the program puts the views of its interface files, read from the files themselves.

A frame here is in points from the bottom-left corner of the content of the window that shows the
file's top view (a scene's view or the owner's view), as the program places it: the window makes
the top view its content view at the origin of its content, and every subview's frame is in its
superview's coordinates, origin bottom-left unless the superview is flipped."""

import re
import xml.etree.ElementTree as ElementTree
from pathlib import Path
from typing import NamedTuple

BUNDLE = Path(__file__).resolve().parents[2] / "installer" / "resources" / "bundle"
MAIN_STORYBOARD = BUNDLE / "Main.storyboard"
QUESTION_INTERFACE = BUNDLE / "Alert.interface"


class Frame(NamedTuple):
    x: float
    y: float
    width: float
    height: float

    def centre(self) -> tuple[float, float]:
        return self.x + self.width / 2, self.y + self.height / 2

    def fill_spot(self) -> tuple[float, float]:
        """A point of a button's face that its title never covers: in the middle, near the top."""
        return self.x + self.width / 2, self.y + self.height - 5


def frame(file: Path, scene: str | None, identifier: str) -> Frame:
    """The frame of the view whose id is `identifier` in the storyboard's scene `scene`, or in the
    interface file when `scene` is None (ids are unique only within a scene)."""
    top = _top_view(file, scene)
    if next(top.iter("constraint"), None) is not None:
        raise ValueError(f"{file}: the views of {_scope_name(scene)} are laid out by constraints, not by their frames")
    views = _views_down_to(top, identifier)
    if views is None:
        raise LookupError(f"{file}: no view with the id \"{identifier}\" in {_scope_name(scene)}")
    for superview in views[:-1]:
        # A view that names its class may be flipped (every control is), which only the program knows.
        if "class" in superview.attrib:
            raise ValueError(f"{file}: the view \"{identifier}\" lies in a view of the class "
                             f"{superview.get('class')}, whose coordinates may be flipped")
    x = y = 0.0
    for view in views[1:]:
        view_x, view_y, _, _ = _rect(file, view, "frame")
        x, y = x + view_x, y + view_y
    _, _, width, height = _rect(file, views[-1], "frame")
    return Frame(x, y, width, height)


def content_size(file: Path, scene: str) -> tuple[float, float]:
    """The size of the content of the window that the storyboard's scene makes."""
    window = _scene(file, scene).find("windowController/window")
    if window is None:
        raise LookupError(f"{file}: the scene \"{scene}\" makes no window")
    _, _, width, height = _rect(file, window, "contentRect")
    return width, height


def _scope_name(scene: str | None) -> str:
    return "the file" if scene is None else f"the scene \"{scene}\""


def _root(file: Path) -> ElementTree.Element:
    """The file's root element. A control character given by reference (a key equivalent of Escape
    is &#27;) is taken by the program's XML reader but refused by this one, being no character of
    XML 1.0; no frame or id holds one, so they are left out first."""
    def kept(reference: re.Match) -> str:
        number = reference[1]
        code = int(number[1:], 16) if number.startswith("x") else int(number)
        return reference[0] if code >= 0x20 or chr(code) in "\t\n\r" else ""

    return ElementTree.fromstring(re.sub(r"&#(x[0-9a-fA-F]+|[0-9]+);", kept, file.read_text(encoding="utf-8")))


def _scene(file: Path, identifier: str) -> ElementTree.Element:
    for scene in _root(file).iter("scene"):
        if scene.get("identifier") == identifier:
            return scene
    raise LookupError(f"{file}: no scene \"{identifier}\"")


def _top_view(file: Path, scene: str | None) -> ElementTree.Element:
    holder = _root(file).find("owner") if scene is None else _scene(file, scene).find("*")
    top = None if holder is None else holder.find("view")
    if top is None:
        raise LookupError(f"{file}: {_scope_name(scene)} has no view of its own")
    return top


def _views_down_to(view: ElementTree.Element, identifier: str) -> list[ElementTree.Element] | None:
    """`view` and its subviews down to the one with the id, outermost first; None without one."""
    if view.get("id") == identifier:
        return [view]
    for subview in view.iterfind("subviews/view"):
        below = _views_down_to(subview, identifier)
        if below is not None:
            return [view, *below]
    return None


def _rect(file: Path, element: ElementTree.Element, attribute: str) -> Frame:
    """A rectangle attribute: x, y, width and height, apart by spaces or commas."""
    text = element.get(attribute, "")
    try:
        numbers = [float(number) for number in re.split(r"[\s,]+", text.strip())]
    except ValueError:
        numbers = []
    if len(numbers) != 4:
        raise ValueError(f"{file}: the {attribute} \"{text}\" of <{element.tag} id=\"{element.get('id')}\"> "
                         f"is not four numbers")
    return Frame(*numbers)
