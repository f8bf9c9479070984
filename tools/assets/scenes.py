"""Table, bottle, curtains, backdrops, covers, frames and the splash."""

import random

from PIL import Image

from common import DENSITY, render_svg, save_png

PLUM = "#2a0f3a"
PLUM_DEEP = "#160822"
INDIGO = "#1c1a4e"
GOLD = "#f2c453"
GOLD_DARK = "#9a6a16"


def gold_grad(gid, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="#fff2b8"/>'
            f'<stop offset="0.35" stop-color="#f2c453"/>'
            f'<stop offset="0.55" stop-color="#b87d1c"/>'
            f'<stop offset="0.8" stop-color="#e9b545"/>'
            f'<stop offset="1" stop-color="#8a5a10"/></linearGradient>')


def blur(fid, dev):
    return (f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{dev}"/></filter>')


def bokeh(rng, n, w, h, avoid=None, colours=None, rmin=4, rmax=18,
          amin=0.12, amax=0.35):
    colours = colours or ["#ffd27a", "#ff7fbf", "#9f8cff", "#7fe6ff", "#ffffff"]
    out = []
    while len(out) < n:
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if avoid and avoid(x, y):
            continue
        r = rng.uniform(rmin, rmax)
        c = rng.choice(colours)
        a = rng.uniform(amin, amax)
        out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{c}" '
                   f'fill-opacity="{a:.2f}"/>'
                   f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="none" '
                   f'stroke="{c}" stroke-opacity="{min(1, a * 1.6):.2f}" '
                   f'stroke-width="1"/>')
    return "".join(out)


# ---------------------------------------------------------------- table

def table():
    """bk01.png: the round party table seen from above, drawn 320 x 480."""
    rng = random.Random(101)
    defs = (
        f'<radialGradient id="room" cx="0.5" cy="0.45" r="0.75">'
        f'<stop offset="0" stop-color="#4a1f5e"/><stop offset="0.6" '
        f'stop-color="{PLUM}"/><stop offset="1" stop-color="{PLUM_DEEP}"/>'
        f'</radialGradient>'
        f'<radialGradient id="wood" cx="0.45" cy="0.4" r="0.6">'
        f'<stop offset="0.75" stop-color="#8a4b22"/><stop offset="0.9" '
        f'stop-color="#5e2e12"/><stop offset="1" stop-color="#3a1a08"/>'
        f'</radialGradient>'
        f'<radialGradient id="felt" cx="0.45" cy="0.38" r="0.7">'
        f'<stop offset="0" stop-color="#7a2f7e"/><stop offset="0.7" '
        f'stop-color="#4c1a5a"/><stop offset="1" stop-color="#2e0e3c"/>'
        f'</radialGradient>'
        f'<radialGradient id="spot" cx="0.5" cy="0.5" r="0.5">'
        f'<stop offset="0" stop-color="#ffd9a0" stop-opacity="0.28"/>'
        f'<stop offset="1" stop-color="#ffd9a0" stop-opacity="0"/></radialGradient>'
        + gold_grad("gold") + blur("soft", 6))
    rings = "".join(
        f'<circle cx="160" cy="240" r="{r}" fill="none" stroke="#2a1206" '
        f'stroke-opacity="{rng.uniform(0.15, 0.35):.2f}" '
        f'stroke-width="{rng.uniform(0.5, 1.4):.2f}"/>'
        for r in range(130, 158, 3))
    ticks = "".join(
        f'<circle cx="{160 + 112 * __import__("math").sin(a * 3.14159 / 12):.2f}" '
        f'cy="{240 - 112 * __import__("math").cos(a * 3.14159 / 12):.2f}" r="1.6" '
        f'fill="{GOLD}" fill-opacity="0.55"/>' for a in range(24))
    pattern = "".join(
        f'<path d="M160,240 L{160 + 126 * __import__("math").sin(a * 3.14159 / 8):.2f},'
        f'{240 - 126 * __import__("math").cos(a * 3.14159 / 8):.2f}" '
        f'stroke="#ffffff" stroke-opacity="0.035" stroke-width="14"/>'
        for a in range(0, 16, 2))
    body = (
        f'<rect width="320" height="480" fill="url(#room)"/>'
        f'{bokeh(rng, 26, 320, 480, avoid=lambda x, y: (x - 160) ** 2 + (y - 240) ** 2 < 175 ** 2, rmax=10, amax=0.18)}'
        f'<circle cx="164" cy="248" r="162" fill="#000000" fill-opacity="0.5" '
        f'filter="url(#soft)"/>'
        f'<circle cx="160" cy="240" r="157" fill="url(#wood)"/>{rings}'
        f'<circle cx="160" cy="240" r="157" fill="none" stroke="#ffcf8a" '
        f'stroke-opacity="0.25" stroke-width="1.5"/>'
        f'<circle cx="160" cy="240" r="129" fill="url(#gold)"/>'
        f'<circle cx="160" cy="240" r="125" fill="url(#felt)"/>{pattern}'
        f'<circle cx="160" cy="240" r="112" fill="none" stroke="{GOLD}" '
        f'stroke-opacity="0.35" stroke-width="0.8"/>{ticks}'
        f'<circle cx="160" cy="240" r="44" fill="none" stroke="{GOLD}" '
        f'stroke-opacity="0.25" stroke-width="0.8"/>'
        f'<circle cx="160" cy="200" r="170" fill="url(#spot)"/>')
    return render_svg(640, 960, body, defs, view="0 0 320 480")


