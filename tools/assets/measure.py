"""Checks the charsets against the texts the game sets with them."""
import sys
from common import ASSETS
import os

SPACE = {"font_SmokyGlass_Medium_Gold": 20, "font_LED_Big_Orange": 30,
         "Small4_Gold": 10, "Small3_White": 15}


def load(name):
    w = {}
    for line in open(os.path.join(ASSETS, "fonts", name + ".fnt")):
        if line.startswith("char "):
            f = dict(kv.split("=") for kv in line.split()[1:])
            w[chr(int(f["id"]))] = (int(f["width"]), int(f["height"]))
    return w


def width(name, text, scale=1.0, spacing=-5):
    w = load(name)
    total = 0
    for i, c in enumerate(text):
        total += SPACE[name] if c == " " else w[c][0]
        if i:
            total += spacing
    return total * scale


def wrap(name, text, scale, limit, spacing=-5):
    lines, cur = [], ""
    for c in text:
        cur += c
        if width(name, cur, scale) > limit:
            cut = max(cur.rfind(" "), cur.rfind("-") + 1 if "-" in cur else -1)
            if cut <= 0:
                continue
            if cur[cut - 1:cut] == "-" or cur.rfind("-") + 1 == cut:
                lines.append(cur[:cut]); cur = cur[cut:]
            else:
                lines.append(cur[:cut]); cur = cur[cut + 1:]
    lines.append(cur)
    return lines


if __name__ == "__main__":
    F1, F4 = "font_SmokyGlass_Medium_Gold", "Small3_White"
    print("KALOVRA @1.6:", width(F1, "KALOVRA", 1.6))
    for t in ["THEME SELECTION", "PARTY SETTING", "PLAYER SETTING", "PLAYER 10'S TURN"]:
        print(t, "@0.75:", width(F1, t, 0.75))
    print("F1 line height", max(h for _, h in load(F1).values()))
    dare = "KISS THE PLAYER THREE SEATS TO THE LEFT OF THE SPINNER ON THE NOSE, THEN TAKE A PHOTO OF IT!!"
    print(len(dare))
    for l in wrap(F4, dare, 0.8, 300):
        print(" |", l, width(F4, l, 0.8))
    for n in load(F1), load("font_LED_Big_Orange"), load("Small4_Gold"), load(F4):
        print("H:", n["H"], "max h", max(h for _, h in n.values()))
    print("SPIN name @F3 10 chars", width("Small4_Gold", "ABCDEFGHIJ", 0.43))
