#pragma once
// The humanoid body of a non-player character: a BaseNPC that strikes with the smash when its
// clip says so and, riding a board or a small bicycle, keeps its hands and feet on the ride.
#include "combat/BaseNPC.h"

namespace Game::Enemy {

class HumanoidNPC : public BaseNPC {
public:
    void Awake() override;
    // The smash attack's animation event.
    void Smash();
    // Hands and feet on the ride's grips and pedals while the walker's limb placement is on.
    void OnAnimatorIK(int layer) override;
};

}  // namespace Game::Enemy
