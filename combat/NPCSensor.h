#pragma once
// The sight of a fighting character. Whatever comes within Radius of its chest is offered to its
// combat behaviour as a target: a character, the player, a vehicle's driver (when exposed) or the
// vehicle itself; whatever leaves is taken off the sight lists (the player never is). It looks once
// per decision of the behaviour, with one sphere query, instead of holding a trigger open every
// physics step: what came and went in between is the difference from the previous look.
#include "combat/SmartHumanoidController.h"
#include "core/SlowUpdateProc.h"
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Collider;
}

namespace Game::Character {

class HitEntity;

class NPCSensor : public engine::Behaviour {
public:
    bool DebugLog = false;
    // Found among the parents when not set.
    engine::Weak<Game::Enemy::SmartHumanoidController> SmartNpcController;
    float Radius = 20.f;
    // The middle of the sphere, from the character's feet.
    engine::Vec3 Offset{0.f, 1.4f, 0.f};
    // What can be seen: characters and vehicles.
    uint32_t LayerMask = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    // One look: new entries are offered to the behaviour, those gone are taken off its lists.
    void Sense();
    // Forgets what was seen, so that the next look offers everything in reach again.
    void Clear() { seen_.clear(); }

private:
    struct Seen {
        engine::Weak<HitEntity> entity;
        // The driver offered with a vehicle, taken off with it.
        engine::Weak<HitEntity> driver;
    };
    void Enter(Game::Enemy::SmartHumanoidController& smart, HitEntity& entity, engine::Collider& collider,
               Seen& seen);
    void Leave(Game::Enemy::SmartHumanoidController& smart, const Seen& seen);

    std::vector<Seen> seen_;
    std::vector<Seen> looking_;
    std::optional<SlowUpdateProc> slowUpdateProc_;
};

}  // namespace Game::Character
