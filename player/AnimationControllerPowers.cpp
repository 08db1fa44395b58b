// The hero's own powers: the laser and flame beams, the web, balloon and bubble throws with
// their cooldowns and HUD read-outs. Their hits are the weapon side's (the effect templates).
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "combat/Explosion.h"
#include "combat/PowerGuidedMove.h"
#include "core/PoolManager.h"
#include "player/Human.h"
#include "combat/PowerWeapon.h"
#include "hud/UIGame.h"
#include "player/AnimationController.h"
#include "player/Player.h"
#include "player/TargetManager.h"

#include <cmath>
#include <fmt/format.h>

namespace Game::Character::CharacterController {

using engine::Vec3;
namespace m = engine::math;

namespace {
// Each value indexes the parallel lists Effects, SpawnPoints and Parents, so reordering either
// side gives a power another power's effect. Every lookup is checked against the list's size.
enum PowerIndex { kLaser = 0, kFlame = 1, kWeb = 2, kBalloon = 3, kBubble = 4 };
constexpr float kTargetSearchRadius = 30.f;
}  // namespace

// Rounds to the nearest second before splitting, so 89.5 becomes 90 and reads "1:30".
std::string AnimationController::CooldownText(float seconds) {
    const int whole = static_cast<int>(std::lround(seconds));
    return fmt::format("{}:{}", whole / 60, whole % 60);
}

// One gate for every power: a running beam or throw, a wall in contact, a weapon shot, a rope in
// use or being off the ground refuses it. ignoreBubble lifts the bubble check alone. A missing
// player does not refuse by itself.
bool AnimationController::PowerRefused(bool ignoreBubble) const {
    if (isLaser || isFlame || isWebthrow || isBallonthrow || (!ignoreBubble && isBubblethrow)) return true;
    const Player* p = player.Get();
    return hasWall_ || (p && p->IsShooting()) || ropeIsActive || !AnimOnGround;
}

// Turns the body to the camera's heading with the pitch removed, so the hero stays upright. When
// the camera looks almost straight up or down too little heading is left to normalise, and the
// body keeps its rotation.
void AnimationController::FacePowerAim() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || !rbody) return;
    Vec3 f = cam->transform().Forward();
    f.y = 0;
    if (m::SqrMagnitude(f) > 1e-6f) rbody->SetRotation(m::LookRotation(m::Normalized(f)));
}

void AnimationController::ShowCrosshair(bool show) {
    if (TargetManager* tm = TargetManager::Get()) tm->HideCrosshair = !show;
}

void AnimationController::OnLaserHandle() {
    const Player* p = player.Get();
    // Both beams share the particle handle, so this one check ends either of them. Clearing the
    // flags lets a later beam start, but laser input in this same call is still refused while the
    // shot goes on.
    if (particle.Get() && p && p->IsShooting() && (isLaser || isFlame)) {
        // A weapon shot cuts a running beam.
        engine::World::Get().Destroy(particle.Get());
        particle = nullptr;
        isLaser = isFlame = false;
    }
    if (input.laser) LaserEffectThrow();
}

void AnimationController::OnFlameHandle() {
    if (input.flame) FlameEffectThrow();
}
void AnimationController::OnWebthrowHandle() {
    // The ready flag drops in StartThrow and comes back in TickPower once the cooldown has run
    // out; the balloon and bubble handlers follow the same scheme.
    if (isNetReady && input.webthrow) WebthrowEffectThrow();
}
void AnimationController::OnBallonthrowHandle() {
    if (isBallonReady && input.ballonthrow) BallonthrowEffectThrow();
}
void AnimationController::OnBubblethrowHandle() {
    if (isBubbleReady && input.bubblethrow) BubblethrowEffectThrow();
}

