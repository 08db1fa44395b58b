#pragma once
// A bone of a ragdoll that may get up: hits on it, and hard knocks against it, go to the
// ragdoll's status (a head shot counts five times).
#include "engine/scene/Object.h"
#include "player/HitEntity.h"

namespace engine {
class GameObject;
class Rigidbody;
class Transform;
struct Collision;
}  // namespace engine

namespace Game::Enemy {

class RagdollStatus;

class RagdollDamageReciever : public Game::Character::HitEntity {
public:
    static constexpr float OnCollisionKnockingTreshold = 6.f;

    engine::Weak<RagdollStatus> RdStatus;
    engine::Weak<engine::GameObject> RecieverSensor;
    engine::Transform* rootParent = nullptr;
    float DamageMultiplier = 1.f;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
               const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) override;
    void OnDie(Game::Character::DamageType) override {}
    // The chest sensor back to its pool.
    void DeInit();

    // The speed of the bone's body.
    float Magnitude();
    engine::Rigidbody* BodyPartRigidbody() const { return rigidBody_; }

private:
    engine::Rigidbody* rigidBody_ = nullptr;
    static inline int terrainLayerNumber = -1;
    static inline int staticObjectLayerNumber = -1;
    static inline int complexStaticObjectLayerNumber = -1;
};

}  // namespace Game::Enemy
