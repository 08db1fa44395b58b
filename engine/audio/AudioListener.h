#pragma once
// Where positional sound is heard from (usually on the main camera). The first enabled listener
// counts. The master volume applies to every source.
#include "engine/scene/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float v);  // 0..1
    static bool pause();
    // Pauses every source (not one-shots started later).
    static void SetPause(bool paused);
    static AudioListener* Active();

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
