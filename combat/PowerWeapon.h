#pragma once
// The hero's powers that hurt others. They are not owned by the weapon controller: the player's
// animation controller spawns their effect objects, and each power applies its own hits with its
// own damage type, raises an alarm around the victim and reports the attack to the factions.
#include "combat/Weapon.h"
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {
class LineRenderer;
class ParticleSystem;
}  // namespace engine

namespace Game::Weapons {

class PowerWeapon : public Weapon {
public:
    static constexpr float PowerAlarmRange = 20.f;

    uint32_t layer = 0xFFFFFFFFu;
    engine::Weak<Character::HitEntity> currentOwner;
    // Set per template; named as the attacker of every hit.
    engine::Weak<Character::HitEntity> player;
    float DefenceIgnorance = 0.f;

    void Attack(Character::HitEntity* owner) override;
    void Attack(Character::HitEntity* owner, const engine::Vec3& direction) override;
    void Attack(Character::HitEntity* owner, Character::HitEntity* victim) override;

    // One hit of the power on the victim at the point.
    void PowerHit(Character::HitEntity* victim, const engine::Vec3& hitPoint);

protected:
    // The damage type every hit of this power applies.
    virtual Character::DamageType PowerDamageType() const = 0;
    // The power's ray on `layer`, past the colliders of its player.
    bool CastPastOwner(const engine::Vec3& from, const engine::Vec3& direction, float length,
                       engine::RaycastHit& hit) const;
};

// The eye laser: a beam along its forward every frame; whatever hit entity it rests on takes a
// hit of the power every frame.
class EGA_Laser : public PowerWeapon {
public:
    engine::Weak<engine::GameObject> HitEffect;
    float HitOffset = 0.f;
    float MaxLength = 40.f;
    engine::Weak<engine::LineRenderer> Laser;
    float MainTextureLength = 1.f;
    float NoiseTextureLength = 1.f;
    engine::Vec4 Length{1.f, 1.f, 1.f, 1.f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    Character::DamageType HitDamageType = Character::DamageType::Energy;
    float ProjectileDamage = 0.f;

    void Start() override;
    void Update() override;
    void DisablePrepare();

protected:
    Character::DamageType PowerDamageType() const override { return Character::DamageType::Energy; }

private:
    std::vector<engine::ParticleSystem*> effects_, hit_;
};

// The flame: a ray along its forward every frame.
class FlameController : public PowerWeapon {
public:
    float MaxLength = 8.f;
    Character::DamageType HitDamageType = Character::DamageType::Energy;
    void Update() override;

protected:
    Character::DamageType PowerDamageType() const override { return Character::DamageType::Energy; }
};

// The thrown web, balloon and bubble: a contact on the character, terrain and static layers hurts
// what it touches (never the player) and ends the throw.
class ThrowController : public PowerWeapon {
public:
    // A throw counts as a shot of the run.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // Whether a contact on that layer counts.
    static bool HitsLayer(int layerNumber);

private:
    void Touch(engine::GameObject& other);
    bool done_ = false;
};

class NetThrowController : public ThrowController {
protected:
    Character::DamageType PowerDamageType() const override { return Character::DamageType::Net; }
};
class BallonThrowController : public ThrowController {
protected:
    Character::DamageType PowerDamageType() const override { return Character::DamageType::Ballon; }
};
class BubbleThrowController : public ThrowController {
protected:
    Character::DamageType PowerDamageType() const override { return Character::DamageType::Bubble; }
};

}  // namespace Game::Weapons
