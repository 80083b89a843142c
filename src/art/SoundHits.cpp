// The impact clips: "Crash" when something breaks and "Tick" when the ball bounces.
#include "art/SoundClips.h"
#include "art/SoundSynth.h"

#include <vector>

using namespace Synth;

namespace {
// Per-sample factor of an exponential decay that falls to 1/e in tau seconds.
double DecayFactor(double tau) {
    return 1.0 - 1.0 / (tau * SampleRate);
}
} // namespace

namespace SoundClips {

TWave Crash() {
    const int n = SamplesFor(1.09);
    std::vector<double> mix(size_t(n), 0.0);
    TNoise noise(0xC7A5E11u);

    // The overall decay every layer follows, so the tail dies away smoothly.
    std::vector<double> decay(size_t(n), 0.0);
    double d = 1;
    for (int i = 0; i < n; ++i, d *= DecayFactor(0.30))
        decay[size_t(i)] = d;

    // The impact: coarse (sample-held) noise through a bright band, gone in a few tens of ms.
    {
        TStateVariable band;
        double env = 1, held = 0;
        for (int i = 0; i < n && env > 1e-4; ++i, env *= DecayFactor(0.022)) {
            if (i % 3 == 0)
                held = noise.Signed();
            TStateVariable::TOut f = band.Step(held, 2600, 1.1);
            mix[size_t(i)] += env * (0.7 * f.Band + 0.5 * f.High);
        }
    }
    // The thump of the block giving way: a sine falling from 160 Hz to 45 Hz.
    {
        TOscillator osc;
        double env = 1;
        int length = SamplesFor(0.35);
        for (int i = 0; i < length && i < n; ++i, env *= DecayFactor(0.075)) {
            double u = double(i) / length;
            double attack = Smoothstep(i / (0.002 * SampleRate));
            mix[size_t(i)] += 0.9 * attack * env * Sine(osc.Step(45 + 115 * (1 - u) * (1 - u)));
        }
    }
    // Fragments: short ringing grains of noise, dense at first and thinning out over the tail.
    for (int g = 0; g < 90; ++g) {
        double u = noise.Unit();
        int start = int(u * u * 0.92 * n);
        int length = 30 + int(noise.Unit() * 170);
        double pitch = 700 + noise.Unit() * 2800;
        double gain = (0.3 + 0.7 * noise.Unit()) * decay[size_t(start)];
        TStateVariable ring;
        double env = 1;
        double fall = DecayFactor(length / 2.5 / SampleRate);
        for (int i = 0; i < length && start + i < n; ++i, env *= fall) {
            TStateVariable::TOut f = ring.Step(noise.Signed(), pitch, 0.35);
            mix[size_t(start + i)] += 0.55 * gain * env * f.Band;
        }
    }
    // The rumble of debris settling: low-passed noise under everything.
    {
        TLowPass low;
        double wobble = 1;
        for (int i = 0; i < n; ++i) {
            if (i % 200 == 0)
                wobble = 0.7 + 0.3 * noise.Unit();
            mix[size_t(i)] += 0.9 * wobble * decay[size_t(i)] * low.Step(noise.Signed(), 0.09);
        }
    }
    // A little saturation gives the crunch; then level it below full scale.
    for (double& s : mix)
        s = Saturate(1.6 * s);
    RemoveOffset(mix);
    Fade(mix, 3, 30);
    Normalise(mix, 0.85);
    return ToWave16(mix);
}

TWave Tick() {
    const int n = SamplesFor(0.03);
    std::vector<double> mix(size_t(n), 0.0);
    TNoise noise(0x71C4u);
    TStateVariable band;
    TOscillator tone, overtone;
    double env = 1;
    for (int i = 0; i < n; ++i, env *= DecayFactor(0.0045)) {
        double snap = i < 45 ? band.Step(noise.Signed(), 3800, 0.6).Band : 0;
        double ring = Sine(tone.Step(2700)) + 0.35 * Sine(overtone.Step(5450));
        mix[size_t(i)] = env * (ring + 0.6 * snap);
    }
    RemoveOffset(mix);
    Fade(mix, 2, 5);
    Normalise(mix, 0.8);
    return ToWave8(mix);
}

} // namespace SoundClips
