#!/usr/bin/python3
"""Builds every art and sound asset of the game into assets/.

Run from anywhere with Debian's Python (it needs Pillow, rsvg-convert, sox
and lame):  /usr/bin/python3 tools/assets/generate.py
The output is deterministic: running it again gives identical files."""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import avatars      # noqa: E402
import charsets     # noqa: E402
import keyboard     # noqa: E402
import scenes       # noqa: E402
import sounds       # noqa: E402
import splash       # noqa: E402
import themes       # noqa: E402
from common import out_path  # noqa: E402

# Caption fonts shipped with the game, copied with their licences.
CAPTION_FONTS = [
    ("/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf", "NotoSerif-Regular.ttf"),
    ("/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf", "NotoSerif-Bold.ttf"),
    ("/usr/share/fonts/truetype/adf/GilliusADF-Regular.otf", "GilliusADF-Regular.otf"),
    ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"),
]
LICENCES = [
    ("/usr/share/doc/fonts-noto-core/copyright", "LICENSE-NotoSerif.txt"),
    ("/usr/share/doc/fonts-adf-gillius/copyright", "LICENSE-GilliusADF.txt"),
    ("/usr/share/doc/fonts-dejavu-core/copyright", "LICENSE-DejaVu.txt"),
]


def copy_fonts():
    for src, name in CAPTION_FONTS + LICENCES:
        shutil.copyfile(src, out_path("fonts", name))


def main():
    steps = [("charsets", charsets.generate), ("avatars", avatars.generate),
             ("scenes", scenes.generate), ("keyboard", keyboard.generate),
             ("splash", splash.generate), ("themes", themes.generate),
             ("sounds", sounds.generate), ("caption fonts", copy_fonts)]
    for name, step in steps:
        print(f"assets: {name}", flush=True)
        step()


if __name__ == "__main__":
    main()
