"""Draw text with one of our charsets the way the game lays it out: glyphs
placed by their centres on the line, advancing by width + spacing, with the
charset's vertical offsets."""

import os

from PIL import Image

from charsets import OFFSETS
from common import ASSETS

SPACE = {"font_SmokyGlass_Medium_Gold": 20, "font_LED_Big_Orange": 30,
         "Small4_Gold": 10, "Small3_White": 15}


def load(name):
    sheet = Image.open(os.path.join(ASSETS, "fonts", name + ".png")).convert("RGBA")
    glyphs = {}
    with open(os.path.join(ASSETS, "fonts", name + ".fnt"), encoding="ascii") as f:
        for line in f:
            if line.startswith("char "):
                kv = dict(p.split("=") for p in line.split()[1:])
                x, y, w, h = (int(kv[k]) for k in ("x", "y", "width", "height"))
                glyphs[chr(int(kv["id"]))] = sheet.crop((x, y, x + w, y + h))
    return glyphs


def line_width(name, glyphs, text, spacing=-5):
    total = 0
    for i, c in enumerate(text):
        total += SPACE[name] if c == " " else glyphs[c].width
        if i:
            total += spacing
    return total


def draw(canvas, name, text, centre, scale=1.0, spacing=-5, glyphs=None):
    """Draw one line of text centred on `centre` at `scale`."""
    glyphs = glyphs or load(name)
    offs = OFFSETS[name]
    w = line_width(name, glyphs, text, spacing) * scale
    x = centre[0] - w / 2
    for c in text:
        adv = SPACE[name] if c == " " else glyphs[c].width
        if c != " ":
            g = glyphs[c]
            if scale != 1.0:
                g = g.resize((max(1, round(g.width * scale)),
                              max(1, round(g.height * scale))), Image.LANCZOS)
            cx = x + adv * scale / 2
            cy = centre[1] + offs.get(c, 0) * scale
            canvas.alpha_composite(g, (round(cx - g.width / 2), round(cy - g.height / 2)))
        x += (adv + spacing) * scale
    return canvas
