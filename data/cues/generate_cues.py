#!/usr/bin/env python3
"""Writes the five audio cues (bad, good1, good2, findfiles, filllists) as WAV files.

Each cue is RIFF WAVE, PCM, mono, 8000 Hz, 16-bit, of a fixed length. Tones are
phase-continuous exponential sweeps with short raised-cosine fades at both ends, so
nothing clicks, and every cue peaks at -3 dBFS.

    generate_cues.py            regenerate the cues beside this script
    generate_cues.py --out DIR  write them into DIR
    generate_cues.py --check    regenerate into a temporary folder and compare byte for
                                byte with the committed files (exit status 1 on difference)

Only +, -, *, / and floor touch the samples (sine and exp are series evaluated here), so
the output is the same on every machine and Python version with IEEE doubles.
"""
import argparse
import math
import os
import struct
import sys
import tempfile

SAMPLE_RATE = 8000
TWO_PI = 6.283185307179586
HALF_PI = 1.5707963267948966
LN2 = 0.6931471805599453
LN10 = 2.302585092994046
# -3 dBFS of full scale: 32767 * 10^(-3/20).
PEAK = 32767 * 0.7079457843841379

# Names in the order the platform layer numbers them (TCue), with their lengths in samples.
CUES = [("bad", 3688), ("good1", 4802), ("good2", 4802), ("findfiles", 1781), ("filllists", 1781)]


def sine(x):
    """sin(x) by its Taylor series after reduction to [-pi, pi]; error below 1e-15."""
    x -= TWO_PI * math.floor(x / TWO_PI + 0.5)
    term = total = x
    square = x * x
    n = 1
    while abs(term) > 1e-18:
        term = -term * square / ((n + 1) * (n + 2))
        total += term
        n += 2
    return total


def exponential(y):
    """e^y by its Taylor series, for |y| up to a few units."""
    term = total = 1.0
    n = 1
    while abs(term) > 1e-18 * abs(total):
        term = term * y / n
        total += term
        n += 1
    return total


def fade(k, length):
    """Raised-cosine ramp: 0 at k = 0, 1 at k = length."""
    if k >= length:
        return 1.0
    s = sine(HALF_PI * k / length)
    return s * s


def tone(count, start_hz, octaves, harmonics, level):
    """A sweep from start_hz over the given octaves (negative: falling), even in pitch.

    harmonics: relative amplitudes of partials 1, 2, …; level(t) shapes the amplitude,
    t running from 0 to 1 over the tone. Returns floats.
    """
    ratio_log = octaves * LN2
    phase = 0.0
    out = []
    for n in range(count):
        t = n / (count - 1)
        value = 0.0
        for k, a in enumerate(harmonics):  # a plain loop: sum() of floats differs by Python version
            value += a * sine((k + 1) * phase)
        out.append(value * level(t))
        frequency = start_hz * exponential(ratio_log * t)
        phase += TWO_PI * frequency / SAMPLE_RATE
        if phase >= TWO_PI:
            phase -= TWO_PI
    return out


def with_fades(samples, fade_in, fade_out):
    """Applies raised-cosine fades so the first and the last sample are exactly 0."""
    count = len(samples)
    return [s * fade(n, fade_in) * fade(count - 1 - n, fade_out) for n, s in enumerate(samples)]


def level_db(start_db, end_db):
    """A level moving evenly in decibels from start_db (t = 0) to end_db (t = 1)."""
    return lambda t: exponential((start_db + (end_db - start_db) * t) * LN10 / 20)


def tick(count):
    """A short percussive blip of about 720 Hz: 2 ms attack, falling 34 dB over its 40 ms."""
    blip = tone(count, 720.0, 0.0, [1.0, 0.3], level_db(0.0, -34.0))
    return with_fades(blip, 16, 48)


TICK_SAMPLES = 320  # 40 ms


def make(name, count):
    if name == "bad":
        # Falling an octave: refusal. A fuller timbre than the good cues.
        return with_fades(tone(count, 880.0, -1.0, [1.0, 0.35, 0.15], level_db(0.0, -4.5)), 48, 240)
    if name == "good1":
        return with_fades(tone(count, 440.0, 1.0, [1.0, 0.25], level_db(0.0, -16.5)), 48, 240)
    if name == "good2":
        return with_fades(tone(count, 440.0, 1.0, [1.0, 0.25], level_db(-12.0, 0.0)), 48, 320)
    if name == "findfiles":
        return tick(TICK_SAMPLES) + [0.0] * (count - TICK_SAMPLES)
    if name == "filllists":
        return [0.0] * (count - TICK_SAMPLES) + tick(TICK_SAMPLES)
    raise ValueError(name)


def to_pcm16(samples):
    """Scales the cue so its peak is at -3 dBFS and rounds (ties to even) to 16 bits."""
    scale = PEAK / max(abs(s) for s in samples)
    return [int(round(s * scale)) for s in samples]


def wav_bytes(pcm):
    data = struct.pack("<%dh" % len(pcm), *pcm)
    header = struct.pack("<4sI4s4sIHHIIHH4sI", b"RIFF", 36 + len(data), b"WAVE", b"fmt ", 16,
                         1, 1, SAMPLE_RATE, SAMPLE_RATE * 2, 2, 16, b"data", len(data))
    return header + data


def write_all(folder):
    for name, count in CUES:
        with open(os.path.join(folder, name + ".wav"), "wb") as f:
            f.write(wav_bytes(to_pcm16(make(name, count))))


def check(folder):
    with tempfile.TemporaryDirectory() as fresh:
        write_all(fresh)
        bad = []
        for name, _ in CUES:
            with open(os.path.join(fresh, name + ".wav"), "rb") as f:
                expected = f.read()
            try:
                with open(os.path.join(folder, name + ".wav"), "rb") as f:
                    committed = f.read()
            except OSError:
                committed = None
            if committed != expected:
                bad.append(name)
    for name in bad:
        print("%s.wav differs from the generator's output" % name)
    print("%d passed, %d failed" % (len(CUES) - len(bad), len(bad)))
    return not bad


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=here, help="folder to write the cues into")
    parser.add_argument("--check", action="store_true", help="compare with the files in --out")
    args = parser.parse_args()
    if args.check:
        return 0 if check(args.out) else 1
    os.makedirs(args.out, exist_ok=True)
    write_all(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