# --------------------------------------------------------------- bottle

BOTTLE_W, BOTTLE_H = 120, 300
# At the table's 0.6 the bottle may reach 70 points from its centre, so that it
# covers no more than the inner end of a name label (labels start at radius 100):
# every visible pixel lies within 116 pixels of the canvas centre (60, 150).
BOTTLE_REACH = 116


def bottle_svg():
    """Green glass bottle, neck (the pointing end) at the top, 231 of the
    canvas's 300 pixels long and centred on it."""
    defs = (
        '<linearGradient id="glass" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#0b3a1c"/><stop offset="0.18" '
        'stop-color="#1f7a3c"/><stop offset="0.42" stop-color="#4fc46e"/>'
        '<stop offset="0.62" stop-color="#2a9a4c"/><stop offset="0.9" '
        'stop-color="#0e4d24"/><stop offset="1" stop-color="#07301a"/>'
        '</linearGradient>'
        '<linearGradient id="shine" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.85"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.15"/></linearGradient>'
        '<linearGradient id="label" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#b8945a"/><stop offset="0.4" '
        'stop-color="#fff3d0"/><stop offset="1" stop-color="#a5804a"/></linearGradient>'
        + gold_grad("gold", vertical=False))
    # A long slim neck against a broad body keeps the pointing end plain to see
    # even though the bottle is short; the base is rounded so its corners stay
    # inside the reach when the bottle turns.
    outline = ("M50,46 L70,46 L70.5,60 C71,76 72,90 73,100 C75,114 96,118 96,142 "
               "L96,248 C96,259 82,263 60,263 C38,263 24,259 24,248 "
               "L24,142 C24,118 45,114 47,100 C48,90 49,76 49.5,60 Z")
    body = (
        f'<path d="{outline}" fill="url(#glass)" stroke="#052412" stroke-width="2"/>'
        # lip of the neck
        f'<rect x="46" y="36" width="28" height="13" rx="4.5" fill="url(#glass)" '
        f'stroke="#052412" stroke-width="2"/>'
        f'<rect x="49" y="38" width="7" height="9" rx="3" fill="#ffffff" '
        f'fill-opacity="0.5"/>'
        # gold foil band on the neck
        f'<rect x="48.5" y="72" width="23" height="10" fill="url(#gold)"/>'
        # label
        f'<rect x="25" y="164" width="70" height="56" fill="url(#label)"/>'
        f'<rect x="25" y="168" width="70" height="2" fill="{GOLD_DARK}"/>'
        f'<rect x="25" y="214" width="70" height="2" fill="{GOLD_DARK}"/>'
        f'<path d="M60,208 C40,195 43,178 53,178 C57,178 60,181 60,185 '
        f'C60,181 63,178 67,178 C77,178 80,195 60,208 Z" fill="#d8315b"/>'
        # highlights
        f'<path d="M33,146 C34,128 44,121 49,116 L47,121 C42,129 39,138 39,148 '
        f'L39,250 L33,248 Z" fill="url(#shine)"/>'
        f'<rect x="52" y="50" width="4.5" height="48" rx="2.2" fill="#ffffff" '
        f'fill-opacity="0.55"/>'
        f'<rect x="83" y="146" width="5" height="100" rx="2.5" fill="#ffffff" '
        f'fill-opacity="0.16"/>'
        f'<path d="M30,254 Q60,262 90,254" stroke="#9cf0b0" stroke-opacity="0.5" '
        f'stroke-width="2" fill="none"/>')
    return defs, body


