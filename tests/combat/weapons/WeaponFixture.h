/*
 * Builds the smallest world in which weapons can hit something. SetUp empties the world, registers
 * the physics layers and adds the managers; after that a test sets stats, makes a player and
 * dummies, and moves time on with Frames. Nothing advances between those calls, so a strike takes
 * effect over the frames a test asks for. The world is static and shared between tests, which is
 * why it is reset at both ends.
 */
#pragma once
// A clean world with the pool, the factions and a stepping clock; damage dummies and a player
// body that owns a weapon controller.
#include "combat/CombatStats.h"
#include "combat/EntityManager.h"
#include "combat/FactionsManager.h"
#include "combat/WeaponController.h"
#include "core/PoolManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/HitEntity.h"
#include "player/Human.h"
#include "player/StatsManager.h"
#include "tests/engine/prefs/PrefsFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace weapons_test {

using Game::Character::HitEntity;

// Counts the hits it takes.
class Dummy : public HitEntity {
public:
    int hits = 0;
    void OnHit(Game::Character::DamageType type, HitEntity* owner, float damage, const engine::Vec3& pos,
               const engine::Vec3& vec, float reduction) override {
        ++hits;
        // The base class applies the damage, so LastDamage and Health follow the normal path and
        // the counter merely observes it.
        HitEntity::OnHit(type, owner, damage, pos, vec, reduction);
    }
};

class WeaponFixture : public engine::test::PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // The reset comes first because it would also remove the manager objects created below.
        engine::World::Reset();
        engine::RegisterPhysicsLayers();
        Game::Weapons::CombatStats::Reset();
        engine::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        engine::GameObject::Create("FactionsManager")->AddComponent<Game::Factions::FactionsManager>();
    }
    void TearDown() override {
        // The world's objects go before the stats and the preferences, so components that are torn
        // down can still reach both.
        engine::World::Reset();
        stats_.reset();
        PrefsFixture::TearDown();
    }

    Dummy* MakeDummy(const std::string& name, const engine::Vec3& pos, const engine::Vec3& size = {1, 2, 1},
                     float health = 100.f) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(engine::PhysicsLayer::Character);
        go->transform().SetPosition(pos);
        go->AddComponent<engine::BoxCollider>(size);
        auto* d = go->AddComponent<Dummy>();
        // Max is set before Initialization, which fills the current health from it; a dummy made
        // with the defaults starts at 100.
        d->Health.Max = health;
        d->Initialization(true);
        return d;
    }

    // The player's body: a humanoid of the player's faction with its weapon controller.
    Game::Weapons::WeaponController* MakePlayer(const engine::Vec3& pos = {0, 0, 0}) {
        auto* go = engine::GameObject::Create("Player");
        go->SetTag("Player");
        go->transform().SetPosition(pos);
        HitEntity* body = go->AddComponent<Game::Character::Human>();
        // The faction is in place before Initialization and before the body is registered as the
        // player.
        body->Faction = Game::Factions::Faction::Player;
        body->Initialization(true);
        Game::Character::Extras::EntityManager::Instance()->RegisterPlayer(body);
        auto* wc = go->AddComponent<Game::Weapons::WeaponController>();
        wc->IsPlayerController = true;
        player = body;
        return wc;
    }

    // The player's stats with one value for a stat.
    void PlayerStat(Game::Character::Stats::StatsList stat, float value) {
        auto table = std::make_shared<Game::Character::Stats::UpgradeList>();
        // The same value stands in all six places, so the result doesn't depend on which of them
        // is looked up. The table must be assigned before Init.
        table->Add({"Stat", stat, {value, value, value, value, value, value}});
        stats_ = std::make_unique<Game::Character::Stats::StatsManager>();
        stats_->upgradeValues = table;
        stats_->Init();
    }

    // Steps the world n times by dt seconds; Frames(40) with the default step covers 0.8 s.
    static void Frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(dt);
    }

    HitEntity* player = nullptr;
    std::unique_ptr<Game::Character::Stats::StatsManager> stats_;
};

}  // namespace weapons_test
