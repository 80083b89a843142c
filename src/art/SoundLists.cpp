// Art::Sounds: the built-in clips of the two sound lists.
#include "art/Art.h"
#include "art/SoundClips.h"

std::vector<TArtSound> Art::Sounds(const std::string& listName) {
    if (listName == "DXWaveList")
        return {{"Crash", SoundClips::Crash()}, {"Tick", SoundClips::Tick()}};
    if (listName == "DXGunWave")
        return {{"Shoot001", SoundClips::Shoot001()},
                {"Shoot002", SoundClips::Shoot002()},
                {"Shoot003", SoundClips::Shoot003()},
                {"Shoot004", SoundClips::Shoot004()}};
    return {};
}
