/*
 * Walks the player to the end point in two cooperating parts. A routine waits until the player is
 * free, hands control from the player component to the navigation agent and refreshes the
 * destination four times a second. Update then turns the agent's next corner into movement input
 * each frame, and EndScene gives control back.
 */
#include "player/CutscenePlayerMoveToPoint.h"

#include "engine/math/Vector.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerManager.h"

namespace Game::Character {

namespace m = engine::math;

void CutscenePlayerMoveToPoint::StartScene() {
    Cutscene::StartScene();
    velocityFilter = InputFilter(10, 1.f);
    auto* manager = CharacterController::PlayerManager::Instance();
    player = manager && manager->Player ? manager->Player.Get() : Player::Current();
    Player* body = player.Get();
    if (!body) return;
    // The body walks on the mesh only here: the agent plans, the controller moves.
    engine::NavMeshAgent* a = body->GetComponent<engine::NavMeshAgent>();
    if (!a) {
        a = body->gameObject().AddComponent<engine::NavMeshAgent>();
        // The agent must not move or turn the body itself, or it would compete with the
        // controller. It stays off until the walk begins.
        a->updatePosition = false;
        a->updateRotation = false;
        a->SetEnabled(false);
    }
    agent = a;
    routine = StartRoutine(Walk());
}

// A missing body or end point counts as not arrived.
bool CutscenePlayerMoveToPoint::Arrived() const {
    const Player* body = player.Get();
    const engine::GameObject* end = EndPosition.Get();
    return body && end && m::Distance(body->transform().Position(), end->transform().Position()) <= DistanceToPoint;
}

engine::Routine CutscenePlayerMoveToPoint::Walk() {
    for (;;) {
        auto* access = PlayerInteractionsManager::Instance();
        auto* manager = CharacterController::PlayerManager::Instance();
        const bool busy = (access && access->inVehicle()) || (manager && manager->IsGettingInOrOut());
        if (!busy) break;
        co_await engine::WaitSeconds(0.25);
    }
    Player* body = player.Get();
    engine::NavMeshAgent* a = agent.Get();
    if (!body || !a) co_return;
    body->SetEnabled(false);
    a->SetEnabled(true);
    // The agent does not carry the body along, so its own position has to be matched to the body
    // before it plans a path.
    a->Warp(body->transform().Position());
    walking = true;
    for (;;) {
        // Arrival and an outside stop of the scene both finish through EndScene, which restores
        // the controls.
        if (Arrived() || !IsPlaying) {
            EndScene(true);
            co_return;
        }
        if (a->Enabled() && EndPosition) {
            a->SetDestination(EndPosition->transform().Position());
            if (auto* metros = Game::GlobalComponent::MetroManager::TryInstance())
                if (auto* metro = metros->CurrentMetro.Get()) metro->RemoveObstructive();
        }
        co_await engine::WaitSeconds(0.25);
    }
}

void CutscenePlayerMoveToPoint::Update() {
    if (!IsPlaying || !walking) return;
    Player* body = player.Get();
    engine::NavMeshAgent* a = agent.Get();
    auto* controller = body ? body->Controller() : nullptr;
    if (!controller || !a || !EndPosition) return;
    engine::Vec3 to = a->SteeringTarget() - body->transform().Position();
    // Only the horizontal part is smoothed, so the filter's y holds the world z.
    velocityFilter.AddSample({to.x, to.z});
    engine::Vec3 dir{velocityFilter.GetValue().x, 0.f, velocityFilter.GetValue().y};
    // Normalizing keeps the pace at MoveSpeed whatever the distance to the corner: (3, 4) becomes
    // (0.6, 0.8). A near-zero direction is left alone, as it has no usable heading.
    if (m::SqrMagnitude(dir) > 1e-8f) dir = m::Normalized(dir);
    CharacterController::AnimationController::Input rec;
    rec.camMove = dir * MoveSpeed;
    rec.lookPos = EndPosition->transform().Position() + engine::Vec3{0.f, 1.f, 0.f};
    // A fresh state each frame keeps earlier attack data out of the walk. It is a member because
    // the input carries a pointer to it.
    attackState = AttackState{};
    rec.attackState = &attackState;
    controller->Move(rec);
}

void CutscenePlayerMoveToPoint::EndScene(bool isCheck) {
    // Remembered before the flag is cleared: a scene ended during the wait never switched the
    // player off, so it must not switch it on.
    const bool wasWalking = walking;
    walking = false;
    if (auto* a = agent.Get()) a->SetEnabled(false);
    if (Player* body = player.Get(); body && wasWalking) body->SetEnabled(true);
    StopRoutine(routine);
    Cutscene::EndScene(isCheck);
}

}  // namespace Game::Character
