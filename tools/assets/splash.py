"""Default.png: the splash picture, 320 x 480, drawn at its own size."""

import random

from PIL import Image

import bmtext
from common import render_svg, save_png
from scenes import PLUM_DEEP, bokeh, bottle, blur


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
            + blur("b6", 6))
    body = ('<rect width="320" height="480" fill="url(#bg)"/>'
            '<path d="M120,0 L200,0 L290,480 L30,480 Z" fill="url(#beam)" '
            'filter="url(#b6)"/>'
            + bokeh(rng, 40, 320, 480, rmin=3, rmax=16, amin=0.08, amax=0.3)
            + '<ellipse cx="160" cy="300" rx="120" ry="40" fill="url(#spot)"/>'
            '<ellipse cx="160" cy="310" rx="70" ry="14" fill="#000000" '
            'fill-opacity="0.45" filter="url(#b6)"/>')
    img = render_svg(320, 480, body, defs)
    b = bottle(scale=2).resize((120, 300), Image.LANCZOS).rotate(
        -28, Image.BICUBIC, expand=True)
    img.alpha_composite(b, (160 - b.width // 2, 270 - b.height // 2))
    bmtext.draw(img, "font_SmokyGlass_Medium_Gold", "KALOVRA", (160, 92), 1.25)
    bmtext.draw(img, "Small4_Gold", "THE PARTY BOTTLE GAME", (160, 134), 1.0)
    bmtext.draw(img, "font_LED_Big_Orange", "SPIN IT !", (160, 436), 0.75)
    save_png(img, "Default.png")


if __name__ == "__main__":
    generate()
