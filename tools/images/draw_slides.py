#!/usr/bin/python3
"""Draws the installer's illustrations as PNG files at 1x and 2x.

Writes into installer/resources/bundle: the welcome screen's hero picture "welcome_artwork"
(280 x 280 points) and the progress screen's four slides "install_advertise_1" to "_4"
(400 x 225 points), one per feature the slides name: one-click enhance, instant cutouts,
creative filters and batch editing. One flat style throughout: a very light panel, white photo
cards with soft shadows, the theme green as accent, the theme greys, amber and sky blue.

Needs pycairo (Debian: python3-cairo, for the system's /usr/bin/python3). With pngquant on the
PATH (Debian: pngquant) the files are reduced to a palette, which keeps them small; without it
they are written as drawn. The PNGs are committed: run this only to change the pictures.
"""
import math
import os
import shutil
import subprocess
import sys

import cairo

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLE = os.path.join(HERE, '..', '..', 'installer', 'resources', 'bundle')


def rgb(r, g, b, a=1.0):
    return (r / 255, g / 255, b / 255, a)


GREEN = rgb(59, 186, 84)
GREEN_HOVER = rgb(28, 170, 56)
GREEN_PALE = rgb(216, 242, 222)
GREEN_MIST = rgb(236, 248, 239)
LIGHT_GREY = rgb(230, 230, 230)
TRACK_GREY = rgb(245, 245, 245)
TEXT_DARK = rgb(51, 51, 51)
WHITE = rgb(255, 255, 255)
AMBER = rgb(255, 190, 72)
AMBER_PALE = rgb(255, 239, 204)
SKY = rgb(120, 188, 240)
SKY_PALE = rgb(222, 239, 252)
PANEL = rgb(249, 250, 249)

# A photo's landscape: sky, sun, far hills, near hills.
VIVID = (SKY_PALE, AMBER, rgb(141, 214, 156), GREEN)
DULL = (rgb(236, 236, 236), rgb(208, 208, 208), rgb(196, 196, 196), rgb(170, 170, 170))
WARM = (rgb(255, 232, 214), rgb(255, 160, 90), rgb(240, 190, 140), rgb(214, 140, 90))
COOL = (rgb(214, 232, 250), rgb(250, 250, 255), rgb(140, 184, 230), rgb(80, 140, 210))
BACKDROP = (SKY_PALE, AMBER, rgb(196, 224, 246), rgb(150, 196, 236))
MINT = (rgb(226, 246, 232), AMBER, rgb(160, 222, 176), GREEN_HOVER)


