#pragma once
// Evaluates every enabled Animator, then every playing Animation clip player, once per frame in
// the world's animation phase (after Update, before LateUpdate), each in the order it was
// enabled. Each animator runs its steps in the order documented in Animator.h.
#include "engine/scene/Object.h"
#include "engine/scene/System.h"

#include <vector>

namespace engine {

class Animator;
class Animation;

class AnimationSystem : public System {
public:
    // The world's animation system, created on first use.
    static AnimationSystem& Instance();

    void OnAnimate(double dt) override;

    void Add(Animator* a);
    void Remove(Animator* a);
    void Add(Animation* a);
    void Remove(Animation* a);

private:
    std::vector<Weak<Animator>> animators_;
    std::vector<Weak<Animation>> players_;
};

}  // namespace engine
