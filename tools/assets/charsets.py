"""The four bitmap charsets: glyph images and BMFont text frame tables.

Every glyph is cut from a cell in which all glyphs of the charset share one
baseline.  The layout centres each glyph on its line and then moves a few
punctuation marks by fixed offsets, so each glyph's rectangle is cut
symmetrically about (line middle + that offset): drawn back through the
layout, every glyph lands where it stood in the cell.

Glyphs are drawn at DENSITY texels a point.  Every rectangle's corners and
sizes are whole multiples of DENSITY, so the game can shrink a sheet to one
or two texels a point and keep each glyph's rectangle whole and apart."""

import math
import unicodedata

from fontTools.ttLib import TTFont
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

from common import ASCII_CHARS, CHARS, DENSITY as D, dilate, save_png, out_path

FONT_DIR = "/usr/share/fonts/truetype"

# vertical offsets in points (must match the game's charset table)
OFFSETS = {
    "font_SmokyGlass_Medium_Gold": {":": 4, ",": 14, ".": 15, "'": -4, "_": 14},
    "font_LED_Big_Orange": {":": 10, ",": 37, ".": 35, "'": -4, "-": 20},
    "Small4_Gold": {",": 9, ".": 10, "'": -4, "-": 4, ":": 4, "_": 9},
    "Small3_White": {",": 9, ".": 10, "'": -4, "-": 4, ":": 4, "_": 9},
}


# Typographic marks sit where their plain forms do.
PLAIN_OF = {"\u2018": "'", "\u2019": "'", "\u201C": "'", "\u201D": "'", "\u2013": "-",
            "\u2014": "-", "\u2026": ".", "\u00AB": "-", "\u00BB": "-"}
for _offs in OFFSETS.values():
    for _mark, _plain in PLAIN_OF.items():
        if _plain in _offs:
            _offs[_mark] = _offs[_plain]


def vgrad(size, stops):
    """Vertical RGBA gradient. stops: list of (y, (r, g, b, a))."""
    w, h = size
    col = Image.new("RGBA", (1, h))
    px = col.load()
    for y in range(h):
        if y <= stops[0][0]:
            c = stops[0][1]
        elif y >= stops[-1][0]:
            c = stops[-1][1]
        else:
            for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
                if y0 <= y <= y1:
                    t = 0 if y1 == y0 else (y - y0) / (y1 - y0)
                    c = tuple(round(a + (b - a) * t) for a, b in zip(c0, c1))
                    break
        px[0, y] = c
    return col.resize((w, h), Image.NEAREST)


