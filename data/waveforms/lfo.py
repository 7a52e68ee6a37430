# LFO shapes, stored as integers exactly: sine, triangle, square, saws of several
# curvatures, one-sided "half" shapes (odd numbers above zero, even numbers below),
# "speed" shapes whose rate changes across the table, and the positive "wah" contours that
# sweep a filter. Every table starts where its end leaves off: bipolar shapes start at a
# rising zero, with a saw's reset in the middle of the table.
import math

from dsp import HALF_PEAK, PEAK

TAU = 2.0 * math.pi


def scaled(values, peak, low=None):
    """Scales so the largest magnitude is exactly `peak`; with `low`, maps the range of a
    positive contour onto low .. peak exactly."""
    if low is None:
        top = max(abs(v) for v in values)
        return [int(round(v * peak / top)) for v in values]
    lo, hi = min(values), max(values)
    return [low + int(round((v - lo) / (hi - lo) * (peak - low))) for v in values]


def table(n, f):
    return [f(m / n) for m in range(n)]


# ---- one-sided shapes: u in [0, 1) -> 0 .. 1 ----

HALF_SINES = [
    lambda u: math.sin(math.pi * u),                 # one arch
    lambda u: abs(math.sin(TAU * u)),                # two arches
    lambda u: max(0.0, math.sin(TAU * u)),           # an arch, then rest
    lambda u: abs(math.sin(3.0 * math.pi * u)),      # three arches
]


def arch(u):
    return 1.0 - abs(2.0 * u - 1.0)


HALF_TRIANGLES = [
    arch,                                            # one peak
    lambda u: arch((2.0 * u) % 1.0),                 # two peaks
]


