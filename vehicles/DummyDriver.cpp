/*
 * Seats a pooled driver model in a vehicle, ties a damageable status to it, and later swaps the
 * model for a full character outside. InitDriver has to come first, since it records the model,
 * vehicle and status that the ways out rely on. There are two of these: the timed routine GetOut,
 * started through InitOutOfVehicle, and DropRagdoll, which throws the character at once. Both
 * carry the remaining health over, stop the vehicle, and hand the traffic driver, the seat objects
 * and finally this object back to the pool. A death in the seat leaves the body there and sets
 * DriverDead, which a later exit reads. The flag driverOnVehicle_ is the shared guard that keeps
 * an exit from starting twice.
 */
#include "vehicles/DummyDriver.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DriverStatus.h"
#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/SmartHumanoidAnimationController.h"
#include "combat/SmartHumanoidController.h"
#include "combat/SmartHumanoidWeaponController.h"
#include "core/PoolManager.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "vehicles/Autopilot.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/TrafficDriver.h"
#include "vehicles/TrafficManager.h"
#include "vehicles/VehicleSpecific.h"

#include <vector>

namespace Game::Vehicle {

// Poses one hierarchy like another by copying local position, rotation and scale, starting with
// the two roots themselves. Children are paired by name, not by index, so the two skeletons may
// order their bones differently.
void DummyDriver::CopyTransformRecurse(const engine::Transform& ideal, engine::Transform& model) {
    // Iterative: pairs of (ideal, model) still to copy.
    std::vector<std::pair<const engine::Transform*, engine::Transform*>> todo{{&ideal, &model}};
    while (!todo.empty()) {
        auto [i, m] = todo.back();
        todo.pop_back();
        m->SetLocalPositionAndRotation(i->LocalPosition(), i->LocalRotation());
        m->SetLocalScale(i->LocalScale());
        for (int c = 0; c < i->ChildCount(); ++c) {
            const engine::Transform* ic = i->GetChild(c);
            // A child without a namesake in the model is skipped with its whole branch. If the
            // ideal has hips/spine/head and the model lacks spine, hips is posed while spine and
            // head are never visited.
            if (engine::Transform* mc = m->Find(ic->gameObject().Name())) todo.emplace_back(ic, mc);
        }
    }
}

// Does nothing without a model prefab or a vehicle. The order matters: the model must exist before
// the status can hang on its hips, and the status before the vehicle can be told of its driver.
void DummyDriver::InitDriver(DrivableVehicle* vehicle) {
    if (!DriverModel || !vehicle) return;
    PoolManager* pool = PoolManager::Instance();
    driverOnVehicle_ = true;
    engine::GameObject* model =
        pool->GetFromPool(DriverModel.Get(), vehicle->transform().Position(), vehicle->transform().Rotation());
    if (!model) return;
    model->transform().SetParent(&transform());
    initedDriverModel_ = model;
    localDrivableVehicle_ = vehicle;
    const VehicleSpecific* interior = vehicle->VehicleSpecificPrefab.Get();
    // A status still held from before is kept and goes straight to the set-up below; a new one is
    // fetched just when there is none.
    if (!driverStatusGO_ && DriverVehStatusPrefab) {
        if (engine::GameObject* status = pool->GetFromPool(DriverVehStatusPrefab.Get())) {
            // The bone is looked up one level at a time, metarig and then hips. If either is
            // absent, the status hangs on the model's root.
            engine::Transform* hips = model->transform().Find("metarig");
            hips = hips ? hips->Find("hips") : nullptr;
            status->transform().SetParent(hips ? hips : &model->transform(), false);
            if (interior) {
                status->transform().SetLocalPosition(interior->DriverStatusPosition);
                status->transform().SetLocalRotation(engine::math::Euler(interior->DriverStatusRotation));
            }
            driverStatusGO_ = status;
            engine::Weak<DummyDriver> self(this);
            // A pooled object can outlive its use, so the weak reference alone would not show that
            // the status was handed back. Clearing it here makes the next InitDriver fetch a fresh
            // one.
            Game::Traffic::TrafficManager::BeforeReturn(status, this, "status gone", [self] {
                if (DummyDriver* d = self.Get()) d->driverStatusGO_ = nullptr;
            });
        }
    }
    if (engine::GameObject* status = driverStatusGO_.Get()) {
        DriverStatus = status->GetComponent<Game::Enemy::DriverStatus>();
        if (Game::Enemy::DriverStatus* ds = DriverStatus.Get()) {
            ds->Init(&gameObject(), vehicle->DriverIsVulnerable());
            // The vehicle keeps this pointer until DeInitDriver resets it, which is how others
            // find out who sits at the wheel.
            vehicle->CurrentDriver = ds;
            // A driver shot in the seat dies there.
            if (diedHandle_) ds->DiedEvent.Remove(diedHandle_);
            engine::Weak<DummyDriver> self(this);
            // The old subscription is dropped before this one is added, otherwise a reused status
            // would call the handler twice. A handle of 0 stands for no subscription. The flag
            // test inside ignores a death reported after the driver has begun to leave.
            diedHandle_ = ds->DiedEvent.Add([self] {
                if (DummyDriver* d = self.Get(); d && d->driverOnVehicle_) d->DriverDie();
            });
            // The vehicle hears of every hit on its driver (a rider is knocked off a bike by it).
            if (damageHandle_) ds->DamageEvent.Remove(damageHandle_);
            // Both ends are held weakly because the status may report a hit when the dummy or the
            // car no longer exists; such a hit is dropped.
            engine::Weak<DrivableVehicle> car(vehicle);
            damageHandle_ = ds->DamageEvent.Add([self, car](float damage, Game::Character::HitEntity* owner) {
                DummyDriver* d = self.Get();
                if (DrivableVehicle* v = car.Get(); v && d && d->driverOnVehicle_) v->OnDriverStatusDamageEvent(damage, owner);
            });
        }
    }
    engine::Weak<DummyDriver> self(this);
    // If this object is returned by someone else, without DeInitDriver, its status still goes back
    // with it. After a regular DeInitDriver the reference is already empty and nothing is returned
    // twice.
    Game::Traffic::TrafficManager::BeforeReturn(&gameObject(), this, "status back", [self] {
        DummyDriver* d = self.Get();
        if (!d) return;
        if (engine::GameObject* s = d->driverStatusGO_.Get()) PoolManager::Instance()->ReturnToPool(s);
    });
    // This object is reused, so a death from its previous use must not carry over to the new
    // driver.
    DriverDead = false;
    if (interior && interior->Skeleton) {
        CopyTransformRecurse(interior->Skeleton->transform(), model->transform());
    } else if (engine::GameObject* seat = vehicle->VehiclePoints.DriverPosition.Get()) {
        // Without a seat skeleton the model sits on the driver's place.
        model->transform().SetPositionAndRotation(seat->transform().Position(), seat->transform().Rotation());
    }
}

// Undoes InitDriver. It copes with parts that are already gone, since each reference is tested
// before use.
void DummyDriver::DeInitDriver() {
    PoolManager* pool = PoolManager::Instance();
    if (engine::GameObject* m = initedDriverModel_.Get()) {
        pool->ReturnToPool(m);
        initedDriverModel_ = nullptr;
    }
    // The handlers come off before the status is returned, so its next user does not inherit them.
    if (Game::Enemy::DriverStatus* ds = DriverStatus.Get()) {
        if (diedHandle_) ds->DiedEvent.Remove(diedHandle_);
        if (damageHandle_) ds->DamageEvent.Remove(damageHandle_);
    }
    diedHandle_ = 0;
    damageHandle_ = 0;
    if (engine::GameObject* s = driverStatusGO_.Get()) pool->ReturnToPool(s);
    // The vehicle is reset just when it still names this status as its driver; somebody who has
    // taken the place meanwhile is left alone. DriverStatus is not cleared above, so the
    // comparison still works after the status went back.
    if (DrivableVehicle* v = localDrivableVehicle_.Get())
        if (v->CurrentDriver.Get() == DriverStatus.Get()) v->ResetDriver();
    driverOnVehicle_ = false;
}

// The traffic driver is found among the vehicle's children, so this has to run while
// localDrivableVehicle_ still refers to the car.
void DummyDriver::DeInitTrafficDriver() {
    DrivableVehicle* v = localDrivableVehicle_.Get();
    if (!v) return;
    if (auto* t = v->GetComponentInChildren<Game::Traffic::TrafficDriver>()) PoolManager::Instance()->ReturnToPool(t);
}

// The body stays in the seat: the model takes the dead pose if the interior has one, and
// driverOnVehicle_ remains true. A later InitOutOfVehicle can therefore still take the corpse out.
void DummyDriver::DriverDie() {
    DrivableVehicle* v = localDrivableVehicle_.Get();
    if (v && initedDriverModel_)
        if (const VehicleSpecific* interior = v->VehicleSpecificPrefab.Get())
            if (interior->SkeletonDead)
                CopyTransformRecurse(interior->SkeletonDead->transform(), initedDriverModel_->transform());
    DriverDead = true;
    DeInitTrafficDriver();
    if (v) {
        if (auto* pilot = v->GetComponentInChildren<Autopilot>()) pilot->DropPassangers();
        v->StopVehicle();
    }
}

// Ignored when no model is seated or an exit has already cleared driverOnVehicle_, so repeated
// calls do not produce a second character.
void DummyDriver::InitOutOfVehicle(bool force, Game::Character::HitEntity* disturber, bool isReplaceOnRagdoll) {
    if (!initedDriverModel_ || !driverOnVehicle_) return;
    StartRoutine(GetOut(force, disturber, isReplaceOnRagdoll));
}

// Leaves at once, without a clip: the character appears exactly where the seated model is and
// falls along `direction`. This object is back in the pool when the call returns, so the caller
// should not go on using it.
void DummyDriver::DropRagdoll(Game::Character::HitEntity* disturber, const engine::Vec3& direction, bool canWakeUp,
                              bool isOnWater, float /*waterHight*/) {
    using Game::Enemy::BaseNPC;
    engine::GameObject* model = initedDriverModel_.Get();
    if (!model || !driverOnVehicle_) return;
    // Cleared before anything else, so a hit or death event raised during the swap is ignored by
    // the handlers from InitDriver.
    driverOnVehicle_ = false;
    ++Stats().thrown;
    DrivableVehicle* vehicle = localDrivableVehicle_.Get();
    PoolManager* pool = PoolManager::Instance();
    BaseNPC* npc = DriverNPC ? pool->GetFromPool<BaseNPC>(DriverNPC.Get(), model->transform().Position(),
                                                          model->transform().Rotation())
                             : nullptr;
    if (npc) {
        npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
        auto* status = npc->StatusNpc.Get();
        // The character goes on with what the driver had left: one shot down to 30 in the seat
        // lands with 30, not with full health.
        if (status && DriverStatus) status->Health.Current = DriverStatus->Health.Current;
        if (!DriverDead)
            if (auto* traffic = Game::Traffic::TrafficManager::TryInstance()) {
                // A living driver now counts as a pedestrian and holds a slot until the character
                // is returned, when the callback frees it. A corpse takes none.
                traffic->TakePedestrianSlot(npc);
                Game::Traffic::TrafficManager::BeforeReturn(&npc->gameObject(), this, "pedestrian slot", [] {
                    if (auto* t = Game::Traffic::TrafficManager::TryInstance()) t->FreePedestrianSlot();
                });
            }
        if (disturber) {
            try {
                npc->ChangeController(BaseNPC::NPCControllerType::Smart);
            } catch (const std::exception&) {
                // A character without a combat behaviour still falls.
            }
            if (status) status->OnStatusAlarm(disturber);
            if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(npc->CurrentController())) {
                smart->AddPersonalTarget(disturber);
                smart->InitBackToDummyLogic();
            }
            // For the player, throwing a driver who can get up again is reported as an attack on
            // that human, otherwise as a crime. The status is passed here, before DeInitDriver
            // gives it back.
            if (disturber->Faction == Game::Factions::Faction::Player)
                if (auto* f = Game::Factions::FactionsManager::TryInstance()) {
                    if (canWakeUp)
                        f->PlayerAttackHuman(DriverStatus.Get());
                    else
                        f->CommitedACrime();
                }
        }
        if (status) status->IsInWater = isOnWater;
        // The push acts over one physics step, as a force would.
        if (auto* humanoid = dynamic_cast<Game::Enemy::HumanoidStatusNPC*>(status))
            humanoid->ReplaceOnRagdoll(canWakeUp, direction * (DropForce * float(engine::Time::FixedDeltaTime())),
                                       Game::Character::DamageType::Bullet);
    }
    // The clean-up runs from the outside in: both DeInit calls read members of this object, so it
    // goes back to the pool last.
    if (vehicle) vehicle->StopVehicle();
    DeInitTrafficDriver();
    DeInitDriver();
    pool->ReturnToPool(&gameObject());
}

