# The building blocks every recipe uses: envelopes, one oscillator as a dict of line ->
# value (see text.py), a resonant low-pass with its envelope, vibrato and AM. Envelope times
# are in the text's units: a time t gives a per-sample rate of 10^(-8 t / 100), so 0 is
# instant, 25 about 2 ms, 40 about 30 ms, 50 about 0.25 s and 55 about 0.8 s to settle.
# Release numbers below 60 that are multiples of 4 make the level rise, so every release
# here is odd or not a multiple of 4. A detune that is a multiple of 4 is random only
# together with a start delay, which no recipe sets.
import math

from text import *  # noqa: F401,F403  (line numbers and type codes)

# Envelopes: attack, decay, break point, sustain attack, sustain, release. Struck and
# plucked ones take about a millisecond to start (20), so a waveform entering away from
# zero does not click; "hit" keeps a body after the strike, "picked bass" dies away as a
# plucked string does, set going by a finger in about 15 ms (35); "ringing pluck" is a string left to ring (guitars played together);
# "brass" swells to 90 % of its held level in about 0.2 s. "stab" and "synth keys" start in
# about 15 ms (35) and hold a body of 70 % and 45 %: an analog stack's onset, all its copies
# in phase in eight voices, otherwise peaks far above the body a player hears.
ENVELOPES = {
    "organ": (25, 50, 100, 50, 100, 29),
    "sine": (39, 50, 100, 50, 100, 29),
    "blown": (41, 50, 100, 50, 90, 43),
    "bowed": (46, 50, 100, 50, 88, 45),
    "brass": (48, 51, 80, 52, 78, 41),
    "stab": (35, 52, 80, 53, 70, 39),
    "pad": (54, 50, 100, 50, 90, 49),
    "swell": (56, 50, 100, 50, 95, 51),
    "pluck": (20, 55, 0, 55, 0, 43),
    "ringing pluck": (20, 57, 0, 57, 0, 43),
    "piano": (20, 56, 0, 57, 0, 41),
    "bell": (20, 58, 0, 58, 0, 49),
    "perc": (20, 51, 0, 51, 0, 37),
    "hit": (20, 54, 30, 56, 0, 41),
    "bass": (10, 53, 50, 53, 60, 35),
    "picked bass": (35, 54, 55, 58, 0, 37),
    "lead": (30, 50, 100, 50, 95, 39),
    "keys": (5, 54, 40, 55, 30, 41),
    "synth keys": (35, 54, 60, 56, 45, 41),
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


def played_after(o):
    """A second player on the same note: the string speaks about 30 ms after the first one's
    (attack 40), so two plucks starting together do not add into one sharp peak."""
    o[ATTACK] = 40
    return o


def filtered(o, cutoff, resonance=20, sustain=60, attack=38, decay=49):
    """A resonant low-pass whose envelope opens (attack), falls to a sustain (decay) and
    closes with the amplitude release (a falling LPF release ends the note with it)."""
    o.update({CUTOFF: cutoff, RESONANCE: resonance, LPF_ATTACK: attack, LPF_DECAY: decay, LPF_BREAK: 100,
              LPF_SUS_ATTACK: 47, LPF_SUSTAIN: sustain, LPF_RELEASE: o[RELEASE]})
    return o


# An LFO's speed setting s runs its 402-entry table at LFO_HZ_AT_0 x 2^(s/12) Hz; a tremolo
# on a Saw 1, Sample or Sines oscillator takes the LFO's magnitude, so it beats twice as fast.
LFO_HZ_AT_0 = 0.0741560107726359 / 75 * 44100 / 402
RECTIFIED_TREMOLO = (SAW1, SAMPLE_TYPE, SINES)


def lfo_speed(hz):
    return round(12 * math.log2(hz / LFO_HZ_AT_0))


def vibrato(o, waves, depth=2, rate=5.5, wave="LFO sin", delay=30):
    """A player's vibrato: `rate` Hz (4-7 keeps a held note centred on its pitch; a slow one
    sits on one side of it for a second), starting after delay^2/5 ms (30: 180 ms)."""
    o.update({VIBRATO_DEPTH: depth, VIBRATO_WAVE: waves.index(wave), VIBRATO_SPEED: lfo_speed(rate)})
    if delay:
        o[LFO_DELAY] = delay
    return o


def tremolo(o, waves, depth=60, rate=5.5, wave="LFO sin"):
    """An audible tremolo: the level dips by `depth` percent at `rate` Hz."""
    # Elsewhere the LFO swings between -1 and 1, and a depth d takes the level down to
    # 1 - 2d/100 at the trough: half the setting does the same.
    rectified = o[TYPE] in RECTIFIED_TREMOLO
    o.update({VCA_DEPTH: depth if rectified else depth / 2, VCA_WAVE: waves.index(wave),
              VCA_SPEED: lfo_speed(rate / 2 if rectified else rate)})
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
