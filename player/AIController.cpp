/*
 * Drives a body from clicks or the stick by way of a navigation agent. Each frame UpdateInput
 * picks the destination and a possible enemy, UpdateEnemyTarget decides whether that enemy is in
 * reach, and Move turns the result and the agent's path into one input record for the locomotion
 * controller. The order matters, because Move reads the attack flag and the target set just before
 * it.
 */
#include "player/AIController.h"

#include "camera/CameraManager.h"
#include "camera/extras/RTSProjector.h"
#include "camera/input/InputManager.h"
#include "combat/EntityManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "player/Human.h"

namespace Game::Character {

namespace {

constexpr float kEnemyRadius = 2.f;
constexpr float kEnemyLookHeight = 1.6f;
constexpr float kStickReach = 10.f;

// A vector with almost no horizontal part gives zero instead of a division by zero length, so
// callers get either a unit vector or none.
engine::Vec3 FlatUnit(const engine::Vec3& v) {
    const engine::Vec3 f{v.x, 0.f, v.z};
    const float len = glm::length(f);
    return len > 1e-6f ? f / len : engine::Vec3{0.f};
}

}  // namespace

AIController::AIController() = default;

void AIController::Awake() {
    auto* a = GetComponent<engine::NavMeshAgent>();
    if (!a) a = gameObject().AddComponent<engine::NavMeshAgent>();
    // The locomotion controller moves the body; the agent only plans and steers.
    a->updatePosition = false;
    a->updateRotation = false;
    a->SetEnabled(true);
    agent = a;
    animController = GetComponent<CharacterController::AnimationController>();
    human = GetComponent<Human>();
    // The scene's hub may register after this body: taken again on first use when missing.
    inputManager = InputManager::TryInstance();
    targetPos = transform().Position();
}

void AIController::Activate(bool status) {
    SetEnabled(status);
    if (auto* a = agent.Get()) a->SetEnabled(status);
    // With the destination on the body itself, a first target within the tolerance of where it
    // stands is ignored.
    targetPos = transform().Position();
}

void AIController::SetTarget(const engine::Vec3& target) {
    // Small changes are dropped so the agent does not plan its path anew for each tiny shift of
    // the target.
    if (glm::distance(targetPos, target) <= TargetChangeTolerance) return;
    targetPos = target;
    if (auto* a = agent.Get()) {
        a->SetIsStopped(false);
        a->SetDestination(target);
    }
    // The white marker is for plain clicks alone, so callers set enemyTarget and stickMove before
    // calling this.
    if (!enemyTarget.Get() && !stickMove)
        if (RTSProjector* p = RTSProjector::TryInstance()) p->Project(target, engine::Color::White());
}

engine::Vec3 AIController::SmoothVelocityVector(const engine::Vec3& v) {
    velocityFilter.AddSample({v.x, v.z});
    const engine::Vec2 mean = velocityFilter.GetValue();
    return FlatUnit({mean.x, 0.f, mean.y});
}

void AIController::UpdateInput() {
    Human* body = human.Get();
    if (!body || body->Remote || body->Dead) return;
    InputManager* hub = inputManager.Get();
    if (!hub) hub = (inputManager = InputManager::Instance()).Get();
    if (!hub) return;
    const Input& waypoint = hub->GetInput(InputType::WaypointPos);
    if (waypoint.Valid) {
        const engine::Vec3 p = waypoint.Get<engine::Vec3>(engine::Vec3{0.f});
        // A click with no enemy near it clears the former target, which turns the attack into a
        // plain walk.
        enemyTarget = Extras::EntityManager::Instance()->Find(p, kEnemyRadius, "Player");
        // A click is never a stick move, also when the stick steered the frame before (so its
        // marker shows).
        stickMove = false;
        SetTarget(p);
        return;
    }
    const Input& move = hub->GetInput(InputType::Move);
    if (hub->InputPreset == InputPreset::RPG && move.Valid) {
        engine::Camera* cam = CameraManager::ViewCameraOrMain();
        if (!cam) return;
        const engine::Vec3 f = FlatUnit(cam->transform().Forward());
        const engine::Vec3 r = cam->transform().Right();
        const engine::Vec2 m = move.Get<engine::Vec2>(engine::Vec2{0.f});
        stickMove = true;
        // The stick places the destination up to 10 units away: a half stick forward asks for a
        // point 5 units ahead. SetTarget passes it on to the agent only once it has shifted by
        // more than the tolerance.
        SetTarget(transform().Position() + (f * m.y + r * m.x) * kStickReach);
    }
}

void AIController::UpdateEnemyTarget() {
    // The flag is decided anew each frame, so an enemy that steps out of reach stops the attack.
    attackEnemy = false;
    HitEntity* enemy = enemyTarget.Get();
    if (!enemy) return;
    if (RTSProjector* p = RTSProjector::TryInstance()) p->Project(enemy->transform().Position(), engine::Color::Red());
    if (enemy->Dead) {
        enemyTarget = nullptr;
        if (auto* a = agent.Get()) a->ResetPath();
        return;
    }
    if (glm::distance(transform().Position(), enemy->transform().Position()) <= AttackDistance) attackEnemy = true;
}

void AIController::Move() {
    Human* body = human.Get();
    engine::NavMeshAgent* a = agent.Get();
    const engine::Vec3 pos = transform().Position();
    const engine::Vec3 up{0.f, 1.f, 0.f};
    engine::Vec3 movement{0.f}, stick{0.f};
    engine::Vec3 lookPos = pos + transform().Forward() + up * TargetLookOffset;
    bool aiming = false;
    HitEntity* enemy = enemyTarget.Get();
    if (a && a->HasPath() && attackEnemy && enemy) {
        if (body) body->Attack();
        a->Stop();
        // Taken before lookPos turns to the enemy, so the movement follows the body's own facing;
        // the filter drops the height in it.
        movement = SmoothVelocityVector(glm::normalize(lookPos - pos));
        lookPos = enemy->transform().Position() + up * kEnemyLookHeight;
        aiming = true;
    } else if (a && a->HasPath() && glm::dot(pos - a->Destination(), pos - a->Destination()) > 1.f) {
        // The squared distance is compared with 1, so walking ends within one unit of the
        // destination.
        movement = SmoothVelocityVector(FlatUnit(a->SteeringTarget() - pos));
        lookPos = pos + movement + up * TargetLookOffset;
        // The stick is given as fully forward, since the direction is already carried by the
        // movement vector.
        stick = {0.f, 1.f, 0.f};
    }
    if (body) body->Aim(aiming);

    bool reset = false;
    if (InputManager* hub = inputManager.Get()) reset = hub->GetInput<bool>(InputType::Reset, false);
    if (reset) {
        if (CameraManager* cm = CameraManager::Instance()) cm->ResetCameraMode();
        if (body) body->Resurrect();
    }

    CharacterController::AnimationController::Input in;
    in.camMove = movement;
    in.inputMove = stick;
    in.lookPos = lookPos;
    in.die = body && body->Dead;
    in.reset = reset;
    in.smoothAimRotation = true;
    in.attackState = nullptr;
    lastInput = in;
    if (auto* c = animController.Get()) c->Move(in);
}

void AIController::Update() {
    UpdateInput();
    UpdateEnemyTarget();
    Move();
}

}  // namespace Game::Character
