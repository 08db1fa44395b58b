/*
 * Turns a player's descent into a station, and the end of a ride, into state changes on
 * MetroManager wrapped in cutscenes. A trigger entry makes this station current and asks the
 * manager to begin; the manager calls back into EnterInMetro, and later into ExitFromMetro on the
 * station where the player comes out. Both run their follow-up at once when no cutscene is set, so
 * callers must have their state ready beforehand.
 */
#include "hud/Metro.h"

#include "core/PoolManager.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/CutsceneManager.h"
#include "hud/MetroManager.h"
#include "hud/MetroMarkForMiniMap.h"
#include "player/Player.h"
#include "vehicles/DrivableVehicle.h"

#include <algorithm>
#include <vector>

namespace Game::GlobalComponent {

void Metro::Start() {
    if (MetroManager::InstanceExists()) MetroManager::Instance()->RegisterMetro(this);
    Mark();
}

Game::MiniMap::MetroMarkForMiniMap* Metro::Mark() {
    if (!MetroMark) MetroMark = gameObject().GetComponentInChildren<Game::MiniMap::MetroMarkForMiniMap>(true);
    return MetroMark.Get();
}

void Metro::OnTriggerEnter(engine::Collider& other) {
    // The body itself, not its proximity sensor.
    if (other.IsTrigger()) return;
    auto* player = other.gameObject().GetComponentInParent<Game::Character::Player>();
    if (!player || player != Game::Character::Player::Current()) return;
    if (player->IsFlying() || player->IsInVehicle()) return;
    // MetroHight is -2, so the player must be more than 2 units below the station's origin: with
    // the station at 10, a height of 7.5 enters and 8 does not.
    if (player->transform().Position().y - transform().Position().y >= MetroHight) return;
    if (MetroManager* metros = MetroManager::TryInstance()) {
        metros->CurrentMetro = this;
        metros->GetInMetro();
    }
}

namespace {
// Any forced stop of a station's cutscene (a death, a frame out of time) leaves the player outside.
void BackOutside() {
    if (MetroManager* metros = MetroManager::TryInstance()) metros->LeaveMetroState();
}
}  // namespace

void Metro::EnterInMetro(std::function<void()> entered) {
    if (MetroManager* metros = MetroManager::TryInstance()) metros->CurrentMetro = this;
    if (CutsceneManager* cutscene = MainEnterCutsceneManager.Get())
        cutscene->Init(std::move(entered), BackOutside);
    else if (entered)
        entered();
}

void Metro::ExitFromMetro() {
    if (MetroManager* metros = MetroManager::TryInstance()) {
        metros->CurrentMetro = this;
        // The ride's target is now the current station; clearing the choice keeps the next visit
        // to the map from starting with it selected.
        metros->TerminusMetro = nullptr;
    }
    if (Game::Character::Player* player = Game::Character::Player::Current()) {
        const engine::GameObject* at = EnterPoint.Get();
        const engine::Transform& point = at ? at->transform() : transform();
        player->PlaceAt(point.Position(), point.Rotation());
    }
    auto arrived = [] {
        if (MetroManager* metros = MetroManager::TryInstance()) metros->Arrived();
    };
    if (CutsceneManager* cutscene = MainExitCutsceneManager.Get())
        cutscene->Init(arrived, BackOutside);
    else
        arrived();
}

void Metro::RemoveObstructive() {
    const engine::Vec3 center = transform().TransformPoint(DeathBoxCenter);
    // Collected first and without repeats, since one body may own several colliders and must not
    // be handed back for each of them.
    std::vector<engine::Rigidbody*> bodies;
    for (engine::Collider* c : engine::Physics::OverlapBox(
             center, DeathBoxSize * 0.5f * transform().LossyScale(), transform().Rotation()))
        if (engine::Rigidbody* body = c->AttachedRigidbody())
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
    PoolManager* pool = PoolManager::FindInstance();
    for (engine::Rigidbody* body : bodies) {
        auto* vehicle = body->GetComponentInParent<Game::Vehicle::DrivableVehicle>();
        if (!vehicle) continue;
        // Vehicles are pooled: destroying one would leave the pool and its spawn point unaware.
        if (!pool || !pool->ReturnToPool(&vehicle->gameObject()))
            engine::World::Get().Destroy(&vehicle->gameObject());
    }
}

}  // namespace Game::GlobalComponent