def rounded_rect(ctx, x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def fill(ctx, colour):
    ctx.set_source_rgba(*colour)
    ctx.fill()


def soft_shadow(ctx, x, y, w, h, r, colour=rgb(40, 60, 45), spread=10, strength=0.10, dy=4):
    # Layers growing outwards with little opacity each: a cheap blur that any size draws alike.
    steps = 10
    for i in range(steps):
        grow = spread * (i + 1) / steps
        rounded_rect(ctx, x - grow / 2, y + dy - grow / 2 + grow / 4, w + grow, h + grow, r + grow / 2)
        ctx.set_source_rgba(colour[0], colour[1], colour[2], strength / steps)
        ctx.fill()


def panel(ctx, w, h):
    """The slides' background: a very light rounded panel with two soft blobs."""
    rounded_rect(ctx, 0, 0, w, h, 18)
    fill(ctx, PANEL)
    ctx.save()
    rounded_rect(ctx, 0, 0, w, h, 18)
    ctx.clip()
    ctx.arc(w * 0.12, h * 1.02, h * 0.55, 0, 2 * math.pi)
    fill(ctx, GREEN_MIST)
    ctx.arc(w * 0.93, h * 0.02, h * 0.42, 0, 2 * math.pi)
    fill(ctx, rgb(242, 247, 252))
    ctx.restore()


def landscape(ctx, x, y, w, h, colours, sun=(0.72, 0.30)):
    """A photo's picture: sky, sun and two rows of hills, clipped to the rectangle."""
    sky, sun_colour, far, near = colours
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    ctx.rectangle(x, y, w, h)
    fill(ctx, sky)
    ctx.arc(x + w * sun[0], y + h * sun[1], min(w, h) * 0.12, 0, 2 * math.pi)
    fill(ctx, sun_colour)
    ctx.move_to(x - 1, y + h * 0.78)
    ctx.curve_to(x + w * 0.18, y + h * 0.42, x + w * 0.34, y + h * 0.40, x + w * 0.52, y + h * 0.66)
    ctx.curve_to(x + w * 0.66, y + h * 0.50, x + w * 0.86, y + h * 0.46, x + w + 1, y + h * 0.64)
    ctx.line_to(x + w + 1, y + h + 1)
    ctx.line_to(x - 1, y + h + 1)
    ctx.close_path()
    fill(ctx, far)
    ctx.move_to(x - 1, y + h * 0.86)
    ctx.curve_to(x + w * 0.30, y + h * 0.64, x + w * 0.62, y + h * 0.70, x + w + 1, y + h * 0.90)
    ctx.line_to(x + w + 1, y + h + 1)
    ctx.line_to(x - 1, y + h + 1)
    ctx.close_path()
    fill(ctx, near)
    ctx.restore()


def photo_card(ctx, x, y, w, h, colours, border=7, radius=12, shadow=True):
    """A white card holding a landscape, as a printed photo."""
    if shadow:
        soft_shadow(ctx, x, y, w, h, radius)
    rounded_rect(ctx, x, y, w, h, radius)
    fill(ctx, WHITE)
    inner = radius - border / 2
    ctx.save()
    rounded_rect(ctx, x + border, y + border, w - 2 * border, h - 2 * border, max(inner, 3))
    ctx.clip()
    landscape(ctx, x + border, y + border, w - 2 * border, h - 2 * border, colours)
    ctx.restore()


def sparkle(ctx, cx, cy, r, colour):
    """A four-pointed star with curved sides."""
    k = r * 0.22
    ctx.move_to(cx, cy - r)
    ctx.curve_to(cx + k, cy - k, cx + k, cy - k, cx + r, cy)
    ctx.curve_to(cx + k, cy + k, cx + k, cy + k, cx, cy + r)
    ctx.curve_to(cx - k, cy + k, cx - k, cy + k, cx - r, cy)
    ctx.curve_to(cx - k, cy - k, cx - k, cy - k, cx, cy - r)
    ctx.close_path()
    fill(ctx, colour)


def dot(ctx, cx, cy, r, colour):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    fill(ctx, colour)


def ring(ctx, cx, cy, r, width, colour):
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.set_line_width(width)
    ctx.set_source_rgba(*colour)
    ctx.stroke()


def check_badge(ctx, cx, cy, r, colour=GREEN):
    """A round badge with a white tick and a white rim."""
    dot(ctx, cx, cy + 1.5, r + 2.5, rgb(40, 60, 45, 0.10))
    dot(ctx, cx, cy, r + 2.5, WHITE)
    dot(ctx, cx, cy, r, colour)
    ctx.move_to(cx - r * 0.42, cy + r * 0.02)
    ctx.line_to(cx - r * 0.10, cy + r * 0.34)
    ctx.line_to(cx + r * 0.44, cy - r * 0.28)
    ctx.set_line_width(r * 0.22)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_source_rgba(*WHITE)
    ctx.stroke()


def slider(ctx, x, y, w, value, knob=7):
    """A track with a green part up to value and a white knob."""
    rounded_rect(ctx, x, y - 3, w, 6, 3)
    fill(ctx, LIGHT_GREY)
    rounded_rect(ctx, x, y - 3, w * value, 6, 3)
    fill(ctx, GREEN)
    kx = x + w * value
    dot(ctx, kx, y + 1.5, knob + 1, rgb(40, 60, 45, 0.12))
    dot(ctx, kx, y, knob, WHITE)
    ring(ctx, kx, y, knob - 0.75, 1.5, GREEN)


def enhance(ctx):
    """One-click enhance: a photo half dull, half vivid, split by a handle; a wand with sparkles."""
    w, h = 400, 225
    panel(ctx, w, h)
    x, y, cw, ch = 92, 34, 216, 158
    soft_shadow(ctx, x, y, cw, ch, 14)
    rounded_rect(ctx, x, y, cw, ch, 14)
    fill(ctx, WHITE)
    ix, iy, iw, ih = x + 8, y + 8, cw - 16, ch - 16
    split = ix + iw * 0.46
    ctx.save()
    rounded_rect(ctx, ix, iy, iw, ih, 8)
    ctx.clip()
    landscape(ctx, ix, iy, iw, ih, VIVID)
    ctx.rectangle(ix, iy, split - ix, ih)
    ctx.clip()
    landscape(ctx, ix, iy, iw, ih, DULL)
    ctx.restore()
    # The before/after handle.
    ctx.rectangle(split - 1.5, iy, 3, ih)
    fill(ctx, WHITE)
    cy = iy + ih / 2
    dot(ctx, split, cy + 1.5, 13, rgb(40, 60, 45, 0.12))
    dot(ctx, split, cy, 12, WHITE)
    ctx.set_source_rgba(*GREEN)
    for direction in (-1, 1):
        ctx.move_to(split + direction * 3, cy - 4.5)
        ctx.line_to(split + direction * 7.5, cy)
        ctx.line_to(split + direction * 3, cy + 4.5)
    ctx.set_line_width(2.2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    # The wand, resting on the photo's top right corner.
    ctx.save()
    ctx.translate(318, 44)
    ctx.rotate(math.radians(-40))
    rounded_rect(ctx, -4.5, 0, 9, 70, 4.5)
    fill(ctx, TEXT_DARK)
    rounded_rect(ctx, -4.5, 0, 9, 16, 4.5)
    fill(ctx, WHITE)
    ctx.rectangle(-4.5, 8, 9, 8)
    fill(ctx, WHITE)
    ctx.restore()
    sparkle(ctx, 318, 40, 15, GREEN)
    sparkle(ctx, 354, 30, 8, AMBER)
    sparkle(ctx, 290, 16, 6, SKY)
    dot(ctx, 366, 62, 3, GREEN_PALE)
    dot(ctx, 70, 62, 4, AMBER_PALE)
    sparkle(ctx, 66, 160, 9, GREEN_PALE)
    dot(ctx, 52, 120, 3, rgb(205, 228, 248))


def bust_path(ctx, cx, top, scale):
    """A head and shoulders, cut off below the chest (the frame hides the cut)."""
    head = 20 * scale
    ctx.new_sub_path()
    ctx.arc(cx, top + head, head, 0, 2 * math.pi)
    shoulders = top + head * 2 + 7 * scale
    half = 48 * scale
    ctx.move_to(cx - half * 1.06, shoulders + 80 * scale)
    ctx.line_to(cx - half, shoulders + 30 * scale)
    ctx.curve_to(cx - half, shoulders + 6 * scale, cx - half / 2, shoulders, cx, shoulders)
    ctx.curve_to(cx + half / 2, shoulders, cx + half, shoulders + 6 * scale, cx + half, shoulders + 30 * scale)
    ctx.line_to(cx + half * 1.06, shoulders + 80 * scale)


def person(ctx, cx, top, scale, colour):
    bust_path(ctx, cx, top, scale)
    ctx.close_path()
    fill(ctx, colour)


def checkerboard(ctx, x, y, w, h, cell, light, dark):
    ctx.rectangle(x, y, w, h)
    fill(ctx, light)
    rows, cols = int(math.ceil(h / cell)), int(math.ceil(w / cell))
    for row in range(rows):
        for col in range(cols):
            if (row + col) % 2:
                ctx.rectangle(x + col * cell, y + row * cell, cell, cell)
    ctx.set_source_rgba(*dark)
    ctx.fill()


def cutout(ctx):
    """Instant cutouts: a portrait, an arrow, and the subject lifted onto a transparent card."""
    w, h = 400, 225
    panel(ctx, w, h)
    # The original: a small portrait over a landscape.
    x, y, cw, ch = 44, 62, 112, 112
    soft_shadow(ctx, x, y, cw, ch, 12)
    rounded_rect(ctx, x, y, cw, ch, 12)
    fill(ctx, WHITE)
    ctx.save()
    rounded_rect(ctx, x + 6, y + 6, cw - 12, ch - 12, 7)
    ctx.clip()
    landscape(ctx, x + 6, y + 6, cw - 12, ch - 12, BACKDROP, sun=(0.22, 0.26))
    person(ctx, x + cw / 2 + 8, y + 36, 0.62, GREEN)
    ctx.restore()
    # The arrow between them.
    ctx.move_to(172, 116)
    ctx.curve_to(188, 96, 206, 96, 220, 110)
    ctx.set_line_width(3)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*GREEN)
    ctx.stroke()
    ctx.move_to(212, 112)
    ctx.line_to(222, 113)
    ctx.line_to(222, 103)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    # The result: the subject alone on a transparent background, its edge selected.
    x, y, cw, ch = 232, 34, 132, 158
    soft_shadow(ctx, x, y, cw, ch, 14)
    rounded_rect(ctx, x, y, cw, ch, 14)
    fill(ctx, WHITE)
    ctx.save()
    rounded_rect(ctx, x + 7, y + 7, cw - 14, ch - 14, 8)
    ctx.clip()
    checkerboard(ctx, x + 7, y + 7, cw - 14, ch - 14, 9, WHITE, TRACK_GREY)
    cx, top, scale = x + cw / 2, y + 40, 0.98
    person(ctx, cx, top, scale, GREEN)
    ctx.restore()
    ctx.save()
    rounded_rect(ctx, x + 7, y + 7, cw - 14, ch - 14, 8)
    ctx.clip()
    bust_path(ctx, cx, top - 5, scale + 10 / 96)
    ctx.set_dash([5, 4])
    ctx.set_line_width(1.6)
    ctx.set_source_rgba(*TEXT_DARK)
    ctx.stroke()
    ctx.restore()
    sparkle(ctx, 356, 42, 11, AMBER)
    sparkle(ctx, 378, 70, 6, GREEN)
    dot(ctx, 214, 168, 4, GREEN_PALE)
    sparkle(ctx, 34, 44, 8, SKY)
    dot(ctx, 178, 186, 3, AMBER_PALE)


def filters(ctx):
    """Creative filters: a photo with its look, a row of filter swatches and an intensity slider."""
    w, h = 400, 225
    panel(ctx, w, h)
    x, y, cw, ch = 58, 26, 184, 134
    photo_card(ctx, x, y, cw, ch, MINT, radius=14, border=8)
    slider(ctx, x + 14, 188, cw - 28, 0.64)
    # The swatches, one per look; the chosen one is ringed in green.
    swatches = [(WARM, False), (MINT, True), (COOL, False)]
    sx, sy, r = 300, 52, 24
    for i, (colours, chosen) in enumerate(swatches):
        cy = sy + i * 60
        dot(ctx, sx, cy + 2, r + 3, rgb(40, 60, 45, 0.10))
        dot(ctx, sx, cy, r + 3, WHITE)
        ctx.save()
        ctx.arc(sx, cy, r, 0, 2 * math.pi)
        ctx.clip()
        landscape(ctx, sx - r, cy - r, 2 * r, 2 * r, colours)
        ctx.restore()
        if chosen:
            ring(ctx, sx, cy, r + 5.5, 2.5, GREEN)
            check_badge(ctx, sx + r * 0.78, cy - r * 0.78, 7.5)
    # A thin line joins the chosen swatch to the photo.
    ctx.move_to(x + cw + 10, sy + 60)
    ctx.line_to(sx - r - 12, sy + 60)
    ctx.set_dash([2, 4])
    ctx.set_line_width(2)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_source_rgba(*GREEN)
    ctx.stroke()
    ctx.set_dash([])
    sparkle(ctx, 356, 178, 9, AMBER)
    sparkle(ctx, 40, 36, 8, GREEN)
    dot(ctx, 362, 24, 4, rgb(205, 228, 248))
    dot(ctx, 32, 150, 3, AMBER_PALE)


def batch(ctx):
    """Batch editing: a fan of photos, all done, and the export under way."""
    w, h = 400, 225
    panel(ctx, w, h)
    cw, ch = 150, 112
    cx, cy = 200, 98
    for angle, colours in [(-12, WARM), (10, COOL), (0, VIVID)]:
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(angle))
        shift = angle * 2.2
        photo_card(ctx, -cw / 2 + shift, -ch / 2, cw, ch, colours, radius=12, border=7)
        ctx.restore()
    check_badge(ctx, cx + cw / 2 - 4, cy - ch / 2 + 4, 14)
    # The export: a row of small done marks over a progress track.
    track_x, track_w, track_y = 120, 160, 190
    rounded_rect(ctx, track_x, track_y - 4, track_w, 8, 4)
    fill(ctx, LIGHT_GREY)
    rounded_rect(ctx, track_x, track_y - 4, track_w * 0.72, 8, 4)
    fill(ctx, GREEN)
    sparkle(ctx, 84, 52, 10, AMBER)
    sparkle(ctx, 322, 160, 8, GREEN)
    dot(ctx, 330, 40, 4, rgb(205, 228, 248))
    dot(ctx, 64, 150, 4, GREEN_PALE)
    sparkle(ctx, 352, 70, 6, SKY)


