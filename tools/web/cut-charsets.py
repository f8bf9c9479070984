#!/usr/bin/python3
"""Cuts the game's charsets to the characters the shipped languages write, for the
browser's first visit: every character of their texts and decks (a language ships
with its texts/CODE.txt; its decks are decks/CODE/, English's decks/ itself), in both
cases (Turkish dotted and dotless i too), and all of printable ASCII. Each sheet is packed
again from the glyphs it keeps, their rectangles on multiples of the density with clear
space between as the generator lays them, and its frame table rewritten to match; a
letter the cut leaves out draws as the game's placeholder, and the game says which.
Each sheet keeps what it draws: the texts the game letters in it (the language page's
list of them, in game/Drawable.cpp, with game/Charsets.cpp naming each charset's
sheet), and, but for the scrolling slogans' sheet, the prompts and the players' names,
typed in the language's letters (its decks' letters stand for them).
  cut-charsets.py [--languages a,b] [--bare] ASSETS_DIR OUT_DIR   writes OUT_DIR/fonts/NAME.{fnt,png}
  cut-charsets.py [--languages a,b] [--bare] --unicodes ASSETS_DIR  prints the characters as U+XXXX ranges
--languages keeps those shipped languages' letters only (all of them by default); --bare
keeps of ASCII only the digits, the punctuation and the letters those languages write (the
browser's first visit in one language, before every language's letters arrive), and each
sheet only its own texts' letters and, where it draws them, the names' and prompts'."""

import os
import re
import sys

from PIL import Image


def shipped_files(assets, only=None):
    texts = os.path.join(assets, "texts")
    languages = sorted(f[:-4] for f in os.listdir(texts) if f.endswith(".txt"))
    if only is not None:
        languages = [code for code in languages if code in only]
    decks = os.path.join(assets, "decks")
    files = [os.path.join(texts, code + ".txt") for code in languages]
    for code in languages:
        folder = decks if code == "en" else os.path.join(decks, code)
        if os.path.isdir(folder):
            files += [os.path.join(folder, f) for f in sorted(os.listdir(folder)) if f.endswith(".txt")]
    return files


# The title page's name, drawn as it is in every language.
TITLE = "KALOVRA"
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The charset that draws neither names nor prompts: the scrolling slogans'.
SLOGANS = "FONT2"
# What a name may hold besides letters: the name keyboards' digits and marks, the space.
NAME_MARKS = set("0123456789-'. ")


def lettered():
    """{sheet: (charset, the keys of the texts it draws)}, read from the game's sources."""
    def source(rel):
        with open(os.path.join(REPO, rel), encoding="utf-8") as f:
            return f.read()
    sheets = dict(re.findall(r'\{"(FONT\d)", "(\w+)"', source("game/Charsets.cpp")))
    block = re.search(r"kLettered\[\] = \{(.*?)\};", source("game/Drawable.cpp"), re.S)
    pairs = re.findall(r'\{"([\w.]+)", "(FONT\d)"\}', block.group(1) if block else "")
    if not sheets or not pairs:
        sys.exit("cut-charsets: the charsets' sheets or the texts they draw are no longer where this reads them "
                 "(game/Charsets.cpp, game/Drawable.cpp kLettered)")
    out = {sheet: (name, set()) for name, sheet in sheets.items()}
    for key, name in pairs:
        for sheet, (n, keys) in out.items():
            if n == name:
                keys.add(key)
    return out


def both_cases(seen):
    more = set()
    for c in seen:
        more.update(c.upper())
        more.update(c.lower())
    if seen & set("İı"):
        more |= set("İıIi")  # Turkish upper-cases i to İ, and ı to I
    return seen | more


def plain():
    """Digits, punctuation and the space of ASCII."""
    return {chr(c) for c in range(0x20, 0x7F) if not chr(c).isalpha()}


def drawn(text, keyed):
    """What a texts file (`key = text` lines) or a deck shows: no notes, keys or {tags}."""
    out = []
    for line in text.splitlines():
        if line.lstrip().startswith("#"):
            continue
        if keyed:
            line = line.partition("=")[2]
        out.append(re.sub(r"\{[^}]*\}", "", line.replace("\\n", " ")))
    return "".join(out)


def used_characters(assets, only=None, bare=False):
    """Every character the shipped languages write, in both cases."""
    seen = set(TITLE)
    texts = os.path.join(assets, "texts")
    for path in shipped_files(assets, only):
        with open(path, encoding="utf-8", errors="replace") as fh:
            seen.update(drawn(fh.read(), os.path.dirname(path) == texts))
    seen = both_cases(seen) | plain()
    if not bare:
        seen |= {chr(c) for c in range(0x20, 0x7F)}
    return {c for c in seen if c.isprintable()}


