/*
 * Holds a walker up by refilling a countdown whenever a sphere test in the physics step finds
 * something, while the frame update runs it down.
 */
#include "combat/DummyNPCSensor.h"

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"

namespace Game::Enemy {

void DummyNPCSensor::Awake() {
    if (LayerMask == 0)
        LayerMask = engine::Layers::Bit(engine::PhysicsLayer::Character) |
                    engine::Layers::Bit(engine::PhysicsLayer::BigDynamic);
}

void DummyNPCSensor::OnEnable() { Reset(); }

void DummyNPCSensor::Reset() {
    counter = 0.f;
    // Zero makes the first physics step after enabling look at once.
    untilCheck_ = 0.f;
}

bool DummyNPCSensor::Probe() {
    const engine::Transform& t = transform();
    // The offset turns with the body, so the sphere stays in front whichever way it faces.
    const engine::Vec3 centre = t.Position() + t.Rotation() * Offset;
    // The body's own capsule stays behind the sphere; triggers (sensors, pickups) hold nobody up.
    return engine::Physics::CheckSphere(centre, Radius, LayerMask, engine::QueryTriggerInteraction::Ignore);
}

void DummyNPCSensor::Update() {
    if (counter > 0.f) counter -= static_cast<float>(engine::Time::DeltaTime());
}

void DummyNPCSensor::FixedUpdate() {
    untilCheck_ -= static_cast<float>(engine::Time::FixedDeltaTime());
    if (untilCheck_ > 0.f) return;
    // With the default look every 0.5 s and a hold of 1 s, an obstacle that stays renews the hold
    // before it ends.
    untilCheck_ = CheckPeriod;
    if (Probe()) Touch();
}

}  // namespace Game::Enemy