def welcome(ctx):
    """The product's hero picture: its icon, a green tile with a white photo mark, and sparkles."""
    size = 280
    c = size / 2
    tile, radius = 176, 44
    x = y = c - tile / 2
    # A soft green glow under the tile.
    soft_shadow(ctx, x + 6, y + 10, tile - 12, tile - 12, radius, colour=GREEN_HOVER, spread=26,
                strength=0.28, dy=8)
    rounded_rect(ctx, x, y, tile, tile, radius)
    gradient = cairo.LinearGradient(x, y, x + tile, y + tile)
    gradient.add_color_stop_rgba(0, *rgb(92, 208, 116))
    gradient.add_color_stop_rgba(1, *GREEN_HOVER)
    ctx.set_source(gradient)
    ctx.fill()
    # A faint highlight across the tile's upper half.
    ctx.save()
    rounded_rect(ctx, x, y, tile, tile, radius)
    ctx.clip()
    ctx.arc(x + tile * 0.2, y - tile * 0.35, tile * 0.95, 0, 2 * math.pi)
    ctx.set_source_rgba(1, 1, 1, 0.08)
    ctx.fill()
    ctx.restore()
    # The photo mark: a white frame with hills and an amber sun.
    m, mh = 104, 84
    mx, my = c - m / 2, c - mh / 2
    rounded_rect(ctx, mx, my, m, mh, 16)
    ctx.set_line_width(9)
    ctx.set_source_rgba(*WHITE)
    ctx.stroke()
    ctx.save()
    rounded_rect(ctx, mx + 4.5, my + 4.5, m - 9, mh - 9, 12)
    ctx.clip()
    ctx.arc(mx + m * 0.68, my + mh * 0.34, 10, 0, 2 * math.pi)
    fill(ctx, AMBER)
    ctx.move_to(mx, my + mh)
    ctx.line_to(mx + m * 0.38, my + mh * 0.46)
    ctx.line_to(mx + m * 0.62, my + mh * 0.78)
    ctx.line_to(mx + m * 0.76, my + mh * 0.62)
    ctx.line_to(mx + m, my + mh * 0.92)
    ctx.line_to(mx + m, my + mh)
    ctx.close_path()
    fill(ctx, WHITE)
    ctx.restore()
    # Sparkles around the tile.
    sparkle(ctx, 236, 46, 16, AMBER)
    sparkle(ctx, 258, 84, 7, GREEN)
    sparkle(ctx, 34, 206, 11, SKY)
    dot(ctx, 44, 70, 5, GREEN_PALE)
    dot(ctx, 246, 226, 4, AMBER_PALE)
    dot(ctx, 26, 150, 3, rgb(205, 228, 248))


PICTURES = [
    ('welcome_artwork', 280, 280, welcome),
    ('install_advertise_1', 400, 225, enhance),
    ('install_advertise_2', 400, 225, cutout),
    ('install_advertise_3', 400, 225, filters),
    ('install_advertise_4', 400, 225, batch),
]


def write(path, width, height, scale, draw):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, width * scale, height * scale)
    ctx = cairo.Context(surface)
    ctx.scale(scale, scale)
    draw(ctx)
    surface.write_to_png(path)
    if shutil.which('pngquant'):
        subprocess.run(['pngquant', '--force', '--skip-if-larger', '--speed', '1', '--quality', '80-98',
                        '--strip', '--output', path, path], check=False)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else BUNDLE
    for name, width, height, draw in PICTURES:
        for scale, suffix in [(1, ''), (2, '@2x')]:
            write(os.path.join(out, name + suffix + '.png'), width, height, scale, draw)


if __name__ == '__main__':
    main()
