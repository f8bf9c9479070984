"""Prints the smallest of the candidate files whose pixels are exactly the original's
(every channel of every pixel, the colour under full transparency too); fails, naming
the file, when none is.
   /usr/bin/python3 tools/web/same-pixels.py ORIGINAL CANDIDATE..."""
import os
import sys

from PIL import Image


def pixels(path):
    with Image.open(path) as im:
        return im.size, im.convert("RGBA").tobytes()


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: same-pixels.py ORIGINAL CANDIDATE...")
    original = pixels(sys.argv[1])
    same = [c for c in sys.argv[2:] if pixels(c) == original]
    if not same:
        sys.exit(f"{sys.argv[1]}: no recompressed copy keeps its pixels")
    print(min(same, key=os.path.getsize))


main()
