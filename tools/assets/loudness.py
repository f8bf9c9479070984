"""A loudness meter after ITU-R BS.1770: K-weighting, 400 ms blocks with 75 %
overlap, the absolute gate at -70 LUFS and the relative gate 10 LU below, and
a true peak from four-times oversampling.  Mono signals (floats, 1.0 = full
scale) are measured as one channel, as a phone's single speaker plays them.

Plain Python, so the asset tests need nothing beyond the interpreter.  It is
checked against known signals in tests/assets/loudness_test.py and was
compared with ffmpeg's ebur128 filter on the shipped sounds."""

import math

ABSOLUTE_GATE = -70.0
RELATIVE_GATE = -10.0


def _biquad(xs, b0, b1, b2, a1, a2):
    out = [0.0] * len(xs)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(xs):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out[i] = y
    return out


def k_filters(rate):
    """The two K-weighting stages (a high shelf for the head, then a high-pass)
    as biquad coefficients (b0, b1, b2, a1, a2) at any sample rate."""
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10 ** (gain / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
             (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0,
             (1 - k / q + k * k) / a0)
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1 + k / q + k * k
    highpass = (1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    return shelf, highpass


def k_weighted_squares(samples, rate):
    shelf, highpass = k_filters(rate)
    y = _biquad(_biquad(samples, *shelf), *highpass)
    return [v * v for v in y]


def _lufs(mean_square):
    return -0.691 + 10 * math.log10(mean_square) if mean_square > 0 else -math.inf


def block_loudness(samples, rate, block_s=0.4, step_s=0.1):
    """Loudness of each block (400 ms, a new one every 100 ms: momentary)."""
    sq = k_weighted_squares(samples, rate)
    size, step = int(round(block_s * rate)), int(round(step_s * rate))
    sums = [0.0]
    for v in sq:
        sums.append(sums[-1] + v)
    return [_lufs((sums[s + size] - sums[s]) / size)
            for s in range(0, len(sq) - size + 1, step)]


def integrated(samples, rate):
    """Gated integrated loudness in LUFS; -inf for a signal under the gates or
    shorter than one block."""
    blocks = block_loudness(samples, rate)
    power = [10 ** ((b + 0.691) / 10) for b in blocks if b > ABSOLUTE_GATE]
    if not power:
        return -math.inf
    gate = _lufs(sum(power) / len(power)) + RELATIVE_GATE
    kept = [p for p in power if _lufs(p) > gate]
    return _lufs(sum(kept) / len(kept))


def trimmed(samples, quiet=1.0 / 1024):
    """The samples from the first to the last one above -60 dBFS."""
    loud = [i for i, v in enumerate(samples) if abs(v) > quiet]
    return samples[loud[0]:loud[-1] + 1] if loud else []


def while_sounding(samples, rate, at_least_s=3.0):
    """The loudness of a sound while it sounds: trimmed of the silence around
    it and played back to back until the meter has seconds to read, so a
    30 ms click is judged by what a listener hears of it, not by its length."""
    one = trimmed(samples)
    if not one:
        return -math.inf
    looped = list(one)
    while len(looped) < at_least_s * rate:
        looped += one
    return integrated(looped, rate)


def _interpolator(phases=4, taps=12):
    """Windowed-sinc polyphase filter: taps per phase either side of a sample."""
    table = []
    for p in range(1, phases):
        frac = p / phases
        row = []
        for k in range(-taps + 1, taps + 1):
            x = k - frac
            w = 0.5 + 0.5 * math.cos(math.pi * x / taps)
            row.append(math.sin(math.pi * x) / (math.pi * x) * w)
        table.append((frac, row))
    return table, taps


def true_peak(samples, near_db=-6.0):
    """The highest level between samples, from four-times oversampling, in
    dBTP.  Only samples within `near_db` of the loudest are looked around: a
    peak between samples far below it cannot rise above it."""
    if not samples:
        return -math.inf
    peak = max(abs(v) for v in samples)
    if peak == 0:
        return -math.inf
    floor = peak * 10 ** (near_db / 20)
    table, taps = _interpolator()
    n = len(samples)
    best = peak
    for i in range(n):
        if abs(samples[i]) < floor:
            continue
        for j in (i - 1, i):  # the gaps on either side of the sample
            if j < 0 or j + 1 >= n:
                continue
            for _, row in table:
                acc = 0.0
                for t, h in enumerate(row):
                    s = j + t - taps + 1
                    if 0 <= s < n:
                        acc += h * samples[s]
                best = max(best, abs(acc))
    return 20 * math.log10(best)
