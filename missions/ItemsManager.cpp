/*
 * Builds the item catalogue from the items beneath this object and answers lookups by id. Each
 * item is added before its own Init runs, so that Init already sees the final id. The map holds
 * weak references, so an item destroyed later is looked up as none.
 */
#include "missions/ItemsManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "missions/GameItem.h"

namespace Game::Items {

void ItemsManager::Init() {
    if (inited_) return;
    // Set before assembling, so an item that calls back into Init returns at once.
    inited_ = true;
    AssembleGameitems();
}

void ItemsManager::AssembleGameitems() {
    items_.clear();
    for (GameItem* item : gameObject().GetComponentsInChildren<GameItem>()) {
        AddItem(item);
        item->Init();
    }
}

bool ItemsManager::AddItem(GameItem* item) {
    if (!item) return false;
    if (items_.count(item->ID)) {
        if (ShowDebug)
            engine::Log::Warning("{}: an item with ID {} exists, a new ID is obtained",
                                 item->gameObject().Name(), item->ID);
        // This rewrites the item's own ID: of two duplicates, the one added first keeps the id.
        GenerateID(item);
    }
    if (items_.count(item->ID)) return false;
    items_[item->ID] = item;
    if (ShowDebug) engine::Log::Info("Item {} added under ID {}", item->gameObject().Name(), item->ID);
    return true;
}

int ItemsManager::GenerateID(GameItem* item) {
    item->ID = static_cast<int>(item->gameObject().InstanceId());
    return item->ID;
}

GameItem* ItemsManager::GetItem(int ID) const {
    auto it = items_.find(ID);
    return it == items_.end() ? nullptr : it->second.Get();
}

}  // namespace Game::Items
