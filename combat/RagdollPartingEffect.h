#pragma once
// What a special ragdoll leaves behind when it is put away (a popped balloon, a burst bubble):
// shown and set loose in the world at the body's place by the ragdoll's EffectDifferentiator,
// it plays for `LifeTime` seconds (its pieces drifting down to the ground below them and
// shrinking away at the end, its see-through parts fading) and then goes back, hidden, under the
// ragdoll it came from, ready for that ragdoll's next use; one whose ragdoll is gone is destroyed.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace Game::Weapons {

class RagdollPartingEffect : public engine::Behaviour {
public:
    float LifeTime = 6.f;
    float FadeTime = 1.5f;  // the last part of its life in which it shrinks and fades away
    float FallSpeed = 1.2f;
    std::vector<engine::Weak<engine::GameObject>> Pieces;
    std::vector<std::shared_ptr<engine::Material>> Fading;
    uint32_t GroundMask = engine::Layers::kDefaultRaycast;
    // Where it hangs on its ragdoll.
    engine::Weak<engine::GameObject> Home;
    engine::Vec3 HomePosition{0.f};

    void OnEnable() override;
    void Update() override;
    // Hidden and back under its ragdoll (destroyed when that is gone); nothing when at home.
    void GoHome();
    bool Away() const;

private:
    struct Piece {
        engine::Vec3 local{0.f}, scale{1.f};
        float from = 0.f, ground = 0.f;
    };
    std::vector<Piece> pieces_;
    std::vector<float> alpha_;
    double start_ = 0.0;
};

}  // namespace Game::Weapons
