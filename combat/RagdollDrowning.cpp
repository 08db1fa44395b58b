/*
 * Holds a ragdoll's hips near the water surface, one physics step at a time, for as long as the
 * player has it in sight. Init supplies the hips and the water height and starts the floating; the
 * first step out of sight stops it and puts the whole ragdoll away.
 */
#include "combat/RagdollDrowning.h"

#include "combat/RagdollWakeUper.h"
#include "core/PoolManager.h"
#include "engine/math/Scalar.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "player/PlayerManager.h"

#include <algorithm>

namespace Game::Enemy {

using engine::Vec3;

void RagdollDrowning::Init(engine::Transform* hips, float hight) {
    isInit_ = true;
    waterHight_ = hight;
    hips_ = hips ? hips->gameObject().GetComponent<engine::Rigidbody>() : nullptr;
    if (engine::Rigidbody* rb = hips_.Get()) rb->SetVelocity(Vec3{0.f});
}

void RagdollDrowning::FixedUpdate() {
    if (!isInit_) return;
    auto* players = Game::Character::CharacterController::PlayerManager::Instance();
    if (players && players->OnPlayerSignline(&gameObject())) {
        engine::Rigidbody* rb = hips_.Get();
        if (!rb) return;
        // The push grows with depth and turns downward above the surface: half a unit under water
        // gives 1100 * 0.5 = 550 upward.
        rb->AddForce(Vec3{0.f, FloatingForce * (waterHight_ - rb->Position().y), 0.f});
        Vec3 v = rb->Velocity();
        // Only sideways drift is limited; vertical speed is left to the floating force.
        v.x = std::clamp(v.x, -ClampVelocity, ClampVelocity);
        v.z = std::clamp(v.z, -ClampVelocity, ClampVelocity);
        rb->SetVelocity(v);
        Vec3 w = rb->AngularVelocity();
        w.y = 0.f;
        rb->SetAngularVelocity(w);
        Vec3 p = rb->Position();
        // Closes a small share of the remaining gap each step, 2% with a step of 0.02 s, so the
        // body eases to the surface without a jump.
        p.y += (waterHight_ - p.y) * engine::math::Clamp01(static_cast<float>(engine::Time::FixedDeltaTime()));
        rb->SetPosition(p);
        return;
    }
    // Out of sight the body goes. A character that could still get up drowns first, so its
    // body is not left switched off and in use for good.
    isInit_ = false;
    engine::Transform& root = transform().Root();
    if (auto* wakeUper = root.gameObject().GetComponentInChildren<RagdollWakeUper>())
        if (wakeUper->MainObject()) wakeUper->DeInitRagdoll(true, true, true);
    // Checked after DeInitRagdoll, so a root that is no longer in use by then is not returned
    // twice.
    if (PoolManager* pool = PoolManager::FindInstance())
        if (pool->IsInUse(&root.gameObject())) pool->ReturnToPool(&root.gameObject());
}

}  // namespace Game::Enemy
