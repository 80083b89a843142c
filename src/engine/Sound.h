// The sound device and the sound lists: named clips started by name, any number overlapping.
#pragma once

#include "engine/Mixer.h"
#include "engine/Wave.h"

#include <memory>
#include <string>
#include <vector>

class TPlatform;

// The sound device: a mixer the platform's audio device pulls from. Without a device the mixer
// still takes clips, and nothing is heard.
class TDXSound {
public:
    explicit TDXSound(TPlatform& platform);
    ~TDXSound();
    TDXSound(const TDXSound&) = delete;
    TDXSound& operator=(const TDXSound&) = delete;

    // Opens the device; false when there is none (the game then carries on silent).
    bool Initialize();
    void Finalize();
    bool Initialized() const { return FInitialized; }
    void Play(const TWave& wave, const std::string& list, const std::string& item);
    TMixer Mixer;

private:
    TPlatform& FPlatform;
    bool FInitialized = false;
};

struct TWaveItem {
    std::string Name;
    TWave Wave;
};

class TDXWaveList {
public:
    TDXWaveList(std::string name, TDXSound& sound) : Name(std::move(name)), FSound(sound) {}
    std::string Name;

    TWaveItem& Add(const std::string& name);
    // Finds a clip by name without regard to case; throws EListError "Wave '%s' not found".
    TWaveItem& Find(const std::string& name);
    int Count() const { return int(FItems.size()); }
    TWaveItem& Item(int i) { return *FItems[size_t(i)]; }
    // Starts the named clip at once; the caller does not wait for it.
    void Play(const std::string& name);

private:
    TDXSound& FSound;
    std::vector<std::unique_ptr<TWaveItem>> FItems;
};
