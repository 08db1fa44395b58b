// Glide and super flight of the locomotion controller: the automatic glide of a fast fall with
// room below, and the flight the fly button toggles, with its speeds, sprint dive, the pitch cap
// near the ground, sliding along walls and skimming over water.
#include "player/AnimationController.h"

#include "camera/CameraManager.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "player/Human.h"
#include "player/Player.h"
#include "player/StatsList.h"
#include "player/SurfaceSensor.h"

#include <cmath>

namespace Game::Character::CharacterController {

namespace m = engine::math;
using engine::Vec3;

namespace {
constexpr float kRad2Deg = 57.29578f;

// Signed degrees of an Euler angle given in [0, 360).
float Signed(float deg) { return deg > 180.f ? deg - 360.f : deg; }

// The layer numbers are looked up once, on the first call, and kept for later collisions.
bool IsStaticLayer(int layer) {
    static const int simple = engine::Layers::NameToLayer("SimpleStaticObject");
    static const int complex = engine::Layers::NameToLayer("ComplexStaticObject");
    return layer == simple || layer == complex;
}
}  // namespace

// Brings the flight state in line with the player's wish. A glide is ended first, so its camera
// reset happens before the flight starts; a missing player counts as not wanting to fly and ends a
// running flight.
void AnimationController::ManageSuperFlying() {
    if (!UseSuperFly) return;
    const Player* p = player.Get();
    const bool wantsFlight = p && p->IsFlying();
    if (wantsFlight && gliding) SetGliding(false);
    if (wantsFlight && !isSuperFlying) StartSuperFlying();
    if (!wantsFlight && isSuperFlying) StopSuperFlying();
}

void AnimationController::StartSuperFlying() {
    if (rbody) rbody->SetDrag(1.f);
    if (Human* h = human.Get()) {
        if (RDCollInvulOnFly) h->SetRDCollInvul(true);
        if (RDExpInvulOnFly) h->SetRDExpInvul(true);
    }
    // The returned time must be stored: it is the new cooldown start if the buttons flipped, or
    // the old one if the cooldown was still running.
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    isSuperFlying = true;
    StartSuperFlyEvent();
}

void AnimationController::StopSuperFlying() {
    ResetDrag();
    // Collision exits are ignored outside flight, so a normal left here would still be set when
    // the next flight begins.
    collisionNormal = Vec3{0.f};
    resetNearWalls = true;
    if (Human* h = human.Get()) {
        if (RDCollInvulOnFly) h->SetRDCollInvul(false);
        if (RDExpInvulOnFly) h->SetRDExpInvul(false);
    }
    FlyInputsCDstart = SwitchButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    isSuperFlying = false;
    StopSuperFlyEvent();
    // Back on its feet: only the heading is kept.
    if (rbody) {
        const float yaw = m::EulerAngles(rbody->Rotation()).y;
        rbody->SetRotation(m::Euler(0.f, yaw, 0.f));
        transform().SetRotation(m::Euler(0.f, yaw, 0.f));
    }
    SetCapsuleToVertical();
}

// Switching off in mid-flight must clear the protection at once, because StopSuperFlying skips it
// when the flag is false. Switching on takes effect at the next flight start.
void AnimationController::SetCollisionInvulStatus(bool status) {
    RDCollInvulOnFly = status;
    if (!status && isSuperFlying)
        if (Human* h = human.Get()) h->SetRDCollInvul(false);
}

void AnimationController::SetExplosionInvulStatus(bool status) {
    RDExpInvulOnFly = status;
    if (!status && isSuperFlying)
        if (Human* h = human.Get()) h->SetRDExpInvul(false);
}

// Flips the active state of each live button unless the cooldown is running. With a start of 10
// and a cooldown of 2, a call at 11 changes nothing and returns 10, while a call at 12 flips them
// and returns 12.
double AnimationController::SwitchButtonsState(std::vector<engine::Weak<engine::GameObject>>& buttons,
                                               double cdStartTime, float cd) {
    const double now = engine::Time::Now();
    if (now < cdStartTime + cd) return cdStartTime;
    for (auto& b : buttons)
        if (engine::GameObject* go = b.Get()) go->SetActive(!go->ActiveSelf());
    return now;
}

void AnimationController::AutoResetButtonsState(std::vector<engine::Weak<engine::GameObject>>& buttons,
                                                double cdStartTime, float cd) {
    // The first button stands for the whole list: if it is gone or already active, nothing is
    // reset.
    if (buttons.empty() || !buttons.front() || buttons.front()->ActiveSelf()) return;
    if (engine::Time::Now() < cdStartTime + cd) return;
    for (auto& b : buttons)
        if (engine::GameObject* go = b.Get()) go->SetActive(true);
}

void AnimationController::SetCapsuleToVertical() {
    if (!capsule || capsule->Direction() == 1) return;
    capsule->SetDirection(1);
    capsule->SetCenter({0.f, 1.f, 0.f});
}

void AnimationController::SetCapsuleToHorizontal() {
    if (!capsule || capsule->Direction() == 2) return;
    capsule->SetDirection(2);
    capsule->SetCenter({0.f, 0.55f, 0.f});
}

void AnimationController::ResetCollisionNormal() {
    collisionNormal = Vec3{0.f};
    resetNearWalls = true;
}

// A glide in progress is not ended by this test. Otherwise the ray starts 0.1 above the feet so
// that ground right under them is still hit; with a minimum of 5, solid ground within 4.9 below
// refuses the glide. Triggers don't count.
bool AnimationController::EnoughHeightForGlide() const {
    if (gliding) return true;
    const Vec3 from = transform().Position() + Vec3{0.f, 0.1f, 0.f};
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, Vec3{0.f, -1.f, 0.f}, MinHeightForGlide, advancedSettings.GroundLayerMask))
        if (hit.collider && !hit.collider->IsTrigger()) return false;
    return true;
}