def layer(colour, mask):
    img = Image.new("RGBA", mask.size, colour[:3] + (255,))
    a = mask if len(colour) == 3 else mask.point(lambda v: v * colour[3] // 255)
    img.putalpha(a)
    return img


def shift(mask, dx, dy):
    return ImageChops.offset(mask, dx, dy)


# ---------------------------------------------------------------- styles

def style_gold_glass(mask, cap_top, base, outline=2 * D, glow=2.6 * D,
                     shadow=(D, 2 * D)):
    """Gold lettering with a glassy highlight across its upper half."""
    size = mask.size
    h = base - cap_top
    g = lambda f: int(cap_top + f * h)
    fill = vgrad(size, [
        (g(0.0), (255, 250, 215, 255)),
        (g(0.30), (252, 214, 96, 255)),
        (g(0.50), (226, 160, 38, 255)),
        (g(0.53), (160, 86, 14, 255)),
        (g(0.80), (222, 146, 36, 255)),
        (g(1.05), (255, 214, 110, 255)),
    ])
    ring = dilate(mask, outline)
    halo = dilate(mask, outline + D).filter(ImageFilter.GaussianBlur(glow))
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out = Image.alpha_composite(out, layer((25, 6, 30, 235), halo))
    out = Image.alpha_composite(out, layer((20, 4, 16, 200),
                                           shift(ring, *shadow)))
    out = Image.alpha_composite(out, layer((74, 32, 6), ring))
    body = fill.copy()
    body.putalpha(mask)
    out = Image.alpha_composite(out, body)
    # glass: a pale sheen over the top half, strongest at the top
    sheen = vgrad(size, [(g(0.0), (255, 255, 255, 170)),
                         (g(0.46), (255, 255, 255, 40)),
                         (g(0.47), (255, 255, 255, 0))])
    inner = mask.filter(ImageFilter.MinFilter(2 * D + 1))
    sa = ImageChops.multiply(sheen.getchannel("A"), inner)
    sheen.putalpha(sa)
    out = Image.alpha_composite(out, sheen)
    # bright rim where the letter's top edges catch the light
    rim = ImageChops.subtract(mask, shift(mask, 0, D))
    out = Image.alpha_composite(out, layer((255, 255, 235, 200), rim))
    return out


def style_small_gold(mask, cap_top, base):
    size = mask.size
    h = base - cap_top
    g = lambda f: int(cap_top + f * h)
    fill = vgrad(size, [
        (g(0.0), (255, 246, 196, 255)),
        (g(0.45), (250, 204, 84, 255)),
        (g(0.55), (214, 140, 30, 255)),
        (g(1.0), (250, 196, 80, 255)),
    ])
    ring = dilate(mask, D)
    halo = dilate(mask, D).filter(ImageFilter.GaussianBlur(1.3 * D))
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out = Image.alpha_composite(out, layer((20, 4, 24, 220), halo))
    out = Image.alpha_composite(out, layer((64, 26, 6), ring))
    fill.putalpha(mask)
    return Image.alpha_composite(out, fill)


def style_white(mask, cap_top, base):
    size = mask.size
    h = base - cap_top
    fill = vgrad(size, [(cap_top, (255, 255, 255, 255)),
                        (int(cap_top + 0.6 * h), (255, 255, 255, 255)),
                        (base, (226, 228, 240, 255))])
    ring = dilate(mask, D)
    halo = dilate(mask, D).filter(ImageFilter.GaussianBlur(1.4 * D))
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out = Image.alpha_composite(out, layer((10, 0, 20, 200), halo))
    out = Image.alpha_composite(out, layer((14, 4, 26, 170), shift(ring, D, D)))
    out = Image.alpha_composite(out, layer((24, 8, 36, 235), ring))
    fill.putalpha(mask)
    return Image.alpha_composite(out, fill)


# ------------------------------------------------------- outline glyphs

def covers(font_file):
    """The characters a font has glyphs of."""
    return {chr(c) for c in TTFont(font_file).getBestCmap()}


def ink_width(font, text, px):
    m = Image.new("L", (px * 3 * len(text), px * 3), 0)
    ImageDraw.Draw(m).text((px, px * 2), text, font=font, fill=255, anchor="ls")
    box = m.getbbox()
    return box[2] - box[0]


# Coverage below this, in 255ths, beside a resampled glyph is ringing, not ink.
HAZE = 48


def font_cells(font_file, px, squash=1.0, fallback=None):
    """Yield (char, mask, baseline) for every character, each rendered in
    an identical cell with the same baseline; px is in texels. A character
    the font lacks comes from `fallback`, sized to the same capitals' height
    and narrowed to the same width of "HON"."""
    font = ImageFont.truetype(font_file, px)
    has = covers(font_file)
    cw, ch = px * 3, px * 3
    base = px * 2
    if fallback:
        cap = base - cap_top_of(font_file, px)
        fpx = round(px * cap / (base - cap_top_of(fallback, px)))
        ffont = ImageFont.truetype(fallback, fpx)
        fsquash = squash * ink_width(font, "HON", px) / ink_width(ffont, "HON", fpx)
        fhas = covers(fallback)
    for c in CHARS:
        use, narrow = font, squash
        if c not in has:
            assert fallback and c in fhas, (font_file, c)
            use, narrow = ffont, fsquash
        m = Image.new("L", (cw, ch), 0)
        ImageDraw.Draw(m).text((px, base), c, font=use, fill=255, anchor="ls")
        if narrow != 1.0:
            m = m.resize((round(cw * narrow), ch), Image.LANCZOS)
            if use is not font:
                # The resampling rings faintly beside the ink; at one texel a point
                # that haze would count as ink and space a letter that stands in
                # wider than its twins.
                m = m.point(lambda v: 0 if v < HAZE else v)
        yield c, m, base


def cap_top_of(font_file, px):
    font = ImageFont.truetype(font_file, px)
    m = Image.new("L", (px * 3, px * 3), 0)
    ImageDraw.Draw(m).text((px, px * 2), "H", font=font, fill=255, anchor="ls")
    return m.getbbox()[1]


# ----------------------------------------------------------- LED glyphs

LED = {
    "0": ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    "1": "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    "2": ".###.|#...#|....#|...#.|..#..|.#...|#####",
    "3": "#####|...#.|..#..|...#.|....#|#...#|.###.",
    "4": "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    "5": "#####|#....|####.|....#|....#|#...#|.###.",
    "6": "..##.|.#...|#....|####.|#...#|#...#|.###.",
    "7": "#####|....#|...#.|..#..|.#...|.#...|.#...",
    "8": ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    "9": ".###.|#...#|#...#|.####|....#|...#.|.##..",
    "A": ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    "a": ".....|.....|.###.|....#|.####|#...#|.####",
    "B": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "C": ".###.|#...#|#....|#....|#....|#...#|.###.",
    "D": "###..|#..#.|#...#|#...#|#...#|#..#.|###..",
    "E": "#####|#....|#....|####.|#....|#....|#####",
    "F": "#####|#....|#....|####.|#....|#....|#....",
    "G": ".###.|#...#|#....|#.###|#...#|#...#|.####",
    "H": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "I": "###|.#.|.#.|.#.|.#.|.#.|###",
    "J": "..###|...#.|...#.|...#.|...#.|#..#.|.##..",
    "K": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    "L": "#....|#....|#....|#....|#....|#....|#####",
    "M": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    "N": "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",
    "O": ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    "o": ".....|.....|.###.|#...#|#...#|#...#|.###.",
    "P": "####.|#...#|#...#|####.|#....|#....|#....",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    "R": "####.|#...#|#...#|####.|#.#..|#..#.|#...#",
    "S": ".####|#....|#....|.###.|....#|....#|####.",
    "T": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "U": "#...#|#...#|#...#|#...#|#...#|#...#|.###.",
    "u": ".....|.....|#...#|#...#|#...#|#..##|.##.#",
    "V": "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",
    "W": "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",
    "X": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Y": "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",
    "Z": "#####|....#|...#.|..#..|.#...|#....|#####",
    "'": ".#|.#|#.|..|..|..|..",
    "*": ".....|..#..|#.#.#|.###.|#.#.#|..#..|.....",
    "@": ".###.|#...#|#.###|#.#.#|#.###|#....|.###.",
    "(": "..#|.#.|#..|#..|#..|.#.|..#",
    ")": "#..|.#.|..#|..#|..#|.#.|#..",
    ":": "..|##|##|..|##|##|..",
    ",": "..|..|..|..|##|.#|#.",
    "$": "..#..|.####|#.#..|.###.|..#.#|####.|..#..",
    ".": "..|..|..|..|..|##|##",
    "!": "#|#|#|#|#|.|#",
    "-": "....|....|....|####|....|....|....",
    "%": "##...|##..#|...#.|..#..|.#...|#..##|...##",
    "+": ".....|..#..|..#..|#####|..#..|..#..|.....",
    "?": ".###.|#...#|....#|...#.|..#..|.....|..#..",
    ";": "..|##|##|..|##|.#|#.",
    "#": ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#.",
    "/": "....#|....#|...#.|..#..|.#...|#....|#....",
    "_": ".....|.....|.....|.....|.....|.....|#####",
}

# Letters beyond ASCII: shapes of their own; the Greek and Cyrillic capitals that look
# as a Latin one does, drawn as it; and accented letters, their base letter with its
# mark above (a row clear of it) or below.
LED_SHAPES = {
    "Æ": ".####|#.#..|#.#..|#####|#.#..|#.#..|#.###",
    "Œ": ".####|#.#..|#.#..|#.###|#.#..|#.#..|.####",
    "Ø": ".####|#..##|#.#.#|#.#.#|#.#.#|##..#|####.",
    "Þ": "#....|####.|#...#|#...#|####.|#....|#....",
    "Đ": ".###..|.#..#.|.#...#|####.#|.#...#|.#..#.|.###..",
    "Ħ": "#...#|#####|#...#|#####|#...#|#...#|#...#",
    "Ŧ": "#####|..#..|..#..|.###.|..#..|..#..|..#..",
    "Ł": ".#...|.#...|.#.#.|.##..|##...|.#...|.####",
    "Ŀ": "#....|#....|#....|#..#.|#....|#....|#####",
    "Ľ": "#..#.|#..#.|#....|#....|#....|#....|#####",
    "Ĳ": "###.###|.#...#.|.#...#.|.#...#.|.#...#.|.#.#.#.|###.#..",
    "Ŋ": "#...#|##..#|#.#.#|#..##|#...#|#...#|#..##",
    "\u1E9E": ".###.|#...#|#..#.|#.#..|#..#.|#...#|#.##.",
    "¡": "#|.|#|#|#|#|#",
    "¿": "..#..|.....|..#..|.#...|#....|#...#|.###.",
    "«": "......|..#..#|.#..#.|#..#..|.#..#.|..#..#|......",
    "»": "......|#..#..|.#..#.|..#..#|.#..#.|#..#..|......",
    "\u2018": "#.|.#|.#|..|..|..|..",
    "\u2019": ".#|.#|#.|..|..|..|..",
    "\u201C": "#..#.|.#..#|.#..#|.....|.....|.....|.....",
    "\u201D": ".#..#|.#..#|#..#.|.....|.....|.....|.....",
    "\u2013": ".....|.....|.....|#####|.....|.....|.....",
    "\u2014": ".......|.......|.......|#######|.......|.......|.......",
    "\u2026": "........|........|........|........|........|##.##.##|##.##.##",
    "Γ": "#####|#....|#....|#....|#....|#....|#....",
    "Δ": "..#..|..#..|.#.#.|.#.#.|#...#|#...#|#####",
    "Θ": ".###.|#...#|#...#|#.#.#|#...#|#...#|.###.",
    "Λ": "..#..|..#..|.#.#.|.#.#.|#...#|#...#|#...#",
    "Ξ": "#####|.....|.....|.###.|.....|.....|#####",
    "Π": "#####|#...#|#...#|#...#|#...#|#...#|#...#",
    "Σ": "#####|#....|.#...|..#..|.#...|#....|#####",
    "Φ": "..#..|.###.|#.#.#|#.#.#|#.#.#|.###.|..#..",
    "Ψ": "#.#.#|#.#.#|#.#.#|.###.|..#..|..#..|..#..",
    "Ω": ".###.|#...#|#...#|#...#|.#.#.|.#.#.|##.##",
    "Б": "#####|#....|#....|####.|#...#|#...#|####.",
    "Г": "#####|#....|#....|#....|#....|#....|#....",
    "Д": "..##..|.#.#..|.#.#..|.#.#..|#..#..|######|#....#",
    "Ж": "#.#.#|#.#.#|.###.|..#..|.###.|#.#.#|#.#.#",
    "З": ".###.|#...#|....#|..##.|....#|#...#|.###.",
    "И": "#...#|#...#|#..##|#.#.#|##..#|#...#|#...#",
    "Л": "..###|.#..#|.#..#|.#..#|.#..#|.#..#|#...#",
    "П": "#####|#...#|#...#|#...#|#...#|#...#|#...#",
    "У": "#...#|#...#|#...#|.####|....#|#...#|.###.",
    "Ф": "..#..|.###.|#.#.#|#.#.#|.###.|..#..|..#..",
    "Ц": "#..#.|#..#.|#..#.|#..#.|#..#.|#####|....#",
    "Ч": "#...#|#...#|#...#|.####|....#|....#|....#",
    "Ш": "#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#.#.#|#####",
    "Щ": "#.#.#.|#.#.#.|#.#.#.|#.#.#.|#.#.#.|######|.....#",
    "Ъ": "##...|.#...|.#...|.###.|.#..#|.#..#|.###.",
    "Ы": "#...#|#...#|#...#|###.#|#.#.#|#.#.#|###.#",
    "Ь": "#....|#....|#....|####.|#...#|#...#|####.",
    "Э": ".###.|#...#|....#|..###|....#|#...#|.###.",
    "Ю": "#..#.|#.#.#|#.#.#|###.#|#.#.#|#.#.#|#..#.",
    "Я": ".####|#...#|#...#|.####|..#.#|.#..#|#...#",
    "Є": ".###.|#...#|#....|###..|#....|#...#|.###.",
    "Ђ": "#####|..#..|..#..|..###|..#.#|..#.#|..#.#",
    "Ћ": "###..|.#...|.#...|.###.|.#..#|.#..#|.#..#",
    "Љ": ".##...|#.#...|#.#...|#.###.|#.#..#|#.#..#|#.###.",
    "Њ": "#.#...|#.#...|#.#...|#####.|#.#..#|#.#..#|#.###.",
    "Џ": "#...#|#...#|#...#|#...#|#...#|#####|..#..",
}
LED_LOOKALIKE = dict(zip("ΑΒΕΖΗΙΚΜΝΟΡΤΥΧАВЕКМНОРСТХЅІЈÐ", "ABEZHIKMNOPTYXABEKMHOPCTXSIJĐ"))
LED_MARKS = {  # combining mark: (above?, rows)
    "0300": (True, ".#...|..#.."),
    "0301": (True, "...#.|..#.."),
    "0302": (True, "..#..|.#.#."),
    "0303": (True, ".##.#|#.##."),
    "0304": (True, ".###."),
    "0306": (True, "#...#|.###."),
    "0307": (True, "..#.."),
    "0308": (True, ".#.#."),
    "030A": (True, "..#..|.#.#.|..#.."),
    "030B": (True, "..#.#|.#.#."),
    "030C": (True, ".#.#.|..#.."),
    "0327": (False, "..#..|.##.."),
    "0328": (False, "...#.|....#"),
}


def led_rows(c):
    """The rows of a character's dots and the row of the first (0 is the cap
    line, negative above it)."""
    if c in LED:
        return LED[c].split("|"), 0
    if c in LED_SHAPES:
        return LED_SHAPES[c].split("|"), 0
    if c in LED_LOOKALIKE:
        return led_rows(LED_LOOKALIKE[c])
    base, mark = unicodedata.decomposition(c).split()
    rows, top = led_rows(chr(int(base, 16)))
    above, pattern = LED_MARKS[mark]
    marks = pattern.split("|")
    lit = [k for row in marks for k, bit in enumerate(row) if bit == "#"]
    marks = [row[min(lit):max(lit) + 1] for row in marks]
    mw, bw = len(marks[0]), len(rows[0])
    # An ogonek hangs from the right foot; every other mark is centred.
    at = bw - mw if mark == "0328" else (bw - mw + 1) // 2
    pad = max(0, -at)
    width = max(bw + 2 * pad, at + pad + mw)
    rows = ["." * pad + r + "." * (width - bw - pad) for r in rows]
    marks = ["." * (at + pad) + r + "." * (width - mw - at - pad) for r in marks]
    if above:
        return marks + ["." * width] + rows, top - len(marks) - 1
    return rows + marks, top


for _c in CHARS:
    _rows, _ = led_rows(_c)
    assert len(_rows) >= 7 and len(set(map(len, _rows))) == 1, _c

LED_PITCH = 6 * D
LED_R = 2.65 * D


LED_TOP = 40 * D


def led_dot_sprite():
    ss = 8
    n = LED_PITCH * ss
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    px = img.load()
    cx = cy = n / 2
    for y in range(n):
        for x in range(n):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) / (LED_R * ss)
            if d > 1:
                continue
            # white-hot core, orange body, deeper rim
            if d < 0.35:
                c = (255, 246, 200)
            elif d < 0.75:
                t = (d - 0.35) / 0.4
                c = (255, round(246 - 100 * t), round(200 - 170 * t))
            else:
                t = (d - 0.75) / 0.25
                c = (round(255 - 30 * t), round(146 - 56 * t), round(30 - 20 * t))
            px[x, y] = c + (255,)
    return img.resize((LED_PITCH, LED_PITCH), Image.BOX)


