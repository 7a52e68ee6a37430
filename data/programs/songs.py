# Named sounds: the song and era programs, the "analog" stacks and the layered synth
# families (brass sections, synth strings and pads, synthetic bells, organs). Each recipe
# takes the Designer (for waveform numbers) and returns its oscillators; MONO lists the
# programs that play one note at a time.
from kit import *  # noqa: F401,F403


def saw_stack(env, n, spread, level, cutoff, resonance=20, sustain=60, attack=38, decay=49, kind=SAW1):
    """n detuned saws (an analog poly-synth's unison), all through the same filter envelope."""
    detunes = [round(-spread + 2 * spread * i / (n - 1)) for i in range(n)] if n > 1 else [0]
    detunes = [d + 1 if d and d % 4 == 0 else d for d in detunes]  # never a random detune
    return [filtered(osc(kind, env, level, detune=d), cutoff, resonance, sustain, attack, decay) for d in detunes]


def sub(env, level=40, kind=SQUARE, interval=-12):
    return osc(kind, env, level, interval=interval)


def bell_partials(env, ratios, levels, detune=3):
    return [osc(SINE, env, lv, interval=None if r == 1 else multiple(r), detune=detune if i else None)
            for i, (r, lv) in enumerate(zip(ratios, levels))]


def drawbars(env, feet_levels):
    """Organ stops as sines: 16' (an octave down), 8', 5 1/3', 4', 2 2/3', 2'."""
    intervals = {"16": -12, "8": 0, "5": 7, "4": 12, "2.6": 19, "2": 24}
    return [osc(SINE, env, lv, interval=intervals[f] or None) for f, lv in feet_levels]


