# The spectral model behind the instrument cycles: a source spectrum (slope, odd/even
# balance, pluck or hammer position, pickup position) shaped by formant resonances and a
# low-pass, evaluated at the harmonics of a reference pitch typical of the instrument.
# A cycle is then one period of that spectrum, whatever note later plays it.
import math

from dsp import Random, additive, start_at_rising_zero


def formant_gain(freq, formants, floor):
    """floor + the sum of resonance peaks; formants are (centre Hz, bandwidth Hz, gain)."""
    g = floor
    for centre, bandwidth, gain in formants:
        d = (freq - centre) / (0.5 * bandwidth)
        g += gain / (1.0 + d * d)
    return g


def tone_partials(name, n, f_ref, slope=-6.0, odd=1.0, even=1.0, even_above=None,
                  formants=(), floor=1.0, lowpass=None, pluck=None, pickup=None,
                  extra=None, jitter_db=0.0, cap_hz=16000.0, max_harmonic=None,
                  phases="random"):
    """Harmonic amplitudes and phases of one instrument tone.

    slope        dB per octave of the source (-6: saw-like, -12: soft, glottal)
    odd, even    weights of odd and even harmonics (clarinet: even small)
    even_above   (Hz, weight): even harmonics above Hz get this weight instead
    formants     resonances of the body, bore, mouth or vocal tract
    lowpass      (corner Hz, order): the roll-off of the body or the bow/breath
    pluck        excitation point as a fraction of the string (0.5 = middle)
    pickup       pickup or bridge sensing point as a fraction of the string
    extra        {k: factor} emphasis or removal of single harmonics
    jitter_db    seeded per-harmonic unevenness, as in a real note's spectrum
    """
    rng = Random.named(name)
    top = n // 2 - 1
    if max_harmonic is not None:
        top = min(top, max_harmonic)
    partials = []
    for k in range(1, top + 1):
        f = k * f_ref
        if f > cap_hz:
            break
        amp = k ** (slope / 6.0206)
        if k % 2:
            amp *= odd
        elif even_above is not None and f > even_above[0]:
            amp *= even_above[1]
        else:
            amp *= even
        if pluck is not None:
            # A string released from a triangle: sin(k pi p) / k^2 relative to the slope
            # already applied; a small floor keeps the nodes from being perfectly dead.
            amp *= 0.08 + abs(math.sin(k * math.pi * pluck))
        if pickup is not None:
            amp *= 0.1 + abs(math.sin(k * math.pi * pickup))
        amp *= formant_gain(f, formants, floor)
        if lowpass is not None:
            corner, order = lowpass
            amp /= math.sqrt(1.0 + (f / corner) ** (2 * order))
        if extra and k in extra:
            amp *= extra[k]
        if jitter_db:
            amp *= 10.0 ** (jitter_db * rng.bipolar() / 20.0)
        if phases == "random" and pluck is not None:
            # A string released from (or driven at) one point: every harmonic starts in
            # sine phase, its sign set by the excitation and pickup points, which gives
            # the coherent, punchy wave of a real string rather than a buzz.
            sign = math.sin(k * math.pi * pluck) * (math.sin(k * math.pi * pickup) if pickup else 1.0)
            phase = 0.0 if sign >= 0.0 else math.pi
        elif phases == "random":
            phase = rng.phase()
        elif phases == "sine":
            phase = 0.0
        else:  # "cosine": all partials peak together, a pulse-like, buzzy shape
            phase = 0.5 * math.pi
        partials.append((k, amp, phase))
    return partials


def tone(name, n, f_ref, **options):
    """One cycle of the tone, starting at a rising zero crossing."""
    return start_at_rising_zero(additive(n, tone_partials(name, n, f_ref, **options)))


def vowel(name, n, f_ref, formants, slope=-12.0, **options):
    """A voiced sound: a glottal source (about -12 dB per octave) through a vocal tract
    described by its formants, with little energy left between them."""
    return tone(name, n, f_ref, slope=slope, formants=formants, floor=0.05, **options)
