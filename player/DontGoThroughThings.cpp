/*
 * Casts a ray over the stretch the body covered since the last physics step, to catch colliders it
 * jumped across. Start takes the first position and time, and FixedUpdate compares against them
 * and then stores new ones, so Start has to run first. A solid hit pulls the body back along its
 * path and slows it, while a trigger only gets its enter callbacks.
 */
#include "player/DontGoThroughThings.h"

#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/AnimationController.h"

#include <algorithm>

namespace Game::Character {

namespace m = engine::math;

void DontGoThroughThings::Start() {
    myRigidbody = GetComponent<engine::Rigidbody>();
    myCollider = GetComponent<engine::Collider>();
    controller = GetComponent<CharacterController::AnimationController>();
    if (myCollider) {
        const engine::Vec3 e = myCollider->GetBounds().extents;
        minimumExtent = std::min({e.x, e.y, e.z});
    }
    // An extent of 0.3 with a skinWidth of 0.1 gives 0.27.
    partialExtent = minimumExtent * (1.f - skinWidth);
    SetPrevPostion();
    previousTime = engine::Time::FixedTime();
}

void DontGoThroughThings::SetPrevPostion() {
    previousPosition = (myRigidbody ? myRigidbody->Position() : transform().Position()) + offset;
}

void DontGoThroughThings::FixedUpdate() {
    if (!myRigidbody) return;
    const double now = engine::Time::FixedTime();
    const engine::Vec3 movement = myRigidbody->Position() + offset - previousPosition;
    const auto* c = controller.Get();
    const bool onGround = c && c->OnGround();
    const float length = m::Magnitude(movement);
    // A gap of 0.3 or more since the stored time skips the check. The length test keeps the
    // divisions by length below away from zero.
    if (!onGround && now - previousTime < minDeltaTime && length > 1e-6f) {
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(previousPosition, movement / length, &hit, length, layerMask)) {
            engine::Collider* other = hit.collider;
            if (!other) return;
            if (other->IsTrigger()) {
                if (myCollider)
                    for (engine::Component* r : other->gameObject().GetComponents<engine::Component>())
                        if (r->IsBehaviour()) r->OnTriggerEnter(*myCollider);
            } else {
                myRigidbody->SetPosition(hit.point - (movement / length) * partialExtent);
                // The cap keeps the direction: a fall of (0, -20, 0) becomes (0, -5, 0).
                myRigidbody->SetVelocity(m::ClampMagnitude(myRigidbody->Velocity(), 5.f));
            }
        }
    }
    previousTime = now;
    // Read after any correction, so the next ray starts from where the body was put.
    SetPrevPostion();
}

}  // namespace Game::Character
