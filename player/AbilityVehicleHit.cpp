#include "player/AbilityVehicleHit.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/DummyDriver.h"

namespace Game::Character {

void KnockVehicle(Vehicle::DrivableVehicle& vehicle, HitEntity* hero) {
    switch (vehicle.GetVehicleType()) {
        case Vehicle::VehicleType::Car:
            for (engine::WheelCollider* w : vehicle.ActiveWheels())
                if (w) w->SetBrakeTorque(0.f);
            break;
        case Vehicle::VehicleType::Motorbike:
            if (auto* rider = vehicle.GetComponentInChildren<Vehicle::DummyDriver>();
                rider && rider->HaveDriver() && rider->DriverOnVehicle()) {
                vehicle.ConstraintsSetup(false);
                rider->InitOutOfVehicle(true, hero, true);
            }
            break;
        default:
            break;
    }
}

}  // namespace Game::Character
