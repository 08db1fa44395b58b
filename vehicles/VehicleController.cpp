/*
 * Runs the player's side of a vehicle between Init and DeInit. Init puts a pooled interior under
 * this object, switches controls and camera to the vehicle and starts the engine sound; DeInit
 * stops the sound, returns the interior and drops the references. In between, FixedUpdate updates
 * the player's health and watches for deep water, with the drowning flag remembering the state so
 * that leaving the water is handled once. IsInitialized opens and closes that stepping.
 */
#include "vehicles/VehicleController.h"

#include "camera/CameraManager.h"
#include "core/PoolManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "hud/Controls.h"
#include "hud/DangerIndicator.h"
#include "player/HitEntity.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/CarSpecific.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleSound.h"
#include "vehicles/VehicleSpecific.h"
#include "vehicles/VehicleStatus.h"

namespace Game::Vehicle {

void VehicleController::Init(DrivableVehicle* vehicle) {
    Vehicle = vehicle;
    if (!vehicle) return;
    PoolManager* pool = PoolManager::FindInstance();
    // The interior is optional: without a prefab or a pool the vehicle is still set up, just with
    // no interior object or body colour change.
    if (VehicleSpecific* templ = vehicle->VehicleSpecificPrefab.Get(); templ && pool)
        if (auto* interior = pool->GetFromPool<VehicleSpecific>(templ)) {
            interior->transform().SetParent(&transform(), false);
            interior->transform().SetLocalPosition(engine::Vec3(0.f));
            interior->transform().SetLocalRotation(engine::Quat(1.f, 0.f, 0.f, 0.f));
            vehicleSpecific = interior;
            if (auto* car = dynamic_cast<CarSpecific*>(interior)) vehicle->ChangeBodyColor(car->BodyRenderers);
        }
    MainRigidbody = vehicle->MainRigidbody();
    // Read before ApplyCenterOfMass below, so the field holds the value the body had before this
    // controller changed it.
    if (engine::Rigidbody* body = MainRigidbody.Get()) primordialCenterOfMass = body->CenterOfMass();
    Game::GlobalComponent::Controls::SetControlsByVehicle(GetVehicleType());
    SetCameraFollowTarget(vehicle);
    if (auto* access = Game::Character::PlayerInteractionsManager::Instance()) player = access->PlayerEntity();
    vehicle->ApplyCenterOfMass(vehicle->VehiclePoints.CenterOfMass.Get());
    // The interior's first engine clip, when the list indexed has one.
    if (engine::AudioSource* engineSource = EngineAudioSource.Get()) {
        // The clip is read from the prefab, not from the pooled interior, so the sound does not
        // depend on an interior having been created.
        auto* carInterior = dynamic_cast<CarSpecific*>(vehicle->VehicleSpecificPrefab.Get());
        if (carInterior && !carInterior->EngineSounds.empty() && carInterior->EngineSounds.front()) {
            engineSource->SetClip(carInterior->EngineSounds.front());
            engineSource->loop = true;
            engineSource->Play();
        }
    }
    engineEnabled = true;
    drowning = false;
    IsInitialized = true;
}

void VehicleController::DeInit(std::function<void()> finished) {
    // Cleared first, so FixedUpdate does nothing from here on.
    IsInitialized = false;
    if (engine::AudioSource* s = EngineAudioSource.Get()) {
        s->Stop();
        s->SetClip(nullptr);
    }
    // The banner is taken down only if this controller was showing the drowning state; leaving it
    // to FixedUpdate would not work, as that no longer runs.
    if (drowning)
        if (auto* banner = Game::UI::DangerIndicator::Instance()) banner->Deactivate();
    drowning = false;
    MainRigidbody.Reset();
    Vehicle.Reset();
    if (VehicleSpecific* interior = vehicleSpecific.Get())
        if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(&interior->gameObject());
    vehicleSpecific.Reset();
    player.Reset();
    // Called last, when the references are already cleared and the interior has been handed back,
    // so the callback may start a new Init.
    if (finished) finished();
}

void VehicleController::SetCameraFollowTarget(DrivableVehicle* vehicle) {
    using Game::Character::CameraManager;
    CameraManager* cameras = CameraManager::Instance();
    // Without a camera manager or a vehicle the camera stays as it was.
    if (!cameras || !vehicle) return;
    // The mode of the vehicle's kind when the scene has one, else the one running follows it.
    if (cameras->GetCameraModeByType(CameraModeType)) cameras->SetMode(CameraModeType);
    cameras->SetCameraTarget(&vehicle->gameObject());
    if (auto* mode = cameras->GetCurrentCameraMode()) mode->SetCameraConfigMode(ConfigName);
}

void VehicleController::FixedUpdate() {
    if (!IsInitialized) return;
    // Comes before the vehicle check, so the player's health keeps updating even if the vehicle
    // has disappeared.
    if (Game::Character::HitEntity* p = player.Get()) p->Health.DoFixedUpdate();
    DrivableVehicle* vehicle = Vehicle.Get();
    if (!vehicle) return;
    // Both conditions must hold, so shallow water does not count. While they do, Drowning and the
    // banner call repeat on every fixed step.
    if (vehicle->InWater() && vehicle->DeepInWater) {
        Drowning();
        drowning = true;
        if (player)
            if (auto* banner = Game::UI::DangerIndicator::Instance()) banner->Activate(kDrowningMessage);
    } else if (drowning) {
        // Out of the water the engine runs again, unless the vehicle is on fire.
        drowning = false;
        VehicleStatus* status = vehicle->GetVehicleStatus();
        // A vehicle without a status counts as not burned, so its engine is switched on.
        if (!status || !status->Burned()) EnableEngine();
        if (auto* banner = Game::UI::DangerIndicator::Instance()) banner->Deactivate();
    }
}

}  // namespace Game::Vehicle
