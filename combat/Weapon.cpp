/*
 * Supplies what the weapon kinds share: default numbers, the owner lookup, the cooldown test and
 * sounds. Init has to run after the weapon is parented under its owner, since it searches upwards
 * for the hit entity.
 */
#include "combat/Weapon.h"

#include "camera/CameraManager.h"
#include "combat/EntityManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "hud/PointSoundManager.h"
#include "player/HitEntity.h"

namespace Game::Weapons {

float GameCameraFarClip() {
    if (engine::Camera* cam = Character::CameraManager::ViewCameraOrMain()) return cam->farClipPlane;
    return 1000.f;
}

void Weapon::ApplyDefaults() {
    // A reach of 0 becomes 1 for melee and the camera's far clip otherwise; values above zero are
    // kept.
    if (AttackDistance <= 0.f) AttackDistance = Archetype == WeaponArchetype::Melee ? 1.f : GameCameraFarClip();
    if (Damage <= 0.f) Damage = 1.f;
    if (AttackDelay <= 0.f) AttackDelay = 1.f;
}

void Weapon::Start() { ApplyDefaults(); }

void Weapon::Init() {
    ApplyDefaults();
    owner_ = gameObject().GetComponentInParent<Character::HitEntity>(true);
}

// With a delay of 0.5, an attack at 10.0 blocks until 10.5; the initial -1e9 leaves a new weapon
// ready at once.
bool Weapon::IsOnCooldown() const { return engine::Time::Now() - lastAttackTime < AttackDelay; }

void Weapon::PlaySound(engine::AudioSource* audioSource, const std::shared_ptr<engine::AudioClip>& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void Weapon::PlayHitSound(const engine::Vec3& hitPosition) const {
    if (!SoundHit) return;
    if (auto* sounds = GlobalComponent::PointSoundManager::Instance()) sounds->Play3DSoundOnPoint(hitPosition, SoundHit);
}

bool Weapon::IsPlayer(const Character::HitEntity* entity) {
    return entity && entity == Character::Extras::EntityManager::Instance()->Player();
}

}  // namespace Game::Weapons