def led_cells():
    dot = led_dot_sprite()
    cw, ch = 80 * D, 140 * D
    top = LED_TOP                # y of the first dot row's sprite
    for c in CHARS:
        rows, first = led_rows(c)
        width = len(rows[0])
        x0 = (cw - width * LED_PITCH) // 2
        dots = Image.new("RGBA", (cw, ch), (0, 0, 0, 0))
        for r, row in enumerate(rows):
            for k, bit in enumerate(row):
                if bit == "#":
                    dots.alpha_composite(dot, (x0 + k * LED_PITCH,
                                               top + (first + r) * LED_PITCH))
        yield c, dots, top + 7 * LED_PITCH


def style_led(dots):
    a = dots.getchannel("A")
    glow = dilate(a, D).filter(ImageFilter.GaussianBlur(2.2 * D))
    out = Image.new("RGBA", dots.size, (0, 0, 0, 0))
    out = Image.alpha_composite(out, layer((255, 96, 0, 210), glow))
    return Image.alpha_composite(out, dots)


# ------------------------------------------------------------ assembly

def up(v):
    """v rounded up to a whole multiple of DENSITY."""
    return -(-v // D) * D


def cut_1x(ink, line_mid, off, margin):
    """Size (w, h) of a glyph's rectangle drawn at one texel a point: ink
    plus margins, symmetric in height about line_mid + off.  The sheets at
    DENSITY keep these sizes in points, so every text lays out as before."""
    ml, mr, mv = margin
    l, t, r, b = ink
    centre = line_mid + off
    half = max(centre - (t - mv), (b + mv) - centre)
    return r - l + ml + mr, 2 * half


def cut(ink, line_mid, off, size):
    """Rectangle of the cell for one glyph, `size` points large: centred
    across on the ink, symmetric in height about line_mid + off (off in
    points), its sides multiples of DENSITY."""
    l, t, r, b = ink
    w, h = size[0] * D, size[1] * D
    centre = line_mid + off * D
    left = round((l + r - w) / 2)
    return (left, centre - h // 2, left + w, centre + h // 2)


def pack(glyphs, sheet_w):
    """Places in rows, every corner on a multiple of DENSITY, with two
    points of clear space between glyphs."""
    gap = 2 * D
    x = y = D
    row_h = 0
    places = []
    for img in glyphs:
        w, h = img.size
        if x + w + D > sheet_w:
            x, y = D, y + row_h + gap
            row_h = 0
        places.append((x, y))
        x += w + gap
        row_h = max(row_h, h)
    height = y + row_h + D
    height = -(-height // (8 * D)) * 8 * D
    return places, height


def settle(img, soft=8, solid=4):
    """Rounds the alpha and colour of see-through texels (glows, halos, the
    outer edge of outlines) to multiples of `soft`, and the colour of solid
    ones to multiples of `solid`: no eye tells the difference at the sizes
    the game draws them, and the sheets pack to half the size, which the
    browser's first visit needs."""
    r, g, b, a = img.split()
    see_through = a.point(lambda v: 255 if v < 255 else 0)

    def rounded(ch, step, top=255):
        return ch.point(lambda v: min(top, (v + step // 2) // step * step))
    out = [Image.composite(rounded(ch, soft), rounded(ch, solid), see_through)
           for ch in (r, g, b)]
    alpha = Image.composite(rounded(a, soft, 255 - soft), a, see_through)
    return Image.merge("RGBA", out + [alpha])


def build(name, cells, style, margin, size_hint):
    offsets = OFFSETS[name]
    glyphs = []
    cap = 0
    for c, cell, cap_top, base, ink, ref in cells:
        if c == "H":
            cap = base - cap_top
        styled = settle(style(cell, cap_top, base))
        mid = (cap_top + base) // 2
        off = offsets.get(c, 0)
        r_ink, r_cap_top, r_base = ref
        size = cut_1x(r_ink, (r_cap_top + r_base) // 2, off, margin)
        box = cut(ink, mid, off, size)
        glyphs.append(styled.crop(box))
    # A letter drawn exactly as another (a Cyrillic or Greek capital as its Latin
    # twin) shares its place on the sheet.
    first = {}
    for g in glyphs:
        first.setdefault((g.size, g.tobytes()), g)
    unique = list(first.values())
    # Today's glyphs keep their places; the rest go tallest first, so a row of
    # accented capitals is not as tall as the tallest of a mixed row.
    plain = [first[(g.size, g.tobytes())] for c, g in zip(CHARS, glyphs) if c in ASCII_CHARS]
    plain = list(dict.fromkeys(map(id, plain)))
    by_id = {id(g): g for g in unique}
    rest = sorted((g for g in unique if id(g) not in plain), key=lambda g: -g.size[1])
    unique = [by_id[i] for i in plain] + rest
    sheet_w = 512 * D
    spots, sheet_h = pack(unique, sheet_w)
    at = {id(g): p for g, p in zip(unique, spots)}
    places = [at[id(first[(g.size, g.tobytes())])] for g in glyphs]
    sheet = Image.new("RGBA", (sheet_w, sheet_h), (0, 0, 0, 0))
    for g, p in zip(unique, spots):
        sheet.alpha_composite(g, p)
    save_png(sheet, "fonts", name + ".png")
    # Marks above and below a capital reach into the gap between lines, as in print:
    # the line's height is that of the plain letters.
    line_h = max(g.size[1] for c, g in zip(CHARS, glyphs) if c in ASCII_CHARS)
    # Sizes are in texels; density says how many make a point. capHeight is the
    # capitals' height from the cap line to the baseline, for the game to tell how
    # tall its lettering reads.
    lines = [
        f'info face="{name}" size={size_hint * D} bold=0 italic=0 charset="" '
        f'unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 '
        f'spacing={2 * D},{2 * D} density={D} capHeight={cap}',
        f"common lineHeight={line_h} base={line_h} scaleW={sheet_w} "
        f"scaleH={sheet_h} pages=1 packed=0",
        f'page id=0 file="{name}.png"',
        f"chars count={len(CHARS)}",
    ]
    for c, g, (x, y) in zip(CHARS, glyphs, places):
        w, h = g.size
        lines.append(f"char id={ord(c)} x={x} y={y} width={w} height={h} "
                     f"xoffset=0 yoffset=0 xadvance={w} page=0 chnl=15")
    with open(out_path("fonts", name + ".fnt"), "w", encoding="utf-8",
              newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return {c: (g.size[0] // D, g.size[1] // D) for c, g in zip(CHARS, glyphs)}


# The humanist sans the small lettering takes the letters of Latin Extended-A, Greek
# and Cyrillic from, which its own font lacks.
FALLBACK = f"{FONT_DIR}/noto/NotoSans-Bold.ttf"


def outline_cells(font_file, pt, squash=1.0, fallback=None):
    """The cells at DENSITY, each with its ink, cap line and baseline at one
    texel a point beside it, which sizes its rectangle."""
    cap_top = cap_top_of(font_file, pt * D)
    ref_top = cap_top_of(font_file, pt)
    for (c, m, base), (_, ref, ref_base) in zip(font_cells(font_file, pt * D, squash, fallback),
                                                font_cells(font_file, pt, squash, fallback)):
        yield c, m, cap_top, base, m.getbbox(), (ref.getbbox(), ref_top, ref_base)


def led_font_cells():
    for c, dots, base in led_cells():
        # dots occupy their sprites; the line's middle is row 4's centre. At one
        # texel a point every dot's sprite fills its 6 by 6 cell.
        rows, first = led_rows(c)
        cols = [k for row in rows for k, bit in enumerate(row) if bit == "#"]
        lit = [first + r for r, row in enumerate(rows) if "#" in row]
        x0 = (80 - len(rows[0]) * 6) // 2
        ref = ((x0 + min(cols) * 6, 40 + lit[0] * 6, x0 + (max(cols) + 1) * 6,
                40 + (lit[-1] + 1) * 6), 40, 40 + 7 * 6)
        yield c, dots, LED_TOP, base, dots.getbbox(), ref


def generate():
    sizes = {}
    sizes["font_SmokyGlass_Medium_Gold"] = build(
        "font_SmokyGlass_Medium_Gold",
        outline_cells(f"{FONT_DIR}/dejavu/DejaVuSerifCondensed-Bold.ttf", 35,
                      squash=0.70),
        style_gold_glass, (5, 5, 5), 35)
    sizes["font_LED_Big_Orange"] = build(
        "font_LED_Big_Orange", led_font_cells(),
        lambda cell, t, b: style_led(cell), (4, 4, 4), 42)
    sizes["Small4_Gold"] = build(
        "Small4_Gold",
        outline_cells(f"{FONT_DIR}/adf/GilliusADF-BoldCond.otf", 17, fallback=FALLBACK),
        style_small_gold, (3, 3, 3), 17)
    sizes["Small3_White"] = build(
        "Small3_White",
        outline_cells(f"{FONT_DIR}/adf/GilliusADF-BoldCond.otf", 21, fallback=FALLBACK),
        style_white, (3, 4, 4), 17)
    return sizes


if __name__ == "__main__":
    generate()
