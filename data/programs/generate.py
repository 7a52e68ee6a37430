#!/usr/bin/env python3
"""Writes the built-in program store beside itself: names.txt (the 269 names, CR LF
between them, no trailing line break) and programs.txt (the 269 program texts in the same
order, each followed by one NUL byte). Both are committed and assembled into the plug-in.

  generate.py           rewrite the files
  generate.py --check   exit 1 when the committed files differ from what this writes

Output levels come from levels.txt ("name<TAB>level", written by balance.py); a program
without an entry gets DEFAULT_LEVEL.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from names import NAMES  # noqa: E402
from recipes import Designer  # noqa: E402
from text import program_text  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
WAVE_NAMES = os.path.join(HERE, "..", "waveforms", "names.txt")
DEFAULT_LEVEL = 20
SINE_LEVEL = 14  # "_Sine" keeps its published output level


def read_levels():
    levels = {}
    path = os.path.join(HERE, "levels.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                if line.strip() and not line.startswith("#"):
                    name, level = line.rstrip("\n").split("\t")
                    levels[name] = int(level)
    return levels


def build():
    with open(WAVE_NAMES, encoding="cp1252", newline="") as f:
        waves = f.read().split("\r\n")
    designer = Designer(waves)
    levels = read_levels()
    texts = []
    for name in NAMES:
        level = SINE_LEVEL if name == "_Sine" else levels.get(name, DEFAULT_LEVEL)
        texts.append(program_text(designer.design(name), level, designer.globals_for(name)))
    # Two programs differing only in their output level would be one sound twice.
    seen = {}
    for name, text in zip(NAMES, texts):
        sound = text[:text.rstrip("\r\n").rfind("\r\n")]
        if sound in seen:
            raise SystemExit(f'"{name}" is "{seen[sound]}" at another level: make it a variation of its own')
        seen[sound] = name
    names = "\r\n".join(NAMES).encode("cp1252")
    programs = b"".join(t.encode("ascii") + b"\0" for t in texts)
    return {"names.txt": names, "programs.txt": programs}


def main():
    files = build()
    if "--check" in sys.argv[1:]:
        stale = [n for n, data in files.items()
                 if not os.path.exists(os.path.join(HERE, n)) or open(os.path.join(HERE, n), "rb").read() != data]
        for n in stale:
            print(f"data/programs/{n} differs from the generator's output; run data/programs/generate.py")
        return 1 if stale else 0
    for n, data in files.items():
        with open(os.path.join(HERE, n), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
