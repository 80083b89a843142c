// The four gun clips, from gun 1's light zap to the long heavy beam of gun 3.
#include "art/SoundClips.h"
#include "art/SoundSynth.h"

#include <cmath>
#include <vector>

using namespace Synth;

namespace {
// Adds one falling zap to the mix from sample start on: a pulse and a sine sweeping down from
// high to low in length samples, dying away as it falls.
void AddZap(std::vector<double>& mix, int start, int length, double high, double low, double gain,
            TNoise& noise) {
    TOscillator osc, sub;
    TLowPass smooth;
    for (int i = 0; i < length && start + i < int(mix.size()); ++i) {
        double u = double(i) / length;
        double fall = (1 - u) * (1 - u);
        double hz = low + (high - low) * fall * (1 - u);
        double phase = osc.Step(hz);
        double tone = 0.6 * Pulse(phase, 0.3) + 0.8 * Sine(phase) + 0.3 * Sine(sub.Step(hz / 2));
        double snap = i < 60 ? 0.5 * noise.Signed() * (1 - i / 60.0) : 0;
        double env = Smoothstep(i / (0.003 * SampleRate)) * fall;
        mix[size_t(start + i)] += gain * env * smooth.Step(tone + snap, 0.55);
    }
}
} // namespace

namespace SoundClips {

TWave Shoot001() {
    const int n = SamplesFor(0.16);
    std::vector<double> mix(size_t(n), 0.0);
    TNoise noise(0x5A01u);
    AddZap(mix, 0, n, 2300, 420, 1.0, noise);
    RemoveOffset(mix);
    Fade(mix, 3, 6);
    Normalise(mix, 0.78);
    return ToWave8(mix);
}

TWave Shoot002() {
    const int n = SamplesFor(0.29);
    std::vector<double> mix(size_t(n), 0.0);
    TOscillator a, b, top, wobble;
    TStateVariable filter;
    for (int i = 0; i < n; ++i) {
        double u = double(i) / n;
        double t = double(i) / SampleRate;
        // A quick vibrato on a falling pitch gives the shot its shimmer.
        double vibrato = 1 + 0.035 * Sine(wobble.Step(32));
        double hz = (240 + 1750 * (1 - u) * (1 - u)) * vibrato;
        double tone = Saw(a.Step(hz)) + Saw(b.Step(hz * 1.012)) + 0.7 * Sine(top.Step(hz * 2));
        double cutoff = 650 + 1250 * (1 - u);
        double shaped = filter.Step(tone, cutoff, 0.5).Low;
        double env = Smoothstep(t / 0.003) * (1 - u) * std::sqrt(1 - u);
        mix[size_t(i)] = env * shaped;
    }
    RemoveOffset(mix);
    Fade(mix, 3, 8);
    Normalise(mix, 0.8);
    return ToWave8(mix);
}

TWave Shoot003() {
    const int n = SamplesFor(1.59);
    std::vector<double> mix(size_t(n), 0.0);
    TNoise noise(0xBEA3u);
    TOscillator root, fifth, octave, whine, wah, tremolo, drift;
    TStateVariable filter, hiss;
    const double charge = 0.15, release = 1.12, total = double(n) / SampleRate;
    for (int i = 0; i < n; ++i) {
        double t = double(i) / SampleRate;
        // The beam charges up, rising in pitch, then holds its low buzz.
        double c = Smoothstep(t / charge);
        double hz = 30 + 25 * c;
        double duty = 0.3 + 0.12 * Sine(drift.Step(0.7));
        double buzz = Saw(root.Step(hz)) + 0.8 * Saw(fifth.Step(hz * 1.503)) +
                      0.6 * Pulse(octave.Step(hz * 2), duty);
        double sweep = 0.5 + 0.5 * Sine(wah.Step(5.5));
        double body = filter.Step(buzz, 420 + 1000 * sweep * (0.4 + 0.6 * c), 0.3).Low;
        double sing = 0.22 * Sine(whine.Step(300 + 580 * c + 35 * sweep));
        double air = 0.25 * hiss.Step(noise.Signed(), 2100, 0.8).Band;
        double level = Smoothstep(t / 0.04) * (0.7 + 0.3 * c);
        level *= 1 - 0.15 * (0.5 + 0.5 * Sine(tremolo.Step(9)));
        if (t > release)
            level *= 1 - Smoothstep((t - release) / (total - release));
        mix[size_t(i)] = level * Saturate(1.3 * body + sing + air);
    }
    RemoveOffset(mix);
    Fade(mix, 4, 12);
    Normalise(mix, 0.82);
    return ToWave8(mix);
}

TWave Shoot004() {
    const int n = SamplesFor(0.35);
    std::vector<double> mix(size_t(n), 0.0);
    TNoise noise(0x7317u);
    // The two guns at the paddle's ends fire a hair apart, one a little lower in pitch.
    AddZap(mix, 0, SamplesFor(0.27), 1500, 330, 1.0, noise);
    AddZap(mix, SamplesFor(0.065), SamplesFor(0.28), 1400, 300, 0.85, noise);
    RemoveOffset(mix);
    Fade(mix, 3, 8);
    Normalise(mix, 0.8);
    return ToWave8(mix);
}

} // namespace SoundClips
