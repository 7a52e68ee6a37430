# One-shot percussion by modal and noise synthesis: membranes (congas, tabla, timpani,
# toms) as damped Bessel-mode partials with a falling pitch, metal (agogo, cowbells,
# cymbals, rides, hi-hats) as many inharmonic damped modes plus filtered noise, wood and
# shakers (castanets, cabasa) as resonant noise bursts. Every sound starts at its attack,
# is cleared of DC and fades to exact silence at its end.
import math

from dsp import (RATE, Biquad, Random, add_into, dc_block, exponential_envelope,
                 fade_to_silence, mode, multiply, noise)

# Ratios of the first modes of an ideal circular membrane to its fundamental.
MEMBRANE = [1.0, 1.594, 2.136, 2.296, 2.653, 2.918, 3.156, 3.501]
# A timpani's kettle pulls its modes close to a harmonic series on a missing fundamental.
TIMPANI = [1.0, 1.504, 1.742, 2.0, 2.245, 2.494, 2.800, 2.979]


def one_shot(signal, attack=8, fade=0.2):
    out = dc_block(signal)
    for i in range(min(attack, len(out))):
        out[i] *= (i + 1) / (attack + 1)
    return fade_to_silence(out, fade)


def gliding_modes(n, base, ratios, amps, decays, bend, bend_time, rng):
    """Membrane modes whose pitch starts `bend` above and relaxes to the resting pitch
    (the head's tension falls as the first displacement dies)."""
    out = [0.0] * n
    settle = math.exp(-1.0 / (bend_time * RATE))
    for ratio, amp, decay in zip(ratios, amps, decays):
        phase = rng.phase()
        level = amp
        fall = math.exp(-1.0 / (decay * RATE))
        glide = bend
        step = 2.0 * math.pi * base * ratio / RATE
        for i in range(n):
            out[i] += level * math.sin(phase)
            phase += step * (1.0 + glide)
            glide *= settle
            level *= fall
    return out


def stick(rng, n, centre, q, decay, level):
    burst = Biquad("bandpass", centre, q).run(noise(rng, min(n, int(decay * RATE * 8))))
    env = exponential_envelope(len(burst), 4, decay)
    return [level * v for v in multiply(burst, env)]


def drum(name, n, base, ratios, fundamental_decay, bend, stick_hz, stick_level, fade=0.2):
    rng = Random.named(name)
    amps = [1.0 / (1.0 + 0.6 * i) for i in range(len(ratios))]
    decays = [fundamental_decay / (1.0 + 0.7 * i) for i in range(len(ratios))]
    signal = gliding_modes(n, base, ratios, amps, decays, bend, 0.04, rng)
    add_into(signal, stick(rng, n, stick_hz, 1.2, 0.004, stick_level))
    return one_shot(signal, fade=fade)


def tabla(name, n):
    """The loaded head of a dayan rings near-harmonically; a bright 'na' stroke."""
    rng = Random.named(name)
    signal = [0.0] * n
    for k, (amp, decay) in enumerate([(1.0, 0.028), (0.6, 0.022), (0.45, 0.018), (0.3, 0.014),
                                      (0.2, 0.011)], start=1):
        add_into(signal, mode(n, 350.0 * k, decay, amp, rng.phase()))
    add_into(signal, stick(rng, n, 2500.0, 1.5, 0.003, 0.6))
    return one_shot(signal)


def metal_modes(rng, n, freqs_amps_decays):
    out = [0.0] * n
    for freq, amp, decay in freqs_amps_decays:
        if freq < RATE * 0.45:
            add_into(out, mode(n, freq, decay, amp, rng.phase()))
    return out


def small_bell(name, n, base, ratios, decay, stick_level):
    """Agogo and cowbell: a few strong inharmonic modes, the higher ones shorter."""
    rng = Random.named(name)
    modes = [(base * r, 1.0 / (1.0 + 0.5 * i), decay / (1.0 + 0.4 * i)) for i, r in enumerate(ratios)]
    signal = metal_modes(rng, n, modes)
    add_into(signal, stick(rng, n, 5000.0, 1.0, 0.002, stick_level))
    return one_shot(signal, attack=4)


