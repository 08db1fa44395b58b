#pragma once
// A super ability sold as an item: active (used by a button) or passive (always on). Enable and
// Disable give and take the power.
#include "engine/scene/Object.h"
#include "missions/GameItem.h"
#include "missions/GameItemSkin.h"

#include <vector>

namespace Game::Items {

class GameItemAbility : public GameItem {
public:
    GameItemAbility() { Type = ItemsTypes::Ability; }

    // The outfit items the ability comes with.
    std::vector<engine::Weak<GameItemSkin>> RelatedSkins;
    bool IsActive = false;

    virtual void Enable() {}
    virtual void Disable() {}
};

}  // namespace Game::Items
