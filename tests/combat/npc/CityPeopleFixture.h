/*
 * Gives each test a fresh world with solid ground and takes it down afterwards, resetting the
 * census at both ends so that no counts carry over. A test gets a character through Take, lets
 * game time pass with Run or RunUntil, and can hand bodies back through the pool.
 */
#pragma once
// The game's own people on a wide flat ground: their templates registered, a pool and the
// factions, frames of 1/50 s.
#include "combat/BaseNPC.h"
#include "combat/FactionsManager.h"
#include "combat/HumanoidStatusNPC.h"
#include "combat/NpcCensus.h"
#include "content/people/PeopleContent.h"
#include "core/PoolManager.h"
#include "engine/math/Types.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Templates.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <functional>

namespace people_test {

using engine::GameObject;
using engine::Vec3;
using engine::World;
using Game::Enemy::BaseNPC;
using Game::Enemy::HumanoidStatusNPC;
using Game::Enemy::NpcCensus;

class CityPeopleFixture : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        World::Reset();
        engine::RegisterPhysicsLayers();
        NpcCensus::Get().Reset();
        // A static local runs this once per process, so later tests reuse the registration while
        // their world is built anew.
        static const bool registered = [] {
            content::people::RegisterPeople();
            return true;
        }();
        (void)registered;
        engine::Templates::ClearPrototypes();
        pool = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
        auto* ground = GameObject::Create("Ground");
        ground->SetLayer(engine::PhysicsLayer::Terrain);
        // The box is 1 high and centred at -0.5, so its top lies at y = 0, where people are
        // placed.
        ground->transform().SetPosition({0.f, -0.5f, 0.f});
        ground->AddComponent<engine::BoxCollider>(Vec3{200.f, 1.f, 200.f});
        World::Get().Frame(0);
    }
    void TearDown() override {
        World::Reset();
        NpcCensus::Get().Reset();
        PrefsFixture::TearDown();
    }

    // Returns null when the pool gives no body or its status is of another type, so callers check
    // before use.
    HumanoidStatusNPC* Take(const Vec3& at, const char* kind = content::people::kCivilianTemplate) {
        BaseNPC* npc = pool->GetFromPool<BaseNPC>(engine::Templates::Get(kind), at);
        return npc ? dynamic_cast<HumanoidStatusNPC*>(npc->StatusNpc.Get()) : nullptr;
    }
    // Frames of 1/50 s until `done` holds or `seconds` pass; true when it held.
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        // The condition is tested after each frame, so one that already holds still costs a frame,
        // and with zero seconds it is never asked.
        const double until = engine::Time::Now() + seconds;
        while (engine::Time::Now() < until) {
            World::Get().Frame(1.0 / 50.0);
            if (done()) return true;
        }
        return false;
    }
    void Run(double seconds) { RunUntil(seconds, [] { return false; }); }

    PoolManager* pool = nullptr;
};

}  // namespace people_test
