"""The table's own sounds: the spin's whir and its clicker's tick, the stop,
the curtains of the reveal, and a sting for a truth and one for a dare.

They are drawn sample by sample in plain Python (seeded noise, so every run
gives the same bytes), because the whir has to follow the bottle's motion,
which sox's fixed envelopes cannot.

The bottle turns for 4000 ms with an exponential ease-out: its angle is
D * (1 - 2^(-10 t / 4 s)), so its speed falls by half every 0.4 s.  The whir's
pitch, loudness and flutter (one swell each time an end of the bottle sweeps
round) follow that speed, its loudness by a gentle power of it so that it is
still heard as the bottle creeps to rest.  The game plays the tick itself, at
a rate taken from the bottle's own spin (table/Spin.cpp), so the clicks slow
with every spin, whatever its length.  At rest the stop sounds and the
curtains start to close with a swish and a run of bells; the sting lands as
they meet, 800 ms later."""

import math
import random
import struct
import wave

import loudness

RATE = 44100
SPIN_MS = 4000
REVEAL_MS = 800
# A typical spin: four whole turns (random spins turn 1081 to 1800 degrees,
# aimed ones 1260 to 1980).
TURN_DEGREES = 1440


def speed(t):
    """The bottle's speed at t seconds into the spin, 1 at the release."""
    return 2.0 ** (-10.0 * t * 1000 / SPIN_MS)


def angle(t):
    """Degrees turned after t seconds of a typical spin."""
    return TURN_DEGREES * (1.0 - speed(t))