def sheet_characters(assets, only, charset, keys):
    """What one sheet draws in those languages: its texts, and names and prompts (the
    decks' letters and marks, the name keyboards' digits and marks) unless it is the
    slogans' sheet; the placeholder a missing letter draws as."""
    # The decks' check sets the widest name, ten W, in a prompt naming a player.
    seen = {"?"} if charset == SLOGANS else set(TITLE) | {"W", "?"}
    texts = os.path.join(assets, "texts")
    for path in shipped_files(assets, only):
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        if os.path.dirname(path) != texts:
            if charset != SLOGANS:
                prompts = drawn(text, False)
                seen.update(prompts)
                # Written in Latin letters, a language names its players on a Latin keyboard.
                if any(c.isascii() and c.isalpha() for c in prompts):
                    seen.update(chr(c) for c in range(ord("A"), ord("Z") + 1))
            continue
        for line in text.splitlines():
            key, _, value = line.partition("=")
            if key.strip() in keys:
                seen.update(drawn("=" + value.strip(), True))
    return {c for c in both_cases(seen) | (set() if charset == SLOGANS else NAME_MARKS) if c.isprintable()}


def fields(line):
    return dict(m.groups() for m in re.finditer(r'(\w+)=("[^"]*"|\S+)', line))


def cut(fnt_path, png_path, keep, out_fnt, out_png):
    with open(fnt_path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    info = fields(lines[0])
    d = int(info.get("density", "1"))
    sheet = Image.open(png_path).convert("RGBA")
    chars = []
    head = []
    for line in lines:
        if line.startswith("char "):
            f = fields(line)
            chars.append((chr(int(f["id"])), tuple(int(f[k]) for k in ("x", "y", "width", "height"))))
        elif not line.startswith("chars "):
            head.append(line)
    kept = [(c, r) for c, r in chars if c in keep]
    # Glyphs that shared a rectangle share one still; the rows go as the generator's do.
    gap = 2 * d
    width = sheet.size[0]
    spots = {}
    x = y = d
    row_h = 0
    for _, r in kept:
        if r in spots:
            continue
        w, h = r[2], r[3]
        if x + w + d > width:
            x, y = d, y + row_h + gap
            row_h = 0
        spots[r] = (x, y)
        x += w + gap
        row_h = max(row_h, h)
    height = y + row_h + d
    height = -(-height // (8 * d)) * 8 * d
    out = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    for r, (px, py) in spots.items():
        out.paste(sheet.crop((r[0], r[1], r[0] + r[2], r[1] + r[3])), (px, py))
    out.save(out_png, format="PNG", optimize=False, compress_level=9)
    body = []
    for line in head:
        if line.startswith("common "):
            line = re.sub(r"scaleH=\d+", f"scaleH={height}", line)
        body.append(line)
    body.append(f"chars count={len(kept)}")
    for c, r in kept:
        px, py = spots[r]
        body.append(f"char id={ord(c)} x={px} y={py} width={r[2]} height={r[3]} "
                    f"xoffset=0 yoffset=0 xadvance={r[2]} page=0 chnl=15")
    with open(out_fnt, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(body) + "\n")
    return len(chars), len(kept)


def ranges(chars):
    codes = sorted(ord(c) for c in chars)
    out = []
    for c in codes:
        if out and out[-1][1] == c - 1:
            out[-1][1] = c
        else:
            out.append([c, c])
    return ",".join(f"U+{a:04X}" if a == b else f"U+{a:04X}-{b:04X}" for a, b in out)


def main(argv):
    only = None
    if len(argv) > 2 and argv[1] == "--languages":
        only = set(argv[2].split(","))
        argv = argv[:1] + argv[3:]
    bare = len(argv) > 1 and argv[1] == "--bare"
    if bare:
        argv = argv[:1] + argv[2:]
    if len(argv) == 3 and argv[1] == "--unicodes":
        print(ranges(used_characters(argv[2], only, bare)))
        return 0
    if len(argv) != 3:
        print("usage: cut-charsets.py [--languages a,b] [--unicodes] ASSETS_DIR [OUT_DIR]", file=sys.stderr)
        return 2
    assets, out = argv[1], argv[2]
    keep = used_characters(assets, only, bare)
    sheets = lettered()
    fonts = os.path.join(assets, "fonts")
    os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
    for f in sorted(os.listdir(fonts)):
        if not f.endswith(".fnt"):
            continue
        name = f[:-4]
        png = os.path.join(fonts, name + ".png")
        if not os.path.isfile(png):
            print(f"cut-charsets: {name}.fnt has no {name}.png beside it", file=sys.stderr)
            return 1
        charset, keys = sheets.get(name, ("", set()))
        if charset == SLOGANS:
            mine = sheet_characters(assets, only, charset, keys)
        elif bare:
            mine = sheet_characters(assets, only, charset, keys)
        else:
            mine = keep
        total, kept = cut(os.path.join(fonts, f), png, mine,
                          os.path.join(out, "fonts", f), os.path.join(out, "fonts", name + ".png"))
        print(f"cut-charsets: {name}: {kept} of {total} glyphs")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