def cymbal(name, n, modes_count, low, high, decay, wash_decay, wash_level, ping=None,
           peak_fade=0.25):
    """Crash and ride cymbals: a dense log-spread of inharmonic modes (higher ones
    shorter) over a wash of band-passed noise; a ride adds the 'ping' of its bell."""
    rng = Random.named(name)
    modes = []
    for _ in range(modes_count):
        freq = low * (high / low) ** rng.uniform()
        modes.append((freq, 0.3 + rng.uniform(), decay * (0.4 + rng.uniform()) * (2000.0 / freq) ** 0.3))
    signal = metal_modes(rng, n, modes)
    wash = Biquad("highpass", 3000.0, 0.7).run(noise(rng, n))
    wash = Biquad("bandpass", 7000.0, 0.6).run(wash)
    add_into(signal, multiply(wash, exponential_envelope(n, 30, wash_decay)), wash_level)
    if ping:
        base, level, ping_decay = ping
        for r, a in [(1.0, 1.0), (2.32, 0.6), (3.91, 0.4), (5.2, 0.25)]:
            add_into(signal, mode(n, base * r, ping_decay / (1.0 + 0.3 * r), level * a, rng.phase()))
    env = exponential_envelope(n, 40, decay * 1.5)
    return one_shot(multiply(signal, env), attack=6, fade=peak_fade)


def open_hat(name, n, tune, decay):
    """Six detuned square oscillators (a classic metallic cluster) and noise, kept
    above 6 kHz."""
    rng = Random.named(name)
    freqs = [f * tune for f in (205.3, 304.4, 369.6, 522.7, 540.0, 800.0)]
    phases = [rng.uniform() for _ in freqs]
    cluster = []
    for i in range(n):
        v = 0.0
        for j, f in enumerate(freqs):
            v += 1.0 if (phases[j] + f * i / RATE) % 1.0 < 0.5 else -1.0
        cluster.append(v / 6.0 + 0.7 * rng.bipolar())
    bright = Biquad("highpass", 6500.0, 0.7).run(Biquad("highpass", 6500.0, 0.7).run(cluster))
    bright = Biquad("bandpass", 10000.0, 0.5).run(bright)
    return one_shot(multiply(bright, exponential_envelope(n, 20, decay)), attack=4)


def cabasa(name, n):
    """Beads on a metal cylinder: a bright noise swish plus sparse bead clicks."""
    rng = Random.named(name)
    swish = Biquad("bandpass", 7500.0, 1.2).run(noise(rng, n))
    env = exponential_envelope(n, int(0.004 * RATE), 0.025)
    signal = multiply(swish, env)
    for _ in range(40):
        at = int(rng.uniform() * n * 0.6)
        add_into(signal, mode(int(0.003 * RATE), 6000.0 + 3000.0 * rng.uniform(), 0.0006,
                              0.3 * rng.uniform() * env[at]), 1.0, at)
    return one_shot(signal, attack=4)


def castanets(name, n):
    """Two quick clacks of hollow wood: resonant noise bursts with two wood modes."""
    rng = Random.named(name)
    signal = [0.0] * n
    for at, level in [(0, 1.0), (int(0.026 * RATE), 0.7)]:
        click = stick(rng, n - at, 2200.0, 3.0, 0.004, level)
        add_into(click, mode(len(click), 1250.0, 0.008, 0.5 * level, rng.phase()))
        add_into(click, mode(len(click), 2900.0, 0.005, 0.3 * level, rng.phase()))
        add_into(signal, click, 1.0, at)
    return one_shot(signal, attack=3)


