/*
 * Keeps weak lists of the living, the killed, the players and the ragdolls, and answers searches
 * and area-wide actions from them. Registration puts an entity among the living and OnDeath moves
 * it to the killed, so a reused entity has to be registered again to count as alive. Searches walk
 * the living list in order of registration and skip destroyed entries. Alarms build on the same
 * search, limited to what the player can see, with a time kept per disturber to space them out.
 * Clearing an area returns characters and vehicles at once, but ragdolls after a short delay.
 */
#include "combat/EntityManager.h"

#include "combat/BaseNPC.h"
#include "combat/BaseStatusNPC.h"
#include "combat/FactionsManager.h"
#include "combat/RagdollStatus.h"
#include "combat/RagdollWakeUper.h"
#include "combat/SpecificNPCLinks.h"
#include "core/PoolManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "player/Human.h"
#include "player/LevelManager.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "player/PlayerManager.h"
#include "vehicles/VehicleStatus.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace Game::Character::Extras {

namespace {
using Entries = std::vector<engine::Weak<HitEntity>>;

// The address alone is not enough: a new entity may be created where a destroyed one stood, so the
// entry must also still be alive.
bool Contains(const Entries& set, const HitEntity* e) {
    return std::any_of(set.begin(), set.end(),
                       [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e && w; });
}
void Insert(Entries& set, HitEntity* e) {
    if (!Contains(set, e)) set.emplace_back(e);
}
// Compares addresses without asking whether the entry is alive, so a stale entry left at the same
// address goes as well.
void Erase(Entries& set, const HitEntity* e) {
    std::erase_if(set, [e](const engine::Weak<HitEntity>& w) { return w.Raw() == e; });
}

engine::Vec3 ShootingPoint(const HitEntity& e) { return e.transform().Position() + e.NPCShootVectorOffset(); }

// What hides a character from the player when the scene has no player manager to ask.
uint32_t StaticWorldMask() {
    namespace L = engine::PhysicsLayer;
    using engine::Layers;
    return Layers::Bit(L::Default) | Layers::Bit(L::Terrain) | Layers::Bit(L::SimpleStaticObject) |
           Layers::Bit(L::ComplexStaticObject);
}

// Whether the player sees the character, judged once per search: by the player manager when it
// has a body, else by a ray from the registered player; true for everyone without a player.
class PlayerSight {
public:
    PlayerSight(const HitEntity* registered, float radius) : registered_(registered), radius_(radius) {
        auto* manager = Game::Character::CharacterController::PlayerManager::Instance();
        // A manager without a body is treated as absent, which sends Sees to the registered player
        // instead.
        if (manager && manager->Player.Get()) manager_ = manager;
    }
    bool Sees(Game::Enemy::BaseStatusNPC* npc) const {
        if (manager_) return manager_->OnPlayerSignline(npc, radius_);
        if (!registered_) return true;
        const engine::Vec3 from = ShootingPoint(*registered_), to = ShootingPoint(*npc);
        const float distance = glm::length(to - from);
        // Points this close count as visible; dividing by such a distance would give no usable
        // direction.
        if (distance < 1e-4f) return true;
        // The ray is never longer than the search radius: with the character 50 away and a radius
        // of 30 it covers the first 30.
        return !engine::Physics::Raycast(from, (to - from) / distance, nullptr, std::min(distance, radius_),
                                         StaticWorldMask());
    }

private:
    const HitEntity* registered_;
    float radius_;
    Game::Character::CharacterController::PlayerManager* manager_ = nullptr;
};
}  // namespace

EntityManager* EntityManager::Instance() {
    // A local static is built on the first call, and the language guarantees that this happens
    // once even with several threads.
    static const std::unique_ptr<EntityManager> instance(new EntityManager());
    return instance.get();
}

void EntityManager::Register(HitEntity* enemy) {
    if (!enemy) return;
    Insert(enemies_, enemy);
    // An entity taken from its pool again must no longer count as killed.
    Erase(killedEntities_, enemy);
}

void EntityManager::RegisterPlayer(HitEntity* player) {
    if (player) Insert(players_, player);
}

void EntityManager::RegisterLivingRagdoll(Game::Enemy::RagdollStatus* ragdoll) {
    if (!ragdoll) return;
    // With the dead entries gone first, the comparison of addresses below can only match a living
    // ragdoll.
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
    for (const auto& p : players_) {
        const auto* human = dynamic_cast<const Game::Character::Human*>(p.Get());
        if (human && !human->Remote) return p.Get();
    }
    return nullptr;
}

