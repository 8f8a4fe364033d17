"""A window's pixels as RGB: read from the dump that xwd writes (ZPixmap, true colour), looked at
by the tests, and written as PNG, all with the standard library."""

import struct
import zlib
from pathlib import Path

XWD_HEADER_FIELDS = 25
XWD_COLOR_SIZE = 12
XWD_ZPIXMAP = 2
XWD_MSB_FIRST = 1


def _byte_of_channel(mask: int, bytes_per_pixel: int, msb_first: bool) -> int:
    """Where an 8-bit channel with this mask sits in a pixel's bytes."""
    shift = (mask & -mask).bit_length() - 1
    if mask >> shift != 0xFF or shift % 8:
        raise ValueError(f"xwd: channel mask {mask:#x} is not a whole byte")
    index = shift // 8
    return bytes_per_pixel - 1 - index if msb_first else index


class RgbImage:
    def __init__(self, width: int, height: int, rgb: bytes):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{width}x{height} RGB needs {width * height * 3} bytes, not {len(rgb)}")
        self.width, self.height, self.rgb = width, height, bytes(rgb)

    @classmethod
    def from_xwd(cls, data: bytes) -> "RgbImage":
        if len(data) < XWD_HEADER_FIELDS * 4:
            raise ValueError(f"xwd: {len(data)} bytes are too few for a header")
        header = struct.unpack_from(f">{XWD_HEADER_FIELDS}I", data)
        (header_size, _, pixmap_format, _, width, height, _, byte_order, _, _, _, bits_per_pixel, bytes_per_line,
         _, red_mask, green_mask, blue_mask, _, _, colour_count) = header[:20]
        if pixmap_format != XWD_ZPIXMAP or bits_per_pixel not in (24, 32):
            raise ValueError(f"xwd: format {pixmap_format} at {bits_per_pixel} bits per pixel is not true colour")
        pixel_bytes = bits_per_pixel // 8
        start = header_size + colour_count * XWD_COLOR_SIZE
        pixels = data[start:start + bytes_per_line * height]
        if len(pixels) < bytes_per_line * height:
            raise ValueError(f"xwd: the image is cut short ({len(pixels)} of {bytes_per_line * height} bytes)")
        row_bytes = width * pixel_bytes
        if bytes_per_line != row_bytes:
            pixels = b"".join(pixels[y * bytes_per_line:y * bytes_per_line + row_bytes] for y in range(height))
        msb_first = byte_order == XWD_MSB_FIRST
        rgb = bytearray(width * height * 3)
        for channel, mask in enumerate((red_mask, green_mask, blue_mask)):
            rgb[channel::3] = pixels[_byte_of_channel(mask, pixel_bytes, msb_first)::pixel_bytes]
        return cls(width, height, rgb)

    def pixel(self, x: int, y: int) -> tuple[int, int, int]:
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) is outside the {self.width}x{self.height} image")
        at = (y * self.width + x) * 3
        return self.rgb[at], self.rgb[at + 1], self.rgb[at + 2]

    def pixels_where(self, matches, left: int, top: int, right: int, bottom: int) -> list[tuple[int, int]]:
        """The (x, y) of every pixel in [left, right) x [top, bottom) whose colour `matches`."""
        found = []
        for y in range(max(top, 0), min(bottom, self.height)):
            for x in range(max(left, 0), min(right, self.width)):
                if matches(self.pixel(x, y)):
                    found.append((x, y))
        return found

    def write_png(self, path: Path) -> None:
        stride = self.width * 3
        raw = b"".join(b"\0" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))

        def chunk(kind: bytes, body: bytes) -> bytes:
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                         + chunk(b"IEND", b""))
