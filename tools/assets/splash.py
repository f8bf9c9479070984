"""Default.png: the splash's backdrop, 160 x 240, drawn at 320 x 480 points.

Only soft light is in it, which no density would sharpen, so half a texel a
point keeps the browser's first download small; the game draws the bottle
and the lettering over it (menu/Menu.cpp), from pictures made at three
texels a point."""

import random

from common import render_svg, save_png
from scenes import bokeh, blur


def generate():
    rng = random.Random(5)
    defs = ('<radialGradient id="bg" cx="0.5" cy="0.42" r="0.75">'
            '<stop offset="0" stop-color="#6a2a7e"/><stop offset="0.55" '
            'stop-color="#2a0f3a"/><stop offset="1" stop-color="#0c0418"/>'
            '</radialGradient>'
            '<radialGradient id="spot" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0" stop-color="#ffe0a8" stop-opacity="0.45"/>'
            '<stop offset="1" stop-color="#ffe0a8" stop-opacity="0"/></radialGradient>'
            '<linearGradient id="beam" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#ffe0a8" stop-opacity="0.3"/>'
            '<stop offset="1" stop-color="#ffe0a8" stop-opacity="0.05"/></linearGradient>'
            + blur("b6", 6) + blur("b2", 2.5))
    body = ('<rect width="320" height="480" fill="url(#bg)"/>'
            '<path d="M120,0 L200,0 L290,480 L30,480 Z" fill="url(#beam)" '
            'filter="url(#b6)"/>'
            # out of focus, as lights behind a bottle are: soft enough to stretch
            + '<g filter="url(#b2)">'
            + bokeh(rng, 40, 320, 480, rmin=3, rmax=16, amin=0.08, amax=0.3)
            + '</g>'
            + '<ellipse cx="160" cy="300" rx="120" ry="40" fill="url(#spot)"/>'
            '<ellipse cx="160" cy="310" rx="70" ry="14" fill="#000000" '
            'fill-opacity="0.45" filter="url(#b6)"/>')
    save_png(render_svg(160, 240, body, defs, view="0 0 320 480"), "Default.png")


if __name__ == "__main__":
    generate()
