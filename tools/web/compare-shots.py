"""Compares two screenshots of the same size, square cell by square cell.
   /usr/bin/python3 tools/web/compare-shots.py A.png B.png CELL_PIXELS
Prints JSON: size_match, worst_cell (the largest mean difference of one cell, 0 to 255,
over red, green and blue), mean (over the whole picture)."""
import json
import sys

from PIL import Image, ImageChops, ImageStat


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: compare-shots.py A.png B.png CELL_PIXELS")
    try:
        a = Image.open(sys.argv[1]).convert("RGB")
        b = Image.open(sys.argv[2]).convert("RGB")
    except OSError as e:
        sys.exit(f"compare-shots: {e}")
    if a.size != b.size:
        print(json.dumps({"size_match": False, "sizes": [a.size, b.size], "worst_cell": 255, "mean": 255}))
        return
    cell = max(1, int(sys.argv[3]))
    diff = ImageChops.difference(a, b)
    worst = 0.0
    for y in range(0, a.height, cell):
        for x in range(0, a.width, cell):
            m = ImageStat.Stat(diff.crop((x, y, min(x + cell, a.width), min(y + cell, a.height)))).mean
            worst = max(worst, sum(m) / 3)
    mean = sum(ImageStat.Stat(diff).mean) / 3
    print(json.dumps({"size_match": True, "worst_cell": round(worst, 2), "mean": round(mean, 2)}))


main()