def songs(d):
    w, v = d.wave, d.waves
    return {
        # 1992 reggae pop: a soft plucked square-and-saw hook over a sine body.
        "_All that she wants": lambda: [filtered(osc(SQUARE, "synth keys", 70), 40, 30, 20, 25, 50),
                                        filtered(osc(SAW1, "synth keys", 45, detune=7), 40, 30, 20, 25, 50),
                                        osc(SINE, "synth keys", 50)],
        # Late-70s disco riff: a resonant, snappy analog synth, saws and a square.
        "_Funky town": lambda: saw_stack("stab", 2, 6, 60, 35, 55, 30, 30, 48)
                                + [filtered(osc(SQUARE, "stab", 50, interval=-12), 35, 55, 30, 30, 48), osc(SINE, "stab", 35, interval=-12)],
        # Early-80s dance pop: bright detuned poly-synth stabs.
        "_Holiday": lambda: saw_stack("stab", 3, 9, 50, 55, 15, 65, 30, 50) + [sub("stab", 30, SQUARE, 12)],
        # Synth-pop city anthem: a wide string machine.
        "_I am the city": lambda: [vibrato(o, v, 2, 5.4) for o in saw_stack("pad", 4, 14, 40, 60, 10, 90, 50, 50)]
                                  + [osc(SAW2, "pad", 30, interval=12, detune=5)],
        # 1984 synth-brass riff: eight bright detuned saws, a quick swell and a held brass body.
        "_Jump": lambda: saw_stack("brass", 6, 16, 35, 70, 15, 80, 40, 50)
                         + [osc(SAW1, "brass", 30, interval=-12, detune=3), osc(SQUARE, "brass", 25, interval=12, detune=-5)],
        # 1970 monophonic solo: gliding square and saw, resonant filter opening slowly.
        "_Lucky man": lambda: [filtered(osc(SQUARE, "lead", 70, portamento=10), 40, 55, 75, 50, 52),
                               filtered(osc(SAW1, "lead", 55, portamento=10, detune=5), 40, 55, 75, 50, 52),
                               osc(SINE, "lead", 40, interval=-12, portamento=10)],
        # Mid-80s rock intro: a detuned saw pad whose filter sweeps open over seconds.
        "_Money for saw": lambda: saw_stack("swell", 5, 15, 35, 75, 35, 95, 56, 50) + [osc(SQUARE, "swell", 25, interval=-12)],
        # Mid-80s film ballad: a resonant gliding lead with a sub square.
        "_Take my breath away": lambda: saw_stack("lead", 3, 8, 50, 50, 45, 60, 40, 52) + [sub("lead", 40)],
        # A children's choir-like pad.
        "_You are the children": lambda: [vibrato(osc(SAMPLE_TYPE, "pad", 50, sample=w("vorn_a"), detune=dt), v, 3, 5.2)
                                          for dt in (-7, 6)] + saw_stack("pad", 2, 9, 30, 45, 10, 90, 50, 50) + [osc(SINE, "pad", 30, interval=12)],
        # Early-80s funk: squares whose pulse width moves (Shift) over a sub square.
        "_Just a sqr illusion": lambda: [osc(SQUARE, "stab", 60, shift_start=5, shift_end=45, shift_speed=3),
                                         osc(SQUARE, "stab", 50, detune=7, shift_start=10, shift_end=50, shift_speed=5),
                                         sub("stab", 40)],
        # Mid-80s stadium synth: a huge brass stab, six saws and a sub.
        "_Shout": lambda: saw_stack("stab", 5, 18, 35, 60, 30, 50, 30, 51) + [sub("stab", 35, SAW1)],
        # 1971: a drawbar organ chopped by a square tremolo, a repeating marimba-like pulse.
        "Baba oRiley": lambda: [tremolo(o, v, 95, 6.5, "LFO sqr") for o in drawbars("organ", [("8", 70), ("4", 40), ("2.6", 25)])],
        # Spanish 80s pop: a bright two-saw lead.
        "Dime que no": lambda: [vibrato(o, v, 2, 5.2, delay=30) for o in saw_stack("lead", 2, 8, 60, 65, 20, 80)],
        # 1976: a twelve-string acoustic, courses in unison and octaves.
        "Hotel California": lambda: [osc(SAMPLE_TYPE, "pluck", 70, sample=w("Acoustic gtr 01")),
                                     osc(SAMPLE_TYPE, "pluck", 45, sample=w("Acoustic gtr 02"), detune=6),
                                     osc(SAMPLE_TYPE, "pluck", 35, sample=w("Acoustic gtr 01"), interval=12, detune=-5),
                                     osc(SAMPLE_TYPE, "pluck", 25, sample=w("Acoustic gtr 02"), interval=12, detune=9)],
        # 1967: a celeste-like organ tone with a tremolo.
        "Lucy in the sky": lambda: [tremolo(osc(SINES, "keys", 60, sines=11010102), v, 45, 5.5),
                                    tremolo(osc(SINE, "keys", 40, interval=12), v, 45, 5.5), osc(SINE, "bell", 25, interval=multiple(4))],
        # Italian 80s synth pop: a shimmering six-oscillator pad.
        "Matia Bazar": lambda: [vibrato(o, v, 2, 5.6) for o in saw_stack("pad", 4, 12, 35, 70, 15, 85, 50, 50)]
                               + [osc(SQUARE, "pad", 25, interval=12, shift_start=10, shift_end=40, shift_speed=4), osc(SINE, "pad", 30, interval=-12)],
        # 1984 falsetto synth-pop lead: bright squares and a saw, delayed vibrato, one note at a time.
        "Smalltown boy": lambda: [vibrato(o, v, 3, 5.8, delay=35) for o in
                                  [osc(SQUARE, "lead", 55, interval=12), osc(SAW1, "lead", 50, detune=6), osc(SQUARE, "lead", 35, detune=-6)]],
        # 1967: a tape-replay flute, two slightly unsteady heads.
        "Strawberry fields": lambda: [vibrato(osc(SAMPLE_TYPE, "blown", 70, sample=w("Flute")), v, 3, 0.9),
                                      vibrato(osc(SAMPLE_TYPE, "blown", 45, sample=w("Transverse flute"), detune=7), v, 2, 0.7),
                                      osc(NOISE, "blown", 6)],
        # 1970 combo organ pop: organ waveform, a percussive octave and a fast tremolo.
        "Un rayo de sol": lambda: [tremolo(osc(SAMPLE_TYPE, "organ", 70, sample=w("Organ 03")), v, 50, 7),
                                   osc(SINE, "keys", 40, interval=12), osc(SINE, "organ", 35, interval=-12)],
        # Early-80s chorus guitar: a clean pluck and its slowly wavering detuned copy, the
        # chorused recording under them.
        "The Police e gtr": lambda: [osc(SAMPLE_TYPE, "ringing pluck", 70, sample=w("Electric gtr 01")),
                                     played_after(vibrato(osc(SAMPLE_TYPE, "ringing pluck", 45, sample=w("Electric gtr 01"), detune=9), v, 3, 1.2, delay=0)),
                                     osc(SAMPLE_TYPE, "ringing pluck", 25, sample=w("Electric gtr 06"), loop_start=3471 - 1607)],
        "Vantorio": lambda: [vibrato(o, v, 2, 5.2) for o in saw_stack("lead", 2, 6, 60, 60, 30, 70)],
        "Fifths": lambda: saw_stack("lead", 2, 7, 50, 60, 20, 70) + [filtered(osc(SAW1, "lead", 40, interval=7, detune=dt), 60, 20, 70) for dt in (-5, 6)],
    }


