#pragma once
// A combo reward of defence: a timed buff with its visual; the defence it names is a setting only.
#include "combat/BaseComboEffect.h"
#include "player/Defence.h"

class DefenceBurstCombo : public ComboManager::BaseComboEffect {
public:
    Game::Character::Defence DefencePerStack;
};
