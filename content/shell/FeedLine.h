#pragma once
// The feed line's look: it rises and fades over its life on screen (game time, so it holds while
// the game is paused).
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"

namespace content::shell {

class FeedLine : public engine::Behaviour {
public:
    float RiseSpeed = 64.f;  // canvas units per second
    float LifeTime = 3.f;

    void OnEnable() override;
    void Update() override;

private:
    engine::Vec2 start_{0.f};
    float age_ = 0.f;
};

}  // namespace content::shell
