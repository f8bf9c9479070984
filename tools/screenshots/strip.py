#!/usr/bin/python3
"""Lays the README's headless shots side by side, each captioned, on one picture.

    /usr/bin/python3 tools/screenshots/strip.py SHOTS_DIR OUT.jpg

SHOTS_DIR holds the shots the headless runner wrote from
tools/screenshots/tour.txt at three pixels a point, a phone's density; the
strip keeps them at it, so every letter shows as a phone draws it."""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

PANELS = [("title.png", "The title page"), ("settings.png", "18 players, Hand Pick"),
          ("photo.png", "A player given a photo"), ("table.png", "The table of 18"),
          ("pick.png", "Truth or dare?"), ("reveal.png", "The dare")]
WIDTH = 960  # each panel, in pixels: three to a point of the game's
GAP, CAPTION = 36, 90
BACK = (26, 12, 38, 255)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: strip.py SHOTS_DIR OUT.jpg")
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
    font = ImageFont.truetype(FONT, 45)
    for k, (img, caption) in enumerate(panels):
        x = GAP + k * (WIDTH + GAP)
        strip.alpha_composite(img, (x, GAP))
        w = draw.textlength(caption, font=font)
        draw.text((x + (WIDTH - w) / 2, GAP + height + 18), caption, font=font,
                  fill=(242, 196, 83, 255))
    # A photograph's compression: the strip stays a download of about 2 MB.
    strip.convert("RGB").save(out, quality=88, optimize=True, progressive=True)
    print(out)


if __name__ == "__main__":
    main()
