/*
 * Adds to the common vehicle what a walking machine needs: an upright body while driven, a pooled
 * gun controller, and a tally of entries and ground covered. Drive locks the body and takes the
 * gun, GetOut undoes both, and DeInit gives back a gun that is still held. The tally is shared by
 * all mechs.
 */
#include "vehicles/DrivableMech.h"

#include "core/PoolManager.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "vehicles/MechAnimationController.h"
#include "vehicles/MechGunController.h"

#include <glm/geometric.hpp>

namespace Game::Mech {

DrivableMech::MechStats& DrivableMech::MechRunStats() {
    static MechStats stats;
    return stats;
}

void DrivableMech::Init() {
    DrivableVehicle::Init();
    // The base Init has just written a tensor worked out from the status box; this drops it for
    // the body's own.
    if (engine::Rigidbody* body = MainRigidbody()) body->ResetInertiaTensor();
    if (!AnimationController) AnimationController = GetComponent<MechAnimationController>();
    if (MechAnimationController* a = AnimationController.Get()) a->Park();
    lastWalkPosition_ = transform().Position();
}

void DrivableMech::DeInit() {
    DrivableVehicle::DeInit();
    ReturnGun();
    if (engine::Rigidbody* body = MainRigidbody()) body->ResetInertiaTensor();
}

void DrivableMech::Drive(Game::Character::HitEntity* driver) {
    // The base Drive does nothing when a controller is already attached and can fail to get one,
    // so an entry counts only if the controller appeared during this call.
    const bool wasDriven = controller() != nullptr;
    DrivableVehicle::Drive(driver);
    if (!wasDriven && controller()) ++MechRunStats().entered;
    if (engine::Rigidbody* body = MainRigidbody())
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ);
    lastWalkPosition_ = transform().Position();
    PoolManager* pool = PoolManager::FindInstance();
    // A gun already held is kept, so a repeated Drive does not take a second one.
    if (!GunControllerPrefab || gunControll_ || !pool) return;
    auto* gun = pool->GetFromPool<MechGunController>(GunControllerPrefab.Get());
    if (!gun) return;
    engine::Weak<MechGunController> weak = gun;
    pool->AddBeforeReturnEvent(&gun->gameObject(), {this, "MechGunDeInit", [weak](engine::GameObject*) {
                                                        if (MechGunController* g = weak.Get()) g->DeInit();
                                                    }});
    gun->transform().SetParent(&transform(), false);
    gun->transform().SetLocalPosition(engine::Vec3(0.f));
    gun->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
    gunControll_ = gun;
    gun->Init(this, driver);
}

void DrivableMech::GetOut() {
    DrivableVehicle::GetOut();
    if (engine::Rigidbody* body = MainRigidbody()) body->SetConstraints(engine::RigidbodyConstraints::None);
    ReturnGun();
}

// Reached from both GetOut and DeInit; the second call finds an empty handle and changes nothing.
void DrivableMech::ReturnGun() {
    if (MechGunController* gun = gunControll_.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&gun->gameObject());
    gunControll_.Reset();
}

void DrivableMech::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    // Walked ground only: a fall or a push while parked is not.
    engine::Vec3 p = transform().Position();
    if (controller()) {
        engine::Vec3 d = p - lastWalkPosition_;
        // Height is left out: a step from (0, 0, 0) to (3, 2, 4) counts as 5 metres.
        d.y = 0.f;
        MechRunStats().metresWalked += glm::length(d);
    }
    // Moved on even while parked, so a push without a driver is not added at the next entry.
    lastWalkPosition_ = p;
}

}  // namespace Game::Mech
