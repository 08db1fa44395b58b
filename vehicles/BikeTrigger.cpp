/*
 * Turns trigger contacts into a fall from the bike. Init caches the controller of the vehicle
 * above it, so it has to run once that vehicle has one; with an empty reference contacts do
 * nothing.
 */
#include "vehicles/BikeTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableVehicle.h"
#include "vehicles/VehicleController.h"

namespace Game::Vehicle {

void BikeTrigger::Init() {
    controller_.Reset();
    if (auto* vehicle = gameObject().GetComponentInParent<DrivableVehicle>()) controller_ = vehicle->controller();
}

void BikeTrigger::OnTriggerEnter(engine::Collider& other) {
    using Game::Character::PlayerInteractionsManager;
    const engine::GameObject& go = other.gameObject();
    if (go.Layer() == engine::PhysicsLayer::CollisionSensor) return;
    // The bike's own colliders share its root and would otherwise throw the rider.
    if (go.CompareTag("Player") || go.transform().IsChildOf(gameObject().transform().Root())) return;
    if (auto* access = PlayerInteractionsManager::Instance()) {
        // Parts of the player need not carry the tag themselves, so the hierarchy is checked too.
        if (engine::GameObject* player = access->PlayerObject(); player && go.transform().IsChildOf(player->transform()))
            return;
        VehicleController* c = controller_.Get();
        if (access->inVehicle() && c && c->IsActiveAndEnabled()) c->DropFrom();
    }
}

}  // namespace Game::Vehicle
