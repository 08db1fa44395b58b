#include "combat/SimpleHumanoidController.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/DummyNPCSensor.h"
#include "combat/SmartHumanoidController.h"
#include "engine/scene/GameObject.h"
#include "player/AnimationController.h"

#include <cmath>

namespace Game::Enemy {

using Game::Character::HitEntity;
using Locomotion = Game::Character::CharacterController::AnimationController;

void SimpleHumanoidController::Awake() {
    if (!ObstacleSensor) ObstacleSensor = gameObject().GetComponentInChildren<DummyNPCSensor>(true);
}

bool SimpleHumanoidController::WayAheadFree() const {
    const DummyNPCSensor* sensor = ObstacleSensor.Get();
    return !sensor || sensor->CanMove();
}

void SimpleHumanoidController::Init(BaseNPC* controlledNPC) {
    BaseControllerNPC::Init(controlledNPC);
    movePoint_ = controlledNPC ? controlledNPC->transform().Position() : transform().Position();
    isMoving_ = false;
    if (DummyNPCSensor* sensor = ObstacleSensor.Get()) sensor->Reset();
    if (!controlledNPC) return;
    locomotion_ = controlledNPC->GetComponent<Locomotion>();
    status_ = controlledNPC->StatusNpc.Get();
    if (BaseStatusNPC* status = status_.Get())
        hitHandle_ = status->OnHitEvent.Add([this](HitEntity* disturber) { BecomeSmartOnHit(disturber); });
}

void SimpleHumanoidController::DeInit() {
    if (BaseStatusNPC* status = status_.Get()) status->OnHitEvent.Remove(hitHandle_);
    hitHandle_ = 0;
    status_.Reset();
    locomotion_.Reset();
    isMoving_ = false;
    BaseControllerNPC::DeInit();
}

void SimpleHumanoidController::Update() {
    Locomotion* locomotion = locomotion_.Get();
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!IsInited || !locomotion || !npc) return;
    const engine::Vec3 pos = npc->transform().Position();
    engine::Vec3 to{movePoint_.x - pos.x, 0.f, movePoint_.z - pos.z};
    const float distance = std::hypot(to.x, to.z);
    isMoving_ = distance > StoppingDistance && WayAheadFree();
    Locomotion::Input in;
    const engine::Vec3 eyes{0.f, 1.4f, 0.f};
    if (isMoving_) {
        to /= distance;
        in.camMove = to * WalkInput;
        in.inputMove = {0.f, WalkInput, 0.f};
        in.lookPos = pos + to + eyes;
    } else {
        in.lookPos = pos + npc->transform().Forward() + eyes;
    }
    in.smoothAimRotation = true;
    locomotion->Move(in);
}

void SimpleHumanoidController::BecomeSmartOnHit(HitEntity* disturber) {
    BaseNPC* npc = CurrentControlledNpc.Get();
    if (!npc) return;
    // The switch tears this behaviour down: nothing of it may be touched afterwards.
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(BaseNPC::NPCControllerType::Smart))) {
        smart->InitBackToDummyLogic();
        smart->AddPersonalTarget(disturber);
    }
}

}  // namespace Game::Enemy
