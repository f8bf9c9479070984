"""The eight player avatars hm1.png .. hm8.png: round cartoon portraits."""

from common import render_svg, save_png

SIZE = 256

# Each friend: skin, shade of skin, background pair, shirt, hair colour,
# hair style, eye style, extras.
FRIENDS = [
    dict(skin="#f6d2b0", shade="#e4b48e", bg=("#5fd0c8", "#1f6f86"),
         shirt="#3b6fd6", hair="#6b3e1f", style="quiff", eyes="open",
         extras=["glasses"]),
    dict(skin="#8d5524", shade="#6f3f17", bg=("#ff79b8", "#9b1f6b"),
         shirt="#ffc93c", hair="#1d1210", style="afro", eyes="happy",
         extras=["hoops"]),
    dict(skin="#eab98a", shade="#d39a68", bg=("#ffb35c", "#c2561d"),
         shirt="#e8384f", hair="#17151c", style="bob", eyes="open",
         extras=["bow"]),
    dict(skin="#c68642", shade="#a86b2c", bg=("#8ee27a", "#2f8a45"),
         shirt="#7a3fb8", hair="#2b1b12", style="buzz", eyes="wink",
         extras=["beard", "partyhat"]),
    dict(skin="#ffe3d0", shade="#f2c2a6", bg=("#c59bff", "#5b2fa8"),
         shirt="#27b39b", hair="#d9561b", style="buns", eyes="open",
         extras=["freckles"]),
    dict(skin="#5a3825", shade="#442817", bg=("#6fb6ff", "#1f3f9e"),
         shirt="#f06a2b", hair="#120c0a", style="twists", eyes="happy",
         extras=["headphones"]),
    dict(skin="#e2b48a", shade="#c99569", bg=("#ffa3c7", "#c03d7a"),
         shirt="#ffffff", hair="#f2c553", style="waves", eyes="open",
         extras=["flower"]),
    dict(skin="#b98157", shade="#9a6640", bg=("#ffe07a", "#c58a12"),
         shirt="#2d3c5c", hair="#d8d8de", style="silver", eyes="open",
         extras=["moustache", "bowtie", "roundglasses"]),
]

HEAD = (128, 122, 56, 64)   # cx, cy, rx, ry


def hair_back(f):
    h = f["hair"]
    s = f["style"]
    if s == "afro":
        bumps = "".join(
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="{h}"/>'
            for x, y, r in [(128, 88, 86), (60, 120, 34), (196, 120, 34),
                            (70, 60, 40), (186, 60, 40), (128, 30, 44)])
        return bumps
    if s == "bob":
        return (f'<path d="M58,120 C50,50 206,50 198,120 L204,196 '
                f'C190,206 176,204 170,196 L86,196 C80,204 66,206 52,196 Z" '
                f'fill="{h}"/>')
    if s == "buns":
        return (f'<circle cx="66" cy="70" r="30" fill="{h}"/>'
                f'<circle cx="190" cy="70" r="30" fill="{h}"/>'
                f'<circle cx="58" cy="62" r="9" fill="#ffffff" opacity="0.18"/>'
                f'<circle cx="182" cy="62" r="9" fill="#ffffff" opacity="0.18"/>')
    if s == "waves":
        return (f'<path d="M62,110 C52,40 204,40 194,110 C206,150 190,170 204,206 '
                f'C190,226 168,214 160,200 L96,200 C88,214 66,226 52,206 '
                f'C66,170 50,150 62,110 Z" fill="{h}"/>'
                f'<path d="M70,150 C62,170 74,186 64,204 M186,150 C194,170 182,186 '
                f'192,204" stroke="#c99a2a" stroke-width="4" fill="none" '
                f'stroke-linecap="round"/>')
    return ""