def analog(d):
    v = d.waves
    return {
        "_Analog 01": lambda: saw_stack("stab", 3, 9, 50, 45, 20, 70, 30, 51),
        "_Analog 02": lambda: [filtered(osc(SQUARE, "stab", 55), 35, 35, 25, 25, 50), filtered(osc(SAW1, "stab", 50, detune=7), 35, 35, 25, 25, 50),
                               osc(SINE, "stab", 40, interval=-12), filtered(osc(SAW1, "stab", 30, interval=12, detune=-6), 35, 35, 25, 25, 50)],
        "_Analog 03": lambda: saw_stack("swell", 4, 12, 40, 55, 30, 90, 55, 50) + [osc(SQUARE, "swell", 30, interval=-12)],
        "_Analog 04": lambda: saw_stack("lead", 2, 5, 55, 50, 50, 55, 35, 50) + [filtered(osc(SAW1, "lead", 40, interval=7, detune=d), 50, 50, 55, 35, 50) for d in (-3, 5)],
        "_Analog 05": lambda: saw_stack("brass", 6, 20, 35, 55, 35, 65, 42, 50),
        "Analog": lambda: [vibrato(o, v, 1, 4.8) for o in saw_stack("synth keys", 3, 10, 45, 50, 35, 40, 30, 50)] + [sub("synth keys", 35)],
    }


