#include "missions/CollectionPickUpsManager.h"

#include "core/BaseProfile.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace Game::GlobalComponent {

std::string_view CollectionPickUpsManager::CollectionTypeName(CollectionTypes type) {
    switch (type) {
        case CollectionTypes::Wrenlo:
            return "Wrenlo";
        case CollectionTypes::Skelmir:
            return "Skelmir";
        case CollectionTypes::Velmora:
            return "Velmora";
    }
    return {};
}

void CollectionPickUpsManager::OnPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickupObject) {
    if (!respawner || !pickupObject) return;
    std::erase_if(entries_, [&](const Entry& e) {
        return e.respawner == respawner || e.object.Raw() == pickupObject || !e.object;
    });
    entries_.push_back({respawner, pickupObject});
}

ObjectRespawner* CollectionPickUpsManager::RespawnerOf(const engine::GameObject* pickupObject) const {
    for (const auto& e : entries_)
        if (e.object && e.object.Raw() == pickupObject) return e.respawner;
    return nullptr;
}

engine::GameObject* CollectionPickUpsManager::PickupOf(const ObjectRespawner* respawner) const {
    for (const auto& e : entries_)
        if (e.respawner == respawner) return e.object.Get();
    return nullptr;
}

void CollectionPickUpsManager::SaveCollections() const {
    core::BaseProfile::StoreArray(collectinBools, CollectionsKey);
}

void CollectionPickUpsManager::LoadCollections() {
    std::vector<bool> stored = core::BaseProfile::ResolveArray<bool>(CollectionsKey);
    if (!stored.empty() && stored.size() == collectinBools.size()) {
        collectinBools = std::move(stored);
        return;
    }
    if (!collectinBools.empty()) SaveCollections();
}

}  // namespace Game::GlobalComponent