class Bandpass:
    """A two-pole resonant band-pass filter whose centre may move."""

    def __init__(self, q):
        self.q = q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(1000.0)

    def set(self, hz):
        w = 2 * math.pi * hz / RATE
        alpha = math.sin(w) / (2 * self.q)
        a0 = 1 + alpha
        self.b0, self.b2 = alpha / a0, -alpha / a0
        self.a1, self.a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0

    def __call__(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def add(buf, start, samples, gain=1.0):
    for i, s in enumerate(samples):
        j = start + i
        if 0 <= j < len(buf):
            buf[j] += gain * s


def decaying(partials, seconds, attack=0.0):
    """Sum of sines (hz, amplitude, decay time in s), each from phase 0, with an
    optional linear attack in seconds."""
    n = int(seconds * RATE)
    out = [0.0] * n
    rise = max(1, int(attack * RATE))
    for hz, amp, tau in partials:
        k = 2 * math.pi * hz / RATE
        d = math.exp(-1.0 / (tau * RATE))
        env = amp
        for i in range(n):
            out[i] += env * math.sin(k * i) * (min(1.0, i / rise) if attack else 1.0)
            env *= d
    return out


def bell(hz, seconds, tau):
    """A bright mallet note: a clear fundamental and two glassy overtones."""
    return decaying([(hz, 1.0, tau), (hz * 2.76, 0.32, tau * 0.35),
                     (hz * 5.40, 0.10, tau * 0.18)], seconds)


def brass(hz, seconds, tau, rng):
    """A bright stab: a falling-off stack of harmonics with a touch of breath
    and a slight rise in pitch into the note."""
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    d = math.exp(-1.0 / (tau * RATE))
    env = 1.0
    for i in range(n):
        t = i / RATE
        f = hz * (1 - 0.03 * math.exp(-t / 0.02))
        phase += 2 * math.pi * f / RATE
        v = sum(math.sin(k * phase) / k for k in range(1, 9))
        out[i] = env * min(1.0, t / 0.004) * (v + 0.08 * rng.uniform(-1, 1))
        env *= d
    return out


def fade_tail(out, seconds, power=1):
    fade = int(seconds * RATE)
    n = len(out)
    for i in range(fade):
        out[n - fade + i] *= (1 - i / fade) ** power


def follow(out, lu_at):
    """Gives the sound the loudness curve lu_at(t) (in LU against its start),
    whatever its brightness does to it: measured in 400 ms blocks every 50 ms and
    corrected between their middles."""
    step = int(0.05 * RATE)
    blocks = loudness.block_loudness(out, RATE, 0.4, 0.05)
    if not blocks:
        return out
    middles = [(k * step + int(0.2 * RATE), lu_at(k * step / RATE + 0.2) - (b - blocks[0]))
               for k, b in enumerate(blocks)]
    shaped = []
    for i, v in enumerate(out):
        k = min(max(0, (i - middles[0][0]) // step), len(middles) - 2) if len(middles) > 1 else 0
        (i0, g0), (i1, g1) = middles[k], middles[min(k + 1, len(middles) - 1)]
        f = min(1.0, max(0.0, (i - i0) / (i1 - i0))) if i1 > i0 else 0.0
        shaped.append(v * 10 ** ((g0 + (g1 - g0) * f) / 20))
    return shaped


def normalise(buf, peak_db):
    peak = max(abs(s) for s in buf) or 1.0
    g = 10 ** (peak_db / 20) / peak
    return [s * g for s in buf]


def spin():
    """The whir of the bottle turning on the wood, slowing with it."""
    rng = random.Random(1601)
    length = SPIN_MS / 1000 - 0.05
    n = int(length * RATE)
    out = [0.0] * n
    whoosh, rumble = Bandpass(1.4), Bandpass(0.9)
    rumble.set(420)
    for i in range(n):
        t = i / RATE
        v = speed(t)
        if i % 32 == 0:
            whoosh.set(480 + 1500 * v)
        noise = rng.uniform(-1, 1)
        # one swell each time an end of the bottle comes round
        sweep = 0.4 + 0.6 * math.cos(math.radians(angle(t))) ** 2
        out[i] = min(1.0, t / 0.012) * (0.9 * sweep * whoosh(noise) + 0.5 * rumble(noise))
    # The pitch and the flutter tell the slowing; the loudness falls by only a few LU,
    # so the whir holds the table to the end and stays under the stop.
    out = follow(out, lambda t: -0.7 * t)
    fade_tail(out, 0.12, 2)
    return normalise(out, -6)


def tick():
    """One click of the clicker as the bottle's neck passes: a hard, bright
    tap that a phone's small speaker carries over the whir."""
    rng = random.Random(1604)
    out = decaying([(2200, 1.0, 0.005), (3650, 0.5, 0.0035), (1150, 0.55, 0.009)], 0.03)
    snap = Bandpass(0.9)
    snap.set(3000)
    for i in range(int(0.002 * RATE)):
        out[i] += 1.2 * snap(rng.uniform(-1, 1))
    fade_tail(out, 0.008)
    return normalise(out, -6)


def stop():
    """The bottle settles: a knock of glass on the wood and its ring.  Pitched
    high enough for a phone's small speaker."""
    rng = random.Random(1602)
    n = int(0.5 * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        hz = 470 + 260 * math.exp(-t / 0.02)
        phase += 2 * math.pi * hz / RATE
        out[i] = math.sin(phase) * math.exp(-t / 0.07)
    add(out, 0, decaying([(1010, 0.5, 0.045), (1590, 0.3, 0.03)], 0.5))
    click = Bandpass(0.7)
    click.set(2200)
    for i in range(int(0.004 * RATE)):
        out[i] += 0.8 * click(rng.uniform(-1, 1)) * (1 - i / (0.004 * RATE))
    # the glass rings on a little after the knock
    add(out, 0, decaying([(1975, 0.24, 0.22), (2960, 0.12, 0.15)], 0.5, attack=0.004))
    fade_tail(out, 0.08)
    return normalise(out, -6)


def reveal():
    """Velvet curtains swishing shut, with a run of bells up to the moment they
    meet, where the sting of a truth or a dare takes over."""
    rng = random.Random(1603)
    meet = REVEAL_MS / 1000
    n = int((meet + 0.32) * RATE)
    out = [0.0] * n
    hiss, body = Bandpass(0.8), Bandpass(1.1)
    hiss.set(3200)
    body.set(1100)
    flutter = 0.0
    for i in range(n):
        t = i / RATE
        flutter += 2 * math.pi * (9 + 5 * math.sin(t * 7.3)) / RATE
        if t < meet:
            env = 0.55 + 0.45 * t / meet
        else:
            env = (1 - (t - meet) / 0.32) ** 2
        env *= min(1.0, t / 0.003) * (0.7 + 0.3 * abs(math.sin(flutter)))
        noise = rng.uniform(-1, 1)
        out[i] = 0.3 * env * (hiss(noise) + 0.7 * body(noise))
    for hz, at in [(784.0, meet - 0.38), (987.8, meet - 0.27), (1174.7, meet - 0.16),
                   (1568.0, meet - 0.06)]:
        add(out, int(at * RATE), bell(hz, 0.4, 0.12), 0.2)
    fade_tail(out, 0.05)
    return normalise(out, -6)


def truth():
    """A truth: a warm, open chord of bells, as a confession is invited."""
    seconds = 1.3
    out = [0.0] * int(seconds * RATE)
    for hz, g in [(1046.5, 0.34), (1318.5, 0.26), (1568.0, 0.24), (2093.0, 0.14)]:
        add(out, 0, bell(hz, seconds, 0.45), g)
        add(out, 0, bell(hz * 1.003, seconds, 0.4), g * 0.4)  # a slow shimmer
    add(out, 0, decaying([(523.3, 0.4, 0.4), (784.0, 0.15, 0.3)], seconds, attack=0.003))
    fade_tail(out, 0.15)
    return normalise(out, -6)


def dare():
    """A dare: two brassy stabs, the second higher, with a snap of a drum under
    the first: a challenge thrown down."""
    rng = random.Random(1605)
    seconds = 1.0
    out = [0.0] * int(seconds * RATE)
    second = int(0.15 * RATE)
    for hz in (440.0, 523.3, 659.3):
        add(out, 0, brass(hz, 0.3, 0.07, rng), 0.2)
    for hz in (622.3, 740.0, 932.3):
        add(out, second, brass(hz, seconds - 0.15, 0.22, rng), 0.22)
    drum = Bandpass(0.6)
    drum.set(900)
    phase = 0.0
    for i in range(int(0.25 * RATE)):
        t = i / RATE
        phase += 2 * math.pi * (180 + 140 * math.exp(-t / 0.015)) / RATE
        out[i] += 0.8 * math.sin(phase) * math.exp(-t / 0.06)
        out[i] += 0.6 * drum(rng.uniform(-1, 1)) * math.exp(-t / 0.03)
    fade_tail(out, 0.2, 2)
    return normalise(out, -6)


# The table's sounds by file, each with the group that sets its level.
SOUNDS = {"snd_spin.wav": spin, "snd_tick.wav": tick, "snd_stop.wav": stop,
          "snd_reveal.wav": reveal, "snd_truth.wav": truth, "snd_dare.wav": dare}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples))
