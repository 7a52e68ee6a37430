# Program texts: oscillator blocks of 100 lines and a global block of 54, CR LF after
# every line, the comma as decimal separator. An oscillator is a dict {line: value}; the
# envelope and LPF times and levels are given in the text's own units (setting x 100).

OSC_LINES = 100
GLOBAL_LINES = 54
OUTPUT_LEVEL_LINE = 53

# Line numbers of an oscillator block used by the recipes.
TYPE, ATTACK, DECAY, BREAK, SUS_ATTACK, SUSTAIN, RELEASE, LEVEL = range(8)
INTERVAL, DETUNE, DELAY, SHIFT_START, SHIFT_END, SHIFT_SPEED = 8, 9, 10, 11, 12, 13
AM1, AM2, FIXED_AM1, FIXED_AM2, VELOCITY_SENSE = 14, 15, 16, 17, 18
PHASE_INVERTED, HPF = 22, 23
VCA_DEPTH, VCA_WAVE, VCA_SPEED = 32, 33, 34
VIBRATO_DEPTH, VIBRATO_WAVE, VIBRATO_SPEED, LFO_DELAY, PORTAMENTO, NOISY = 35, 36, 37, 38, 39, 40
MONOPHONIC = 0  # of the global block
LPF_ATTACK, LPF_DECAY, LPF_BREAK, LPF_SUS_ATTACK, LPF_SUSTAIN, LPF_RELEASE = 43, 44, 45, 46, 47, 48
CUTOFF, RESONANCE, APPLY_AM1, APPLY_AM2, DRIVE, LPF_WAVE, LPF_SPEED = 54, 55, 56, 57, 58, 59, 60
LPF_KEY_TRACK = 62
AM1_LEVEL, AM2_LEVEL = 67, 68
FORCE_CYCLE, FORCE_CYCLE_FIXED = 80, 81
LOOP_START = 72
SPLIT = 87
SINES_STRING, SAMPLE = 97, 99

# Waveform type codes.
SINE, TRIANGLE, SQUARE, SAW1, SAW2, SAMPLE_TYPE, NOISE, ABS_SINE, SINES = range(1, 10)


def format_value(value):
    """A whole number without separator, otherwise up to 15 significant digits with a comma."""
    if isinstance(value, str):
        return value
    if float(value) == int(value):
        return str(int(value))
    return format(float(value), ".15g").replace(".", ",")


def program_text(oscillators, output_level, globals_=None):
    """The text of one program: the oscillators in order, then the global block."""
    assert 1 <= len(oscillators) <= 8
    lines = []
    for osc in oscillators:
        block = ["0"] * OSC_LINES
        for line, value in osc.items():
            block[line] = format_value(value)
        assert block[TYPE] != "0", "a block never starts with 0"
        lines += block
    tail = ["0"] * GLOBAL_LINES
    for line, value in (globals_ or {}).items():
        tail[line] = format_value(value)
    tail[OUTPUT_LEVEL_LINE] = format_value(output_level)
    lines += tail
    return "".join(line + "\r\n" for line in lines)
