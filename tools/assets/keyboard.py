"""The name-entry keyboard: its background zkb4.png and the key images."""

from common import render_svg, save_png

# zkb4.png is drawn scaled 0.46 across and 0.64 down, centred on (160, 375);
# it is designed in screen points (322 x 170) and stretched to its pixels so
# that on screen it looks as drawn.  It reaches from y = 290 to 460.
KB_W, KB_H = 700, 266
KB_VIEW_W, KB_VIEW_H = 322, 170

KEY = 58
INK = "#3a1450"


def background():
    defs = ('<linearGradient id="panel" x1="0" y1="0" x2="0" y2="1">'
            '<stop offset="0" stop-color="#4a1f60"/><stop offset="0.3" '
            'stop-color="#2e1040"/><stop offset="1" stop-color="#1a0828"/>'
            '</linearGradient>'
            '<linearGradient id="gold" x1="0" y1="0" x2="1" y2="0">'
            '<stop offset="0" stop-color="#9a6a16"/><stop offset="0.5" '
            'stop-color="#fff2b8"/><stop offset="1" stop-color="#9a6a16"/>'
            '</linearGradient>')
    body = (f'<rect x="1" y="1" width="{KB_VIEW_W - 2}" height="{KB_VIEW_H - 2}" '
            f'rx="12" fill="url(#panel)" stroke="url(#gold)" stroke-width="2"/>'
            f'<rect x="6" y="40" width="{KB_VIEW_W - 12}" height="{KB_VIEW_H - 46}" '
            f'rx="8" fill="#000000" fill-opacity="0.22"/>'
            f'<rect x="{KB_VIEW_W / 2 - 24}" y="8" width="48" height="5" rx="2.5" '
            f'fill="#f2c453" fill-opacity="0.6"/>'
            f'<path d="M14,30 L{KB_VIEW_W - 14},30" stroke="#f2c453" '
            f'stroke-opacity="0.35" stroke-width="1"/>')
    svg_view = f"0 0 {KB_VIEW_W} {KB_VIEW_H}"
    from common import svg_doc, svg_to_image
    doc = svg_doc(KB_W, KB_H, body, defs, view=svg_view).replace(
        "<svg ", '<svg preserveAspectRatio="none" ', 1)
    return svg_to_image(doc, KB_W, KB_H)


def key(pressed, symbol=""):
    top, bottom = (("#f2d98a", "#c9a24a") if pressed else ("#fffdf4", "#e4dcc8"))
    dy = 2 if pressed else 0
    defs = (f'<linearGradient id="face" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" '
            f'stop-color="{bottom}"/></linearGradient>'
            '<filter id="sh" x="-20%" y="-20%" width="140%" height="140%">'
            '<feGaussianBlur stdDeviation="1.5"/></filter>')
    body = []
    if not pressed:
        body.append('<rect x="4" y="7" width="50" height="49" rx="10" '
                    'fill="#000000" fill-opacity="0.5" filter="url(#sh)"/>'
                    '<rect x="4" y="6" width="50" height="48" rx="10" fill="#8a7a5a"/>')
    body.append(f'<rect x="4" y="{3 + dy}" width="50" height="48" rx="10" '
                f'fill="url(#face)" stroke="#6a5a3a" stroke-width="1.5"/>')
    if not pressed:
        body.append('<rect x="9" y="6" width="40" height="14" rx="7" '
                    'fill="#ffffff" fill-opacity="0.6"/>')
    body.append(f'<g transform="translate(0 {dy})">{symbol}</g>')
    return render_svg(KEY, KEY, "".join(body), defs)


SYMBOLS = {
    # backspace: a tag pointing left with a cross in it
    "zk11": (f'<path d="M14,27 L22,18 L44,18 L44,36 L22,36 Z" fill="none" '
             f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
             f'<path d="M27,22 L37,32 M37,22 L27,32" stroke="{INK}" '
             f'stroke-width="3" stroke-linecap="round"/>'),
    # enter: return arrow
    "zk12": (f'<path d="M42,16 L42,30 L18,30" fill="none" stroke="{INK}" '
             f'stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="M24,23 L16,30 L24,37" fill="none" stroke="{INK}" '
             f'stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'),
    # caps: hollow up arrow over a bar
    "zk13": (f'<path d="M29,12 L42,26 L35,26 L35,34 L23,34 L23,26 L16,26 Z" '
             f'fill="none" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
             f'<rect x="23" y="38" width="12" height="3.5" rx="1.5" fill="{INK}"/>'),
    # space: an open bracket along the bottom
    "zk14": (f'<path d="M15,24 L15,33 L43,33 L43,24" fill="none" stroke="{INK}" '
             f'stroke-width="3.5" stroke-linecap="round" stroke-linejoin="round"/>'),
}


def generate():
    save_png(background(), "zkb4.png")
    save_png(key(False), "keys.png")
    save_png(key(True), "keyso.png")
    for name, sym in SYMBOLS.items():
        save_png(key(False, sym), f"{name}.png")
        save_png(key(True, sym), f"{name}o.png")


if __name__ == "__main__":
    generate()
