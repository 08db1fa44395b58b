/*
 * Gives the powers their damage. The laser and the flame cast a ray forward on their updates
 * through CastPastOwner, while a throw waits for its first accepted contact; all of them end in
 * PowerHit, which hands the damage to the victim and reports the attack. The Attack overloads only
 * write to the log, so a strike does not pass through them.
 */
#include "combat/PowerWeapon.h"

#include "combat/CombatStats.h"
#include "combat/EntityManager.h"
#include "combat/FactionsManager.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/HitEntity.h"

namespace Game::Weapons {

using Character::HitEntity;

void PowerWeapon::Attack(HitEntity*) {
    if (DebugLog) engine::Log::Info("owner");
}
void PowerWeapon::Attack(HitEntity*, HitEntity*) {
    if (DebugLog) engine::Log::Info("victim");
}
void PowerWeapon::Attack(HitEntity*, const engine::Vec3&) {
    if (DebugLog) engine::Log::Info("direction");
}

// A null victim is left out entirely: no count, no sound, no report. The owner is taken from
// player at every hit; if it is gone the damage is still dealt with a null owner, and only the
// alarm is skipped.
void PowerWeapon::PowerHit(HitEntity* victim, const engine::Vec3& hitPoint) {
    if (!victim) return;
    currentOwner = player;
    HitEntity* owner = currentOwner.Get();
    ++CombatStats::Hits;
    victim->OnHit(PowerDamageType(), owner, Damage, hitPoint, engine::Vec3(0.f), DefenceIgnorance);
    if (owner) Character::Extras::EntityManager::Instance()->OverallAlarm(owner, victim, hitPoint, PowerAlarmRange);
    PlayHitSound(hitPoint);
    if (auto* factions = Factions::FactionsManager::TryInstance()) factions->PlayerAttackHuman(victim);
}

// Returns whether something was struck and fills hit with it. Without an owner there is no body to
// look past, so a plain cast is enough.
bool PowerWeapon::CastPastOwner(const engine::Vec3& from, const engine::Vec3& direction, float length,
                                engine::RaycastHit& hit) const {
    const HitEntity* owner = player.Get();
    const engine::Ray ray{from, direction};
    if (!owner) return engine::Physics::Raycast(ray, &hit, length, layer, engine::QueryTriggerInteraction::Ignore);
    // The beam leaves from the hero's head: his own body is looked past, never hit.
    return engine::Physics::Raycast(ray, &hit, length, layer, engine::QueryTriggerInteraction::Ignore,
                                    [owner](const engine::Collider& c) {
                                        // A collider with no HitEntity above it gives null, which
                                        // differs from the owner, so walls and ground still stop
                                        // the beam.
                                        return c.gameObject().GetComponentInParent<HitEntity>() != owner;
                                    });
}

// --- EGA_Laser ---

void EGA_Laser::Start() {
    PowerWeapon::Start();
    if (!Laser) Laser = GetComponent<engine::LineRenderer>();
    effects_ = gameObject().GetComponentsInChildren<engine::ParticleSystem>(true);
    if (engine::GameObject* h = HitEffect.Get()) hit_ = h->GetComponentsInChildren<engine::ParticleSystem>(true);
    // When HitEffect is a child of the laser, its particles turn up in both lists. They are taken
    // out of effects_ so that a miss can stop the impact particles alone while the beam's own go
    // on.
    std::erase_if(effects_, [&](engine::ParticleSystem* p) { return std::find(hit_.begin(), hit_.end(), p) != hit_.end(); });
}

void EGA_Laser::Update() {
    engine::LineRenderer* line = Laser.Get();
    // Once DisablePrepare has set UpdateSaver, no ray is cast, so the beam neither moves nor deals
    // damage.
    if (!UpdateSaver) {
        const engine::Vec3 from = transform().Position();
        const engine::Vec3 dir = transform().Forward();
        engine::RaycastHit hit;
        engine::Vec3 end;
        if (CastPastOwner(from, dir, MaxLength, hit)) {
            end = hit.point;
            // Moved off the surface along its normal: a HitOffset of 0.1 puts the effect 0.1 in
            // front of the wall.
            if (engine::GameObject* h = HitEffect.Get()) h->transform().SetPosition(hit.point + hit.normal * HitOffset);
            for (auto* p : effects_)
                if (!p->isPlaying()) p->Play();
            for (auto* p : hit_)
                if (!p->isPlaying()) p->Play();
            // Grows with the visible beam: a MainTextureLength of 2 and a hit at distance 5 give
            // 10. A miss uses MaxLength instead.
            Length.x = MainTextureLength * hit.distance;
            Length.z = NoiseTextureLength * hit.distance;
            // Runs again on each update while the beam rests on the victim, so Damage is the
            // amount of one update, not of the whole contact.
            if (HitEntity* e = hit.collider ? hit.collider->gameObject().GetComponentInParent<HitEntity>() : nullptr)
                PowerHit(e, hit.point);
        } else {
            end = from + dir * MaxLength;
            if (engine::GameObject* h = HitEffect.Get()) h->transform().SetPosition(end);
            for (auto* p : hit_) p->Stop();
            Length.x = MainTextureLength * MaxLength;
            Length.z = NoiseTextureLength * MaxLength;
        }
        if (line) line->SetPositions({from, end});
    }
    // Comes after the end points are set, so a line that starts disabled is first shown in the
    // right place. LaserSaver lets this happen once; after that a line switched off by
    // DisablePrepare stays off.
    if (line && !line->Enabled() && !LaserSaver) {
        line->SetEnabled(true);
        LaserSaver = true;
    }
}

// Ends the beam but leaves the object in place, so its particles can fade before whoever holds it
// removes it.
void EGA_Laser::DisablePrepare() {
    if (engine::LineRenderer* line = Laser.Get()) line->SetEnabled(false);
    UpdateSaver = true;
    for (auto* p : effects_) p->Stop();
}

// --- FlameController ---

void FlameController::Update() {
    // Like the laser, it hits whatever entity the ray meets first, again on each update, but it
    // draws nothing itself.
    engine::RaycastHit hit;
    if (CastPastOwner(transform().Position(), transform().Forward(), MaxLength, hit))
        if (HitEntity* e = hit.collider ? hit.collider->gameObject().GetComponentInParent<HitEntity>() : nullptr)
            PowerHit(e, hit.point);
}

// --- throws ---

bool ThrowController::HitsLayer(int layerNumber) {
    namespace L = engine::PhysicsLayer;
    // Contact with any other layer is ignored and leaves the throw in flight.
    return layerNumber == L::Terrain || layerNumber == L::SimpleStaticObject ||
           layerNumber == L::ComplexStaticObject || layerNumber == L::Character;
}

void ThrowController::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) Touch(*collision.gameObject);
}

// Collisions and triggers both end here, and done_ lets only the first accepted contact count,
// even if both report the same one.
void ThrowController::Touch(engine::GameObject& other) {
    if (done_ || !HitsLayer(other.Layer())) return;
    HitEntity* e = other.GetComponentInParent<HitEntity>();
    // Touching the player does no damage but still uses up the throw, as a wall does. The tag is
    // looked for on the touched object and on the entity above it, since the collider may sit on
    // an untagged child. The hit point is the touched object's position, not the point of contact.
    if (e && !other.CompareTag("Player") && !e->gameObject().CompareTag("Player")) PowerHit(e, other.transform().Position());
    done_ = true;
    engine::World::Get().Destroy(&gameObject());
}

}  // namespace Game::Weapons

namespace Game::Weapons {
void ThrowController::OnTriggerEnter(engine::Collider& other) { Touch(other.gameObject()); }
void ThrowController::Start() {
    PowerWeapon::Start();
    // Each throw counts as one shot when it starts, whether or not it lands; PowerHit adds the hit
    // separately.
    ++CombatStats::Shots;
}
}  // namespace Game::Weapons
