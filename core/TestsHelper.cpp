/*
 * Applies debug actions to one weakly held target, which Start fills with the player unless one
 * was assigned beforehand. The target actions check it again when called, since it may have been
 * destroyed after Start.
 */
#include "core/TestsHelper.h"

#include "app/HelpfullAdsManager.h"
#include "combat/EntityManager.h"
#include "player/HitEntity.h"

#include <stdexcept>

namespace Game::Tools {

void TestsHelper::Start() {
    if (!CurrentHitEntity) CurrentHitEntity = Game::Character::Extras::EntityManager::Instance()->Player();
}

void TestsHelper::SetDamage() {
    Game::Character::HitEntity* target = CurrentHitEntity.Get();
    if (!target) throw std::runtime_error("Don't have hit entity for set damage");
    target->OnHit(Game::Character::DamageType::Instant, nullptr, dmg, engine::Vec3(0.f), engine::Vec3(0.f), 0.f);
}

void TestsHelper::ChangeOnRagdoll() {
    if (!CurrentHitEntity) throw std::runtime_error("Don't have hit entity for change on ragdoll");
    // Only humanoid bodies have a ragdoll, and none is built yet.
    throw std::runtime_error("Can't change on ragdoll");
}

void TestsHelper::HelpfulAds() {
    // Without a manager the call does nothing.
    if (auto* ads = Game::GlobalComponent::HelpfulAds::HelpfullAdsManager::Instance()) ads->HelpTimerLength = 0.f;
}

}  // namespace Game::Tools
