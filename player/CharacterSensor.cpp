#include "player/CharacterSensor.h"

#include "combat/TalkingObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "hud/Metro.h"
#include "hud/MetroManager.h"
#include "player/Player.h"
#include "player/PlayerInteractionsManager.h"
#include "vehicles/DrivableVehicle.h"

namespace Game::Character {

void CharacterSensor::Awake() { trigger = GetComponent<engine::Collider>(); }

void CharacterSensor::FixedUpdate() {
    Player* p = player.Get();
    if (!p) {
        // The body it followed is gone (a model switch): a new one comes with its own sensor.
        engine::World::Get().Destroy(&gameObject());
        return;
    }
    if (engine::Collider* c = trigger.Get()) {
        const bool on = !p->IsInVehicle();
        if (c->Enabled() != on) c->SetEnabled(on);
    }
    // Placed, not driven: its trigger follows the transform and the physics moves nothing here.
    transform().SetPosition(p->transform().Position() + Offset);
}

void CharacterSensor::OnTriggerEnter(engine::Collider& other) {
    auto* talker = other.gameObject().GetComponentInParent<Enemy::TalkingObject>();
    if (!talker || !talker->IsGreetingAvaible()) return;
    talker->TalkPhraseOfType(Enemy::TalkingObject::PhraseType::Greeting);
    ++greetings;
}

void CharacterSensor::OnTriggerStay(engine::Collider& other) {
    Player* p = player.Get();
    if (auto* vehicle = other.gameObject().GetComponentInParent<Vehicle::DrivableVehicle>()) {
        // While walking to a door the vehicles met are obstacles, not new candidates.
        if (p && p->MoveToCar) return;
        if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->NewNearestVehicle(vehicle);
        return;
    }
    if (auto* metro = other.gameObject().GetComponentInParent<GlobalComponent::Metro>()) {
        if (p && p->IsFlying()) return;
        if (auto* metros = GlobalComponent::MetroManager::TryInstance()) metros->CurrentMetro = metro;
        if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance())
            if (engine::GameObject* button = pim->GetInMetroButton.Get(); button && !button->ActiveSelf())
                button->SetActive(true);
    }
}

}  // namespace Game::Character
