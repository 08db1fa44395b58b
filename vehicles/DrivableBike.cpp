/*
 * Adds the falling rider to a vehicle. The trigger is active only between Drive and GetOut, and
 * collisions can drop the rider as well.
 */
#include "vehicles/DrivableBike.h"

#include "engine/anim/Animator.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/BikeTrigger.h"
#include "vehicles/VehicleController.h"

#include <glm/geometric.hpp>

namespace Game::Vehicle {

void DrivableBike::Init() {
    // Parked on its stand, whatever state it went back in.
    ChangeSubstrate(true);
    // Lifts any constraints left on the body by an earlier ride.
    if (engine::Rigidbody* body = MainRigidbody()) body->SetConstraints(engine::RigidbodyConstraints::None);
}

engine::Animator* DrivableBike::animator() const { return gameObject().GetComponent<engine::Animator>(); }

void DrivableBike::Drive(Game::Character::HitEntity* driver) {
    DrivableVehicle::Drive(driver);
    if (BikeTrigger* trigger = Trigger.Get()) {
        trigger->gameObject().SetActive(true);
        // Comes after the base Drive, so that the trigger reads the controller as that call leaves
        // it.
        trigger->Init();
    }
}

void DrivableBike::GetOut() {
    DrivableVehicle::GetOut();
    if (BikeTrigger* trigger = Trigger.Get()) trigger->gameObject().SetActive(false);
}

// The base handler is not called, so its response to collisions stays out for bikes.
void DrivableBike::OnCollisionEnter(const engine::Collision& collision) {
    DropRiderOnImpact(collision);
    auto* access = Game::Character::PlayerInteractionsManager::Instance();
    VehicleController* c = controller();
    if (!access || !access->inVehicle() || !c || collision.contacts.empty()) return;
    // Only the speed along the contact normal counts: (6, 0, 8) against (0, 0, 1) gives 8, so a
    // glancing hit weighs less.
    c->DropFromSpeed(glm::dot(collision.relativeVelocity, collision.contacts.front().normal));
}

}  // namespace Game::Vehicle
