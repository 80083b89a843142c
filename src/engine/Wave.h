// A sound clip in PCM form, as the sound lists hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TWave {
    int SampleRate = 11025;
    int Bits = 8;     // 8: unsigned bytes around 128; 16: signed little-endian
    int Channels = 1; // always mono in this game
    std::vector<uint8_t> Data;

    size_t SampleCount() const { return Bits == 16 ? Data.size() / 2 : Data.size(); }
    double Seconds() const { return double(SampleCount()) / SampleRate; }
    // Sample i as a value from -32768 to 32767.
    int Sample(size_t i) const {
        if (Bits == 16)
            return int16_t(uint16_t(Data[2 * i] | (Data[2 * i + 1] << 8)));
        return (int(Data[i]) - 128) * 256;
    }
};
