#pragma once
// The collectibles of the game scene: which object each collectible spawn point holds, and the
// stored taken flags, one per spawn point under the container. Instance: the registered manager,
// else the first found in the scene.
#include "missions/SceneRegistered.h"
#include "engine/scene/Object.h"

#include <functional>
#include <map>
#include <string_view>
#include <vector>

class ObjectRespawner;

namespace engine {
class GameObject;
}

namespace Game::GlobalComponent {

class CollectionPickUpsManager : public Game::GlobalComponent::SceneRegistered<CollectionPickUpsManager> {
public:
    enum class CollectionTypes { Wrenlo = 0, Skelmir = 1, Velmora = 2 };
    static constexpr const char* CollectionsKey = "Collections";

    struct Reward {
        CollectionTypes collectionType = CollectionTypes::Wrenlo;
        int count = 0;
        std::function<void()> Action;
    };

    // Resets every stored taken flag at start.
    bool restart = false;
    // The parent of every collectible spawn point.
    engine::Weak<engine::GameObject> collectionsContainer;
    std::vector<ObjectRespawner*> collectionRespauners;
    std::vector<bool> collectinBools;
    std::map<CollectionTypes, int> totalAmmount;
    std::map<CollectionTypes, int> countAmmount;
    std::vector<Reward> RewardList;
    std::function<void()> OnManagerInitAction;
    std::function<void(CollectionTypes)> OnElementTakenEvent;

    // The first activation: the spawn points under the container become collectible spawn points
    // and the taken ones never spawn again.
    void OnEnable() override;

    // The spawn point now holds this object; earlier entries of either are replaced.
    void OnPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickupObject);
    // The spawn point that created the object, or none.
    ObjectRespawner* RespawnerOf(const engine::GameObject* pickupObject) const;
    engine::GameObject* PickupOf(const ObjectRespawner* respawner) const;

    // Books the taking of a live object that a collectible spawn point created; the feed shows
    // the set's count and a completed set raises its event.
    void ElementWasTaken(const engine::GameObject* elem);
    void RefreshAmmount();
    void AddRevard();

    void SaveCollections() const;
    // Stores all-false flags, one per spawn point; the flags in memory stay.
    void ResetCollections() const;
    // Reads the stored flags when they match the count of spawn points; else stores the current
    // (all-false) flags.
    void LoadCollections();

    static std::string_view CollectionTypeName(CollectionTypes type);

private:
    struct Entry {
        ObjectRespawner* respawner = nullptr;
        engine::Weak<engine::GameObject> object;
    };
    std::vector<Entry> entries_;
    bool initialized_ = false;
};

}  // namespace Game::GlobalComponent
