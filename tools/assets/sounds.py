"""The game's sounds: the interface's five (synthesised with sox) and the
table's own (table_sounds.py), each brought to its level by loudness and
encoded with lame.

The mix: the table is the loudest thing in the game, at -16 LUFS while its
sounds sound, the level phone speakers need; the interface sits 5 LU below
it; the spin's clicker in between, clear over the whir.  Within a turn the
stop and the reveal are the loudest moments.  No sound's true peak
passes -1 dBTP: a limiter holds the peaks of the sharper ones under the
ceiling before encoding, and every encoded file is decoded again and measured
(tools/assets/loudness.py).

A sound must answer the finger at once: every one is trimmed to its first and
last audible sample before encoding, and lame's Info frame (its LAME tag)
records the encoder's delay and padding, so that a decoder that reads it gives
back exactly the trimmed samples.  One that ignores it still hears no more
than the encoder's own 25 ms in front."""

import array
import math
import os
import subprocess
import tempfile
import wave

import loudness
import table_sounds
from common import out_path

RATE = table_sounds.RATE
TABLE_LUFS = -16.0
INTERFACE_LUFS = TABLE_LUFS - 5
# Within the table's level: the whir a little under it, since it sounds for four
# seconds and the clicks ride on it; the stop, the curtains and the stings a little
# over, so a turn is loudest where the table looks.
SPIN_LUFS = TABLE_LUFS - 0.7
MOMENT_LUFS = TABLE_LUFS + 0.8
TICK_LUFS = TABLE_LUFS - 4.5
# Sample peaks before encoding; lame's filtering adds a few tenths between samples.
CEILING_DB = -2.5
TRUE_PEAK_DB = -1.2
TOLERANCE_LU = 0.3

LEVELS = {"snd_spin.mp3": SPIN_LUFS, "snd_tick.mp3": TICK_LUFS, "snd_stop.mp3": MOMENT_LUFS,
          "snd_reveal.mp3": MOMENT_LUFS, "snd_truth.mp3": MOMENT_LUFS, "snd_dare.mp3": MOMENT_LUFS}
# Below this a 16-bit sample is silence (about -66 dBFS).
QUIET = 16


def sox(*args):
    subprocess.run(["sox", "-D", "-R", "-V1", *args], check=True)


def tone(path, seconds, voices, fade_in, fade_out, extra=()):
    sox("-n", "-r", str(RATE), "-b", "16", "-c", "1", path,
        "synth", f"{seconds}", *voices, *extra,
        "fade", "h", f"{fade_in}", f"{seconds}", f"{fade_out}", "gain", "-6")


def interface(tmp):
    """The interface's sounds as WAV files, by the name they ship under."""
    files = {}
    # soft wooden "pop" as the finger lands
    p = os.path.join(tmp, "button.wav")
    tone(p, 0.09, ["sine", "980-520", "sine", "1960"], 0.002, 0.075)
    files["snd_button.mp3"] = p
    # lighter rising blip when it lifts
    p = os.path.join(tmp, "release.wav")
    tone(p, 0.07, ["sine", "620-1180"], 0.002, 0.055)
    files["snd_release.mp3"] = p
    # a tiny tick for each slider step
    p = os.path.join(tmp, "tick.wav")
    tone(p, 0.028, ["sine", "2350"], 0.001, 0.024)
    files["snd_slidertick.mp3"] = p
    # a key of the name keyboard: a short, dry typewriter click
    p = os.path.join(tmp, "type.wav")
    tone(p, 0.035, ["square", "1400"], 0.001, 0.03, ["lowpass", "2600"])
    files["snd_type.mp3"] = p
    # two-note chime for the switch and the theme bar
    a = os.path.join(tmp, "sw_a.wav")
    b = os.path.join(tmp, "sw_b.wav")
    tone(a, 0.06, ["sine", "784"], 0.002, 0.04)
    tone(b, 0.11, ["sine", "1175"], 0.002, 0.09)
    p = os.path.join(tmp, "switch.wav")
    sox(a, b, p)
    files["snd_switch.mp3"] = p
    return files