def bottle(scale=1):
    defs, body = bottle_svg()
    return render_svg(BOTTLE_W * scale, BOTTLE_H * scale, body, defs,
                      view=f"0 0 {BOTTLE_W} {BOTTLE_H}")


# ------------------------------------------------------------- curtains

def curtain_left():
    """cw1.png: left velvet curtain, 160 x 399; its inner edge is on the
    right, where it meets the other curtain."""
    rng = random.Random(7)
    stops = []
    n = 9
    for k in range(n + 1):
        t = k / n
        stops.append(f'<stop offset="{t:.3f}" stop-color="#5a0710"/>')
        stops.append(f'<stop offset="{min(1, t + 0.5 / n):.3f}" '
                     f'stop-color="{rng.choice(["#d4283a", "#c81e32", "#e0364a"])}"/>')
    defs = (
        '<linearGradient id="folds" x1="0" y1="0" x2="1" y2="0">'
        + "".join(stops[:-1]) + '</linearGradient>'
        '<linearGradient id="shade" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#000000" stop-opacity="0.45"/>'
        '<stop offset="0.25" stop-color="#000000" stop-opacity="0"/>'
        '<stop offset="0.8" stop-color="#000000" stop-opacity="0.1"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.5"/></linearGradient>'
        '<linearGradient id="sheen" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="0.7" stop-color="#ffffff" stop-opacity="0"/>'
        '<stop offset="0.92" stop-color="#ffb0b8" stop-opacity="0.22"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
        + gold_grad("gold") + gold_grad("goldh", vertical=False))
    fringe = "".join(
        f'<rect x="{x}" y="384" width="2.2" height="{rng.uniform(10, 15):.1f}" '
        f'fill="url(#gold)"/>' for x in range(0, 160, 3))
    body = (
        f'<rect width="160" height="399" fill="url(#folds)"/>'
        f'<rect width="160" height="399" fill="url(#sheen)"/>'
        f'<rect width="160" height="399" fill="url(#shade)"/>'
        # valance band at the top
        f'<path d="M0,0 L160,0 L160,22 Q120,34 80,24 Q40,34 0,22 Z" fill="#8e0f1e"/>'
        f'<path d="M0,22 Q40,34 80,24 Q120,34 160,22" stroke="url(#goldh)" '
        f'stroke-width="3" fill="none"/>'
        # gold braid down the meeting edge
        f'<rect x="152" y="0" width="8" height="386" fill="url(#goldh)"/>'
        f'<rect x="154" y="0" width="1.5" height="386" fill="#fff2b8" '
        f'fill-opacity="0.7"/>'
        # hem and fringe
        f'<rect x="0" y="378" width="160" height="7" fill="url(#goldh)"/>'
        f'{fringe}')
    return render_svg(160, 399, body, defs)


# ------------------------------------------------------------ backdrops

BG2_W, BG2_H = 440, 540


