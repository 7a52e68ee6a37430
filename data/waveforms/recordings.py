# Short recordings at the fixed recording pitch (a period of 401.85 samples, about
# 109.7 Hz): struck bells and plucked electric guitars. Each is a sum of partials whose
# amplitude moves from a strike level to a steady level (exponentially), plus a short
# noise burst for the strike or the pick. Only exact harmonics of the recording pitch keep
# a steady level, so the tail repeats every period and loops cleanly once the strike has
# died away (by about sample 1300): a "Loop start" of (length - 402) gives a one-period
# loop played as a single cycle of the note; (length - 1607), four periods, a loop that
# stays a recording.
import math

from dsp import (RATE, RECORDED_PERIOD, Biquad, Random, add_into, mode, multiply, noise,
                 exponential_envelope)

F0 = RATE / RECORDED_PERIOD


def partial_sum(n, components):
    """components: (Hz, strike amplitude, steady amplitude, decay seconds, phase)."""
    out = [0.0] * n
    for freq, start, steady, decay, phase in components:
        if steady:
            w = 2.0 * math.pi * freq / RATE
            for i in range(n):
                out[i] += steady * math.sin(w * i + phase)
        if start != steady:
            add_into(out, mode(n, freq, decay, start - steady, phase))
    return out


def strike_noise(rng, n, centre, q, decay, level):
    burst = Biquad("bandpass", centre, q).run(noise(rng, n))
    return [level * v for v in multiply(burst, exponential_envelope(n, 8, decay))]


def finish(signal, attack_samples):
    """A fade-in over the first samples so the recording starts at its attack without a
    click at index 0."""
    out = list(signal)
    for i in range(min(attack_samples, len(out))):
        out[i] *= math.sin(0.5 * math.pi * i / attack_samples)
    return out


def bell(name, n, harmonic, inharmonic, strike_level):
    """harmonic: (multiple of the pitch, strike, steady, decay s);
    inharmonic: (ratio, strike, decay s) partials that die away in the attack."""
    rng = Random.named(name)
    components = [(F0 * k, a, s, d, rng.phase()) for k, a, s, d in harmonic]
    components += [(F0 * r, a, 0.0, d, rng.phase()) for r, a, d in inharmonic]
    signal = partial_sum(n, components)
    add_into(signal, strike_noise(rng, n, 4000.0, 0.8, 0.0015, strike_level))
    return finish(signal, 12)


def guitar(name, n, pluck_point, pickup_point, transient, brightness, drive=0.0,
           stiffness=2e-5, second_pickup=None):
    """A plucked string heard through a magnetic pickup: harmonic k starts at
    |sin(k pi pluck)| |sin(k pi pickup)| / k and settles to a steady level that falls
    with k; the decaying part is slightly stretched by the string's stiffness. With a
    second pickup wired out of phase the two pickups' responses are subtracted."""
    rng = Random.named(name)
    components = []
    k = 1
    while k * F0 < 9000.0:
        heard = math.sin(k * math.pi * pickup_point)
        if second_pickup is not None:
            heard -= math.sin(k * math.pi * second_pickup)
        excite = (0.05 + abs(math.sin(k * math.pi * pluck_point))) * (0.05 + abs(heard)) / k
        steady = excite * 0.5 * math.exp(-(k - 1) / brightness)
        phase = rng.phase()
        components.append((F0 * k, 0.0, steady, 1.0, phase))
        stretched = F0 * k * math.sqrt(1.0 + stiffness * k * k)
        components.append((stretched, excite - steady, 0.0, transient / (1.0 + 0.08 * k), phase))
        k += 1
    signal = partial_sum(n, components)
    add_into(signal, strike_noise(rng, n, 3000.0, 0.7, 0.002, 0.05))
    if drive:
        top = max(abs(v) for v in signal)
        signal = [math.tanh(drive * v / top) for v in signal]
    return finish(signal, 6)


RECORDINGS = {
    # A church-like bell: prime, nominal, twelfth and upper octave ring on; the hum,
    # tierce, quint and the high inharmonic partials belong to the strike.
    "Bell 03": lambda n: bell("Bell 03", n,
                              [(1, 1.0, 0.5, 0.006), (2, 0.8, 0.35, 0.005), (3, 0.4, 0.15, 0.004),
                               (4, 0.3, 0.08, 0.003)],
                              [(0.5, 0.5, 0.007), (1.2, 0.7, 0.006), (1.5, 0.4, 0.005),
                               (2.5, 0.3, 0.004), (2.67, 0.25, 0.004), (3.3, 0.2, 0.003),
                               (4.2, 0.15, 0.0025), (5.4, 0.1, 0.002)], 0.15),
    # A tubular bell: the modes of a free bar, scaled so that modes 4 to 6 fall on the
    # 2nd, 3rd and 4th harmonics of a missing fundamental at the recording pitch.
    "Bell 04": lambda n: bell("Bell 04", n,
                              [(1, 0.2, 0.1, 0.005), (2, 1.0, 0.6, 0.006), (3, 0.8, 0.4, 0.005),
                               (4, 0.6, 0.25, 0.004)],
                              [(0.617, 0.4, 0.006), (1.21, 0.6, 0.005), (5.56, 0.3, 0.003),
                               (7.14, 0.2, 0.002)], 0.1),
    # Electric guitars: clean neck pickup, bright bridge pickup, driven amplifier, and
    # both pickups out of phase (thin and hollow).
    "Electric gtr 05": lambda n: guitar("Electric gtr 05", n, 0.2, 0.25, 0.015, 8.0),
    "Electric gtr 06": lambda n: guitar("Electric gtr 06", n, 0.12, 0.07, 0.009, 14.0),
    "Electric gtr 07": lambda n: guitar("Electric gtr 07", n, 0.15, 0.1, 0.011, 10.0, drive=3.5),
    "Electric gtr 08": lambda n: guitar("Electric gtr 08", n, 0.1, 0.25, 0.009, 12.0,
                                        stiffness=4e-5, second_pickup=0.08),
}
