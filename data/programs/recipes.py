# Recipes by family: each turns a program name into a list of oscillators (dicts of
# line -> value, see text.py). Envelope times are in the text's units: a time t gives a
# per-sample rate of 10^(-8 t / 100), so 0 is instant, 25 about 2 ms, 40 about 30 ms,
# 50 about 0.25 s and 55 about 0.8 s to settle. Release numbers below 60 that are
# multiples of 4 make the level rise, so every release here is odd or not a multiple of 4.
import re

from text import *  # noqa: F401,F403  (line numbers and type codes)

# Envelopes: attack, decay, break point, sustain attack, sustain, release.
ENVELOPES = {
    "organ": (25, 50, 100, 50, 100, 29),
    "sine": (39, 50, 100, 50, 100, 29),
    "blown": (41, 50, 100, 50, 90, 43),
    "bowed": (46, 50, 100, 50, 88, 45),
    "brass": (43, 51, 80, 52, 78, 41),
    "pad": (54, 50, 100, 50, 90, 49),
    "pluck": (0, 55, 0, 55, 0, 43),
    "piano": (0, 56, 0, 57, 0, 41),
    "bell": (0, 58, 0, 58, 0, 49),
    "perc": (0, 51, 0, 51, 0, 37),
    "bass": (10, 53, 50, 53, 60, 35),
    "lead": (30, 50, 100, 50, 95, 39),
    "keys": (5, 54, 40, 55, 30, 41),
}


def osc(kind, envelope, level=80, **extra):
    a, d, bp, sa, s, r = ENVELOPES[envelope]
    o = {TYPE: kind, ATTACK: a, DECAY: d, BREAK: bp, SUS_ATTACK: sa, SUSTAIN: s, RELEASE: r,
         LEVEL: level, VELOCITY_SENSE: 1, LPF_KEY_TRACK: 4}
    o.update({LINE_OF[key]: value for key, value in extra.items() if value is not None})
    return o


LINE_OF = {
    "interval": INTERVAL, "detune": DETUNE, "sample": SAMPLE, "sines": SINES_STRING,
    "cutoff": CUTOFF, "resonance": RESONANCE, "vib_depth": VIBRATO_DEPTH,
    "vib_wave": VIBRATO_WAVE, "vib_speed": VIBRATO_SPEED, "hpf": HPF, "drive": DRIVE,
    "shift_start": SHIFT_START, "shift_end": SHIFT_END, "shift_speed": SHIFT_SPEED,
    "am1": AM1, "am2": AM2, "portamento": PORTAMENTO, "split": SPLIT,
    "force_cycle": FORCE_CYCLE, "lpf_wave": LPF_WAVE, "lpf_speed": LPF_SPEED,
    "lpf_attack": LPF_ATTACK, "lpf_decay": LPF_DECAY, "lpf_break": LPF_BREAK,
    "lpf_sus_attack": LPF_SUS_ATTACK, "lpf_sustain": LPF_SUSTAIN, "lpf_release": LPF_RELEASE,
    "phase_inverted": PHASE_INVERTED, "noisy": NOISY,
}


def filtered(o, cutoff, resonance=20, sustain=60):
    """A resonant low-pass whose envelope opens quickly, falls to a sustain and closes with
    the amplitude release (a falling LPF release ends the note with it)."""
    o.update({CUTOFF: cutoff, RESONANCE: resonance, LPF_ATTACK: 38, LPF_DECAY: 49, LPF_BREAK: 100,
              LPF_SUS_ATTACK: 47, LPF_SUSTAIN: sustain, LPF_RELEASE: o[RELEASE]})
    return o


def vibrato(o, waves, depth=2, speed=18):
    o.update({VIBRATO_DEPTH: depth, VIBRATO_WAVE: waves.index("LFO sin"), VIBRATO_SPEED: speed})
    return o


# The single-waveform demonstrations.
BASIC_WAVES = {"_Saw1": SAW1, "_Saw2": SAW2, "_Square": SQUARE, "_Triangle": TRIANGLE}