def party_lights():
    """background2.png: the party light over the table.  Mostly see-through
    in the middle so the table shows; darker and busier towards the edges.
    It is larger than the screen so that the copy drawn at 1.25 and swaying
    12 degrees about its centre still covers every corner of the screen."""
    rng = random.Random(2)
    w, h = BG2_W, BG2_H
    defs = (
        f'<radialGradient id="vig" cx="{160 / w:.4f}" cy="{240 / h:.4f}" '
        f'r="0.62" gradientUnits="objectBoundingBox">'
        f'<stop offset="0.42" stop-color="{PLUM_DEEP}" stop-opacity="0"/>'
        f'<stop offset="0.75" stop-color="{PLUM_DEEP}" stop-opacity="0.55"/>'
        f'<stop offset="1" stop-color="#0a0414" stop-opacity="0.9"/></radialGradient>'
        '<linearGradient id="beamGold" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffd890" stop-opacity="0.38"/>'
        '<stop offset="1" stop-color="#ffd890" stop-opacity="0"/></linearGradient>'
        '<linearGradient id="beamPink" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ff6fb8" stop-opacity="0.32"/>'
        '<stop offset="1" stop-color="#ff6fb8" stop-opacity="0"/></linearGradient>'
        '<linearGradient id="beamBlue" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#7f8cff" stop-opacity="0.32"/>'
        '<stop offset="1" stop-color="#7f8cff" stop-opacity="0"/></linearGradient>'
        + blur("b8", 8) + blur("b3", 2.5))
    beams = (
        '<g filter="url(#b8)">'
        '<path d="M-10,-10 L40,-10 L230,520 L120,540 Z" fill="url(#beamPink)"/>'
        '<path d="M140,-10 L190,-10 L260,540 L90,540 Z" fill="url(#beamGold)"/>'
        '<path d="M300,-10 L350,-10 L250,540 L130,520 Z" fill="url(#beamBlue)"/>'
        '</g>')
    lamps = "".join(
        f'<circle cx="{x}" cy="4" r="{r}" fill="{c}" fill-opacity="0.85" '
        f'filter="url(#b3)"/>'
        for x, r, c in [(15, 9, "#ff9ad0"), (165, 10, "#ffe2a8"),
                        (325, 9, "#b0b8ff")])
    garland = []
    for k in range(15):
        x = 8 + k * 22
        y = 18 + 10 * __import__("math").sin(k * 0.9) + (k % 2) * 4
        c = ["#ffd27a", "#ff6fa8", "#7fe6ff", "#b78cff"][k % 4]
        garland.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="7" fill="{c}" '
                       f'fill-opacity="0.35" filter="url(#b3)"/>'
                       f'<circle cx="{x:.1f}" cy="{y:.1f}" r="2.6" fill="#fffbe8"/>')
    sparkles = []
    for _ in range(40):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if (x - 160) ** 2 + (y - 240) ** 2 < 150 ** 2:
            continue
        s = rng.uniform(2, 5)
        sparkles.append(
            f'<path d="M{x:.1f},{y - s:.1f} L{x + s * 0.25:.1f},{y:.1f} '
            f'L{x:.1f},{y + s:.1f} L{x - s * 0.25:.1f},{y:.1f} Z M{x - s:.1f},{y:.1f} '
            f'L{x:.1f},{y + s * 0.25:.1f} L{x + s:.1f},{y:.1f} '
            f'L{x:.1f},{y - s * 0.25:.1f} Z" fill="#fff4d0" '
            f'fill-opacity="{rng.uniform(0.4, 0.9):.2f}"/>')
    body = (
        f'<rect width="{w}" height="{h}" fill="url(#vig)"/>{beams}'
        f'{bokeh(rng, 60, w, h, avoid=lambda x, y: (x - 160) ** 2 + (y - 240) ** 2 < 165 ** 2, rmin=5, rmax=22, amin=0.08, amax=0.28)}'
        f'{lamps}{"".join(garland)}{"".join(sparkles)}')
    return render_svg(w, h, body, defs)


LB = 1280
HOLE_W, HOLE_H = 480, 320


def letterbox_cover():
    """lbcov.png: the frame around the game for wide or tall screens.  The
    game turns it 90 degrees and centres it, so the see-through hole here is
    480 wide and 320 tall; after turning it lies exactly over the screen."""
    hx, hy = (LB - HOLE_W) // 2, (LB - HOLE_H) // 2
    defs = (
        '<pattern id="damask" width="40" height="40" patternUnits="userSpaceOnUse">'
        f'<rect width="40" height="40" fill="{PLUM}"/>'
        '<path d="M20,4 L36,20 L20,36 L4,20 Z" fill="none" stroke="#4a2160" '
        'stroke-width="1.5"/>'
        '<circle cx="20" cy="20" r="3" fill="#5c2a74"/>'
        f'<circle cx="0" cy="0" r="2" fill="{GOLD}" fill-opacity="0.45"/>'
        f'<circle cx="40" cy="0" r="2" fill="{GOLD}" fill-opacity="0.45"/>'
        f'<circle cx="0" cy="40" r="2" fill="{GOLD}" fill-opacity="0.45"/>'
        f'<circle cx="40" cy="40" r="2" fill="{GOLD}" fill-opacity="0.45"/>'
        '</pattern>'
        f'<radialGradient id="dim" cx="0.5" cy="0.5" r="0.7">'
        f'<stop offset="0.3" stop-color="#000000" stop-opacity="0"/>'
        f'<stop offset="1" stop-color="#000000" stop-opacity="0.55"/></radialGradient>'
        + gold_grad("gold"))
    frame = (
        f'<rect x="{hx - 14}" y="{hy - 14}" width="{HOLE_W + 28}" '
        f'height="{HOLE_H + 28}" rx="6" fill="none" stroke="#0a0410" '
        f'stroke-opacity="0.7" stroke-width="10"/>'
        f'<rect x="{hx - 8}" y="{hy - 8}" width="{HOLE_W + 16}" '
        f'height="{HOLE_H + 16}" rx="4" fill="none" stroke="url(#gold)" '
        f'stroke-width="6"/>'
        f'<rect x="{hx - 18}" y="{hy - 18}" width="{HOLE_W + 36}" '
        f'height="{HOLE_H + 36}" rx="8" fill="none" stroke="{GOLD}" '
        f'stroke-opacity="0.6" stroke-width="1.5"/>')
    corners = "".join(
        f'<circle cx="{x}" cy="{y}" r="9" fill="url(#gold)" stroke="#5a3a08"/>'
        for x in (hx - 8, hx + HOLE_W + 8) for y in (hy - 8, hy + HOLE_H + 8))
    body = (f'<rect width="{LB}" height="{LB}" fill="url(#damask)"/>'
            f'<rect width="{LB}" height="{LB}" fill="url(#dim)"/>{frame}{corners}')
    img = render_svg(LB, LB, body, defs)
    hole = Image.new("RGBA", (HOLE_W, HOLE_H), (0, 0, 0, 0))
    img.paste(hole, (hx, hy))
    return img


