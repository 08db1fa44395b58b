/*
 * Logs the item count and then a name and ID for each entry that still resolves to an object, so
 * the count can exceed the lines; clearing logs the count left afterwards, and both do nothing
 * without a manager.
 */
#include "core/TestItemSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "missions/GameItem.h"
#include "missions/ItemsManager.h"

void TestItemSystem::ShowAllItems() {
    auto* items = Game::Items::ItemsManager::Instance();
    if (!items) return;
    engine::Log::Info("{}", items->Items().size());
    for (const auto& [id, item] : items->Items())
        if (Game::Items::GameItem* it = item.Get()) engine::Log::Info("name {} ID {}", it->gameObject().Name(), id);
}

void TestItemSystem::ClearAllItems() {
    auto* items = Game::Items::ItemsManager::Instance();
    if (!items) return;
    items->Clear();
    engine::Log::Info("{}", items->Items().size());
}
