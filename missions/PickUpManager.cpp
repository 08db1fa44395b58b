/*
 * Places pickups in the world and remembers which were taken. Awake sorts the templates by kind;
 * the Generate methods pick one and pass it to PlacePickupPrefab, which takes a copy from the pool
 * and registers it. Two lists carry the state: dropedPickup_ holds lying pickups in order of
 * placing, oldest first, and takedPickup_ holds those taken or pushed out by the limit. Taking
 * moves a pickup from the first list to the second, and reuse from the pool clears it from the
 * second.
 */
#include "missions/PickUpManager.h"

#include "core/PoolManager.h"
#include "engine/core/Random.h"
#include "hud/PointSoundManager.h"
#include "engine/scene/GameObject.h"
#include "missions/BulletsPickup.h"
#include "missions/CollectionPickup.h"
#include "missions/EnergyPickup.h"
#include "missions/HealthPickup.h"
#include "missions/MoneyPickup.h"
#include "missions/PickUp.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Game::PickUps {

std::string_view PickUpManager::HealthPackTypeName(HealthPackType type) {
    switch (type) {
        case HealthPackType::Random:
            return "Random";
        case HealthPackType::Small:
            return "Small";
        case HealthPackType::Medium:
            return "Medium";
        case HealthPackType::Large:
            return "Large";
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return {};
}

void PickUpManager::Awake() {
    CreatedSingleton<PickUpManager>::Awake();
    SortPickups();
}

void PickUpManager::SortPickups() {
    // Emptied first, so that sorting again does not list a template twice.
    moneyPickupPrefabs_.clear();
    bulletsPickupPrefabs_.clear();
    healthPackPrefabs_.clear();
    energyPackPrefabs_.clear();
    weaponPackPrefabs_.clear();
    CollectionPackPrefabs_.clear();
    for (const Template& t : Pickups) {
        engine::GameObject* go = t.Get();
        if (!go) continue;
        // The first matching component decides, so a template lands in one kind at most even if it
        // carries several.
        if (auto* b = go->GetComponent<BulletsPickup>())
            bulletsPickupPrefabs_.emplace_back(b->BulletType, t);
        else if (auto* h = go->GetComponent<HealthPickup>())
            healthPackPrefabs_.emplace_back(h->HealthPackType, t);
        else if (go->GetComponent<MoneyPickup>())
            moneyPickupPrefabs_.push_back(t);
        else if (go->GetComponent<EnergyPickup>())
            energyPackPrefabs_.push_back(t);
        else if (go->GetComponent<CollectionPickup>())
            CollectionPackPrefabs_.push_back(t);
    }
}

PickUp* PickUpManager::GenerateMoneyOnPoint(const engine::Vec3& position) {
    // Only the first money template is considered, so it must be alive even when others follow it.
    if (moneyPickupPrefabs_.empty() || !moneyPickupPrefabs_.front())
        throw std::runtime_error("Pickup Money not assigned!");
    return PlacePickupPrefab(moneyPickupPrefabs_.front().Get(), position);
}

PickUp* PickUpManager::GenerateBulletsOnPoint(const engine::Vec3& position,
                                              Game::Weapons::AmmoTypes bulletsType) {
    for (const auto& [type, t] : bulletsPickupPrefabs_)
        if (type == bulletsType && t) return PlacePickupPrefab(t.Get(), position);
    throw std::runtime_error("Pickup bullets for weapon " +
                             std::string(Game::Weapons::AmmoTypeName(bulletsType)) + " not assigned!");
}

PickUp* PickUpManager::GenerateEnergyOnPoint(const engine::Vec3& position) {
    // Searched from the back: with several live energy templates the last one is used, whereas
    // bullets and health packs use the first match.
    for (auto it = energyPackPrefabs_.rbegin(); it != energyPackPrefabs_.rend(); ++it)
        if (*it) return PlacePickupPrefab(it->Get(), position);
    throw std::runtime_error("Pickup Energy not assigned!");
}

PickUp* PickUpManager::GenerateHealthPackOnPoint(const engine::Vec3& position,
                                                 HealthPackType healthPackType) {
    // The drawn number is cast straight to a size, 0 for Small up to 2 for Large, so those values
    // must stay consecutive from 0.
    const HealthPackType size = healthPackType == HealthPackType::Random
                                    ? static_cast<HealthPackType>(engine::Random::Range(0, 3))
                                    : healthPackType;
    for (const auto& [type, t] : healthPackPrefabs_)
        if (type == size && t) return PlacePickupPrefab(t.Get(), position);
    // Names the requested type, so a failed random draw reports Random and not the size that had
    // no template.
    throw std::runtime_error("Pickup for Helathpack type of " +
                             std::string(HealthPackTypeName(healthPackType)) + " not assigned!");
}

PickUp* PickUpManager::PlacePickupPrefab(engine::GameObject* prefab, const engine::Vec3& position) {
    auto* pickUp = PoolManager::Instance()->GetFromPool<PickUp>(prefab, position);
    if (pickUp) RegisterPickup(pickUp);
    return pickUp;
}

void PickUpManager::RegisterPickup(PickUp* pickUp) {
    // Destroyed pickups are dropped first: they would use up places, and the loop below
    // dereferences the front entry.
    std::erase_if(dropedPickup_, [](const engine::Weak<PickUp>& p) { return !p; });
    // With 20 listed, one is removed and the new one brings the count back to 20.
    while (static_cast<int>(dropedPickup_.size()) >= MaxPlacedPickups) {
        PickUp* oldest = dropedPickup_.front().Get();
        dropedPickup_.erase(dropedPickup_.begin());
        // A pickup pushed out by the limit counts as taken too, so PickupWasTaked answers true for
        // it.
        takedPickup_.push_back(oldest);
        PoolManager::Instance()->ReturnToPool(&oldest->gameObject());
    }
    dropedPickup_.emplace_back(pickUp);
    // A pooled object may still be marked from an earlier use; placing it clears the mark.
    std::erase(takedPickup_, pickUp);
}

void PickUpManager::OnTakedPickup(PickUp* pickUp) {
    std::shared_ptr<engine::AudioClip> sound;
    if (dynamic_cast<MoneyPickup*>(pickUp))
        sound = MoneyPickupSound;
    else if (dynamic_cast<BulletsPickup*>(pickUp))
        sound = BulletsPickupSound;
    else if (dynamic_cast<HealthPickup*>(pickUp))
        sound = HealthPackPickupSound;
    if (sound)
        if (auto* sounds = Game::GlobalComponent::PointSoundManager::Instance())
            sounds->PlayCustomClipAtPoint(pickUp->transform().Position(), sound);
    // Keeps each pickup in the list once, even if it is booked twice.
    if (std::find(takedPickup_.begin(), takedPickup_.end(), pickUp) == takedPickup_.end())
        takedPickup_.push_back(pickUp);
    // A taken pickup stops counting towards the limit.
    std::erase_if(dropedPickup_, [pickUp](const engine::Weak<PickUp>& p) { return p.Raw() == pickUp; });
}

bool PickUpManager::PickupWasTaked(const PickUp* pickUp) const {
    return pickUp && std::find(takedPickup_.begin(), takedPickup_.end(), pickUp) != takedPickup_.end();
}

// The taken list holds plain addresses that are compared and not dereferenced. A pooled object
// keeps its address between uses, so without this a reused pickup would still look taken.
void PickUpManager::OnPickupReused(const PickUp* pickUp) {
    std::erase(takedPickup_, pickUp);
}

}  // namespace Game::PickUps