TAB_W, TAB_H = 720, 480


def tabletop():
    """tabe1.png: wooden party tabletop, landscape.  Shown both turned and
    not turned at its own size, so it covers the screen either way."""
    rng = random.Random(31)
    planks = []
    ph = 60
    for k in range(TAB_H // ph):
        tone = rng.choice(["#7a4220", "#84492a", "#6e3a1a", "#8c5030"])
        planks.append(f'<rect x="0" y="{k * ph}" width="{TAB_W}" height="{ph}" '
                      f'fill="{tone}"/>')
        for _ in range(6):
            y = k * ph + rng.uniform(6, ph - 6)
            planks.append(
                f'<path d="M0,{y:.1f} C{TAB_W * 0.3:.0f},{y + rng.uniform(-5, 5):.1f} '
                f'{TAB_W * 0.6:.0f},{y + rng.uniform(-5, 5):.1f} {TAB_W},{y:.1f}" '
                f'stroke="#3a1a08" stroke-opacity="{rng.uniform(0.15, 0.35):.2f}" '
                f'stroke-width="{rng.uniform(0.6, 1.6):.1f}" fill="none"/>')
        planks.append(f'<rect x="0" y="{k * ph}" width="{TAB_W}" height="2" '
                      f'fill="#2a1004" fill-opacity="0.6"/>')
        planks.append(f'<rect x="0" y="{k * ph + 2}" width="{TAB_W}" height="1" '
                      f'fill="#ffcf9a" fill-opacity="0.18"/>')
        knot_x = rng.uniform(40, TAB_W - 40)
        planks.append(f'<ellipse cx="{knot_x:.0f}" cy="{k * ph + ph / 2:.0f}" '
                      f'rx="14" ry="5" fill="none" stroke="#3a1a08" '
                      f'stroke-opacity="0.35" stroke-width="1.2"/>')
    confetti = []
    for _ in range(70):
        x, y = rng.uniform(0, TAB_W), rng.uniform(0, TAB_H)
        c = rng.choice(["#ffd34d", "#ff5c8a", "#5ce1ff", "#b98cff", "#7dff9a"])
        a = rng.uniform(0, 180)
        confetti.append(f'<rect x="{x:.0f}" y="{y:.0f}" width="7" height="3" '
                        f'fill="{c}" transform="rotate({a:.0f} {x:.0f} {y:.0f})"/>')
    defs = (
        '<radialGradient id="lamp" cx="0.5" cy="0.5" r="0.6">'
        '<stop offset="0" stop-color="#ffd9a0" stop-opacity="0.3"/>'
        '<stop offset="0.6" stop-color="#000000" stop-opacity="0.1"/>'
        '<stop offset="1" stop-color="#12040f" stop-opacity="0.7"/></radialGradient>'
        + blur("b6", 6) + gold_grad("gold"))
    runner = (f'<rect x="0" y="{TAB_H / 2 - 70}" width="{TAB_W}" height="140" '
              f'fill="#4c1a5a" fill-opacity="0.92"/>'
              f'<rect x="0" y="{TAB_H / 2 - 64}" width="{TAB_W}" height="2" '
              f'fill="{GOLD}" fill-opacity="0.7"/>'
              f'<rect x="0" y="{TAB_H / 2 + 62}" width="{TAB_W}" height="2" '
              f'fill="{GOLD}" fill-opacity="0.7"/>')
    cups = "".join(
        f'<circle cx="{x}" cy="{y}" r="26" fill="#000000" fill-opacity="0.35" '
        f'filter="url(#b6)"/><circle cx="{x}" cy="{y}" r="22" fill="{c}"/>'
        f'<circle cx="{x}" cy="{y}" r="17" fill="#3a0a12"/>'
        f'<circle cx="{x - 5}" cy="{y - 5}" r="5" fill="#ffffff" fill-opacity="0.3"/>'
        for x, y, c in [(90, 70, "#e8384f"), (640, 410, "#3b6fd6"),
                        (620, 64, "#e8384f"), (110, 420, "#27b39b")])
    candles = "".join(
        f'<circle cx="{x}" cy="{y}" r="40" fill="#ffb347" fill-opacity="0.25" '
        f'filter="url(#b6)"/><circle cx="{x}" cy="{y}" r="12" fill="#fff4d8"/>'
        f'<circle cx="{x}" cy="{y}" r="4" fill="#ff9a2a"/>'
        for x, y in [(250, 110), (470, 370)])
    body = (f'{"".join(planks)}{runner}{"".join(confetti)}{cups}{candles}'
            f'<rect width="{TAB_W}" height="{TAB_H}" fill="url(#lamp)"/>')
    return render_svg(TAB_W, TAB_H, body, defs)


MAP_W, MAP_H = 540, 360

LANDS = [
    [(-168, 65), (-140, 70), (-95, 72), (-80, 64), (-62, 56), (-66, 45),
     (-80, 31), (-81, 25), (-97, 18), (-88, 15), (-84, 9), (-78, 8), (-92, 14),
     (-105, 20), (-117, 32), (-125, 45), (-132, 56), (-150, 60)],
    [(-80, 10), (-60, 10), (-35, -5), (-40, -22), (-58, -38), (-68, -55),
     (-75, -45), (-72, -20), (-81, -5)],
    [(-10, 36), (0, 43), (-5, 48), (5, 53), (8, 58), (5, 62), (20, 70),
     (30, 70), (40, 66), (45, 50), (30, 45), (25, 36), (12, 38)],
    [(-17, 15), (-10, 30), (10, 37), (32, 31), (43, 12), (51, 11), (40, -5),
     (35, -25), (20, -35), (12, -18), (10, -2), (-8, 5)],
    [(40, 66), (70, 73), (110, 77), (140, 72), (180, 68), (160, 58), (142, 50),
     (130, 40), (122, 30), (110, 20), (105, 10), (100, 2), (95, 15), (80, 8),
     (72, 20), (60, 25), (50, 28), (45, 40), (45, 50)],
    [(114, -22), (130, -12), (142, -11), (153, -27), (146, -39), (135, -34),
     (115, -34)],
    [(-55, 60), (-40, 60), (-20, 70), (-25, 82), (-60, 80), (-70, 76)],
    [(-5, 50), (2, 52), (-3, 58), (-7, 56)],
    [(130, 31), (141, 36), (142, 44), (136, 38)],
    [(44, -14), (50, -16), (47, -25), (43, -22)],
]


def world_map():
    """worldmp2.png: a night-blue world map with gold graticule and
    glowing party spots.  Landscape; the game shows it turned."""
    lon0, lat0, lat1 = -180, 84, -62
    sx = MAP_W / 360
    sy = MAP_H / (lat0 - lat1)

    def pt(lon, lat):
        return (lon - lon0) * sx, (lat0 - lat) * sy

    lands = []
    for poly in LANDS:
        d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in (pt(*p) for p in poly)) + "Z"
        lands.append(d)
    grid = []
    for lon in range(-180, 181, 30):
        x, _ = pt(lon, 0)
        grid.append(f'<path d="M{x:.1f},0 L{x:.1f},{MAP_H}"/>')
    for lat in range(-60, 90, 20):
        _, y = pt(0, lat)
        grid.append(f'<path d="M0,{y:.1f} L{MAP_W},{y:.1f}"/>')
    spots = "".join(
        f'<circle cx="{pt(lo, la)[0]:.1f}" cy="{pt(lo, la)[1]:.1f}" r="7" '
        f'fill="#ff5ca8" fill-opacity="0.35" filter="url(#b3)"/>'
        f'<circle cx="{pt(lo, la)[0]:.1f}" cy="{pt(lo, la)[1]:.1f}" r="2.4" '
        f'fill="#ffe6f2"/>'
        for lo, la in [(-74, 41), (-118, 34), (-43, -23), (2, 49), (13, 52),
                       (37, 56), (31, 30), (77, 28), (121, 31), (139, 36),
                       (151, -34), (28, -26), (-99, 19), (103, 1)])
    defs = (
        '<radialGradient id="sea" cx="0.5" cy="0.5" r="0.7">'
        f'<stop offset="0" stop-color="#2b2a72"/><stop offset="0.7" '
        f'stop-color="{INDIGO}"/><stop offset="1" stop-color="#0c0a26"/>'
        '</radialGradient>'
        '<linearGradient id="land" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#6b3f8a"/><stop offset="1" '
        'stop-color="#4a2468"/></linearGradient>'
        + blur("b3", 3) + blur("b2", 2))
    body = (
        f'<rect width="{MAP_W}" height="{MAP_H}" fill="url(#sea)"/>'
        f'<g stroke="{GOLD}" stroke-opacity="0.22" stroke-width="0.8">{"".join(grid)}</g>'
        f'<g fill="none" stroke="#d9a6ff" stroke-opacity="0.5" stroke-width="6" '
        f'stroke-linejoin="round" filter="url(#b2)">'
        + "".join(f'<path d="{d}"/>' for d in lands) + '</g>'
        f'<g fill="url(#land)" stroke="{GOLD}" stroke-opacity="0.8" '
        f'stroke-width="1.2" stroke-linejoin="round">'
        + "".join(f'<path d="{d}"/>' for d in lands) + f'</g>{spots}'
        f'<rect x="4" y="4" width="{MAP_W - 8}" height="{MAP_H - 8}" fill="none" '
        f'stroke="{GOLD}" stroke-opacity="0.5" stroke-width="2"/>')
    return render_svg(MAP_W, MAP_H, body, defs)