# Programs that layer several built-in waveforms (takes, sections, mixes).
SAMPLES_OF = {
    "Cellos": ["Cello 01", "Cello 02", "Cello_RS"],
    "Violin samples": ["Violin 01", "Violin 02", "Violin 03"],
    "Violin RS samples": ["Violin 01_RS", "Violin 02_RS", "Violin 03_RS"],
    "String samples": ["String 01", "String 02", "String 03"],
    "String 02 (viola 01": ["Viola"],
    "String 03 (viola_RS)": ["Viola_RS"],
    "String 04 (violin 02_RS)": ["Violin 02_RS"],
    "String 05 RS": ["Violin 03_RS", "Viola_RS"],
    "String 06 (mix)": ["Violin 01", "Viola"],
    "String 07 (octagon)": ["Octagon", "String 01"],
    "String 08 (mix)": ["Violin 02", "Cello 01"],
    "String 09 (mix)": ["Violin 03", "Viola", "Cello 02"],
    "String 10 (mix)": ["String 02", "Violin 01_RS", "Cello_RS"],
    "Muted trumpets 01": ["Muted trumpet 01", "Muted trumpet 02", "Muted trumpet 03"],
    "OrchHit": ["OrchHit01"],
    "OrchHits": ["OrchHit01", "OrchHit03", "OrchHit05"],
    "Vibraphone": ["Metallophone", "Synth metallophone"],
    "Sax 01 RS": ["Sax 02"],
    "Voice RS": ["vorn_a"],
    "RS voice": ["vorn_a", "vorn_a"],
    "Syn voices": ["vorn_a", "Fantasy 03"],
    "Spanish gtr 04": ["Spanish gtr 02"],
    "Spanish gtr 05": ["Spanish gtr 03", "Spanish gtr 01"],
    "Electric piano 04": ["Electric piano 02", "Electric piano 03"],
    "Electric piano 05": ["Electric piano 03"],
    "Electric piano 06": ["Electric piano 01", "Electric piano 02"],
    "Bass 07": ["Bass 05", "Bass 06"],
    "Bass 08": ["Bass 02", "Bass 04"],
    "Acoustic gtr 03": ["Acoustic gtr 02", "Acoustic gtr 01"],
    "Electric saw": ["Electric gtr 05", "Saws 01"],
}