def half_shape(n, number, shapes, peak):
    """Numbers 1, 2 share shape 0, 3, 4 shape 1 …; odd numbers positive, even negative."""
    sign = 1 if number % 2 else -1
    return [sign * v for v in scaled(table(n, shapes[(number - 1) // 2]), peak)]


def half_square(n, number):
    sign = 1 if number % 2 else -1
    return [sign * PEAK if m < (n + 1) // 2 else 0 for m in range(n)]


# ---- saws: a ramp position r in [0, 1) -> -1 .. 1, the table starting mid-ramp ----

SAW_CURVES = [
    lambda r: 2.0 * r - 1.0,                          # 01 straight, rising
    lambda r: 1.0 - 2.0 * r,                          # 02 straight, falling
    lambda r: 2.0 * r * r - 1.0,                      # 03 rising, slow then fast
    lambda r: 2.0 * (1.0 - r) ** 2 - 1.0,             # 04 falling, fast then slow
    lambda r: 2.0 * math.sqrt(r) - 1.0,               # 05 rising, fast then slow
    lambda r: 2.0 * math.sqrt(1.0 - r) - 1.0,         # 06 falling, slow then fast
    lambda r: 2.0 * (3.0 * r * r - 2.0 * r ** 3) - 1.0,  # 07 S-shaped rise
]


def saw(n, number):
    curve = SAW_CURVES[number - 1]
    return scaled(table(n, lambda u: curve((u + 0.5) % 1.0)), PEAK)


# ---- speed shapes: phase(u) in cycles, an integer number of cycles over the table ----

def linear_rate(start, end):
    return lambda u: start * u + (end - start) * u * u / 2.0


def up_down_rate(low, high):
    """Rate rising from low to high at the middle and back: (low + high) / 2 cycles."""
    def phase(u):
        if u <= 0.5:
            return low * u + (high - low) * u * u
        w = 1.0 - u
        total = (low + high) / 2.0
        return total - (low * w + (high - low) * w * w)
    return phase


def exponential_rate(cycles, growth):
    return lambda u: cycles * (math.exp(growth * u) - 1.0) / (math.exp(growth) - 1.0)


def speed_saw(n, phase, falling=False):
    def f(u):
        r = (phase(u) + 0.5) % 1.0
        return 1.0 - 2.0 * r if falling else 2.0 * r - 1.0
    return scaled(table(n, f), PEAK)


def speed_sine(n, phase):
    """Starts at its crest: where the rate jumps at the seam the slope is zero."""
    return scaled(table(n, lambda u: math.cos(TAU * phase(u))), PEAK)


def speed_square(n, phase):
    return [PEAK if (phase(m / n) % 1.0) < 0.5 else -PEAK for m in range(n)]


# ---- wah contours: positive sweeps, 0 .. 1, starting and ending low ----

def pluck(u, attack=0.08, decay=5.0):
    if u < attack:
        return math.sin(0.5 * math.pi * u / attack) ** 2
    return math.exp(-decay * (u - attack)) * (1.0 - ((u - attack) / (1.0 - attack)) ** 4)


def hump(u):
    return math.sin(math.pi * u) ** 2


def repeat(f, times, gains=None):
    def g(u):
        i = min(int(u * times), times - 1)
        return (gains[i] if gains else 1.0) * f(u * times - i)
    return g


def steps(levels, edge=0.08):
    """A sequence of held levels with short smooth glides between them, starting and
    ending at the first level so the table loops."""
    count = len(levels)

    def f(u):
        pos = u * count
        i = int(pos) % count
        frac = pos - int(pos)
        nxt = levels[(i + 1) % count]
        if frac < 1.0 - edge:
            return levels[i]
        t = (frac - (1.0 - edge)) / edge
        return levels[i] + (nxt - levels[i]) * (0.5 - 0.5 * math.cos(math.pi * t))
    return f


def sequence(parts):
    """parts: (share of the table, contour over 0..1) played one after the other."""
    total = sum(share for share, _ in parts)

    def f(u):
        pos = u * total
        for share, contour in parts:
            if pos < share:
                return contour(pos / share)
            pos -= share
        return parts[-1][1](0.999999)
    return f


WAHS = [
    lambda u: pluck(u),                                              # 01 quick open, slow close
    lambda u: pluck(1.0 - u, attack=0.06, decay=4.0),                # 02 slow open, snap shut
    repeat(lambda u: pluck(u, 0.1, 6.0), 2, [1.0, 0.6]),             # 03 wah-wah, the second softer
    hump,                                                            # 04 smooth "wow"
    repeat(lambda u: pluck(u, 0.12, 5.0), 3, [1.0, 0.7, 0.45]),      # 05 three fading wahs
    lambda u: min(1.0, 4.0 * hump(u)),                               # 06 open, hold, close
    lambda u: pluck(u, 0.05, 4.0) * (0.6 + 0.4 * math.cos(TAU * 4.0 * u)),  # 07 wobbling close
    repeat(lambda u: pluck(u, 0.15, 6.0), 4),                        # 08 four even wahs
    sequence([(1, lambda u: pluck(u, 0.15, 6.0)), (1, lambda u: pluck(u, 0.15, 6.0)),
              (2, lambda u: pluck(u, 0.1, 3.0))]),                   # 09 short, short, long
    steps([0.1, 0.7, 0.35, 1.0, 0.2, 0.8, 0.5, 0.6]),                # 10 stepped sequence
    lambda u: u * u if u < 0.9 else 0.81 * (0.5 + 0.5 * math.cos(math.pi * (u - 0.9) / 0.1)),  # 11 slow sweep up, fall
    lambda u: hump(u) * (0.55 + 0.3 * math.sin(TAU * 3.0 * u) + 0.15 * math.sin(TAU * 7.0 * u)),  # 12 talking
    hump,                                                            # 13 a wah that never closes
    lambda u: hump((2.0 * u) % 1.0) * (0.5 + 0.5 * u) + 0.25 * hump(u),  # 14 rising double wah
]


def wah(n, number):
    values = table(n, WAHS[number - 1])
    lowest = min(values)
    values = [max(0.0, v - lowest) for v in values]  # down to the closed position exactly
    if number == 13:
        return scaled(values, 32404, low=9187)
    return scaled(values, PEAK)


def build(name, n):
    """The LFO shape of that name, as integers."""
    kind, number = name[4:].rsplit(" ", 1) if name[-2:].isdigit() else (name[4:], "0")
    number = int(number)
    if kind == "half sin":
        return half_shape(n, number, HALF_SINES, HALF_PEAK)
    if kind == "half tri":
        return half_shape(n, number, HALF_TRIANGLES, HALF_PEAK)
    if kind == "half sqr":
        return half_square(n, number)
    if kind == "saw":
        return saw(n, number)
    if kind == "sin":
        return scaled(table(n, lambda u: math.sin(TAU * u)), PEAK)
    if kind == "tri":
        return scaled(table(n, lambda u: tri_wave_from_zero(u)), PEAK)
    if kind == "sqr":
        return [PEAK if m < (n + 1) // 2 else -PEAK for m in range(n)]
    if kind == "speed saw":
        phases = [linear_rate(2, 8), linear_rate(8, 2), up_down_rate(1, 7),
                  linear_rate(2, 8), linear_rate(8, 2), exponential_rate(6, math.log(8.0))]
        return speed_saw(n, phases[number - 1], falling=number in (4, 5))
    if kind == "speed sin":
        phases = [linear_rate(2, 8), linear_rate(8, 2), up_down_rate(1, 7)]
        return speed_sine(n, phases[number - 1])
    if kind == "speed sqr":
        phases = [linear_rate(2, 8), linear_rate(8, 2), up_down_rate(1, 7),
                  exponential_rate(6, math.log(8.0))]
        return speed_square(n, phases[number - 1])
    if kind == "wah":
        return wah(n, number)
    raise KeyError(name)


def tri_wave_from_zero(u):
    u = u % 1.0
    if u < 0.25:
        return 4.0 * u
    if u < 0.75:
        return 2.0 - 4.0 * u
    return 4.0 * u - 4.0
