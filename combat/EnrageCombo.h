#pragma once
// A combo reward of rage: a timed buff with its visual, usually the finisher of a chain.
#include "combat/BaseComboEffect.h"

class EnrageCombo : public ComboManager::BaseComboEffect {};