def layered(d):
    w, v = d.wave, d.waves
    return {
        # Brass: detuned saws through a low-pass that opens with the note (a section is wider).
        "_Brass 01": lambda: saw_stack("brass", 4, 10, 45, 45, 15, 70, 43, 50),
        "_Brass 02": lambda: saw_stack("brass", 4, 14, 40, 50, 25, 65, 45, 50) + [osc(SAW2, "brass", 25, interval=-12)],
        "Brass": lambda: saw_stack("brass", 6, 18, 30, 50, 15, 70, 44, 50)
                         + [filtered(osc(SAW1, "brass", 25, interval=-12, detune=d), 40, 15, 60, 44, 50) for d in (-5, 6)],
        "Syn brass": lambda: saw_stack("brass", 3, 10, 50, 55, 30, 60, 40, 50) + [sub("brass", 30)],
        "2-oct saw brass": lambda: [filtered(osc(SAMPLE_TYPE, "brass", 60, sample=w("2-oct saw"), detune=dt), 45, 20, 70, 43, 50) for dt in (-6, 7)],
        "_Saw trumpet": lambda: [vibrato(o, v, 2, 5.2, delay=30) for o in saw_stack("brass", 2, 5, 95, 60, 10, 75, 42, 50)],
        "_Saw trombone": lambda: [vibrato(o, v, 1, 5.0, delay=35) for o in saw_stack("brass", 2, 5, 95, 45, 10, 70, 45, 50)],
        # Synth strings and pads.
        "_3-osc saw string": lambda: [vibrato(osc(SAW1, "bowed", 60, detune=-6), v), vibrato(osc(SAW1, "bowed", 60, detune=6), v),
                                      osc(SAW2, "bowed", 40, interval=12)],
        "_Sqr shift string": lambda: [vibrato(osc(SQUARE, "bowed", 50, detune=dt, shift_start=5, shift_end=45, shift_speed=sp), v)
                                      for dt, sp in ((-7, 2), (6, 3), (1, 5))] + [osc(SQUARE, "bowed", 30, interval=12, shift_start=20, shift_end=50, shift_speed=4)],
        "String octaves": lambda: [vibrato(osc(SAMPLE_TYPE, "bowed", lv, sample=w(s), interval=i, detune=dt), v)
                                   for s, i, dt, lv in (("String 01", None, None, 50), ("String 02", None, 7, 40), ("Violin 01", 12, -5, 35),
                                                        ("Violin 02", 12, 6, 30), ("Cello 01", -12, 3, 40), ("Cello 02", -12, -6, 30),
                                                        ("Viola", None, -9, 30), ("String 03", 12, 10, 20))],
        "Piano and string": lambda: [osc(SAMPLE_TYPE, "piano", 70, sample=w("Piano")),
                                     vibrato(osc(SAMPLE_TYPE, "pad", 40, sample=w("String 01"), detune=-5), v),
                                     vibrato(osc(SAMPLE_TYPE, "pad", 35, sample=w("String 02"), detune=6), v)],
        "Syn voices": lambda: [vibrato(osc(SAMPLE_TYPE, "pad", lv, sample=w(s), detune=dt), v, 3, 5.2)
                               for s, dt, lv in (("vorn_a", -6, 50), ("vorn_a", 7, 45), ("Fantasy 03", 0, 35))]
                              + saw_stack("pad", 2, 9, 25, 40, 10, 90, 50, 50),
        "_Choice 01": lambda: [vibrato(osc(SAMPLE_TYPE, "pad", 55, sample=w("vorn_a"), detune=dt), v, 3, 5.2) for dt in (-7, 0, 6)],
        "_Choice 02": lambda: [vibrato(osc(SAMPLE_TYPE, "pad", 50, sample=w("vorn_a"), detune=dt), v, 3, 5.2) for dt in (-7, 6)]
                              + [osc(SAMPLE_TYPE, "pad", 35, sample=w("vorn_a"), interval=12, detune=3), osc(SINE, "pad", 30, interval=-12)],
        # Synthetic bells: sines at a bell's inharmonic partials, each decaying.
        "_Syn bell 01": lambda: bell_partials("bell", (1, 2.76, 5.4, 8.93, 0.5), (60, 40, 25, 15, 30)),
        "_Syn bells 01": lambda: bell_partials("bell", (1, 2.76, 5.4, 8.93, 0.5, 2), (55, 35, 25, 15, 30, 30)),
        "Syn bell 02": lambda: bell_partials("bell", (1, 3.5, 6.1, 2), (60, 30, 20, 25)),
        "Syn bell 03": lambda: bell_partials("bell", (1, 2.4, 4.1, 6.8), (60, 35, 25, 15)),
        "_Glass 01": lambda: bell_partials("bell", (1, 2.32, 4.25, 6.63), (55, 40, 30, 20), 5),
        "_Glass 02": lambda: bell_partials("bell", (1, 3.1, 5.73), (60, 35, 25), 6),
        "_Steel": lambda: bell_partials("pluck", (1, 2, 3.9), (60, 40, 20)),
        # Organs: drawbar sines, a saw organ's ranks, the organ waveforms with a sub.
        "_Saw organ": lambda: [osc(SAW1, "organ", lv, interval=i) for i, lv in ((None, 50), (-12, 40), (12, 30), (19, 20))],
        "Organ 01": lambda: [osc(SAMPLE_TYPE, "organ", 70, sample=w("Organ 01")), osc(SINE, "organ", 45, interval=-12), osc(SINE, "organ", 30, interval=19)],
        "Organ 02": lambda: [tremolo(osc(SAMPLE_TYPE, "organ", 70, sample=w("Organ 02")), v, 50, 6), osc(SINE, "organ", 35, interval=12)],
        "Organ 03": lambda: [osc(SAMPLE_TYPE, "organ", 70, sample=w("Organ 03")), osc(SAMPLE_TYPE, "organ", 40, sample=w("Organ 05"), interval=-12)],
        # Keys.
        "Syn e piano": lambda: [osc(SINE, "piano", 60), am(osc(SINE, "keys", 35, interval=multiple(1)), 14, 60), osc(SINE, "perc", 20, interval=multiple(14))],
        "Electric piano 01": lambda: [osc(SAMPLE_TYPE, "piano", 75, sample=w("Electric piano 01")), osc(SINE, "perc", 20, interval=multiple(14))],
        "Harpsichord 03": lambda: [osc(SAMPLE_TYPE, "pluck", 70, sample=w("Harpsichord 03")), osc(SAMPLE_TYPE, "pluck", 40, sample=w("Harpsichord 01"), interval=12)],
        "_Syn clavinet": lambda: [filtered(osc(SQUARE, "stab", 60, shift_start=20), 55, 25, 50, 0, 51), filtered(osc(SAW1, "stab", 40, detune=5), 55, 25, 50, 0, 51)],
        # A plucked string section: the bright snap, and a sine body that rings on a moment.
        "_Pizzicato": lambda: [filtered(osc(SAW1, "pluck", 60, detune=-5), 45, 15, 10, 0, 50),
                               played_after(filtered(osc(SAW1, "pluck", 60, detune=6), 45, 15, 10, 0, 50)), osc(SINE, "pluck", 45)],
        # Accordions: a reed, then the musette's detuned reeds and a bassoon reed an octave down.
        "Accordion 02": lambda: [osc(SAMPLE_TYPE, "organ", 70, sample=w("Accordion")), osc(SAMPLE_TYPE, "organ", 55, sample=w("Accordion"), detune=13)],
        "Accordion 03": lambda: [osc(SAMPLE_TYPE, "organ", 60, sample=w("Accordion"), detune=dt) for dt in (-11, 0, 11)],
        "Accordion 04": lambda: [osc(SAMPLE_TYPE, "organ", 65, sample=w("Accordion")), osc(SAMPLE_TYPE, "organ", 45, sample=w("Accordion"), detune=10),
                                 osc(SAMPLE_TYPE, "organ", 45, sample=w("Accordion"), interval=-12)],
        "Syn accordion": lambda: [osc(SQUARE, "organ", 50, detune=-9), osc(SQUARE, "organ", 50, detune=9), osc(SAW2, "organ", 35)],
        "Vibraphone": lambda: [tremolo(osc(SAMPLE_TYPE, "bell", 70, sample=w("Metallophone")), v, 55, 5),
                               tremolo(osc(SAMPLE_TYPE, "bell", 40, sample=w("Synth metallophone"), detune=5), v, 55, 5)],
        "Bell 03": lambda: [osc(SAMPLE_TYPE, "bell", 80, sample=w("Bell 03"), loop_start=3150 - 1607), osc(SINE, "bell", 25, interval=multiple(2.76))],
        "Bell 04": lambda: [osc(SAMPLE_TYPE, "bell", 80, sample=w("Bell 04"), loop_start=2940 - 1607), osc(SINE, "bell", 25, interval=-12)],
        "Electric saw": lambda: [osc(SAMPLE_TYPE, "pluck", 70, sample=w("Electric gtr 05"), loop_start=6118 - 402),
                                 filtered(osc(SAMPLE_TYPE, "synth keys", 55, sample=w("Saws 01"), detune=3), 50, 30, 40, 0, 51)],
    }


# One note at a time: solo leads, synth basses, the portamento demonstrations, wind and
# brass soloists, bagpipe chanters.
MONO = {
    "_Lucky man", "Smalltown boy", "_Take my breath away", "_Portamento 01", "_Portamento 02",
    "_Saw bass 01", "_Saw bass 02", "_Saw bass 03", "_Saw bass 04", "_Saw2 bass", "_Sqr bass",
    "_Syn bass 01", "_Syn bass 02", "Syn bass", "Attack Syn bass", "Det bass", "2-osc saw bass",
    "Clarinet", "Flute", "Transverse flute", "English horn", "Bassoon_RS", "Dulzaina", "Tenora",
    "Sax 01", "Sax 01 RS", "Trumpet 01", "Trumpet 02", "Trumpet (drive)", "Muted trumpet 01",
    "French horn", "Horn", "Tuba", "Euphonium", "_Saw trumpet", "_Saw trombone",
    "Galician bagpipes", "Scottish bagpipes",
}
