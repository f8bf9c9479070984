"""Widget themes: gfx_widgets.png, gfx_icons.png, gfx_mask.png per theme.

Widget sheet: 512 x 512, frames 40 x 40, 12 to a row, numbered from 1.
Icon sheet: 256 x 256, icons 32 x 32, 8 to a row, numbered from 1.
Multi-part widgets (caps and middles) sit side by side on the sheet, so each
is drawn as one shape across its frames; middles are uniform from left to
right because the game stretches them."""

import math

from common import render_svg, save_png

FRAME = 40
ICON = 32

# Button faces are drawn light and neutral: the game multiplies them by a
# pale yellow tint.
PALETTES = {
    "theme_1": dict(top="#fbfcf8", bottom="#c9d0c4", edge="#6c7566",
                    ptop="#b9c2b2", pbottom="#e6ebe2", accent="#5c6f2e",
                    groove="#8a9484", field="#ffffff", bubble="#eef4e6"),
    "theme_2": dict(top="#ffffff", bottom="#d8d4cc", edge="#7a746a",
                    ptop="#c4beb4", pbottom="#ece8e0", accent="#8a5a20",
                    groove="#9a948a", field="#ffffff", bubble="#f6f2ea"),
    "theme_3": dict(top="#6a7088", bottom="#363a50", edge="#1a1c28",
                    ptop="#2c3042", pbottom="#50566e", accent="#ffd34d",
                    groove="#22242f", field="#f4f4f8", bubble="#4a4f66"),
    "theme_4": dict(top="#f4f6fa", bottom="#c2c8d4", edge="#6a7080",
                    ptop="#aeb4c2", pbottom="#dde2ea", accent="#3b6fd6",
                    groove="#8e94a2", field="#ffffff", bubble="#eaeef6"),
    "theme_5": dict(top="#ffffff", bottom="#d6d6d2", edge="#6e6e68",
                    ptop="#bdbdb6", pbottom="#ecece6", accent="#6e7a3a",
                    groove="#8c8c86", field="#ffffff", bubble="#f2f6ea"),
}