// Runs in three stages: fetch the character and start its clip, place it at the exit after the
// frame ends, then give it back its physics and behaviour once the clip is over. The disturber is
// held weakly because it may vanish during the waits.
engine::Routine DummyDriver::GetOut(bool force, engine::Weak<Game::Character::HitEntity> disturber,
                                   bool isReplaceOnRagdoll) {
    using Game::Enemy::BaseNPC;
    driverOnVehicle_ = false;
    DrivableVehicle* vehicle = localDrivableVehicle_.Get();
    PoolManager* pool = PoolManager::Instance();
    auto* traffic = Game::Traffic::TrafficManager::TryInstance();
    BaseNPC* npc = DriverNPC ? pool->GetFromPool<BaseNPC>(DriverNPC.Get(), transform().Position(), transform().Rotation())
                             : nullptr;
    // A copy, so that the clip, the exit point, the waiting time and the ending all follow the
    // same answer across the waits.
    const bool dead = DriverDead;
    engine::Weak<Game::Enemy::SmartHumanoidController> smartRef;
    // The colliders made triggers while the body plays its way out of the seat.
    std::vector<engine::Weak<engine::Collider>> freed;
    engine::Weak<engine::Rigidbody> bodyRef;
    if (npc) {
        npc_ = &npc->gameObject();
        if (!dead && traffic) {
            traffic->TakePedestrianSlot(npc);
            Game::Traffic::TrafficManager::BeforeReturn(&npc->gameObject(), this, "pedestrian slot", [] {
                if (auto* t = Game::Traffic::TrafficManager::TryInstance()) t->FreePedestrianSlot();
            });
        }
        try {
            if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(
                    npc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
                smart->InitBackToDummyLogic();
                smartRef = smart;
            }
        } catch (const std::exception&) {
            // A character without a combat behaviour still gets out.
        }
        // Out of the seat along its clip, through the door: it meets nothing on the way.
        for (engine::Collider* c : npc->gameObject().GetComponentsInChildren<engine::Collider>())
            if (!c->IsTrigger()) {
                // Colliders that were triggers already are not listed, so the end of the routine
                // does not turn them solid.
                c->SetIsTrigger(true);
                freed.emplace_back(c);
            }
        // A body that is already kinematic is not remembered and therefore stays kinematic
        // afterwards.
        if (auto* rb = npc->GetComponent<engine::Rigidbody>(); rb && !rb->IsKinematic()) {
            rb->SetIsKinematic(true);
            bodyRef = rb;
        }
        initedStatusNpc_ = npc->StatusNpc;
        if (vehicle) {
            // As a child of the car the character moves along with it if it is still rolling.
            npc->transform().SetParent(&vehicle->transform());
            // Whatever takes the car back meanwhile (despawn, explosion) takes the character too,
            // so it never stays in use inside a pooled car.
            engine::Weak<BaseNPC> npcRef(npc);
            engine::Weak<DrivableVehicle> carRef(vehicle);
            Game::Traffic::TrafficManager::BeforeReturn(&vehicle->gameObject(), this, "driver getting out",
                                                        [npcRef, carRef] {
                                                            BaseNPC* n = npcRef.Get();
                                                            DrivableVehicle* c = carRef.Get();
                                                            PoolManager* p = PoolManager::FindInstance();
                                                            // The callback may run long after the exit. The
                                                            // child test keeps a character that has already been
                                                            // detached from being taken away with the car.
                                                            if (n && c && p && p->IsInUse(&n->gameObject()) &&
                                                                n->transform().IsChildOf(c->transform()))
                                                                p->ReturnToPool(&n->gameObject());
                                                        });
        }
        if (auto* s = initedStatusNpc_.Get(); s && DriverStatus) s->Health.Current = DriverStatus->Health.Current;
        // Pulled out, stepping out, or falling out dead: the clip of the way out.
        if (auto* smart = smartRef.Get())
            if (auto* anim = smart->AnimationController.Get())
                anim->StartInCar(vehicle ? static_cast<int>(vehicle->GetVehicleType()) : 0, force, dead);
        ++Stats().gotOut;
        if (force) ++Stats().pulledOut;
    }
    co_await engine::EndOfFrame();

    // The behaviour waits while the clip plays: out of the seat at the exit point, 2 when pulled
    // out, else 0 for the living and 4 for the dead.
    if (auto* smart = smartRef.Get()) {
        // The weapon is hidden while the controller is still active; the last stage reverses the
        // order, activating first and then showing the weapon.
        if (auto* weapons = smart->WeaponController.Get()) weapons->HideWeapon();
        smart->gameObject().SetActive(false);
    }
    if (npc && vehicle && npc_) {
        const size_t exit = force ? 2u : dead ? 4u : 0u;
        const auto& exits = vehicle->VehiclePoints.EnterFromPositions;
        // The fallback is a spot 2 units to the vehicle's left, with the vehicle's own rotation.
        // With two entries in the list, a dead driver asks for index 4, 4 < 2 fails, and this spot
        // is used.
        const engine::Vec3 side = vehicle->transform().Position() - vehicle->transform().Right() * 2.f;
        engine::GameObject* point = exit < exits.size() ? exits[exit].Get() : nullptr;
        npc->transform().SetPositionAndRotation(point ? point->transform().Position() : side,
                                                point ? point->transform().Rotation() : vehicle->transform().Rotation());
    }
    // The seated figure goes now that the character has taken its place; kept longer, both would
    // be seen.
    if (engine::GameObject* m = initedDriverModel_.Get()) {
        pool->ReturnToPool(m);
        initedDriverModel_ = nullptr;
    }
    co_await engine::WaitSeconds(dead ? CorpseFallAnimationLength : force ? forceGetOutAnimationLength : getOutAnimationLength);

    // The car may have been taken back during the wait, and the character with it. In that case
    // this block is skipped, while the clean-up after it still runs.
    if (npc && npc_ && pool->IsInUse(npc_.Get())) {
        if (auto* smart = smartRef.Get()) {
            smart->gameObject().SetActive(true);
            if (auto* weapons = smart->WeaponController.Get()) weapons->ShowWeapon();
        }
        for (auto& c : freed)
            if (engine::Collider* col = c.Get()) col->SetIsTrigger(false);
        if (engine::Rigidbody* rb = bodyRef.Get()) rb->SetIsKinematic(false);
        // Detached before the ragdoll or the walk begins, so the character no longer follows the
        // car.
        npc->transform().SetParent(nullptr);
        auto* humanoid = dynamic_cast<Game::Enemy::HumanoidStatusNPC*>(initedStatusNpc_.Get());
        if (!dead) {
            npc->QuietControllerType = BaseNPC::NPCControllerType::Pedestrian;
            if (auto* smart = smartRef.Get()) smart->InitBackToDummyLogic();
            if (isReplaceOnRagdoll && humanoid) {
                // The push goes backwards from this object's facing. It is scaled by the physics
                // step: at 0.02 s it is DropForce * 0.02.
                humanoid->ReplaceOnRagdoll(true,
                                           -transform().Forward() * (DropForce * float(engine::Time::FixedDeltaTime())),
                                           Game::Character::DamageType::Bullet);
            } else {
                // Dropping the vertical part keeps the heading and stands the character upright on
                // a tilted car: a forward of (0.6, 0.5, 0.6) becomes (0.6, 0, 0.6).
                const engine::Vec3 f = npc->transform().Forward();
                npc->transform().SetRotation(engine::math::LookRotation(engine::Vec3(f.x, 0.f, f.z)));
            }
        } else if (humanoid) {
            // The first argument is false, so the corpse does not get up again.
            humanoid->ReplaceOnRagdoll(false, Game::Character::DamageType::Bullet);
        }
        if (Game::Character::HitEntity* d = disturber.Get()) {
            if (auto* s = initedStatusNpc_.Get()) s->OnStatusAlarm(d);
            if (auto* smart = dynamic_cast<Game::Enemy::SmartHumanoidController*>(npc->CurrentController()))
                smart->AddPersonalTarget(d);
            // Just a forced exit caused by the player counts as a crime; a driver who steps out
            // unforced is not reported.
            if (force && d->Faction == Game::Factions::Faction::Player)
                if (auto* f = Game::Factions::FactionsManager::TryInstance()) f->CommitedACrime();
        }
    }
    // Raised even when no character could be fetched, so listeners are not left waiting. They are
    // cleared straight away because this object will be reused and would otherwise call them for
    // another driver.
    DummyExitEvent();
    DummyExitEvent.Clear();
    if (vehicle) vehicle->StopVehicle();
    DeInitTrafficDriver();
    DeInitDriver();
    pool->ReturnToPool(&gameObject());
}

// One set of counters shared by all dummies, created on the first call; returning it by reference
// lets the exits count straight into it.
DummyDriver::RunStats& DummyDriver::Stats() {
    static RunStats s;
    return s;
}

}  // namespace Game::Vehicle
