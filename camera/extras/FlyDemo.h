#pragma once
// Bobs its object back and forth along its local z axis.
#include "engine/scene/Behaviour.h"

namespace Game::Character {

class FlyDemo : public engine::Behaviour {
public:
    float Speed = 1;
    float Height = 1;
    float time = 0;

    void Update() override;
};

}  // namespace Game::Character
