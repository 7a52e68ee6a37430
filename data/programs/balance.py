#!/usr/bin/python3
"""Sets each built-in program's output level (the last line of its text, a linear final
gain of 1 … 100) from one render through the built plug-in: the integrated loudness of
the phrase a player meets (loudness.score) is brought to TARGET_LUFS, then the level comes
down where the loud part of the render passes its ceiling (a four-note chord at velocity
127 held 4 s in the bass register and in the middle: -1 dBFS; eight notes: 0 dBFS; a
monophonic program's phrase at 127: -1 dBFS), with MARGIN_DB to spare. Writes levels.txt;
run generate.py and rebuild afterwards, then run this again: it reports what is still
outside (a program whose ceiling holds it under the target, or that is quiet at 100).

  balance.py [BUILD_DIR] [--check]     BUILD_DIR e.g. build/linux; --check writes nothing

BALANCE_TABLE=FILE also writes every measurement (slot, name, level, loudness, the loud
sections' peaks, the held C4's pitch offset) to FILE, and the last line printed gives the
bank's spread (standard deviation, share within 3 dB, largest neighbour jump).

Needs numpy and scipy (Debian: python3-numpy python3-scipy).
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import loudness  # noqa: E402
from names import NAMES  # noqa: E402
from songs import MONO  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET_LUFS = -24.0
TOLERANCE_DB = 3.0
SETTLED_DB = 0.5  # a program this close keeps its level: a rerun changes nothing
MARGIN_DB = 0.5
NOISY_MARGIN_DB = 1.5  # noise peaks differ from play to play
# Short noise bursts whose loudest play of twenty peaks further over the median play.
NOISY_MARGIN_OF = {"_1-osc White noise 01": 3.0}
FIXED = {"_Sine": 14}  # keeps its published level
NOISY_PLAYS = 5
WORKERS = 2


def current_levels():
    with open(os.path.join(HERE, "programs.txt"), "rb") as f:
        texts = f.read().split(b"\0")[:-1]
    return [int(t.split(b"\r\n")[-2]) for t in texts], texts


def has_noise(text):
    lines = text.split(b"\r\n")
    return any(lines[100 * b] == b"7" for b in range((len(lines) - 55) // 100))


def measure(render, plugin, slot, name, tmp):
    """The phrase loudness, each loud section's peak and the pitch offset of the held C4
    (cents, its octave, the share of frames with a pitch)."""
    text, sections = loudness.score(name, name in MONO)
    score, wav = os.path.join(tmp, f"{slot}.score"), os.path.join(tmp, f"{slot}.wav")
    with open(score, "w") as f:
        f.write(text)
    subprocess.run([render, "render", plugin, score, wav, "--program", str(slot), "--tail", "3"],
                   capture_output=True, check=True)
    x = loudness.read_wav(wav)
    os.remove(wav)
    cut = {label: x[:, int(a * loudness.RATE):int(b * loudness.RATE)] for label, (a, b) in sections.items()}
    peaks = {label: loudness.peak_db(part) for label, part in cut.items() if label != "phrase"}
    held = x[0, int(0.3 * loudness.RATE):int(loudness.PITCH_HOLD * loudness.RATE)]
    pitch = loudness.pitch_offset_cents(held, loudness.PITCH_NOTE + loudness.transpose_of(name))
    return loudness.integrated_lufs(cut["phrase"]), peaks, pitch


def median_of(plays):
    """A noise program sounds differently at every play: the median of each measure."""
    lufs = sorted(p[0] for p in plays)[len(plays) // 2]
    peaks = {label: sorted(p[1][label] for p in plays)[len(plays) // 2] for label in plays[0][1]}
    return lufs, peaks, plays[0][2]


def measure_all(build, noisy=(), slots=None):
    render, plugin = os.path.join(build, "vornkv-render"), os.path.join(build, "vornkv.so")
    slots = range(len(NAMES)) if slots is None else slots
    with tempfile.TemporaryDirectory() as tmp, concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
        def plays(slot):
            count = NOISY_PLAYS if slot in noisy else 1
            return median_of([measure(render, plugin, slot, NAMES[slot], os.path.join(tmp, str(i))) for i in range(count)])
        for i in range(NOISY_PLAYS):
            os.makedirs(os.path.join(tmp, str(i)))
        jobs = {slot: pool.submit(plays, slot) for slot in slots}
        return {slot: job.result() for slot, job in jobs.items()}


def new_level(name, level, lufs, peaks, noisy):
    """The level that puts the phrase on the target, lowered to keep every ceiling."""
    if name in FIXED:
        return FIXED[name]
    if lufs < -150:
        return level
    gain_db = TARGET_LUFS - lufs
    if abs(gain_db) <= SETTLED_DB:
        gain_db = 0.0
    margin = NOISY_MARGIN_OF.get(name, NOISY_MARGIN_DB) if noisy else MARGIN_DB
    for label, peak in peaks.items():
        gain_db = min(gain_db, loudness.LIMIT_DB[label] - margin - peak)
    if gain_db < 0 or gain_db > SETTLED_DB:
        return max(1, min(100, int(level * 10 ** (gain_db / 20) + (0.5 if gain_db > 0 else 0))))
    return level


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    build = args[0] if args else "build/linux"
    levels, texts = current_levels()
    results = measure_all(build, {slot for slot in range(len(NAMES)) if has_noise(texts[slot])})
    lines, outside = [], []
    for slot, name in enumerate(NAMES):
        lufs, peaks, pitch = results[slot]
        level = new_level(name, levels[slot], lufs, peaks, has_noise(texts[slot]))
        over = [f"{label} {peak:.1f} dBFS" for label, peak in peaks.items() if peak > loudness.LIMIT_DB[label]]
        if abs(lufs - TARGET_LUFS) > TOLERANCE_DB or over:
            outside.append(f"{slot:3d} {name}: {lufs:.1f} LUFS at level {levels[slot]} -> {level}"
                           + (", over the ceiling: " + ", ".join(over) if over else ""))
        lines.append(f"{name}\t{level}\n")
    table = os.environ.get("BALANCE_TABLE")
    if table:  # every measurement, for a record of the bank's spread
        with open(table, "w", encoding="utf-8") as f:
            for slot, name in enumerate(NAMES):
                lufs, peaks, pitch = results[slot]
                f.write(f"{slot}\t{name}\t{levels[slot]}\t{lufs:.2f}\t" + "\t".join(f"{k}={v:.2f}" for k, v in peaks.items())
                        + f"\tpitch={pitch[0]:.1f} octave={pitch[1]} found={pitch[2]:.2f}\n")
    if "--check" not in sys.argv:
        with open(os.path.join(HERE, "levels.txt"), "w", encoding="utf-8") as f:
            f.write("# Output level of each built-in program (written by balance.py).\n")
            f.writelines(lines)
    print("\n".join(outside) if outside else "every program on the target and under its ceilings")
    figures = loudness.spread([results[slot][0] for slot in range(len(NAMES))], TARGET_LUFS)
    print("phrase loudness: median {median:.1f} LUFS, standard deviation {std:.1f} dB, {within 3 dB:.0%} within "
          "3 dB of the target, largest neighbour jump {largest jump:.1f} dB ({jumps over 6 dB} over 6 dB)".format(**figures))
    return 0


if __name__ == "__main__":
    sys.exit(main())
