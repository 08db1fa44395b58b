// The combat leg of the scripted player: back at the training ground, the hero shoots the damage
// dummies with the pistol, the shotgun, the rifle and the launcher through the crosshair (the
// view steered by the look axes), strikes one with the bat and puts the eye laser and a thrown
// balloon on them.
#include "combat/AmmoManager.h"
#include "combat/PowerGuidedMove.h"
#include "combat/PowerWeapon.h"
#include "combat/WeaponController.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/combat/CombatLeg.h"
#include "content/combat/CombatPlacement.h"
#include "content/combat/CombatTemplates.h"
#include "content/combat/DamageDummy.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/World.h"
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace content::combat {

namespace {

using engine::Vec3;
using Game::Weapons::AmmoTypes;

struct Run {
    engine::Weak<Game::Character::Player> hero;
    std::vector<engine::Weak<DamageDummy>> dummies;
    int slot = -1;
    bool lasered = false, thrown = false, settled = false;
};

Run& R() {
    static Run r;
    return r;
}

Game::Weapons::WeaponController* Weapons() {
    auto* p = R().hero.Get();
    return p ? p->GetWeaponController() : nullptr;
}

DamageDummy* Dummy(int i) {
    auto& d = R().dummies;
    return d.empty() ? nullptr : d[size_t(i) % d.size()].Get();
}

Vec3 AimPoint(const DamageDummy* d) { return d->transform().Position() + Vec3(0.f, 1.1f, 0.f); }

float Wrap(float a) {
    while (a > 3.14159265f) a -= 6.2831853f;
    while (a < -3.14159265f) a += 6.2831853f;
    return a;
}

}  // namespace

// Turns the view toward the point through the look axes, as a player's thumb would.
void LookAt(const Vec3& point) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    const Vec3 f = cam->transform().Forward();
    const Vec3 to = point - cam->transform().Position();
    const float yaw = std::atan2(f.x, f.z), goalYaw = std::atan2(to.x, to.z);
    const float pitch = std::atan2(f.y, std::sqrt(f.x * f.x + f.z * f.z));
    const float goalPitch = std::atan2(to.y, std::sqrt(to.x * to.x + to.z * to.z));
    // A look axis turns the view by several radians per unit in a frame: small, damped steps.
    autoplay::Axis("Horizontal_R", std::clamp(Wrap(goalYaw - yaw) * 0.03f, -0.2f, 0.2f));
    autoplay::Axis("Vertical_R", std::clamp((goalPitch - pitch) * 0.03f, -0.2f, 0.2f));
}

void EyeLaser(Game::Character::Player& hero, const Vec3& point) {
    const Vec3 from = hero.transform().Position() + Vec3(0.f, 1.7f, 0.f) + hero.transform().Forward() * 0.3f;
    engine::GameObject* laser = engine::Templates::Instantiate(kLaser, from, engine::math::LookRotation(point - from));
    if (!laser) return;
    if (auto* w = laser->GetComponent<Game::Weapons::EGA_Laser>()) w->player = &hero;
    engine::World::Get().Destroy(laser, 1.5);
}

bool OnTarget(const Vec3& point, float toleranceDeg) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const Vec3 to = glm::normalize(point - cam->transform().Position());
    return glm::dot(to, cam->transform().Forward()) > std::cos(toleranceDeg * 3.14159265f / 180.f);
}

