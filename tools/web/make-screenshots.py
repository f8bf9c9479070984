"""The web app's screenshots, which a browser's install dialog shows: the title page, the
table and a dare, cut from the README's strip of headless shots (docs/screenshots.jpg,
drawn at a phone's density by tools/screenshots/strip.py) and made small.
   /usr/bin/python3 tools/web/make-screenshots.py STRIP.jpg OUT_DIR
Writes screenshot-1.webp ... and prints their manifest entries as JSON (none, and a line
saying why, when the strip is not laid out as strip.py lays it)."""
import json
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screenshots"))
import strip  # noqa: E402  the strip's own layout, so a change there is followed here

WANTED = ("title.png", "table.png", "reveal.png")
WIDTH = 540  # pixels: an install dialog shows them a few hundred pixels wide
# The strip is a photograph's compression already; what it shows at this size stays clear.
QUALITY = 82
BYTES = 150_000  # each, at most: a strip that grew strange is told, not shipped


def none(why):
    """The site works without them; the browser test says they are missing."""
    print(f"make-screenshots: {why}: no screenshots", file=sys.stderr)
    print("[]")


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-screenshots.py STRIP.jpg OUT_DIR")
    source, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    if not os.path.isfile(source):
        sys.exit(f"make-screenshots: {source} is not a file")
    names = [name for name, _ in strip.PANELS]
    try:
        img = Image.open(source)
        img.load()
    except OSError as e:
        return none(f"{source}: {e}")
    with img:
        expected_w = strip.GAP + len(names) * (strip.WIDTH + strip.GAP)
        if img.width != expected_w or img.height <= strip.GAP + strip.CAPTION:
            return none(f"{source} is {img.width}x{img.height}, not the strip of {len(names)} panels "
                        f"{strip.WIDTH} pixels wide that tools/screenshots/strip.py lays out")
        panel_h = img.height - strip.GAP - strip.CAPTION
        picked = [names.index(n) for n in WANTED if n in names] or list(range(min(3, len(names))))
        entries = []
        for k, index in enumerate(picked, 1):
            x = strip.GAP + index * (strip.WIDTH + strip.GAP)
            panel = img.crop((x, strip.GAP, x + strip.WIDTH, strip.GAP + panel_h)).convert("RGB")
            height = round(panel_h * WIDTH / strip.WIDTH)
            small = panel.resize((WIDTH, height), Image.LANCZOS)
            name = f"screenshot-{k}.webp"
            path = os.path.join(out, name)
            small.save(path, "WEBP", quality=QUALITY, method=6)
            size = os.path.getsize(path)
            if size > BYTES:
                sys.exit(f"make-screenshots: {path} is {size} bytes, over {BYTES}")
            label = dict(strip.PANELS)[names[index]]
            entries.append({"src": name, "sizes": f"{WIDTH}x{height}", "type": "image/webp",
                            "form_factor": "narrow", "label": label})
    print(json.dumps(entries))


main()
