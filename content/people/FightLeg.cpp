// The fight leg of the scripted player: the hero wounds the nearest armed passer-by (a worker,
// an officer or a gang member), who turns on the hero with its fists or its pistol; once it has
// landed a blow or a shot, the hero shoots it down.
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FightStats.h"
#include "combat/NpcCensus.h"
#include "combat/SpecificNPCLinks.h"
#include "combat/WeaponController.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/combat/CombatLeg.h"
#include "content/people/ArmedPeople.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

#include <cmath>

namespace content::people {

namespace {

using engine::Vec3;
using Game::Enemy::BaseNPC;
using Game::Enemy::FightStats;
using Game::Enemy::NpcCensus;

constexpr int kPistolSlot = 2;
constexpr float kShootDistance = 6.f;
constexpr float kFar = 25.f;
// How long the hero waits for the character's answer before it shoots it down anyway.
constexpr double kAnswerSeconds = 5.0;

enum class Phase { Provoke, Answer, Finish };

struct Run {
    engine::Weak<Game::Character::Player> hero;
    engine::Weak<BaseNPC> target;
    Phase phase = Phase::Provoke;
    int hitsBefore = 0;
    double answerSince = 0;
};

Run& R() {
    static Run r;
    return r;
}

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Armed(const BaseNPC& npc) {
    const Game::Enemy::SpecificNPCLinks* links = npc.SpecificNpcLinks.Get();
    return links && links->UsingWeapons;
}

BaseNPC* NearestArmed(const Vec3& from) {
    BaseNPC* best = nullptr;
    float bestDistance = 1e30f;
    for (const auto& w : NpcCensus::Get().active) {
        BaseNPC* npc = w.Get();
        if (!npc || !npc->gameObject().ActiveInHierarchy() || !npc->StatusNpc || npc->StatusNpc->Dead || !Armed(*npc))
            continue;
        const float d = FlatDistance(from, npc->transform().Position());
        if (d < bestDistance) {
            bestDistance = d;
            best = npc;
        }
    }
    return best;
}

void Place(Game::Character::Player* hero, const Vec3& at, const Vec3& facing) {
    hero->transform().SetPositionAndRotation(at, engine::math::LookRotation(glm::normalize(Vec3{facing.x, 0.f, facing.z})));
    if (auto* rb = hero->GetComponent<engine::Rigidbody>()) {
        rb->SetPosition(at);
        rb->SetVelocity(Vec3(0.f));
    }
}

}  // namespace

void AddFightLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "fight";
    leg.order = kLegFight;
    leg.maxSeconds = 12;
    leg.available = [] {
        auto* p = Game::Character::Player::Current();
        return p && p->GetWeaponController() && NearestArmed(p->transform().Position());
    };
    leg.begin = [] {
        Run& r = R();
        r = Run{};
        r.hero = Game::Character::Player::Current();
        if (auto* wc = r.hero.Get() ? r.hero->GetWeaponController() : nullptr) wc->ChooseSlot(kPistolSlot);
    };
    leg.step = [](double legSeconds) {
        Run& r = R();
        Game::Character::Player* hero = r.hero.Get();
        if (!hero) return true;
        BaseNPC* npc = r.target.Get();
        const bool gone = !npc || !npc->gameObject().ActiveInHierarchy() || !npc->StatusNpc || npc->StatusNpc->Dead;
        if (gone) {
            // Shot down (or gone) after the fight: done; before it, the next one will do.
            if (r.phase != Phase::Provoke) return true;
            npc = NearestArmed(hero->transform().Position());
            r.target = npc;
            if (!npc) return false;
        }
        const Vec3 heroPos = hero->transform().Position();
        const Vec3 npcPos = npc->transform().Position();
        const float distance = FlatDistance(heroPos, npcPos);
        if (r.phase == Phase::Provoke && distance > kFar) {
            const Vec3 back = npcPos - npc->transform().Forward() * (kShootDistance + 2.f);
            Place(hero, Vec3{back.x, npcPos.y + 0.05f, back.z}, npcPos - back);
            return false;
        }
        const Game::Enemy::BaseStatusNPC* status = npc->StatusNpc.Get();
        if (r.phase == Phase::Provoke && status->Health.Current < status->Health.Max) {
            r.phase = Phase::Answer;
            r.hitsBefore = FightStats::Hits;
            r.answerSince = legSeconds;
        }
        if (r.phase == Phase::Answer &&
            (FightStats::Hits > r.hitsBefore || legSeconds - r.answerSince > kAnswerSeconds))
            r.phase = Phase::Finish;
        const Vec3 aim = npcPos + Vec3(0.f, 1.2f, 0.f);
        combat::LookAt(aim);
        // Waiting for the answer the hero stands and keeps the aim, without shooting.
        const bool shoot = r.phase != Phase::Answer && distance <= kShootDistance + 4.f && combat::OnTarget(aim, 5.f);
        Axis("Vertical", r.phase == Phase::Provoke && distance > kShootDistance ? 1.f : 0.f);
        Button("Aim", true);
        Button("Fire", shoot);
        return false;
    };
    leg.end = [] {
        if (auto* wc = R().hero.Get() ? R().hero->GetWeaponController() : nullptr) wc->ActivateFists();
        R() = Run{};
    };
    AddLeg(std::move(leg));
}

}  // namespace content::people
