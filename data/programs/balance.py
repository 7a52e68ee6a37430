#!/usr/bin/env python3
"""Sets each built-in program's output level from a measured render: plays a four-note
chord at velocity 100 (C4 E4 G4 C5, 0.3 s, then the release) through the built plug-in
with vornkv-render, and scales the output level (the last line of the text, a linear final
gain) so that the chord peaks at TARGET_DB. Writes levels.txt; run generate.py and rebuild
afterwards, then run this again to check (it reports the programs outside the window).
An eight-note chord (C3 … E5) must peak below WIDE_LIMIT_DB; where it does not, the level
comes down to that, even below the four-note target.

  balance.py BUILD_DIR     e.g. build/linux
"""
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from names import NAMES  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TARGET_DB = -6.0
WINDOW = (-9.0, -3.0)
MARGIN_DB = 1.0
RENDERS = 3
FIXED = {"_Sine": 14}  # keeps its published level
SCORE = "tempo 120\n0 C4,E4,G4,C5 0.6 100\n"
# Eight notes over two octaves must stay below full scale, with room for noise.
WIDE_SCORE = "tempo 120\n0 C3,E3,G3,C4,E4,G4,C5,E5 0.6 100\n"
WIDE_LIMIT_DB = -1.5


def current_levels():
    with open(os.path.join(HERE, "programs.txt"), "rb") as f:
        texts = f.read().split(b"\0")[:-1]
    return [int(t.split(b"\r\n")[-2]) for t in texts]


def chord_peak(render, plugin, slot, score, wav):
    out = subprocess.run([render, "render", plugin, score, wav, "--program", str(slot), "--tail", "4"],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"Peak level: (-?[\d.]+|-inf) dBFS", out)
    return float(m.group(1)) if m and m.group(1) != "-inf" else -200.0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/linux"
    render, plugin = os.path.join(build, "vornkv-render"), os.path.join(build, "vornkv.so")
    levels = current_levels()
    result, outside = [], []
    with tempfile.TemporaryDirectory() as tmp:
        score, wav = os.path.join(tmp, "chord.score"), os.path.join(tmp, "chord.wav")
        wide_score = os.path.join(tmp, "wide.score")
        with open(score, "w") as f:
            f.write(SCORE)
        with open(wide_score, "w") as f:
            f.write(WIDE_SCORE)
        for slot, name in enumerate(NAMES):
            # The mean of a few renders: noise makes the peak vary by a few dB.
            peak = sum(chord_peak(render, plugin, slot, score, wav) for _ in range(RENDERS)) / RENDERS
            level = levels[slot]
            if not WINDOW[0] <= peak <= WINDOW[1]:
                outside.append(f"{name}: {peak} dBFS at level {level}")
            if name in FIXED:
                new = FIXED[name]
            elif WINDOW[0] + MARGIN_DB <= peak <= WINDOW[1] - MARGIN_DB:
                new = level  # settled: a rerun changes nothing
            elif peak > -150:
                new = max(1, min(100, round(level * 10 ** ((TARGET_DB - peak) / 20))))
            else:
                new = level
            wide = max(chord_peak(render, plugin, slot, wide_score, wav) for _ in range(RENDERS))
            if wide > WIDE_LIMIT_DB + 0.5 and name not in FIXED:
                outside.append(f"{name}: eight-note chord {wide} dBFS at level {level}")
                new = min(new, max(1, int(level * 10 ** ((WIDE_LIMIT_DB - wide) / 20))))
            result.append(f"{name}\t{new}\n")
    with open(os.path.join(HERE, "levels.txt"), "w", encoding="utf-8") as f:
        f.write("# Output level of each built-in program (written by balance.py).\n")
        f.writelines(result)
    print("\n".join(outside) if outside else "every program within the window")
    return 0


if __name__ == "__main__":
    sys.exit(main())