def hair_front(f):
    h = f["hair"]
    s = f["style"]
    if s == "quiff":
        return (f'<path d="M72,112 C62,58 96,34 138,38 C176,40 198,66 186,112 '
                f'C178,92 166,84 150,84 C132,86 118,76 112,66 C104,82 88,92 72,112 Z" '
                f'fill="{h}"/>'
                f'<path d="M120,50 C140,44 160,50 172,62" stroke="#ffffff" '
                f'stroke-opacity="0.25" stroke-width="5" fill="none" '
                f'stroke-linecap="round"/>')
    if s == "afro":
        return (f'<path d="M74,104 C80,70 176,70 182,104 C170,86 86,86 74,104 Z" '
                f'fill="{h}"/>')
    if s == "bob":
        return (f'<path d="M68,112 C60,28 196,28 188,112 L188,98 '
                f'C170,90 150,92 128,92 C106,92 86,90 70,96 Z" fill="{h}"/>')
    if s == "buzz":
        return (f'<path d="M73,104 C72,40 184,40 183,104 C170,80 86,80 73,104 Z" '
                f'fill="{h}" opacity="0.92"/>')
    if s == "buns":
        return (f'<path d="M70,110 C64,30 192,30 186,110 C176,92 160,80 140,84 '
                f'C132,76 120,76 114,84 C96,80 80,92 72,108 Z" fill="{h}"/>')
    if s == "twists":
        dots = []
        for i, (x, y) in enumerate([(80, 84), (96, 68), (114, 60), (132, 58),
                                    (150, 60), (166, 68), (180, 84),
                                    (88, 76), (106, 64), (124, 56), (142, 56),
                                    (160, 62), (174, 74), (72, 98), (184, 98)]):
            dots.append(f'<circle cx="{x}" cy="{y}" r="13" fill="{h}"/>')
            dots.append(f'<circle cx="{x - 3}" cy="{y - 4}" r="3" '
                        f'fill="#ffffff" opacity="0.18"/>')
        return "".join(dots)
    if s == "waves":
        return (f'<path d="M70,120 C64,60 120,44 160,56 C190,66 196,96 186,124 '
                f'C180,100 168,84 140,80 C120,96 96,100 70,120 Z" fill="{h}"/>'
                f'<path d="M140,62 C160,64 176,74 182,92" stroke="#fff6c8" '
                f'stroke-width="5" fill="none" stroke-linecap="round" '
                f'opacity="0.7"/>')
    if s == "silver":
        return (f'<path d="M70,120 C64,96 70,82 84,76 C86,92 82,104 80,124 Z" '
                f'fill="{h}"/>'
                f'<path d="M186,120 C192,96 186,82 172,76 C170,92 174,104 176,124 Z" '
                f'fill="{h}"/>'
                f'<ellipse cx="108" cy="74" rx="16" ry="7" fill="#ffffff" '
                f'opacity="0.35" transform="rotate(-20 108 74)"/>')
    return ""


def eyes(f):
    kind = f["eyes"]
    dark = "#2a1a22"
    out = []
    for i, x in enumerate((104, 152)):
        if kind == "happy" or (kind == "wink" and i == 1):
            out.append(f'<path d="M{x - 11},{128} Q{x},{114} {x + 11},{128}" '
                       f'stroke="{dark}" stroke-width="5" fill="none" '
                       f'stroke-linecap="round"/>')
        else:
            out.append(f'<ellipse cx="{x}" cy="126" rx="10" ry="12" fill="#ffffff"/>'
                       f'<ellipse cx="{x + 1}" cy="128" rx="6.5" ry="8" fill="{dark}"/>'
                       f'<circle cx="{x + 3}" cy="124" r="2.6" fill="#ffffff"/>')
    # brows
    for x in (104, 152):
        out.append(f'<path d="M{x - 12},{106} Q{x},{98} {x + 12},{106}" '
                   f'stroke="{f["hair"] if f["style"] != "silver" else "#9a9aa6"}" '
                   f'stroke-width="4.5" fill="none" stroke-linecap="round" '
                   f'opacity="0.9"/>')
    return "".join(out)