class Designer:
    """Chooses a recipe for a name; `waves` is the built-in waveform name list."""

    def __init__(self, waves):
        self.waves = waves

    def wave(self, *candidates):
        for name in candidates:
            if name in self.waves:
                return self.waves.index(name)
        raise KeyError(candidates)

    # Instruments whose name (or its stem) is a built-in waveform.
    def find(self, name):
        lower = [w.lower() for w in self.waves]
        return lower.index(name.lower()) if name.lower() in lower else None

    def instrument_wave(self, name):
        if name in SAMPLES_OF:
            return self.find(SAMPLES_OF[name][0])
        stem = re.sub(r"\s*\(.*$", "", name).strip()
        tries = [stem, stem.replace(" RS", "_RS"), re.sub(r" \d+$", "", stem),
                 re.sub(r" \d+$", " 01", stem), stem + " 01", re.sub(r"s$", "", stem),
                 re.sub(r" RS$", "", stem) + "_RS", re.sub(r" RS$", "", stem)]
        for t in tries:
            if self.find(t) is not None:
                return self.find(t)
        return None

    def envelope_of(self, name):
        n = name.lower()
        rules = [
            (("gtr", "banjo", "lute", "mandolin", "koto", "oud", "harp", "theorbo", "sitar",
              "bandurria", "pizzicato", "clavinet"), "pluck"),
            (("piano",), "piano"),
            (("bell", "metallophone", "vibraphone", "glass", "plate", "steel"), "bell"),
            (("organ", "accordion", "melodica", "harmonica", "bagpipes", "zanfona"), "organ"),
            (("violin", "viola", "cello", "string"), "bowed"),
            (("flute", "clarinet", "bassoon", "sax", "oboe", "dulzaina", "tenora", "english"), "blown"),
            (("trumpet", "horn", "tuba", "euphonium", "brass", "trombone"), "brass"),
            (("bass",), "bass"),
            (("percussion", "tom", "agogo", "tabla", "orchhit", "hit"), "perc"),
            (("fantasy", "voice", "pad", "choice", "syn voices"), "pad"),
            (("bass",), "bass"),
        ]
        for words, env in rules:
            if any(re.search(r"\b" + w, n) for w in words):
                return env
        return "lead"

    def design(self, name):
        n = name.lower()
        env = self.envelope_of(name)
        if name == "_Sine":
            return [{TYPE: SINE, ATTACK: 39, DECAY: 50, BREAK: 100, SUS_ATTACK: 50, SUSTAIN: 100,
                     RELEASE: 29, LEVEL: 90, VELOCITY_SENSE: 1, LPF_ATTACK: 15, LPF_DECAY: 50,
                     LPF_BREAK: 100, LPF_SUS_ATTACK: 50, LPF_SUSTAIN: 100, LPF_RELEASE: 100,
                     LPF_KEY_TRACK: 4}]
        if "white noise" in n or n in ("noise",) or n.startswith("_noise"):
            # Numbered noises: different colours (cutoffs) and envelopes; "Noise" a breath.
            number = int(n[-1]) if n[-1].isdigit() else 0
            env = ("pad", "perc", "lead", "pad", "perc")[number]
            return [filtered(osc(NOISE, env, 100), (75, 30, 55, 80, 45)[number], 30, 80)]
        if "noise and saws" in n or "noisy saws" in n:
            return [osc(NOISE, "pad", 25), osc(SAW1, "pad", 60, detune=-8), osc(SAW1, "pad", 60, detune=8)]
        if n.startswith("_am") or n.startswith("am ") or "(am)" in n or n == "_apply am":
            base = self.instrument_wave(name.replace("AM ", "").replace("_", "")) if "clarinet" in n or "agogo" in n or "tabla" in n else None
            a = osc(SAMPLE_TYPE, env, 70, sample=base) if base is not None else osc(SINE, "bell" if "bell" in n or "metallo" in n else env, 70)
            a.update({AM1: 7 + len(n) % 5, AM2: 0})
            return [a, osc(SINE, env, 30, interval=12)]
        if n.startswith("_det "):
            kind = {"saw1": SAW1, "saw2": SAW2, "sine": SINE, "triangle": TRIANGLE}[n.split()[1]]
            return [osc(kind, "organ", 70, detune=-12), osc(kind, "organ", 70, detune=12)]
        if "shift" in n:
            kind = SINE if "sine" in n else SQUARE
            return [osc(kind, "bowed" if "string" in n else "organ", 80, shift_start=10, shift_end=60, shift_speed=20)]
        if "filters" in n or "resonance" in n or "lpf" in n or "wah" in n:
            o = filtered(osc(SAW1, "lead", 80), 35, 60 if "resonance" in n else 35, 50)
            if "wah" in n:
                o.update({LPF_WAVE: self.wave("LFO wah 01" if "01" in n else "LFO wah 05"), LPF_SPEED: 20,
                          CUTOFF: 70, LEVEL: 100})
            if "no lpf" in n:
                o[CUTOFF] = 0
            return [o]
        if "portamento" in n:
            return [osc(SAW1, "lead", 80, portamento=30), osc(SQUARE, "lead", 40, interval=-12, portamento=30)]
        if "force cycle" in n:
            kind = SAMPLE_TYPE
            sample = self.wave("Electric piano 01" if "piano" in n else "Combi 01")
            return [osc(kind, "keys" if "piano" in n else env, 80, sample=sample, force_cycle=1)]
        if "split demo" in n:
            return [osc(SAW1, "bass", 80, split=-60, interval=0), osc(SAMPLE_TYPE, "piano", 80, split=60, sample=self.wave("Piano"))]
        if name in BASIC_WAVES:  # the plain waveforms, one oscillator each
            return [osc(BASIC_WAVES[name], "sine", 90)]
        if name in SAMPLES_OF:  # layered takes and ensembles of recorded instruments
            takes = [self.find(w) for w in SAMPLES_OF[name]]
            detunes = (0, 8, -7, 5)
            oscs = []
            for i, take in enumerate(takes):
                o = osc(SAMPLE_TYPE, env, 80 if i == 0 else 55, sample=take, detune=detunes[i % 4])
                oscs.append(vibrato(o, self.waves) if env in ("bowed", "blown", "pad") else o)
            return oscs
        if n == "_harmonics":
            return [osc(SINES, "organ", 80, sines="1111111110")]
        if "octaves" in n or n.startswith("2-oct") or "3-oct" in n:
            kind = SQUARE if "sqr" in n else SAW1
            oscs = [osc(kind, env, 60), osc(kind, env, 45, interval=12)]
            if "3-oct" in n:
                oscs.append(osc(kind, env, 35, interval=-12))
            if n.startswith("det"):
                oscs[1][DETUNE] = 9
            return oscs
        wave = self.instrument_wave(name)
        if wave is not None and not n.startswith("_"):
            o = osc(SAMPLE_TYPE, env, 85, sample=wave)
            if env in ("bowed", "blown"):
                vibrato(o, self.waves)
            oscs = [o]
            if name.endswith("s") and self.find(name) is None and self.find(name[:-1]) is not None:  # ensembles
                oscs.append({**o, DETUNE: 9})
                oscs.append({**o, DETUNE: -7})
            return oscs
        return self.synth(name, env)

    def synth(self, name, env):
        """Subtractive and additive defaults for the synth families."""
        n = name.lower()
        if "sitar" in n:  # bright, buzzing harmonics and a drone an octave below
            return [osc(SINES, "pluck", 80, sines="1111111111"), osc(SINES, "pluck", 30, interval=-12, sines="1011010")]
        if "bass" in n:
            kind = SQUARE if "sqr" in n else SAW2 if "saw2" in n else SAW1
            oscs = [filtered(osc(kind, "bass", 85), 30, 40, 45), osc(SINE, "bass", 50, interval=-12)]
            if "det" in n or "2-osc" in n:
                oscs.append(filtered(osc(kind, "bass", 60, detune=10), 30, 40, 45))
            return oscs
        if "brass" in n or "trumpet" in n or "trombone" in n or "horn" in n:
            return [filtered(osc(SAW1, "brass", 80), 45, 15, 70), filtered(osc(SAW1, "brass", 60, detune=7), 45, 15, 70)]
        if "string" in n:
            return [vibrato(osc(SAW1, "bowed", 60, detune=-6), self.waves),
                    vibrato(osc(SAW1, "bowed", 60, detune=6), self.waves),
                    osc(SAW2, "bowed", 40, interval=12)]
        if "bell" in n or "metallophone" in n or "glass" in n or "steel" in n or "plate" in n:
            return [osc(SINE, "bell", 70), osc(SINE, "bell", 40, interval=19, detune=3),
                    osc(SINES, "bell", 30, sines="1010102")]
        if "organ" in n:
            return [osc(SINES, "organ", 80, sines="1101010110")]
        if "piano" in n or "clavinet" in n:
            return [filtered(osc(SQUARE, "keys", 70), 50, 10, 30), osc(SINE, "keys", 60)]
        if "percussion" in n or "joking" in n or "pig" in n or "tom" in n:
            return [osc(SINE, "perc", 80, interval=0), osc(NOISE, "perc", 30)]
        if "square" in n or "sqr" in n:
            return [osc(SQUARE, "organ", 80)]
        if "tri saw" in n:
            return [osc(TRIANGLE, "organ", 80), osc(SAW1, "organ", 40)]
        if re.search(r"\btri", n):
            return [osc(TRIANGLE, "organ", 90)]
        if "saw2" in n:
            return [osc(SAW2, "organ", 80)]
        if "saw" in n:
            return [osc(SAW1, env, 75), osc(SAW1, env, 55, detune=8)]
        if env == "pad":
            return [vibrato(osc(SAW1, "pad", 50, detune=-9), self.waves), osc(SAW1, "pad", 50, detune=9),
                    osc(SINE, "pad", 50, interval=12)]
        # Song and era leads: two detuned saws and a square an octave below, filtered.
        return [filtered(osc(SAW1, env, 65, detune=-5), 55, 25, 75), filtered(osc(SAW1, env, 65, detune=5), 55, 25, 75),
                osc(SQUARE, env, 40, interval=-12)]
