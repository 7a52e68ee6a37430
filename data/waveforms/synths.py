# Synthetic single cycles: band-limited saw, square, triangle and pulse layers, octave
# stacks, combinations, equalised saws, fantasy spectra, drawbar organs and geometric
# shapes. Layers are added as complex harmonic amplitudes, so overlapping harmonics of
# stacked octaves combine exactly; the top third of the band is tapered against ringing.
import cmath
import math

from dsp import Random, additive, band_limited_shape, start_at_rising_zero
from tones import tone


# ---- harmonic recipes of the basic waves: (k) -> complex amplitude of sin(k x) ----

def saw(k):
    return 1.0 / k


def square(k):
    return 1.0 / k if k % 2 else 0.0


def triangle(k):
    if k % 2 == 0:
        return 0.0
    return (1.0 if (k // 2) % 2 == 0 else -1.0) / (k * k)


def sine(k):
    return 1.0 if k == 1 else 0.0


def pulse(width):
    def recipe(k):
        return 1j * math.sin(math.pi * k * width) / k  # a cosine series: pulses at 0
    return recipe


def layered(n, layers, max_harmonic=200):
    """layers: (recipe, octave multiple, gain, phase offset in cycles). Returns a cycle
    starting at a rising zero crossing."""
    top = min(n // 2 - 1, max_harmonic)
    sums = {}
    for recipe, multiple, gain, offset in layers:
        j = 1
        while j * multiple <= top:
            c = recipe(j) * gain
            if c:
                k = j * multiple
                sums[k] = sums.get(k, 0) + c * cmath.exp(2j * math.pi * k * offset)
            j += 1
    partials = []
    for k, c in sorted(sums.items()):
        taper = 1.0
        if k > 2 * top / 3:
            taper = math.cos(0.5 * math.pi * (k - 2 * top / 3) / (top / 3 + 1)) ** 2
        partials.append((k, abs(c) * taper, cmath.phase(c)))
    return start_at_rising_zero(additive(n, partials))


def L(*layers):
    return lambda n: layered(n, list(layers))


def equalised_saw(name, gain):
    """A saw at a 110 Hz reference whose harmonics are weighted by gain(Hz)."""
    def build(n):
        top = min(n // 2 - 1, 200)
        partials = [(k, gain(110.0 * k) / k, 0.0) for k in range(1, top + 1)]
        return start_at_rising_zero(additive(n, partials))
    return build


def sparse(amps_by_harmonic, seed_name):
    """Sine partials at chosen harmonics with seeded phases."""
    def build(n):
        rng = Random.named(seed_name)
        partials = [(k, a, rng.phase()) for k, a in amps_by_harmonic if 2 * k < n]
        return start_at_rising_zero(additive(n, partials))
    return build


def drawbars(name, registration, footages):
    """A tonewheel organ: one sine per drawbar, each drawbar step 3 dB."""
    amps = {}
    for level, harmonic in zip(registration, footages):
        level = int(level)
        if level:
            amps[harmonic] = amps.get(harmonic, 0.0) + 10.0 ** (-3.0 * (8 - level) / 20.0)
    return sparse(sorted(amps.items()), name)


# 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1' with the 8' at the note's pitch.
MANUAL = (1, 2, 3, 4, 5, 6, 8)
# 16', 5 1/3', 8', 4', 2 2/3', 2', 1 3/5', 1 1/3', 1' with the 16' at the note's pitch.
FULL_MANUAL = (1, 3, 2, 4, 6, 8, 10, 12, 16)


def shape(function, max_harmonic=None):
    """A continuous shape f(u), u in [0, 1): sampled directly when it is smooth enough
    (corners only), band-limited first when it jumps."""
    def build(n):
        if max_harmonic is None:
            return start_at_rising_zero(_centred([function(m / n) for m in range(n)]))
        return start_at_rising_zero(band_limited_shape(function, n, min(max_harmonic, n // 2 - 1)))
    return build


def _centred(x):
    mean = sum(x) / len(x)
    return [v - mean for v in x]


def tri_wave(u):
    u = u % 1.0
    return 4.0 * u - 1.0 if u < 0.5 else 3.0 - 4.0 * u


def skewed_tri(u, rise=0.25):
    u = u % 1.0
    return -1.0 + 2.0 * u / rise if u < rise else 1.0 - 2.0 * (u - rise) / (1.0 - rise)


def folded(v):
    while abs(v) > 1.0:
        v = (2.0 if v > 0 else -2.0) - v
    return v


def octagon(u):
    """The height of a point running at constant speed round a regular octagon: the
    polygonal cousin of a sine, with corners every eighth of the cycle."""
    corners = [math.sin(math.pi / 8 + i * math.pi / 4) for i in range(9)]
    pos = (u % 1.0) * 8.0
    i = int(pos)
    return corners[i] + (corners[i + 1] - corners[i]) * (pos - i)


def hard_sync(ratio):
    return lambda u: 2.0 * ((u * ratio) % 1.0) - 1.0


def frequency_modulated(n):
    out = [math.sin(2 * math.pi * m / n + 2.2 * math.sin(6 * math.pi * m / n)) for m in range(n)]
    return start_at_rising_zero(_centred(out))


def fibonacci_like(harmonics, power):
    return [(k, 1.0 / (i + 1) ** power) for i, k in enumerate(harmonics)]


SYNTHS = {
    # Registration-like names: the harmonics they list, the first ones strongest.
    "1 2 - 0": sparse([(1, 1.0), (2, 0.8)], "1 2 - 0"),
    "2 3 5 7 8 - 9": sparse([(1, 1.0), (2, 0.7), (3, 0.6), (5, 0.5), (7, 0.4), (8, 0.35),
                             (9, 0.2)], "2 3 5 7 8 - 9"),
    # Octave stacks.
    "2-oct saw": L((saw, 1, 1.0, 0.0), (saw, 2, 0.7, 0.25)),
    "2-oct sqr": L((square, 1, 1.0, 0.0), (square, 2, 0.6, 0.125)),
    "3-oct saw": L((saw, 1, 1.0, 0.0), (saw, 2, 0.6, 0.1), (saw, 4, 0.4, 0.3)),
    "3-oct sin": L((sine, 1, 1.0, 0.0), (sine, 2, 0.6, 0.0), (sine, 4, 0.4, 0.0)),
    "3-oct tri": L((triangle, 1, 1.0, 0.0), (triangle, 2, 0.6, 0.0), (triangle, 4, 0.4, 0.0)),
    # Combinations of two or three basic waves.
    "Combi 01": L((saw, 1, 0.6, 0.0), (square, 1, 0.5, 0.3)),
    "Combi 02": L((sine, 1, 1.0, 0.0), (pulse(0.2), 1, 0.35, 0.0)),
    "Combi 03": L((triangle, 1, 1.0, 0.0), (saw, 2, 0.25, 0.0)),
    "Combi 04": L((square, 1, 0.8, 0.0), (sine, 2, 0.6, 0.0)),
    "Combi 05": L((sine, 1, 1.0, 0.0), (saw, 2, 0.5, 0.0), (pulse(0.125), 4, 0.3, 0.0)),
    # Saw stacks and mixes.
    "Saws 01": L((saw, 1, 1.0, 0.0), (saw, 2, 0.5, 0.37), (saw, 3, 0.35, 0.71)),
    "Saws 02": L((saw, 1, 1.0, 0.0), (saw, 1, -0.6, 1.0 / 3.0)),
    "Saws 03": L((saw, 1, 1.0, 0.0), (saw, 2, -0.5, 0.0)),
    "Saw-sqr mix": L((saw, 1, 0.6, 0.0), (square, 1, 0.6, 0.0)),
    # Equalised saws: warm (bass up, top down), nasal (mid peak), thin (bass cut, top up).
    "Eq saw 01": equalised_saw("Eq saw 01", lambda f: (1.0 + 1.5 / (1.0 + (f / 300.0) ** 2))
                               / math.sqrt(1.0 + (f / 2000.0) ** 4)),
    "Eq saw 02": equalised_saw("Eq saw 02", lambda f: 1.0 + 4.0 / (1.0 + ((f - 1200.0) / 400.0) ** 2)),
    "Eq saw 03": equalised_saw("Eq saw 03", lambda f: (1.0 + 3.0 * (f / 2500.0) ** 2 /
                                                       (1.0 + (f / 2500.0) ** 2))
                               * (f / 400.0) ** 2 / (1.0 + (f / 400.0) ** 2)),
    # Fantasy spectra.
    "Fantasy 01": lambda n: tone("Fantasy 01", n, 220, slope=-10,
                                 formants=[(600, 200, 1.0), (1000, 250, 0.6), (2600, 400, 0.3)],
                                 floor=0.08),
    "Fantasy 02": sparse([(k * k, 1.0 / math.sqrt(k)) for k in range(1, 8)], "Fantasy 02"),
    "Fantasy 03": lambda n: tone("Fantasy 03", n, 110, slope=-6, formants=[(770, 60, 12.0)],
                                 floor=1.0, lowpass=(800, 4), phases="sine"),
    "Fantasy 04": sparse(fibonacci_like([1, 2, 3, 5, 8, 13, 21, 34, 55, 89], 0.7), "Fantasy 04"),
    "Fantasy 05": sparse([(k, 1.0 / math.sqrt(k)) for k in (1, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29,
                                                            31)], "Fantasy 05"),
    "Fantasy 06": shape(hard_sync(3.4), max_harmonic=120),
    "Fantasy 07": frequency_modulated,
    # Triangles: plain, skewed, clipped to a trapezoid, with a layer two octaves up, folded.
    "Tri 01": shape(tri_wave),
    "Tri 02": shape(skewed_tri),
    "Tri 03": shape(lambda u: max(-1.0, min(1.0, 2.2 * tri_wave(u)))),
    "Tri 04": shape(lambda u: tri_wave(u) + 0.5 * tri_wave(4.0 * u)),
    "Tri 05": shape(lambda u: folded(2.5 * tri_wave(u))),
    "Octagon": shape(octagon),
    # Drawbar organs.
    "Organ 01": drawbars("Organ 01", "8500030", MANUAL),
    "Organ 02": drawbars("Organ 02", "8880000", MANUAL),
    "Organ 03": drawbars("Organ 03", "8888888", MANUAL),
    "Organ 04": drawbars("Organ 04", "8000888", MANUAL),
    "Organ 05": drawbars("Organ 05", "8080000", MANUAL),
    "Organ 06": drawbars("Organ 06", "6876540", MANUAL),
    "Organ 07": drawbars("Organ 07", "8008008", MANUAL),
    "Organ 08": drawbars("Organ 08", "4868000", MANUAL),
    "Organ 09": drawbars("Organ 09", "888800808", FULL_MANUAL),
    "Organ 10": drawbars("Organ 10", "8880008", MANUAL),
}
