#pragma once
// The item catalogue: every item below the catalogue object, keyed by its id.
#include "missions/SceneRegistered.h"

#include <map>

namespace Game::Items {

class GameItem;

class ItemsManager : public Game::GlobalComponent::SceneRegistered<ItemsManager> {
public:
    bool ShowDebug = false;

    // Once per catalogue: assembles it.
    void Init();
    // Rebuilds the map from the items on this object and its active descendants.
    void AssembleGameitems();
    // Adds the item under its id; a clashing id is replaced by the object's run-time identifier.
    bool AddItem(GameItem* item);
    int GenerateID(GameItem* item);
    // None for an unknown id (0 is an empty slot).
    GameItem* GetItem(int ID) const;

    const std::map<int, engine::Weak<GameItem>>& Items() const { return items_; }
    // Empties the catalogue (developer tool).
    void Clear() { items_.clear(); }

private:
    bool inited_ = false;
    std::map<int, engine::Weak<GameItem>> items_;
};

}  // namespace Game::Items
