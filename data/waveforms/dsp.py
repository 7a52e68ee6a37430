# Shared signal helpers of the waveform generator: a seeded random source, additive
# synthesis of one cycle, Fourier analysis of a cycle, filters, and the final scaling to
# 16-bit integers. Pure standard-library Python, deterministic for a given seed.
import math
import zlib

RATE = 44100.0
PEAK = 32439          # 99 % of full scale: the stored peak of nearly every waveform
HALF_PEAK = 16383     # the one-sided "half" LFO shapes
RECORDED_PERIOD = 401.85  # samples per period of every recording (about 109.7 Hz)
TWO_PI = 2.0 * math.pi


class Random:
    """xorshift32: the same numbers on every machine and Python version."""

    def __init__(self, seed):
        self.state = (seed & 0xFFFFFFFF) or 0x9E3779B9

    @classmethod
    def named(cls, name):
        return cls(zlib.crc32(name.encode("ascii")))

    def next32(self):
        x = self.state
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        self.state = x
        return x

    def uniform(self, low=0.0, high=1.0):
        return low + (high - low) * (self.next32() / 4294967296.0)

    def bipolar(self):
        return self.uniform(-1.0, 1.0)

    def phase(self):
        return self.uniform(0.0, TWO_PI)


def additive(n, partials):
    """One cycle of n samples: the sum of amp * sin(2 pi k m / n + phase) over
    (k, amp, phase). Uses a sine table of n entries, so every harmonic is exact."""
    sin_table = [math.sin(TWO_PI * m / n) for m in range(n)]
    cos_table = [math.cos(TWO_PI * m / n) for m in range(n)]
    out = [0.0] * n
    for k, amp, phase in partials:
        if amp == 0.0 or k <= 0 or 2 * k >= n:
            continue
        a_sin = amp * math.cos(phase)  # sin(x + p) = sin x cos p + cos x sin p
        a_cos = amp * math.sin(phase)
        index = 0
        for m in range(n):
            out[m] += a_sin * sin_table[index] + a_cos * cos_table[index]
            index += k
            if index >= n:
                index -= n
    return out


def harmonics_of(cycle, count):
    """Fourier analysis of one cycle: [(k, amplitude, phase)] for k = 1..count, in the
    form that additive() resynthesises."""
    n = len(cycle)
    result = []
    for k in range(1, count + 1):
        re = im = 0.0
        for m, v in enumerate(cycle):
            angle = TWO_PI * k * m / n
            re += v * math.sin(angle)
            im += v * math.cos(angle)
        re *= 2.0 / n
        im *= 2.0 / n
        result.append((k, math.hypot(re, im), math.atan2(im, re)))
    return result


def band_limited_shape(shape, n, max_harmonic, oversample=8):
    """A continuous-time shape f(u), u in [0, 1), reduced to its first max_harmonic
    harmonics (with a raised-cosine taper against ringing) and sampled at n points."""
    m = n * oversample
    samples = [shape(i / m) for i in range(m)]
    partials = []
    sin_table = [math.sin(TWO_PI * i / m) for i in range(m)]
    cos_table = [math.cos(TWO_PI * i / m) for i in range(m)]
    for k in range(1, max_harmonic + 1):
        re = im = 0.0
        index = 0
        for v in samples:
            re += v * sin_table[index]
            im += v * cos_table[index]
            index += k
            if index >= m:
                index -= m
        taper = math.cos(0.5 * math.pi * k / (max_harmonic + 1)) ** 2
        partials.append((k, taper * 2.0 / m * math.hypot(re, im), math.atan2(im, re)))
    return additive(n, partials)


def remove_mean(x):
    mean = sum(x) / len(x)
    return [v - mean for v in x]


def start_at_rising_zero(x):
    """Rotates a cycle so that it starts near zero on a gentle rise: a note then starts
    without a click, and the seam between the last and the first sample is one of the
    waveform's smallest steps rather than an edge of it. Candidates are the rising
    samples within 5 % of the peak; the one with the smallest step (and value) wins."""
    n = len(x)
    near = 0.05 * max(abs(v) for v in x)
    best = None
    best_cost = None
    for i in range(n):
        if x[i - 1] <= x[i] and abs(x[i]) <= near:
            cost = (x[i] - x[i - 1]) + 0.5 * abs(x[i])
            if best is None or cost < best_cost:
                best, best_cost = i, cost
    steps = [abs(x[i] - x[i - 1]) for i in range(n)]
    if best is None or steps[best] > max(steps[:best] + steps[best + 1:]):
        # The seam would be the wave's one sharpest edge (a pulse): start after the
        # smallest step instead.
        best = min(range(n), key=lambda i: steps[i])
    return x[best:] + x[:best]


