// A small synthesiser toolkit for the game's clips: noise, a table-free sine, envelopes, filters
// and the conversion of a mix into 8- or 16-bit PCM. Only +, -, *, / are used, so every build
// produces the same samples.
#pragma once

#include "engine/Wave.h"

#include <cstdint>
#include <vector>

namespace Synth {

constexpr int SampleRate = 11025;

// Number of samples in a clip of the given length, rounded to the nearest sample.
int SamplesFor(double seconds);

// sin(2 pi cycles) from a polynomial: the same result on every machine.
double Sine(double cycles);

// Smooth 0..1 ramp (3t^2 - 2t^3), t clamped to 0..1.
double Smoothstep(double t);

// A fixed-seed white-noise source (xorshift32): the same sequence every run.
class TNoise {
public:
    explicit TNoise(uint32_t seed) : FState(seed ? seed : 0x9E3779B9u) {}
    // A whole number from 0 to 2^32 - 1.
    uint32_t Next();
    // A real from -1 to 1.
    double Signed();
    // A real from 0 to 1.
    double Unit();

private:
    uint32_t FState;
};

// An oscillator that follows a changing frequency without phase jumps.
class TOscillator {
public:
    // Advances by one sample at frequency hz and returns the new phase (0..1).
    double Step(double hz);
    double Phase() const { return FPhase; }

private:
    double FPhase = 0;
};

// One-pole low-pass filter: a = 0..1, larger is brighter.
class TLowPass {
public:
    double Step(double x, double a) {
        FState += a * (x - FState);
        return FState;
    }

private:
    double FState = 0;
};

// Chamberlin state-variable filter: cutoff in Hz, damping 0.1 (ringing) to 2 (soft).
class TStateVariable {
public:
    struct TOut {
        double Low, Band, High;
    };
    TOut Step(double x, double cutoffHz, double damping);

private:
    double FLow = 0, FBand = 0;
};

// Waveforms of a phase 0..1, each from -1 to 1.
double Saw(double phase);
double Pulse(double phase, double duty);

// Gentle saturation that never reaches +-1: gives grit without hard clipping.
double Saturate(double x);

// Takes out any constant offset (a DC-blocking high-pass near 20 Hz), so the clip swings
// around silence.
void RemoveOffset(std::vector<double>& mix);
// Scales the mix so its largest magnitude becomes peak.
void Normalise(std::vector<double>& mix, double peak);
// Smooth fades over the first and last milliseconds, so the clip neither starts nor stops with
// a jump.
void Fade(std::vector<double>& mix, double inMs, double outMs);

// The mix (each sample -1..1) as mono PCM at the game's rate.
TWave ToWave8(const std::vector<double>& mix);
TWave ToWave16(const std::vector<double>& mix);

} // namespace Synth
