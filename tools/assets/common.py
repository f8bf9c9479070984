"""Shared helpers for the asset generator: paths, deterministic PNG output,
SVG rasterising and small image utilities."""

import os
import subprocess
import tempfile

from PIL import Image, ImageChops, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# The characters every charset draws, in frame order: today's list first, so its
# glyphs keep their places, then the capitals of Latin-1, Latin Extended-A, Greek and
# Cyrillic (the game writes its lettering in capitals), the German capital sharp s for
# a text that writes it, and the punctuation of other languages and of a phone's
# keyboard. The game's list (game/Charsets.h) is the same one.
ASCII_CHARS = "0123456789AaBCDEFGHIJKLMNOoPQRSTUuVWXYZ'*@():,$.!-%+?;#/_"


def _capitals(first, last):
    return "".join(chr(c) for c in range(first, last + 1)
                   if chr(c).isupper() or c == 0x130)


CHARS = (ASCII_CHARS
         + _capitals(0xC0, 0xDE) + _capitals(0x100, 0x17F)
         + _capitals(0x386, 0x3AB) + "".join(chr(c) for c in range(0x400, 0x430))
         + "\u1E9E\u00A1\u00BF\u00AB\u00BB\u2018\u2019\u201C\u201D\u2013\u2014\u2026")
assert len(CHARS) == len(set(CHARS))

# Texels per content point of the charsets and the splash: a phone shows three device
# pixels a point, so at that density nothing is magnified; the game draws them down
# elsewhere.
DENSITY = 3


def out_path(*parts):
    path = os.path.join(ASSETS, *parts)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    return path


def save_png(img, *parts):
    """Save as 8-bit RGBA PNG with no ancillary chunks (no time stamps, no
    text), so the same picture always gives the same bytes."""
    if img.mode != "RGBA":
        img = img.convert("RGBA")
    path = out_path(*parts)
    img.save(path, format="PNG", optimize=False, compress_level=9)
    return path


def svg_to_image(svg, width, height):
    """Rasterise an SVG document string with rsvg-convert."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        dst = os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg)
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height),
                        "-f", "png", "-o", dst, src], check=True)
        img = Image.open(dst)
        img.load()
        return img.convert("RGBA")


def svg_doc(width, height, body, defs="", view=None):
    vb = view or f"0 0 {width} {height}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" '
            f'xmlns:xlink="http://www.w3.org/1999/xlink" width="{width}" '
            f'height="{height}" viewBox="{vb}"><defs>{defs}</defs>{body}</svg>')


def render_svg(width, height, body, defs="", view=None):
    return svg_to_image(svg_doc(width, height, body, defs, view), width, height)


def alpha_of(img):
    return img.getchannel("A")


def dilate(mask, radius):
    """Grow a greyscale mask by about `radius` pixels."""
    out = mask
    while radius > 0:
        step = min(radius, 2)
        out = out.filter(ImageFilter.MaxFilter(2 * step + 1))
        radius -= step
    return out


def solid(size, colour):
    return Image.new("RGBA", size, colour)


def with_alpha(img, mask):
    out = img.copy()
    out.putalpha(ImageChops.multiply(alpha_of(img), mask) if img.mode == "RGBA"
                 else mask)
    return out


def over(base, top, xy=(0, 0)):
    """Alpha-composite `top` onto a copy of `base` at `xy`."""
    out = base.copy()
    layer = Image.new("RGBA", base.size, (0, 0, 0, 0))
    layer.paste(top, xy)
    return Image.alpha_composite(out, layer)
