// The people leg of the scripted player: the hero goes up to the nearest passer-by on foot (one
// standing about first, who greets the hero coming close; the greeting is waited for a few seconds)
// and puts the eye laser on it until it falls, a burnt ragdoll.
#include "combat/BaseControllerNPC.h"
#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/HumanoidBehaiviour.h"
#include "combat/NpcCensus.h"
#include "combat/TalkingObject.h"
#include "combat/WeaponController.h"
#include "content/autoplay/AutoplayRoute.h"
#include "content/combat/CombatLeg.h"
#include "content/hero/LegSteering.h"
#include "content/people/PeopleContent.h"
#include "engine/scene/GameObject.h"
#include "player/Player.h"

#include <cmath>

namespace content::people {

namespace {

using engine::Vec3;
using Game::Enemy::BaseNPC;
using Game::Enemy::NpcCensus;

// Closer than this the hero stops and shoots; farther than kFar it is brought within walking reach.
constexpr float kShootDistance = 7.f;
constexpr float kFar = 25.f;
// Close enough for the hero's proximity trigger to meet a calm character.
constexpr float kGreetDistance = 1.3f;
constexpr float kFireDistance = 14.f;
// A beam lasts a second and a half; the next one follows it.
constexpr double kBeamEvery = 1.6;
// A greeting that has not come by then is not waited for.
constexpr double kGreetingWait = 5.0;

struct Run {
    engine::Weak<Game::Character::Player> hero;
    engine::Weak<BaseNPC> target;
    int killedBefore = 0;
    bool greeted = false;
    double chosenAt = 0;
    double lastBeam = -1e9;
};

Run& R() {
    static Run r;
    return r;
}

float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool Greets(BaseNPC* npc) {
    Game::Enemy::TalkingObject* voice = npc->NPCPhrases.Get();
    return voice && voice->IsGreetingAvaible();
}

BaseNPC* Nearest(const Vec3& from) {
    BaseNPC* best = nullptr;
    float bestDistance = 1e30f;
    for (const auto& w : NpcCensus::Get().active) {
        BaseNPC* npc = w.Get();
        if (!npc || !npc->gameObject().ActiveInHierarchy() || !npc->StatusNpc || npc->StatusNpc->Dead) continue;
        // A rider's ride keeps the hero off and rolls away faster than he walks.
        if (const auto* calm = npc->CurrentController();
            calm && calm->behaiviour != Game::Enemy::HumanoidBehaiviour::Walk &&
            calm->behaiviour != Game::Enemy::HumanoidBehaiviour::Idel)
            continue;
        // One who would greet the hero counts as much nearer.
        const float d = FlatDistance(from, npc->transform().Position()) - (Greets(npc) ? 1e4f : 0.f);
        if (d < bestDistance) {
            bestDistance = d;
            best = npc;
        }
    }
    return best;
}

}  // namespace

void AddPeopleLeg() {
    using namespace autoplay;
    Leg leg;
    leg.name = "people";
    leg.order = kLegPeople;
    leg.maxSeconds = 15;
    leg.available = [] {
        auto* p = Game::Character::Player::Current();
        return p && p->GetWeaponController() && NpcCensus::Get().ActiveCount() > 0;
    };
    leg.begin = [] {
        Run& r = R();
        r = Run{};
        r.hero = Game::Character::Player::Current();
        r.killedBefore = NpcCensus::Get().killed;
    };
    leg.step = [](double t) {
        Run& r = R();
        Game::Character::Player* hero = r.hero.Get();
        if (!hero) return true;
        if (NpcCensus::Get().killed > r.killedBefore) return true;
        BaseNPC* npc = r.target.Get();
        if (!npc || !npc->gameObject().ActiveInHierarchy()) {
            npc = Nearest(hero->transform().Position());
            r.target = npc;
            if (!npc) return false;
            r.greeted = !Greets(npc);
            r.chosenAt = t;
        }
        const Vec3 heroPos = hero->transform().Position();
        const Vec3 npcPos = npc->transform().Position();
        const float distance = FlatDistance(heroPos, npcPos);
        if (distance > kFar) {
            // Put down behind the passer-by, a short walk away.
            const Vec3 back = npcPos - npc->transform().Forward() * (kShootDistance + 3.f);
            hero::PutHeroDown(*hero, Vec3{back.x, npcPos.y + 0.05f, back.z}, npcPos - back);
            return false;
        }
        if (distance <= kGreetDistance || t - r.chosenAt >= kGreetingWait) r.greeted = true;
        const Vec3 aim = npcPos + Vec3(0.f, 1.2f, 0.f);
        combat::LookAt(aim);
        // Up to the passer-by for a greeting first. A passer-by walks as fast as the hero walks
        // aiming: catch up at a sprint, then shoot while still closing in.
        Axis("Vertical", distance > (r.greeted ? kShootDistance : kGreetDistance) ? 1.f : 0.f);
        Button("Sprint", distance > (r.greeted ? kFireDistance : kGreetDistance + 3.f));
        Button("Aim", r.greeted && distance <= kFireDistance);
        if (r.greeted && distance <= kFireDistance && combat::OnTarget(aim, 5.f) && t - r.lastBeam >= kBeamEvery) {
            combat::EyeLaser(*hero, aim);
            r.lastBeam = t;
        }
        return false;
    };
    leg.end = [] { R() = Run{}; };
    AddLeg(std::move(leg));
}

}  // namespace content::people