// The camera changes only on entering or leaving the glide, but each call with true sets the
// horizontal velocity again. The vertical part is left alone, so the fall goes on.
void AnimationController::SetGliding(bool setGliding) {
    if (setGliding) {
        if (!gliding) {
            if (CameraManager* cm = CameraManager::Instance()) cm->SetMode(Modes::Type::Fly, false);
            flyCameraEnabled = true;
            gliding = true;
        }
        Vec3 facing = rbody ? rbody->Rotation() * Vec3{0.f, 0.f, 1.f} : transform().Forward();
        facing.y = 0;
        if (m::SqrMagnitude(facing) > 1e-6f) facing = m::Normalized(facing);
        // The two speeds add up: with 5 and 10, a unit camMove along the facing gives 15, and one
        // against it gives -5.
        const Vec3 h = facing * superheroAirSpeed + input.camMove * superheroFastAirSpeed;
        velocity.x = h.x;
        velocity.z = h.z;
    } else if (gliding) {
        if (CameraManager* cm = CameraManager::Instance()) cm->ResetCameraMode();
        flyCameraEnabled = false;
        gliding = false;
    }
}

void AnimationController::OnCollisionEnter(const engine::Collision& collision) {
    if (!isSuperFlying || !collision.gameObject || !IsStaticLayer(collision.gameObject->Layer())) return;
    // The impulse gives the push direction of the whole contact. When it is too small to
    // normalise, the first contact's normal is used.
    if (m::SqrMagnitude(collision.impulse) > 1e-8f)
        collisionNormal = m::Normalized(collision.impulse);
    else if (!collision.contacts.empty())
        collisionNormal = collision.contacts.front().normal;
}

void AnimationController::OnCollisionExit(const engine::Collision& collision) {
    if (!isSuperFlying || !collision.gameObject || !IsStaticLayer(collision.gameObject->Layer())) return;
    collisionNormal = Vec3{0.f};
}

