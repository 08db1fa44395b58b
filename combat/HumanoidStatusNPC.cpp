#include "combat/HumanoidStatusNPC.h"

#include "combat/Faction.h"
#include "combat/FactionsManager.h"
#include "combat/NpcCensus.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "player/Human.h"

#include <functional>

namespace Game::Enemy {

using Game::Character::DamageType;
using Game::Character::HitEntity;
using Game::Factions::Faction;
using Game::Factions::FactionsManager;

namespace {

constexpr const char* kMetarig = "metarig";
constexpr const char* kHipsName = "mixamorig:Hips";
// A shot or a blow sets the body moving this fast along the hit.
constexpr float kHitPush = 3.f;

void ForEachBody(engine::Transform& t, const std::function<void(engine::Rigidbody&)>& fn) {
    if (auto* rb = t.gameObject().GetComponent<engine::Rigidbody>()) fn(*rb);
    for (engine::Transform* c : t.Children()) ForEachBody(*c, fn);
}

bool ByPlayer(const HitEntity* owner) { return owner && owner->Faction == Faction::Player; }

}  // namespace

void HumanoidStatusNPC::DeInit() {
    BaseStatusNPC::DeInit();
    // The ragdoll lies on after the body went back; it removes itself.
    currentRagdoll_.Reset();
    IsInWater = false;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const engine::Vec3& hitPos,
                              const engine::Vec3& hitVector, float defenceReduction) {
    if (Dead) return;
    if (ByPlayer(owner))
        if (FactionsManager* factions = FactionsManager::TryInstance()) factions->PlayerAttackHuman(this);
    BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::OnDie(DamageType damageType) {
    if (Dead) return;
    // Killing any humanoid is a crime, whatever its faction.
    if (ByPlayer(LastHitOwner.Get()))
        if (FactionsManager* factions = FactionsManager::TryInstance()) factions->CommitedACrime();
    ++NpcCensus::Get().killed;
    if (Ragdollable && !currentRagdoll_.Get()) ReplaceOnRagdoll(false);
    BaseStatusNPC::OnDie(damageType);
}

engine::GameObject* HumanoidStatusNPC::ReplaceOnRagdoll(bool) {
    if (Ragdoll.empty() || !engine::Templates::Has(Ragdoll)) return nullptr;
    const engine::Transform& body = transform();
    engine::GameObject* ragdoll = engine::Templates::Instantiate(Ragdoll, body.Position(), body.Rotation());
    if (!ragdoll) return nullptr;
    ragdoll->SetActive(false);
    const int layer = engine::PhysicsLayer::SmallDynamic;
    if (const engine::Transform* rig = body.Find(kMetarig))
        if (engine::Transform* target = ragdoll->transform().Find(kMetarig))
            Game::Character::Human::CopyTransformRecurse(*rig, *target, layer);
    ragdoll->SetActive(true);
    engine::Vec3 velocity{0.f};
    if (auto* rb = GetComponent<engine::Rigidbody>()) velocity = rb->Velocity();
    ForEachBody(ragdoll->transform(), [&](engine::Rigidbody& rb) { rb.SetVelocity(velocity); });
    if (engine::Transform* hips = ragdoll->transform().Find(std::string(kMetarig) + "/" + kHipsName))
        if (auto* rb = hips->gameObject().GetComponent<engine::Rigidbody>())
            rb->AddForce(LastHitVector * kHitPush, engine::ForceMode::VelocityChange);
    currentRagdoll_ = ragdoll;
    ++NpcCensus::Get().ragdolls;
    if (RagdollDestroyTime > 0.f) engine::World::Get().Destroy(ragdoll, RagdollDestroyTime);
    return ragdoll;
}

}  // namespace Game::Enemy