def emblem():
    """nsb1.png: gold seal with the bottle, shown over the world map."""
    defs_b, body_b = bottle_svg()
    defs = (gold_grad("gold") + gold_grad("goldh", vertical=False)
            + '<radialGradient id="inner" cx="0.45" cy="0.4" r="0.6">'
            '<stop offset="0" stop-color="#5a2474"/><stop offset="1" '
            f'stop-color="{PLUM_DEEP}"/></radialGradient>' + blur("sh", 4)
            + defs_b)
    import math
    stars = "".join(
        f'<path transform="translate({100 + 80 * math.sin(a):.1f} '
        f'{100 - 80 * math.cos(a):.1f}) scale(0.5)" d="M0,-10 L3,-3 L10,-3 '
        f'L4.5,1.5 L6.5,9 L0,4.5 L-6.5,9 L-4.5,1.5 L-10,-3 L-3,-3 Z" '
        f'fill="#fff2b8"/>' for a in [k * math.pi / 6 for k in range(12)])
    arrows = (
        '<path d="M100,36 A64,64 0 0 1 160,80" stroke="#ff6fa8" stroke-width="6" '
        'fill="none" stroke-linecap="round"/>'
        '<path d="M166,70 L162,90 L146,80 Z" fill="#ff6fa8"/>'
        '<path d="M100,164 A64,64 0 0 1 40,120" stroke="#ff6fa8" stroke-width="6" '
        'fill="none" stroke-linecap="round"/>'
        '<path d="M34,130 L38,110 L54,120 Z" fill="#ff6fa8"/>')
    body = (
        f'<circle cx="102" cy="104" r="94" fill="#000000" fill-opacity="0.5" '
        f'filter="url(#sh)"/>'
        f'<circle cx="100" cy="100" r="94" fill="url(#gold)" stroke="#6a4308" '
        f'stroke-width="2"/>'
        f'<circle cx="100" cy="100" r="86" fill="url(#goldh)"/>'
        f'<circle cx="100" cy="100" r="72" fill="url(#inner)" stroke="#6a4308" '
        f'stroke-width="2"/>{stars}{arrows}'
        f'<g transform="translate(100 100) rotate(35) scale(0.42) '
        f'translate(-60 -150)">{body_b}</g>')
    return render_svg(200, 200, body, defs)


