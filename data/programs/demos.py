# The demonstration programs: each makes the feature it is named after plainly audible.
from kit import *  # noqa: F401,F403

# "_AM 0n": AM ratios (the modulator runs at ratio/2 times the note) from a sub-octave
# growl to inharmonic, bell-like sidebands.
AM_RATIOS = {"_AM 01": 1, "_AM 02": 3, "_AM 03": 5, "_AM 04": 2.8, "_AM 05": 7, "_AM 06": 4.6, "_AM 07": 9.4}


def one_shot(d, name, length, env="perc", level=80, **extra):
    """A recorded hit that plays once: the loop runs over its last, silent-sounding period."""
    return osc(SAMPLE_TYPE, env, level, sample=d.wave(name), loop_start=length - 402, **extra)


def demos(d):
    w, v = d.wave, d.waves
    table = {
        "_AM clarinet": lambda: [am(vibrato(osc(SAMPLE_TYPE, "blown", 75, sample=w("Clarinet")), v), 3, 70)],
        "_Apply AM": lambda: [am(filtered(osc(SAW1, "lead", 75, apply_am1=1), 45, 30, 70), 5, 100)],
        "_Dark AM bell": lambda: [am(osc(SINE, "bell", 70, interval=-12), 5.6, 90), am(osc(SINE, "bell", 35, interval=multiple(2.76)), 3.4, 60)],
        "_Door bell (AM)": lambda: [am(osc(SINE, "bell", 70, interval=12), 2.4, 80), am(osc(SINE, "bell", 60, interval=8), 2.4, 80)],
        "_Metallophone (AM)": lambda: [am(osc(SINE, "bell", 70), 7.8, 70), osc(SINE, "bell", 40, interval=multiple(4))],
        "AM agogo": lambda: [am(one_shot(d, "Agogo01", 3160, "perc"), 5, 60), am(osc(SINE, "perc", 40, interval=12), 2.8, 80)],
        "AM tabla": lambda: [am(one_shot(d, "Tabla", 3183, "perc"), 3, 60), am(osc(SINE, "perc", 40), 1.4, 80)],
        "AM organ": lambda: [am(osc(SINES, "organ", 70, sines=11110102), 1, 60), osc(SINE, "organ", 40, interval=12)],
        # Shift: the pulse-like shape sweeps over the held note.
        "_Shift (sine)": lambda: [osc(SINE, "organ", 80, shift_start=0, shift_end=70, shift_speed=2)],
        # Filters: a resonant sweep opening slowly, a falling pluck, an LFO-driven sweep.
        "_Filters 01": lambda: [filtered(osc(SAW1, "lead", 80), 70, 60, 80, 56, 50)],
        "_Filters 02": lambda: [filtered(osc(SAW1, "lead", 60), 60, 50, 10, 0, 53), filtered(osc(SQUARE, "lead", 45, detune=6), 60, 50, 10, 0, 53)],
        "Filters 03": lambda: [filtered(osc(SAW1, "lead", 80, lpf_wave=w("LFO tri"), lpf_speed=12), 65, 50, 80)],
        "_Variable resonance": lambda: [filtered(osc(SAW1, "lead", 80), 45, 80, 60)],
        "_Drive - resonance": lambda: [filtered(osc(SAW1, "lead", 70, drive=40), 45, 70, 60)],
        "_No LPF changes": lambda: [osc(SAW1, "lead", 80)],
        # Wah: an LFO drives the cutoff up and down while the note is held.
        "LFO wah 01": lambda: [filtered(osc(SAW1, "lead", 90, lpf_wave=w("LFO wah 01"), lpf_speed=25), 70, 45, 80)],
        "LFO wah 02": lambda: [filtered(osc(SAW1, "lead", 70, lpf_wave=w("LFO wah 05"), lpf_speed=18), 70, 45, 80),
                               filtered(osc(SQUARE, "lead", 40, detune=7, lpf_wave=w("LFO wah 05"), lpf_speed=18), 70, 45, 80)],
        # Portamento: each note glides from the one before (one note at a time where solo).
        "_Portamento 01": lambda: [filtered(osc(SAW1, "lead", 75, portamento=12), 55, 30, 75)],
        "_Portamento 02": lambda: [osc(SQUARE, "lead", 60, portamento=16), osc(SAW1, "lead", 45, interval=-12, portamento=16, detune=5)],
        "Portamento 03": lambda: [osc(SINE, "lead", 70, portamento=8), osc(TRIANGLE, "lead", 40, interval=12, portamento=8)],
        # Split: a bass below middle C and another instrument above it.
        "Split demo 01": lambda: [filtered(osc(SAW1, "bass", 80, split=-60), 30, 40, 45), osc(SINE, "bass", 45, interval=-12, split=-60),
                                  osc(SAMPLE_TYPE, "piano", 80, split=60, sample=w("Piano"))],
        "Split demo 02": lambda: [osc(SAMPLE_TYPE, "bass", 85, split=-60, sample=w("Bass 02")),
                                  vibrato(osc(SAMPLE_TYPE, "blown", 75, split=60, sample=w("Flute")), v)],
        # Harmonics: the Sines oscillator adds the first seven harmonics; a second one the odd ones an octave up.
        "_Harmonics": lambda: [osc(SINES, "organ", 70, sines=11111112), osc(SINES, "organ", 40, interval=12, sines=10101012)],
        # Percussion from the recorded hits.
        "_Percussion 01": lambda: [one_shot(d, "Conga01", 2629), one_shot(d, "Tom01", 17459, level=50, interval=-12)],
        "_Percussion 02": lambda: [one_shot(d, "CowBl01", 3186)],
        "_Percussion 03": lambda: [one_shot(d, "Castanets", 3764), one_shot(d, "Cabasa01", 4707, level=50)],
        "Percussion 03": lambda: [one_shot(d, "Timpan01", 15706, "bell"), osc(SINE, "bell", 50, interval=-12)],  # the kettle's boom
        "1-osc tom and saw": lambda: [filtered(osc(SAW1, "hit", 80, interval=-12), 40, 15, 30, 0, 51)],
        "_Joking 01": lambda: [osc(SAMPLE_TYPE, "lead", 80, sample=w("Chicken"))],
        "_Joking 02": lambda: [osc(SAMPLE_TYPE, "lead", 80, sample=w("Cow")), osc(SINE, "lead", 30, interval=-12)],
        "Door bass": lambda: [osc(SAMPLE_TYPE, "bass", 80, sample=w("Door")), osc(SINE, "bass", 35, interval=-12)],
        "2-osc octagon bass": lambda: [filtered(osc(SAMPLE_TYPE, "bass", 80, sample=w("Octagon")), 35, 30, 50), osc(SINE, "bass", 35, interval=-12)],
        "3-oct saw (1-osc)": lambda: [osc(SAMPLE_TYPE, "lead", 80, sample=w("3-oct saw"))],
        "Det 3-oct saw (1-osc)": lambda: [vibrato(osc(SAMPLE_TYPE, "lead", 80, sample=w("3-oct saw"), detune=7), v, 3, 6.0)],
        "_Finger noise": lambda: [filtered(osc(NOISE, "perc", 80, hpf=40), 70, 20, 10, 0, 45)],
    }
    for name, ratio in AM_RATIOS.items():
        table[name] = (lambda r=ratio: [am(osc(SINE, "organ", 70), r, 100), osc(SINE, "organ", 25, interval=-12)])
    return table
