#include "combat/EntityManager.h"

#include "combat/FactionsManager.h"
#include "engine/scene/GameObject.h"
#include "player/LevelManager.h"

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

}  // namespace Game::Character::Extras
