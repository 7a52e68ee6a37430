# The building blocks every recipe uses: envelopes, one oscillator as a dict of line ->
# value (see text.py), a resonant low-pass with its envelope, vibrato and AM. Envelope times
# are in the text's units: a time t gives a per-sample rate of 10^(-8 t / 100), so 0 is
# instant, 25 about 2 ms, 40 about 30 ms, 50 about 0.25 s and 55 about 0.8 s to settle.
# Release numbers below 60 that are multiples of 4 make the level rise, so every release
# here is odd or not a multiple of 4. A detune that is a multiple of 4 is random only
# together with a start delay, which no recipe sets.
from text import *  # noqa: F401,F403  (line numbers and type codes)

# Envelopes: attack, decay, break point, sustain attack, sustain, release.
ENVELOPES = {
    "organ": (25, 50, 100, 50, 100, 29),
    "sine": (39, 50, 100, 50, 100, 29),
    "blown": (41, 50, 100, 50, 90, 43),
    "bowed": (46, 50, 100, 50, 88, 45),
    "brass": (43, 51, 80, 52, 78, 41),
    "stab": (30, 52, 60, 53, 50, 39),
    "pad": (54, 50, 100, 50, 90, 49),
    "swell": (56, 50, 100, 50, 95, 51),
    "pluck": (0, 55, 0, 55, 0, 43),
    "piano": (0, 56, 0, 57, 0, 41),
    "bell": (0, 58, 0, 58, 0, 49),
    "perc": (0, 51, 0, 51, 0, 37),
    "bass": (10, 53, 50, 53, 60, 35),
    "lead": (30, 50, 100, 50, 95, 39),
    "keys": (5, 54, 40, 55, 30, 41),
}

LINE_OF = {
    "interval": INTERVAL, "detune": DETUNE, "sample": SAMPLE, "sines": SINES_STRING,
    "cutoff": CUTOFF, "resonance": RESONANCE, "vib_depth": VIBRATO_DEPTH,
    "vib_wave": VIBRATO_WAVE, "vib_speed": VIBRATO_SPEED, "hpf": HPF, "drive": DRIVE,
    "shift_start": SHIFT_START, "shift_end": SHIFT_END, "shift_speed": SHIFT_SPEED,
    "am1": AM1, "am2": AM2, "am1_level": AM1_LEVEL, "am2_level": AM2_LEVEL,
    "apply_am1": APPLY_AM1, "portamento": PORTAMENTO, "split": SPLIT,
    "force_cycle": FORCE_CYCLE, "lpf_wave": LPF_WAVE, "lpf_speed": LPF_SPEED,
    "lpf_attack": LPF_ATTACK, "lpf_decay": LPF_DECAY, "lpf_break": LPF_BREAK,
    "lpf_sus_attack": LPF_SUS_ATTACK, "lpf_sustain": LPF_SUSTAIN, "lpf_release": LPF_RELEASE,
    "phase_inverted": PHASE_INVERTED, "noisy": NOISY, "loop_start": LOOP_START,
    "vca_depth": VCA_DEPTH, "vca_wave": VCA_WAVE, "vca_speed": VCA_SPEED, "lfo_delay": LFO_DELAY,
}


def osc(kind, envelope, level=80, **extra):
    a, d, bp, sa, s, r = ENVELOPES[envelope]
    o = {TYPE: kind, ATTACK: a, DECAY: d, BREAK: bp, SUS_ATTACK: sa, SUSTAIN: s, RELEASE: r,
         LEVEL: level, VELOCITY_SENSE: 1, LPF_KEY_TRACK: 4}
    o.update({LINE_OF[key]: value for key, value in extra.items() if value is not None})
    return o


def filtered(o, cutoff, resonance=20, sustain=60, attack=38, decay=49):
    """A resonant low-pass whose envelope opens (attack), falls to a sustain (decay) and
    closes with the amplitude release (a falling LPF release ends the note with it)."""
    o.update({CUTOFF: cutoff, RESONANCE: resonance, LPF_ATTACK: attack, LPF_DECAY: decay, LPF_BREAK: 100,
              LPF_SUS_ATTACK: 47, LPF_SUSTAIN: sustain, LPF_RELEASE: o[RELEASE]})
    return o


def vibrato(o, waves, depth=2, speed=18, wave="LFO sin", delay=0):
    o.update({VIBRATO_DEPTH: depth, VIBRATO_WAVE: waves.index(wave), VIBRATO_SPEED: speed})
    if delay:
        o[LFO_DELAY] = delay
    return o


def tremolo(o, waves, depth=30, speed=20, wave="LFO sin"):
    o.update({VCA_DEPTH: depth, VCA_WAVE: waves.index(wave), VCA_SPEED: speed})
    return o


def am(o, ratio, amount=100):
    """AM inside the oscillator: a modulator at ratio/2 times the carrier's frequency that
    scales the signal by `amount` percent (0 leaves the modulator unheard). The second
    modulator stays off: it adds its product with the first to the output, envelope or not."""
    o.update({AM1: ratio, AM1_LEVEL: amount})
    return o


def stack(kind, envelope, levels, detunes, **extra):
    """Several oscillators of one type spread in detune (an analog-style unison)."""
    return [osc(kind, envelope, level, detune=d, **extra) for level, d in zip(levels, detunes)]


def multiple(m):
    """The interval line for a whole or fractional multiple of the note's frequency
    (26 is the unison, 27 twice the frequency, 27.76 a bell's 2.76)."""
    return 25 + m
