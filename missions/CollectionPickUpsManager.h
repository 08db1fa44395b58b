#pragma once
// The collectibles of the game scene: which object each collectible spawn point holds, and the
// stored taken flags, one per spawn point under the container. Instance: the registered manager,
// else the first found in the scene.
#include "missions/SceneRegistered.h"
#include "engine/scene/Object.h"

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

    bool restart = false;
    std::vector<bool> collectinBools;

    // The spawn point now holds this object; earlier entries of either are replaced.
    void OnPickupCreate(ObjectRespawner* respawner, engine::GameObject* pickupObject);
    // The spawn point that created the object, or none.
    ObjectRespawner* RespawnerOf(const engine::GameObject* pickupObject) const;
    engine::GameObject* PickupOf(const ObjectRespawner* respawner) const;

    void SaveCollections() const;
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
};

}  // namespace Game::GlobalComponent