// The caller passes its own state flag as running. The flag is raised even if no effect exists for
// the index, so the power still occupies the hero for BeamSeconds.
void AnimationController::BeamThrow(int index, bool& running, const char* endCall) {
    running = true;
    ++powersUsed;
    ShowCrosshair(false);
    // Comes before the pose below is taken, so a beam without a spawn point starts along the new
    // facing. That fallback reads rbody, which must be set.
    FacePowerAim();
    const size_t i = static_cast<size_t>(index);
    if (i < Effects.size()) {
        engine::GameObject* at = i < SpawnPoints.size() ? SpawnPoints[i].Get() : nullptr;
        engine::GameObject* parent = i < Parents.size() ? Parents[i].Get() : nullptr;
        const Vec3 pos = at ? at->transform().Position() : rbody->Position() + Vec3{0.f, 1.6f, 0.f};
        const engine::Quat rot = at ? at->transform().Rotation() : rbody->Rotation();
        if (engine::GameObject* fx = engine::Templates::Instantiate(Effects[i], pos, rot,
                                                                   parent ? &parent->transform() : nullptr)) {
            // Hands the effect its owner, since the hits are worked out on the weapon side.
            if (auto* w = fx->GetComponent<Weapons::PowerWeapon>()) w->player = human.Get();
            particle = fx;
            // The effect's lifetime equals the delay of the call below, so the beam and its flag
            // end together.
            engine::World::Get().Destroy(fx, BeamSeconds);
        }
    }
    // running refers to a member of this controller, not to a local, so the reference still holds
    // when the delayed call runs after this method has returned.
    Invoke(endCall, BeamSeconds, [this, &running] {
        running = false;
        ShowCrosshair(true);
    });
}

void AnimationController::LaserEffectThrow() {
    if (PowerRefused(true)) return;  // the laser alone may start during a bubble throw
    BeamThrow(kLaser, isLaser, "LaserActiveFlase");
}

void AnimationController::FlameEffectThrow() {
    if (PowerRefused(false)) return;
    BeamThrow(kFlame, isFlame, "FlameActiveFlase");
}

// Starts a throw without creating the projectile: it spends the readiness, starts the cooldown,
// raises the flag and plays the animation. WebSpawn creates the projectile and needs the flag
// still raised, so it must run within ThrowSeconds.
void AnimationController::StartThrow(bool& ready, float& cooldown, bool& running, const char* endCall) {
    if (PowerRefused(false)) return;
    ready = false;
    cooldown = ThrowCooldown;
    running = true;
    ++powersUsed;
    ShowCrosshair(false);
    FacePowerAim();
    // The web, balloon and bubble share this one trigger; what is thrown depends on the flag
    // alone.
    if (engine::Animator* a = MainAnimator.Get()) a->SetTrigger("IsWebThrow");
    Invoke(endCall, ThrowSeconds, [this, &running] {
        running = false;
        ShowCrosshair(true);
    });
}

void AnimationController::WebthrowEffectThrow() { StartThrow(isNetReady, netTime, isWebthrow, "WebThrowActiveFlase"); }
void AnimationController::BallonthrowEffectThrow() {
    StartThrow(isBallonReady, ballonTime, isBallonthrow, "BallonthrowActiveFlase");
}
void AnimationController::BubblethrowEffectThrow() {
    StartThrow(isBubbleReady, bubbleTime, isBubblethrow, "BubblethrowActiveFlase");
}

// Works out what to throw from whichever throw flag is up. With none raised index stays -1 and
// nothing is spawned.
void AnimationController::WebSpawn() {
    int index = -1;
    if (isWebthrow) index = kWeb;
    else if (isBallonthrow) index = kBalloon;
    else if (isBubblethrow) index = kBubble;
    const size_t i = static_cast<size_t>(index);
    // The sign test has to stand beside the size test: -1 turned into size_t is a huge number, so
    // i means nothing until index is known to be non-negative.
    if (index < 0 || i >= Effects.size()) return;
    engine::GameObject* at = i < SpawnPoints.size() ? SpawnPoints[i].Get() : nullptr;
    const Vec3 pos = at ? at->transform().Position()
                        : rbody->Position() + Vec3{0.f, 1.4f, 0.f} + rbody->Rotation() * Vec3{0.f, 0.f, 1.2f};
    engine::Camera* cam = engine::Camera::main();
    // Takes the camera's full rotation, pitch included, so the projectile can leave upward or
    // downward although FacePowerAim kept the body level.
    const engine::Quat rot = cam ? cam->transform().Rotation() : rbody->Rotation();
    engine::GameObject* fx = engine::Templates::Instantiate(Effects[i], pos, rot);
    if (!fx) return;
    particle = fx;
    if (auto* w = fx->GetComponent<Weapons::PowerWeapon>()) w->player = human.Get();
    auto* move = fx->GetComponent<Weapons::PowerGuidedMove>();
    if (!move) return;
    move->spawnPoint = at;
    const Vec3 centre = overlapSpherePoint.Get() ? overlapSpherePoint.Get()->transform().Position() : rbody->Position();
    // Takes the first collider tagged "Model" in the order the query returns them, without
    // comparing distances. If there is none, the projectile's target is left as the template has
    // it.
    for (engine::Collider* col : engine::Physics::OverlapSphere(centre, kTargetSearchRadius)) {
        if (col && col->gameObject().CompareTag("Model")) {
            move->target = &col->gameObject();
            break;
        }
    }
}

