#pragma once
// Holds the HUD's stat-upgrade panels for the player set-up.
#include "engine/scene/Behaviour.h"
#include "player/UpgradeManager.h"

#include <vector>

class UISetUpHelper : public engine::Behaviour {
public:
    std::vector<Game::Character::Stats::UpgradeManager::UpgradePanel> Panels;
};
