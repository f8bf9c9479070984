#!/usr/bin/python3
"""Lays the README's headless shots side by side, each captioned, on one PNG.

    /usr/bin/python3 tools/screenshots/strip.py SHOTS_DIR OUT.png

SHOTS_DIR holds title.png, setup.png, table.png and reveal.png as the
headless runner wrote them from tools/screenshots/tour.txt."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

PANELS = [("title.png", "The title page"), ("setup.png", "Setting up the party"),
          ("table.png", "A spin"), ("reveal.png", "The truth or dare")]
WIDTH = 320  # each panel, in pixels: the game's own points
GAP, CAPTION = 12, 30
BACK = (26, 12, 38, 255)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: strip.py SHOTS_DIR OUT.png")
    shots, out = sys.argv[1], sys.argv[2]
    panels = []
    for name, caption in PANELS:
        path = os.path.join(shots, name)
        if not os.path.exists(path):
            sys.exit(f"strip.py: no shot {path}")
        img = Image.open(path).convert("RGBA")
        h = round(img.height * WIDTH / img.width)
        panels.append((img.resize((WIDTH, h), Image.LANCZOS), caption))
    height = max(p.height for p, _ in panels)
    strip = Image.new("RGBA", (GAP + len(panels) * (WIDTH + GAP), GAP + height + CAPTION), BACK)
    draw = ImageDraw.Draw(strip)
    font = ImageFont.truetype(FONT, 15)
    for k, (img, caption) in enumerate(panels):
        x = GAP + k * (WIDTH + GAP)
        strip.alpha_composite(img, (x, GAP))
        w = draw.textlength(caption, font=font)
        draw.text((x + (WIDTH - w) / 2, GAP + height + 6), caption, font=font,
                  fill=(242, 196, 83, 255))
    strip.convert("RGB").save(out, optimize=True)
    print(out)


if __name__ == "__main__":
    main()
