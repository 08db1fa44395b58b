/*
 * Passes colliders inside the volume on to the parent autopilot, with this sensor's side.
 */
#include "vehicles/CollisionTrigger.h"

#include "vehicles/Autopilot.h"

#include "engine/scene/GameObject.h"

namespace Game::Vehicle {

void CollisionTrigger::Awake() { autopilot_ = GetComponentInParent<Autopilot>(true); }

void CollisionTrigger::Update() {
    // An empty reference is looked up again, so an autopilot added later is found.
    if (!autopilot_) autopilot_ = GetComponentInParent<Autopilot>(true);
}

void CollisionTrigger::OnTriggerStay(engine::Collider& other) {
    if (Autopilot* a = autopilot_.Get()) a->OnSensorStay(other, SensorType);
}

}  // namespace Game::Vehicle
