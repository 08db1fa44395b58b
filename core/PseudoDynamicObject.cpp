/*
 * Turns a resting prop into a physics body and back. A hard enough collision, or a direct call to
 * ReplaceOnDynamic, stops the animation, adds a body and starts a routine that limits its speed
 * for a few seconds. OnDisable undoes this once the object is inactive, using the pose saved in
 * Awake. alreadyDynamic_ keeps the switch from happening twice, and body_ is a weak reference, so
 * it is checked before use.
 */
#include "core/PseudoDynamicObject.h"

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Operations.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

void PseudoDynamicObject::Awake() {
    initialPosition_ = transform().Position();
    initialRotation_ = transform().Rotation();
    // A concave mesh cannot carry a body.
    for (engine::MeshCollider* mesh : gameObject().GetComponents<engine::MeshCollider>()) mesh->SetConvex(true);
}

// Does nothing for props not marked isAnimated or without an Animation among their children, so
// callers need not check.
void PseudoDynamicObject::SetAnimationPlaying(bool playing) {
    if (!isAnimated) return;
    engine::Animation* clip = GetComponentInChildren<engine::Animation>(true);
    if (!clip) return;
    if (playing)
        clip->Play();
    else
        clip->Stop();
}

void PseudoDynamicObject::OnCollisionEnter(const engine::Collision& collision) {
    if (alreadyDynamic_ || !collision.rigidbody) return;
    float impulse = glm::length(collision.impulse);
    if (IsDebug) engine::Log::Info("PDO collision impule = {}", impulse);
    // An impulse equal to StayImpulse already loosens the prop; only smaller ones leave it
    // standing.
    if (impulse < StayImpulse) return;
    SetAnimationPlaying(false);
    // The hitter keeps its speed instead of being stopped by the static prop: the relative
    // velocity against this resting prop is the hitter's own velocity before the contact.
    collision.rigidbody->SetVelocity(collision.relativeVelocity);
    ReplaceOnDynamic(engine::Vec3(0.f), engine::Vec3(0.f));
}

// Later calls skip the setup and just push the body that exists, so several forces can add up on
// one prop.
void PseudoDynamicObject::ReplaceOnDynamic(const engine::Vec3& force, const engine::Vec3& torque) {
    SetAnimationPlaying(false);
    if (!alreadyDynamic_) {
        alreadyDynamic_ = true;
        engine::Rigidbody* rb = gameObject().GetComponent<engine::Rigidbody>();
        // A body already on the object is reused, and its mass is overwritten below.
        if (!rb) rb = gameObject().AddComponent<engine::Rigidbody>();
        if (!rb) return;
        body_ = rb;
        rb->SetMass(static_cast<float>(BodyMass));
        if (gameObject().ActiveInHierarchy()) StartRoutine(ClampRigidbodySpeed(RigidbodyClampSpeedPeriod));
    }
    if (engine::Rigidbody* rb = body_.Get()) {
        rb->AddForce(force, engine::ForceMode::Impulse);
        rb->AddTorque(torque, engine::ForceMode::Impulse);
    }
}

engine::Routine PseudoDynamicObject::ClampRigidbodySpeed(float seconds) {
    float remaining = seconds;
    while (remaining > 0.f) {
        co_await engine::EndOfFrame();
        // Time is counted before the checks below, so the loop still ends when the body is gone.
        remaining -= static_cast<float>(engine::Time::DeltaTime());
        engine::Rigidbody* rb = body_.Get();
        if (!alreadyDynamic_ || !rb) continue;
        engine::Vec3 v = rb->Velocity();
        float speed = glm::length(v);
        // Scales the vector, so the direction is kept: at speed 100 with a limit of 75, the factor
        // is 0.75.
        if (speed > MaxVelocity) rb->SetVelocity(v * (MaxVelocity / speed));
    }
}

void PseudoDynamicObject::OnDisable() {
    // Only when the sector switches the object off, not when this component is disabled.
    if (gameObject().ActiveInHierarchy() || !alreadyDynamic_) return;
    // The body goes before the pose is restored, so the prop is static again when it is put back.
    if (engine::Rigidbody* rb = body_.Get()) engine::World::Get().DestroyImmediate(rb);
    body_.Reset();
    // Cleared so that a later hit can loosen the prop again.
    alreadyDynamic_ = false;
    transform().SetPositionAndRotation(initialPosition_, initialRotation_);
    SetAnimationPlaying(true);
    StopAllRoutines();
}