namespace {

void Choose(int slot) {
    if (R().slot == slot) return;
    if (auto* wc = Weapons()) wc->ChooseSlot(slot);
    R().slot = slot;
}

// Shoots at a dummy: turn toward it and hold the trigger once the view is on it.
void ShootAt(int dummy) {
    DamageDummy* d = Dummy(dummy);
    if (!d) return;
    LookAt(AimPoint(d));
    autoplay::Button("Aim", true);
    autoplay::Button("Fire", OnTarget(AimPoint(d), 6.f));
}

void Eyes(DamageDummy* d) {
    if (d && R().hero) EyeLaser(*R().hero, AimPoint(d));
}

void Throw(DamageDummy* d) {
    auto* hero = R().hero.Get();
    if (!d || !hero) return;
    const Vec3 from = hero->transform().Position() + Vec3(0.f, 1.4f, 0.f) + hero->transform().Forward() * 1.2f;
    engine::GameObject* ball = engine::Templates::Instantiate(kBalloon, from, hero->transform().Rotation());
    if (!ball) return;
    if (auto* w = ball->GetComponent<Game::Weapons::BallonThrowController>()) w->player = hero;
    if (auto* move = ball->GetComponent<Game::Weapons::PowerGuidedMove>()) {
        move->target = &d->gameObject();
        move->Offset = {0.f, 1.1f, 0.f};
    }
    // Gone after a while even if it meets nothing.
    engine::World::Get().Destroy(ball, 4.0);
}

// Back to the training ground, facing the dummies.
void GoToTrainingGround() {
    auto* hero = R().hero.Get();
    if (!hero) return;
    const TrainingSpot& spot = TrainingGround();
    hero->transform().SetPositionAndRotation(spot.position, engine::math::Euler(0.f, spot.yaw, 0.f));
    if (auto* rb = hero->GetComponent<engine::Rigidbody>()) {
        rb->SetPosition(spot.position);
        rb->SetVelocity(Vec3(0.f));
    }
}

}  // namespace

void AddCombatLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "combat";
    leg.order = kLegCombat;
    leg.maxSeconds = 30;
    leg.available = [] {
        auto* p = Game::Character::Player::Current();
        return p && p->GetWeaponController() && TrainingGround().placed;
    };
    leg.begin = [] {
        Run& r = R();
        r = Run{};
        r.hero = Game::Character::Player::Current();
        for (int i = 0; i < kDummyCount; ++i)
            if (engine::GameObject* go = engine::GameObject::Find(kDummyName + std::to_string(i)))
                r.dummies.emplace_back(go->GetComponent<DamageDummy>());
        GoToTrainingGround();
        // A refill, as the ammunition pickups give one.
        if (AmmoManager* ammo = AmmoManager::Instance())
            for (AmmoTypes t : {AmmoTypes::mm9, AmmoTypes::NATO556mm, AmmoTypes::cal12, AmmoTypes::Rocket}) ammo->AddAmmo(t);
    };
    leg.step = [](double t) {
        Run& r = R();
        if (!r.hero || r.dummies.empty()) return true;
        // The city round the ground streams in first; then the ground moves where the view is clear.
        if (t < 1.5) return false;
        if (!r.settled) {
            r.settled = true;
            const Vec3 before = TrainingGround().position;
            ClearTrainingGround();
            if (glm::length(TrainingGround().position - before) > 0.01f) GoToTrainingGround();
            return false;
        }
        // Pistol, shotgun, rifle and launcher, each on its own dummy.
        struct Stage {
            double from, to;
            int slot, dummy;
        };
        static const Stage stages[] = {{1.6, 7.0, 2, 1}, {7.0, 11.0, 3, 2}, {11.0, 14.5, 5, 1}, {14.5, 19.5, 4, 0}};
        for (const Stage& s : stages)
            if (t >= s.from && t < s.to) {
                Choose(s.slot);
                const int target = s.slot == 2 ? s.dummy + int((t - s.from) / 2.0) : s.dummy;
                if (t >= s.from + 0.4) ShootAt(target);
                return false;
            }
        if (t < 20.0) {
            Button("Fire", false);
            Button("Aim", false);
            return false;
        }
        // The bat: up to the last dummy and swing.
        if (t < 24.5) {
            Choose(1);
            DamageDummy* d = Dummy(3);
            if (!d) return false;
            LookAt(AimPoint(d));
            const Vec3 to = d->transform().Position() - r.hero->transform().Position();
            const float distance = std::sqrt(to.x * to.x + to.z * to.z);
            Axis("Vertical", distance > 1.2f ? 1.f : 0.f);
            Button("Fire", distance <= 1.6f && std::fmod(t, 0.8) < 0.4);
            return false;
        }
        Axis("Vertical", 0.f);
        Button("Fire", false);
        Choose(0);
        if (!r.lasered && t >= 25.0) {
            r.lasered = true;
            Eyes(Dummy(2));
        }
        if (!r.thrown && t >= 26.5) {
            r.thrown = true;
            Throw(Dummy(1));
        }
        return t >= 28.5;
    };
    leg.end = [] {
        if (auto* wc = Weapons()) wc->ActivateFists();
    };
    AddLeg(std::move(leg));
}

}  // namespace content::combat