PERCUSSION = {
    "Agogo01": lambda n: small_bell("Agogo01", n, 880.0, [1.0, 2.4, 3.9, 5.6], 0.025, 0.3),
    "Agogo02": lambda n: small_bell("Agogo02", n, 620.0, [1.0, 2.4, 3.9, 5.6], 0.025, 0.3),
    "Cabasa01": lambda n: cabasa("Cabasa01", n),
    "Castanets": lambda n: castanets("Castanets", n),
    "CCmb01": lambda n: cymbal("CCmb01", n, 70, 350.0, 12000.0, 0.06, 0.05, 0.6),
    "CCmb02": lambda n: cymbal("CCmb02", n, 80, 300.0, 11000.0, 0.12, 0.09, 0.5),
    "CCmb03": lambda n: cymbal("CCmb03", n, 70, 450.0, 13000.0, 0.08, 0.06, 0.7),
    "CCmb04": lambda n: cymbal("CCmb04", n, 90, 250.0, 10000.0, 0.13, 0.1, 0.4),
    "CCmb05": lambda n: cymbal("CCmb05", n, 90, 280.0, 12000.0, 0.15, 0.12, 0.5),
    "Conga01": lambda n: drum("Conga01", n, 330.0, MEMBRANE[:6], 0.022, 0.05, 3000.0, 0.4),
    "Conga02": lambda n: drum("Conga02", n, 200.0, MEMBRANE[:6], 0.022, 0.06, 2500.0, 0.3),
    "CowBl01": lambda n: small_bell("CowBl01", n, 562.0, [1.0, 1.504, 2.0, 3.01, 4.0, 4.5], 0.03, 0.2),
    "CowBl02": lambda n: small_bell("CowBl02", n, 480.0, [1.0, 1.504, 2.0, 3.01, 4.0, 4.5], 0.03, 0.2),
    "CowBl03": lambda n: small_bell("CowBl03", n, 680.0, [1.0, 1.46, 2.1, 2.9, 4.2], 0.032, 0.25),
    "OHh01": lambda n: open_hat("OHh01", n, 1.0, 0.08),
    "OHh02": lambda n: open_hat("OHh02", n, 1.12, 0.09),
    "Ride01": lambda n: cymbal("Ride01", n, 60, 400.0, 9000.0, 0.09, 0.04, 0.3, ping=(620.0, 0.8, 0.12)),
    "Ride02": lambda n: cymbal("Ride02", n, 60, 380.0, 9000.0, 0.1, 0.05, 0.3, ping=(560.0, 0.8, 0.14)),
    "Ride03": lambda n: cymbal("Ride03", n, 70, 350.0, 10000.0, 0.1, 0.05, 0.35, ping=(700.0, 0.6, 0.14)),
    "Ride04": lambda n: cymbal("Ride04", n, 70, 300.0, 9000.0, 0.14, 0.06, 0.3, ping=(500.0, 0.9, 0.2)),
    "Ride05": lambda n: cymbal("Ride05", n, 80, 300.0, 10000.0, 0.16, 0.07, 0.35, ping=(540.0, 0.7, 0.24)),
    "Ride06": lambda n: cymbal("Ride06", n, 60, 420.0, 11000.0, 0.12, 0.05, 0.3, ping=(780.0, 0.9, 0.16)),
    "Ride07": lambda n: cymbal("Ride07", n, 70, 330.0, 9500.0, 0.12, 0.05, 0.4, ping=(600.0, 0.5, 0.18)),
    "Tabla": lambda n: tabla("Tabla", n),
    "Timpan01": lambda n: drum("Timpan01", n, 110.0, TIMPANI, 0.16, 0.03, 800.0, 0.5, fade=0.25),
    "Tom01": lambda n: drum("Tom01", n, 200.0, MEMBRANE, 0.11, 0.12, 1500.0, 0.4),
    "Tom02": lambda n: drum("Tom02", n, 155.0, MEMBRANE, 0.12, 0.12, 1300.0, 0.4),
    "Tom03": lambda n: drum("Tom03", n, 120.0, MEMBRANE, 0.13, 0.12, 1100.0, 0.4),
    "Tom04": lambda n: drum("Tom04", n, 90.0, MEMBRANE, 0.14, 0.12, 1000.0, 0.4),
}
