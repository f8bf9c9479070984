#!/usr/bin/python3
"""Mixes what the headless runner's sound log says was played into one mono
recording, and reads its loudness as it goes: a way to hear and measure a
whole turn without a sound card.

    build/kalovra --headless --script turn.txt   (the script ends with `dump d.json`)
    /usr/bin/python3 tools/assets/turn_mix.py d.json /tmp/turn.wav

Prints the momentary loudness (400 ms) every 100 ms from the spin on,
with the sounds that start in each step.  Needs lame to decode."""

import json
import os
import subprocess
import sys
import tempfile

import loudness
import sounds
from common import ASSETS


def decoded(name, cache, tmp):
    if name not in cache:
        out = os.path.join(tmp, "d.wav")
        subprocess.run(["lame", "--silent", "--decode", os.path.join(ASSETS, name), out], check=True)
        cache[name] = sounds.read_wav(out)
    return cache[name]


def main(dump_path, out_path):
    with open(dump_path, encoding="utf-8") as f:
        played = json.load(f)["sounds"]
    if not played:
        sys.exit(f"{dump_path}: no sounds in its log")
    # A turn starts at its spin; the setup's clicks before it are left out.
    spins = [p["t"] for p in played if p["file"] == "snd_spin.mp3"]
    start = spins[0] if spins else played[0]["t"]
    played = [p for p in played if p["t"] >= start]
    rate = sounds.RATE
    cache = {}
    with tempfile.TemporaryDirectory() as tmp:
        end = max(int((p["t"] - start) * rate / 1000) + len(decoded(p["file"], cache, tmp)) for p in played)
        mix = [0.0] * (end + rate // 2)
        for p in played:
            at = int((p["t"] - start) * rate / 1000)
            for i, v in enumerate(cache[p["file"]]):
                mix[at + i] += v
    sounds.write_wav(out_path, mix)
    steps = loudness.block_loudness(mix, rate)
    # Each reading is of the 400 ms up to its time, as a meter shows it.
    for k, lufs in enumerate(steps):
        at = k * 100 + 400
        names = sorted({p["file"] for p in played if at - 100 <= p["t"] - start < at})
        bar = "#" * max(0, int(lufs + 40)) if lufs > -40 else ""
        print(f"{at:6d} ms {lufs:6.1f} LUFS {bar:30} {' '.join(names)}")
    print(f"true peak of the mix {loudness.true_peak(mix):.1f} dBTP")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: turn_mix.py DUMP.json OUT.wav")
    main(*sys.argv[1:])