// Casts one ray 4 units along the body's forward axis and judges the collider it reports, so
// something untagged in between gives false.
bool AnimationController::HasRobotInFront() const {
    const TargetManager* tm = TargetManager::Get();
    const Human* h = human.Get();
    if (!rbody) return false;
    // The length of the offset vector, not its y, serves as the height: an offset of (0.3, 1.2,
    // 0.4) raises the start by 1.3.
    const float raise = h ? m::Magnitude(h->NPCShootVectorOffset()) : 0.f;
    const Vec3 from = rbody->Position() + Vec3{0.f, raise, 0.f};
    engine::RaycastHit hit;
    const uint32_t mask = tm ? tm->ShootingLayerMask : engine::Physics::kDefaultRaycastLayers;
    if (!engine::Physics::Raycast(from, rbody->Rotation() * Vec3{0.f, 0.f, 1.f}, &hit, 4.f, mask) || !hit.collider)
        return false;
    const engine::GameObject& go = hit.collider->gameObject();
    return go.CompareTag("Player") || go.CompareTag("Robot");
}

void AnimationController::Smash() {
    engine::GameObject* prefab = SmashPrefab.Get();
    PoolManager* pool = PoolManager::FindInstance();
    if (!prefab || !pool || !rbody) return;
    const engine::Transform& t = transform();
    // SmashOffset is read along the hero's own axes, so (0, 0, 2) puts the blast two units ahead
    // whichever way the hero faces.
    const Vec3 at = rbody->Position() + t.Right() * SmashOffset.x + t.Up() * SmashOffset.y + t.Forward() * SmashOffset.z;
    if (auto* blast = pool->GetFromPool<Effects::Explosion>(prefab, at)) {
        blast->Init(human.Get(), {&gameObject()});
        ++smashes;
    }
}

// Takes one second off per call, so its caller sets the pace. From a cooldown of 3 the calls leave
// 2, 1 and 0, and the fourth raises ready. After that neither branch runs until the next throw.
void AnimationController::TickPower(bool& ready, float& cooldown, engine::Text* text) {
    engine::Button* button = nullptr;
    engine::Animation* anim = nullptr;
    if (text)
        if (engine::Transform* parent = text->transform().Parent()) {
            // The button and its animation sit on the text's parent; any of the three may be
            // missing and the countdown still runs.
            button = parent->gameObject().GetComponent<engine::Button>();
            anim = parent->gameObject().GetComponent<engine::Animation>();
        }
    if (cooldown <= 0 && !ready) {
        ready = true;
        if (text) {
            text->text = "Ready";
            text->color = engine::Vec4{0.f, 1.f, 0.f, 1.f};
        }
        if (button) button->SetInteractable(true);
        if (anim) anim->Play();
    } else if (cooldown > 0) {
        cooldown -= 1.f;
        if (text) {
            text->text = CooldownText(cooldown);
            text->color = color.ToVec4();
        }
        if (button) button->SetInteractable(false);
        if (anim) anim->Stop();
    }
}

// Meant to run once a second, as TickPower counts calls and not time. Without a HUD the texts are
// null and the cooldowns run on unseen.
void AnimationController::Timer() {
    UI::UIGame* hud = UI::UIGame::Instance();
    TickPower(isNetReady, netTime, hud ? hud->netTimerText.Get() : nullptr);
    TickPower(isBallonReady, ballonTime, hud ? hud->ballonTimerText.Get() : nullptr);
    TickPower(isBubbleReady, bubbleTime, hud ? hud->bubbleTimerText.Get() : nullptr);
}

}  // namespace Game::Character::CharacterController
