# Integrated loudness of a stereo render (K-weighted, gated, in LUFS), the phrases every
# program is judged by, and the reading of the float WAV vornkv-render writes. balance.py
# and scripts/audition share it; the C++ tests carry the same measure in
# tests/builtin/PhraseLoudness.h.
import struct

import numpy as np
from scipy.signal import lfilter

RATE = 44100
TEMPO = 120  # beats per minute in every score below: a beat is half a second


def k_weighting(rate=RATE):
    """The two biquads of the K-weighting for `rate`: a high shelf of about +4 dB above
    1.7 kHz (the head's effect) and a high-pass near 38 Hz, derived from their analogue
    prototypes so any sample rate gets the same curve."""
    k = np.tan(np.pi * 1681.974450955533 / rate)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh ** 0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = ([(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0],
             [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    k = np.tan(np.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high_pass = ([1.0, -2.0, 1.0], [1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0])
    return shelf, high_pass


def integrated_lufs(channels, rate=RATE):
    """Gated loudness: 400 ms blocks every 100 ms, the blocks under -70 LUFS dropped, then
    those more than 10 LU under the loudness of the rest. -200 for silence."""
    shelf, high_pass = k_weighting(rate)
    power = None
    for x in channels:
        y = lfilter(*high_pass, lfilter(*shelf, np.asarray(x, dtype=np.float64)))
        p = y * y
        power = p if power is None else power + p
    block, step = int(0.4 * rate), int(0.1 * rate)
    if power is None or len(power) < block:
        return -200.0
    sums = np.concatenate(([0.0], np.cumsum(power)))
    starts = np.arange(0, len(power) - block + 1, step)
    means = (sums[starts + block] - sums[starts]) / block
    with np.errstate(divide="ignore"):
        loud = -0.691 + 10 * np.log10(means)
    kept = means[loud > -70]
    if kept.size == 0:
        return -200.0
    relative = -0.691 + 10 * np.log10(kept.mean()) - 10
    kept = means[(loud > -70) & (loud > relative)]
    return float(-0.691 + 10 * np.log10(kept.mean()))


def read_wav(path):
    """The channels of a 32-bit float WAV as a (channels, frames) array."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(b"fmt ")
    channels = struct.unpack_from("<H", data, at + 10)[0]
    at = data.find(b"data")
    count = struct.unpack_from("<I", data, at + 4)[0] // 4
    return np.frombuffer(data, dtype="<f4", count=count, offset=at + 8).reshape(-1, channels).T


def peak_db(channels):
    peak = float(np.max(np.abs(channels))) if np.size(channels) else 0.0
    return 20 * np.log10(peak) if peak > 0 else -200.0


# The phrase a program is judged by, as a player meets it: polyphonic programs hold C4 for
# 2.5 s (its pitch is read there), then the triad C4 E4 G4 and a single G3, 2 s each;
# monophonic programs hold C4 for 2.5 s, then a legato melody. Basses play it two octaves
# lower. After a silence for the release come the loudest things a player holds, at
# velocity 127 for 4 s each: a four-note chord in the bass register, one in the middle and
# eight notes over two octaves; a monophonic program plays its phrase at 127 instead.
PITCH_NOTE = 60
PITCH_HOLD = 2.5
POLY_PHRASE = [(0.0, [0], 2.5), (2.5, [0, 4, 7], 2.0), (4.5, [-5], 2.0)]
MONO_PHRASE = [(0.0, [0], 2.5), (2.5, [4], 0.5), (3.0, [7], 0.5), (3.5, [5], 0.5), (4.0, [4], 0.5),
               (4.5, [2], 0.5), (5.0, [0], 1.5)]
PHRASE_END = 6.5
RELEASE_GAP = 3.0
LOUD_HOLD = 4.0
LOUD_GAP = 2.5
LOUD_CHORDS = {"bass chord": [36, 40, 43, 48], "middle chord": [60, 64, 67, 72],
               "eight notes": [48, 52, 55, 60, 64, 67, 72, 76]}
LIMIT_DB = {"bass chord": -1.0, "middle chord": -1.0, "eight notes": 0.0, "melody": -1.0}


def is_bass(name):
    low = name.lower()
    return "bass" in low and "split" not in low


def transpose_of(name):
    return -24 if is_bass(name) else 0


def _line(start, notes, length, velocity):
    beats = TEMPO / 60
    names = ",".join(str(n) for n in notes)
    return f"{start * beats:g} {names} {length * beats:g} {velocity}\n"


def score(name, mono):
    """The score text and the sections to measure: {label: (from, to)} in seconds, each
    from its first note to the start of the next section."""
    shift = transpose_of(name)
    phrase = MONO_PHRASE if mono else POLY_PHRASE
    text = f"tempo {TEMPO}\n"
    text += "".join(_line(t, [PITCH_NOTE + shift + n for n in notes], d, 100) for t, notes, d in phrase)
    sections = {"phrase": (0.0, PHRASE_END + RELEASE_GAP)}
    at = PHRASE_END + RELEASE_GAP
    if mono:
        text += "".join(_line(at + t, [PITCH_NOTE + shift + n for n in notes], d, 127) for t, notes, d in phrase)
        sections["melody"] = (at, at + PHRASE_END + RELEASE_GAP)
    else:
        for label, notes in LOUD_CHORDS.items():
            text += _line(at, notes, LOUD_HOLD, 127)
            sections[label] = (at, at + LOUD_HOLD + LOUD_GAP)
            at += LOUD_HOLD + LOUD_GAP
    return text, sections


def spread(values, centre=None):
    """The spread of a bank's loudness: standard deviation, the share within ±3 dB of
    `centre` (the median when None) and the largest jump between neighbouring programs."""
    v = np.asarray(values, dtype=np.float64)
    centre = float(np.median(v)) if centre is None else centre
    jumps = np.abs(np.diff(v))
    return {"median": float(np.median(v)), "std": float(v.std()), "within 3 dB": float(np.mean(np.abs(v - centre) <= 3)),
            "largest jump": float(jumps.max()) if jumps.size else 0.0, "jumps over 6 dB": int(np.sum(jumps > 6))}


def pitch_track(x, rate=RATE, low_hz=40.0, high_hz=1200.0, frame=1024, hop=2048):
    """The fundamental of each frame by the cumulative mean normalised difference: the
    smallest lag whose value dips below 0.2, refined to its minimum and between samples;
    NaN where none dips (noise, silence)."""
    x = np.asarray(x, dtype=np.float64)
    min_lag, max_lag = int(rate / high_hz), int(rate / low_hz)
    out = []
    for start in range(0, len(x) - frame - max_lag - 1, hop):
        seg = x[start:start + frame + max_lag + 1]
        if np.max(np.abs(seg)) < 1e-4:
            out.append(np.nan)
            continue
        # the difference d(lag) = sum (x[i] - x[i+lag])^2 over the frame, by FFT
        n = 1 << int(np.ceil(np.log2(len(seg) + frame)))
        a, b = seg[:frame], seg
        corr = np.fft.irfft(np.fft.rfft(a[::-1], n) * np.fft.rfft(b, n), n)[frame - 1:frame + max_lag + 1]
        energy = np.cumsum(np.concatenate(([0.0], b * b)))
        e_a = energy[frame]
        e_b = energy[np.arange(max_lag + 2) + frame] - energy[np.arange(max_lag + 2)]
        d = e_a + e_b - 2 * corr[:max_lag + 2]
        d[0] = 0.0
        running = np.cumsum(d[1:])
        cm = np.ones_like(d)
        with np.errstate(divide="ignore", invalid="ignore"):
            cm[1:] = np.where(running > 0, d[1:] * np.arange(1, len(d)) / running, 1.0)
        found = np.nan
        for lag in range(max(min_lag, 2), max_lag):
            if cm[lag] < 0.2:
                while lag < max_lag and cm[lag + 1] < cm[lag]:
                    lag += 1
                p, q, r = cm[lag - 1], cm[lag], cm[lag + 1]
                den = p - 2 * q + r
                found = rate / (lag + (0.5 * (p - r) / den if den else 0.0))
                break
        out.append(found)
    return np.array(out)


def pitch_offset_cents(x, note, rate=RATE):
    """The mean pitch of a held note against the note, in cents folded into one octave
    (a layer an octave below may set the period): NaN when no frame has a pitch. Also
    the octave the period sits in (0 the note's, -1 below) and the share of frames that
    found a pitch."""
    target = 440.0 * 2 ** ((note - 69) / 12)
    hz = pitch_track(x, rate, target / 2.2, target * 2.5)
    found = hz[np.isfinite(hz)]
    if found.size == 0 or found.size < len(hz) / 2:
        return np.nan, 0, found.size / max(1, len(hz))
    cents = 1200 * np.log2(found / target)
    octaves = np.round(cents / 1200)
    return float(np.mean(cents - 1200 * octaves)), int(np.median(octaves)), found.size / len(hz)
