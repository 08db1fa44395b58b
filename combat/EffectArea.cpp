/*
 * Collects the colliders inside a trigger volume while it is active, and builds a changing radius
 * and periodic damage on top of that. Activation enables the trigger and scans for what already
 * overlaps it; after that the enter and exit callbacks keep the list current until the duration
 * runs out or the area is deactivated. The derived steps run the base version and then add their
 * own work, using the shared active flag to tell a real start from a repeated call. Damage works
 * on a second list of entities found from the colliders, so a body with several colliders is hurt
 * once per tick.
 */
#include "combat/EffectArea.h"

#include "combat/BaseFX.h"
#include "combat/CombatStats.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/HitEntity.h"

#include <algorithm>

namespace Game::Effects {

using Character::HitEntity;

namespace {
bool OnLayers(uint32_t mask, const engine::Collider& c) { return (mask & engine::Layers::Bit(c.gameObject().Layer())) != 0; }
}  // namespace

// --- EffectArea ---

void EffectArea::Awake() {
    // A collider assigned beforehand wins over the one on this object. It stays disabled until
    // Activate, so a timed area senses nothing before it is started.
    if (!TriggerCollider) TriggerCollider = GetComponent<engine::Collider>();
    if (engine::Collider* c = TriggerCollider.Get()) {
        c->SetIsTrigger(true);
        c->SetEnabled(false);
    }
    if (BaseFX* fx = VisualEffects.Get()) {
        fx->EffectDuration = EffectDuration;
        fx->StartEffect();
    }
}

void EffectArea::OnEnable() {
    // Only a permanent area starts by itself; one with a duration waits for an explicit Activate.
    if (Permanent()) Activate();
}

void EffectArea::OnDisable() {
    if (Permanent()) Deactivate();
}

void EffectArea::Activate(HitEntity* initiator) {
    // Set before the virtual Activate so the overrides already see the initiator. On an area that
    // is already active this still replaces the initiator, though the rest of the call does
    // nothing.
    areaInitiator = initiator;
    Activate();
}

bool EffectArea::Ignored(const engine::Collider* c) const {
    return std::any_of(ignoreColliders_.begin(), ignoreColliders_.end(), [&](const auto& w) { return w.Get() == c; });
}

void EffectArea::SetIgnorable(const std::vector<engine::Collider*>& colliders) {
    // Replaces the whole list. Colliders collected earlier are not removed, so it has to be set
    // before activation to keep them out from the start.
    ignoreColliders_.assign(colliders.begin(), colliders.end());
}

void EffectArea::Activate() {
    if (effectIsActive_) return;
    effectIsActive_ = true;
    activationTime = engine::Time::Now();
    if (engine::Collider* c = TriggerCollider.Get()) c->SetEnabled(true);
    // Picks up what stands inside at the moment of activation. The trigger callbacks may report
    // the same colliders, so both paths check for duplicates.
    for (engine::Collider* c : CheckTrigger(TriggerCollider.Get())) {
        if (Ignored(c)) continue;
        if (std::none_of(affectedColliders.begin(), affectedColliders.end(), [&](const auto& w) { return w.Get() == c; }))
            affectedColliders.emplace_back(c);
    }
    StartEffect();
    if (BaseFX* fx = VisualEffects.Get()) fx->StartEffect();
}

void EffectArea::Deactivate() {
    // Makes a second call harmless: StopEffect and the visual's stop run once per activation.
    if (!effectIsActive_) return;
    if (engine::Collider* c = TriggerCollider.Get()) c->SetEnabled(false);
    affectedColliders.clear();
    effectIsActive_ = false;
    StopEffect();
    if (BaseFX* fx = VisualEffects.Get()) fx->StopEffect();
}

void EffectArea::StartEffect() {
    if (!DebugLog) return;
    for (const auto& w : affectedColliders)
        if (engine::Collider* c = w.Get()) engine::Log::Info("EffectArea collected {}", c->gameObject().Name());
}

void EffectArea::FixedUpdate() {
    // A duration of exactly 0 never expires here. Started at 10 s with a duration of 3, the area
    // ends on the first fixed step at or after 13 s.
    if (effectIsActive_ && EffectDuration != 0.f && engine::Time::Now() - activationTime >= EffectDuration) Deactivate();
}

void EffectArea::OnTriggerEnter(engine::Collider& other) {
    if (!OnLayers(AffectedLayers, other) || Ignored(&other)) return;
    if (std::none_of(affectedColliders.begin(), affectedColliders.end(), [&](const auto& w) { return w.Get() == &other; }))
        affectedColliders.emplace_back(&other);
}

void EffectArea::OnTriggerExit(engine::Collider& other) {
    if (!OnLayers(AffectedLayers, other)) return;
    // Entries whose collider was destroyed are swept out too, since no exit callback names them.
    std::erase_if(affectedColliders, [&](const auto& w) { return w.Get() == &other || !w; });
}

std::vector<engine::Collider*> EffectArea::CheckTrigger(engine::Collider* sensor) const {
    // Other trigger volumes are left out of the scan; only solid colliders are collected by it.
    const auto q = engine::QueryTriggerInteraction::Ignore;
    const engine::Vec3 pos = transform().Position();
    std::vector<engine::Collider*> found;
    if (auto* s = dynamic_cast<engine::SphereCollider*>(sensor)) {
        found = engine::Physics::OverlapSphere(pos + s->Center(), s->Radius(), AffectedLayers, q);
    } else if (auto* b = dynamic_cast<engine::BoxCollider*>(sensor)) {
        found = engine::Physics::OverlapBox(pos + b->Center(), b->GetBounds().extents, transform().Rotation(),
                                            AffectedLayers, q);
    } else if (auto* cap = dynamic_cast<engine::CapsuleCollider*>(sensor)) {
        // Covered by the sphere around the capsule: close enough for a lingering area.
        found = engine::Physics::OverlapSphere(pos, std::max(cap->GetBounds().extents.x,
                                                             std::max(cap->GetBounds().extents.y, cap->GetBounds().extents.z)),
                                               AffectedLayers, q);
    } else {
        // Any other shape, and a missing sensor as well, falls back to a sphere of radius 1 around
        // the object.
        found = engine::Physics::OverlapSphere(pos, 1.f, AffectedLayers, q);
    }
    std::erase(found, sensor);
    return found;
}

// --- EffectGrowingArea ---

void EffectGrowingArea::Awake() {
    EffectArea::Awake();
    defaultRadius = StartFromMin ? MinRadius : MaxRadius;
    SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::Activate() {
    // Read before the base call, which sets the flag. Without it a repeated Activate would throw a
    // running area back to its starting radius.
    const bool was = effectIsActive_;
    EffectArea::Activate();
    if (!was) SetAreaRadius(defaultRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
    currRadius = radius;
    // Only a sphere is resized; with another shape the radius is merely tracked in currRadius.
    if (auto* s = dynamic_cast<engine::SphereCollider*>(TriggerCollider.Get())) s->SetRadius(radius);
}

void EffectGrowingArea::FixedUpdate() {
    EffectArea::FixedUpdate();
    // The range is tested before the step, so the radius can pass a limit by one step and then
    // stays there. With limits 1 and 2 and a step of 0.3 it goes 1, 1.3, 1.6, 1.9, 2.2 and stops.
    // A negative GrowPerSecond shrinks the area in the same way.
    if (effectIsActive_ && GrowPerSecond != 0.f && currRadius >= MinRadius && currRadius <= MaxRadius)
        SetAreaRadius(currRadius + GrowPerSecond * static_cast<float>(engine::Time::DeltaTime()));
}

// --- DamageOverTimeArea ---

void DamageOverTimeArea::SetIgnorable(const std::vector<HitEntity*>& entities) {
    ignoreHitEntities_.assign(entities.begin(), entities.end());
}

// Keeps each entity in the list once and leaves out the ignored ones. Null is accepted because a
// collider may have no HitEntity above it.
void DamageOverTimeArea::AddEntity(HitEntity* e) {
    if (!e) return;
    const auto same = [&](const auto& w) { return w.Get() == e; };
    if (std::any_of(ignoreHitEntities_.begin(), ignoreHitEntities_.end(), same)) return;
    if (std::any_of(affectedHitEntities.begin(), affectedHitEntities.end(), same)) return;
    affectedHitEntities.emplace_back(e);
}

void DamageOverTimeArea::RemoveEntity(HitEntity* e) {
    // Passing null is useful: it clears just the entries whose entity was destroyed.
    std::erase_if(affectedHitEntities, [&](const auto& w) { return !w || w.Get() == e; });
}

void DamageOverTimeArea::Activate() {
    const bool was = effectIsActive_;
    EffectGrowingArea::Activate();
    // Entities are gathered only on a real start; while the area runs, OnTriggerEnter adds them.
    if (was) return;
    for (const auto& w : affectedColliders)
        if (engine::Collider* c = w.Get()) AddEntity(c->gameObject().GetComponentInParent<HitEntity>());
}

void DamageOverTimeArea::Deactivate() {
    EffectGrowingArea::Deactivate();
    affectedHitEntities.clear();
}

void DamageOverTimeArea::OnTriggerEnter(engine::Collider& other) {
    EffectArea::OnTriggerEnter(other);
    if (effectIsActive_) AddEntity(other.gameObject().GetComponentInParent<HitEntity>());
}

void DamageOverTimeArea::OnTriggerExit(engine::Collider& other) {
    EffectArea::OnTriggerExit(other);
    RemoveEntity(other.gameObject().GetComponentInParent<HitEntity>());
}

void DamageOverTimeArea::Tick() {
    // Counted from the actual time of this tick, so a late tick pushes the following ones back
    // instead of being caught up.
    lastTicTime = engine::Time::Now();
    // A copy: a victim's death may change the list.
    const auto victims = affectedHitEntities;
    for (const auto& w : victims) {
        HitEntity* e = w.Get();
        // An entity returned to its pool inside the area is gone from it, even when it is taken
        // again elsewhere later.
        if (!e || !e->IsActiveAndEnabled()) {
            RemoveEntity(e);
            continue;
        }
        ++Weapons::CombatStats::Hits;
        // At the entity, so its hit effect shows where it stands.
        e->OnHit(DamageType, areaInitiator.Get(), DamagePerTic, e->transform().Position(), engine::Vec3(0.f), 0.f);
        if (e->Dead) RemoveEntity(e);
    }
}

void DamageOverTimeArea::FixedUpdate() {
    // This may end the area through the virtual Deactivate, which empties the entity list; the
    // flag is therefore tested again below and no tick falls on the step that ends it.
    EffectGrowingArea::FixedUpdate();
    // An entity that went back to its pool (no trigger exit comes then) leaves the list at once.
    std::erase_if(affectedHitEntities, [](const auto& w) { return !w || !w->IsActiveAndEnabled(); });
    // The initial lastTicTime lies far in the past, so the first tick comes on the first active
    // step. The time survives deactivation: an area restarted within TicPeriod of its last tick
    // waits out the remainder.
    if (effectIsActive_ && engine::Time::Now() - lastTicTime >= TicPeriod) Tick();
}

}  // namespace Game::Effects
