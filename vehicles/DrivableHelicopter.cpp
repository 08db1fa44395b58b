/*
 * Keeps one rotor speed and derives the blades' rotation, the sound's pitch and the body's drag
 * from it at every fixed step. The speed is raised from outside through the setter; in here it is
 * only cleared by Init or run down while no controller is attached. Driving also borrows a gun
 * object from the pool, and getting out hands it back.
 */
#include "vehicles/DrivableHelicopter.h"

#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "vehicles/HelicopterController.h"
#include "vehicles/HelicopterGunController.h"

namespace Game::Vehicle {

void DrivableHelicopter::Awake() {
    DrivableVehicle::Awake();
    if (auto* blades = gameObject().GetComponentInChildren<engine::AudioSource>(true)) {
        bladesAudioSource = blades;
        blades->Stop();
    }
    // Read from the controller's template, so the limit is known before anyone has flown. Without
    // that component the default of 20 stands. FixedUpdate divides by it, so it must not be zero.
    if (engine::GameObject* templ = VehicleControllerPrefab.Get())
        if (auto* c = templ->GetComponent<HelicopterController>()) maxBladeRotateSpeed = c->MaxBladesRotateSpeed;
}

void DrivableHelicopter::Init() {
    DrivableVehicle::Init();
    bladesRotateSpeed = 0.f;
}

HelicopterController* DrivableHelicopter::Controller() const { return dynamic_cast<HelicopterController*>(controller()); }

// With no helicopter controller attached the machine counts as standing on the ground.
bool DrivableHelicopter::IsGrounded() {
    HelicopterController* c = Controller();
    return c ? c->IsGrounded() : true;
}

void DrivableHelicopter::Drive(Game::Character::HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    // The water test already runs from OnEnable. It is ended before a new one starts, so two never
    // poll side by side.
    StopAllRoutines();
    StartRoutine(DeepWaterTest());
    PoolManager* pool = PoolManager::FindInstance();
    if (engine::GameObject* templ = GunController.Get(); templ && pool)
        if (engine::GameObject* gun = pool->GetFromPool(templ)) {
            gun->transform().SetParent(&transform(), false);
            gun->transform().SetLocalPosition(engine::Vec3(0.f));
            gun->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
            gunControllerLocal = gun;
            if (auto* guns = gun->GetComponent<HelicopterGunController>()) {
                engine::Weak<HelicopterGunController> weak = guns;
                // The hook holds the gun weakly, so it does nothing if the component is gone by
                // the time the object goes back.
                pool->AddBeforeReturnEvent(gun, {this, "HelicopterGunDeInit", [weak](engine::GameObject*) {
                                                     if (HelicopterGunController* g = weak.Get()) g->DeInit();
                                                 }});
                guns->Init(this, driver);
            }
        }
}

void DrivableHelicopter::GetOut() {
    DrivableVehicle::GetOut();
    if (engine::GameObject* gun = gunControllerLocal.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(gun);
    gunControllerLocal.Reset();
}

void DrivableHelicopter::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    const float dt = float(engine::Time::FixedDeltaTime());
    // Loses one unit of speed per second: from 20 the rotors need 20 seconds to stand still.
    if (bladesRotateSpeed > 0.f && !controller()) bladesRotateSpeed = std::max(0.f, bladesRotateSpeed - dt);
    // The speed is an angle per fixed step, not per second, so another step length changes how
    // fast the blades appear to turn.
    if (engine::GameObject* big = BigBlade.Get())
        big->transform().SetLocalRotation(big->transform().LocalRotation() *
                                          engine::math::Euler(0.f, bladesRotateSpeed, 0.f));
    if (engine::GameObject* small = SmallBlade.Get())
        small->transform().SetLocalRotation(small->transform().LocalRotation() *
                                            engine::math::Euler(bladesRotateSpeed, 0.f, 0.f));
    if (engine::AudioSource* blades = bladesAudioSource.Get()) {
        if (bladesRotateSpeed > 0.f) {
            // At speed 5 of 20 the pitch is 0.25; at 0.5 it would be 0.025 and is held at 0.05.
            blades->pitch = std::max(0.05f, bladesRotateSpeed / maxBladeRotateSpeed);
            if (!blades->isPlaying()) blades->Play();
        } else if (blades->isPlaying()) {
            blades->Stop();
        }
    }
    if (engine::Rigidbody* body = MainRigidbody()) body->SetDrag(RigidbodyMaxDrag * bladesRotateSpeed / maxBladeRotateSpeed);
}

}  // namespace Game::Vehicle
