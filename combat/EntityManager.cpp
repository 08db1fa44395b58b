#include "combat/EntityManager.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "combat/RagdollStatus.h"
#include "combat/SpecificNPCLinks.h"
#include "core/PoolManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/GameObject.h"
#include "player/LevelManager.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <memory>

namespace Game::Character::Extras {

namespace {
using Entries = std::vector<engine::Weak<HitEntity>>;

bool Contains(const Entries& set, const HitEntity* e) {
    return std::any_of(set.begin(), set.end(),
                       [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e && w; });
}
void Insert(Entries& set, HitEntity* e) {
    if (!Contains(set, e)) set.emplace_back(e);
}
void Erase(Entries& set, const HitEntity* e) {
    std::erase_if(set, [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e; });
}
}  // namespace

EntityManager* EntityManager::Instance() {
    static const std::unique_ptr<EntityManager> instance(new EntityManager());
    return instance.get();
}

void EntityManager::Register(HitEntity* enemy) {
    if (!enemy) return;
    Insert(enemies_, enemy);
    Erase(killedEntities_, enemy);
}

void EntityManager::RegisterPlayer(HitEntity* player) {
    if (player) Insert(players_, player);
}

void EntityManager::RegisterLivingRagdoll(Game::Enemy::RagdollStatus* ragdoll) {
    if (!ragdoll) return;
    std::erase_if(livingRagdolls_, [](const engine::Weak<Game::Enemy::RagdollStatus>& w) { return !w; });
    for (const auto& w : livingRagdolls_)
        if (w.Raw() == ragdoll) return;
    livingRagdolls_.emplace_back(ragdoll);
}

void EntityManager::UnregisterRagdoll(Game::Enemy::RagdollStatus* ragdoll) {
    std::erase_if(livingRagdolls_, [ragdoll](const engine::Weak<Game::Enemy::RagdollStatus>& w) {
        return !w || w.Raw() == ragdoll;
    });
}

HitEntity* EntityManager::Player() const {
    for (const auto& p : players_)
        if (HitEntity* e = p.Get()) return e;
    return nullptr;
}

void EntityManager::OnDeath(HitEntity* enemy) {
    if (!enemy) return;
    HitEntity* player = Player();
    if (player && enemy->LastHitOwner.Get() == player) {
        auto* factions = Game::Factions::FactionsManager::TryInstance();
        const bool friendly = factions && factions->GetRelations(player->Faction, enemy->Faction) ==
                                              Game::Factions::Relations::Friendly;
        if (!friendly)
            if (auto* levels = Game::Character::Stats::LevelManager::TryInstance())
                levels->AddExperience(static_cast<int>(enemy->ExperienceForAKill), true);
        PlayerKillEvent(enemy);
    }
    Insert(killedEntities_, enemy);
    Erase(enemies_, enemy);
}

bool EntityManager::EntityWasKilled(const HitEntity* entity) const {
    return entity && Contains(killedEntities_, entity);
}

HitEntity* EntityManager::Find(const engine::Vec3& pos, float radius, const std::string& ignoreTag) const {
    HitEntity* best = nullptr;
    float bestSq = radius * radius;
    for (const auto& w : enemies_) {
        HitEntity* e = w.Get();
        if (!e || e->gameObject().CompareTag(ignoreTag)) continue;
        const engine::Vec3 d = e->transform().Position() - pos;
        const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (sq < bestSq) {
            bestSq = sq;
            best = e;
        }
    }
    return best;
}

void EntityManager::OverallAlarm(HitEntity* disturber, HitEntity* victim, const engine::Vec3& position,
                                 float range) {
    if (!disturber) return;
    const double now = engine::Time::Now();
    auto it = overallCallers_.find(disturber);
    if (it == overallCallers_.end()) {
        it = overallCallers_.emplace(disturber, now - AlarmInterval).first;
        if (PoolManager* pool = PoolManager::FindInstance())
            pool->AddBeforeReturnEvent(&disturber->gameObject(),
                                       {this, "OverallAlarm", [this, disturber](engine::GameObject*) {
                                            overallCallers_.erase(disturber);
                                        }});
    }
    if (now < it->second + AlarmInterval) return;
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    for (Game::Enemy::BaseStatusNPC* npc : FindAllClosestNPCs(position, range, true)) {
        if (npc == disturber) continue;
        const Game::Enemy::BaseNPC* body = npc->BaseNPC.Get();
        const auto* links = body ? body->SpecificNpcLinks.Get() : nullptr;
        if ((links && links->SmartActionType == Game::Enemy::ActionType::Coward) ||
            npc->Faction == Game::Factions::Faction::Police)
            npc->OnStatusAlarm(disturber);
        if (victim && npc != victim && factions &&
            factions->GetRelations(npc->Faction, victim->Faction) == Game::Factions::Relations::Friendly)
            npc->OnStatusAlarm(disturber);
    }
    overallCallers_[disturber] = now;
}

std::vector<Game::Enemy::BaseStatusNPC*> EntityManager::FindAllClosestNPCs(const engine::Vec3& aroundPosition,
                                                                           float radius, bool) const {
    std::vector<Game::Enemy::BaseStatusNPC*> out;
    for (const auto& w : enemies_) {
        auto* npc = dynamic_cast<Game::Enemy::BaseStatusNPC*>(w.Get());
        if (!npc || !npc->gameObject().ActiveInHierarchy() || npc->Faction == Game::Factions::Faction::Player)
            continue;
        if (glm::length(npc->transform().Position() - aroundPosition) <= radius) out.push_back(npc);
    }
    return out;
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const engine::Vec3& point, float radius) {
    PoolManager* pool = PoolManager::FindInstance();
    if (!pool) return;
    const Entries snapshot = enemies_;
    for (const auto& w : snapshot) {
        HitEntity* e = w.Get();
        if (!e || !e->gameObject().ActiveInHierarchy()) continue;
        if (glm::length(e->transform().Position() - point) > radius) continue;
        if (auto* npc = dynamic_cast<Game::Enemy::BaseStatusNPC*>(e)) {
            pool->ReturnToPool(npc);
        } else if (dynamic_cast<Game::Vehicle::VehicleStatus*>(e)) {
            // A vehicle's status sits on a child of the vehicle: the whole vehicle goes back.
            if (engine::Transform* root = e->transform().Parent()) pool->ReturnToPool(&root->gameObject());
        }
    }
}

}  // namespace Game::Character::Extras
