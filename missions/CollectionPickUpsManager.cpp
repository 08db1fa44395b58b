/*
 * Tracks which collectibles have been taken, with one flag per spawn point, and rewards completed
 * sets. The first OnEnable gathers the spawn points, loads the flags, applies them, counts each
 * set and builds the rewards, in that order. During play, OnPickupCreate links objects to spawn
 * points, and ElementWasTaken follows that link back to set a flag, recount and run matching
 * rewards. collectionRespauners and collectinBools are parallel, so their order and size must stay
 * in step.
 */
#include "missions/CollectionPickUpsManager.h"

#include "core/BaseProfile.h"
#include "core/ObjectRespawner.h"
#include "core/PoolManager.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "hud/InGameLogManager.h"
#include "missions/CollectionPickup.h"
#include "missions/GameEventManager.h"
#include "missions/GameManager.h"

#include <string>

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
    // Removing entries that share either side keeps one entry per spawn point and per object;
    // entries whose object is gone are dropped in the same pass.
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

// Gives null both for an unknown spawn point and for one whose recorded object no longer exists.
engine::GameObject* CollectionPickUpsManager::PickupOf(const ObjectRespawner* respawner) const {
    for (const auto& e : entries_)
        if (e.respawner == respawner) return e.object.Get();
    return nullptr;
}

namespace {
using CollectionTypes = CollectionPickUpsManager::CollectionTypes;

// Reads the template, not the live object, so a spawn point's set is known even while it holds
// nothing.
const Game::PickUps::CollectionPickup* CollectibleOf(const ObjectRespawner* respawner) {
    const engine::GameObject* prefab = respawner ? respawner->ObjectPrefab.Get() : nullptr;
    return prefab ? prefab->GetComponent<Game::PickUps::CollectionPickup>() : nullptr;
}
constexpr CollectionTypes kTypes[] = {CollectionTypes::Wrenlo, CollectionTypes::Skelmir,
                                      CollectionTypes::Velmora};
}  // namespace

void CollectionPickUpsManager::OnEnable() {
    // Later activations stop here; running on would append the rewards a second time and reload
    // the flags over the current ones.
    if (initialized_) return;
    initialized_ = true;
    collectionRespauners.clear();
    if (engine::GameObject* container = collectionsContainer.Get())
        for (ObjectRespawner* r : container->GetComponentsInChildren<ObjectRespawner>())
            collectionRespauners.push_back(r);
    // The reset needs the number of spawn points and must precede LoadCollections, which then
    // reads the cleared flags.
    if (restart) ResetCollections();
    // Sized before loading, because LoadCollections compares the stored length with this one.
    collectinBools.assign(collectionRespauners.size(), false);
    LoadCollections();
    for (size_t i = 0; i < collectionRespauners.size(); ++i) {
        ObjectRespawner* r = collectionRespauners[i];
        r->SetCollectionRespawner();
        r->SetIsTaken(collectinBools[i]);
        // A taken collectible that its spawn point made before this start-up leaves the world.
        if (collectinBools[i])
            if (engine::GameObject* live = r->ControlledObject())
                if (PoolManager* pool = PoolManager::FindInstance()) pool->ReturnToPool(live);
    }
    RefreshAmmount();
    AddRevard();
    if (OnManagerInitAction) OnManagerInitAction();
}

// Recounts from the flags instead of adding to the old counts, so repeated calls give the same
// result. A set with five spawn points and two flags set gets a total of 5 and a count of 2.
void CollectionPickUpsManager::RefreshAmmount() {
    for (CollectionTypes type : kTypes) {
        int total = 0;
        int count = 0;
        for (size_t i = 0; i < collectionRespauners.size(); ++i) {
            const auto* c = CollectibleOf(collectionRespauners[i]);
            if (!c || c->CollectionType != type) continue;
            ++total;
            if (i < collectinBools.size() && collectinBools[i]) ++count;
        }
        totalAmmount[type] = total;
        countAmmount[type] = count;
    }
    for (size_t i = 0; i < collectionRespauners.size() && i < collectinBools.size(); ++i)
        if (collectinBools[i]) collectionRespauners[i]->SetIsTaken(true);
}

// Needs the totals from RefreshAmmount, since each reward copies its set's total as the count to
// reach.
void CollectionPickUpsManager::AddRevard() {
    for (CollectionTypes type :
         {CollectionTypes::Velmora, CollectionTypes::Wrenlo, CollectionTypes::Skelmir}) {
        const std::string name(CollectionTypeName(type));
        // The name is captured by value because the action outlives this loop; it reaches the
        // active achievements through the hub.
        RewardList.push_back({type, totalAmmount[type], [type, name] {
                                  if (type == CollectionTypes::Wrenlo &&
                                      Game::Managers::GameManager::ShowDebugs)
                                      engine::Log::Info("You Have Collected All Wrenlo.");
                                  using Game::GlobalComponent::Qwest::GameEventManager;
                                  if (GameEventManager* hub = GameEventManager::Instance())
                                      hub->Event->PickUpCollectionEvent(name);
                              }});
    }
}

// Changes the flags in memory only; they reach the profile through SaveCollections. An object
// without a recorded spawn point is ignored.
void CollectionPickUpsManager::ElementWasTaken(const engine::GameObject* elem) {
    ObjectRespawner* respawner = RespawnerOf(elem);
    if (!respawner) return;
    auto it = std::find(collectionRespauners.begin(), collectionRespauners.end(), respawner);
    if (it != collectionRespauners.end())
        collectinBools.at(static_cast<size_t>(it - collectionRespauners.begin())) = true;
    // Recounted before the message and the reward check, so both include this element: the third
    // of five reads "3 / 5".
    RefreshAmmount();
    const auto* collectible = CollectibleOf(respawner);
    if (!collectible) return;
    const CollectionTypes type = collectible->CollectionType;
    const std::string shown =
        collectible->m_ShowedName.empty() ? std::string(CollectionTypeName(type)) : collectible->m_ShowedName;
    if (auto* feed = InGameLogManager::TryInstance())
        feed->RegisterNewMessage(MessageType::Collect,
                                 "You have collected " + std::to_string(countAmmount[type]) + " / " +
                                     std::to_string(totalAmmount[type]) + " of " + shown);
    if (OnElementTakenEvent) OnElementTakenEvent(type);
    // The count must equal the total fixed at start-up, so for a set of five the action runs at 5,
    // not at 4.
    for (const Reward& reward : RewardList)
        if (reward.collectionType == type && reward.count == countAmmount[type] && reward.Action)
            reward.Action();
}

void CollectionPickUpsManager::ResetCollections() const {
    core::BaseProfile::StoreArray(std::vector<bool>(collectionRespauners.size(), false), CollectionsKey);
}

void CollectionPickUpsManager::SaveCollections() const {
    core::BaseProfile::StoreArray(collectinBools, CollectionsKey);
}

void CollectionPickUpsManager::LoadCollections() {
    std::vector<bool> stored = core::BaseProfile::ResolveArray<bool>(CollectionsKey);
    // Flags are matched by position, so a stored array of another length cannot be assigned: 12
    // flags against 13 spawn points are replaced by the 13 current ones. The order in which the
    // container yields its spawn points is therefore part of the stored data's meaning.
    if (!stored.empty() && stored.size() == collectinBools.size()) {
        collectinBools = std::move(stored);
        return;
    }
    if (!collectinBools.empty()) SaveCollections();
}

}  // namespace Game::GlobalComponent
