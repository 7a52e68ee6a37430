# Single cycles of acoustic and electric instruments, voices and animal calls. Each entry
# is one period of the tone model of tones.py at a reference pitch typical of the
# instrument: bowed strings are saw-like (-5 dB/octave) with the body's resonances and
# the bow position's notches; plucked strings fall at -8..-12 dB/octave with the pluck
# point's notches; reeds, brass and voices carry their formants; the clarinet's bore keeps
# the even harmonics weak; drawbar organs and synthetic shapes are in synths.py.
import math

from dsp import additive, harmonics_of, start_at_rising_zero
from tones import tone, vowel


def T(name, f_ref, **options):
    return name, (lambda n: tone(name, n, f_ref, **options))


def V(name, f_ref, formants, **options):
    return name, (lambda n: vowel(name, n, f_ref, formants, **options))


def partial_list(n, amps, phases=None):
    """One cycle from {harmonic: amplitude}; phases default to a fixed spread."""
    partials = []
    for i, (k, a) in enumerate(sorted(amps.items())):
        phase = phases[k] if phases else 0.7 * i * i
        partials.append((k, a, phase))
    return start_at_rising_zero(additive(n, partials))


def driven(name, f_ref, drive, cabinet_hz, **options):
    """An electric guitar through an overdriven amplifier: the clean tone, a tanh
    saturation, then a cabinet roll-off applied to the harmonics."""
    def build(n):
        clean = tone(name, n, f_ref, **options)
        peak = max(abs(v) for v in clean)
        hot = [math.tanh(drive * v / peak) for v in clean]
        partials = []
        for k, a, p in harmonics_of(hot, n // 2 - 1):
            f = k * f_ref
            partials.append((k, a / math.sqrt(1.0 + (f / cabinet_hz) ** 6), p))
        return start_at_rising_zero(additive(n, partials))
    return name, build


VIOLIN_BODY = [(280, 120, 1.5), (450, 160, 2.5), (2600, 1400, 3.5)]
VIOLA_BODY = [(230, 110, 1.5), (380, 150, 2.5), (2100, 1200, 3.0)]
CELLO_BODY = [(180, 80, 1.5), (400, 200, 2.5), (1500, 900, 2.5)]
GUITAR_BODY = [(100, 40, 1.5), (200, 90, 2.0), (400, 200, 1.2), (2500, 1500, 0.6)]

INSTRUMENTS = dict([
    # ---- bowed strings: Helmholtz saw with body resonances; the bow point notches ----
    T("Violin 01", 440, slope=-5, formants=VIOLIN_BODY, floor=0.6, lowpass=(5000, 2), pluck=0.11),
    T("Violin 02", 523, slope=-4.5, formants=VIOLIN_BODY + [(3100, 900, 3)], floor=0.5,
      lowpass=(6500, 2), pluck=0.09),
    T("Violin 03", 392, slope=-6.5, formants=VIOLIN_BODY, floor=0.7, lowpass=(2600, 2), pluck=0.2),
    # "_RS": a second take of the same instrument with the uneven harmonics of a real
    # bowed note and more rosin (upper-harmonic) energy.
    T("Violin 01_RS", 440, slope=-4.5, formants=VIOLIN_BODY, floor=0.6, lowpass=(6000, 2),
      pluck=0.11, jitter_db=4.0),
    T("Violin 02_RS", 523, slope=-4, formants=VIOLIN_BODY + [(3100, 900, 3)], floor=0.5,
      lowpass=(7000, 2), pluck=0.09, jitter_db=4.0),
    T("Violin 03_RS", 392, slope=-6, formants=VIOLIN_BODY, floor=0.7, lowpass=(3000, 2), pluck=0.2,
      jitter_db=4.0),
    T("Viola", 330, slope=-5.5, formants=VIOLA_BODY, floor=0.6, lowpass=(4000, 2), pluck=0.12),
    T("Viola_RS", 330, slope=-5, formants=VIOLA_BODY, floor=0.6, lowpass=(4500, 2), pluck=0.12,
      jitter_db=4.0),
    T("Cello 01", 131, slope=-5, formants=CELLO_BODY, floor=0.6, lowpass=(3500, 2), pluck=0.1),
    T("Cello 02", 131, slope=-4.5, formants=CELLO_BODY + [(2400, 800, 2)], floor=0.5,
      lowpass=(5000, 2), pluck=0.08),
    T("Cello_RS", 131, slope=-4.5, formants=CELLO_BODY, floor=0.6, lowpass=(4000, 2), pluck=0.1,
      jitter_db=4.0),
    # Section strings: many players smooth the body peaks and the top end.
    T("String 01", 262, slope=-6.5, formants=[(500, 400, 1.5), (2200, 1500, 1.0)], floor=0.8,
      lowpass=(3500, 2)),
    T("String 02", 392, slope=-5, formants=[(600, 400, 1.0), (3000, 1500, 2.0)], floor=0.8,
      lowpass=(6000, 2)),
    T("String 03", 262, slope=-8.5, formants=[(450, 300, 1.5)], floor=0.8, lowpass=(2200, 2)),
    T("Zanfona", 294, slope=-4, formants=[(1200, 500, 4), (2800, 900, 2.5)], floor=0.4,
      lowpass=(7000, 2), pluck=0.07),
    # ---- plucked strings ----
    T("Acoustic gtr 01", 196, slope=-9, pluck=0.18, formants=GUITAR_BODY, lowpass=(4000, 1)),
    T("Acoustic gtr 02", 110, slope=-8, pluck=0.13, formants=GUITAR_BODY, lowpass=(5000, 1)),
    T("Spanish gtr 01", 147, slope=-11, pluck=0.2, formants=GUITAR_BODY, lowpass=(3000, 1)),
    T("Spanish gtr 02", 147, slope=-9.5, pluck=0.09, formants=GUITAR_BODY, lowpass=(4500, 1)),
    T("Spanish gtr 03", 147, slope=-12, pluck=0.3, formants=GUITAR_BODY, lowpass=(2200, 1)),
    T("Baroque lute", 196, slope=-10, pluck=0.12, formants=[(250, 120, 1.5), (900, 400, 2.0)],
      lowpass=(3500, 1)),
    T("Theorbo", 98, slope=-10, pluck=0.1, formants=[(150, 80, 2.0), (300, 150, 1.5)],
      lowpass=(2500, 1)),
    T("Oud", 147, slope=-9, pluck=0.08, formants=[(250, 100, 1.5), (800, 300, 2.0)],
      lowpass=(3000, 1)),
    T("Bandurria", 660, slope=-8, pluck=0.1, formants=[(1500, 800, 1.5)], lowpass=(6000, 1)),
    T("Mandolin", 660, slope=-8, pluck=0.12, formants=[(1200, 600, 2.0)], lowpass=(6000, 1)),
    T("Banjo", 294, slope=-7, pluck=0.1, formants=[(1000, 700, 3.0), (2500, 1500, 3.0)],
      floor=0.5, lowpass=(7000, 1)),
    T("Koto", 294, slope=-8, pluck=0.07, formants=[(600, 300, 2.0)], lowpass=(4500, 1)),
    T("Harp", 262, slope=-10, pluck=0.4, formants=[(400, 300, 1.0)], lowpass=(3000, 2)),
    T("Pizzicato", 330, slope=-11, pluck=0.25, formants=VIOLIN_BODY, floor=0.6, lowpass=(2500, 2)),
    T("Harpsichord 01", 175, slope=-6, pluck=0.07, formants=[(300, 200, 1.0), (1500, 1000, 1.5)],
      lowpass=(8000, 1)),
    T("Harpsichord 02", 175, slope=-6, pluck=0.03, formants=[(1200, 500, 3.0)], floor=0.6,
      lowpass=(7000, 1)),
    T("Harpsichord 03", 349, slope=-5.5, pluck=0.06, formants=[(2000, 1200, 1.5)],
      lowpass=(9000, 1)),
    T("Clavinet", 147, slope=-5, pluck=0.04, pickup=0.12, formants=[(1000, 800, 1.0)],
      lowpass=(6000, 1)),
    T("Electric gtr 01", 196, slope=-8.5, pluck=0.16, pickup=0.3, lowpass=(4000, 1)),
    T("Electric gtr 02", 196, slope=-7, pluck=0.15, pickup=0.08, formants=[(2500, 1500, 1.5)],
      lowpass=(6000, 1)),
    driven("Electric gtr 03", 196, 3.0, 4500, slope=-8, pluck=0.15, pickup=0.1),
    driven("Electric gtr 04", 147, 9.0, 3200, slope=-8, pluck=0.15, pickup=0.08),
    # ---- keyboards ----
    T("Piano", 262, slope=-7, pluck=0.12, formants=[(500, 400, 0.7)], lowpass=(3500, 1.5)),
    T("Electric piano 01", 220, slope=-18, extra={2: 4.0, 3: 3.0, 7: 40.0}),
    T("Electric piano 02", 220, slope=-10, even=0.5, formants=[(1200, 800, 1.5)],
      lowpass=(5000, 2)),
    # ---- free reeds ----
    T("Accordion", 440, slope=-4, even=0.8, formants=[(1500, 1500, 2.0)], lowpass=(7000, 2)),
    T("Harmonica 01", 523, slope=-6, even=0.7, formants=[(1000, 600, 3.0)], lowpass=(5000, 2)),
    T("Harmonica 02", 523, slope=-7, even=0.7, formants=[(800, 500, 3.0)], lowpass=(2000, 2)),
    T("Harmonica 03", 523, slope=-4, even=0.8, formants=[(2000, 1000, 3.0)], lowpass=(7000, 2)),
    T("Melodica", 523, slope=-5, even=0.9, formants=[(1400, 800, 2.0)], lowpass=(6000, 2)),
    # ---- flutes: nearly sinusoidal with breathy low harmonics ----
    T("Flute", 523, slope=-14, extra={2: 2.0}, max_harmonic=12),
    T("Transverse flute", 587, slope=-16, extra={2: 3.0, 3: 1.5}, max_harmonic=16),
    # ---- reeds ----
    T("Clarinet", 196, slope=-5, odd=1.0, even=0.06, even_above=(1800, 0.6),
      formants=[(1500, 1000, 0.5)], lowpass=(4000, 2)),
    T("Oboe", 440, slope=-2, formants=[(1100, 500, 6.0), (2900, 800, 2.0)], floor=0.3,
      lowpass=(4500, 2), extra={1: 0.6}),
    T("English horn", 330, slope=-3, formants=[(950, 400, 6.0), (2600, 900, 1.5)], floor=0.3,
      lowpass=(4000, 2), extra={1: 0.7}),
    T("Bassoon_RS", 110, slope=-4, formants=[(500, 300, 6.0), (1150, 400, 2.0)], floor=0.25,
      lowpass=(3000, 2), jitter_db=3.0),
    T("Sax 01", 311, slope=-4, formants=[(550, 300, 2.0), (1500, 700, 3.0), (2800, 900, 1.0)],
      floor=0.5, lowpass=(6000, 2)),
    T("Sax 02", 220, slope=-5, formants=[(450, 250, 3.0), (1200, 600, 1.5)], floor=0.5,
      lowpass=(2500, 2)),
    T("Dulzaina", 440, slope=-2, formants=[(1200, 700, 4.0), (2600, 1000, 3.0)], floor=0.4,
      lowpass=(7000, 2)),
    T("Tenora", 392, slope=-3, formants=[(900, 400, 5.0), (2400, 900, 2.0)], floor=0.4,
      lowpass=(6000, 2)),
    T("Galician bagpipes", 523, slope=-2, formants=[(1500, 500, 5.0), (3300, 900, 3.0)],
      floor=0.4, lowpass=(7000, 2)),
    T("Scottish bagpipes", 466, slope=-2, formants=[(1400, 600, 4.0), (3500, 1500, 3.0)],
      floor=0.4, lowpass=(8000, 2)),
    # ---- brass: a broad "brass hump" and a roll-off that sets the brightness ----
    T("Trumpet 01", 466, slope=-3, formants=[(1200, 800, 3.0), (2500, 1500, 2.0)], floor=0.5,
      lowpass=(5000, 3), extra={1: 0.8}),
    T("Trumpet 02", 523, slope=-2, formants=[(1400, 900, 3.0), (3000, 1500, 2.0)], floor=0.5,
      lowpass=(6500, 3)),
    T("Muted trumpet 01", 466, slope=-3, formants=[(1800, 500, 8.0)], floor=0.2,
      lowpass=(6000, 3), extra={1: 0.15, 2: 0.4}),
    T("Muted trumpet 02", 466, slope=-4, formants=[(900, 400, 4.0), (2500, 800, 1.0)], floor=0.3,
      lowpass=(3500, 3), extra={1: 0.5}),
    T("Muted trumpet 03", 466, slope=-3, formants=[(2200, 900, 6.0)], floor=0.3,
      lowpass=(7000, 3), extra={1: 0.2, 2: 0.5}),
    T("French horn", 175, slope=-8, formants=[(400, 300, 2.0), (1000, 600, 0.5)],
      lowpass=(1500, 2)),
    T("Horn", 233, slope=-7, formants=[(500, 300, 3.0)], lowpass=(1800, 2)),
    T("Trombone", 117, slope=-4, formants=[(500, 400, 2.0), (1300, 800, 2.0)], floor=0.6,
      lowpass=(3500, 2)),
    T("Tuba", 58, slope=-8, formants=[(200, 120, 3.0)], lowpass=(700, 2)),
    T("Euphonium", 117, slope=-10, formants=[(400, 300, 2.0)], lowpass=(1200, 2)),
    # ---- basses ----
    T("Bass 01", 55, slope=-9, pluck=0.25, pickup=0.2, lowpass=(1800, 1)),
    T("Bass 02", 55, slope=-7, pluck=0.1, pickup=0.1, lowpass=(2500, 2)),
    T("Bass 03", 55, slope=-6, pluck=0.08, pickup=0.1, formants=[(2000, 1500, 4.0)],
      extra={1: 1.3}, lowpass=(6000, 1)),
    T("Bass 04", 55, slope=-9, pickup=0.2, formants=[(600, 300, 5.0)], lowpass=(2500, 1)),
    T("Bass 05", 55, slope=-12, pluck=0.3, formants=[(100, 60, 3.0), (250, 150, 2.0)],
      lowpass=(800, 2)),
    T("Bass 06", 55, slope=-6, formants=[(300, 80, 6.0)], lowpass=(400, 4), phases="sine"),
    # ---- voices and animals: a glottal or pressed source through a vocal tract ----
    V("vorn_a", 44100 / 371, [(730, 90, 1.0), (1090, 110, 0.5), (2440, 170, 0.25),
                             (3400, 250, 0.12)]),
    V("Cow", 150, [(300, 120, 1.0), (700, 200, 0.5), (2200, 400, 0.1)]),
    V("Pig 01", 90, [(500, 200, 1.0), (1500, 400, 0.6), (2800, 600, 0.3)], slope=-5,
      phases="cosine"),
    V("Pig 02", 180, [(1200, 400, 1.0), (2500, 600, 0.8), (3800, 700, 0.3)], slope=-6),
    V("Chicken", 600, [(1800, 500, 1.0), (3000, 800, 0.8)], slope=-6),
    # A creaking door: a sparse train of sharp pulses ringing the panel's resonances.
    V("Door", 110, [(800, 150, 1.0), (2400, 300, 0.6), (4200, 500, 0.3)], slope=0.0,
      phases="cosine"),
])


def electric_piano_fm(n):
    """A frequency-modulated electric piano: a softly modulated carrier plus a bright
    tine partial at 14 times the pitch."""
    out = []
    for m in range(n):
        x = 2.0 * math.pi * m / n
        out.append(math.sin(x + 1.1 * math.sin(x)) + 0.12 * math.sin(14 * x + 0.5 * math.sin(x)))
    return start_at_rising_zero([v - sum(out) / n for v in out])


INSTRUMENTS["Electric piano 03"] = electric_piano_fm

# Glass, bars, plates and bells: few, spread harmonics standing in for the modes.
INSTRUMENTS["Glass 01"] = lambda n: partial_list(n, {1: 1.0, 2: 0.08, 3: 0.04, 5: 0.03})
INSTRUMENTS["Glass 02"] = lambda n: partial_list(n, {1: 1.0, 2: 0.15, 4: 0.12, 6: 0.05, 9: 0.03})
# Tuned bars have their second mode two octaves up and the third near ten times the pitch.
INSTRUMENTS["Metallophone"] = lambda n: partial_list(n, {1: 1.0, 4: 0.5, 10: 0.15, 3: 0.05})
INSTRUMENTS["Synth metallophone"] = lambda n: partial_list(
    n, {1: 1.0, 3: 0.2, 7: 0.6, 11: 0.35, 13: 0.2, 17: 0.12})
INSTRUMENTS["Bell 01"] = lambda n: partial_list(
    n, {1: 1.0, 2: 0.8, 3: 0.3, 5: 0.55, 8: 0.4, 11: 0.25, 13: 0.2, 17: 0.15, 21: 0.1})
INSTRUMENTS["Bell 02"] = lambda n: partial_list(
    n, {1: 0.3, 2: 0.5, 4: 1.0, 6: 0.3, 9: 0.5, 13: 0.35, 18: 0.2, 24: 0.1})


def plate(name, first, last, seed_shift):
    """A struck metal plate: a dense, uneven spread of upper harmonics over a weak
    fundamental."""
    def build(n):
        from dsp import Random
        rng = Random.named(name)
        amps = {1: 0.5}
        for k in range(first, min(last, n // 2 - 1)):
            if rng.uniform() < 0.45:
                amps[k] = (0.3 + rng.uniform()) / math.sqrt(k - first + seed_shift)
        return partial_list(n, amps)
    return build


INSTRUMENTS["Plate 01"] = plate("Plate 01", 5, 90, 2)
INSTRUMENTS["Plate 02"] = plate("Plate 02", 3, 40, 1)
