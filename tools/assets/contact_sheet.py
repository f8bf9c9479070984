#!/usr/bin/python3
"""Lays every image of assets/ and each charset's full character list out on
one PNG, plus two mock-ups of the table as the game composes it and a list of
every sound with its length and the shape of its loudness.

    /usr/bin/python3 tools/assets/contact_sheet.py [output.png]

The default output is /tmp/contact_sheet.png (never inside the repository)."""

import math
import os
import subprocess
import sys
import tempfile
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image, ImageDraw, ImageFont  # noqa: E402

import bmtext  # noqa: E402
from common import ASSETS, CHARS, DENSITY  # noqa: E402

TILE = 200
LABEL = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
SHEET_W = 1400


def checker(w, h, a=(58, 30, 72), b=(70, 40, 86), step=10):
    img = Image.new("RGBA", (w, h), a + (255,))
    d = ImageDraw.Draw(img)
    for y in range(0, h, step):
        for x in range((y // step) % 2 * step, w, step * 2):
            d.rectangle([x, y, x + step - 1, y + step - 1], fill=b + (255,))
    return img


def tile(path):
    img = Image.open(path).convert("RGBA")
    box = checker(TILE, TILE + 16)
    s = min(1.0, (TILE - 8) / img.width, (TILE - 8) / img.height)
    shown = img.resize((max(1, round(img.width * s)), max(1, round(img.height * s))),
                       Image.LANCZOS)
    box.alpha_composite(shown, ((TILE - shown.width) // 2, (TILE - shown.height) // 2))
    d = ImageDraw.Draw(box)
    d.rectangle([0, TILE, TILE, TILE + 16], fill=(20, 10, 26, 255))
    name = os.path.relpath(path, ASSETS)
    d.text((4, TILE + 2), f"{name} {img.width}x{img.height}", font=LABEL,
           fill=(255, 230, 170, 255))
    return box


def op(im, a):
    im = im.copy()
    im.putalpha(im.getchannel("A").point(lambda v: int(v * a)))
    return im


def centred(canvas, im, cx, cy):
    canvas.alpha_composite(im, (round(cx - im.width / 2), round(cy - im.height / 2)))


def mock_table(t_ms, players, curtains, dare):
    """The table scene roughly as the game draws it, letterboxed on a tall
    phone so the cover's decoration shows."""
    a = lambda f: Image.open(os.path.join(ASSETS, f)).convert("RGBA")
    c = Image.new("RGBA", (320, 480), (0, 0, 0, 255))
    c.alpha_composite(a("bk01.png").resize((320, 480), Image.LANCZOS))
    bg = a("background2.png")
    c.alpha_composite(bg.crop((0, 0, 320, 480)))
    big = bg.resize((round(bg.width * 1.25), round(bg.height * 1.25)), Image.LANCZOS)
    big = op(big.rotate(-12 * math.sin(t_ms / 1000), Image.BICUBIC, expand=True), 0.4)
    pad = Image.new("RGBA", (2000, 2000))
    pad.alpha_composite(big, (1000 + round(bg.width / 2 - big.width / 2),
                              1000 + round(bg.height / 2 - big.height / 2)))
    c.alpha_composite(pad.crop((1000, 1000, 1320, 1480)))
    bmtext.draw(c, "font_LED_Big_Orange", "SPIN IT ! SPI",
                (160, 240 - 144 * abs(math.sin(t_ms / 700))))
    bot = a("bot2.png")
    bot = bot.resize((round(bot.width * 0.6 / DENSITY), round(bot.height * 0.6 / DENSITY)),
                     Image.LANCZOS)
    centred(c, bot.rotate(-40, Image.BICUBIC, expand=True), 160, 240)
    for i in range(players):
        th = math.radians(i * 360 / players)
        av = a(f"hm{i % 8 + 1}.png").resize((72, 72), Image.LANCZOS)
        centred(c, av, 160 + 140 * math.sin(th), 240 - 140 * math.cos(th))
    if curtains:
        centred(c, op(a("cw1.png"), 0.9), 80, 240)
        centred(c, op(a("cw2.png"), 0.9), 240, 240)
        for k, line in enumerate(dare):
            bmtext.draw(c, "Small3_White", line, (160, 210 + k * 21), 0.8)
    bar = Image.new("RGBA", (320, 40), (60, 70, 40, 230))
    c.alpha_composite(bar, (0, 0))
    bmtext.draw(c, "font_SmokyGlass_Medium_Gold", "PLAYER 1'S TURN", (160, 20), 0.75)
    W, H = 320, 693
    screen = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    screen.alpha_composite(c, (0, (H - 480) // 2))
    lb = a("lbcov.png").rotate(-90, expand=True)
    screen.alpha_composite(lb.crop((lb.width // 2 - W // 2, lb.height // 2 - H // 2,
                                    lb.width // 2 + W // 2, lb.height // 2 + H - H // 2)))
    return screen


SOUND_NOTES = {
    "snd_spin.mp3": "table: the spin, a whir slowing with the bottle",
    "snd_tick.mp3": "table: the clicker, played as the bottle slows",
    "snd_stop.mp3": "table: the bottle comes to rest",
    "snd_reveal.mp3": "table: curtains close",
    "snd_truth.mp3": "table: a truth's sting as they meet",
    "snd_dare.mp3": "table: a dare's sting as they meet",
    "snd_button.mp3": "slot 1: button down",
    "snd_release.mp3": "slot 2: button up, radio button",
    "snd_slidertick.mp3": "slot 3: slider step",
    "snd_type.mp3": "slot 4: name keyboard",
    "snd_switch.mp3": "slot 5: theme bar, sound switch",
}
WAVE_W, WAVE_ROW = 700, 34


def sound_files():
    found = []
    for root, _, files in os.walk(ASSETS):
        found += [os.path.join(root, f) for f in files if f.endswith(".mp3")]
    # the table's own first, in the order a turn plays them, then the themes
    order = list(SOUND_NOTES)
    return sorted(found, key=lambda p: (os.path.dirname(p) != ASSETS, p if os.path.dirname(p) != ASSETS
                                        else order.index(os.path.basename(p))))


def loudness(path):
    """Peak of each of WAVE_W slices of the sound as lame decodes it (it reads
    the LAME tag, so the shape starts where the sound does), and its length."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "d.wav")
        subprocess.run(["lame", "--silent", "--decode", path, out], check=True)
        with wave.open(out, "rb") as w:
            n, rate = w.getnframes(), w.getframerate()
            data = w.readframes(n)
    samples = [int.from_bytes(data[i:i + 2], "little", signed=True)
               for i in range(0, len(data), 2)]
    per = max(1, len(samples) // WAVE_W)
    peaks = [max((abs(v) for v in samples[k * per:(k + 1) * per]), default=0) / 32768
             for k in range(WAVE_W)]
    return peaks, n / rate


def sound_list(width):
    files = sound_files()
    img = Image.new("RGBA", (width, 24 + WAVE_ROW * len(files)), (24, 12, 32, 255))
    d = ImageDraw.Draw(img)
    d.text((8, 4), "Sounds: peak loudness over time, 0 to -48 dB; the table's "
           "to scale (4 s across), the others stretched across", font=LABEL,
           fill=(255, 230, 170, 255))
    for k, path in enumerate(files):
        y = 24 + k * WAVE_ROW
        peaks, seconds = loudness(path)
        name = os.path.relpath(path, ASSETS)
        note = SOUND_NOTES.get(os.path.basename(path), "")
        d.text((8, y + 4), name, font=LABEL, fill=(255, 230, 170, 255))
        d.text((8, y + 17), f"{seconds * 1000:.0f} ms  {note}", font=LABEL,
               fill=(200, 190, 220, 255))
        x0, mid = 420, y + WAVE_ROW // 2
        table = os.path.dirname(path) == ASSETS
        span = WAVE_W * (seconds / 4.0 if table else 1.0)
        d.rectangle([x0, y + 2, x0 + WAVE_W, y + WAVE_ROW - 3], fill=(36, 20, 48, 255))
        for i, p in enumerate(peaks):
            db = 20 * math.log10(p) if p > 0 else -96
            h = max(0.0, (db + 48) / 48) * (WAVE_ROW / 2 - 3)
            x = x0 + i * span / WAVE_W
            d.line([(x, mid - h), (x, mid + h)], fill=(120, 220, 150, 255))
    return img


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/contact_sheet.png"
    pngs = []
    for root, _, files in os.walk(ASSETS):
        for f in files:
            if f.endswith(".png") and "fonts" not in root:
                pngs.append(os.path.join(root, f))
    pngs.sort()
    per_row = SHEET_W // TILE
    rows = math.ceil(len(pngs) / per_row)
    charsets = [("font_SmokyGlass_Medium_Gold", 1.0), ("font_LED_Big_Orange", 1.0),
                ("Small4_Gold", 1.0), ("Small3_White", 1.0)]
    font_h = 0
    lines = []
    for name, scale in charsets:
        pieces = {"font_SmokyGlass_Medium_Gold": 2, "font_LED_Big_Orange": 3}.get(name, 1)
        step = math.ceil(len(CHARS) / pieces)
        parts = [" ".join(CHARS[k:k + step]) for k in range(0, len(CHARS), step)]
        glyphs = bmtext.load(name)
        lh = max(g.height for g in glyphs.values())
        lines.append((name, parts, glyphs, lh))
        font_h += 18 + lh * len(parts) + 8
    mock_h = 693 + 20
    sounds = sound_list(SHEET_W)
    H = rows * (TILE + 20) + font_h + mock_h + 40 + sounds.height
    sheet = Image.new("RGBA", (SHEET_W, H), (24, 12, 32, 255))
    d = ImageDraw.Draw(sheet)
    for k, p in enumerate(pngs):
        sheet.alpha_composite(tile(p), ((k % per_row) * TILE, (k // per_row) * (TILE + 20)))
    y = rows * (TILE + 20) + 10
    for name, parts, glyphs, lh in lines:
        d.text((8, y), name, font=LABEL, fill=(255, 230, 170, 255))
        y += 18
        for part in parts:
            bmtext.draw(sheet, name, part, (SHEET_W // 2, y + lh // 2), glyphs=glyphs)
            y += lh
        y += 8
    dare = ["KISS THE PLAYER THREE SEATS TO", "THE LEFT OF THE SPINNER ON THE",
            "NOSE, THEN TAKE A PHOTO OF IT!!"]
    sheet.alpha_composite(mock_table(1500, 8, False, dare), (8, y + 10))
    sheet.alpha_composite(mock_table(4000, 12, True, dare), (348, y + 10))
    sheet.alpha_composite(sounds, (0, y + mock_h + 30))
    sheet.convert("RGB").save(out)
    print(out)


if __name__ == "__main__":
    main()
