// Helpers for the game objects' pictures: masks built from integer shapes (they decide which
// pixels show, and so the pixel-exact collisions), clipping a painting to a mask, and laying
// frames side by side.
#pragma once

#include "art/Paint.h"
#include "engine/Picture.h"

#include <cstdint>
#include <vector>

namespace ObjectArt {

// The pixels of one frame that show. Built only from whole-number geometry, so the same shape
// comes out on every machine.
class TMask {
public:
    TMask(int width, int height);

    int Width = 0;
    int Height = 0;

    bool At(int x, int y) const;
    // Sets or clears one pixel; outside the mask is ignored.
    void Set(int x, int y, bool on = true);

    void AddRect(int x, int y, int w, int h);
    void AddEllipse(int left, int top, int w, int h);
    void AddPolygon(const std::vector<Paint::TPoint>& points);
    void CutRect(int x, int y, int w, int h);
    void CutEllipse(int left, int top, int w, int h);
    // A rectangle whose corners are rounded off by the given insets: insets[i] pixels are left
    // out at both ends of the i-th row from the top and from the bottom.
    void AddRoundedRect(int x, int y, int w, int h, const std::vector<int>& insets);

private:
    std::vector<uint8_t> FBits;
};

// The painting where the mask shows, nudged off the key where it would equal it; the key
// everywhere else.
TPicture Clip(const TPicture& painting, const TMask& mask, TRGB key);

// The frames in one row, left to right (all of the first frame's size).
TPicture Row(const std::vector<TPicture>& frames);

// Whole-number sine and cosine of turn steps: Cos32(k) is cos(k * 2 pi / 32) scaled to 1024,
// from a fixed table.
int Cos32(int step);
int Sin32(int step);

// A repeatable whole number from 0 to n - 1 for the pair (a, b) and a seed: scatter for sparks
// and blobs without any real arithmetic.
int Jitter(int a, int b, uint32_t seed, int n);

// Smooth value noise in [0, 1) that changes over about cell pixels: for mottled surfaces.
// Only colours use it, never outlines.
double SoftNoise(double x, double y, double cell, uint32_t seed);

} // namespace ObjectArt