def mouth(f, i):
    dark = "#5a1a2a"
    if i % 3 == 0:
        return (f'<path d="M106,156 Q128,184 150,156 Z" fill="{dark}"/>'
                f'<path d="M110,158 L146,158 Q144,164 128,165 Q112,164 110,158 Z" '
                f'fill="#ffffff"/>'
                f'<path d="M116,170 Q128,178 140,170 Q128,174 116,170 Z" '
                f'fill="#ff7f95"/>')
    if i % 3 == 1:
        return (f'<path d="M108,156 Q128,176 148,156" stroke="{dark}" '
                f'stroke-width="5" fill="none" stroke-linecap="round"/>')
    return (f'<path d="M112,156 Q128,174 144,156 Q128,164 112,156 Z" '
            f'fill="{dark}"/>')


def extras(f):
    out_front = []
    for e in f["extras"]:
        if e == "glasses":
            out_front.append(
                '<g fill="#ffffff" fill-opacity="0.18" stroke="#1f2a44" '
                'stroke-width="5"><rect x="84" y="110" width="38" height="30" rx="9"/>'
                '<rect x="134" y="110" width="38" height="30" rx="9"/></g>'
                '<path d="M122,122 Q128,116 134,122" stroke="#1f2a44" '
                'stroke-width="5" fill="none"/>')
        elif e == "roundglasses":
            out_front.append(
                '<g fill="#ffffff" fill-opacity="0.15" stroke="#c9a23a" '
                'stroke-width="4"><circle cx="104" cy="126" r="17"/>'
                '<circle cx="152" cy="126" r="17"/></g>'
                '<path d="M121,124 Q128,119 135,124" stroke="#c9a23a" '
                'stroke-width="4" fill="none"/>')
        elif e == "hoops":
            out_front.append(
                '<circle cx="72" cy="150" r="11" fill="none" stroke="#ffd34d" '
                'stroke-width="4"/><circle cx="184" cy="150" r="11" fill="none" '
                'stroke="#ffd34d" stroke-width="4"/>')
        elif e == "bow":
            out_front.append(
                '<g transform="translate(168 64) rotate(18)">'
                '<path d="M0,0 L-26,-16 L-26,16 Z M0,0 L26,-16 L26,16 Z" '
                'fill="#ff3d6e" stroke="#b81d48" stroke-width="3" '
                'stroke-linejoin="round"/><circle r="7" fill="#b81d48"/></g>')
        elif e == "beard":
            out_front.append(
                f'<path d="M72,130 C74,196 104,214 128,214 C152,214 182,196 184,130 '
                f'C176,160 164,150 150,150 C140,146 116,146 106,150 C92,150 80,160 72,130 Z" '
                f'fill="{f["hair"]}"/>'
                f'<path d="M112,162 Q128,176 144,162 Q128,168 112,162 Z" fill="#5a1a2a"/>')
        elif e == "partyhat":
            out_front.append(
                '<g transform="rotate(-14 128 60)">'
                '<path d="M96,70 L128,-4 L160,70 Z" fill="#ff4f9a"/>'
                '<path d="M104,52 L152,52 M112,34 L144,34 M120,16 L136,16" '
                'stroke="#ffe45c" stroke-width="6"/>'
                '<circle cx="128" cy="-4" r="9" fill="#5ff0ff"/></g>')
        elif e == "freckles":
            dots = "".join(f'<circle cx="{x}" cy="{y}" r="2.2" fill="#c7693b" '
                           f'opacity="0.7"/>'
                           for x, y in [(92, 146), (100, 150), (88, 152),
                                        (164, 146), (156, 150), (168, 152)])
            out_front.append(dots)
        elif e == "headphones":
            out_front.append(
                '<path d="M66,130 C60,40 196,40 190,130" stroke="#2b2b3a" '
                'stroke-width="10" fill="none"/>'
                '<rect x="54" y="112" width="22" height="40" rx="10" fill="#ff4f6a"/>'
                '<rect x="180" y="112" width="22" height="40" rx="10" fill="#ff4f6a"/>')
        elif e == "flower":
            petals = "".join(
                f'<ellipse cx="0" cy="-11" rx="7" ry="11" fill="#ffffff" '
                f'transform="rotate({a})"/>' for a in range(0, 360, 72))
            out_front.append(f'<g transform="translate(74 84)">{petals}'
                             f'<circle r="7" fill="#ffc93c"/></g>')
        elif e == "moustache":
            out_front.append(
                f'<path d="M128,150 C116,140 96,144 94,158 C106,152 118,156 128,154 '
                f'C138,156 150,152 162,158 C160,144 140,140 128,150 Z" '
                f'fill="{f["hair"]}" stroke="#9a9aa6" stroke-width="1.5"/>')
    return "".join(out_front)


