#!/usr/bin/python3
"""The game's mix, measured on every shipped sound as the game's own mixer
decodes it: the table is the loudest thing in the game and the interface sits
under it, nothing clips, and the whole set stays small for the browser.

  loudness_test.py --decoder BUILD/tests/assets/decode_sound --assets assets --source .

The meter is tools/assets/loudness.py; its first tests hold it to signals whose
loudness is known."""

import argparse
import array
import math
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "assets"))
import loudness  # noqa: E402

RATE = 44100
TABLE = ["snd_spin.mp3", "snd_stop.mp3", "snd_reveal.mp3", "snd_truth.mp3", "snd_dare.mp3"]
CLICKER = ["snd_tick.mp3"]
INTERFACE = ["snd_button.mp3", "snd_release.mp3", "snd_slidertick.mp3", "snd_switch.mp3",
             "snd_type.mp3"]
TABLE_LUFS, TABLE_TOLERANCE_LU = -16.0, 1.0
INTERFACE_BELOW_LU = (4.0, 6.0)
CLICKER_BELOW_LU = (1.0, 5.0)  # clear over the whir, under the table's moments
TRUE_PEAK_MAX_DB = -1.0
SOUND_SET_MAX_BYTES = 400_000
# Where the game names the files it plays.
CODE_DIRS = ["app", "engine", "game", "menu", "setup", "table", "backdrops"]

ARGS = None


def sine(hz, amplitude, seconds, phase=0.0):
    return [amplitude * math.sin(2 * math.pi * hz * i / RATE + phase)
            for i in range(int(seconds * RATE))]


class Meter(unittest.TestCase):
    def test_reads_known_signals(self):
        quiet = 10 ** (-13 / 20)
        # Beyond the first, the values are ffmpeg's ebur128 readings of the same signals.
        cases = [
            # a 1 kHz sine of amplitude 0.1 (-20 dBFS peak, -23 dBFS power) is -23 LUFS
            ("1 kHz at -20 dBFS", sine(1000, 0.1, 3), -23.0),
            # the relative gate drops passages 13 LU under the rest, all but the blocks
            # that straddle the changes
            ("a loud middle between quiet ends", sine(1000, 0.1 * quiet, 2) + sine(1000, 0.1, 6)
             + sine(1000, 0.1 * quiet, 2), -23.2),
            # the absolute gate drops silence, all but the blocks that straddle the end
            ("with silence after", sine(1000, 0.1, 3) + [0.0] * RATE * 3, -23.2),
            # the head's shelf lifts the treble, the high-pass takes off the bass
            ("10 kHz", sine(10000, 0.1, 3), -19.7),
            ("100 Hz", sine(100, 0.1, 3), -24.8),
        ]
        for what, signal, lufs in cases:
            with self.subTest(what):
                self.assertAlmostEqual(loudness.integrated(signal, RATE), lufs, delta=0.15)
        self.assertEqual(loudness.integrated(sine(1000, 0.1, 0.3), RATE), -math.inf,
                         "shorter than a block: nothing to read")

    def test_a_sound_is_judged_while_it_sounds(self):
        click = sine(2000, 0.3, 0.03)
        alone = loudness.while_sounding(click, RATE)
        self.assertAlmostEqual(alone, loudness.while_sounding([0.0] * 9000 + click + [0.0] * 44100, RATE),
                               delta=0.01)
        looped = click * 100
        self.assertAlmostEqual(alone, loudness.integrated(looped, RATE), delta=0.1)

    def test_true_peak_finds_the_peak_between_samples(self):
        # a quarter of the rate, sampled 45 degrees off its crests: samples at 0.707 of it
        tone = sine(RATE / 4, 0.5, 0.2, math.pi / 4)
        fade = int(0.02 * RATE)  # no edge to ring at
        for i in range(fade):
            tone[i] *= i / fade
            tone[-1 - i] *= i / fade
        self.assertAlmostEqual(20 * math.log10(max(abs(v) for v in tone)), -9.03, delta=0.05)
        self.assertAlmostEqual(loudness.true_peak(tone), -6.02, delta=0.2)


def decode(name):
    pcm = subprocess.run([ARGS.decoder, os.path.join(ARGS.assets, name)], check=True,
                         capture_output=True, timeout=30).stdout
    samples = array.array("h")
    samples.frombytes(pcm)
    if sys.byteorder == "big":
        samples.byteswap()
    return [v / 32768 for v in samples]


def shipped_sounds():
    found = []
    for root, _, files in os.walk(ARGS.assets):
        found += [os.path.relpath(os.path.join(root, f), ARGS.assets)
                  for f in files if f.endswith((".mp3", ".ogg", ".wav", ".flac"))]
    return sorted(found)


def table_level_fault(samples):
    """Why a table sound is off its level, or None."""
    lufs = loudness.while_sounding(samples, RATE)
    if abs(lufs - TABLE_LUFS) > TABLE_TOLERANCE_LU:
        return f"{lufs:.1f} LUFS while it sounds, not {TABLE_LUFS} +-{TABLE_TOLERANCE_LU}"
    return None


class Mix(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pcm = {name: decode(name) for name in TABLE + CLICKER + INTERFACE}

    def test_every_shipped_sound_has_its_place_in_the_mix_and_is_played(self):
        self.assertEqual(shipped_sounds(), sorted(TABLE + CLICKER + INTERFACE))
        code = ""
        for d in CODE_DIRS:
            for root, _, files in os.walk(os.path.join(ARGS.source, d)):
                for f in files:
                    if f.endswith((".cpp", ".h")):
                        with open(os.path.join(root, f), encoding="utf-8") as src:
                            code += src.read()
        for name in shipped_sounds():
            with self.subTest(name):
                self.assertIn(f'"{name}"', code, "no code plays it")

    def test_the_table_sounds_at_the_level_phones_need(self):
        for name in TABLE:
            with self.subTest(name):
                self.assertIsNone(table_level_fault(self.pcm[name]))
                turned_down = [v * 10 ** (-3 / 20) for v in self.pcm[name]]
                self.assertIsNotNone(table_level_fault(turned_down), "3 dB down still passes")

    def test_the_whir_falls_with_the_bottle_and_is_heard_to_its_rest(self):
        spin = self.pcm["snd_spin.mp3"]

        def at(seconds):
            start = int(seconds * RATE)
            return loudness.integrated(spin[start:start + int(0.4 * RATE)], RATE)
        start, middle, end = at(0), at(1.6), at(3.2)
        self.assertGreater(start, middle + 0.5)
        self.assertGreater(middle, end + 0.5)
        self.assertGreater(end, TABLE_LUFS - 5, "faint as the bottle creeps to rest")

    def test_the_interface_and_the_clicker_sit_under_the_table(self):
        for names, (least, most) in [(INTERFACE, INTERFACE_BELOW_LU), (CLICKER, CLICKER_BELOW_LU)]:
            for name in names:
                with self.subTest(name):
                    below = TABLE_LUFS - loudness.while_sounding(self.pcm[name], RATE)
                    self.assertGreaterEqual(below, least)
                    self.assertLessEqual(below, most)

    def test_no_sound_clips(self):
        for name, samples in self.pcm.items():
            with self.subTest(name):
                self.assertLessEqual(loudness.true_peak(samples), TRUE_PEAK_MAX_DB)

    def test_the_sound_set_is_small_enough_for_the_browser(self):
        total = sum(os.path.getsize(os.path.join(ARGS.assets, f)) for f in shipped_sounds())
        self.assertLessEqual(total, SOUND_SET_MAX_BYTES)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--decoder", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--source", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0], *rest])
