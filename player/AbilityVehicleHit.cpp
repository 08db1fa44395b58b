/*
 * Acts by vehicle type: a car gets zero brake torque on its active wheels, a motorbike drops its
 * seated rider along its own up axis, and other types are left alone.
 */
#include "player/AbilityVehicleHit.h"

#include "engine/physics/WheelCollider.h"
#include "engine/scene/GameObject.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Character {

void KnockVehicle(Vehicle::DrivableVehicle& vehicle, HitEntity* hero) {
    switch (vehicle.GetVehicleType()) {
        case Vehicle::VehicleType::Car:
            for (engine::WheelCollider* w : vehicle.ActiveWheels())
                if (w) w->SetBrakeTorque(0.f);
            break;
        case Vehicle::VehicleType::Motorbike:
            vehicle.DropSeatedRider(hero, vehicle.transform().Up());
            break;
        default:
            break;
    }
}

}  // namespace Game::Character
