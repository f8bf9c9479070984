"""The five interface sounds of each theme, synthesised with sox, and the
table's own sounds (table_sounds.py), all encoded with lame.  Each theme is
pitched a little differently.

A sound must answer the finger at once: every one is trimmed to its first and
last audible sample before encoding, and lame's Info frame (its LAME tag)
records the encoder's delay and padding, so that a decoder that reads it gives
back exactly the trimmed samples.  One that ignores it still hears no more
than the encoder's own 25 ms in front."""

import array
import os
import subprocess
import tempfile
import wave

import table_sounds
from common import out_path

# Below this a 16-bit sample is silence (about -66 dBFS).
QUIET = 16

# (theme, pitch factor, level offset in dB)
THEMES = [("theme_1", 1.0, 0), ("theme_2", 0.89, 0), ("theme_3", 1.12, -1),
          ("theme_4", 0.94, -1), ("theme_5", 1.06, 0)]


def sox(*args):
    subprocess.run(["sox", "-D", "-R", "-V1", *args], check=True)


def tone(path, seconds, voices, fade_in, fade_out, gain, extra=()):
    sox("-n", "-r", "44100", "-b", "16", "-c", "1", path,
        "synth", f"{seconds}", *voices, *extra,
        "fade", "h", f"{fade_in}", f"{seconds}", f"{fade_out}",
        "gain", f"{gain}")


def f(hz, k):
    return f"{hz * k:.1f}"


def make_theme(tmp, k, level):
    files = {}
    # soft wooden "pop" as the finger lands
    p = os.path.join(tmp, "button.wav")
    tone(p, 0.09, ["sine", f"{f(980, k)}-{f(520, k)}", "sine", f(1960, k)],
         0.002, 0.075, -9 + level)
    files["snd_button.mp3"] = p
    # lighter rising blip when it lifts
    p = os.path.join(tmp, "release.wav")
    tone(p, 0.07, ["sine", f"{f(620, k)}-{f(1180, k)}"], 0.002, 0.055,
         -13 + level)
    files["snd_release.mp3"] = p
    # a tiny tick for each slider step
    p = os.path.join(tmp, "tick.wav")
    tone(p, 0.028, ["sine", f(2350, k)], 0.001, 0.024, -15 + level)
    files["snd_slidertick.mp3"] = p
    # typewriter-ish click
    p = os.path.join(tmp, "type.wav")
    tone(p, 0.035, ["square", f(1400, k)], 0.001, 0.03, -22 + level,
         ["lowpass", "2600"])
    files["snd_type.mp3"] = p
    # two-note chime for the switch and the theme bar
    a = os.path.join(tmp, "sw_a.wav")
    b = os.path.join(tmp, "sw_b.wav")
    tone(a, 0.06, ["sine", f(784, k)], 0.002, 0.04, -11 + level)
    tone(b, 0.11, ["sine", f(1175, k)], 0.002, 0.09, -11 + level)
    p = os.path.join(tmp, "switch.wav")
    sox(a, b, p)
    files["snd_switch.mp3"] = p
    return files


def trim(path):
    """Cuts the silence before the first and after the last audible sample."""
    with wave.open(path, "rb") as w:
        params = w.getparams()
        assert params.nchannels == 1 and params.sampwidth == 2, path
        samples = array.array("h", w.readframes(params.nframes))
    loud = [i for i, v in enumerate(samples) if abs(v) >= QUIET]
    assert loud, f"{path} is silent"
    kept = samples[loud[0]:loud[-1] + 1]
    with wave.open(path, "wb") as w:
        w.setparams(params)
        w.writeframes(kept.tobytes())


def encode(wav, mp3):
    trim(wav)
    # lame writes its Info frame with the delay and padding unless told not to
    subprocess.run(["lame", "--silent", "--noreplaygain", "-m", "m",
                    "-b", "96", "-q", "2", wav, mp3], check=True)


def generate():
    for theme, k, level in THEMES:
        with tempfile.TemporaryDirectory() as tmp:
            for name, wav in make_theme(tmp, k, level).items():
                encode(wav, out_path("themes", theme, name))
    with tempfile.TemporaryDirectory() as tmp:
        for name, make in table_sounds.SOUNDS.items():
            wav = os.path.join(tmp, name)
            table_sounds.write_wav(wav, make())
            encode(wav, out_path(name.replace(".wav", ".mp3")))


if __name__ == "__main__":
    generate()
