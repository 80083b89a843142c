// The sound device and sound lists.
#include "engine/Sound.h"

#include "engine/Errors.h"
#include "engine/ImageList.h"
#include "engine/Platform.h"

TDXSound::TDXSound(TPlatform& platform) : FPlatform(platform) {}

TDXSound::~TDXSound() {
    Finalize();
}

bool TDXSound::Initialize() {
    if (!FInitialized)
        FInitialized = FPlatform.OpenAudio(Mixer);
    return FInitialized;
}

void TDXSound::Finalize() {
    if (FInitialized)
        FPlatform.CloseAudio();
    FInitialized = false;
}

void TDXSound::Play(const TWave& wave, const std::string& list, const std::string& item) {
    // Without a device nothing would ever take the clip out of the mixer again.
    if (FInitialized)
        Mixer.Play(wave);
    FPlatform.SoundStarted(list, item);
}

TWaveItem& TDXWaveList::Add(const std::string& name) {
    FItems.push_back(std::make_unique<TWaveItem>());
    FItems.back()->Name = name;
    return *FItems.back();
}

TWaveItem& TDXWaveList::Find(const std::string& name) {
    for (auto& item : FItems)
        if (SameText(item->Name, name))
            return *item;
    throw EListError(FormatText("Wave '%s' not found", name));
}

void TDXWaveList::Play(const std::string& name) {
    TWaveItem& item = Find(name);
    FSound.Play(item.Wave, Name, item.Name);
}