def fxy(n):
    return ((n - 1) % 12) * FRAME, ((n - 1) // 12) * FRAME


def ixy(n):
    return ((n - 1) % 8) * ICON, ((n - 1) // 8) * ICON


def grads(p):
    return (
        f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{p["top"]}"/>'
        f'<stop offset="0.5" stop-color="{p["top"]}" stop-opacity="0.96"/>'
        f'<stop offset="0.52" stop-color="{p["bottom"]}"/>'
        f'<stop offset="1" stop-color="{p["bottom"]}"/></linearGradient>'
        f'<linearGradient id="pressed" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{p["ptop"]}"/>'
        f'<stop offset="1" stop-color="{p["pbottom"]}"/></linearGradient>'
        f'<linearGradient id="groove" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{p["groove"]}"/>'
        f'<stop offset="1" stop-color="{p["top"]}"/></linearGradient>'
        f'<radialGradient id="knob" cx="0.4" cy="0.32" r="0.7">'
        f'<stop offset="0" stop-color="#ffffff"/>'
        f'<stop offset="0.55" stop-color="{p["top"]}"/>'
        f'<stop offset="1" stop-color="{p["bottom"]}"/></radialGradient>'
        f'<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="#ffffff" stop-opacity="0.7"/>'
        f'<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
        f'<filter id="sh" x="-20%" y="-20%" width="140%" height="160%">'
        f'<feGaussianBlur stdDeviation="1.2"/></filter>')


def pill(x, y, w, h, fill, p, gloss=True, shadow=True):
    r = h / 2
    out = []
    if shadow:
        out.append(f'<rect x="{x}" y="{y + 1.5}" width="{w}" height="{h}" rx="{r}" '
                   f'fill="#000000" fill-opacity="0.35" filter="url(#sh)"/>')
    out.append(f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" '
               f'fill="{fill}" stroke="{p["edge"]}" stroke-width="1.5"/>')
    if gloss:
        out.append(f'<rect x="{x + r * 0.5}" y="{y + 2}" width="{w - r}" '
                   f'height="{h * 0.42}" rx="{h * 0.21}" fill="url(#gloss)"/>')
    return "".join(out)


def widgets_svg(p, theme):
    out = []
    # push button 10-12, pressed 22-24: one rounded bar across three frames
    x, y = fxy(10)
    out.append(pill(x + 2, y + 3, 116, 33, "url(#face)", p))
    x, y = fxy(22)
    out.append(pill(x + 2, y + 4, 116, 33, "url(#pressed)", p, gloss=False,
                    shadow=False))
    out.append(f'<rect x="{x + 10}" y="{y + 5}" width="100" height="3" rx="1.5" '
               f'fill="#000000" fill-opacity="0.15"/>')
    # text field 40-42: white inset box
    x, y = fxy(40)
    out.append(f'<rect x="{x + 2}" y="{y + 3}" width="116" height="34" rx="7" '
               f'fill="{p["field"]}" stroke="{p["edge"]}" stroke-width="1.5"/>'
               f'<rect x="{x + 4}" y="{y + 5}" width="112" height="4" rx="2" '
               f'fill="#000000" fill-opacity="0.12"/>')
    # radio off / on
    for n, on in ((43, False), (44, True)):
        x, y = fxy(n)
        out.append(f'<circle cx="{x + 20}" cy="{y + 21}" r="13" fill="#000000" '
                   f'fill-opacity="0.3" filter="url(#sh)"/>'
                   f'<circle cx="{x + 20}" cy="{y + 20}" r="13" fill="url(#knob)" '
                   f'stroke="{p["edge"]}" stroke-width="1.5"/>'
                   f'<circle cx="{x + 20}" cy="{y + 20}" r="8" fill="{p["groove"]}" '
                   f'fill-opacity="0.35"/>')
        if on:
            out.append(f'<circle cx="{x + 20}" cy="{y + 20}" r="7" '
                       f'fill="{p["accent"]}"/><circle cx="{x + 18}" cy="{y + 17.5}" '
                       f'r="2.5" fill="#ffffff" fill-opacity="0.7"/>')
    # slider knob 45 and switch knob 57
    for n, r in ((45, 13), (57, 16)):
        x, y = fxy(n)
        out.append(f'<circle cx="{x + 20}" cy="{y + 21.5}" r="{r}" fill="#000000" '
                   f'fill-opacity="0.4" filter="url(#sh)"/>'
                   f'<circle cx="{x + 20}" cy="{y + 20}" r="{r}" fill="url(#knob)" '
                   f'stroke="{p["edge"]}" stroke-width="1.5"/>'
                   f'<circle cx="{x + 20}" cy="{y + 20}" r="{r * 0.45}" fill="none" '
                   f'stroke="{p["edge"]}" stroke-opacity="0.35" stroke-width="1"/>')
    # slider track 46-48: a thin groove through the middle
    x, y = fxy(46)
    out.append(f'<rect x="{x + 6}" y="{y + 15}" width="108" height="10" rx="5" '
               f'fill="url(#groove)" stroke="{p["edge"]}" stroke-width="1.2"/>'
               f'<rect x="{x + 9}" y="{y + 17}" width="102" height="2" rx="1" '
               f'fill="#000000" fill-opacity="0.2"/>')
    # switch track 55-56: one pill across two frames, with on/off marks
    x, y = fxy(55)
    out.append(f'<rect x="{x + 2}" y="{y + 5}" width="76" height="30" rx="15" '
               f'fill="url(#groove)" stroke="{p["edge"]}" stroke-width="1.5"/>'
               f'<rect x="{x + 6}" y="{y + 7}" width="68" height="5" rx="2.5" '
               f'fill="#000000" fill-opacity="0.15"/>'
               f'<rect x="{x + 19}" y="{y + 13}" width="2.5" height="14" rx="1" '
               f'fill="{p["accent"]}" fill-opacity="0.8"/>'
               f'<circle cx="{x + 60}" cy="{y + 20}" r="6" fill="none" '
               f'stroke="{p["edge"]}" stroke-opacity="0.7" stroke-width="2"/>')
    # value bubble 58-60
    x, y = fxy(58)
    out.append(pill(x + 4, y + 6, 112, 28, p["bubble"], p))
    # spare frames for widget kinds the game does not build: a window
    # corner set and a check box, so the sheet is complete for others
    x, y = fxy(1)
    out.append(f'<rect x="{x + 2}" y="{y + 2}" width="116" height="76" rx="10" '
               f'fill="{p["top"]}" stroke="{p["edge"]}" stroke-width="1.5"/>')
    for n, on in ((49, False), (50, True)):
        x, y = fxy(n)
        out.append(f'<rect x="{x + 8}" y="{y + 8}" width="24" height="24" rx="5" '
                   f'fill="url(#knob)" stroke="{p["edge"]}" stroke-width="1.5"/>')
        if on:
            out.append(f'<path d="M{x + 13},{y + 20} L{x + 18},{y + 26} '
                       f'L{x + 28},{y + 13}" stroke="{p["accent"]}" stroke-width="3.5" '
                       f'fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    return render_svg(512, 512, "".join(out), grads(p))


# ---------------------------------------------------------------- icons

def icon_defs():
    return (
        '<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#ffffff"/><stop offset="1" '
        'stop-color="#d8d8d0"/></linearGradient>'
        '<radialGradient id="party" cx="0.5" cy="0.45" r="0.65">'
        '<stop offset="0" stop-color="#7a2f8e"/><stop offset="1" '
        'stop-color="#1c0a2a"/></radialGradient>'
        '<linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#9a5a2e"/><stop offset="1" '
        'stop-color="#5e2e12"/></linearGradient>'
        '<radialGradient id="sea" cx="0.5" cy="0.5" r="0.7">'
        '<stop offset="0" stop-color="#3a3a8a"/><stop offset="1" '
        'stop-color="#14123a"/></radialGradient>')


def icon_arrow(direction, colour):
    pts = "M22,6 L10,16 L22,26" if direction < 0 else "M10,6 L22,16 L10,26"
    return (f'<path d="{pts}" stroke="#000000" stroke-opacity="0.35" '
            f'stroke-width="7" fill="none" stroke-linecap="round" '
            f'stroke-linejoin="round" transform="translate(0.8 1.2)"/>'
            f'<path d="{pts}" stroke="{colour}" stroke-width="5" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def icon_check(colour):
    d = "M6,17 L13,24 L26,8"
    return (f'<path d="{d}" stroke="#000000" stroke-opacity="0.35" stroke-width="7" '
            f'fill="none" stroke-linecap="round" stroke-linejoin="round" '
            f'transform="translate(0.8 1.2)"/>'
            f'<path d="{d}" stroke="{colour}" stroke-width="5" fill="none" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def mini_bottle(cx, cy, angle, s=1.0):
    return (f'<g transform="translate({cx} {cy}) rotate({angle}) scale({s})">'
            '<path d="M-2,-11 L2,-11 L2,-5 C5,-3 5,-1 5,1 L5,10 L-5,10 L-5,1 '
            'C-5,-1 -5,-3 -2,-5 Z" fill="#2fa352" stroke="#0b3a1c" '
            'stroke-width="0.8"/><rect x="-3.5" y="2" width="2" height="7" '
            'fill="#ffffff" fill-opacity="0.5"/></g>')


def icon_party():
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c}" fill-opacity="0.8"/>'
                   for x, y, r, c in [(6, 7, 2, "#ffd27a"), (13, 5, 1.6, "#ff7fbf"),
                                      (20, 6, 2, "#7fe6ff"), (27, 7, 1.6, "#ffd27a"),
                                      (5, 25, 2.5, "#b78cff"), (27, 25, 2.2, "#ff7fbf")])
    return ('<rect x="1" y="1" width="30" height="30" rx="6" fill="url(#party)" '
            'stroke="#f2c453" stroke-width="1.5"/>'
            '<path d="M9,1 L14,1 L20,31 L8,31 Z" fill="#ffd890" fill-opacity="0.25"/>'
            f'{dots}{mini_bottle(16, 18, 30)}')


def icon_table_round():
    return ('<rect x="1" y="1" width="30" height="30" rx="6" fill="#2a0f3a" '
            'stroke="#f2c453" stroke-width="1.5"/>'
            '<rect x="6" y="3" width="20" height="26" rx="2" fill="url(#wood)"/>'
            '<path d="M6,9 L26,9 M6,15 L26,15 M6,21 L26,21" stroke="#3a1a08" '
            'stroke-width="0.8" stroke-opacity="0.7"/>'
            '<rect x="12" y="3" width="8" height="26" fill="#4c1a5a" fill-opacity="0.9"/>'
            '<circle cx="10" cy="7" r="2" fill="#e8384f"/>'
            '<circle cx="23" cy="25" r="2" fill="#3b6fd6"/>')


def icon_table_wide():
    return ('<rect x="1" y="1" width="30" height="30" rx="6" fill="#2a0f3a" '
            'stroke="#f2c453" stroke-width="1.5"/>'
            '<rect x="3" y="7" width="26" height="18" rx="2" fill="url(#wood)"/>'
            '<path d="M9,7 L9,25 M16,7 L16,25 M23,7 L23,25" stroke="#3a1a08" '
            'stroke-width="0.8" stroke-opacity="0.7" transform="rotate(90 16 16)"/>'
            '<rect x="3" y="13" width="26" height="6" fill="#4c1a5a" fill-opacity="0.9"/>'
            '<circle cx="7" cy="10" r="2" fill="#e8384f"/>'
            '<circle cx="25" cy="22" r="2" fill="#27b39b"/>')


def icon_map():
    return ('<rect x="1" y="1" width="30" height="30" rx="6" fill="url(#sea)" '
            'stroke="#f2c453" stroke-width="1.5"/>'
            '<path d="M5,9 L11,7 L13,12 L10,17 L12,25 L9,25 L7,17 L4,13 Z" '
            'fill="#8a5aaa" stroke="#f2c453" stroke-width="0.6"/>'
            '<path d="M15,8 L19,7 L20,12 L18,14 L21,20 L18,25 L16,19 L15,14 Z" '
            'fill="#8a5aaa" stroke="#f2c453" stroke-width="0.6"/>'
            '<path d="M20,7 L28,8 L27,14 L23,15 L21,11 Z" fill="#8a5aaa" '
            'stroke="#f2c453" stroke-width="0.6"/>'
            '<circle cx="24" cy="22" r="3.5" fill="#f2c453"/>'
            '<circle cx="24" cy="22" r="2" fill="#2a0f3a"/>')


def icon_surprise():
    return ('<rect x="1" y="1" width="30" height="30" rx="6" fill="#3a1450" '
            'stroke="#f2c453" stroke-width="1.5"/>'
            '<path d="M16,4 L18.5,12 L27,12 L20,17 L23,26 L16,20.5 L9,26 L12,17 '
            'L5,12 L13.5,12 Z" fill="#ffd34d" stroke="#9a6a16" stroke-width="0.8"/>'
            '<circle cx="16" cy="15" r="2.5" fill="#ff6fa8"/>')


def icon_plus(colour):
    return (f'<path d="M16,7 L16,25 M7,16 L25,16" stroke="{colour}" '
            f'stroke-width="5" stroke-linecap="round"/>')


def icon_minus(colour):
    return (f'<path d="M7,16 L25,16" stroke="{colour}" stroke-width="5" '
            f'stroke-linecap="round"/>')


def icon_cross(colour):
    return (f'<path d="M8,8 L24,24 M24,8 L8,24" stroke="{colour}" '
            f'stroke-width="5" stroke-linecap="round"/>')


def icon_gear(colour):
    teeth = "".join(
        f'<rect x="14" y="2" width="4" height="7" rx="1" fill="{colour}" '
        f'transform="rotate({a} 16 16)"/>' for a in range(0, 360, 45))
    return (f'{teeth}<circle cx="16" cy="16" r="9" fill="{colour}"/>'
            f'<circle cx="16" cy="16" r="3.5" fill="#ffffff"/>')


def icons_svg(ink):
    place = {
        10: icon_arrow(-1, ink), 17: icon_arrow(1, ink), 15: icon_check(ink),
        41: icon_party(), 18: icon_table_round(), 38: icon_map(),
        39: icon_table_wide(), 40: icon_surprise(),
        1: icon_plus(ink), 2: icon_minus(ink), 3: icon_cross(ink),
        4: icon_gear(ink),
    }
    out = []
    for n, body in sorted(place.items()):
        x, y = ixy(n)
        out.append(f'<g transform="translate({x} {y})">{body}</g>')
    return render_svg(256, 256, "".join(out), icon_defs())


def mask_svg():
    # soft white shapes: rounded square, circle and a radial fade
    body = ('<defs><radialGradient id="fade"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient></defs>'
            '<rect x="4" y="4" width="120" height="120" rx="20" fill="#ffffff"/>'
            '<circle cx="192" cy="64" r="60" fill="#ffffff"/>'
            '<circle cx="64" cy="192" r="60" fill="url(#fade)"/>'
            '<rect x="132" y="132" width="120" height="120" fill="#ffffff"/>')
    return render_svg(256, 256, body)


INK = {"theme_1": "#3a4a20", "theme_2": "#333333", "theme_3": "#f4f4ff",
       "theme_4": "#2a3450", "theme_5": "#3a3a34"}


def generate():
    for theme, p in PALETTES.items():
        save_png(widgets_svg(p, theme), "themes", theme, "gfx_widgets.png")
        save_png(icons_svg(INK[theme]), "themes", theme, "gfx_icons.png")
        save_png(mask_svg(), "themes", theme, "gfx_mask.png")


if __name__ == "__main__":
    generate()
