/*
 * Reports lasting contacts with solid colliders to the combat behaviour, which wipes its blocked
 * flags after each move it makes, so an obstacle still there has to report again.
 */
#include "combat/SmartHumanoidCollisionTrigger.h"

#include "combat/BaseNPC.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace Game::Enemy {

void SmartHumanoidCollisionTrigger::Awake() {
    if (!HumanoidController) HumanoidController = gameObject().GetComponentInParent<SmartHumanoidController>(true);
}

void SmartHumanoidCollisionTrigger::OnTriggerStay(engine::Collider& other) {
    SmartHumanoidController* controller = HumanoidController.Get();
    if (!controller || !controller->IsInited || other.IsTrigger()) return;
    // With no body bound there are no own colliders to leave out, and the contact counts.
    if (const BaseNPC* body = controller->CurrentControlledNpc.Get())
        if (other.transform().IsChildOf(body->transform())) return;
    controller->UpdateSensorInfo(SensorType);
}

}  // namespace Game::Enemy
