/*
 * Passes a fighter's movement record on to the locomotion of the body it is bound to, and drives
 * that body's vehicle animation, look target and smash blast. Init binds the three weak handles
 * and DeInit clears them; with a handle unbound, the calls that go through it leave the body
 * alone. Move also stores its record, because the locomotion is handed a pointer into it.
 */
#include "combat/SmartHumanoidAnimationController.h"

#include "combat/BaseNPC.h"
#include "combat/Explosion.h"
#include "core/PoolManager.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "player/AnimationController.h"

#include <glm/geometric.hpp>

namespace Game::Enemy {

using Game::Character::CharacterController::AnimationController;

void SmartHumanoidAnimationController::Init(BaseNPC* controlledNPC) {
    npc_ = controlledNPC;
    input_ = {};
    locomotion_ = controlledNPC ? controlledNPC->GetComponent<AnimationController>() : nullptr;
    animator_ = controlledNPC ? controlledNPC->gameObject().GetComponentInChildren<engine::Animator>(true) : nullptr;
    ownMask_ = GroundLayerMask;
    if (ownMask_ == 0)
        if (const AnimationController* c = locomotion_.Get()) ownMask_ = c->advancedSettings.GroundLayerMask;
}

// The look target and ForceGet are cleared while the handles still resolve. Left set, ForceGet
// would keep CantMove true for the next Init on the same body.
void SmartHumanoidAnimationController::DeInit() {
    SetLookTarget(nullptr);
    if (engine::Animator* a = animator_.Get()) a->SetBool("ForceGet", false);
    npc_.Reset();
    locomotion_.Reset();
    animator_.Reset();
    input_ = {};
}

bool SmartHumanoidAnimationController::CantMove() const {
    static const int forceGet = engine::Animator::StringToHash("ForceGet");
    const engine::Animator* a = animator_.Get();
    return a && a->HasController() && a->GetBool(forceGet);
}

void SmartHumanoidAnimationController::Move(const Input& newInput) {
    input_ = newInput;
    AnimationController* c = locomotion_.Get();
    if (!c) return;
    AnimationController::Input in;
    in.camMove = input_.CamMove;
    // Faster than a run is a sprint; the locomotion reads at most a full wish.
    const float wish = glm::length(in.camMove);
    // A wish of length 1.5 becomes a sprint with the vector cut back to length 1; one of 0.8
    // passes unchanged and is no sprint.
    in.sprint = wish > 1.f;
    if (wish > 1.f) in.camMove /= wish;
    in.inputMove = input_.InputMove;
    in.lookPos = input_.LookPos;
    in.smoothAimRotation = input_.SmoothAimRotation;
    in.aimTurn = input_.AimTurn;
    // Points into the stored copy, not the caller's record, so the address outlives this call; the
    // next Move overwrites what it shows.
    in.attackState = &input_.AttackState;
    in.stepTime = input_.StepTime;
    c->Move(in);
}

void SmartHumanoidAnimationController::Smash(Game::Character::HitEntity* owner,
                                             const std::vector<engine::GameObject*>& ignored) {
    BaseNPC* npc = npc_.Get();
    PoolManager* pool = PoolManager::Instance();
    // Has is asked before Get, so an unregistered template name ends here without a blast.
    if (SmashPrefab.empty() || !npc || !pool || !engine::Templates::Has(SmashPrefab)) return;
    const engine::Transform& body = npc->transform();
    auto* blast = pool->GetFromPool<Game::Effects::Explosion>(engine::Templates::Get(SmashPrefab),
                                                               body.Position() + body.Forward() * SmashDistance,
                                                               body.Rotation());
    if (blast) blast->Init(owner, ignored);
}

void SmartHumanoidAnimationController::StartInCar(int vehicleType, bool force, bool driverDead) {
    engine::Animator* a = animator_.Get();
    if (!a) return;
    a->SetInteger("VehicleType", vehicleType);
    // While this is set CantMove holds, and the combat behaviour's Update returns before it aims,
    // fires or moves.
    a->SetBool("ForceGet", force);
    a->SetBool("DeadInCar", driverDead);
    a->SetTrigger("StartInCar");
}

void SmartHumanoidAnimationController::SetLookTarget(engine::GameObject* target) {
    if (AnimationController* c = locomotion_.Get()) c->SetLookTarget(target);
}

}  // namespace Game::Enemy
