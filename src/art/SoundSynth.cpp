// The synthesiser toolkit: noise, polynomial sine, filters, fades and PCM conversion.
#include "art/SoundSynth.h"

#include <cmath>

namespace Synth {

namespace {
constexpr double Pi = 3.14159265358979323846;

// sin(x) for x in [0, pi/2] by its Taylor series up to x^13 (error below 1e-9).
double SineQuarter(double x) {
    double x2 = x * x;
    double term = x, sum = x;
    for (int n = 1; n <= 6; ++n) {
        term = -term * x2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
} // namespace

int SamplesFor(double seconds) {
    return int(seconds * SampleRate + 0.5);
}

double Sine(double cycles) {
    double c = cycles - std::floor(cycles); // floor is exact, so this is the same everywhere
    if (c < 0.25)
        return SineQuarter(2 * Pi * c);
    if (c < 0.5)
        return SineQuarter(2 * Pi * (0.5 - c));
    if (c < 0.75)
        return -SineQuarter(2 * Pi * (c - 0.5));
    return -SineQuarter(2 * Pi * (1 - c));
}

double Smoothstep(double t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return t * t * (3 - 2 * t);
}

uint32_t TNoise::Next() {
    FState ^= FState << 13;
    FState ^= FState >> 17;
    FState ^= FState << 5;
    return FState;
}

double TNoise::Signed() {
    return double(Next()) / 2147483648.0 - 1.0;
}

double TNoise::Unit() {
    return double(Next()) / 4294967296.0;
}

double TOscillator::Step(double hz) {
    FPhase += hz / SampleRate;
    if (FPhase >= 1)
        FPhase -= std::floor(FPhase);
    return FPhase;
}

TStateVariable::TOut TStateVariable::Step(double x, double cutoffHz, double damping) {
    // Above a sixth of the rate the filter turns unstable; nothing here needs more.
    double limit = SampleRate / 6.0;
    double f = 2 * Sine((cutoffHz < limit ? cutoffHz : limit) / (2.0 * SampleRate));
    FLow += f * FBand;
    double high = x - FLow - damping * FBand;
    FBand += f * high;
    return {FLow, FBand, high};
}

double Saw(double phase) {
    return 2 * phase - 1;
}

double Pulse(double phase, double duty) {
    return phase < duty ? 1.0 : -1.0;
}

double Saturate(double x) {
    if (x >= 3)
        return 1;
    if (x <= -3)
        return -1;
    return x * (27 + x * x) / (27 + 9 * x * x);
}

void RemoveOffset(std::vector<double>& mix) {
    double lastIn = 0, lastOut = 0;
    for (double& s : mix) {
        double out = s - lastIn + 0.989 * lastOut;
        lastIn = s;
        lastOut = out;
        s = out;
    }
}

void Normalise(std::vector<double>& mix, double peak) {
    double largest = 0;
    for (double s : mix)
        largest = std::fabs(s) > largest ? std::fabs(s) : largest;
    if (largest <= 0)
        return;
    double scale = peak / largest;
    for (double& s : mix)
        s *= scale;
}

void Fade(std::vector<double>& mix, double inMs, double outMs) {
    int n = int(mix.size());
    int in = int(inMs * SampleRate / 1000 + 0.5);
    int out = int(outMs * SampleRate / 1000 + 0.5);
    for (int i = 0; i < in && i < n; ++i)
        mix[size_t(i)] *= Smoothstep(double(i) / in);
    for (int i = 0; i < out && i < n; ++i)
        mix[size_t(n - 1 - i)] *= Smoothstep(double(i) / out);
}

namespace {
// Rounds to the nearest whole number, halves away from zero, and keeps it within [lo, hi].
int RoundClamped(double x, int lo, int hi) {
    int v = int(x < 0 ? x - 0.5 : x + 0.5);
    return v < lo ? lo : (v > hi ? hi : v);
}
} // namespace

TWave ToWave8(const std::vector<double>& mix) {
    TWave wave;
    wave.SampleRate = SampleRate;
    wave.Bits = 8;
    wave.Channels = 1;
    wave.Data.reserve(mix.size());
    for (double s : mix)
        wave.Data.push_back(uint8_t(128 + RoundClamped(s * 127, -127, 127)));
    return wave;
}

TWave ToWave16(const std::vector<double>& mix) {
    TWave wave;
    wave.SampleRate = SampleRate;
    wave.Bits = 16;
    wave.Channels = 1;
    wave.Data.reserve(mix.size() * 2);
    for (double s : mix) {
        uint16_t v = uint16_t(int16_t(RoundClamped(s * 32767, -32767, 32767)));
        wave.Data.push_back(uint8_t(v & 0xFF));
        wave.Data.push_back(uint8_t(v >> 8));
    }
    return wave;
}

} // namespace Synth
