"""Draw text with one of our charsets the way the game lays it out: glyphs
placed by their centres on the line, advancing by width + spacing, with the
charset's vertical offsets.  Sizes are in points; `density` is the canvas's
pixels a point."""

import os

from PIL import Image

from charsets import OFFSETS
from common import ASSETS, DENSITY

SPACE = {"font_SmokyGlass_Medium_Gold": 20, "font_LED_Big_Orange": 30,
         "Small4_Gold": 10, "Small3_White": 15}


def load(name):
    sheet = Image.open(os.path.join(ASSETS, "fonts", name + ".png")).convert("RGBA")
    glyphs = {}
    with open(os.path.join(ASSETS, "fonts", name + ".fnt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("char "):
                kv = dict(p.split("=") for p in line.split()[1:])
                x, y, w, h = (int(kv[k]) for k in ("x", "y", "width", "height"))
                glyphs[chr(int(kv["id"]))] = sheet.crop((x, y, x + w, y + h))
    return glyphs


def advance(name, glyphs, c):
    """Width of a character in points."""
    return SPACE[name] if c == " " else glyphs[c].width / DENSITY


def line_width(name, glyphs, text, spacing=-5):
    total = 0
    for i, c in enumerate(text):
        total += advance(name, glyphs, c)
        if i:
            total += spacing
    return total


def draw(canvas, name, text, centre, scale=1.0, spacing=-5, glyphs=None,
         density=1):
    """Draw one line of text centred on `centre` (in canvas pixels) at
    `scale`."""
    glyphs = glyphs or load(name)
    offs = OFFSETS[name]
    px = scale * density  # canvas pixels a point
    w = line_width(name, glyphs, text, spacing) * px
    x = centre[0] - w / 2
    for c in text:
        adv = advance(name, glyphs, c)
        if c != " ":
            g = glyphs[c]
            k = px / DENSITY
            if k != 1.0:
                g = g.resize((max(1, round(g.width * k)),
                              max(1, round(g.height * k))), Image.LANCZOS)
            cx = x + adv * px / 2
            cy = centre[1] + offs.get(c, 0) * px
            canvas.alpha_composite(g, (round(cx - g.width / 2), round(cy - g.height / 2)))
        x += (adv + spacing) * px
    return canvas
