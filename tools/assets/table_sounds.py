"""The table's own sounds: the spin, the stop and the reveal.

They are drawn sample by sample in plain Python (seeded noise, so every run
gives the same bytes), because the spin has to follow the bottle's motion,
which sox's fixed envelopes cannot.

The bottle turns for 4000 ms with an exponential ease-out: its angle is
D * (1 - 2^(-10 t / 4 s)), so its speed falls by half every 0.4 s.  The spin
sound is built on that curve: a whir whose pitch, loudness and flutter (one
swell each time an end of the bottle sweeps round) follow the speed, and
ticks as the neck passes pegs 20 degrees apart, a buzz at first that slows
into single clicks.  It fades out just before 4 s, when the stop sounds and
the curtains start to close with a rustle; the sting lands as they meet,
800 ms later."""

import math
import random
import struct
import wave

RATE = 44100
SPIN_MS = 4000
REVEAL_MS = 800
# A typical spin: four whole turns (random spins turn 1081 to 1800 degrees,
# aimed ones 1260 to 1980).
TURN_DEGREES = 1440
PEG_DEGREES = 20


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


def decaying(partials, seconds):
    """Sum of sines (hz, amplitude, decay time in s), each from phase 0."""
    n = int(seconds * RATE)
    out = [0.0] * n
    for hz, amp, tau in partials:
        k = 2 * math.pi * hz / RATE
        d = math.exp(-1.0 / (tau * RATE))
        env = amp
        for i in range(n):
            out[i] += env * math.sin(k * i)
            env *= d
    return out


def bell(hz, seconds, tau):
    """A bright mallet note: a clear fundamental and two glassy overtones."""
    return decaying([(hz, 1.0, tau), (hz * 2.76, 0.32, tau * 0.35),
                     (hz * 5.40, 0.10, tau * 0.18)], seconds)


def normalise(buf, peak_db):
    peak = max(abs(s) for s in buf) or 1.0
    g = 10 ** (peak_db / 20) / peak
    return [s * g for s in buf]


def spin():
    rng = random.Random(1601)
    length = SPIN_MS / 1000 - 0.05
    n = int(length * RATE)
    out = [0.0] * n
    whoosh, rumble = Bandpass(1.4), Bandpass(0.9)
    rumble.set(330)
    for i in range(n):
        t = i / RATE
        v = speed(t)
        if i % 32 == 0:
            whoosh.set(260 + 1300 * v)
        noise = rng.uniform(-1, 1)
        # one swell each time an end of the bottle comes round
        sweep = 0.45 + 0.55 * math.cos(math.radians(angle(t))) ** 2
        level = v ** 0.42 * min(1.0, t / 0.012)
        out[i] = level * (0.9 * sweep * whoosh(noise) + 0.55 * rumble(noise))
    tick = decaying([(1650, 1.0, 0.006), (2900, 0.45, 0.004), (420, 0.6, 0.012)], 0.05)
    k = 1
    while k * PEG_DEGREES < TURN_DEGREES:
        t = -math.log2(1 - k * PEG_DEGREES / TURN_DEGREES) * SPIN_MS / 10000
        if t >= length:
            break
        # quiet while they blur into a buzz, clearest as they come apart
        g = 0.028 * min(1.0, 0.3 + t / 1.2) * speed(t) ** 0.15
        add(out, int(t * RATE), tick, g)
        k += 1
    fade = int(0.16 * RATE)
    for i in range(fade):
        out[n - fade + i] *= (1 - i / fade) ** 2
    return normalise(out, -9)


def stop():
    """The bottle settles: a soft knock of glass on the wood and a faint ring.
    Pitched high enough for a phone's small speaker."""
    rng = random.Random(1602)
    n = int(0.3 * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        hz = 230 + 120 * math.exp(-t / 0.025)
        phase += 2 * math.pi * hz / RATE
        out[i] = math.sin(phase) * math.exp(-t / 0.04)
    add(out, 0, decaying([(720, 0.45, 0.022), (1130, 0.2, 0.015)], 0.3))
    click = Bandpass(0.7)
    click.set(1800)
    for i in range(int(0.005 * RATE)):
        out[i] += 0.6 * click(rng.uniform(-1, 1)) * (1 - i / (0.005 * RATE))
    add(out, 0, decaying([(1320, 0.13, 0.07), (2710, 0.06, 0.05)], 0.3))
    fade = int(0.05 * RATE)
    for i in range(fade):
        out[n - fade + i] *= 1 - i / fade
    return normalise(out, -7)


def reveal():
    """Velvet curtains swishing shut, and a bright sting as they meet."""
    rng = random.Random(1603)
    meet = REVEAL_MS / 1000
    n = int(1.75 * RATE)
    out = [0.0] * n
    hiss, body = Bandpass(0.8), Bandpass(1.1)
    hiss.set(3200)
    body.set(900)
    flutter = 0.0
    for i in range(int((meet + 0.3) * RATE)):
        t = i / RATE
        flutter += 2 * math.pi * (9 + 5 * math.sin(t * 7.3)) / RATE
        if t < meet:
            env = 0.35 + 0.65 * t / meet
        else:
            env = (1 - (t - meet) / 0.3) ** 2
        env *= min(1.0, t / 0.003) * (0.7 + 0.3 * abs(math.sin(flutter)))
        noise = rng.uniform(-1, 1)
        out[i] = 0.14 * env * (hiss(noise) + 0.6 * body(noise))
    # a run up the chord, then the chord itself as the curtains close
    for hz, at in [(784.0, meet - 0.30), (1046.5, meet - 0.21), (1318.5, meet - 0.12)]:
        add(out, int(at * RATE), bell(hz, 0.5, 0.16), 0.22)
    chord = [(1046.5, 0.34), (1318.5, 0.26), (1568.0, 0.24), (2093.0, 0.16)]
    rest = 1.75 - (meet - 0.02)
    for hz, g in chord:
        add(out, int((meet - 0.02) * RATE), bell(hz, rest, 0.42), g)
    add(out, int((meet - 0.02) * RATE),
        decaying([(261.6, 0.3, 0.35), (523.3, 0.12, 0.25)], rest))
    fade = int(0.12 * RATE)
    for i in range(fade):
        out[n - fade + i] *= 1 - i / fade
    return normalise(out, -7)


SOUNDS = {"snd_spin.wav": spin, "snd_stop.wav": stop, "snd_reveal.wav": reveal}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(
            struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples))