// Turns the look offset into a requested rotation, limits it near ground, water and walls, applies
// it to the transform and the body, and then sets the velocity from the stick. The rotation comes
// first because a sprint flies along the body's new forward axis.
void AnimationController::SuperFlyMovement(const Vec3& lookDelta) {
    if (!rbody) return;
    const float dt = static_cast<float>(engine::Time::DeltaTime());
    Vec3 c{0.f, 0.f, 1.f};
    if (engine::Camera* cam = engine::Camera::main()) c = cam->transform().Forward();
    SetUseGravity(false);
    flyNearWalls = m::SqrMagnitude(collisionNormal) > 0.f;
    // The request is used up by one step, which counts as near a wall even without a contact and
    // so keeps the body's current rotation.
    if (resetNearWalls) {
        flyNearWalls = true;
        resetNearWalls = false;
    }

    const Vec3 side = rbody->Rotation() * Vec3{1.f, 0.f, 0.f};
    const bool stickMoved = std::fabs(input.inputMove.y) >= 0.1f || std::fabs(input.inputMove.x) >= 0.1f;
    const bool aiming = input.attackState && input.attackState->Aim;
    engine::Quat request = engine::kIdentity;
    if (input.sprint) {
        // An offset of (0,1,1) gives 45 degrees, negated below because nose up is a negative
        // pitch. With smoothing and a step of 0.02 s only a fifth of it, 9 degrees, is applied.
        float p = std::atan2(lookDelta.y, lookDelta.z) * kRad2Deg;
        if (input.smoothAimRotation) p *= dt * 10.f;
        request = m::AngleAxis(-p, side);
    } else if (stickMoved || aiming) {
        float y = std::atan2(lookDelta.x, lookDelta.z) * kRad2Deg;
        if (input.smoothAimRotation) y *= dt * 10.f;
        request = m::AngleAxis(y, Vec3{0.f, 1.f, 0.f});
    }
    // The request is multiplied on the left because its axes are in world space. With no request
    // this gives back the current angles.
    const Vec3 target = m::EulerAngles(m::Normalize(request * rbody->Rotation()));
    float pitch = target.x;
    const float yaw = target.y;

    const Character::SurfaceSensor* sensor = SurfaceSensor.Get();
    const bool nearGround = AnimOnGround || (sensor && (sensor->AboveWater() || sensor->InWater()));
    if (nearGround) {
        // Pitch down is positive: no diving into the ground or the water.
        if (Signed(pitch) > MaxAngleNearTheGround) pitch = MaxAngleNearTheGround;
        if (c.y < 0.f && input.inputMove.y > 0.f) {
            c.y = 0.f;
            if (m::SqrMagnitude(c) > 1e-6f) c = m::Normalized(c);
        }
    }
    if (sensor && sensor->InWater()) {
        Vec3 p = rbody->Position();
        // Eases the body towards the surface, closing 4% of the gap in a step of 0.02 s, so it
        // doesn't jump there.
        p.y = m::Lerp(p.y, sensor->CurrWaterSurfaceHeight(), m::Clamp01(2.f * dt));
        rbody->SetPosition(p);
    }

    engine::Quat kept;
    if (flyNearWalls) {
        turnAnimMult = -1;
        kept = rbody->Rotation();
        if (m::Dot(c, collisionNormal) < 0.f && input.inputMove.y > 0.f) {
            // Removes the part of the direction that points into the wall. For c = (0.6,0,0.8) and
            // a normal of (0,0,-1), (0.6,0,0) remains and is normalised to (1,0,0). Flying
            // straight at the wall leaves zero, which is not normalised.
            c = c - collisionNormal * m::Dot(c, collisionNormal);
            if (m::SqrMagnitude(c) > 1e-6f) c = m::Normalized(c);
        }
    } else {
        turnAnimMult = 1;
        kept = m::Euler(pitch, yaw, 0.f);
    }

    float speed, strafeSpeed;
    if (input.sprint) {
        speed = superFlySprintSpeed;
        strafeSpeed = 0.f;
        transform().SetRotation(kept);
        SetCapsuleToHorizontal();
    } else {
        speed = input.inputMove.y >= 0.f ? superFlySpeed : superFlyBackwardsSpeed;
        strafeSpeed = superFlyStrafeSpeed;
        // Outside a sprint the body turns upright gradually, keeping only a heading; near a wall
        // that is its current heading, not the requested one.
        const engine::Quat level = m::Euler(0.f, flyNearWalls ? m::EulerAngles(kept).y : yaw, 0.f);
        transform().SetRotation(m::Slerp(transform().Rotation(), level, m::Clamp01(dt * FlyRotationLerpMult)));
        SetCapsuleToVertical();
    }
    rbody->SetRotation(transform().Rotation());

    // With the stick at rest the velocity is not set, so the body coasts and the drag set at
    // flight start slows it.
    if (stickMoved) {
        Vec3 v;
        if (!input.sprint) {
            Vec3 right{1.f, 0.f, 0.f};
            if (engine::Camera* cam = engine::Camera::main()) right = cam->transform().Right();
            v = c * forwardAmount * speed + right * strafeAmount * strafeSpeed;
        } else if (nearGround) {
            // Uses the camera direction, already levelled and freed of any push into a wall,
            // because the body's own forward axis may still point down by up to the pitch limit.
            v = c * forwardAmount * speed;
        } else {
            v = (rbody->Rotation() * Vec3{0.f, 0.f, 1.f}) * forwardAmount * speed;
        }
        rbody->SetVelocity(v);
    }
    metresFlown += m::Magnitude(rbody->Velocity()) * dt;
}

}  // namespace Game::Character::CharacterController
