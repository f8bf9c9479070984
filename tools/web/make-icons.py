"""The web app's icons, made from the game's own art: the bottle lying across the table.
   /usr/bin/python3 tools/web/make-icons.py ASSETS_DIR OUT_DIR
Writes icon-192.png, icon-512.png and apple-touch-icon.png (180). The large one keeps
the bottle inside the circle a launcher may crop an icon to, so it serves as both the
plain and the maskable icon: one file fewer on a first visit."""
import os
import sys

from PIL import Image


def icon(assets, size, bottle_share):
    table = Image.open(os.path.join(assets, "bk01.png")).convert("RGBA")
    w, h = table.size
    side = min(w, h)
    square = table.crop(((w - side) // 2, (h - side) // 2, (w + side) // 2, (h + side) // 2))
    out = square.resize((size, size), Image.LANCZOS)
    bottle = Image.open(os.path.join(assets, "bot2.png")).convert("RGBA")
    bottle = bottle.rotate(-35, resample=Image.BICUBIC, expand=True)
    scale = size * bottle_share / max(bottle.size)
    bottle = bottle.resize((max(1, round(bottle.width * scale)), max(1, round(bottle.height * scale))), Image.LANCZOS)
    out.alpha_composite(bottle, ((size - bottle.width) // 2, (size - bottle.height) // 2))
    # A palette of 256 colours keeps the picture and quarters the file: every byte of
    # an icon is part of a first visit.
    return out.convert("RGB").quantize(256, method=Image.MEDIANCUT, dither=Image.FLOYDSTEINBERG)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-icons.py ASSETS_DIR OUT_DIR")
    assets, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    try:
        icon(assets, 192, 0.86).save(os.path.join(out, "icon-192.png"), optimize=True)
        icon(assets, 512, 0.72).save(os.path.join(out, "icon-512.png"), optimize=True)
        icon(assets, 180, 0.86).save(os.path.join(out, "apple-touch-icon.png"), optimize=True)
    except OSError as e:
        sys.exit(f"make-icons: {e}")


main()
