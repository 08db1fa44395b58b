#pragma once
// The siren of a police car: while an AI crew sits in it, the siren sounds, the red and blue
// lights take turns every `ChangeLightTime` and the two map marks every 15 frames; all stop when
// the crew gets out or the car goes back to its pool. A car without a crew stays silent.
#include "core/IInitable.h"
#include "core/SlowUpdateProc.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "player/Multicast.h"

#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Game::Vehicle {

class DummyDriver;

class PoliceSiren : public engine::Behaviour, public IInitable {
public:
    static constexpr int ChangeMarkerWaitingFrame = 15;

    engine::Weak<engine::GameObject> BlueLight, RedLight, BlueMark, RedMark;
    float ChangeLightTime = 0.5f;
    engine::Weak<engine::AudioSource> SirenAudioSource;
    std::shared_ptr<engine::AudioClip> SirenSound;

    void Awake() override;
    void Init() override;
    void DeInit() override;
    void FixedUpdate() override;
    // Looks for the crew (0.2 s after the take) and starts when there is one.
    void InitDummyDriver();

    bool Working() const { return working; }
    bool RedLightOn() const { return activeRedLight; }
    bool RedMarkOn() const { return activeRedMark; }

private:
    void ChangeLight();
    engine::Routine Marks();

    bool working = false;
    bool activeRedLight = false;
    bool activeRedMark = false;
    std::unique_ptr<SlowUpdateProc> slowUpdateProc;
    engine::Weak<DummyDriver> currentDummyDriver;
    Game::Character::Multicast<>::Handle exitHandle{};
    engine::RoutineId marks_{};
};

}  // namespace Game::Vehicle
