/*
 * Turns damage into smoke, fire and finally a wreck. OnHit lets the base apply the damage, then
 * picks the smoke stage from the health left; the critical stage starts a routine that feeds
 * further damage through OnHit until a repair or the return to the pool stops it. Death kills the
 * driver, spawns the wreck and the blast and hands the vehicle back to the pool, whose
 * before-return callback resets this status for its next use.
 */
#include "vehicles/VehicleStatus.h"

#include "camera/collision/CollisionMarkers.h"
#include "combat/DriverStatus.h"
#include "combat/EntityManager.h"
#include "combat/Explosion.h"
#include "combat/FactionsManager.h"
#include "combat/SparksHitEffect.h"
#include "core/PoolManager.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DestroyedCar.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/VehicleSpecific.h"

#include <cfenv>
#include <cmath>

namespace Game::Vehicle {

namespace {
// The smoke stages by the health fraction they start below, in order.
constexpr std::pair<float, VehicleStatus::SmokeState> kSmokeRates[] = {
    {0.75f, VehicleStatus::SmokeState::None},
    {0.5f, VehicleStatus::SmokeState::Low},
    {0.25f, VehicleStatus::SmokeState::Medium},
    {0.f, VehicleStatus::SmokeState::Critical},
};
constexpr float kExplosionLifetime = 3.f;

// A player still seated when the vehicle blows up is put beside it and killed.
void KillPlayerInside(DrivableVehicle& root) {
    for (auto* entity : root.gameObject().GetComponentsInChildren<Game::Character::HitEntity>(true)) {
        if (!entity->gameObject().CompareTag("Player")) continue;
        // Detached first, so the player is no longer a child of the vehicle when that goes back to
        // the pool.
        entity->transform().SetParent(nullptr, true);
        // One right vector to the left: with right at (1, 0, 0), a player at (10, 0, 0) lands at
        // (9, 0, 0).
        entity->transform().SetPosition(entity->transform().Position() - root.transform().Right());
        entity->Die();
        return;
    }
}
}  // namespace

float VehicleStatus::HealthProcent() const {
    // Avoids dividing by zero; a status with no maximum reads as empty.
    if (Health.Max <= 0.f) return 0.f;
    double p = double(Health.Current) / double(Health.Max);
    // Ties go to the even tenth (0.25 reads 0.2, 0.75 reads 0.8).
    return float(std::nearbyint(p * 10.0) / 10.0);
}

Game::Character::HitEntity* VehicleStatus::GetVehicleDriver() const {
    const auto* vehicle = GetComponentInParent<DrivableVehicle>(true);
    return vehicle ? vehicle->CurrentDriver.Get() : nullptr;
}

// Passes false, so the health is left as it stands and the smoke is not redrawn.
void VehicleStatus::Start() { Initialization(false); }

// Fills both root references together. With no vehicle above they stay empty and the next call
// searches again.
void VehicleStatus::ResolveRoot() {
    if (rootDrivableVehicle) return;
    if (auto* v = GetComponentInParent<DrivableVehicle>(true)) {
        rootDrivableVehicle = v;
        rootObject = &v->gameObject();
    }
}

void VehicleStatus::OnEnable() {
    ResolveRoot();
    engine::GameObject* root = rootObject.Get();
    PoolManager* pool = PoolManager::FindInstance();
    if (!root || !pool) return;
    // The next use of the pooled vehicle starts alive and unharmed.
    engine::Weak<VehicleStatus> self = this;
    pool->AddBeforeReturnEvent(root, {this, "Revive", [self](engine::GameObject*) {
                                          VehicleStatus* s = self.Get();
                                          if (!s) return;
                                          // The burn loop has no end of its own and would go on
                                          // damaging the revived vehicle.
                                          if (s->burning) s->StopRoutine(s->burning);
                                          s->Dead = false;
                                          s->burned = false;
                                          // Refilled before UpdateSmokeState, which reads the
                                          // health to choose the stage.
                                          s->Health.Setup();
                                          Game::Character::Extras::EntityManager::Instance()->Register(s);
                                          s->UpdateSmokeState();
                                      }});
}

void VehicleStatus::Initialization(bool setUpHealth) {
    HitEntity::Initialization(false);
    if (setUpHealth) {
        Health.Setup();
        UpdateSmokeState();
    }
    Dead = false;
    if (!MainCollider) MainCollider = GetComponent<engine::Collider>();
}

// Returns the first stage whose rate lies strictly below `p`, so the descending order of the table
// matters. Health of 50% reads 0.5, which is not above 0.5 but is above 0.25, giving Medium; 25%
// reads 0.2 and gives Critical. At zero no rate matches and the current stage is kept.
VehicleStatus::SmokeState VehicleStatus::CalculateSmokeState(float p) const {
    for (const auto& [rate, state] : kSmokeRates)
        if (rate < p) return state;
    return currentSmokeState;
}

// Stops the particles before their object goes back to the pool, and drops the references so a
// second call does nothing.
void VehicleStatus::ReturnSmoke() {
    for (auto& ps : currentSmokeParticleSystems)
        if (engine::ParticleSystem* s = ps.Get()) s->Stop();
    currentSmokeParticleSystems.clear();
    if (engine::GameObject* smoke = currentSmoke.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(smoke);
    currentSmoke.Reset();
}

void VehicleStatus::UpdateSmokeState() {
    engine::GameObject* point = SmokePoint.Get();
    // The stage is stored after this check, so without a smoke point it is not advanced here and
    // OnHit gets no Critical stage to ignite on.
    if (!point) return;
    SmokeState next = CalculateSmokeState(HealthProcent());
    // An unchanged stage keeps its running smoke instead of fetching a new one on each hit.
    if (next == currentSmokeState) return;
    currentSmokeState = next;
    ReturnSmoke();
    engine::GameObject* templ = nullptr;
    for (const Smoke& s : CarSmokes)
        if (s.SmokeState == next) {
            templ = s.SmokeParticle.Get();
            break;
        }
    PoolManager* pool = PoolManager::FindInstance();
    // A stage without a template leaves the vehicle with no smoke, as the old one is already
    // returned.
    if (!templ || !pool) return;
    engine::GameObject* smoke = pool->GetFromPool(templ);
    if (!smoke) return;
    smoke->transform().SetParent(&point->transform(), false);
    smoke->transform().SetLocalPosition(engine::Vec3(0.f));
    smoke->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    currentSmoke = smoke;
    for (engine::ParticleSystem* ps : smoke->GetComponentsInChildren<engine::ParticleSystem>()) {
        ps->Play();
        currentSmokeParticleSystems.emplace_back(ps);
    }
}

void VehicleStatus::OnHit(Game::Character::DamageType damageType, Game::Character::HitEntity* owner, float damage,
                          const engine::Vec3& hitPos, const engine::Vec3& hitVector, float defenceReduction) {
    ResolveRoot();
    DrivableVehicle* root = rootDrivableVehicle.Get();
    // Asked before the damage is applied, so the answer does not depend on what the hit does to
    // the vehicle.
    const bool isPlayers = root && Game::Character::PlayerInteractionsManager::IsPlayersVehicle(root);
    HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
    if (isPlayers) {
        // For a transformer player the damage counts, but this hit neither updates the smoke nor
        // starts a fire.
        if (Game::Character::PlayerInteractionsManager::PlayerIsTransformer()) return;
        UpdateSmokeState();
        if (currentSmokeState == SmokeState::Critical) IgniteCar();
        return;
    }
    UpdateSmokeState();
    if (currentSmokeState == SmokeState::Critical) IgniteCar();
    if (Game::Character::PlayerInteractionsManager::IsPlayer(owner)) WorsenRelations();
}

// Only an occupied vehicle matters here: the attack is reported against its driver, not the
// vehicle.
void VehicleStatus::WorsenRelations() {
    DrivableVehicle* root = rootDrivableVehicle.Get();
    if (!root || !root->CurrentDriver) return;
    if (auto* factions = Game::Factions::FactionsManager::TryInstance())
        factions->PlayerAttackHuman(root->CurrentDriver.Get());
}

void VehicleStatus::SpecifficEffect(const engine::Vec3& hitPos) {
    if (auto* sparks = Game::Character::Extras::SparksHitEffect::Instance()) sparks->Emit(hitPos);
}

void VehicleStatus::IgniteCar() {
    if (!gameObject().ActiveInHierarchy() || burned) return;
    // Set before the routine starts, because CarBurned calls OnHit, which comes back here at the
    // critical stage; the flag keeps it to one fire.
    burned = true;
    if (DrivableVehicle* root = rootDrivableVehicle.Get())
        if (VehicleController* c = root->controller()) c->DisableEngine();
    burning = StartRoutine(CarBurned());
}

// Deals 10 damage at once and again each second, with no owner to credit. If the base takes it in
// full, 35 health goes 25, 15, 5 and is used up on the fourth tick. Repair or the Revive callback
// ends the loop.
engine::Routine VehicleStatus::CarBurned() {
    while (true) {
        OnHit(Game::Character::DamageType::Instant, nullptr, 10.f, transform().Position(), transform().Up(), 0.f);
        co_await engine::WaitSeconds(1.0);
    }
}

void VehicleStatus::Repair(float amount) {
    Health.Change(amount);
    UpdateSmokeState();
    // A repair of any amount puts the fire out, even if the health is still critical; a later hit
    // can ignite it again.
    if (burned) {
        if (DrivableVehicle* root = rootDrivableVehicle.Get())
            if (VehicleController* c = root->controller()) c->EnableEngine();
        // Ends every routine on this component, not just the burning one.
        StopAllRoutines();
        burned = false;
    }
}

void VehicleStatus::SetCameraIgnoreCollision() {
    auto add = [this](engine::GameObject& go) {
        if (auto* c = go.AddComponent<Game::Character::IgnoreCollision>()) ignoreCollisionsInstance.emplace_back(c);
    };
    add(gameObject());
    for (auto& c : AdditionalColliders)
        if (engine::Collider* col = c.Get()) add(col->gameObject());
    ResolveRoot();
    PoolManager* pool = PoolManager::FindInstance();
    if (engine::GameObject* root = rootObject.Get(); root && pool) {
        engine::Weak<VehicleStatus> self = this;
        // Works on the kept list, so a status already cleaned up on leaving is left alone.
        pool->AddBeforeReturnEvent(root, {this, "RemoveCameraIgnore", [self](engine::GameObject*) {
                                              if (VehicleStatus* s = self.Get()) s->RemoveCameraIgnoreCollision();
                                          }});
    }
}

// Destroys only the markers added by SetCameraIgnoreCollision. Clearing the list lets it run both
// on leaving and on the return to the pool.
void VehicleStatus::RemoveCameraIgnoreCollision() {
    for (auto& c : ignoreCollisionsInstance)
        if (auto* comp = c.Get()) engine::World::Get().Destroy(comp);
    ignoreCollisionsInstance.clear();
}

void VehicleStatus::OnDie(Game::Character::DamageType) { OnDieAction(false); }

void VehicleStatus::OnDieAction(bool /*notDie*/) {
    ResolveRoot();
    DrivableVehicle* root = rootDrivableVehicle.Get();
    if (root && root->CurrentDriver) {
        Game::Enemy::DriverStatus* driver = root->CurrentDriver.Get();
        // Copied before Die, so the driver's death has the same last attacker as the vehicle's.
        driver->LastHitOwner = LastHitOwner;
        if (Game::Character::PlayerInteractionsManager::IsPlayer(LastHitOwner.Get()))
            if (auto* factions = Game::Factions::FactionsManager::TryInstance()) factions->CommitedACrime();
        driver->Die(LastHitOwner.Get());
    }
    HitEntity::OnDie(Game::Character::DamageType::Energy);
    engine::GameObject* wreckTemplate = DestroyReplace.Get();
    engine::GameObject* explosionTemplate = Explosion.Get();
    PoolManager* pool = PoolManager::FindInstance();
    // If one of these is missing, death stops here: no wreck, no blast, and the vehicle is not
    // returned to the pool.
    if (!wreckTemplate || !explosionTemplate || !pool || !root) return;

    const engine::Vec3 at = root->transform().Position();
    engine::GameObject* wreck = pool->GetFromPool(wreckTemplate, at + DestroyOffset, root->transform().Rotation());
    if (wreck) {
        if (auto* body = wreck->GetComponent<engine::Rigidbody>()) {
            body->AddForce(engine::Vec3(0.f, 1.f, 0.f) * DeadVelocity);
            // Adds a push along the last hit: damage 40 along (1, 0, 0) gives (40, 0, 0).
            body->AddForce(LastHitVector * LastDamage);
            using engine::Random;
            // Each axis draws its own spin, between -250000 and 250000.
            body->AddTorque(engine::Vec3(Random::Range(-DeadVelocity, DeadVelocity),
                                         Random::Range(-DeadVelocity, DeadVelocity),
                                         Random::Range(-DeadVelocity, DeadVelocity)));
        }
        destroyedObject = wreck;
        ++DrivableVehicle::RunStats().wrecks;
        // A DestroyedCar handles its own delayed removal; a plain wreck is given to the pool with
        // the same delay.
        if (auto* dc = wreck->GetComponent<DestroyedCar>()) {
            dc->Init();
            dc->DeInitWithDelay(ReplacementDestroyTime);
        } else {
            pool->ReturnToPoolWithDelay(wreck, ReplacementDestroyTime);
        }
    }
    if (engine::GameObject* blast = pool->GetFromPool(explosionTemplate, at)) {
        // The blast spares the wreck and the status itself; a plain effect goes back by time.
        if (auto* explosion = blast->GetComponent<Game::Effects::Explosion>())
            explosion->Init(LastHitOwner.Get(), {wreck, &gameObject()});
        else
            pool->ReturnToPoolWithDelay(blast, kExplosionLifetime);
    }
    // Comes last, since it gives the vehicle back while the steps above still need its pose and
    // the last hit.
    DeInitOnExplosion();
}

void VehicleStatus::DeInitOnExplosion() {
    DrivableVehicle* root = rootDrivableVehicle.Get();
    if (!root) return;
    root->GetOut();
    root->DeInit();
    PoolManager* pool = PoolManager::FindInstance();
    // Only a CarSpecific interior is returned separately here; another kind is left where it is.
    if (pool)
        if (auto* interior = root->GetComponentInChildren<VehicleSpecific>(true); dynamic_cast<CarSpecific*>(interior))
            pool->ReturnToPool(&interior->gameObject());
    ReturnSmoke();
    currentSmokeState = CalculateSmokeState(HealthProcent());
    // Must precede the return below, as it looks for the player among the vehicle's children.
    KillPlayerInside(*root);
    // The final step, because returning the root triggers Revive, which resets the health and
    // flags of this status.
    if (pool) pool->ReturnToPool(&root->gameObject());
}

}  // namespace Game::Vehicle
