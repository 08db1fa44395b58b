/*
 * Scatters the wheels of a wreck and makes it whole again for reuse. Init records the wheels'
 * local poses and throws them off; DeInitWithDelay waits, reattaches them and hands the object to
 * the pool.
 */
#include "vehicles/DestroyedCar.h"

#include "core/PoolManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace Game::Vehicle {

void DestroyedCar::Init() {
    // Recorded only on the first use, while the wheels are still in place; later uses rely on the
    // same poses.
    if (startedTranforms.empty()) {
        for (auto* list : {&LeftWheels, &RightWheels})
            for (auto& w : *list)
                if (engine::Rigidbody* b = w.Get())
                    startedTranforms.push_back({&b->gameObject(), b->transform().LocalPosition(),
                                                b->transform().LocalRotation()});
    }
    const engine::Vec3 right = transform().Right();
    for (auto& w : LeftWheels)
        if (engine::Rigidbody* b = w.Get()) {
            // Detached with its world pose kept, so the wheel flies off from where it sat.
            b->transform().SetParent(nullptr, true);
            b->AddForce(-right * WheelPushStrength);
        }
    for (auto& w : RightWheels)
        if (engine::Rigidbody* b = w.Get()) {
            b->transform().SetParent(nullptr, true);
            b->AddForce(right * WheelPushStrength);
        }
}

void DestroyedCar::DeInitWithDelay(float delay) { StartRoutine(ReturnAfter(delay)); }

engine::Routine DestroyedCar::ReturnAfter(float delay) {
    co_await engine::WaitSeconds(delay);
    for (const StartedTranform& t : startedTranforms)
        if (engine::GameObject* go = t.Object.Get()) {
            // The parent comes first, since the local pose is relative to it.
            go->transform().SetParent(&transform(), false);
            go->transform().SetLocalPosition(t.LocalPosition);
            go->transform().SetLocalRotation(t.LocalRotation);
        }
    if (PoolManager* pool = PoolManager::Instance()) pool->ReturnToPool(&gameObject());
}

}  // namespace Game::Vehicle
