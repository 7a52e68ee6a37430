# Orchestral hits: a whole orchestra striking one chord together. Strings are pairs of
# slightly detuned band-limited saws per chord note; brass are saws through a low-pass
# whose corner falls from bright to dark (the "blat" of a hard attack); a timpani thump
# and a cymbal-like noise crash mark the stroke. The ensemble falls fast, then rings out in
# a short tail that fades to silence.
import math

from dsp import RATE, Biquad, Random, additive, add_into, fade_to_silence, mode, noise


def note_hz(midi):
    return 440.0 * 2.0 ** ((midi - 69) / 12.0)


TABLE_SIZE = 2048


def saw_table(freq):
    top = max(1, min(TABLE_SIZE // 2 - 1, int(16000.0 / freq)))
    return additive(TABLE_SIZE, [(k, 1.0 / k, 0.0) for k in range(1, top + 1)])


def play_table(table, freq, n, phase):
    """Reads a single-cycle table at a frequency with linear interpolation."""
    size = len(table)
    step = freq * size / RATE
    pos = phase * size
    out = [0.0] * n
    for i in range(n):
        j = int(pos)
        frac = pos - j
        a = table[j]
        b = table[j + 1 - size] if j + 1 >= size else table[j + 1]
        out[i] = a + (b - a) * frac
        pos += step
        if pos >= size:
            pos -= size
    return out


def falling_lowpass(x, start_hz, end_hz, time):
    """A one-pole low-pass whose corner glides exponentially from start to end."""
    out = []
    y = 0.0
    corner = start_hz
    glide = math.exp(-1.0 / (time * RATE))
    for v in x:
        g = 1.0 - math.exp(-2.0 * math.pi * corner / RATE)
        y += g * (v - y)
        out.append(y)
        corner = end_hz + (corner - end_hz) * glide
    return out


def hit_envelope(n, punch, tail):
    """Attack in 3 ms, a fall to a quarter over `punch` seconds, then a `tail` decay."""
    attack = int(0.003 * RATE)
    fast = math.exp(-1.0 / (punch * RATE))
    slow = math.exp(-1.0 / (tail * RATE))
    env = []
    a = 0.75
    b = 0.25
    for i in range(n):
        rise = min(1.0, (i + 1) / attack)
        env.append(rise * (a + b))
        a *= fast
        b *= slow
    return env


def orchestra_hit(name, n, chord, brass_notes, bright_hz, punch, tail):
    rng = Random.named(name)
    tables = {}
    strings = [0.0] * n
    for midi in chord:
        f = note_hz(midi)
        tables.setdefault(midi, saw_table(f))
        for cents in (-7.0, 6.0):
            detuned = f * 2.0 ** (cents / 1200.0)
            add_into(strings, play_table(tables[midi], detuned, n, rng.uniform()), 1.0 / len(chord))
    strings = Biquad("lowpass", 5000.0, 0.7).run(strings)
    brass = [0.0] * n
    for midi in brass_notes:
        f = note_hz(midi)
        tables.setdefault(midi, saw_table(f))
        add_into(brass, play_table(tables[midi], f, n, rng.uniform()), 1.0 / len(brass_notes))
    brass = falling_lowpass(brass, bright_hz, 900.0, 0.12)
    mix = [s * 0.9 + b * 1.3 for s, b in zip(strings, brass)]
    env = hit_envelope(n, punch, tail)
    mix = [v * e for v, e in zip(mix, env)]
    add_into(mix, mode(n, note_hz(chord[0] - 12), 0.12, 0.5, 0.0))  # timpani under the chord
    crash = Biquad("highpass", 4000.0, 0.7).run(noise(rng, n))
    crash_fall = math.exp(-1.0 / (0.06 * RATE))
    level = 0.25
    for i in range(n):
        mix[i] += level * crash[i] * min(1.0, (i + 1) / 40.0)
        level *= crash_fall
    for i in range(min(40, n)):
        mix[i] *= (i + 1) / 41.0
    return fade_to_silence(mix, 0.2)


ORCHESTRA = {
    # C major, G minor, F in open fifths, D suspended, a diminished stab, E flat major 7.
    "OrchHit01": lambda n: orchestra_hit("OrchHit01", n, [48, 55, 60, 64, 67, 72], [36, 48, 55, 60],
                                         6000.0, 0.08, 0.25),
    "OrchHit02": lambda n: orchestra_hit("OrchHit02", n, [43, 50, 55, 58, 62, 67], [31, 43, 50, 55],
                                         5000.0, 0.07, 0.2),
    "OrchHit03": lambda n: orchestra_hit("OrchHit03", n, [41, 48, 53, 60, 65, 72], [29, 41, 48, 53],
                                         7000.0, 0.12, 0.4),
    "OrchHit04": lambda n: orchestra_hit("OrchHit04", n, [50, 57, 62, 67, 69, 74], [38, 50, 57, 62],
                                         6500.0, 0.1, 0.33),
    "OrchHit05": lambda n: orchestra_hit("OrchHit05", n, [47, 53, 59, 62, 65, 71], [35, 47, 53, 59],
                                         8000.0, 0.1, 0.36),
    "OrchHit06": lambda n: orchestra_hit("OrchHit06", n, [51, 58, 63, 67, 70, 75], [39, 51, 58, 63],
                                         5500.0, 0.08, 0.25),
}
