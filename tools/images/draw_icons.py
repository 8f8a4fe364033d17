#!/usr/bin/env python3
"""Draws the installer's icons that are made of simple shapes, as PNG files at 1x and 2x.

Run from anywhere: writes the installer's icons into installer/resources/bundle, the gallery's
demonstration images into tools/ui-gallery/resources/demo and the demo product's launcher icon
(256 x 256) into tools/demo-product. Needs only the standard library:
each pixel is sampled 4 x 4 times against the shapes' signed distances.
"""
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.path.join(HERE, '..', '..', 'installer', 'resources', 'bundle')
GALLERY = os.path.join(HERE, '..', 'ui-gallery', 'resources', 'demo')
PRODUCT = os.path.join(HERE, '..', 'demo-product')
SAMPLES = 4


def write_png(path, width, height, rgba_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    raw = b''.join(b'\x00' + bytes(row) for row in rgba_rows)
    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9))
    png += chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


def render(size_points, scale, layers):
    """layers: list of (inside(x, y) -> bool in points, (r, g, b)), painted in order."""
    n = size_points * scale
    rows = []
    for py in range(n):
        row = []
        for px in range(n):
            r = g = b = a = 0.0
            for (inside, colour) in layers:
                cover = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = (px + (sx + 0.5) / SAMPLES) / scale
                        y = (py + (sy + 0.5) / SAMPLES) / scale
                        cover += inside(x, y)
                coverage = cover / (SAMPLES * SAMPLES)
                # Source over: premultiplied accumulation.
                r = colour[0] * coverage + r * (1 - coverage)
                g = colour[1] * coverage + g * (1 - coverage)
                b = colour[2] * coverage + b * (1 - coverage)
                a = coverage + a * (1 - coverage)
            if a > 0:
                row += [round(r / a), round(g / a), round(b / a), round(a * 255)]
            else:
                row += [0, 0, 0, 0]
        rows.append(row)
    return n, rows


def circle(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) <= radius


def capsule(x, y0, y1, radius):
    def inside(px, py):
        cy = min(max(py, y0), y1)
        return math.hypot(px - x, py - cy) <= radius
    return inside


def segment(x0, y0, x1, y1, radius):
    def inside(px, py):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - (x0 + t * dx), py - (y0 + t * dy)) <= radius
    return inside


def rounded_square(x0, y0, x1, y1, radius):
    def inside(px, py):
        cx = min(max(px, x0 + radius), x1 - radius)
        cy = min(max(py, y0 + radius), y1 - radius)
        return math.hypot(px - cx, py - cy) <= radius
    return inside


def ring(shape_outer, shape_inner):
    return lambda x, y: shape_outer(x, y) and not shape_inner(x, y)


def triangle(points):
    (ax, ay), (bx, by), (cx, cy) = points

    def side(px, py, x0, y0, x1, y1):
        return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0)

    def inside(px, py):
        d = [side(px, py, ax, ay, bx, by), side(px, py, bx, by, cx, cy), side(px, py, cx, cy, ax, ay)]
        return all(v >= 0 for v in d) or all(v <= 0 for v in d)
    return inside


GREEN = (59, 186, 84)
LIGHT_GREY = (230, 230, 230)
WHITE = (255, 255, 255)


def check_off():
    # The agreement box, unticked: a light grey outline.
    return 16, [(ring(rounded_square(1, 1, 15, 15, 3), rounded_square(2.2, 2.2, 13.8, 13.8, 2)), (190, 190, 190))]


def check_on():
    # Ticked: a green box with a white tick.
    return 16, [
        (rounded_square(1, 1, 15, 15, 3), GREEN),
        (segment(4.5, 8.2, 7, 10.8, 0.9), WHITE),
        (segment(7, 10.8, 11.7, 5.3, 0.9), WHITE),
    ]


def play_button(disc, mark):
    def make():
        return 32, [(circle(16, 16, 15), disc), (triangle([(12.5, 9.5), (12.5, 22.5), (23, 16)]), mark)]
    return make


def tips_icon():
    # An amber disc with a white exclamation mark (rows run top to bottom).
    size = 48
    return size, [
        (circle(24, 24, 22), (245, 166, 35)),
        (capsule(24, 12.5, 28, 3), (255, 255, 255)),
        (circle(24, 35.5, 3.2), (255, 255, 255)),
    ]


def product_icon():
    # The demo product's launcher icon: a picture (a sun over two hills) in a white frame on a
    # green rounded square, as on the welcome screen.
    return 64, [
        (rounded_square(4, 4, 60, 60, 13), GREEN),
        (ring(rounded_square(14, 17, 50, 47, 5), rounded_square(17.5, 20.5, 46.5, 43.5, 3)), WHITE),
        (triangle([(19, 43.5), (29, 30), (39, 43.5)]), WHITE),
        (triangle([(33, 43.5), (39.5, 35), (46.5, 43.5)]), WHITE),
        (circle(40, 27, 3.6), (255, 196, 64)),
    ]


def write_product_icon(folder=PRODUCT):
    size, layers = product_icon()
    n, rows = render(size, 4, layers)
    write_png(os.path.join(folder, 'VelmoPixo.png'), n, n, rows)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else BUNDLE
    gallery_out = sys.argv[2] if len(sys.argv) > 2 else GALLERY
    icons = [('gr_tips', tips_icon), ('check_off', check_off), ('check_on', check_on)]
    # A state-image button's images, for the demonstration in the UI gallery.
    gallery = [('demo_play_normal', play_button(GREEN, WHITE)),
               ('demo_play_hover', play_button((28, 170, 56), WHITE)),
               ('demo_play_pressed', play_button((0, 140, 28), WHITE)),
               ('demo_play_disabled', play_button(LIGHT_GREY, WHITE)),
               ('demo_play_checked', play_button((245, 166, 35), WHITE)),
               ('demo_play_checked_hover', play_button((220, 140, 20), WHITE))]
    for folder, group in [(out, icons), (gallery_out, gallery)]:
        for name, make in group:
            size, layers = make()
            for scale, suffix in [(1, ''), (2, '@2x')]:
                n, rows = render(size, scale, layers)
                write_png(os.path.join(folder, name + suffix + '.png'), n, n, rows)
    write_product_icon()


if __name__ == '__main__':
    main()