def neck_wear(f):
    out = []
    if "bowtie" in f["extras"]:
        out.append('<path d="M128,206 L104,194 L104,218 Z M128,206 L152,194 '
                   'L152,218 Z" fill="#e8384f"/><circle cx="128" cy="206" '
                   'r="6" fill="#b81d38"/>')
    return "".join(out)


def avatar_svg(i, f):
    cx, cy, rx, ry = HEAD
    bg0, bg1 = f["bg"]
    defs = (f'<radialGradient id="bg" cx="0.4" cy="0.32" r="0.75">'
            f'<stop offset="0" stop-color="{bg0}"/>'
            f'<stop offset="1" stop-color="{bg1}"/></radialGradient>'
            f'<radialGradient id="skin" cx="0.42" cy="0.35" r="0.7">'
            f'<stop offset="0.6" stop-color="{f["skin"]}"/>'
            f'<stop offset="1" stop-color="{f["shade"]}"/></radialGradient>'
            f'<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="#ffffff" stop-opacity="0.45"/>'
            f'<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></linearGradient>'
            f'<clipPath id="disc"><circle cx="128" cy="128" r="118"/></clipPath>')
    confetti = "".join(
        f'<circle cx="{x}" cy="{y}" r="{r}" fill="#ffffff" opacity="0.22"/>'
        for x, y, r in [(40, 90, 6), (210, 70, 5), (214, 170, 7), (48, 180, 4),
                        (180, 30, 4), (70, 40, 5)])
    body = (
        f'<circle cx="128" cy="128" r="124" fill="#2a0f3a"/>'
        f'<g clip-path="url(#disc)">'
        f'<rect width="256" height="256" fill="url(#bg)"/>{confetti}'
        f'{hair_back(f)}'
        f'<path d="M34,256 C40,206 80,188 128,188 C176,188 216,206 222,256 Z" '
        f'fill="{f["shirt"]}"/>'
        f'<path d="M108,170 L148,170 L150,196 C140,204 116,204 106,196 Z" '
        f'fill="{f["shade"]}"/>'
        f'<path d="M106,192 Q128,210 150,192" stroke="#000000" '
        f'stroke-opacity="0.12" stroke-width="6" fill="none"/>'
        f'{neck_wear(f)}'
        f'<ellipse cx="{cx - rx + 2}" cy="{cy + 6}" rx="12" ry="15" fill="{f["shade"]}"/>'
        f'<ellipse cx="{cx + rx - 2}" cy="{cy + 6}" rx="12" ry="15" fill="{f["shade"]}"/>'
        f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="url(#skin)"/>'
        f'{hair_front(f)}'
        f'<ellipse cx="92" cy="150" rx="12" ry="8" fill="#ff6f8a" opacity="0.35"/>'
        f'<ellipse cx="164" cy="150" rx="12" ry="8" fill="#ff6f8a" opacity="0.35"/>'
        f'{eyes(f)}'
        f'<path d="M124,134 Q128,146 134,140" stroke="{f["shade"]}" '
        f'stroke-width="4" fill="none" stroke-linecap="round"/>'
        f'{mouth(f, i)}{extras(f)}'
        f'<ellipse cx="128" cy="60" rx="96" ry="48" fill="url(#gloss)" opacity="0.3"/>'
        f'</g>'
        f'<circle cx="128" cy="128" r="119" fill="none" stroke="#ffffff" '
        f'stroke-opacity="0.9" stroke-width="4"/>'
        f'<circle cx="128" cy="128" r="123" fill="none" stroke="#2a0f3a" '
        f'stroke-width="3"/>')
    return defs, body


def generate():
    for i, f in enumerate(FRIENDS):
        defs, body = avatar_svg(i, f)
        img = render_svg(SIZE, SIZE, body, defs)
        save_png(img, f"hm{i + 1}.png")


if __name__ == "__main__":
    generate()
