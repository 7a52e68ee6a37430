# Recipes by family: each turns a program name into a list of oscillators (dicts of
# line -> value, see text.py) and the global lines it sets. The named sounds (songs, analog
# stacks, layered synth families) are in songs.py, the feature demonstrations in demos.py;
# this file holds the instrument families and the defaults for the rest.
import re

from demos import demos
from kit import *  # noqa: F401,F403
from songs import MONO, analog, layered, songs


# The single-waveform demonstrations.
BASIC_WAVES = {"_Saw1": SAW1, "_Saw2": SAW2, "_Square": SQUARE, "_Triangle": TRIANGLE}

# Programs that layer several built-in waveforms (takes, sections, mixes).
SAMPLES_OF = {
    "Cellos": ["Cello 01", "Cello 02", "Cello_RS"],
    "Violin samples": ["Violin 01", "Violin 02", "Violin 03"],
    "Violin RS samples": ["Violin 01_RS", "Violin 02_RS", "Violin 03_RS"],
    "String samples": ["String 01", "String 02", "String 03"],
    "String 02 (viola 01": ["Viola", "String 02"],
    "String 03 (viola_RS)": ["Viola_RS", "String 03"],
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
    "Spanish gtr 04": ["Spanish gtr 02", "Spanish gtr 01"],
    "Spanish gtr 05": ["Spanish gtr 03", "Spanish gtr 01"],
    "Electric piano 04": ["Electric piano 02", "Electric piano 03"],
    "Electric piano 05": ["Electric piano 03", "Electric piano 01"],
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
        self.named = {**demos(self), **songs(self), **analog(self), **layered(self)}

    def globals_for(self, name):
        """The global lines a program sets besides its output level."""
        return {MONOPHONIC: 1} if name in MONO else {}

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
            (("orchhit",), "hit"),
            (("percussion", "tom", "agogo", "tabla", "hit"), "perc"),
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
        if name in self.named:
            return self.named[name]()
        if name == "_Sine":
            return [{TYPE: SINE, ATTACK: 39, DECAY: 50, BREAK: 100, SUS_ATTACK: 50, SUSTAIN: 100,
                     RELEASE: 29, LEVEL: 90, VELOCITY_SENSE: 1, LPF_ATTACK: 15, LPF_DECAY: 50,
                     LPF_BREAK: 100, LPF_SUS_ATTACK: 50, LPF_SUSTAIN: 100, LPF_RELEASE: 100,
                     LPF_KEY_TRACK: 4}]
        if "white noise" in n or n in ("noise",) or n.startswith("_noise"):
            # Numbered noises: different colours (cutoffs) and envelopes; "Noise" a breath.
            number = int(n[-1]) if n[-1].isdigit() else 0
            env = ("pad", "perc", "lead", "pad", "perc")[number]
            # "_Noise" rings at the note through a resonant filter, the 1-osc ones are plain.
            resonance = 75 if n.startswith("_noise") else 30
            return [filtered(osc(NOISE, env, 100), (75, 30, 55, 80, 45)[number], resonance, 80)]
        if "noisy saws" in n:
            return [osc(NOISE, "pad", 25), osc(SAW1, "pad", 60, detune=-8), osc(SAW1, "pad", 60, detune=8)]
        if "noise and saws" in n:  # a breath of noise through a closing filter over a saw stab
            return [filtered(osc(NOISE, "stab", 70), 60, 20, 20, 0, 50), osc(SAW1, "stab", 55, detune=-6),
                    osc(SAW1, "stab", 55, detune=7, interval=12)]
        if n.startswith("_det "):
            kind = {"saw1": SAW1, "saw2": SAW2, "sine": SINE, "triangle": TRIANGLE}[n.split()[1]]
            return [osc(kind, "organ", 70, detune=-12), osc(kind, "organ", 70, detune=12)]
        if "force cycle" in n:
            # Forced to one cycle, these waveforms sound their second harmonic most: an
            # octave down puts that on the note. Each number its own waveform.
            number = n[-2:]
            sample = self.wave(f"Electric piano {number}" if "piano" in n else f"Combi {number}")
            return [osc(SAMPLE_TYPE, "keys" if "piano" in n else env, 80, sample=sample, force_cycle=1, interval=-12)]
        if name in BASIC_WAVES:  # the plain waveforms, one oscillator each
            return [osc(BASIC_WAVES[name], "sine", 90)]
        if name in SAMPLES_OF:  # layered takes and ensembles of recorded instruments
            if re.fullmatch(r"bass \d+", n):  # recorded basses are picked strings
                env = "picked bass"
            if n.startswith("spanish gtr"):  # two guitars played together ring on
                env = "ringing pluck"
            takes = [self.find(w) for w in SAMPLES_OF[name]]
            detunes = (0, 8, -7, 5)
            oscs = []
            for i, take in enumerate(takes):
                o = osc(SAMPLE_TYPE, env, 80 if i == 0 else 55, sample=take, detune=detunes[i % 4])
                if i and env == "ringing pluck":
                    played_after(o)
                oscs.append(vibrato(o, self.waves) if env in ("bowed", "blown", "pad") else o)
            return oscs
        if "octaves" in n or n.startswith("2-oct") or "3-oct" in n:
            kind = SQUARE if "sqr" in n else SAW1
            oscs = [osc(kind, env, 60), osc(kind, env, 45, interval=12)]
            if "3-oct" in n:
                oscs.append(osc(kind, env, 35, interval=-12))
            if "octaves" in n:  # a detuned copy of each octave thickens the stack
                oscs += [{**o, DETUNE: 7, LEVEL: o[LEVEL] - 15} for o in oscs]
            return oscs
        wave = self.instrument_wave(name)
        if wave is not None and not n.startswith("_"):
            if re.fullmatch(r"bass \d+", n):  # recorded basses are picked strings
                env = "picked bass"
            o = osc(SAMPLE_TYPE, env, 85, sample=wave)
            if env in ("bowed", "blown"):
                vibrato(o, self.waves)
            oscs = [o]
            if n.startswith("fantasy"):  # synth pads: a detuned copy, then an octave below and above
                number = int(n[-1])
                o[LEVEL] = 60
                oscs.append(vibrato({**o, DETUNE: 7 + number, LEVEL: 45}, self.waves, 2, 4.6 + 0.15 * number))
                if number % 2:
                    oscs.append(osc(SINE, env, 35, interval=-12))
                if number >= 5:
                    oscs += [osc(SAW1, env, 20, interval=12, detune=-5), osc(SQUARE, env, 20, interval=-12, detune=6)]
            if name.endswith("s") and self.find(name) is None and self.find(name[:-1]) is not None:  # ensembles
                others = [{**o, DETUNE: 9}, {**o, DETUNE: -7}]
                oscs += [played_after(c) for c in others] if env == "pluck" else others
            return self.second_take(name, oscs)
        return self.synth(name, env)

    def second_take(self, name, oscs):
        """A numbered instrument with one recording for both numbers: the second is another
        instrument of its kind (a doubled course, an octave string, a brighter piano)."""
        o = oscs[0]
        variation = {
            "Banjo 02": [{**o, LEVEL: 45, DETUNE: 6}],  # a doubled fifth string
            "Baroque lute 02": [{**o, LEVEL: 25, INTERVAL: 12, DETUNE: 3}],  # octave courses
            "Koto 02": [{**o, LEVEL: 40, INTERVAL: 12 + 7}],  # the bridge's ringing fifth
            "Piano 02": [{**o, LEVEL: 30, DETUNE: 3}, osc(SINE, "piano", 25, interval=12)],  # bright, with chorus
            "Saw-sqr mix 02": [{**o, LEVEL: 50, DETUNE: 9}, osc(SINE, "lead", 35, interval=-12)],  # wide, with a sub
            "Trumpet (drive)": [],
        }.get(name)
        if variation is None:
            return oscs
        if name == "Trumpet (drive)":
            return [filtered({**o, DRIVE: 45}, 70, 20, 90)]
        return oscs + variation

    def synth(self, name, env):
        """Subtractive and additive defaults for the synth families."""
        n = name.lower()
        if "sitar" in n:  # bright, buzzing harmonics and a drone an octave below
            # (X/Y harmonics: every harmonic from the first; a pattern of the even ones)
            return [osc(SINES, "pluck", 80, sines=1801801), osc(SINES, "pluck", 30, interval=-12, sines=1010102)]
        if "bass" in n:
            return self.bass(n)
        if "brass" in n or "trumpet" in n or "trombone" in n or "horn" in n:
            return [filtered(osc(SAW1, "brass", 80), 45, 15, 70), filtered(osc(SAW1, "brass", 60, detune=7), 45, 15, 70)]
        if "string" in n:
            return [vibrato(osc(SAW1, "bowed", 60, detune=-6), self.waves),
                    vibrato(osc(SAW1, "bowed", 60, detune=6), self.waves),
                    osc(SAW2, "bowed", 40, interval=12)]
        if "bell" in n or "metallophone" in n or "glass" in n or "steel" in n or "plate" in n:
            return [osc(SINE, "bell", 70), osc(SINE, "bell", 40, interval=19, detune=3),
                    osc(SINES, "bell", 30, sines=1010102)]
        if "organ" in n:
            return [osc(SINES, "organ", 80, sines=11110102)]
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
        if n.startswith("strange saws"):  # the "Saws" waveforms, each number its own, doubled
            sample = self.wave(f"Saws {n[-2:]}")
            return [osc(SAMPLE_TYPE, "lead", 70, sample=sample), osc(SAMPLE_TYPE, "lead", 50, sample=sample, detune=9)]
        if n == "syn mix 02":
            return [filtered(osc(SAW2, env, 60, detune=-7), 50, 35, 60), filtered(osc(SQUARE, env, 50, detune=6), 50, 35, 60),
                    osc(SINE, env, 40, interval=-12)]
        if "saw" in n:
            return [osc(SAW1, env, 75), osc(SAW1, env, 55, detune=8)]
        if env == "pad":
            return [vibrato(osc(SAW1, "pad", 50, detune=-9), self.waves), osc(SAW1, "pad", 50, detune=9),
                    osc(SINE, "pad", 50, interval=12)]
        # Song and era leads: two detuned saws and a square an octave below, filtered.
        return [filtered(osc(SAW1, env, 65, detune=-5), 55, 25, 75), filtered(osc(SAW1, env, 65, detune=5), 55, 25, 75),
                osc(SQUARE, env, 40, interval=-12)]

    def bass(self, n):
        """Synth basses: a filtered saw, saw 2 or square over a sine an octave below; the
        numbers vary the filter (a resonant pluck, an acid-like sweep) and the stack."""
        kind = SQUARE if "sqr" in n else SAW2 if "saw2" in n else SAW1
        number = int(n[-1]) if n[-1].isdigit() else 0
        cutoff, resonance, sustain, decay = {1: (30, 40, 45, 49), 2: (40, 65, 15, 48), 3: (28, 30, 50, 50),
                                             4: (35, 50, 30, 49)}.get(number, (30, 40, 45, 49))
        if "attack" in n:
            cutoff, resonance, sustain, decay = 50, 55, 10, 46
        if "syn bass 02" in n:
            cutoff, resonance, sustain, decay = 45, 75, 10, 50
        if "syn bass 01" in n:  # the saw 2 under the same filter as "_Saw bass 01"
            kind = SAW2
        if n == "syn bass":  # a square with a quick resonant pluck
            kind, cutoff, resonance, sustain, decay = SQUARE, 38, 60, 20, 47
        main = filtered(osc(kind, "bass", 85), cutoff, resonance, sustain, 30, decay)
        if "2-osc" in n:
            return [main, filtered(osc(kind, "bass", 60, detune=10), cutoff, resonance, sustain, 30, decay)]
        oscs = [main, osc(SINE, "bass", 50, interval=-12)]
        if "det" in n or number == 4:
            oscs.append(filtered(osc(kind, "bass", 60, detune=11), cutoff, resonance, sustain, 30, decay))
        if number == 3 or "syn bass 01" in n:
            oscs.append(filtered(osc(SQUARE, "bass", 45, detune=-6), cutoff, resonance, sustain, 30, decay))
        return oscs