def seamless(samples):
    """Integer samples whose seam (last to first) is no larger than their largest step;
    rounding can tip a seam that equals the steepest step over it by one unit, in which
    case the cycle starts after its smallest step."""
    steps = [abs(samples[i] - samples[i - 1]) for i in range(len(samples))]
    if steps[0] <= max(steps[1:]):
        return samples
    best = min(range(len(samples)), key=lambda i: steps[i])
    return samples[best:] + samples[:best]


def to_int16(x, peak=PEAK):
    """Scales so that the largest magnitude becomes exactly `peak` and rounds."""
    top = max(abs(v) for v in x)
    scale = peak / top
    out = [int(round(v * scale)) for v in x]
    assert max(abs(v) for v in out) == peak
    return out


def quantise(x, levels):
    """Coarse amplitude steps: `levels` steps on each side of zero, relative to the peak."""
    top = max(abs(v) for v in x)
    return [round(v / top * levels) / levels for v in x]


# ---- time-domain helpers for recordings and one-shots ----

class Biquad:
    """Second-order filter (direct form I) with the usual audio-cookbook designs."""

    def __init__(self, kind, freq, q, rate=RATE):
        w = TWO_PI * freq / rate
        alpha = math.sin(w) / (2.0 * q)
        c = math.cos(w)
        if kind == "lowpass":
            b = ((1 - c) / 2, 1 - c, (1 - c) / 2)
        elif kind == "highpass":
            b = ((1 + c) / 2, -(1 + c), (1 + c) / 2)
        elif kind == "bandpass":  # 0 dB peak gain
            b = (alpha, 0.0, -alpha)
        else:
            raise ValueError(kind)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = (v / a0 for v in b)
        self.a1, self.a2 = -2 * c / a0, (1 - alpha) / a0

    def run(self, x):
        b0, b1, b2, a1, a2 = self.b0, self.b1, self.b2, self.a1, self.a2
        x1 = x2 = y1 = y2 = 0.0
        out = []
        append = out.append
        for v in x:
            y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, v, y1, y
            append(y)
        return out


def noise(rng, count):
    return [rng.bipolar() for _ in range(count)]


def mode(count, freq, decay_seconds, amp=1.0, phase=0.0, rate=RATE):
    """A damped sinusoid by the two-multiply resonator recursion."""
    w = TWO_PI * freq / rate
    r = math.exp(-1.0 / (decay_seconds * rate))
    c = 2.0 * r * math.cos(w)
    r2 = r * r
    y2 = amp * math.sin(phase - w) / r
    y1 = amp * math.sin(phase)
    out = [0.0] * count
    for i in range(count):
        out[i] = y1
        y1, y2 = c * y1 - r2 * y2, y1
    return out


def add_into(target, source, gain=1.0, offset=0):
    end = min(len(target), offset + len(source))
    for i in range(offset, end):
        target[i] += gain * source[i - offset]


def exponential_envelope(count, attack_samples, decay_seconds, rate=RATE):
    k = math.exp(-1.0 / (decay_seconds * rate))
    env = []
    level = 1.0
    for i in range(count):
        if i < attack_samples:
            env.append(math.sin(0.5 * math.pi * (i + 1) / attack_samples))
        else:
            env.append(level)
            level *= k
    return env


def multiply(x, env):
    return [a * b for a, b in zip(x, env)]


def fade_to_silence(x, fraction=0.2):
    """Half-cosine fade over the last `fraction` of a one-shot, ending at exactly 0."""
    n = len(x)
    fade = max(2, int(n * fraction))
    out = list(x)
    for i in range(fade):
        out[n - fade + i] *= 0.5 * (1.0 + math.cos(math.pi * (i + 1) / fade))
    return out


def dc_block(x, rate=RATE, corner=20.0):
    r = math.exp(-TWO_PI * corner / rate)
    out = []
    prev_x = prev_y = 0.0
    for v in x:
        y = v - prev_x + r * prev_y
        prev_x, prev_y = v, y
        out.append(y)
    return out


def soft_clip(x, drive):
    return [math.tanh(drive * v) for v in x]