def read_wav(path):
    with wave.open(path, "rb") as w:
        params = w.getparams()
        assert params.sampwidth == 2 and params.framerate == RATE, path
        pcm = array.array("h", w.readframes(params.nframes))
    return [pcm[i] / 32768 for i in range(0, len(pcm), params.nchannels)]


def trim(samples):
    """Cuts the silence before the first and after the last audible sample."""
    loud = [i for i, v in enumerate(samples) if abs(v) * 32768 >= QUIET]
    assert loud, "a silent sound"
    return samples[loud[0]:loud[-1] + 1]


def limit(samples, ceiling):
    """Holds every sample under the ceiling with a gain that ducks 1.5 ms ahead
    of a peak and recovers over 40 ms, so a knock keeps its edge unclipped."""
    ahead, back = int(0.0015 * RATE), int(0.04 * RATE)
    gain = [1.0] * len(samples)
    for i, v in enumerate(samples):
        if abs(v) <= ceiling:
            continue
        need = ceiling / abs(v)
        for j in range(max(0, i - ahead), min(len(samples), i + back)):
            if j <= i:
                g = 1 - (1 - need) * (j - (i - ahead) + 1) / (ahead + 1)
            else:
                g = need + (1 - need) * (j - i) / back
            gain[j] = min(gain[j], g)
    return [v * g for v, g in zip(samples, gain)]


def levelled(samples, target):
    """The sound at the target loudness while it sounds, peaks held under the
    ceiling (limiting takes a little loudness, so it is measured again)."""
    ceiling = 10 ** (CEILING_DB / 20)
    out = trim(samples)
    for _ in range(4):
        now = loudness.while_sounding(out, RATE)
        if abs(now - target) < 0.05:
            break
        g = 10 ** ((target - now) / 20)
        out = limit([v * g for v in out], ceiling)
    return out


def write_wav(path, samples):
    pcm = array.array("h", (max(-32767, min(32767, round(v * 32767))) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def encode(samples, target, mp3, tmp):
    """Encodes the sound at its level; the encoder's filtering moves loudness by
    a few tenths, so the level is aimed again from what a decoder gives back."""
    wav, back = os.path.join(tmp, "level.wav"), os.path.join(tmp, "back.wav")
    aim = target
    for _ in range(3):
        write_wav(wav, levelled(samples, aim))
        # lame writes its Info frame with the delay and padding unless told not to
        subprocess.run(["lame", "--silent", "--noreplaygain", "-m", "m",
                        "-b", "96", "-q", "2", wav, mp3], check=True)
        subprocess.run(["lame", "--silent", "--decode", mp3, back], check=True)
        heard = read_wav(back)
        lufs = loudness.while_sounding(heard, RATE)
        if abs(lufs - target) <= TOLERANCE_LU / 2:
            break
        aim += target - lufs
    peak = loudness.true_peak(heard)
    name = os.path.basename(mp3)
    assert abs(lufs - target) <= TOLERANCE_LU, f"{name}: {lufs:.2f} LUFS, meant {target}"
    assert peak <= TRUE_PEAK_DB, f"{name}: true peak {peak:.2f} dBTP"
    print(f"  {name}: {lufs:.1f} LUFS, {peak:.1f} dBTP, {os.path.getsize(mp3)} bytes")


def generate():
    with tempfile.TemporaryDirectory() as tmp:
        for name, wav in interface(tmp).items():
            encode(read_wav(wav), INTERFACE_LUFS, out_path(name), tmp)
        for name, make in table_sounds.SOUNDS.items():
            mp3 = name.replace(".wav", ".mp3")
            encode(make(), LEVELS[mp3], out_path(mp3), tmp)


if __name__ == "__main__":
    generate()
