#pragma once
// The pooled one-shot blast: one query damages every hit entity in range with a linear falloff,
// throws loose props, skips what a wall shields, plays its visual and sound, shakes the camera
// and goes back to the pool at once.
#include "engine/math/Types.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Object.h"
#include "player/DamageType.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
namespace Game::Character {
class HitEntity;
}

namespace Game::Effects {

enum class ExplodableTypes { None = 0, Rigidbody = 1, HitEntity = 2, BodyPartDMGReceiver = 3, PDO = 4, Ragdoll = 5 };

// Push factors per kind of pushed body.
struct ForceMultipliers {
    float none = 1.f, car = 1.f, motorcycle = 1.f, human = 1.f, ragdoll = 1.f, PDO = 1.f, hevyVehicle = 1.f;
};

class Explosion : public engine::Behaviour {
public:
    static constexpr float MinMassToBeExploded = 4.5f;

    uint32_t AffectedLayerMask = 0xFFFFFFFFu;
    uint32_t ExplosionBlockerLayerMask = 0;
    engine::Weak<engine::GameObject> ExplosionFxPrefab;
    float ExplosionRange = 10.f;
    float MaxDamage = 100.f;
    Character::DamageType DamageType = Character::DamageType::Explosion;
    float MinDamageToReplaceHumanOnRagdoll = 10.f;
    bool ChangeHumanOnRagdoll = false;
    float MaxForce = 1000.f;
    Effects::ForceMultipliers ForceMultipliers;
    // Shake the camera when the blast is within this many ranges of it.
    float ShakeRangeFactor = 4.f;

    void Awake() override;

    // A blast with the template's damage and range.
    void Init(Character::HitEntity* initiator, const std::vector<engine::GameObject*>& ignored = {});
    // Damage and range for this use; the force is the template's.
    void Init(Character::HitEntity* initiator, float maxDamage, float explosionRange,
              const std::vector<engine::GameObject*>& ignored = {});
    void Init(Character::HitEntity* initiator, float maxDamage, float explosionRange, float explosionForce,
              const std::vector<engine::GameObject*>& ignored = {});

    // The entities the last blast hit, with the damage each took before defence (tests, tools).
    struct HitRecord {
        engine::Weak<Character::HitEntity> entity;
        float damage = 0.f;
    };
    const std::vector<HitRecord>& LastHits() const { return lastHits_; }

private:
    void Blast(Character::HitEntity* initiator, const std::vector<engine::GameObject*>& ignored);
    bool Shielded(const engine::Vec3& target) const;
    void Shake() const;

    // The template's values: every use starts from them, so one caller's numbers never leak
    // into the next use of the pooled object.
    float templateDamage_ = 100.f, templateRange_ = 10.f, templateForce_ = 1000.f;
    bool templateKept_ = false;
    std::vector<HitRecord> lastHits_;
};

}  // namespace Game::Effects
