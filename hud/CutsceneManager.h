#pragma once
// Plays one cutscene: frames in order, the pieces of a frame in parallel. A frame ends when its
// pieces are done, when its main piece ends (if it says so) or, by force, when its time runs out.
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Game::Character {
class Player;
class PlayerDieManager;
}  // namespace Game::Character

namespace Game::GlobalComponent {

class Cutscene;

class CutsceneManager : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    struct Frame {
        std::string Name;
        std::vector<engine::Weak<Cutscene>> Scenes;
        float Time = 10.f;
        bool EndMainAction = false;
    };

    std::vector<Frame> Scenes;

    // Starts the cutscene; `callback` runs at its normal end, `forcedCallback` at a forced stop
    // (a frame out of time, or the player dying or coming back to life meanwhile).
    void Init(Callback callback, Callback forcedCallback);
    void Update() override;
    void OnDestroy() override { StopListening(); }
    // A piece that ended with a check.
    void CheckFrame(Cutscene* piece);
    void StopFrame();
    void StopScene();
    void StopAllFrame();

    bool Inited() const { return init_; }
    int CurrentIndex() const { return sceneIndex_; }

private:
    void StartMove();
    void StopListening();

    Callback callback_;
    Callback fCallback_;
    int sceneIndex_ = 0;
    bool init_ = false;
    float timer_ = 0.f;
    engine::Weak<Game::Character::Player> player_;
    engine::Weak<Game::Character::PlayerDieManager> dieManager_;
    uint64_t diedHandle_ = 0, resurrectedHandle_ = 0;
};

}  // namespace Game::GlobalComponent