# ---------------------------------------------------------------- covers

STAGE_W, STAGE_H = 180, 270  # in the picture's own units; 120 x 180 pixels


def surprise_stage():
    """stage5.png: the fifth theme, its icon's star grown into a stage: a
    sunburst of violet and plum rays round a gold star, with stars and
    confetti.  Flat colours, drawn at a third of the screen's points and
    shown at three times that: nothing in it needs more, and the browser's
    first visit stays small."""
    import math
    rng = random.Random(55)
    w, h = STAGE_W, STAGE_H
    cx, cy = w / 2, h * 0.42
    rays = []
    for k in range(20):
        a0 = k * math.tau / 20
        a1 = (k + 0.5) * math.tau / 20
        far = 400
        rays.append(
            f'<path d="M{cx:.1f},{cy:.1f} L{cx + far * math.cos(a0):.1f},'
            f'{cy + far * math.sin(a0):.1f} L{cx + far * math.cos(a1):.1f},'
            f'{cy + far * math.sin(a1):.1f} Z" fill="{"#5a2378" if k % 2 else "#4a1a64"}"/>')

    def star(x, y, r, fill):
        pts = []
        for i in range(10):
            rr = r if i % 2 == 0 else r * 0.45
            a = -math.pi / 2 + i * math.pi / 5
            pts.append(f"{x + rr * math.cos(a):.1f},{y + rr * math.sin(a):.1f}")
        return f'<path d="M{" L".join(pts)} Z" fill="{fill}"/>'

    stars = []
    for _ in range(24):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        if (x - cx) ** 2 + (y - cy) ** 2 < 50 ** 2:
            continue
        stars.append(star(x, y, rng.uniform(2, 5), rng.choice(["#ffd34d", "#fff2b8", "#ff9ad0"])))
    confetti = []
    for _ in range(36):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        c = rng.choice(["#ffd34d", "#ff5c8a", "#5ce1ff", "#b98cff"])
        a = rng.uniform(0, 180)
        confetti.append(f'<rect x="{x:.0f}" y="{y:.0f}" width="4" height="1.6" '
                        f'fill="{c}" transform="rotate({a:.0f} {x:.0f} {y:.0f})"/>')
    halo = "".join(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r}" fill="{c}"/>'
                   for r, c in ((52, "#6e2c86"), (42, "#8a3a8c"), (33, "#b0527e")))
    body = (
        f'<rect width="{w}" height="{h}" fill="#3a1450"/>{"".join(rays)}{halo}'
        f'{star(cx, cy, 30, "#ffd34d")}{star(cx, cy, 13, "#ff6fa8")}'
        f'{"".join(stars)}{"".join(confetti)}')
    return render_svg(w * 2 // 3, h * 2 // 3, body, view=f"0 0 {w} {h}")


def wash(colour_top, colour_bottom):
    defs = (f'<linearGradient id="g" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{colour_top}"/>'
            f'<stop offset="1" stop-color="{colour_bottom}"/></linearGradient>')
    return render_svg(320, 480, '<rect width="320" height="480" fill="url(#g)"/>',
                      defs)


def avatar_frame():
    """icby.png: the ring that holds an avatar drawn 72 points wide."""
    defs = (gold_grad("gold") + gold_grad("gold2", vertical=False)
            + '<radialGradient id="olive" cx="0.5" cy="0.5" r="0.5">'
            '<stop offset="0.72" stop-color="#6f7a2a"/><stop offset="0.86" '
            'stop-color="#b7bb5a"/><stop offset="1" stop-color="#4e5618"/>'
            '</radialGradient>' + blur("b2", 2))
    ring = ("M50,2 A48,48 0 1 0 50.01,2 Z M50,13 A37,37 0 1 1 49.99,13 Z")
    body = (
        f'<path d="{ring}" fill="#000000" fill-opacity="0.45" fill-rule="evenodd" '
        f'filter="url(#b2)" transform="translate(1 2)"/>'
        f'<path d="{ring}" fill="url(#olive)" fill-rule="evenodd"/>'
        f'<circle cx="50" cy="50" r="44" fill="none" stroke="url(#gold)" '
        f'stroke-width="4"/>'
        f'<circle cx="50" cy="50" r="37.5" fill="none" stroke="url(#gold2)" '
        f'stroke-width="2"/>'
        f'<circle cx="50" cy="50" r="48" fill="none" stroke="#3a3a0a" '
        f'stroke-width="1"/>'
        f'<path d="M22,24 A38,38 0 0 1 50,8" stroke="#fffbe0" stroke-width="2.5" '
        f'stroke-opacity="0.8" fill="none" stroke-linecap="round"/>')
    return render_svg(100, 100, body, defs)


def generate():
    save_png(table(), "bk01.png")
    save_png(bottle(scale=DENSITY), "bot2.png")  # drawn at 120 x 300 points
    left = curtain_left()
    save_png(left, "cw1.png")
    save_png(left.transpose(Image.FLIP_LEFT_RIGHT), "cw2.png")
    save_png(party_lights(), "background2.png")
    save_png(letterbox_cover(), "lbcov.png")
    save_png(tabletop(), "tabe1.png")
    save_png(world_map(), "worldmp2.png")
    save_png(emblem(), "nsb1.png")
    save_png(surprise_stage(), "stage5.png")
    save_png(wash("#ffffff", "#f4f0ff"), "covw.png")
    save_png(wash("#8fa896", "#6d8a78"), "covg.png")
    save_png(avatar_frame(), "icby.png")


if __name__ == "__main__":
    generate()
