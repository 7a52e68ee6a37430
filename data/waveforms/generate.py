#!/usr/bin/env python3
# Generates the 249 built-in waveforms: names.txt (the names, CR LF between them) and
# waveforms.bin ("VKWF", the count and the lengths as 32-bit little-endian words, then
# every waveform's 16-bit signed little-endian samples in store order).
#
#   generate.py            writes both files beside this script
#   generate.py --out DIR  writes them into DIR
#   generate.py --check    regenerates in memory and compares with the files beside this
#                          script byte for byte; exit status 1 on any difference
#
# Families and how they are made (details in the named modules):
#   instrument cycles   instruments.py + tones.py: harmonic spectra of the instrument
#                       (source slope, odd/even balance, pluck/bow/pickup notches, body or
#                       vocal formants, roll-off) at a typical pitch, one period long
#   synthetic cycles    synths.py: band-limited wave layers, octave stacks, combinations,
#                       equalised saws, fantasy spectra, drawbar organs, geometric shapes
#   LFO shapes          lfo.py: exact shapes stored as integers
#   "Lo-fi_" cycles     here: the partner's first length/3 harmonics resynthesised on the
#                       short table and quantised to 8 bits (127 steps each side)
#   recordings          recordings.py: struck bells and plucked electric guitars at a period
#                       of 401.85 samples, with a steady, loopable tail
#   one-shots           percussion.py, orchestra.py: modal and noise synthesis
# Cycles start at a rising zero crossing; everything is scaled to a peak of 32439 except
# the half LFO shapes (16383), "LFO wah 13" (9187 .. 32404) and "Ride03" (31878).
import os
import struct
import sys

sys.dont_write_bytecode = True  # leave no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import lfo  # noqa: E402
from catalog import (CATALOG, LFO_FIRST, LFO_LAST, LOFI_PREFIX, ONE_SHOT_FIRST,  # noqa: E402
                     SINGLE_CYCLE_LIMIT)
from dsp import (PEAK, additive, harmonics_of, quantise, seamless, start_at_rising_zero,  # noqa: E402
                 to_int16)
from instruments import INSTRUMENTS  # noqa: E402
from orchestra import ORCHESTRA  # noqa: E402
from percussion import PERCUSSION  # noqa: E402
from recordings import RECORDINGS  # noqa: E402
from synths import SYNTHS, shape, tri_wave  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NAMES_FILE = "names.txt"
DATA_FILE = "waveforms.bin"
RIDE03_PEAK = 31878  # "Ride03" is stored a little below the common peak

BUILDERS = {}
for table in (INSTRUMENTS, SYNTHS, RECORDINGS, PERCUSSION, ORCHESTRA):
    for key, builder in table.items():
        assert key not in BUILDERS, key
        BUILDERS[key] = builder


def lofi(partner, n):
    """A short, coarse companion for high notes: the partner's lowest harmonics (a third
    of the short table's length) on n samples, in 8-bit steps."""
    count = max(3, n // 3)
    cycle = start_at_rising_zero(additive(n, harmonics_of(partner, count)))
    return quantise(cycle, 127)


def build_all():
    """Every waveform in store order; the "Lo-fi_" ones after their partners."""
    floats = {}
    result = [None] * len(CATALOG)
    names = [name for name, _ in CATALOG]
    lower = {name.lower(): name for name in names}
    lofi_positions = []
    for index, (name, length) in enumerate(CATALOG):
        if LFO_FIRST <= index <= LFO_LAST:
            result[index] = lfo.build(name, length)
        elif name.startswith(LOFI_PREFIX):
            lofi_positions.append(index)
        else:
            cycle = BUILDERS[name](length)
            floats[name] = cycle
            samples = to_int16(cycle, RIDE03_PEAK if name == "Ride03" else PEAK)
            result[index] = seamless(samples) if length <= SINGLE_CYCLE_LIMIT else samples
    for index in lofi_positions:
        name, length = CATALOG[index]
        partner = lower.get(name[len(LOFI_PREFIX):].lower())
        source = floats[partner] if partner else shape(tri_wave)(401)  # "Lo-fi_tri": no partner
        result[index] = seamless(to_int16(lofi(source, length)))
    for (name, length), samples in zip(CATALOG, result):
        assert len(samples) == length, (name, len(samples), length)
    check(result)
    return names, result


def check(waves):
    """The promises the plug-in and its users rely on."""
    for index, ((name, _), samples) in enumerate(zip(CATALOG, waves)):
        assert all(-32767 <= v <= 32767 for v in samples), name
        if len(samples) <= SINGLE_CYCLE_LIMIT:
            steps = [abs(samples[i + 1] - samples[i]) for i in range(len(samples) - 1)]
            seam = abs(samples[0] - samples[-1])
            assert seam <= max(steps), (name, seam, max(steps))
            if not (LFO_FIRST <= index <= LFO_LAST):
                assert abs(sum(samples)) / len(samples) < 0.01 * PEAK, (name, "DC")
        if index >= ONE_SHOT_FIRST:
            tenth = len(samples) // 10
            energy = [sum(v * v for v in part) for part in (samples[:tenth], samples[-tenth:])]
            assert energy[1] * 1000 < energy[0], (name, "does not decay")
    peaks = [max(abs(v) for v in samples) for samples in waves]
    assert peaks.count(PEAK) == 235, peaks.count(PEAK)


def encode(names, waves):
    names_bytes = "\r\n".join(names).encode("cp1252")
    header = b"VKWF" + struct.pack("<I", len(waves)) + b"".join(struct.pack("<I", len(w)) for w in waves)
    body = b"".join(struct.pack("<%dh" % len(w), *w) for w in waves)
    return names_bytes, header + body


def main(argv):
    names, waves = build_all()
    names_bytes, data_bytes = encode(names, waves)
    if "--check" in argv:
        ok = True
        for file_name, expected in ((NAMES_FILE, names_bytes), (DATA_FILE, data_bytes)):
            with open(os.path.join(HERE, file_name), "rb") as f:
                committed = f.read()
            if committed != expected:
                ok = False
                print("%s differs from the generator's output" % file_name)
        print("generated data matches" if ok else "regenerate with data/waveforms/generate.py")
        return 0 if ok else 1
    out = argv[argv.index("--out") + 1] if "--out" in argv else HERE
    os.makedirs(out, exist_ok=True)
    for file_name, payload in ((NAMES_FILE, names_bytes), (DATA_FILE, data_bytes)):
        with open(os.path.join(out, file_name), "wb") as f:
            f.write(payload)
    print("wrote %d waveforms, %d sample bytes" % (len(waves), sum(2 * len(w) for w in waves)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