void EntityManager::OnDeath(HitEntity* enemy) {
    if (!enemy) return;
    HitEntity* player = nullptr;
    // The body named by the interactions manager comes first; the registered player is only the
    // fallback.
    if (auto* interactions = Game::Character::PlayerInteractionsManager::Instance())
        player = interactions->PlayerEntity();
    if (!player) player = Player();
    if (player && enemy->LastHitOwner.Get() == player) {
        auto* factions = Game::Factions::FactionsManager::TryInstance();
        // Without a factions manager nobody counts as friendly, so the kill is paid.
        const bool friendly = factions && factions->GetRelations(player->Faction, enemy->Faction) ==
                                              Game::Factions::Relations::Friendly;
        if (!friendly)
            if (auto* levels = Game::Character::Stats::LevelManager::TryInstance())
                levels->AddExperience(static_cast<int>(enemy->ExperienceForAKill), true);
        // Raised before the lists change, so a listener still finds the victim among the living.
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
    // Squared distances avoid a root. With radius 5 the limit starts at 25; an entity 3 away
    // lowers it to 9, and one 4 away (16) then loses. A radius of 0 finds nothing.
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
        // A new disturber is entered as if its last alarm were just one interval ago, so it passes
        // the check below at once. At time 10 the entry is 8, and 10 is not below 8 + 2; after the
        // alarm it is 10, and calls before 12 are dropped.
        it = overallCallers_.emplace(disturber, now - AlarmInterval).first;
        // The key is a plain pointer, so the entry is dropped when the disturber goes back to its
        // pool. The handler is added only together with a new entry, not on each call.
        if (PoolManager* pool = PoolManager::FindInstance())
            pool->AddBeforeReturnEvent(&disturber->gameObject(),
                                       {this, "OverallAlarm", [this, disturber](engine::GameObject*) {
                                            overallCallers_.erase(disturber);
                                        }});
    }
    if (now < it->second + AlarmInterval) return;
    auto* factions = Game::Factions::FactionsManager::TryInstance();
    // The search returns its own list, so alarms that change the registry do not disturb this
    // loop. Characters hidden from the player are not alarmed.
    for (Game::Enemy::BaseStatusNPC* npc : FindAllClosestNPCs(position, range, true)) {
        if (npc == disturber) continue;
        const Game::Enemy::BaseNPC* body = npc->BaseNPC.Get();
        const auto* links = body ? body->SpecificNpcLinks.Get() : nullptr;
        if ((links && links->SmartActionType == Game::Enemy::ActionType::Coward) ||
            npc->Faction == Game::Factions::Faction::Police)
            npc->OnStatusAlarm(disturber);
        // The victim is left out of this test only; one who is a coward or police is alarmed by
        // the test above.
        if (victim && npc != victim && factions &&
            factions->GetRelations(npc->Faction, victim->Faction) == Game::Factions::Relations::Friendly)
            npc->OnStatusAlarm(disturber);
    }
    // Looked up by key again, because the entry would be gone if an alarm had sent the disturber
    // back to its pool.
    overallCallers_[disturber] = now;
}

std::vector<Game::Enemy::BaseStatusNPC*> EntityManager::FindAllClosestNPCs(const engine::Vec3& aroundPosition,
                                                                           float radius,
                                                                           bool onPlayerSignlineOnly) const {
    std::vector<Game::Enemy::BaseStatusNPC*> out;
    std::optional<PlayerSight> sight;
    for (const auto& w : enemies_) {
        auto* npc = dynamic_cast<Game::Enemy::BaseStatusNPC*>(w.Get());
        if (!npc || !npc->gameObject().ActiveInHierarchy() || npc->Faction == Game::Factions::Faction::Player)
            continue;
        if (glm::length(npc->transform().Position() - aroundPosition) > radius) continue;
        if (onPlayerSignlineOnly) {
            // Built for the first candidate that passes the cheaper tests and then shared, so a
            // search with nobody in range never looks for the player.
            if (!sight) sight.emplace(Player(), radius);
            if (!sight->Sees(npc)) continue;
        }
        out.push_back(npc);
    }
    return out;
}

void EntityManager::ReturnToPoolAllEnemiesAroundPoint(const engine::Vec3& point, float radius) {
    PoolManager* pool = PoolManager::FindInstance();
    // A copy, because returning an entity may change the living list. Without a pool it is empty
    // and only the ragdolls are handled.
    const Entries snapshot = pool ? enemies_ : Entries{};
    for (const auto& w : snapshot) {
        // Read from the weak entry on each pass, since an earlier return may have destroyed or
        // deactivated this one.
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
    ReturnAllLivingRagdollsAroundPoint(point, radius);
}

void EntityManager::ReturnAllLivingRagdollsAroundPoint(const engine::Vec3& point, float radius) {
    for (const auto& w : livingRagdolls_) {
        Game::Enemy::RagdollStatus* ragdoll = w.Get();
        if (!ragdoll || !ragdoll->gameObject().ActiveInHierarchy()) continue;
        if (glm::length(ragdoll->transform().Position() - point) > radius) continue;
        // The distance is judged now, but the work runs RagdollEndDelay later; the weak handle
        // lets the callback notice that the ragdoll was destroyed meanwhile.
        engine::Weak<Game::Enemy::RagdollStatus> handle = ragdoll;
        // Invokes go on through deactivation and end only with the object.
        ragdoll->Invoke("DeInitRagdoll", RagdollEndDelay, [handle] {
            Game::Enemy::RagdollStatus* live = handle.Get();
            Game::Enemy::RagdollWakeUper* wakeUper = live ? live->WakeUper() : nullptr;
            if (!wakeUper || wakeUper->IsPlayer()) return;
            // The character leaves with the others of the area, without a death: nobody is
            // booked a crime or paid for it.
            engine::GameObject* character = wakeUper->MainObject();
            PoolManager* pool = PoolManager::FindInstance();
            // The character may already have gone back during the delay, so only one still in use
            // is returned.
            if (character && pool && pool->IsInUse(character)) pool->ReturnToPool(character);
            // Asked again because returning the character may have changed it; with no main object
            // left there is nothing to release.
            if (wakeUper->MainObject()) wakeUper->Release();
        });
    }
}

}  // namespace Game::Character::Extras
